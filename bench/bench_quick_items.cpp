// The quick item window on a large shop (50,000 products): opening it, listing every product
// with its group name, and a thousand found by the beginning of their barcode.
#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>

#include "BenchMain.h"
#include "ShopGenerator.h"
#include "catalogue/Pro2Frm.h"
#include "database/Database.h"
#include "core/Forms.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"

using namespace tirvex;

namespace {

// Builds one shop of the default size for the whole run and drives the quick item window on it,
// without a user. The constructor opens the session's database before any window asks for it,
// which is why each benchmark calls shop() first. Both searches go through one helper that sets
// the field and the text once and times only the search button and the row count.
struct Shop {
    QTemporaryDir dir;
    Shop() {
        bench::makeShopFolder(dir.path(), bench::ShopSize{});
        session().DbConnection = Database::open(databasePath(), databaseKey().value());
        session().CurrentStaffId = 1;
    }
};

Shop& shop() {
    static Shop s;
    return s;
}

void BM_QuickItemWindowLoad(benchmark::State& state) {
    shop();
    for (auto _ : state) {
        forms().form<Pro2Frm>();
        forms().unload<Pro2Frm>();
        // Outside an event loop deferred deletions would wait, so windows would pile up; sent
        // here, the destruction is timed too.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(BM_QuickItemWindowLoad)->Unit(benchmark::kMillisecond);

void search(benchmark::State& state, int field, const QString& prefix) {
    shop();
    Pro2Frm& form = forms().form<Pro2Frm>();
    form.SearchFieldtxt->setCurrentIndex(field);
    form.SearchValuetxt->setText(prefix);
    int rows = 0;
    for (auto _ : state) {
        form.ownerButton9_Click();
        rows = form.FG->model()->rowCount();
    }
    state.counters["rows"] = rows;
    forms().unload<Pro2Frm>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_QuickItemListAll(benchmark::State& state) { search(state, 1, QString()); }
BENCHMARK(BM_QuickItemListAll)->Unit(benchmark::kMillisecond);

// Barcodes are 62 and an eleven-digit number, so this prefix leaves three digits open: numbers
// 1,000 to 1,999.
void BM_QuickItemBarcodePrefix(benchmark::State& state) { search(state, 2, QStringLiteral("6200000001")); }
BENCHMARK(BM_QuickItemBarcodePrefix)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
