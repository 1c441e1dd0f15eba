// The sales reports on large shops (5,000, 50,000, 200,000 and 250,000 invoices of four lines over
// six years, eight sellers, 50,000 products with their last-sale days): the sold items of one year
// and of the whole six years (a million lines on the largest shop), its sort by price, the monthly
// review of a year, the best-selling list; beside each, the bare engine stepping the same SQL.
#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QTemporaryDir>
#include <malloc.h>
#include <map>
#include <sqlcipher/sqlite3.h>

#include "BareEngine.h"
#include "BenchMain.h"
#include "ShopGenerator.h"
#include "ShopInUse.h"
#include "analysis/LastSoldFRm.h"
#include "analysis/MonthlyReview.h"
#include "analysis/ReportGrid.h"
#include "analysis/SalesReportStore.h"
#include "analysis/SoldComponentsFrm.h"
#include "database/Database.h"
#include "core/Forms.h"
#include "core/Platform.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"
#include "documents/DocumentList.h"

using namespace tirvex;

namespace {

struct Shop {
    QTemporaryDir dir;
    QString path, key;
    explicit Shop(int invoices) {
        bench::ShopSize size;
        size.products = 50000;
        size.customers = 5000;
        size.salesInvoices = invoices;
        size.linesPerInvoice = 4;
        size.purchases = 0;
        size.receipts = 0;
        size.staff = 8;
        path = bench::makeShopFolder(dir.path(), size);
        key = databaseKey().value();
        auto d = Database::open(path, key);
        // Last-sale days spread over the first 28 days of 2025.
        d->exec(QStringLiteral("UPDATE Products SET LastSoldNo = 20250101 + id % 28, "
                               "LastSold = printf('2025-01-%02d', 1 + id % 28)"));
        malloc_trim(0);
    }
};

Shop& useShop(int invoices) {
    return bench::useShopOf<Shop>(invoices);
}

// Period 0: the year 2025; 1: every day of the shop.
std::pair<QDate, QDate> periodOf(int64_t period) {
    return period == 0 ? std::pair{QDate(2025, 1, 1), QDate(2025, 12, 31)} : std::pair{QDate(2021, 1, 1), QDate(2026, 12, 31)};
}
const char* periodLabel(int64_t period) { return period == 0 ? "one year" : "six years"; }

// The search button of the sold items list: the joined read, the typed rows, the totals, the grid.
void BM_SoldItemsSearch(benchmark::State& state) {
    useShop(int(state.range(0)));
    forms().show<SoldComponentsFrm>(ShowMode::Window);
    SoldComponentsFrm& form = *forms().loaded<SoldComponentsFrm>();
    const auto [from, to] = periodOf(state.range(1));
    form.DTFrom->setDate(from);
    form.DTTo->setDate(to);
    for (auto _ : state) form.ownerButton1_Click();
    state.counters["rows"] = form.model()->dataRows();
    state.SetLabel(periodLabel(state.range(1)));
}

// Sorting the found list by its price column.
void BM_SoldItemsSort(benchmark::State& state) {
    useShop(int(state.range(0)));
    forms().show<SoldComponentsFrm>(ShowMode::Window);
    SoldComponentsFrm& form = *forms().loaded<SoldComponentsFrm>();
    const auto [from, to] = periodOf(state.range(1));
    form.DTFrom->setDate(from);
    form.DTTo->setDate(to);
    form.ownerButton1_Click();
    for (auto _ : state) form.model()->sortByColumn(SoldComponentsFrm::Total);
    state.counters["rows"] = form.model()->dataRows();
    state.SetLabel(periodLabel(state.range(1)));
}

void BM_BareSoldItems(benchmark::State& state) {
    const Shop& shop = useShop(int(state.range(0)));
    bench::BareConnection bare(shop.path, shop.key);
    const auto [from, to] = periodOf(state.range(1));
    const QString sql = SoldLinesSql({});
    size_t rows = 0;
    for (auto _ : state) rows = bare.run(sql, {DayNumber(from), DayNumber(to)});
    state.counters["rows"] = double(rows);
    state.SetLabel(periodLabel(state.range(1)));
}

// The review of a whole year: checks, the grouped sums, the grid, the chart.
void BM_MonthlyReview(benchmark::State& state) {
    useShop(int(state.range(0)));
    forms().show<MonthlyReview>(ShowMode::Window);
    MonthlyReview& form = *forms().loaded<MonthlyReview>();
    form.Yeartxt->setCurrentIndex(form.Yeartxt->findText(QStringLiteral("2025")));
    form.FromMonth->setCurrentIndex(1);
    form.ToMonth->setCurrentIndex(12);
    for (auto _ : state) form.ownerButton1_Click();
    state.counters["rows"] = form.model()->dataRows();
}

void BM_BareMonthlyReview(benchmark::State& state) {
    const Shop& shop = useShop(int(state.range(0)));
    bench::BareConnection bare(shop.path, shop.key);
    const QString sql = QStringLiteral(
        "SELECT DateofSaleNo / 100, SUM(CAST(ROUND(Pure_Amount * 10000) AS INTEGER)), "
        "SUM(CAST(ROUND(Buying_Price * 10000) AS INTEGER)) FROM Sell_Computer WHERE "
        "DateofSaleNo BETWEEN ? AND ? GROUP BY DateofSaleNo / 100");
    for (auto _ : state) benchmark::DoNotOptimize(bare.run(sql, {20250101, 20251231}));
}

// The best-selling items from the tenth day: two thirds of 50,000 products.
void BM_BestSelling(benchmark::State& state) {
    useShop(int(state.range(0)));
    forms().show<LastSoldFRm>(ShowMode::Window);
    LastSoldFRm& form = *forms().loaded<LastSoldFRm>();
    form.DTFrom->setDate(QDate(2025, 1, 10));
    for (auto _ : state) form.ownerButton1_Click();
    state.counters["rows"] = form.model()->dataRows();
}

void BM_BareBestSelling(benchmark::State& state) {
    const Shop& shop = useShop(int(state.range(0)));
    bench::BareConnection bare(shop.path, shop.key);
    size_t rows = 0;
    for (auto _ : state)
        rows = bare.run(QStringLiteral("SELECT Product, Available, Selling_Value, LastSold FROM Products WHERE LastSoldNo >= ?"),
                        {20250110});
    state.counters["rows"] = double(rows);
}

const std::vector<int64_t> kShops = {5000, 50000, 200000, 250000};

BENCHMARK(BM_SoldItemsSearch)->ArgsProduct({kShops, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSoldItems)->ArgsProduct({kShops, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoldItemsSort)->ArgsProduct({kShops, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonthlyReview)->ArgsProduct({kShops})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareMonthlyReview)->ArgsProduct({kShops})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BestSelling)->ArgsProduct({kShops})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareBestSelling)->ArgsProduct({kShops})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
