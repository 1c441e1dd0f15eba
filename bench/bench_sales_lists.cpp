// The sales inquiry and the sales form's finder on large shops (5,000, 50,000, 200,000 and 250,000
// invoices of four lines over six years, a tenth of the credit invoices unpaid, one return for
// twenty sales, eight sellers): the search button over one year of all customers, one customer's
// year, one number and the invoices falling due in a month and in a year; the window's opening; and
// beside each search the bare engine stepping through the same SQL with the same values.
#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QFile>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <malloc.h>
#include <map>
#include <sqlcipher/sqlite3.h>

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
#include "lists/MainMenuFrm.h"
#include "lists/SalesListStore.h"
#include "lists/SalesLists.h"
#include "lists/SalesSearchFrm.h"

using namespace tirvex;

namespace {

constexpr int kCustomers = 5000;

struct Shop {
    QTemporaryDir dir;
    QString path, key;
    qint64 busyCustomer = 0;
    explicit Shop(int invoices) {
        bench::ShopSize size;
        size.products = 20000;
        size.customers = kCustomers;
        size.salesInvoices = invoices;
        size.linesPerInvoice = 4;
        size.purchases = 0;
        size.receipts = 0;
        size.staff = 8;
        size.unpaidCreditPercent = 10;
        size.salesReturns = invoices / 20;
        path = bench::makeShopFolder(dir.path(), size);
        key = databaseKey().value();
        auto d = Database::open(path, key);
        d->exec(QStringLiteral("UPDATE Customers SET Active = 1"));
        busyCustomer = d->scalar(QStringLiteral("SELECT CustomerId FROM Sell_Computer WHERE DateofSaleNo BETWEEN 20250101 AND "
                                                "20251231 GROUP BY CustomerId ORDER BY count(*) DESC LIMIT 1"))
                           .toLongLong();
        // What the generation freed goes back, so each shop's figures start from a settled heap.
        malloc_trim(0);
    }
};

Shop& useShop(int invoices) {
    return bench::useShopOf<Shop>(invoices);
}

enum Case { YearAllCustomers, YearOneCustomer, Number, DueMonth, DueYear };

SalesListFilter filterOf(Case c, const Shop& shop) {
    SalesListFilter f;
    f.from = QDate(2025, 1, 1);
    f.to = QDate(2025, 12, 31);
    switch (c) {
    case YearAllCustomers: f.mode = SalesListMode::Customer; break;
    case YearOneCustomer:
        f.mode = SalesListMode::Customer;
        f.customerId = shop.busyCustomer;
        break;
    case Number:
        f.mode = SalesListMode::InvoiceNumber;
        f.invoiceNumber = QStringLiteral("4321");
        break;
    case DueMonth:
        f.mode = SalesListMode::Due;
        f.from = QDate(2025, 6, 1);
        f.to = QDate(2025, 6, 30);
        break;
    case DueYear: f.mode = SalesListMode::Due; break;
    }
    return f;
}

void setUp(MainMenuFrm& form, const SalesListFilter& f) {
    switch (f.mode) {
    case SalesListMode::InvoiceNumber: form.Option1->setChecked(true); break;
    case SalesListMode::Due: form.Option8->setChecked(true); break;
    default: form.Option2->setChecked(true); break;
    }
    form.InvNotxt->setText(f.invoiceNumber);
    // Every box is set, also back to "all customers": a case run after another searches what it names.
    form.CustNametxt->setCurrentIndex(f.customerId ? form.CustNametxt->findData(*f.customerId) : 0);
    form.DTFrom->setDate(f.from);
    form.DTTo->setDate(f.to);
}

const char* label(Case c) {
    switch (c) {
    case YearAllCustomers: return "one year, all customers";
    case YearOneCustomer: return "one customer, one year";
    case Number: return "one invoice number";
    case DueMonth: return "falling due in a month";
    case DueYear: return "falling due in a year";
    }
    return "";
}

// The search button of the inquiry: query, names, cells, grid, totals and the returns.
void BM_InquirySearch(benchmark::State& state) {
    Shop& shop = useShop(int(state.range(0)));
    const SalesListFilter f = filterOf(Case(state.range(1)), shop);
    forms().show<MainMenuFrm>(ShowMode::Window);
    MainMenuFrm& form = *forms().loaded<MainMenuFrm>();
    setUp(form, f);
    for (auto _ : state) form.ownerButton1_Click();
    state.counters["rows"] = double(form.model()->rows().size());
    state.SetLabel(label(Case(state.range(1))));
}

// The engine alone on what the search button runs: every statement the button hands the program's
// connection (the search, and the returns of the period in the customer and employee modes), each
// prepared once and stepped to its end with every column taken as the engine gives it.
void BM_BareEngine(benchmark::State& state) {
    Shop& shop = useShop(int(state.range(0)));
    const SalesListFilter f = filterOf(Case(state.range(1)), shop);
    forms().show<MainMenuFrm>(ShowMode::Window);
    MainMenuFrm& form = *forms().loaded<MainMenuFrm>();
    setUp(form, f);
    bench::BareConnection bare(shop.path, shop.key);
    bench::BareBatch batch(bare.db);
    bench::addTraced(batch, [&] { form.ownerButton1_Click(); });
    for (auto _ : state) batch.run(false);
    state.counters["rows"] = double(bench::stepAll(batch.statements.front()));
    state.counters["statements"] = double(batch.statements.size());
    state.SetLabel(label(Case(state.range(1))));
}

const std::vector<int64_t> kShops = {5000, 50000, 200000, 250000};

BENCHMARK(BM_InquirySearch)->ArgsProduct({kShops, {YearAllCustomers, YearOneCustomer, Number, DueMonth, DueYear}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareEngine)->ArgsProduct({kShops, {YearAllCustomers, YearOneCustomer, Number, DueMonth, DueYear}})->Unit(benchmark::kMillisecond);

// Where a search's time goes, over one year of all customers: the store's read alone (0), and with
// the totals of the cells as shown (1).
void BM_InquiryStages(benchmark::State& state) {
    Shop& shop = useShop(int(state.range(0)));
    const SalesListFilter f = filterOf(YearAllCustomers, shop);
    size_t rows = 0;
    for (auto _ : state) {
        SalesListStore::Found found = SalesListStore(db()).search(f);
        rows = found.sales.size();
        if (state.range(1) == 0) continue;
        benchmark::DoNotOptimize(InquiryTotalsOf(found.sales));
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_InquiryStages)->ArgsProduct({kShops, {0, 1}})->Unit(benchmark::kMillisecond);

// The returns' sums of a year, on their own.
void BM_ReturnsOfAYear(benchmark::State& state) {
    Shop& shop = useShop(int(state.range(0)));
    SalesListFilter f = filterOf(YearAllCustomers, shop);
    for (auto _ : state) benchmark::DoNotOptimize(SalesListStore(db()).returns(f));
}
BENCHMARK(BM_ReturnsOfAYear)->ArgsProduct({kShops})->Unit(benchmark::kMillisecond);

// The inquiry's opening: both lists filled, the grid set up (its load step, unloading apart).
void BM_InquiryOpens(benchmark::State& state) {
    useShop(int(state.range(0)));
    for (auto _ : state) {
        forms().show<MainMenuFrm>(ShowMode::Window);
        state.PauseTiming();
        forms().unload<MainMenuFrm>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InquiryOpens)->ArgsProduct({kShops})->Unit(benchmark::kMillisecond);

// The bare engine reading what the opening reads: the active customers and the staff.
void BM_BareOpening(benchmark::State& state) {
    Shop& shop = useShop(int(state.range(0)));
    bench::BareConnection bare(shop.path, shop.key);
    for (auto _ : state) {
        for (const char* sql : {"SELECT id, Name FROM Customers WHERE Active = 1 ORDER BY Name, id",
                                "SELECT id, First_Name, Last_Name FROM Staff ORDER BY First_Name, id"}) {
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(bare.db, sql, -1, &stmt, nullptr);
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                benchmark::DoNotOptimize(sqlite3_column_int64(stmt, 0));
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, 1));
            }
            sqlite3_finalize(stmt);
        }
    }
}
BENCHMARK(BM_BareOpening)->ArgsProduct({kShops})->Unit(benchmark::kMillisecond);

// The finder's search over a year of every customer.
void BM_FinderYear(benchmark::State& state) {
    useShop(int(state.range(0)));
    SalesSearchFrm& finder = forms().form<SalesSearchFrm>();
    finder.DTFrom->setDate(QDate(2025, 1, 1));
    finder.DTTo->setDate(QDate(2025, 12, 31));
    for (auto _ : state) finder.ownerButton1_Click();
    state.counters["rows"] = double(finder.model()->rows().size());
    forms().unload(&finder);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_FinderYear)->ArgsProduct({kShops})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
