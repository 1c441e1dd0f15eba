// The purchase form on shops of 5,000, 50,000 and 200,000 products: its opening (reset, lists, the
// hall's stock values), the last character of a scan to a filled entry line, a whole scan to a line
// in the grid, a line of 1,000 units, and the stock-value query beside the bare engine's run of it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <map>
#include <random>
#include <sqlcipher/sqlite3.h>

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
#include "documents/StockValues.h"
#include "documents/WorkingSerials.h"
#include "purchases/CompinFrm.h"
#include "purchases/PurchaseTotals.h"

using namespace tirvex;

namespace {

// As the administrator: the stock values are shown.
void useShop(int products) {
    bench::keptShopOf<bench::KeptShop>(products, [products](bench::KeptShop& shop) {
        Platform::install(std::make_unique<bench::QuietPlatform>(MsgAnswer::Yes));
        bench::ShopSize size;
        size.products = products;
        shop.make(size).exec(QStringLiteral("UPDATE Setup SET Tax_add = 15"));
    });
}

// The generator makes every 50th product a service item, which the purchase form never finds.
QString barcodeOf(std::mt19937& random, int products) {
    int i = 0;
    do i = int(random() % unsigned(products));
    while (i % 50 == 0);
    return QStringLiteral("62%1").arg(i, 11, 10, QChar(u'0'));
}

CompinFrm& openForm(int products) {
    useShop(products);
    CompinFrm& f = forms().form<CompinFrm>();
    if (!f.isVisible()) {
        forms().show<CompinFrm>(ShowMode::Window);
        QCoreApplication::processEvents();
    }
    return f;
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int products : {5000, 50000, 200000}) b->Arg(products);
}

// Load, reset (lists, stock values) and first paint of the form.
void BM_FormOpen(benchmark::State& state) {
    useShop(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        forms().unloadBusinessForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
        forms().show<CompinFrm>(ShowMode::Window);
        // The stock values follow the showing: they are part of the opening.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        forms().loaded<CompinFrm>()->repaint();
    }
}
BENCHMARK(BM_FormOpen)->Apply(sizes)->Unit(benchmark::kMillisecond);

// The hall's stock values as the form reads them.
void BM_StockValues(benchmark::State& state) {
    useShop(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ReadHallStockValues(db()).buying.units());
}
BENCHMARK(BM_StockValues)->Apply(sizes)->Unit(benchmark::kMillisecond);

// The same statement on the bare engine: prepare, step, read the four columns, sum in doubles.
void BM_StockValuesBareEngine(benchmark::State& state) {
    useShop(int(state.range(0)));
    sqlite3* handle = db().handle();
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(handle, "SELECT Available, Buying_Value, Selling_Value, ReAmount FROM Products WHERE schk = 0",
                           -1, &stmt, nullptr);
        double buying = 0, selling = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const double a = sqlite3_column_double(stmt, 0), b = sqlite3_column_double(stmt, 1),
                         s = sqlite3_column_double(stmt, 2), r = sqlite3_column_double(stmt, 3);
            buying += a * b;
            selling += a * s - r * (s * a) / 100;
        }
        sqlite3_finalize(stmt);
        benchmark::DoNotOptimize(buying + selling);
    }
}
BENCHMARK(BM_StockValuesBareEngine)->Apply(sizes)->Unit(benchmark::kMillisecond);

// The scanner's last character: the lookup, the group's product list, the pick and the preview.
void BM_LastScannedCharacter(benchmark::State& state) {
    const int products = int(state.range(0));
    CompinFrm& f = openForm(products);
    QLineEdit* box = f.choice().BarCodetxt;
    std::mt19937 random(7);
    const auto nextCode = [&] { return barcodeOf(random, products); };
    const auto sum = [&]() -> decltype(auto) { return f.totals().text(PurchaseTotals::Sumtxt); };
    bench::lastScannedCharacter(state, box, nextCode, sum);
    if (f.totals().text(PurchaseTotals::Amounttxt) != u"1") state.SkipWithError("the scan did not fill the line");
}
BENCHMARK(BM_LastScannedCharacter)->Apply(sizes)->Unit(benchmark::kMicrosecond);

// A whole scan, key by key, then the add button: a new line in the grid, recomputed and painted.
void BM_ScanToLine(benchmark::State& state) {
    const int products = int(state.range(0));
    CompinFrm& f = openForm(products);
    QLineEdit* box = f.choice().BarCodetxt;
    std::mt19937 random(11);
    bench::scanToLine(state, f, box, [&] { return barcodeOf(random, products); });
}
BENCHMARK(BM_ScanToLine)->Apply(sizes)->Unit(benchmark::kMillisecond);

// A line of 1,000 units: its working serial rows, the grid line and the recomputation.
void BM_ThousandUnitLine(benchmark::State& state) {
    const int products = int(state.range(0));
    CompinFrm& f = openForm(products);
    QLineEdit* box = f.choice().BarCodetxt;
    std::mt19937 random(13);
    for (auto _ : state) {
        state.PauseTiming();
        while (f.grid().hasLines()) f.ClearBut_Click();
        box->setText(barcodeOf(random, products));
        f.totals().setText(PurchaseTotals::Amounttxt, QStringLiteral("1000"));
        state.ResumeTiming();
        f.AddBut_Click();
        f.grid().viewport()->repaint();
    }
    if (f.workingSerials().count() != 1000) state.SkipWithError("the line did not get its 1,000 units");
}
BENCHMARK(BM_ThousandUnitLine)->Apply(sizes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
