// Returns on shops of 5,000, 50,000 and 200,000 products with about 200,000 serial rows: a 10-line
// sales or purchase return with 20 serial units (bought, and for a sales return sold, untimed before
// it) saved and edited, beside the bare engine's run of the same statements; the sales return form's
// opening and a scan to a line; the printout of a sales return (QR code and barcode) written to PDF.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <map>
#include <random>
#include <sqlcipher/sqlite3.h>

#include "BareEngine.h"
#include "BenchMain.h"
#include "Callgrind.h"
#include "FormScans.h"
#include "SaleBench.h"
#include "ShopGenerator.h"
#include "ShopInUse.h"
#include "database/Database.h"
#include "core/Forms.h"
#include "core/Platform.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"
#include "documents/LineGrid.h"
#include "documents/ProductChoice.h"
#include "purchases/PurchaseStore.h"
#include "reports/LayoutFile.h"
#include "reports/ReportEngine.h"
#include "returns/ReturnFrm.h"
#include "returns/ReturnPrint.h"
#include "returns/ReturnStore.h"
#include "sales/SaleStore.h"

using namespace tirvex;

namespace {

int serialNo = 0;

bench::KeptShop& useShop(int products) {
    return bench::keptShopOf<bench::KeptShop>(products, [products](bench::KeptShop& shop) {
        Platform::install(std::make_unique<bench::QuietPlatform>(MsgAnswer::Yes));
        bench::ShopSize size;
        size.products = products;
        size.serialRows = 200000;
        Database& d = shop.make(size);
        d.exec(QStringLiteral("UPDATE Setup SET Tax_add = 15 WHERE id = 1"));
        // The hall's stock covers the units standing there, as the register keeps it.
        d.exec(QStringLiteral("UPDATE Products SET Available = max(COALESCE(Available, 0), (SELECT count(*) FROM Serial_Table s "
                              "WHERE s.product_id = Products.id AND s.PicStatus = 0 AND s.BranchID = 0))"));
    });
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int products : {5000, 50000, 200000}) b->Arg(products);
}

const ReturnVariant& variantOf(int kind) { return kind == 0 ? SalesReturnVariant() : PurchaseReturnVariant(); }

// The units of a return's lines made real, untimed, by the program's own stores: bought from the
// party into the hall and, for a sales return, sold to the party, so the return takes units its
// register holds in the state it takes them from.
bool bringIn(const ReturnDocument& d, const ReturnVariant& v, QString& error) {
    PurchaseInvoice p;
    p.staffId = 1;
    p.header.supplierId = d.header.partyId;
    p.header.supplierName = d.header.partyName;
    p.header.date = d.header.date;
    p.header.payKind = PayKind::Credit;
    SaleInvoice sale = bench::cashCustomerSale(SalePayKind::Credit);
    sale.header.customerId = d.header.partyId;
    sale.header.customerName = d.header.partyName;
    for (const ReturnLine& l : d.lines) {
        PurchaseLine bought;
        bought.productId = l.productId;
        bought.quantity = l.quantity;
        bought.price = Currency::fromDouble(100);
        bought.total = Currency::fromDouble(100 * l.quantity);
        bought.units = l.serials;
        while (bought.units.size() < int(l.quantity)) bought.units << QString();
        p.header.total += bought.total;
        p.lines.push_back(std::move(bought));
        SaleLine sold;
        sold.productId = l.productId;
        sold.quantity = l.quantity;
        sold.price = l.price;
        sold.total = l.total;
        sold.buying = Currency::fromDouble(100 * l.quantity);
        sold.serials = l.serials;
        sale.header.total += sold.total;
        sale.header.buyingTotal += sold.buying;
        sale.lines.push_back(std::move(sold));
    }
    sale.header.net = sale.header.total;
    const PurchaseSaveResult bought = PurchaseStore(db()).save(p);
    if (bought.outcome != PurchaseSaveOutcome::Saved) {
        error = QStringLiteral("the purchase before the return was not saved: ") + bought.error;
        return false;
    }
    if (&v != &SalesReturnVariant()) return true;
    const SaleSaveResult sold = SaleStore(db()).save(sale);
    if (sold.outcome != SaleSaveOutcome::Saved) {
        error = QStringLiteral("the sale before the return was not saved: ") + sold.error;
        return false;
    }
    return true;
}

