// The sales form on shops of 5,000, 50,000 and 200,000 products: the form's opening (reset, lists,
// product tree), the last character of a scan to a filled entry line, and a whole scan to a line in
// the grid. Beside the opening, a bare SQLCipher connection runs the statements one opening runs,
// so the form's own cost shows apart from the engine's.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <random>

#include <sqlcipher/sqlite3.h>

#include "BareEngine.h"
#include "BenchMain.h"
#include "SaleBench.h"
#include "FormScans.h"
#include "ShopGenerator.h"
#include "ShopInUse.h"
#include "catalogue/EntryList.h"
#include "core/Amount.h"
#include "database/Database.h"
#include "core/Forms.h"
#include "core/Platform.h"
#include "core/ProgramFolder.h"
#include "core/Startup.h"
#include "core/Session.h"
#include "documents/EntryLine.h"
#include "documents/LineGrid.h"
#include "documents/PickingTabs.h"
#include "sales/SaleDraft.h"
#include "sales/SellComputerFrm.h"

using namespace tirvex;

namespace {

struct Shop : bench::KeptShop {
    int products = 0;
};

Shop& useShop(int products) {
    return bench::keptShopOf<Shop>(products, [products](Shop& shop) {
        Platform::install(std::make_unique<bench::QuietPlatform>(MsgAnswer::Yes));
        bench::ShopSize size;
        size.products = products;
        shop.products = products;
        shop.make(size).exec(QStringLiteral("UPDATE Setup SET Company = 'Bench', Tax_add = 15 WHERE id = 1"));
    });
}

QString barcodeOf(int i, int products) { return QStringLiteral("62%1").arg(i % products, 11, 10, QChar(u'0')); }

SellComputerFrm& openForm(int products) {
    useShop(products);
    return bench::shownForm<SellComputerFrm>();
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int products : {5000, 50000, 200000}) b->Arg(products);
}

double residentMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// Load, reset and first paint of the form.
void BM_FormOpen(benchmark::State& state) {
    useShop(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        forms().unloadBusinessForms();
        // The events the last opening posted are delivered, as the event loop would between two
        // openings, so they do not pile up over the iterations.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
        forms().show<SellComputerFrm>(ShowMode::Window);
        forms().loaded<SellComputerFrm>()->repaint();
    }
    state.counters["rssMB"] = residentMegabytes();
}
BENCHMARK(BM_FormOpen)->Apply(sizes)->Unit(benchmark::kMillisecond);

// The first sales form of a run, opened while the start-up copy and its read of every page run beside
// it (1), beside one opened once they ended (0): no window waits for the copy. `besideCopy` counts the
// openings that ended while the copy still ran.
void BM_FormOpenBesideStartupCopy(benchmark::State& state) {
    useShop(int(state.range(0)));
    const bool copying = state.range(1) == 1;
    int besideCopy = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench::closeBusinessForms();
        if (copying) StartupCompactCopy();
        state.ResumeTiming();
        forms().show<SellComputerFrm>(ShowMode::Window);
        forms().loaded<SellComputerFrm>()->repaint();
        state.PauseTiming();
        if (startupCopyRunning()) ++besideCopy;
        if (copying && !waitForStartupCopy()) state.SkipWithError("the start-up copy was not written");
        bench::removeStartupCopies();
        state.ResumeTiming();
    }
    state.counters["besideCopy"] = besideCopy;
    state.SetLabel(copying ? "while the start-up copy runs" : "after it");
}
BENCHMARK(BM_FormOpenBesideStartupCopy)->ArgsProduct({{5000, 50000, 200000}, {0, 1}})->Iterations(15)->Unit(benchmark::kMillisecond);

// Every statement an opening hands the engine, with its values in place, in order.
std::vector<QByteArray> openingStatements(int products) {
    useShop(products);
    forms().unloadBusinessForms();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::vector<QByteArray> seen = bench::tracedStatements([] {
        forms().show<SellComputerFrm>(ShowMode::Window);
        forms().loaded<SellComputerFrm>()->repaint();
    });
    forms().unloadBusinessForms();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return seen;
}

