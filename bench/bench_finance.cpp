// The financial analyses on shops of 5,000, 50,000 and 250,000 sales invoices (the last with its
// million lines), each with its returns, purchases, repair cards, vouchers, cheques and branch
// stock: the profit and loss, the return on investment, the VAT declaration, the proposed rate of
// the future profit and the stock valuation, over the whole five years, each beside the bare
// engine stepping the same SQL.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <map>
#include <memory>
#include <sqlcipher/sqlite3.h>

#include "BenchMain.h"
#include "ShopGenerator.h"
#include "analysis/CapitalStatement.h"
#include "analysis/FinanceSums.h"
#include "analysis/FutureValue.h"
#include "analysis/ProfitLoss.h"
#include "analysis/ReturnOnInvestment.h"
#include "analysis/VatDeclaration.h"
#include "database/Database.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"
#include "parties/StockValue.h"

using namespace tirvex;

namespace {

// The same period as kDays below, which gives it to the bare statements as day numbers. Change
// both together, or the two sides of a comparison cover different days.
const QDate kFrom(2021, 1, 1);
const QDate kTo(2026, 12, 31);

// Holds the folder and what is needed to open the file again, but no connection: that one belongs
// to the session. The folder is removed when the static map in shopOf is destroyed at exit.
struct Shop {
    QTemporaryDir dir;
    QString path, key;
};

// One shop per size, made once; the session's connection is pointed at the one a benchmark uses.
Database& shopOf(int invoices) {
    static std::map<int, std::unique_ptr<Shop>> shops;
    // A reference to the map's own slot: it is null at the first request for a size, and filling
    // it below stores the shop for later calls.
    auto& shop = shops[invoices];
    if (!shop) {
        shop = std::make_unique<Shop>();
        bench::ShopSize size;
        size.salesInvoices = invoices;
        // The parts grow with the invoices between a floor and, for products, a ceiling. 5,000
        // invoices give 1,000, raised to 2,000 products; 50,000 give 10,000; 250,000 give exactly
        // the ceiling of 50,000. The floors below work alike: 5,000 / 25 = 200 sales returns, just
        // at their minimum.
        size.products = std::min(50000, std::max(2000, invoices / 5));
        size.purchases = std::max(500, invoices / 8);
        size.receipts = std::max(1000, invoices / 3);
        size.salesReturns = std::max(200, invoices / 25);
        size.repairCards = std::max(200, invoices / 10);
        size.stores = 3;
        bench::makeShopFolder(shop->dir.path(), size);
        // Read right after the folder is made and kept with the shop, since making a shop of
        // another size calls makeShopFolder again.
        shop->path = databasePath();
        shop->key = databaseKey().value();
        // A connection for the filling only. It closes at the end of this block, before the
        // session opens the same file.
        auto made = Database::open(shop->path, shop->key);
        bench::LedgerSize ledger;
        ledger.payments = std::max(1000, invoices / 3);
        ledger.revenueReceipts = std::max(200, invoices / 25);
        ledger.purchaseReturns = std::max(100, invoices / 50);
        bench::addLedger(*made, ledger);
        // Run after the last rows are in, so that the planner's statistics describe the full
        // tables for the program's queries and the bare ones alike.
        made->execScript(QStringLiteral("ANALYZE"));
    }
    // Reset first, so the old connection is closed before the new one opens; a plain assignment
    // would have both open for a moment.
    session().DbConnection.reset();
    session().DbConnection = Database::open(shop->path, shop->key);
    return *session().DbConnection;
}

void useShop(int invoices) {
    // No shop has the size -1, so the first call always opens one. The benchmark library calls a
    // function several times while it looks for an iteration count; with the size unchanged the
    // connection, and what it has cached, stays as it is.
    static int current = -1;
    if (current != invoices) {
        shopOf(invoices);
        current = invoices;
    }
}

// The bare engine: prepare, bind the two day numbers and step every row, as sqlite3 alone does it.
qint64 bare(const char* sql, std::initializer_list<qint64> values) {
    sqlite3_stmt* stmt = nullptr;
    // Uses the session's own connection, so both sides of a comparison read through the same
    // handle and page cache. Preparing is part of each call and therefore of the measured time.
    sqlite3_prepare_v2(db().handle(), sql, -1, &stmt, nullptr);
    int i = 0;
    // SQLite numbers parameters from 1, hence the increment before use: the first value goes to
    // ?1, the second to ?2. An empty list binds nothing.
    for (qint64 v : values) sqlite3_bind_int64(stmt, ++i, v);
    // Sums the first column only to make use of every row. The total has no meaning: a NULL counts
    // as 0, a real is cut to its whole part and a text is converted to a number.
    qint64 seen = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) seen += sqlite3_column_int64(stmt, 0);
    // Needed before shopOf changes the shop, because SQLite does not let go of a connection while
    // a statement on it is still open.
    sqlite3_finalize(stmt);
    return seen;
}

