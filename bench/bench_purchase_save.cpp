// Purchases on shops of 5,000, 50,000 and 200,000 products with six stores, their stock rows and
// about 200,000 serial rows: a 10-line save with 50 serial units and its edit, beside the bare
// engine's run of the same inserts; the opening of a 10-line purchase (the store's read, and the
// form's whole opening); the printout written to PDF.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <array>
#include <map>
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
#include "purchases/CompinFrm.h"
#include "purchases/PurchasePrint.h"
#include "purchases/PurchaseStore.h"
#include "reports/ReportEngine.h"

using namespace tirvex;

namespace {

struct Shop : bench::KeptShop {
    qint64 store = 0;
};

int serialNo = 0;

Shop& useShop(int products) {
    return bench::keptShopOf<Shop>(products, [products](Shop& shop) {
        Platform::install(std::make_unique<bench::QuietPlatform>(MsgAnswer::Yes));
        bench::ShopSize size;
        size.products = products;
        size.stores = 6;
        size.serialRows = 200000;
        Database& d = shop.make(size);
        d.exec(QStringLiteral("UPDATE Setup SET Tax_add = 15 WHERE id = 1"));
        shop.store = d.scalar(QStringLiteral("SELECT id FROM Branches WHERE Code = 'S03'")).toLongLong();
    });
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int products : {5000, 50000, 200000}) b->Arg(products);
}

// Ten lines of five units each, every unit with a serial of its own, into a store.
PurchaseInvoice tenLines(int products, qint64 store) {
    PurchaseInvoice p;
    p.staffId = 1;
    PurchaseHeader& h = p.header;
    h.supplierId = 7;
    h.supplierName = QStringLiteral("مورد 7");
    h.branchId = store;
    h.date = QDate(2026, 12, 15);
    h.payKind = PayKind::Credit;  // no voucher window
    Currency total;
    for (int k = 0; k < 10; ++k) {
        PurchaseLine l;
        l.productId = 1 + (k * 7919 + serialNo) % products;
        l.quantity = 5;
        l.price = Currency::fromDouble(120.5 + k);
        l.total = Currency::fromDouble(5 * l.price.toDouble());
        for (int u = 0; u < 5; ++u) l.units << QStringLiteral("BN%1").arg(++serialNo, 9, 10, QChar(u'0'));
        total += l.total;
        p.lines.push_back(std::move(l));
    }
    h.vat = total.toDouble() * 0.15;
    h.total = total + Currency::fromDouble(h.vat);
    return p;
}

void BM_SaveTenLines(benchmark::State& state) {
    const int products = int(state.range(0));
    Shop& shop = useShop(products);
    for (auto _ : state) {
        state.PauseTiming();
        const PurchaseInvoice p = tenLines(products, shop.store);
        state.ResumeTiming();
        const PurchaseSaveResult r = PurchaseStore(db()).save(p);
        if (!r.stored()) state.SkipWithError("the purchase was not saved");
    }
}
BENCHMARK(BM_SaveTenLines)->Apply(sizes)->Unit(benchmark::kMillisecond);

// The same purchase rewritten: another price, the same units (their rows kept).
void BM_EditTenLines(benchmark::State& state) {
    const int products = int(state.range(0));
    Shop& shop = useShop(products);
    PurchaseInvoice p = tenLines(products, shop.store);
    PurchaseSaveResult last = PurchaseStore(db()).save(p);
    p.editId = last.purchaseId;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (PurchaseLine& l : p.lines) l.price = Currency::fromDouble(100 + (++round % 50));
        state.ResumeTiming();
        last = PurchaseStore(db()).save(p, last.snapshot);
        if (!last.stored()) state.SkipWithError("the purchase was not rewritten");
    }
}
BENCHMARK(BM_EditTenLines)->Apply(sizes)->Unit(benchmark::kMillisecond);