// Ten lines of four units, the first five with a serial on each unit; the units are brought in
// untimed (a failure ends the benchmark with its reason).
ReturnDocument tenLines(benchmark::State& state, int products, const ReturnVariant& v) {
    ReturnDocument d;
    d.staffId = 1;
    d.header.partyId = 3;
    d.header.partyName = QStringLiteral("3");
    d.header.date = QDate(2026, 12, 15);
    d.header.credit = true;
    Currency total;
    for (int k = 0; k < 10; ++k) {
        ReturnLine l;
        l.productId = 2 + (k * 7919 + serialNo) % (products - 2);
        if (l.productId % 50 == 0) ++l.productId;
        l.quantity = 4;
        l.price = Currency::fromDouble(120.5 + k);
        l.total = Currency::fromDouble(4 * l.price.toDouble());
        if (k < 5)
            for (int u = 0; u < 4; ++u) l.serials << QStringLiteral("RT%1").arg(++serialNo, 9, 10, QChar(u'0'));
        total += l.total;
        d.lines.push_back(std::move(l));
    }
    d.header.vat = 15;
    d.header.total = total + Currency::fromDouble(15);
    d.header.buying = Currency::fromDouble(100);
    QString error;
    if (!bringIn(d, v, error)) state.SkipWithError(qPrintable(error));
    return d;
}

void BM_SaveTenLines(benchmark::State& state) {
    const int products = int(state.range(0));
    const ReturnVariant& v = variantOf(int(state.range(1)));
    useShop(products);
    size_t statements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const ReturnDocument d = tenLines(state, products, v);
        if (state.error_occurred()) break;
        state.ResumeTiming();
        ReturnSaveResult r;
        {
            const bench::Measured measured;
            const bench::StatementCount count;
            r = ReturnStore(db(), v).save(d);
            statements = count.statements;
        }
        if (!r.stored()) {
            state.SkipWithError(qPrintable(QStringLiteral("the return was not saved: ") + r.error));
            break;
        }
    }
    state.counters["statements"] = double(statements);
}

// The same return saved again with other prices and the same units (none of them moves).
void BM_EditTenLines(benchmark::State& state) {
    const int products = int(state.range(0));
    const ReturnVariant& v = variantOf(int(state.range(1)));
    useShop(products);
    ReturnDocument d = tenLines(state, products, v);
    ReturnSaveResult last = ReturnStore(db(), v).save(d);
    if (!last.stored()) state.SkipWithError(qPrintable(QStringLiteral("the return was not saved: ") + last.error));
    d.editId = last.id;
    int round = 0;
    for (auto _ : state) {
        for (ReturnLine& l : d.lines) l.price = Currency::fromDouble(100 + (++round % 50));
        last = ReturnStore(db(), v).save(d, last.snapshot);
        if (!last.stored()) {
            state.SkipWithError(qPrintable(QStringLiteral("the return was not rewritten: ") + last.error));
            break;
        }
    }
}