// Year, month and day as one number, so comparing the numbers compares the dates.
const std::initializer_list<qint64> kDays = {20210101, 20261231};

// The id of the branch that kStockSql leaves out. The benchmarks call this inside their loops, so
// the small look-up is timed with the statement.
qint64 damagedStore() {
    return db().scalar(QStringLiteral("SELECT id FROM Branches WHERE Name = ?"), {kDamagedGoodsStore}).toLongLong();
}

// Each amount becomes a whole number of ten-thousandths before it is added, so 12.345 counts as
// 123450 and the sum gathers no floating-point error. The order matters: BM_ProfitAndLossBare
// picks its statements by index.
const char* const kPeriodSums[] = {
    "SELECT sum(CAST(round(Pure_Amount * 10000) AS INTEGER)) FROM Sell_Computer WHERE DateofSaleNo >= ?1 AND DateofSaleNo <= ?2",
    "SELECT sum(CAST(round(Amount * 10000) AS INTEGER)) FROM Maint WHERE ReceiveDateno >= ?1 AND ReceiveDateno <= ?2",
    "SELECT sum(CAST(round(Amount * 10000) AS INTEGER)) FROM Receipt WHERE CustKind = 3 AND ReceDateNo >= ?1 AND ReceDateNo <= ?2",
    "SELECT sum(CAST(round(Amount * 10000) AS INTEGER)) FROM Pays WHERE CustKind = 3 AND ReceDateNo >= ?1 AND ReceDateNo <= ?2",
    "SELECT sum(CAST(round(Amount * 10000) AS INTEGER)) FROM Pays WHERE CustKind = 6 AND ReceDateNo >= ?1 AND ReceDateNo <= ?2",
    "SELECT sum(CAST(round(TotalSum * 10000) AS INTEGER)) FROM Comp_in WHERE DateNo_of_Purchase >= ?1 AND DateNo_of_Purchase <= ?2",
    "SELECT sum(CAST(round(TotalSum * 10000) AS INTEGER)) FROM ReComp_in WHERE DateNo_of_Purchase >= ?1 AND DateNo_of_Purchase <= ?2",
    "SELECT sum(CAST(round(TotalSum * 10000) AS INTEGER)) FROM ReSComp_in WHERE DateNo_of_Purchase >= ?1 AND DateNo_of_Purchase <= ?2",
};
// One row per product. The inner query adds up the stock of the branches other than ?1, and the
// LEFT JOIN keeps products without such stock, with Q as NULL.
const char* const kStockSql =
    "SELECT p.Available, p.Buying_Value, p.Selling_Value, s.Q FROM Products p LEFT JOIN "
    "(SELECT Product, sum(Available) AS Q FROM SProducts WHERE BranchID <> ?1 GROUP BY Product) s ON s.Product = p.id";
// Only the sales are summed by the engine. The other three return a row for each document with a
// CheckNo that is not empty, and bare steps through them all.
const char* const kVatSql[] = {
    "SELECT sum(CAST(round(Rem_Amount * 10000) AS INTEGER)) FROM Sell_Computer WHERE DateofSaleNo >= ?1 AND DateofSaleNo <= ?2",
    "SELECT CheckNo, id FROM Comp_in WHERE DateNo_of_Purchase >= ?1 AND DateNo_of_Purchase <= ?2 AND CheckNo IS NOT NULL AND CheckNo <> ''",
    "SELECT CheckNo, id FROM ReComp_in WHERE DateNo_of_Purchase >= ?1 AND DateNo_of_Purchase <= ?2 AND CheckNo IS NOT NULL AND CheckNo <> ''",
    "SELECT CheckNo, id FROM ReSComp_in WHERE DateNo_of_Purchase >= ?1 AND DateNo_of_Purchase <= ?2 AND CheckNo IS NOT NULL AND CheckNo <> ''",
};

