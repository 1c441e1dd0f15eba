// Returns on shops of 5,000, 50,000 and 200,000 products with about 200,000 serial rows: a 10-line
// sales or purchase return with 20 serial units saved and edited, beside the bare engine's run of
// the same statements; the sales return form's opening and a scan to a line; the printout of a
// sales return (QR code and barcode) written to PDF.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <map>
#include <random>
#include <sqlcipher/sqlite3.h>

#include "BareEngine.h"
#include "BenchMain.h"
#include "FormScans.h"
#include "ShopGenerator.h"
#include "ShopInUse.h"
#include "core/Database.h"
#include "core/Forms.h"
#include "core/Platform.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"
#include "documents/LineGrid.h"
#include "documents/ProductChoice.h"
#include "reports/LayoutFile.h"
#include "reports/ReportEngine.h"
#include "returns/ReturnFrm.h"
#include "returns/ReturnPrint.h"
#include "returns/ReturnStore.h"

using namespace tirvex;

namespace {

int serialNo = 0;

bench::KeptShop& useShop(int products) {
    return bench::keptShopOf<bench::KeptShop>(products, [products](bench::KeptShop& shop) {
        Platform::install(std::make_unique<bench::QuietPlatform>(MsgAnswer::Yes));
        bench::ShopSize size;
        size.products = products;
        size.serialRows = 200000;
        shop.make(size).exec(QStringLiteral("UPDATE Setup SET Tax_add = 15 WHERE id = 1"));
    });
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int products : {5000, 50000, 200000}) b->Arg(products);
}

const ReturnVariant& variantOf(int kind) { return kind == 0 ? SalesReturnVariant() : PurchaseReturnVariant(); }

// Ten lines, the first five with four units each carrying a serial the return may take (sold for a
// sales return, in stock for a purchase return): the register rows are written untimed.
ReturnDocument tenLines(int products, const ReturnVariant& v) {
    ReturnDocument d;
    d.staffId = 1;
    d.header.partyId = 3;
    d.header.partyName = QStringLiteral("3");
    d.header.date = QDate(2026, 12, 15);
    d.header.credit = true;
    Currency total;
    Query unit = db().query(QStringLiteral("INSERT INTO Serial_Table (product_id, serial, PicStatus) VALUES (?, ?, ?)"));
    for (int k = 0; k < 10; ++k) {
        ReturnLine l;
        l.productId = 2 + (k * 7919 + serialNo) % (products - 2);
        if (l.productId % 50 == 0) ++l.productId;
        l.quantity = 4;
        l.price = Currency::fromDouble(120.5 + k);
        l.total = Currency::fromDouble(4 * l.price.toDouble());
        if (k < 5)
            for (int u = 0; u < 4; ++u) {
                const QString serial = QStringLiteral("RT%1").arg(++serialNo, 9, 10, QChar(u'0'));
                unit.bindAll({l.productId, serial, v.releasedStatus()}).exec();
                l.serials << serial;
            }
        total += l.total;
        d.lines.push_back(std::move(l));
    }
    d.header.vat = 15;
    d.header.total = total + Currency::fromDouble(15);
    d.header.buying = Currency::fromDouble(100);
    return d;
}

void BM_SaveTenLines(benchmark::State& state) {
    const int products = int(state.range(0));
    const ReturnVariant& v = variantOf(int(state.range(1)));
    useShop(products);
    for (auto _ : state) {
        state.PauseTiming();
        const ReturnDocument d = tenLines(products, v);
        state.ResumeTiming();
        if (!ReturnStore(db(), v).save(d).stored()) state.SkipWithError("the return was not saved");
    }
}

// The same return saved again with other prices and the same units (none of them moves).
void BM_EditTenLines(benchmark::State& state) {
    const int products = int(state.range(0));
    const ReturnVariant& v = variantOf(int(state.range(1)));
    useShop(products);
    ReturnDocument d = tenLines(products, v);
    ReturnSaveResult last = ReturnStore(db(), v).save(d);
    d.editId = last.id;
    int round = 0;
    for (auto _ : state) {
        for (ReturnLine& l : d.lines) l.price = Currency::fromDouble(100 + (++round % 50));
        last = ReturnStore(db(), v).save(d, last.snapshot);
        if (!last.stored()) state.SkipWithError("the return was not rewritten");
    }
}

