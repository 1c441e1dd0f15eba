// The purchase form on shops of 5,000, 50,000 and 200,000 products: its opening (reset, lists, the
// hall's stock values), the last character of a scan to a filled entry line, a whole scan to a line
// in the grid, a line of 1,000 units, and the stock-value query beside the bare engine's run of it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QThreadPool>
#include <QTemporaryDir>
#include <map>
#include <random>
#include <sqlcipher/sqlite3.h>

#include "BenchMain.h"
#include "FormScans.h"
#include "ShopGenerator.h"
#include "ShopInUse.h"
#include "database/Database.h"
#include "core/Forms.h"
#include "core/Platform.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"
#include "documents/LineGrid.h"
#include "documents/ProductChoice.h"
#include "documents/StockValues.h"
#include "documents/WorkingSerials.h"
#include "catalogue/EntryList.h"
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
    return bench::shownForm<CompinFrm>();
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int products : {5000, 50000, 200000}) b->Arg(products);
}

// The stock values read beside the form, handed over: nothing left to read or to show.
void settleStockValues() {
    for (;;) {
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        if (QThreadPool::globalInstance()->activeThreadCount() == 0) return;
    }
}

void reopen() {
    settleStockValues();
    forms().unloadBusinessForms();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Each round the form opened afresh, timed from its showing to the end of `done`.
template <class Done>
void timeOpenings(benchmark::State& state, Done done) {
    useShop(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        reopen();
        state.ResumeTiming();
        forms().show<CompinFrm>(ShowMode::Window);
        done(*forms().loaded<CompinFrm>());
    }
    reopen();
}

// Load, reset (lists) and first paint of the form, up to where it takes input: the stock values
// are read beside it.
void BM_FormOpen(benchmark::State& state) {
    timeOpenings(state, [](CompinFrm& f) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        f.repaint();
    });
}
BENCHMARK(BM_FormOpen)->Apply(sizes)->Unit(benchmark::kMillisecond);

// From the opening to the stock values shown: the read beside the form on a connection of its own
// (the key's derivation, the whole catalogue) and the hand-over, while the interface is free.
void BM_FormOpenToStockValues(benchmark::State& state) {
    timeOpenings(state, [](CompinFrm& f) {
        f.SBlbl->clear();
        while (f.SBlbl->text().isEmpty()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    });
}
BENCHMARK(BM_FormOpenToStockValues)->Apply(sizes)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first line after the opening: the barcode list used for the first time, the scan, the add.
void BM_FirstLineAfterOpening(benchmark::State& state) {
    const int products = int(state.range(0));
    useShop(products);
    std::mt19937 random(5);
    for (auto _ : state) {
        state.PauseTiming();
        reopen();
        forms().show<CompinFrm>(ShowMode::Window);
        CompinFrm& f = *forms().loaded<CompinFrm>();
        QCoreApplication::processEvents();
        settleStockValues();
        const QString code = barcodeOf(random, products);
        state.ResumeTiming();
        // The focus the add gives the barcode list, as a user's first use of it.
        QFocusEvent focus(QEvent::FocusIn, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(f.choice().ProductIDtxt, &focus);
        for (QChar c : code) f.choice().BarCodetxt->insert(QString(c));
        bench::endScan(f.choice().BarCodetxt);
        f.AddBut_Click();
        f.grid().viewport()->repaint();
    }
    reopen();
}
BENCHMARK(BM_FirstLineAfterOpening)->Apply(sizes)->Unit(benchmark::kMillisecond);

// The barcode list as it was filled before: every barcode of the catalogue read into it (1), beside
// the first page it reads now (0).
void BM_BarcodeListFill(benchmark::State& state) {
    useShop(int(state.range(0)));
    const bool whole = state.range(1) == 1;
    EntryList list;
    list.setSource({[](const std::optional<ListEntry>&, int) { return std::vector<ListEntry>(); }, {}});
    for (auto _ : state) {
        if (whole) {
            Query q = db().query(QStringLiteral("SELECT id, BarCode FROM Products WHERE BarCode IS NOT NULL AND schk = 0 "
                                                "ORDER BY BarCode"));
            std::vector<ListEntry> entries{{QStringLiteral("-- اختر --"), 0}};
            while (q.next()) entries.push_back({q.toText(1), q.toInt(0)});
            list.setEntries(std::move(entries));
        } else {
            CompinFrm& f = openForm(int(state.range(0)));
            state.PauseTiming();
            f.choice().refillProducts();
            state.ResumeTiming();
            f.choice().ensureBarcodeList();
        }
    }
    state.SetLabel(whole ? "every barcode" : "first page");
}
BENCHMARK(BM_BarcodeListFill)->ArgsProduct({{5000, 50000, 200000}, {0, 1}})->Unit(benchmark::kMillisecond);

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
        bench::scanWhole(box, barcodeOf(random, products));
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