void BM_ProfitAndLoss(benchmark::State& state) {
    useShop(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ComputeProfitLoss(kFrom, kTo, true));
}
void BM_ProfitAndLossBare(benchmark::State& state) {
    useShop(int(state.range(0)));
    for (auto _ : state) {
        qint64 n = 0;
        // Every period sum but index 4, the Pays of kind 6, which only the return on investment's
        // bare run steps.
        for (int i : {0, 1, 2, 3, 5, 6, 7}) n += bare(kPeriodSums[i], kDays);
        n += bare(kStockSql, {damagedStore()});
        benchmark::DoNotOptimize(n);
    }
}
void BM_ReturnOnInvestment(benchmark::State& state) {
    useShop(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ComputeReturnOnInvestment(kFrom, kTo));
}
void BM_ReturnOnInvestmentBare(benchmark::State& state) {
    useShop(int(state.range(0)));
    for (auto _ : state) {
        qint64 n = 0;
        // All eight period sums, and no stock statement.
        for (const char* sql : kPeriodSums) n += bare(sql, kDays);
        benchmark::DoNotOptimize(n);
    }
}
void BM_VatDeclaration(benchmark::State& state) {
    useShop(int(state.range(0)));
    for (auto _ : state) {
        // The four sums are added into one value so that a single DoNotOptimize keeps all four
        // calls.
        Currency due;
        for (VatSource s : {VatSource::Purchases, VatSource::PurchaseReturns, VatSource::Sales, VatSource::SalesReturns})
            due += VatSum(s, kFrom, kTo);
        benchmark::DoNotOptimize(due);
    }
}
void BM_VatDeclarationBare(benchmark::State& state) {
    useShop(int(state.range(0)));
    for (auto _ : state) {
        qint64 n = 0;
        for (const char* sql : kVatSql) n += bare(sql, kDays);
        benchmark::DoNotOptimize(n);
    }
}
void BM_ProposedRate(benchmark::State& state) {
    useShop(int(state.range(0)));
    // A fixed day instead of today's, so that runs on different days ask for the same thing.
    for (auto _ : state) benchmark::DoNotOptimize(ProposedReturnRate(QDate(2026, 6, 30)));
}
void BM_StockValue(benchmark::State& state) {
    useShop(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ReadStockValue());
}
void BM_StockValueBare(benchmark::State& state) {
    useShop(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(bare(kStockSql, {damagedStore()}));
}

// The capital window's load: every figure from its rule (5,000 customers, 300 suppliers, 5 banks).
void BM_CapitalFigures(benchmark::State& state) {
    useShop(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ReadCapitalFigures());
}
// The same grouped sums of the customers and suppliers, the open cheques and the stock, stepped bare.
void BM_CapitalFiguresBare(benchmark::State& state) {
    useShop(int(state.range(0)));
    // The grouped statements return one row per customer or supplier that has entries, the plain
    // ones a row per party or open cheque. None has a parameter, so they are run with an empty
    // list.
    const char* const sums[] = {
        "SELECT MD, RSD FROM Customers WHERE Active = 1",
        "SELECT sum(Pure_Amount) FROM Sell_Computer WHERE CustomerId IN (SELECT id FROM Customers WHERE Active = 1) GROUP BY CustomerId",
        "SELECT sum(Amount) FROM Maint WHERE CustomerId IN (SELECT id FROM Customers WHERE Active = 1) GROUP BY CustomerId",
        "SELECT sum(Amount) FROM Pays WHERE CustKind = 1 AND CustID IN (SELECT id FROM Customers WHERE Active = 1) GROUP BY CustID",
        "SELECT sum(Amount) FROM Receipt WHERE CustKind = 1 AND CustID IN (SELECT id FROM Customers WHERE Active = 1) GROUP BY CustID",
        "SELECT sum(TotalSum) FROM ReSComp_in WHERE Company_id IN (SELECT id FROM Customers WHERE Active = 1) GROUP BY Company_id",
        "SELECT MD, RSD FROM Company",
        "SELECT sum(TotalSum) FROM Comp_in WHERE Company_id IN (SELECT id FROM Company) GROUP BY Company_id",
        "SELECT sum(Amount) FROM Pays WHERE CustKind = 2 AND CustID IN (SELECT id FROM Company) GROUP BY CustID",
        "SELECT sum(Amount) FROM Receipt WHERE CustKind = 2 AND CustID IN (SELECT id FROM Company) GROUP BY CustID",
        "SELECT sum(TotalSum) FROM ReComp_in WHERE Company_id IN (SELECT id FROM Company) GROUP BY Company_id",
        "SELECT Amount FROM IncomeCheck WHERE Cleared = 0",
        "SELECT Amount FROM OutcomeCheck WHERE Cleared = 0",
    };
    for (auto _ : state) {
        // The stock statement is kept out of the array because it alone needs a value bound.
        qint64 n = bare(kStockSql, {damagedStore()});
        for (const char* sql : sums) n += bare(sql, {});
        benchmark::DoNotOptimize(n);
    }
}

// Starts with the arrow because it continues the pointer that BENCHMARK yields. Each number
// becomes state.range(0), the count of sales invoices. A change of size reopens the session's
// connection, but a shop is built only at its first use, before the timed loop.
#define SIZES ->Arg(5000)->Arg(50000)->Arg(250000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_ProfitAndLoss) SIZES;
BENCHMARK(BM_ProfitAndLossBare) SIZES;
BENCHMARK(BM_ReturnOnInvestment) SIZES;
BENCHMARK(BM_ReturnOnInvestmentBare) SIZES;
BENCHMARK(BM_VatDeclaration) SIZES;
BENCHMARK(BM_VatDeclarationBare) SIZES;
BENCHMARK(BM_ProposedRate) SIZES;
BENCHMARK(BM_StockValue) SIZES;
BENCHMARK(BM_StockValueBare) SIZES;
BENCHMARK(BM_CapitalFigures) SIZES;
BENCHMARK(BM_CapitalFiguresBare) SIZES;

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
