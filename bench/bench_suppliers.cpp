// The supplier window on large shops (2,000 and 5,000 suppliers, 50,000 purchases and the
// payments, receipts and purchase returns beside them): one balance, the list with balances, the
// prefix search and the window's list filled into its grid.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <map>
#include <random>

#include "BenchMain.h"
#include "ShopGenerator.h"
#include "ShopInUse.h"
#include "database/Database.h"
#include "core/Forms.h"
#include "core/Platform.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"
#include "parties/InsuranceFrm.h"
#include "parties/SupplierBalance.h"
#include "parties/SupplierStore.h"

using namespace tirvex;

namespace {

// Times supplier balances, lists, searches and the filled window against a generated shop. The
// constructor writes the database once: a generated base, then supplier details, payments,
// receipts and returns drawn from a fixed seed. Each benchmark calls useShop first, because
// MWBalance, db() and the forms are not told which shop to read. The temporary folder goes when
// the Shop is destroyed, so its database lasts only as long as the object.
struct Shop {
    QTemporaryDir dir;
    QString path, key;
    explicit Shop(int suppliers) {
        bench::ShopSize size;
        size.suppliers = suppliers;
        size.customers = 500;
        size.products = 2000;
        size.salesInvoices = 1000;
        size.linesPerInvoice = 1;
        size.purchases = 50000;
        size.linesPerPurchase = 1;
        size.receipts = 1000;
        path = bench::makeShopFolder(dir.path(), size);
        key = databaseKey().value();
        auto d = Database::open(path, key);
        Transaction t(*d);
        std::mt19937 rng(7);
        auto who = [&] { return std::uniform_int_distribution<int>(1, suppliers)(rng); };
        // Values repeat by id so that a search matches a predictable share: supplier 43 gets code
        // 00043, city 3 (43 % 40) and country 7 (43 % 12).
        d->exec(QStringLiteral("UPDATE Company SET Code = printf('%05d', id), City = 'مدينة ' || (id % 40), "
                               "Country = 'بلد ' || (id % 12), MD = 1 + id % 2, RSD = id % 700"));
        Query pays = d->query(QStringLiteral("INSERT INTO Pays (CustKind, CustID, Amount) VALUES (?, ?, ?)"));
        // CustKind cycles through 1, 2 and 3, so 6,667 of the 20,000 payments carry kind 2, the
        // one the receipts below use.
        for (int i = 0; i < 20000; ++i) pays.bindAll({1 + i % 3, who(), 10 + i % 90}).exec();
        Query receipts = d->query(QStringLiteral("INSERT INTO Receipt (CustKind, CustID, Amount) VALUES (?, ?, ?)"));
        for (int i = 0; i < 5000; ++i) receipts.bindAll({2, who(), 5 + i % 40}).exec();
        Query returns = d->query(QStringLiteral("INSERT INTO ReComp_in (Company_id, TotalSum) VALUES (?, ?)"));
        for (int i = 0; i < 5000; ++i) returns.bindAll({who(), 20 + i % 300}).exec();
        t.commit();
        d->execScript(QStringLiteral("ANALYZE"));
    }
};

void useShop(int suppliers) {
    bench::useShopOf<Shop>(suppliers);
}

void BM_SupplierBalance(benchmark::State& state) {
    useShop(int(state.range(0)));
    std::mt19937 rng(1);
    std::uniform_int_distribution<int> id(1, int(state.range(0)));
    // The id is drawn inside the timed loop, so the small cost of the draw is part of the result.
    for (auto _ : state) benchmark::DoNotOptimize(MWBalance(id(rng)));
}
BENCHMARK(BM_SupplierBalance)->Arg(2000)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Every supplier with its balance, read in the list's own query.
void BM_ListWithBalances(benchmark::State& state) {
    useShop(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(SupplierStore(db()).list({}));
}
BENCHMARK(BM_ListWithBalances)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_PrefixSearch(benchmark::State& state) {
    useShop(int(state.range(0)));
    // As prefixes, 001 matches ids 100 to 199 at either size, city 3 matches 3 and 30 to 39, and
    // country 1 matches 1, 10 and 11.
    const SupplierFilter filters[] = {{SupplierSearchField::Code, QStringLiteral("001")},
                                      {SupplierSearchField::Name, QString()},
                                      {SupplierSearchField::City, QStringLiteral("مدينة 3")},
                                      {SupplierSearchField::Country, QStringLiteral("بلد 1")}};
    size_t i = 0;
    // The filters take turns, so the reported time is a mean over the four searches.
    for (auto _ : state) benchmark::DoNotOptimize(SupplierStore(db()).list(filters[i++ % std::size(filters)]));
}
BENCHMARK(BM_PrefixSearch)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);

// The window's list by entry, filled into the grid as the opening does.
void BM_FillTheGrid(benchmark::State& state) {
    useShop(int(state.range(0)));
    InsuranceFrm& form = forms().form<InsuranceFrm>();
    form.show();
    for (auto _ : state) {
        form.FillFG();
        // Events the fill leaves pending are handled here, so their cost counts in the pass that
        // caused them.
        QCoreApplication::processEvents();
    }
    // Unloaded so that the next size does not start with a form filled from this shop.
    forms().unload<InsuranceFrm>();
}
BENCHMARK(BM_FillTheGrid)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
