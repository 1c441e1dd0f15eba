// The product form on a large shop (50,000 products): the list search filling the grid, the
// barcode look-up of the quick search, the saves, the price tools and the barcode print file.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>

#include "BenchMain.h"
#include "ShopGenerator.h"
#include "catalogue/BarcodePrintFile.h"
#include "catalogue/EntryList.h"
#include "catalogue/PriceTools.h"
#include "catalogue/ProductGridModel.h"
#include "catalogue/ProductSearch.h"
#include "catalogue/ProductStore.h"
#include "catalogue/ProductsFrm.h"
#include "controls/OwnerButton.h"
#include "core/Database.h"
#include "core/Forms.h"
#include "core/Platform.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"
#include "reports/ListExport.h"

using namespace tirvex;

namespace {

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

ProductsFrm& form() {
    shop();
    ProductsFrm& f = forms().form<ProductsFrm>();
    if (!f.isVisible()) {
        forms().show<ProductsFrm>(ShowMode::Window);
        QCoreApplication::processEvents();
    }
    return f;
}

QString barcodeOf(int i) { return QStringLiteral("62%1").arg(i % 50000, 11, 10, QChar(u'0')); }

// The whole list by name, as the form's reset leaves the search frame: query, grid, totals, paint.
void BM_ListSearchAllProducts(benchmark::State& state) {
    ProductsFrm& f = form();
    f.SearchValuetxt->clear();
    for (auto _ : state) {
        f.ownerButton9->click();
        f.FG->viewport()->repaint();
    }
    state.counters["rows"] = f.FG->model()->rowCount();
}
BENCHMARK(BM_ListSearchAllProducts)->Unit(benchmark::kMillisecond);

// Narrowed searches through the plain query, one per condition and sort.
void BM_SearchQuery(benchmark::State& state) {
    shop();
    SearchCriteria c;
    switch (state.range(0)) {
    case 0: c.text = QStringLiteral("شاشة 1"); break;
    case 1: c.field = SearchField::Barcode; c.text = QStringLiteral("6200000012"); break;
    case 2: c.groupId = 7; break;
    case 3: c.supplierId = 42; break;
    case 4: c.stockLimit = 0; break;
    case 5: c.sort = SearchSort::Stock; break;
    case 6: c.sort = SearchSort::Group; break;
    }
    size_t rows = 0;
    for (auto _ : state) {
        const std::vector<FoundProduct> found = searchProducts(db(), c);
        benchmark::DoNotOptimize(totalsOf(found));
        rows = found.size();
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_SearchQuery)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

void BM_BarcodeLookup(benchmark::State& state) {
    shop();
    ProductStore store(db());
    int i = 0;
    for (auto _ : state) {
        const auto hit = store.findByBarcode(barcodeOf((i++ * 7919)));
        benchmark::DoNotOptimize(store.groupName(hit->groupId.toLongLong()));
    }
}
BENCHMARK(BM_BarcodeLookup)->Unit(benchmark::kMicrosecond);

// Opening the quick-search panel lists every product by name.
void BM_OpenQuickSearch(benchmark::State& state) {
    ProductsFrm& f = form();
    for (auto _ : state) {
        if (f.Frame6->isVisible()) f.ownerButton11->click();
        f.ownerButton11->click();
    }
    state.counters["entries"] = f.EProducttxt->count();
}
BENCHMARK(BM_OpenQuickSearch)->Unit(benchmark::kMillisecond);

// A scan into the quick-search box: look-up, pick in the product list, load into the boxes.
void BM_QuickSearchScan(benchmark::State& state) {
    ProductsFrm& f = form();
    if (!f.Frame6->isVisible()) f.ownerButton11->click();
    int i = 0;
    for (auto _ : state) f.EBarCodetxt->setText(barcodeOf(i++ * 7919));
    if (f.Producttxt->text().isEmpty()) state.SkipWithError("the scan loaded nothing");
}
BENCHMARK(BM_QuickSearchScan)->Unit(benchmark::kMicrosecond);

void BM_SaveNew(benchmark::State& state) {
    shop();
    ProductStore store(db());
    static int n = 0;
    for (auto _ : state) {
        ProductInput in;
        in.name = QStringLiteral("bench new %1").arg(++n);
        in.barcode = QStringLiteral("bn%1").arg(n);
        in.groupId = 3;
        in.supplierId = 5;
        in.available = 4;
        in.buying = 10;
        in.selling = 12.5;
        in.expDate = QDate(2026, 1, 1);
        if (store.addProduct(in).outcome != SaveOutcome::Saved) state.SkipWithError("not saved");
    }
}
BENCHMARK(BM_SaveNew)->Unit(benchmark::kMillisecond);

void BM_SaveChanges(benchmark::State& state) {
    shop();
    ProductStore store(db());
    int i = 0;
    for (auto _ : state) {
        const qint64 id = 1 + (i++ * 7919) % 50000;
        const auto p = store.load(id);
        ProductInput in;
        in.name = p->name.toString();
        in.barcode = p->barcode.toString();
        in.groupId = p->groupId.toLongLong();
        in.available = p->available.toDouble() + 1;
        in.buying = p->buying.toDouble();
        in.selling = p->selling.toDouble();
        in.expDate = QDate(2026, 1, 1);
        if (store.changeProduct(id, in).outcome != SaveOutcome::Saved) state.SkipWithError("not saved");
    }
}
BENCHMARK(BM_SaveChanges)->Unit(benchmark::kMillisecond);

// The form's save of changes: checks, right, update, reset and the grid row written again.
void BM_FormSaveChanges(benchmark::State& state) {
    ProductsFrm& f = form();
    f.SearchValuetxt->setText(QStringLiteral("ماوس 1"));
    f.ownerButton9->click();
    const int rows = f.FG->model()->rowCount();
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.FG_Click(f.FG->model()->index(i++ % rows, 0));
        f.Availabletxt->setText(QString::number(i));
        state.ResumeTiming();
        f.SaveBut->click();
    }
}
BENCHMARK(BM_FormSaveChanges)->Unit(benchmark::kMillisecond);

std::vector<qint64> everyProductId() {
    std::vector<qint64> ids;
    Query q = db().query(QStringLiteral("SELECT id FROM Products ORDER BY id"));
    while (q.next()) ids.push_back(q.toInt(0));
    return ids;
}

// The price tools over the whole catalogue, as after a search that lists every product.
void BM_RaiseWholeCatalogue(benchmark::State& state) {
    shop();
    const std::vector<qint64> ids = everyProductId();
    const std::vector<QString> shown(ids.size(), QStringLiteral("1,250.00"));
    for (auto _ : state) PriceTools(db()).raiseSellingPrices(ids, shown, QStringLiteral("5"), true);
    state.counters["products"] = double(ids.size());
}
BENCHMARK(BM_RaiseWholeCatalogue)->Unit(benchmark::kMillisecond);

void BM_AverageWholeCatalogue(benchmark::State& state) {
    shop();
    const std::vector<qint64> ids = everyProductId();
    int updated = 0;
    for (auto _ : state) updated = PriceTools(db()).averageBuyingPrices(ids).updated;
    state.counters["products"] = double(ids.size());
    state.counters["averaged"] = updated;
}
BENCHMARK(BM_AverageWholeCatalogue)->Unit(benchmark::kMillisecond);

// The barcode print file written from a list of the whole catalogue.
void BM_BarcodePrintFile(benchmark::State& state) {
    ProductsFrm& f = form();
    f.SearchValuetxt->clear();
    f.ownerButton9->click();
    const reports::GridText list = reports::gridText(*f.gridModel());
    for (auto _ : state)
        if (WriteBarcodePrintFile(list) != BarcodeFileOutcome::Written) state.SkipWithError("not written");
    state.counters["rows"] = double(list.size() - 1);
}
BENCHMARK(BM_BarcodePrintFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    Platform::install(std::make_unique<bench::QuietPlatform>(MsgAnswer::Yes));
    return bench::runBenchmarks(argc, argv);
}