// The same statements on a bare connection to the same file (key, page size, page cache and
// durability as ours), each prepared once and stepped to its end with every column read.
void BM_BareOpeningStatements(benchmark::State& state) {
    const int products = int(state.range(0));
    const std::vector<QByteArray> statements = openingStatements(products);
    Shop& shop = useShop(products);
    bench::BareConnection bare(shop.path, shop.key, SQLITE_OPEN_READWRITE);
    bare.copySettings({"synchronous", "foreign_keys"});
    if (qEnvironmentVariableIsSet("BENCH_SHOW_SQL"))
        for (const QByteArray& sql : statements) std::fprintf(stderr, "%s\n", sql.left(200).constData());
    std::vector<sqlite3_stmt*> prepared = bare.prepareAll(statements);
    size_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (sqlite3_stmt* stmt : prepared) {
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                    if (sqlite3_column_type(stmt, c) == SQLITE_TEXT) {
                        benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
                        benchmark::DoNotOptimize(sqlite3_column_bytes(stmt, c));
                    } else {
                        benchmark::DoNotOptimize(sqlite3_column_double(stmt, c));
                    }
                }
                ++rows;
            }
            sqlite3_reset(stmt);
        }
    }
    for (sqlite3_stmt* stmt : prepared) sqlite3_finalize(stmt);
    state.counters["statements"] = double(statements.size());
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_BareOpeningStatements)->Apply(sizes)->Unit(benchmark::kMillisecond);

// The scanner's last character: the lookup, the group's product list, the pick and the line maths.
// Each scan is of a product of another group than the one before, as at a till.
void BM_LastScannedCharacter(benchmark::State& state) {
    const int products = int(state.range(0));
    SellComputerFrm& f = openForm(products);
    QLineEdit* box = f.picking().BarCodetxt;
    std::mt19937 random(7);
    const auto nextCode = [&] { return barcodeOf(int(random() % unsigned(products)), products); };
    bench::lastScannedCharacter(state, box, nextCode, [&]() -> decltype(auto) { return f.entryLine().sum(); });
    if (f.entryLine().amount() != u"1") state.SkipWithError("the scan did not fill the line");
}
BENCHMARK(BM_LastScannedCharacter)->Apply(sizes)->Unit(benchmark::kMicrosecond);

// A whole scan, key by key, then the add button: a new line in the grid, painted.
void BM_ScanToLine(benchmark::State& state) {
    const int products = int(state.range(0));
    SellComputerFrm& f = openForm(products);
    QLineEdit* box = f.picking().BarCodetxt;
    std::mt19937 random(11);
    bench::scanToLine(state, f, box, [&] { return barcodeOf(int(random() % unsigned(products)), products); });
}
BENCHMARK(BM_ScanToLine)->Apply(sizes)->Unit(benchmark::kMillisecond);

// Line `i` of a draft, as the grid keeps it: one unit of product i * 17 at 100.00.
QStringList draftRow(int i) {
    return {QString::number(i), QString::number(i * 17), QStringLiteral("item %1").arg(i), QStringLiteral("1"),
            QStringLiteral("100.00"), QStringLiteral("0"), QStringLiteral("100.00"), QStringLiteral("60.00"),
            QString::number(i), QStringLiteral("0"), QStringLiteral("15")};
}

