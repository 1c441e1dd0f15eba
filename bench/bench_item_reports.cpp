// The item reports on the bench shop (five years; 5,000, 50,000 and 200,000 invoices of four lines,
// an eighth as many purchases of six lines, a twentieth as many sales returns) with one item on
// 20,000 sale lines and 2,000 purchase lines: the movement build and grid, the purchases list, the
// monthly chart of three years and the three years' chart; beside each, the bare engine stepping
// the same SQL.
#include <benchmark/benchmark.h>

#include <QCheckBox>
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
#include "analysis/ItemCharts.h"
#include "analysis/ItemReportStore.h"
#include "analysis/LastBuyFrm.h"
#include "analysis/ProMoveFrm.h"
#include "analysis/ReportGrid.h"
#include "analysis/SalesCirclefrm.h"
#include "database/Database.h"
#include "core/Forms.h"
#include "core/Platform.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"
#include "documents/DocumentList.h"

using namespace tirvex;

namespace {

// The id of the busy item. The shop's constructor moves lines to it, chooseItem selects it and the
// bare reads bind it, so all sides report on the same item.
constexpr qint64 kItem = 1;

struct Shop {
    QTemporaryDir dir;
    QString path, key, item;
    // The connection d is local: it closes when the constructor ends, and the shop keeps only
    // path, key and the item's name.
    explicit Shop(int invoices) {
        bench::ShopSize size;
        size.products = 50000;
        size.customers = 5000;
        size.salesInvoices = invoices;
        size.linesPerInvoice = 4;
        // The whole-number divisions give 625 purchases and 250 returns for 5,000 invoices, 25,000
        // and 10,000 for 200,000.
        size.purchases = invoices / 8;
        size.linesPerPurchase = 6;
        size.salesReturns = invoices / 20;
        size.receipts = 0;
        path = bench::makeShopFolder(dir.path(), size);
        key = databaseKey().value();
        auto d = Database::open(path, key);
        // The item on 20,000 sale lines and 2,000 purchase lines spread over the five years.
        const qint64 lines = d->scalar(QStringLiteral("SELECT COUNT(*) FROM Components")).toLongLong();
        // Takes every n-th line, n being lines / 20000: 200,000 invoices of four lines are 800,000
        // lines, so every 40th goes to the item. At 5,000 invoices n is 1 and all 20,000 lines
        // become the item's. The lower bound of 1 matters because in SQLite a remainder by 0 is
        // NULL and would match nothing.
        d->exec(QStringLiteral("UPDATE Components SET Component_id = ? WHERE rowid IN "
                               "(SELECT rowid FROM Components WHERE rowid % ? = 0 LIMIT 20000)"),
                {kItem, std::max<qint64>(1, lines / 20000)});
        const qint64 bought = d->scalar(QStringLiteral("SELECT COUNT(*) FROM Comp_in_data")).toLongLong();
        // The division rounds down, so more lines can match than wanted and LIMIT cuts them off:
        // 50,000 invoices give 37,500 purchase lines, a step of 18 and 2,083 matches, of which
        // 2,000 are taken.
        d->exec(QStringLiteral("UPDATE Comp_in_data SET Component_id = ? WHERE rowid IN "
                               "(SELECT rowid FROM Comp_in_data WHERE rowid % ? = 0 LIMIT 2000)"),
                {kItem, std::max<qint64>(1, bought / 2000)});
        // Kept because the monthly chart finds its item by name, not by id.
        item = d->scalar(QStringLiteral("SELECT Product FROM Products WHERE id = ?"), {kItem}).toString();
        // Hands the heap memory freed after the filling back to the system, so it does not stay
        // with the process during the measurements.
        malloc_trim(0);
    }
};

Shop& useShop(int invoices) {
    return bench::useShopOf<Shop>(invoices);
}

// Selects by the id stored with the entry. An id that is not in the list gives -1, which leaves
// the box without a selection.
void chooseItem(QComboBox* box) { box->setCurrentIndex(box->findData(kItem)); }

// The build button of the movement window: ProMove emptied and filled, read back, the grid.
void BM_ItemMovement(benchmark::State& state) {
    useShop(int(state.range(0)));
    forms().show<ProMoveFrm>(ShowMode::Window);
    ProMoveFrm& form = *forms().loaded<ProMoveFrm>();
    chooseItem(form.Producttxt);
    // The same first day as the 20210101 that BM_BareItemMovement binds. Window, item and date are
    // set before the loop, so only the click is timed.
    form.DTFrom->setDate(QDate(2021, 1, 1));
    for (auto _ : state) form.ownerButton1_Click();
    state.counters["rows"] = form.model()->dataRows();
}

void BM_BareItemMovement(benchmark::State& state) {
    const Shop& shop = useShop(int(state.range(0)));
    bench::BareConnection bare(shop.path, shop.key);
    QStringList reads;
    // The four reads of the build (the kind as a constant in place of its bound text), then the read back.
    for (const QString& sql : ItemMovementSql())
        reads << sql.mid(sql.indexOf(QLatin1String("SELECT ?"))).replace(QLatin1String("SELECT ?"), QLatin1String("SELECT 'x'"));
    size_t rows = 0;
    for (auto _ : state) {
        for (const QString& sql : reads) benchmark::DoNotOptimize(bare.run(sql, {kItem, 20210101}));
        // The bare run does not fill ProMove, so this reads the rows the table already holds in
        // the shop's file. Assigned and not added up, so the counter shows one pass.
        rows = bare.run(QStringLiteral("SELECT Move, InvNo, InvDate, Q, Price, Cust FROM ProMove ORDER BY InvDate, rowid"), {});
    }
    state.counters["rows"] = double(rows);
}

void BM_ItemPurchases(benchmark::State& state) {
    useShop(int(state.range(0)));
    forms().show<LastBuyFrm>(ShowMode::Window);
    LastBuyFrm& form = *forms().loaded<LastBuyFrm>();
    chooseItem(form.Producttxt);
    // Matches the 20210101 bound in BM_BareItemPurchases; both have to change together.
    form.DTFrom->setDate(QDate(2021, 1, 1));
    for (auto _ : state) form.ownerButton1_Click();
    state.counters["rows"] = form.model()->dataRows();
}

void BM_BareItemPurchases(benchmark::State& state) {
    const Shop& shop = useShop(int(state.range(0)));
    bench::BareConnection bare(shop.path, shop.key);
    size_t rows = 0;
    for (auto _ : state) rows = bare.run(PurchaseLinesSql(), {kItem, 20210101});
    state.counters["rows"] = double(rows);
}

void BM_ItemMonthly(benchmark::State& state) {
    const Shop& shop = useShop(int(state.range(0)));
    forms().show<SalesCirclefrm>(ShowMode::Window);
    SalesCirclefrm& form = *forms().loaded<SalesCirclefrm>();
    // This list is searched by the item's text, unlike chooseItem, which goes by the stored id.
    form.Producttxt->setCurrentIndex(form.Producttxt->findText(shop.item));
    for (QCheckBox* box : {form.Check1, form.Check2, form.Check3}) box->setChecked(true);
    // Together these years are the range 20230101 to 20251231 that BM_BareItemMonthly binds.
    const char* years[] = {"2023", "2024", "2025"};
    QComboBox* lists[] = {form.Yeartxt, form.Yeartxt2, form.Yeartxt3};
    for (int k = 0; k < 3; ++k) lists[k]->setCurrentIndex(lists[k]->findText(QLatin1String(years[k])));
    for (auto _ : state) form.ownerButton1_Click();
    // dataTable() can be null, and the counter then shows 0 series.
    state.counters["series"] = form.dataTable() ? double(form.dataTable()->sales.size()) : 0;
}

void BM_BareItemMonthly(benchmark::State& state) {
    const Shop& shop = useShop(int(state.range(0)));
    bench::BareConnection bare(shop.path, shop.key);
    // Converted once outside the loop, so the conversion is not timed with the engine.
    const QByteArray name = shop.item.toUtf8();
    size_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        sqlite3_stmt* stmt = nullptr;
        // The temporary UTF-8 text lives until the end of this statement, which is long enough:
        // SQLite does not need the text once the statement is prepared.
        sqlite3_prepare_v2(bare.db, ItemMonthlySql().toUtf8().constData(), -1, &stmt, nullptr);
        // SQLITE_TRANSIENT makes SQLite take its own copy of the name.
        sqlite3_bind_text(stmt, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(stmt, 2, 20230101);
        sqlite3_bind_int64(stmt, 3, 20251231);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_double(stmt, 1));
            ++rows;
        }
        sqlite3_finalize(stmt);
    }
    state.counters["rows"] = double(rows);
}