// The statements of a new 10-line save on the bare engine, prepared once: the supplier and each line's
// product looked up by key, header, register row, lines, stock rows and 50 serial rows, in one
// transaction.
void BM_SaveTenLinesBareEngine(benchmark::State& state) {
    const int products = int(state.range(0));
    Shop& shop = useShop(products);
    sqlite3* h = db().handle();
    auto prepare = [h](const char* sql) { return bench::prepareOn(h, sql); };
    sqlite3_stmt* head = prepare(
        "INSERT INTO Comp_in (InvNo, Company_id, BranchID, Date_of_Purchase, DateNo_of_Purchase, PTime, Payed, "
        "Date_of_Payed, PayKind, CheckNo, Bank, CheckDue, CheckDueNo, TotalSum, Employee_ID) "
        "VALUES ('9999999', 7, ?1, '2026-12-15', 20261215, '10:00:00', 0, '2026-12-15', 1, '0', '', '2026-12-15', 0, 6300, 1)");
    sqlite3_stmt* reg = prepare("INSERT INTO PInvNo (Inv_id, Inv_No) VALUES (?1, '9999999')");
    sqlite3_stmt* supplier = prepare("SELECT 1 FROM Company WHERE id = 7");
    sqlite3_stmt* known = prepare("SELECT 1 FROM Products WHERE id = ?1");
    sqlite3_stmt* line = prepare(
        "INSERT INTO Comp_in_data (Comp_in_id, Component_id, Amount, Price, Cost, TotalSum) VALUES (?1, ?2, 5, 120.5, 0, 602.5)");
    sqlite3_stmt* stock = prepare("UPDATE SProducts SET Available = COALESCE(Available, 0) + 5 WHERE Product = ?1 AND BranchID = ?2");
    sqlite3_stmt* unit = prepare(
        "INSERT INTO Serial_Table (Comp_in_id, cmp_index, product_id, serial, BranchID, PicStatus) VALUES (?1, ?2, ?3, ?4, ?5, 0)");
    for (auto _ : state) {
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_step(supplier);
        sqlite3_reset(supplier);
        // Each line's product, taken before its five serials advance the serial number.
        std::array<int, 10> lineProducts{};
        for (int k = 0; k < 10; ++k) lineProducts[size_t(k)] = 1 + (k * 7919 + serialNo + 5 * k) % products;
        for (int product : lineProducts) {
            sqlite3_bind_int64(known, 1, product);
            sqlite3_step(known);
            sqlite3_reset(known);
        }
        sqlite3_bind_int64(head, 1, shop.store);
        sqlite3_step(head);
        sqlite3_reset(head);
        const sqlite3_int64 id = sqlite3_last_insert_rowid(h);
        sqlite3_bind_int64(reg, 1, id);
        sqlite3_step(reg);
        sqlite3_reset(reg);
        for (int k = 0; k < 10; ++k) {
            const int product = lineProducts[size_t(k)];
            sqlite3_bind_int64(line, 1, id);
            sqlite3_bind_int64(line, 2, product);
            sqlite3_step(line);
            sqlite3_reset(line);
            sqlite3_bind_int64(stock, 1, product);
            sqlite3_bind_int64(stock, 2, shop.store);
            sqlite3_step(stock);
            sqlite3_reset(stock);
            for (int u = 0; u < 5; ++u) {
                const QByteArray serial = QStringLiteral("RN%1").arg(++serialNo, 9, 10, QChar(u'0')).toUtf8();
                sqlite3_bind_int64(unit, 1, id);
                sqlite3_bind_int(unit, 2, k + 1);
                sqlite3_bind_int64(unit, 3, product);
                sqlite3_bind_text(unit, 4, serial.constData(), int(serial.size()), SQLITE_TRANSIENT);
                sqlite3_bind_int64(unit, 5, shop.store);
                sqlite3_step(unit);
                sqlite3_reset(unit);
            }
        }
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    }
    for (sqlite3_stmt* s : {supplier, known, head, reg, line, stock, unit}) sqlite3_finalize(s);
}
BENCHMARK(BM_SaveTenLinesBareEngine)->Apply(sizes)->Unit(benchmark::kMillisecond);

qint64 storedTenLines(int products, Shop& shop) {
    return PurchaseStore(db()).save(tenLines(products, shop.store)).purchaseId;
}

// The store's read of a stored 10-line purchase: header, lines, units.
void BM_OpenTenLines(benchmark::State& state) {
    const int products = int(state.range(0));
    Shop& shop = useShop(products);
    const qint64 id = storedTenLines(products, shop);
    for (auto _ : state) {
        const PurchaseOpenResult r = PurchaseStore(db()).open(id);
        if (r.lines.size() != 10) state.SkipWithError("the purchase did not open whole");
    }
}
BENCHMARK(BM_OpenTenLines)->Apply(sizes)->Unit(benchmark::kMillisecond);

// The form's opening of it until the purchase is on the screen: the reset with its lists, then the
// purchase; the hall's stock values follow (timed apart, after each opening).
void BM_FormOpensTenLines(benchmark::State& state) {
    const int products = int(state.range(0));
    Shop& shop = useShop(products);
    const qint64 id = storedTenLines(products, shop);
    CompinFrm& f = forms().form<CompinFrm>();
    forms().show<CompinFrm>(ShowMode::Window);
    for (auto _ : state) {
        f.openPurchase(id);
        f.repaint();
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    if (f.openedCompinId() != id) state.SkipWithError("the form did not open the purchase");
}
BENCHMARK(BM_FormOpensTenLines)->Apply(sizes)->Unit(benchmark::kMillisecond);

// The printout of a 10-line purchase written to a PDF file.
void BM_PrintoutToPdf(benchmark::State& state) {
    const int products = int(state.range(0));
    Shop& shop = useShop(products);
    const qint64 id = storedTenLines(products, shop);
    const QString pdf = shop.dir.filePath(QStringLiteral("purchase.pdf"));
    for (auto _ : state) {
        reports::Layout layout = PurchaseLayout();
        const std::optional<reports::ReportPrint> print = PurchaseReport(id);
        const std::optional<reports::ReportRows> rows = reports::prepareReport(layout, *print);
        reports::renderPdf(layout, *rows, pdf);
    }
}
BENCHMARK(BM_PrintoutToPdf)->Apply(sizes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