// The unsaved-invoice draft of six lines rewritten, as each added line does: as it is written now,
// without the wait for the disk (0), and the same statements in a transaction that waits for it (1).
void BM_DraftWrite(benchmark::State& state) {
    useShop(int(state.range(0)));
    const bool durable = state.range(1) == 1;
    std::vector<QStringList> rows;
    for (int i = 1; i <= 6; ++i) rows.push_back(draftRow(i));
    for (auto _ : state) {
        if (!durable) {
            if (!SaleDraft(db()).save(rows)) state.SkipWithError("the draft was not written");
            continue;
        }
        Transaction tx(db());
        db().exec(QStringLiteral("DELETE FROM Comin_Detail_Temp1"));
        Query add = db().query(QStringLiteral(
            "INSERT INTO Comin_Detail_Temp1 (ProductID, Product, Amount, Price, ReAmount, Sum, BuyingSum, "
            "Serial_Count, ServicePro, addvaluetax) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (const QStringList& row : rows) {
            for (int c = 1; c <= 10; ++c) add.bind(c, row.at(c));
            add.exec();
        }
        tx.commit();
    }
    SaleDraft(db()).empty();
    state.SetLabel(durable ? "waits for the disk" : "crash-safe only");
}
BENCHMARK(BM_DraftWrite)->ArgsProduct({{5000, 50000, 200000}, {0, 1}})->Unit(benchmark::kMicrosecond);

// The draft of an invoice of `lines` lines, as the form keeps it, written and remembered by `w`.
SaleDraftContent draftOf(int lines) {
    SaleDraftContent c;
    for (int i = 1; i <= lines; ++i) {
        c.rows.push_back(draftRow(i));
        WorkingSerialRow unit;
        unit.cmp_index = i;
        unit.product_id = i * 17;
        unit.component = QStringLiteral("item %1").arg(i);
        c.serials << unit;
    }
    c.header.customerName = QStringLiteral("عميل نقدي");
    c.header.tribute = QStringLiteral("15");
    return c;
}

enum DraftChangeKind { kScan, kFirstLine, kHeader };
const char* draftChangeLabel(int kind) {
    return kind == kScan ? "a scan" : kind == kFirstLine ? "line 1 changed" : "the header changed";
}

// The changes of one kind the form writes, one after another, to the draft of `lines` lines it
// keeps: a scan (a line of one unit added, to be taken away again), a new price on line 1, or a new
// discount in the header.
struct DraftChanges {
    int lines, kind, n = 0;
    SaleDraftContent c;
    QStringList added;
    WorkingSerialRow unit;
    DraftChanges(int lineCount, int changeKind)
        : lines(lineCount), kind(changeKind), c(draftOf(lineCount)), added(c.rows.front()), unit(c.serials.front()) {
        added[SaleColSerialKey] = QString::number(lines + 1);
        unit.cmp_index = lines + 1;
    }
    SaleDraftChange next() {
        SaleDraftChange change;
        change.header = c.header;
        if (kind == kScan) {
            change.lines = {{lines + 1, added}};
            change.units = {{lines + 1, {unit}}};
        } else if (kind == kFirstLine) {
            c.rows.front()[SaleColPrice] = c.rows.front()[SaleColTotal] = FormatAmount(100.0 + (++n % 50));
            change.lines = {{1, c.rows.front()}};
        } else {
            c.header.rebate = QString::number(++n % 50);
            change.header = c.header;
        }
        return change;
    }
    // Takes the scanned line away again.
    SaleDraftChange backOut() const {
        SaleDraftChange back;
        back.removedRow = lines + 1;
        back.units = {{lines + 1, {}}};
        return back;
    }
    std::function<SaleDraftContent()> whole() const {
        return [this] { return c; };
    }
};

// One change of the form written to the draft of 1, 20 or 100 lines, the scan taken away again
// untimed. Each commit skips the wait for the disk, as the draft's writes do; the sync a second
// later is apart.
void BM_DraftChange(benchmark::State& state) {
    useShop(5000);
    DraftChanges changes(int(state.range(0)), int(state.range(1)));
    WrittenSaleDraft w;
    if (!w.write(db(), changes.c)) state.SkipWithError("the draft was not written");
    size_t statements = 0;
    for (auto _ : state) {
        const SaleDraftChange change = changes.next();
        const bench::StatementCount counted;
        if (!w.apply(db(), change, changes.whole())) state.SkipWithError("the change was not written");
        statements = counted.statements;
        if (changes.kind == kScan) {
            state.PauseTiming();
            w.apply(db(), changes.backOut(), changes.whole());
            state.ResumeTiming();
        }
    }
    w.sync(db());
    if (SaleDraft(db()).load().rows.size() != size_t(changes.lines)) state.SkipWithError("the draft does not hold its lines");
    SaleDraft(db()).empty();
    state.counters["statements"] = double(statements);
    state.SetLabel(draftChangeLabel(changes.kind));
}
BENCHMARK(BM_DraftChange)->ArgsProduct({{1, 20, 100}, {kScan, kFirstLine, kHeader}})->Unit(benchmark::kMicrosecond);

// The statements one change of each kind hands the engine (the check that the draft is the form's,
// the switch of durability around the write, the rows rewritten), replayed on a bare connection;
// the scan's back-out is replayed likewise, untimed. A replayed line or unit takes the row id the
// traced one had, since the back-out freed it, so the back-out's statements take it away again.
void BM_BareDraftChange(benchmark::State& state) {
    Shop& shop = useShop(5000);
    DraftChanges changes(int(state.range(0)), int(state.range(1)));
    WrittenSaleDraft w;
    if (!w.write(db(), changes.c)) state.SkipWithError("the draft was not written");
    std::vector<QByteArray> changeSql = bench::tracedStatements([&] { w.apply(db(), changes.next(), changes.whole()); });
    std::vector<QByteArray> backOutSql;
    if (changes.kind == kScan)
        backOutSql = bench::tracedStatements([&] { w.apply(db(), changes.backOut(), changes.whole()); });
    const bench::BareWriter bare(shop.path, shop.key, "FULL");
    bench::BareReplay change(bare, std::move(changeSql));
    bench::BareReplay backOut(bare, std::move(backOutSql));
    for (auto _ : state) {
        change.run();
        if (changes.kind == kScan) {
            state.PauseTiming();
            backOut.run();
            state.ResumeTiming();
        }
    }
    change.count(state);
    if (!backOut.whole()) state.SkipWithError("a traced statement did not prepare on the bare connection");
    w.sync(db());
    if (SaleDraft(db()).load().rows.size() != size_t(changes.lines)) state.SkipWithError("the draft does not hold its lines");
    SaleDraft(db()).empty();
    state.SetLabel(draftChangeLabel(changes.kind));
}
BENCHMARK(BM_BareDraftChange)->ArgsProduct({{1, 20, 100}, {kScan, kFirstLine, kHeader}})->Unit(benchmark::kMicrosecond);

// The sync that puts a second's changes on the disk: one commit that waits for it.
void BM_DraftSync(benchmark::State& state) {
    useShop(5000);
    SaleDraftContent c = draftOf(20);
    WrittenSaleDraft w;
    if (!w.write(db(), c)) state.SkipWithError("the draft was not written");
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        c.header.rebate = QString::number(++n % 50);
        SaleDraftChange change;
        change.header = c.header;
        w.apply(db(), change, [&] { return c; });
        state.ResumeTiming();
        w.sync(db());
    }
    SaleDraft(db()).empty();
}
BENCHMARK(BM_DraftSync)->Unit(benchmark::kMicrosecond);

