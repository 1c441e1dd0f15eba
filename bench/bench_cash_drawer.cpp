// The cash drawer and the due cheques on large books: 5,000, 50,000, 200,000 and 300,000 vouchers
// in each of Receipt and Pays over six years (every party kind; most cash without a bank, some
// cash naming a bank, the rest cheques, transfers and deposits), and a seventh year of 20,000 or
// 100,000 cash vouchers on top. Measured: the drawer's balance, the summary, a detailed month and
// the seventh year's detailed statement through the window; the due list of 10,000 open cheques
// and one clearing. Beside each, a bare SQLCipher connection runs the same SQL on the same file.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QRadioButton>
#include <QCheckBox>
#include <QDateEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <random>

#include <sqlcipher/sqlite3.h>

#include "BareEngine.h"
#include "BenchMain.h"
#include "ShopGenerator.h"
#include "ShopInUse.h"
#include "database/Database.h"
#include "core/Forms.h"
#include "core/Platform.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"
#include "money/CashDrawer.h"
#include "money/ChecksFrm.h"
#include "money/ChequeClearing.h"
#include "money/VoucherStore.h"
#include "statements/BoxMoveFrm.h"

using namespace tirvex;

namespace {

constexpr int kOpenCheques = 10000;

struct Books : bench::ShopFile {
    Books(int perBook, int yearLines) : ShopFile(bench::booksOnly(5000, 100)) {
        auto d = Database::open(path, key);
        Transaction t(*d);
        std::mt19937 rng(56);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        for (int i = 0; i < 20; ++i) d->exec(QStringLiteral("INSERT INTO Banks (Name) VALUES (?)"), {QStringLiteral("بنك %1").arg(i)});
        d->exec(QStringLiteral("INSERT INTO CashDrawer (id, MD, RSD) VALUES (1, 1, 25000)"));
        const QDate first(2021, 1, 1);
        const int days = int(first.daysTo(QDate(2026, 12, 31)));
        for (const char* table : {"Receipt", "Pays"}) {
            const bool receipt = QByteArray(table) == "Receipt";
            const QString cheques = receipt ? QStringLiteral("IncomeCheck") : QStringLiteral("OutcomeCheck");
            Query cheque = d->query(QStringLiteral("INSERT INTO %1 (CheckNo, Bank, CheckDue, CheckDueNo, Amount, Description, "
                                                   "Cleared) VALUES (?, ?, ?, ?, ?, 'سند', ?)").arg(cheques));
            Query q = d->query(QStringLiteral("INSERT INTO %1 (ReceNo, ReceDate, ReceDateNo, %2, CustKind, CustID, PayKind, "
                                              "CheckNo, Bank, CheckDue, CheckDueNo, Amount, Detail, Employee_ID, ChequeId) "
                                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'دفعة', 1, ?)")
                                   .arg(QLatin1String(table), receipt ? QStringLiteral("RTime") : QStringLiteral("PTime")));
            const int total = perBook + yearLines / 2;
            int open = 0;
            for (int i = 0; i < total; ++i) {
                const bool extra = i >= perBook;
                const QDate day = extra ? QDate(2027, 1, 1).addDays((i - perBook) % 365)
                                        : first.addDays(qint64(i) * days / perBook);
                const int dayNo = day.year() * 10000 + day.month() * 100 + day.day();
                const int roll = pick(0, 99);
                int payKind = 0;
                QString bank = QStringLiteral("-- اختر --");
                if (!extra && roll >= 60) {
                    bank = QStringLiteral("بنك %1").arg(pick(0, 19));
                    if (roll >= 70) payKind = pick(1, 4);
                }
                const double amount = pick(100, 500000) / 100.0;
                QVariant chequeId;
                QString number;
                if (payKind == 1) {
                    number = QString::number(100000 + i);
                    const bool stillOpen = open < kOpenCheques && pick(0, 3) == 0;
                    open += stillOpen;
                    cheque.bindAll({number, bank, day.toString(Qt::ISODate), dayNo, amount, stillOpen ? 0 : 1}).exec();
                    chequeId = d->lastInsertId();
                }
                const int kind = pick(1, 5);
                q.bindAll({QStringLiteral("%1").arg(i + 1, 7, 10, QChar(u'0')), day.toString(Qt::ISODate), dayNo,
                           QStringLiteral("%1:%2:00").arg(pick(8, 21), 2, 10, QChar(u'0')).arg(pick(0, 59), 2, 10, QChar(u'0')),
                           kind, pick(1, 300), payKind, number, bank, day.toString(Qt::ISODate), dayNo, amount, chequeId})
                    .exec();
            }
            // The rest of the open cheques: rows the documents wrote, with no voucher of their own.
            for (; open < kOpenCheques; ++open)
                cheque.bindAll({QString(), QStringLiteral("بنك 1"), QStringLiteral("2026-06-01"), 20260601, 10.0, 0}).exec();
        }
        t.commit();
        d->exec(QStringLiteral("ANALYZE"));
    }
};

// One set of books at a time: the large ones take hundreds of megabytes.
Books& useBooks(int perBook, int yearLines = 20000) {
    static std::unique_ptr<Books> books;
    static std::pair<int, int> current{0, 0};
    if (books && current == std::make_pair(perBook, yearLines)) return *books;
    forms().unloadBusinessForms();
    session().DbConnection.reset();
    books.reset();
    books = std::make_unique<Books>(perBook, yearLines);
    current = {perBook, yearLines};
    session().DbConnection = Database::open(books->path, books->key);
    session().CurrentStaffId = 1;
    Platform::install(std::make_unique<bench::QuietPlatform>());
    return *books;
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int vouchers : {5000, 50000, 200000, 300000}) b->Arg(vouchers);
}