// The statements of a new 10-line sales return on the bare engine, prepared once, doing the
// register's work as the fewest statements do it: header, register row, lines, hall stock; each of
// the 20 sold units (brought in untimed as for the program) recorded in its move with the state it
// leaves and given back to the hall; the kept units counted once per product that gained some; the
// hall's stock and kept units of the ten products read at once, as the register weighs them; in one
// transaction.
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
    // The customer and each line's product, looked up by key as the save checks them.
    sqlite3_stmt* party = prepare("SELECT 1 FROM Customers WHERE id = ?1");
    sqlite3_stmt* known = prepare("SELECT 1 FROM Products WHERE id = ?1");
    sqlite3_stmt* line = prepare("INSERT INTO ReSComp_in_data (Comp_in_id, Component_id, Amount, Price, Cost, TotalSum, "
                                 "Buying_Price) VALUES (?1, ?2, 4, 120.5, 0, 482, 0)");
    sqlite3_stmt* stock = prepare("UPDATE Products SET Available = COALESCE(Available, 0) + 4 WHERE id = ?1");
    sqlite3_stmt* move = prepare(
        "INSERT INTO Serial_Moves (unit_id, DocKind, DocId, Added, PicStatus_before, BranchID_before, Link_before, "
        "BranchID_after, Unnamed) SELECT s.id, 3, ?1, 0, s.PicStatus, s.BranchID, s.ReSellid, 0, 0 FROM Serial_Table AS s "
        "JOIN Sell_Computer AS c ON c.id = s.Sell_id AND c.CustomerId = ?4 WHERE +s.product_id = ?2 AND s.serial = ?3 AND "
        "s.PicStatus = 1");
    sqlite3_stmt* unit = prepare("UPDATE Serial_Table SET ReSellid = ?1, PicStatus = 0, BranchID = 0 WHERE +product_id = ?2 "
                                 "AND serial = ?3 AND PicStatus = 1");
    sqlite3_stmt* counted = prepare("UPDATE Serial_Stock SET Units = Units + 4 WHERE product_id = ?1 AND BranchID = 0");
    sqlite3_stmt* weigh = prepare(
        "SELECT p.id, COALESCE(p.Available, 0), k.Units FROM Products AS p LEFT JOIN Serial_Stock AS k ON k.product_id = "
        "p.id AND k.BranchID = 0 WHERE p.id IN (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
    size_t statements = 0;
    const auto run = [&](sqlite3_stmt* s) {
        bench::stepAll(s);
        sqlite3_reset(s);
        ++statements;
    };
    for (auto _ : state) {
        state.PauseTiming();
        const ReturnDocument d = tenLines(state, products, SalesReturnVariant());
        if (state.error_occurred()) break;
        statements = 2;
        state.ResumeTiming();
        const bench::Measured measured;
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_int64(party, 1, d.header.partyId);
        run(party);
        for (const ReturnLine& l : d.lines) {
            sqlite3_bind_int64(known, 1, l.productId);
            run(known);
        }
        run(head);
        const sqlite3_int64 id = sqlite3_last_insert_rowid(h);
        sqlite3_bind_int64(reg, 1, id);
        run(reg);
        for (const ReturnLine& l : d.lines) {
            sqlite3_bind_int64(line, 1, id);
            sqlite3_bind_int64(line, 2, l.productId);
            run(line);
            sqlite3_bind_int64(stock, 1, l.productId);
            run(stock);
            for (const QString& s : l.serials) {
                const QByteArray serial = s.toUtf8();
                for (sqlite3_stmt* each : {move, unit}) {
                    sqlite3_bind_int64(each, 1, id);
                    sqlite3_bind_int64(each, 2, l.productId);
                    sqlite3_bind_text(each, 3, serial.constData(), int(serial.size()), SQLITE_TRANSIENT);
                }
                sqlite3_bind_int64(move, 4, d.header.partyId);
                run(move);
                run(unit);
            }
            if (!l.serials.isEmpty()) {
                sqlite3_bind_int64(counted, 1, l.productId);
                run(counted);
            }
        }
        for (int k = 0; k < 10; ++k) sqlite3_bind_int64(weigh, k + 1, d.lines[std::size_t(k)].productId);
        run(weigh);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    }
    state.counters["statements"] = double(statements);
    for (sqlite3_stmt* s : {party, known, head, reg, line, stock, move, unit, counted, weigh}) sqlite3_finalize(s);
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
    const ReturnSaveResult saved = ReturnStore(db(), v).save(tenLines(state, products, v));
    if (!saved.stored()) state.SkipWithError(qPrintable(QStringLiteral("the return was not saved: ") + saved.error));
    const qint64 id = saved.id;
    const QString pdf = shop.dir.filePath(QStringLiteral("return.pdf"));
    for (auto _ : state) {
        reports::Layout layout = reports::loadLayout(QStringLiteral("ReRPT"));
        const std::optional<reports::ReportPrint> print = ReturnReport(v, id, false, {15, true});
        const std::optional<reports::ReportRows> rows = reports::prepareReport(layout, *print);
        reports::renderPdf(layout, *rows, pdf);
    }
}
BENCHMARK(BM_PrintoutToPdf)->Apply(kinds)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