// The same sync on a bare connection: the statements of the sync after a relaxed change of the
// header, replayed after that change's own, which is replayed untimed.
void BM_BareDraftSync(benchmark::State& state) {
    Shop& shop = useShop(5000);
    DraftChanges changes(20, kHeader);
    WrittenSaleDraft w;
    if (!w.write(db(), changes.c)) state.SkipWithError("the draft was not written");
    w.sync(db());
    std::vector<QByteArray> changeSql = bench::tracedStatements([&] { w.apply(db(), changes.next(), changes.whole()); });
    std::vector<QByteArray> syncSql = bench::tracedStatements([&] { w.sync(db()); });
    const bench::BareWriter bare(shop.path, shop.key, "FULL");
    bench::BareReplay change(bare, std::move(changeSql));
    bench::BareReplay sync(bare, std::move(syncSql));
    for (auto _ : state) {
        state.PauseTiming();
        change.run();
        state.ResumeTiming();
        sync.run();
    }
    sync.count(state);
    if (!change.whole()) state.SkipWithError("a traced statement did not prepare on the bare connection");
    SaleDraft(db()).empty();
}
BENCHMARK(BM_BareDraftSync)->Unit(benchmark::kMicrosecond);

// The same product scanned again: merged into its line (the lists go back to every product).
void BM_ScanMerge(benchmark::State& state) {
    const int products = int(state.range(0));
    SellComputerFrm& f = openForm(products);
    QLineEdit* box = f.picking().BarCodetxt;
    const QString code = barcodeOf(products / 2, products);
    for (auto _ : state) {
        state.PauseTiming();
        while (f.grid().hasLines()) f.ClearBut_Click();
        bench::scanWhole(box, code);
        f.AddBut_Click();
        bench::betweenScans();
        state.ResumeTiming();
        for (QChar c : code) box->insert(QString(c));
        bench::endScan(box);
        f.AddBut_Click();
        f.grid().viewport()->repaint();
    }
}
BENCHMARK(BM_ScanMerge)->Apply(sizes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
