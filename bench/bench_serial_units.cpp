// The serial register under a document save: a 10-line sale taking ten units in stock, and a
// 10-line purchase receiving ten new units, on registers of 1,000 and 1,000,000 stored units. The
// sale is deleted after each timed save (untimed), so its units stand in stock for the next one.
// Beside them, the bare engine runs the sale's inserts and serial updates in one transaction, and
// takes them back untimed too: the cases leave the shop as they found it, in any order.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <sqlcipher/sqlite3.h>

#include "BenchMain.h"
#include "SaleBench.h"
#include "ShopGenerator.h"
#include "ShopInUse.h"
#include "core/Database.h"
#include "core/Platform.h"
#include "purchases/PurchaseStore.h"
#include "sales/SaleStore.h"

using namespace tirvex;

namespace {

constexpr int kProducts = 5000;
// The products whose units the sale takes: each holds an equal share of the stored units.
constexpr int kSerialProducts = 100;

struct Shop : bench::KeptShop {
    int units = 0;
};

int purchaseSerial = 0;

Shop& useShop(int units) {
    return bench::keptShopOf<Shop>(units, [units](Shop& shop) {
        Platform::install(std::make_unique<bench::QuietPlatform>(MsgAnswer::Yes));
        bench::ShopSize size = bench::booksOnly(200, kProducts);
        size.salesInvoices = 2000;
        size.purchases = 500;
        Database& d = shop.make(size);
        shop.units = units;
        // Units received before, in the hall, spread over the first products; their stock agrees.
        d.execScript(QStringLiteral(
                         "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %1) "
                         "INSERT INTO Serial_Table (Comp_in_id, cmp_index, product_id, serial, BranchID, PicStatus) "
                         "SELECT 1, 1, 1 + i % %2, printf('U%09d', i), 0, 0 FROM n;"
                         "UPDATE Products SET Available = (SELECT count(*) FROM Serial_Table s WHERE s.product_id = "
                         "Products.id AND s.PicStatus = 0) WHERE id <= %2;")
                         .arg(units)
                         .arg(kSerialProducts));
    });
}

void sizes(benchmark::internal::Benchmark* b) {
    b->ArgName("units");
    for (int units : {1000, 1000000}) b->Arg(units);
}

// Ten lines of one unit each, every unit named by its serial, taken from the stored ones.
SaleInvoice tenUnitsSold(int units, int round) {
    SaleInvoice inv = bench::cashCustomerSale(SalePayKind::Credit);
    SaleHeader& h = inv.header;
    Currency total;
    for (int k = 0; k < 10; ++k) {
        const int unit = (round * 10 + k) % units;
        SaleLine l;
        l.productId = 1 + unit % kSerialProducts;
        l.quantity = 1;
        l.price = Currency::fromDouble(250);
        l.total = l.price;
        l.buying = Currency::fromDouble(200);
        l.serials << QStringLiteral("U%1").arg(unit, 9, 10, QChar(u'0'));
        total += l.total;
        inv.lines.push_back(std::move(l));
    }
    h.total = total;
    h.net = total;
    h.buyingTotal = Currency::fromDouble(2000);
    return inv;
}

void BM_SaleTenSerials(benchmark::State& state) {
    const int units = int(state.range(0));
    useShop(units);
    SaleStore store(db());
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const SaleInvoice inv = tenUnitsSold(units, round++);
        state.ResumeTiming();
        const SaleSaveResult r = store.save(inv);
        state.PauseTiming();
        if (r.outcome != SaleSaveOutcome::Saved) {
            state.SkipWithError(qPrintable(r.error));
            break;
        }
        if (store.remove(r.invoiceId, r.number, r.snapshot, 1).outcome != SaleDeleteOutcome::Deleted) {
            state.SkipWithError("the sale could not be deleted");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaleTenSerials)->Apply(sizes)->Unit(benchmark::kMillisecond);

// Ten lines of one new unit each into the hall.
void BM_PurchaseTenSerials(benchmark::State& state) {
    const int units = int(state.range(0));
    useShop(units);
    PurchaseStore store(db());
    for (auto _ : state) {
        state.PauseTiming();
        PurchaseInvoice p;
        p.staffId = 1;
        p.header.supplierId = 3;
        p.header.supplierName = QStringLiteral("مورد");
        p.header.date = QDate(2026, 12, 15);
        p.header.payKind = PayKind::Credit;
        Currency total;
        for (int k = 0; k < 10; ++k) {
            PurchaseLine l;
            l.productId = 1 + k * 37 % kProducts;
            l.quantity = 1;
            l.price = Currency::fromDouble(120);
            l.total = l.price;
            l.units << QStringLiteral("P%1").arg(++purchaseSerial, 9, 10, QChar(u'0'));
            total += l.total;
            p.lines.push_back(std::move(l));
        }
        p.header.total = total;
        state.ResumeTiming();
        const PurchaseSaveResult r = store.save(p);
        if (r.outcome != PurchaseSaveOutcome::Saved) {
            state.SkipWithError(qPrintable(r.error));
            break;
        }
    }
}
BENCHMARK(BM_PurchaseTenSerials)->Apply(sizes)->Unit(benchmark::kMillisecond);

// The engine alone: the sale's header, ten lines with their stock, ten serial updates, one commit.
void BM_BareSaleTenSerials(benchmark::State& state) {
    const int units = int(state.range(0));
    Shop& shop = useShop(units);
    const bench::BareWriter bare(shop.path, shop.key, "FULL");
    sqlite3* raw = bare.db;
    const auto prepare = [&](const char* sql) { return bare.prepareOr(state, sql); };
    sqlite3_stmt* head = prepare("INSERT INTO Sell_Computer (InvNo, CustomerId, Amount) VALUES ('X', 2, 2500)");
    sqlite3_stmt* line = prepare("INSERT INTO Components (SellComputer_id, Component_id, Amount, Price) VALUES (?, ?, 1, 250)");
    sqlite3_stmt* stock = prepare("UPDATE Products SET Available = Available - 1 WHERE id = ?");
    sqlite3_stmt* mark = prepare(
        "UPDATE Serial_Table SET PicStatus = 1, Sell_id = ? WHERE product_id = ? AND serial = ? AND PicStatus = 0");
    // Untimed, the sale is taken back as the store's delete would, so the shop is as every case finds it.
    sqlite3_stmt* unmark = prepare("UPDATE Serial_Table SET PicStatus = 0, Sell_id = NULL WHERE Sell_id = ?");
    sqlite3_stmt* restock = prepare(
        "UPDATE Products SET Available = Available + 1 WHERE id IN (SELECT Component_id FROM Components WHERE "
        "SellComputer_id = ?)");
    sqlite3_stmt* lines = prepare("DELETE FROM Components WHERE SellComputer_id = ?");
    sqlite3_stmt* header = prepare("DELETE FROM Sell_Computer WHERE id = ?");
    const auto run = bench::BareWriter::run;
    int round = 0;
    for (auto _ : state) {
        sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        run(head);
        const qint64 id = sqlite3_last_insert_rowid(raw);
        for (int k = 0; k < 10; ++k) {
            const int unit = (round * 10 + k) % units;
            const qint64 product = 1 + unit % kSerialProducts;
            sqlite3_bind_int64(line, 1, id);
            sqlite3_bind_int64(line, 2, product);
            run(line);
            sqlite3_bind_int64(stock, 1, product);
            run(stock);
            const QByteArray serial = "U" + QByteArray::number(unit).rightJustified(9, '0');
            sqlite3_bind_int64(mark, 1, id);
            sqlite3_bind_int64(mark, 2, product);
            sqlite3_bind_text(mark, 3, serial.constData(), int(serial.size()), SQLITE_TRANSIENT);
            run(mark);
        }
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        ++round;
        state.PauseTiming();
        sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (sqlite3_stmt* undo : {unmark, restock, lines, header}) {
            sqlite3_bind_int64(undo, 1, id);
            run(undo);
        }
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        state.ResumeTiming();
    }
    for (sqlite3_stmt* s : {head, line, stock, mark, unmark, restock, lines, header}) sqlite3_finalize(s);
}
BENCHMARK(BM_BareSaleTenSerials)->Apply(sizes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
