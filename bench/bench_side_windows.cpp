// The catalogue's side windows on a large shop (50,000 products, 48,000 purchase lines): the
// offers window's 56 rows, the product tree, the groups list and the averages of a purchase.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <QTreeWidget>

#include "BenchMain.h"
#include "ShopGenerator.h"
#include "catalogue/BuyingPriceUpdate.h"
#include "catalogue/ComputerSysFrm.h"
#include "catalogue/GroupFrm.h"
#include "catalogue/GroupStore.h"
#include "catalogue/TreeFrm.h"
#include "database/Database.h"
#include "core/Forms.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"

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

// Opening the offers window: the bundles, every group row and the free rows with every product.
void BM_OffersWindowLoad(benchmark::State& state) {
    shop();
    for (auto _ : state) {
        forms().form<ComputerSysFrm>();
        forms().unload<ComputerSysFrm>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(BM_OffersWindowLoad)->Unit(benchmark::kMillisecond);

void BM_ProductTreeLoad(benchmark::State& state) {
    shop();
    int nodes = 0;
    for (auto _ : state) {
        TreeFrm& tree = forms().form<TreeFrm>();
        nodes = tree.Tree->topLevelItemCount();
        forms().unload<TreeFrm>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["groups"] = nodes;
}
BENCHMARK(BM_ProductTreeLoad)->Unit(benchmark::kMillisecond);

// The tree's rows alone, without the widget.
void BM_ProductTreeRows(benchmark::State& state) {
    shop();
    for (auto _ : state) benchmark::DoNotOptimize(GroupStore(db()).tree());
}
BENCHMARK(BM_ProductTreeRows)->Unit(benchmark::kMillisecond);

void BM_GroupsWindowLoad(benchmark::State& state) {
    shop();
    for (auto _ : state) {
        forms().form<GroupFrm>();
        forms().unload<GroupFrm>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(BM_GroupsWindowLoad)->Unit(benchmark::kMillisecond);

// The averages of a purchase of 30 lines over the whole purchase history.
void BM_BuyingPriceAverages(benchmark::State& state) {
    shop();
    std::vector<BuyingPriceLine> lines;
    for (int i = 0; i < 30; ++i) lines.push_back({1 + i * 997, QStringLiteral("p"), QStringLiteral("10")});
    for (auto _ : state) benchmark::DoNotOptimize(buyingPriceRows(db(), lines));
}
BENCHMARK(BM_BuyingPriceAverages)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