// Every statement `run` hands the program's connection, replayed on a bare connection to the same
// file with our page size, cache and durability, each round to the same end.
void bareReplay(benchmark::State& state, const Books& books, const std::function<void()>& run) {
    std::vector<QByteArray> traced = bench::tracedStatements(run);
    const bench::BareConnection connection(books.path, books.key, SQLITE_OPEN_READWRITE);
    connection.copySettings({"synchronous", "foreign_keys"});
    bench::BareReplay replay(connection, std::move(traced));
    for (auto _ : state) replay.run();
    replay.count(state);
}

void BM_DrawerBalance(benchmark::State& state) {
    useBooks(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(CashDrawerBalance(db()));
}
BENCHMARK(BM_DrawerBalance)->Apply(sizes)->Unit(benchmark::kMillisecond);

void BM_BareDrawerBalance(benchmark::State& state) {
    bareReplay(state, useBooks(int(state.range(0))), [] { CashDrawerBalance(db()); });
}
BENCHMARK(BM_BareDrawerBalance)->Apply(sizes)->Unit(benchmark::kMillisecond);

BoxMoveFrm& drawerWindow(bool summary, const QDate& from, const QDate& to) {
    forms().show<BoxMoveFrm>(ShowMode::Window);
    BoxMoveFrm& w = *forms().loaded<BoxMoveFrm>();
    (summary ? w.Option1 : w.Option2)->click();
    w.ChkFrom->setChecked(from.isValid());
    if (from.isValid()) {
        w.DTFrom->setDate(from);
        w.DTTo->setDate(to);
    }
    return w;
}

// The summary through the window: all time (range 1 = 0) and over a month (1).
void BM_Summary(benchmark::State& state) {
    useBooks(int(state.range(0)));
    BoxMoveFrm& w = state.range(1) ? drawerWindow(true, {2025, 3, 1}, {2025, 3, 31}) : drawerWindow(true, {}, {});
    for (auto _ : state) w.ownerButton1_Click();
}
BENCHMARK(BM_Summary)->ArgsProduct({{5000, 50000, 200000, 300000}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_DetailedMonth(benchmark::State& state) {
    useBooks(int(state.range(0)));
    BoxMoveFrm& w = drawerWindow(false, {2025, 3, 1}, {2025, 3, 31});
    for (auto _ : state) {
        w.ownerButton1_Click();
        w.FG->viewport()->repaint();
    }
    state.counters["lines"] = double(w.model()->rowCount());
}
BENCHMARK(BM_DetailedMonth)->Apply(sizes)->Unit(benchmark::kMillisecond);

// The seventh year alone: (vouchers per book, cash vouchers of that year).
void BM_DetailedYear(benchmark::State& state) {
    useBooks(int(state.range(0)), int(state.range(1)));
    BoxMoveFrm& w = drawerWindow(false, {2027, 1, 1}, {2027, 12, 31});
    for (auto _ : state) {
        w.ownerButton1_Click();
        w.FG->viewport()->repaint();
    }
    state.counters["lines"] = double(w.model()->rowCount());
}
BENCHMARK(BM_DetailedYear)
    ->Args({5000, 20000})
    ->Args({300000, 20000})
    ->Args({300000, 100000})
    ->Unit(benchmark::kMillisecond);

// The same year's statements on the bare engine: what the window's build runs (the balance before
// the year, CustMove emptied and refilled by the sources' INSERT … SELECT, committed, read back).
void BM_BareDetailedYear(benchmark::State& state) {
    const Books& books = useBooks(int(state.range(0)), int(state.range(1)));
    BoxMoveFrm& w = drawerWindow(false, {2027, 1, 1}, {2027, 12, 31});
    w.ownerButton1_Click();
    bareReplay(state, books, [&] { w.ownerButton1_Click(); });
}
BENCHMARK(BM_BareDetailedYear)
    ->Args({5000, 20000})
    ->Args({300000, 20000})
    ->Args({300000, 100000})
    ->Unit(benchmark::kMillisecond);

// The due list of the 10,000 open paid cheques among the cleared ones, through the window.
void BM_DueList(benchmark::State& state) {
    useBooks(int(state.range(0)));
    forms().show<ChecksFrm>(ShowMode::Window);
    ChecksFrm& w = *forms().loaded<ChecksFrm>();
    w.Option1->click();
    for (auto _ : state) {
        w.ownerButton1_Click();
        w.FG->viewport()->repaint();
    }
    state.counters["cheques"] = double(w.model()->cheques().size());
}
BENCHMARK(BM_DueList)->Apply(sizes)->Unit(benchmark::kMillisecond);

void BM_BareDueList(benchmark::State& state) {
    const Books& books = useBooks(int(state.range(0)));
    forms().show<ChecksFrm>(ShowMode::Window);
    ChecksFrm& w = *forms().loaded<ChecksFrm>();
    w.Option1->click();
    bareReplay(state, books, [&] { w.ownerButton1_Click(); });
}
BENCHMARK(BM_BareDueList)->Apply(sizes)->Unit(benchmark::kMillisecond);

// The cheques and cheque vouchers the clearings change, kept as they stood and put back after the
// run, so the lists and the drawer show the same rows whatever order the benchmarks run in.
class ChequesKept {
public:
    ChequesKept() {
        inBothBooks(QStringLiteral("DROP TABLE IF EXISTS temp.kept_%1; DROP TABLE IF EXISTS temp.kept_%2; "
                                   "CREATE TEMP TABLE kept_%1 AS SELECT rowid AS r, PayKind, Detail FROM %1 "
                                   "WHERE PayKind = %3 OR ChequeId IS NOT NULL; "
                                   "CREATE TEMP TABLE kept_%2 AS SELECT id FROM %2 WHERE Cleared = 0"));
    }
    ~ChequesKept() {
        inBothBooks(QStringLiteral("UPDATE %1 SET PayKind = (SELECT PayKind FROM kept_%1 WHERE r = %1.rowid), "
                                   "Detail = (SELECT Detail FROM kept_%1 WHERE r = %1.rowid) "
                                   "WHERE rowid IN (SELECT r FROM kept_%1); "
                                   "UPDATE %2 SET Cleared = 0 WHERE id IN (SELECT id FROM kept_%2); "
                                   "DROP TABLE temp.kept_%1; DROP TABLE temp.kept_%2"));
    }
    ChequesKept(const ChequesKept&) = delete;
    ChequesKept& operator=(const ChequesKept&) = delete;

private:
    // The script over each book, %1 its vouchers, %2 its cheques, %3 the open cheque's pay kind.
    static void inBothBooks(const QString& script) {
        Transaction tx(db());
        for (VoucherBook book : {VoucherBook::Payment, VoucherBook::Receipt}) {
            const VoucherTables& t = voucherTables(book);
            db().execScript(script.arg(t.vouchers, t.cheques, QString::number(int(PayCheque))));
        }
        tx.commit();
    }
};

// One clearing with its vouchers, each on another open cheque (the list is read outside the timing).
void BM_Clearing(benchmark::State& state) {
    useBooks(int(state.range(0)));
    const ChequesKept kept;
    std::vector<OpenCheque> open = OpenCheques(db(), VoucherBook::Payment);
    std::vector<OpenCheque> received = OpenCheques(db(), VoucherBook::Receipt);
    size_t next = 0;
    for (auto _ : state) {
        const bool paid = next % 2 == 0;
        const std::vector<OpenCheque>& list = paid ? open : received;
        const size_t i = next / 2;
        ++next;
        if (i >= list.size()) {
            state.SkipWithError("out of open cheques");
            break;
        }
        benchmark::DoNotOptimize(ClearCheque(db(), paid ? VoucherBook::Payment : VoucherBook::Receipt, list[i].id));
    }
}
BENCHMARK(BM_Clearing)->Apply(sizes)->Iterations(2000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
