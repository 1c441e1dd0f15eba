// The purchase-return and sales-return inquiries and the return forms' finders on large shops
// (5,000, 50,000 and 200,000 returns of each kind, two lines each, beside five years of sales and
// purchases): the search button over one year in the summary and the item-lines layout, one
// number, the finder's opening; and beside each the bare engine stepping through the same SQL
// with the same values.
#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <malloc.h>
#include <map>

#include "BareEngine.h"
#include "BenchMain.h"
#include "ShopGenerator.h"
#include "ShopInUse.h"
#include "database/Database.h"
#include "core/Forms.h"
#include "core/Platform.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"
#include "documents/DocumentList.h"
#include "lists/ReturnListFrm.h"
#include "lists/ReturnListStore.h"

using namespace tirvex;

namespace {

// A generated shop with what the benchmarks need of it: path and key, so that BM_BareEngine can
// open a connection of its own, and one existing number of each kind for the number search.
struct Shop {
    QTemporaryDir dir;
    QString path, key;
    QString purchaseNumber, salesNumber;
    explicit Shop(int returns) {
        bench::ShopSize size;
        size.products = 20000;
        size.receipts = 0;
        size.salesReturns = returns;
        size.purchaseReturns = returns;
        size.linesPerReturn = 2;
        path = bench::makeShopFolder(dir.path(), size);
        key = databaseKey().value();
        auto d = Database::open(path, key);
        // Takes the return in the middle of the table: with ids up to 5,000 that is id 2500. The
        // division is whole, so the result is a possible id.
        purchaseNumber = d->scalar(QStringLiteral("SELECT InvNo FROM ReComp_in WHERE id = (SELECT max(id) / 2 FROM ReComp_in)"))
                             .toString();
        salesNumber = d->scalar(QStringLiteral("SELECT InvNo FROM ReSComp_in WHERE id = (SELECT max(id) / 2 FROM ReSComp_in)"))
                          .toString();
        // Generating a shop can leave much freed heap; glibc hands it back to the system here, so
        // it does not stay with the process while measuring.
        malloc_trim(0);
    }
};

Shop& useShop(int returns) {
    return bench::useShopOf<Shop>(returns);
}

// The values double as the third benchmark argument and as indexes into kCaseLabels, so keep the
// order. Number must stay last: BM_BareEngine tests c <= Number and takes 3 as its party list.
enum Case { Year, YearLines, Number };
const char* kCaseLabels[] = {"one year", "one year, item lines", "one number"};

ReturnListFilter filterOf(Case c, ReturnParty party, const Shop& shop) {
    ReturnListFilter f;
    f.from = QDate(2025, 1, 1);
    f.to = QDate(2025, 12, 31);
    if (c == Number) {
        f.byNumber = true;
        f.number = party == ReturnParty::Supplier ? shop.purchaseNumber : shop.salesNumber;
    }
    return f;
}

// Sets up the form once and times only the presses of its search button. Returns the row count of
// the last search.
template <class Inquiry, class Finder>
size_t searchOnce(benchmark::State& state, Case c, const ReturnListFilter& f) {
    if (c == Number) {
        forms().show<Finder>(ShowMode::Window);
        Finder& finder = *forms().loaded<Finder>();
        finder.Option1->setChecked(true);
        finder.InvNotxt->setText(f.number);
        for (auto _ : state) finder.ownerButton1_Click();
        const size_t rows = finder.model()->rows().size();
        forms().unload<Finder>();
        return rows;
    }
    forms().show<Inquiry>(ShowMode::Window);
    Inquiry& form = *forms().loaded<Inquiry>();
    form.Option2->setChecked(true);
    form.DTFrom->setDate(f.from);
    form.DTTo->setDate(f.to);
    // Set both ways, as the inquiry is not unloaded here and may still carry the tick of an
    // earlier run. When ticked, the results are read from linesModel().
    form.EstimateChk->setChecked(c == YearLines);
    for (auto _ : state) form.ownerButton1_Click();
    return (c == YearLines ? form.linesModel() : form.model())->rows().size();
}

// The search button: the inquiry's for a year, the finder's for a number. range(1): 0 purchase
// returns, 1 sales returns.
void BM_Search(benchmark::State& state) {
    Shop& shop = useShop(int(state.range(0)));
    const ReturnParty party = state.range(1) ? ReturnParty::Customer : ReturnParty::Supplier;
    const Case c = Case(state.range(2));
    const ReturnListFilter f = filterOf(c, party, shop);
    const size_t rows = party == ReturnParty::Supplier ? searchOnce<QRePurchaseFrm, RePurchaseSearchFrm>(state, c, f)
                                                       : searchOnce<QReSalesFrm, ReSalesSearchFrm>(state, c, f);
    // Reported so that the row count can be held against BM_BareEngine's for the same case; a
    // difference means the two did not do the same work.
    state.counters["rows"] = double(rows);
    state.SetLabel(std::string(party == ReturnParty::Supplier ? "purchase returns, " : "sales returns, ") + kCaseLabels[c]);
}

// The clock runs only for show. The unload and the deferred deletion are paused out, and they
// clear the finder away so that the next show opens it anew.
template <class Finder>
void openFinders(benchmark::State& state) {
    for (auto _ : state) {
        forms().show<Finder>(ShowMode::Window);
        state.PauseTiming();
        forms().unload<Finder>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

// The finder's opening: its load step with the party list, unloading apart.
void BM_FinderOpens(benchmark::State& state) {
    useShop(int(state.range(0)));
    if (state.range(1))
        openFinders<ReSalesSearchFrm>(state);
    else
        openFinders<RePurchaseSearchFrm>(state);
    state.SetLabel(state.range(1) ? "sales returns" : "purchase returns");
}

// The engine alone on the same statements and values; case 3 is the finder's party list.
void BM_BareEngine(benchmark::State& state) {
    Shop& shop = useShop(int(state.range(0)));
    const ReturnParty party = state.range(1) ? ReturnParty::Customer : ReturnParty::Supplier;
    const int c = int(state.range(2));
    ReturnListStore::Statement st;
    // Cases 0 to 2 take their SQL and values from the store's own searchStatement; case 3 has
    // neither filter nor values.
    if (c <= Number)
        st = ReturnListStore::searchStatement(party, filterOf(Case(c), party, shop), c == YearLines);
    else
        st = {party == ReturnParty::Supplier ? QStringLiteral("SELECT id, Name FROM Company ORDER BY id")
                                             : QStringLiteral("SELECT id, Name FROM Customers ORDER BY id"),
              {}};
    bench::BareConnection bare(shop.path, shop.key);
    // Prepared and bound once before the loop, so the time is that of stepping alone. It is
    // finalized before bare goes out of scope, as SQLite does not fully close a connection with
    // open statements.
    sqlite3_stmt* stmt = bench::prepareBound(bare.db, st.sql, st.values);
    size_t rows = 0;
    for (auto _ : state) rows = bench::stepAll(stmt);
    sqlite3_finalize(stmt);
    state.counters["rows"] = double(rows);
    state.SetLabel(std::string(party == ReturnParty::Supplier ? "purchase returns, " : "sales returns, ") +
                   (c <= Number ? kCaseLabels[c] : "finder's party list"));
}

// Must stay above the BENCHMARK lines: they read it during static initialization, which runs in
// order of definition within a file.
const std::vector<int64_t> kShops = {5000, 50000, 200000};

}  // namespace

BENCHMARK(BM_Search)->ArgsProduct({kShops, {0, 1}, {Year, YearLines, Number}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FinderOpens)->ArgsProduct({kShops, {0, 1}})->Unit(benchmark::kMillisecond);
// ArgsProduct runs every combination: 3 shops, 2 kinds and 4 cases give 24 runs, against 18 for
// BM_Search, which has no party list case.
BENCHMARK(BM_BareEngine)->ArgsProduct({kShops, {0, 1}, {0, 1, 2, 3}})->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