// The statements of a new 10-line sales return on the bare engine, prepared once: header, register
// row, lines, hall stock and 20 serial updates, in one transaction.
void BM_SaveTenLinesBareEngine(benchmark::State& state) {
    const int products = int(state.range(0));
    useShop(products);
    sqlite3* h = db().handle();
    auto prepare = [h](const char* sql) { return bench::prepareOn(h, sql); };
    sqlite3_stmt* head = prepare(
        "INSERT INTO ReSComp_in (InvNo, Company_id, Date_of_Purchase, DateNo_of_Purchase, PTime, Payed, Date_of_Payed, "
        "PayKind, CheckNo, Bank, CheckDue, CheckDueNo, TotalSum, Buying_Price, Employee_ID) VALUES ('9999999', 3, "
        "'2026-12-15', 20261215, '10:00:00', 0, '2026-12-15', 1, '15', '', '2026-12-15', 20261215, 5000, 100, 1)");
    sqlite3_stmt* reg = prepare("INSERT INTO RSInvNo (Inv_id, Inv_No) VALUES (?1, '9999999')");
    sqlite3_stmt* line = prepare("INSERT INTO ReSComp_in_data (Comp_in_id, Component_id, Amount, Price, Cost, TotalSum, "
                                 "Buying_Price) VALUES (?1, ?2, 4, 120.5, 0, 482, 0)");
    sqlite3_stmt* stock = prepare("UPDATE Products SET Available = COALESCE(Available, 0) + 4 WHERE id = ?1");
    sqlite3_stmt* unit = prepare("UPDATE Serial_Table SET ReSellid = ?1, PicStatus = 0 WHERE product_id = ?2 AND "
                                 "serial = ?3 AND PicStatus = 1");
    for (auto _ : state) {
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_step(head);
        sqlite3_reset(head);
        const sqlite3_int64 id = sqlite3_last_insert_rowid(h);
        sqlite3_bind_int64(reg, 1, id);
        sqlite3_step(reg);
        sqlite3_reset(reg);
        for (int k = 0; k < 10; ++k) {
            const int product = 2 + (k * 7919 + serialNo) % (products - 2);
            sqlite3_bind_int64(line, 1, id);
            sqlite3_bind_int64(line, 2, product);
            sqlite3_step(line);
            sqlite3_reset(line);
            sqlite3_bind_int64(stock, 1, product);
            sqlite3_step(stock);
            sqlite3_reset(stock);
            for (int u = 0; k < 5 && u < 4; ++u) {
                const QByteArray serial = QStringLiteral("RB%1").arg(++serialNo, 9, 10, QChar(u'0')).toUtf8();
                sqlite3_bind_int64(unit, 1, id);
                sqlite3_bind_int64(unit, 2, product);
                sqlite3_bind_text(unit, 3, serial.constData(), int(serial.size()), SQLITE_TRANSIENT);
                sqlite3_step(unit);
                sqlite3_reset(unit);
            }
        }
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    }
    for (sqlite3_stmt* s : {head, reg, line, stock, unit}) sqlite3_finalize(s);
}

void kinds(benchmark::internal::Benchmark* b) {
    for (int products : {5000, 50000, 200000})
        for (int kind : {0, 1}) b->Args({products, kind});
}
BENCHMARK(BM_SaveTenLines)->Apply(kinds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditTenLines)->Apply(kinds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveTenLinesBareEngine)->Apply(sizes)->Unit(benchmark::kMillisecond);

// Load, reset (lists; the stock values follow) and first paint of the sales return form.
void BM_FormOpen(benchmark::State& state) {
    useShop(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        forms().unloadBusinessForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
        forms().show<ReSalesFrm>(ShowMode::Window);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        forms().loaded<ReSalesFrm>()->repaint();
    }
}
BENCHMARK(BM_FormOpen)->Apply(sizes)->Unit(benchmark::kMillisecond);

QString barcodeOf(std::mt19937& random, int products) {
    int i = 0;
    do i = int(random() % unsigned(products));
    while (i % 50 == 0);
    return QStringLiteral("62%1").arg(i, 11, 10, QChar(u'0'));
}

// A whole scan, key by key, then the add button: a new line in the grid, recomputed and painted.
void BM_ScanToLine(benchmark::State& state) {
    const int products = int(state.range(0));
    useShop(products);
    ReSalesFrm& f = forms().form<ReSalesFrm>();
    if (!f.isVisible()) {
        forms().show<ReSalesFrm>(ShowMode::Window);
        QCoreApplication::processEvents();
    }
    QLineEdit* box = f.choice().BarCodetxt;
    std::mt19937 random(11);
    bench::scanToLine(state, f, box, [&] { return barcodeOf(random, products); });
}
BENCHMARK(BM_ScanToLine)->Apply(sizes)->Unit(benchmark::kMillisecond);

// The printout of a 10-line return written to a PDF file: the sales return with its codes.
void BM_PrintoutToPdf(benchmark::State& state) {
    const int products = int(state.range(0));
    const ReturnVariant& v = variantOf(int(state.range(1)));
    bench::KeptShop& shop = useShop(products);
    const qint64 id = ReturnStore(db(), v).save(tenLines(products, v)).id;
    const QString pdf = shop.dir.filePath(QStringLiteral("return.pdf"));
    for (auto _ : state) {
        reports::Layout layout = reports::loadLayout(QStringLiteral("ReRPT"));
        const std::optional<reports::ReportPrint> print = ReturnReport(v, id, false);
        const std::optional<reports::ReportRows> rows = reports::prepareReport(layout, *print);
        reports::renderPdf(layout, *rows, pdf);
    }
}
BENCHMARK(BM_PrintoutToPdf)->Apply(kinds)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