// Opening the three years' chart: the six sums and the bars (the window is loaded, not drawn).
void BM_ThreeYears(benchmark::State& state) {
    useShop(int(state.range(0)));
    for (auto _ : state) {
        Last3Yearsfrm& form = forms().form<Last3Yearsfrm>();
        benchmark::DoNotOptimize(form.ActiveChart1);
        // Unloaded within the timed pass, so closing the window counts too and the next pass opens
        // it again.
        forms().unload(&form);
        // Deferred deletions normally wait for the event loop, which does not run between passes.
        // Sending them here keeps closed windows from piling up in memory.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void BM_BareThreeYears(benchmark::State& state) {
    const Shop& shop = useShop(int(state.range(0)));
    bench::BareConnection bare(shop.path, shop.key);
    size_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (int year = 2026; year >= 2024; --year) {
            // Builds the year's first and last day numbers: 2026 gives 20260101 and 20261231.
            // BETWEEN includes both ends.
            const qint64 from = year * 10000 + 101, to = year * 10000 + 1231;
            // TOTAL returns one row even for a year without sales, with 0.0 where sum would give
            // NULL. Two statements for three years thus make the counter 6.
            rows += bare.run(QStringLiteral("SELECT TOTAL(Pure_Amount) FROM Sell_Computer WHERE DateofSaleNo BETWEEN ? AND ?"), {from, to});
            rows += bare.run(QStringLiteral("SELECT TOTAL(TotalSum) FROM ReSComp_in WHERE DateNo_of_Purchase BETWEEN ? AND ?"), {from, to});
        }
    }
    state.counters["rows"] = double(rows);
}

// One list of sizes, so ArgsProduct makes three runs of each benchmark, with the invoices in
// state.range(0).
const std::vector<int64_t> kShops = {5000, 50000, 200000};

// Each window benchmark stands directly before its bare counterpart, so their results come out
// side by side. The movement pair needs this order, as the bare run reads back what ProMove holds.
BENCHMARK(BM_ItemMovement)->ArgsProduct({kShops})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareItemMovement)->ArgsProduct({kShops})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ItemPurchases)->ArgsProduct({kShops})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareItemPurchases)->ArgsProduct({kShops})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ItemMonthly)->ArgsProduct({kShops})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareItemMonthly)->ArgsProduct({kShops})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThreeYears)->ArgsProduct({kShops})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareThreeYears)->ArgsProduct({kShops})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
