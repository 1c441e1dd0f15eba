// The customer window on large shops (5,000 and 50,000 customers, 200,000 sales invoices and the
// vouchers, returns and repair cards beside them): one balance, the listed balances by the list's
// own query and by one balance call per row, the prefix search, the list of customers who owe and
// the search button filling the grid. And the documents' party list at 5,000, 50,000 and 200,000
// customers: its fill beside the engine's own read of the same rows, its read again once at the first
// focus after a customer is saved, a key typed into it, the sales form's New and the transfer form's
// opening (neither reads a list).
#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <map>
#include <random>

#include "BareEngine.h"
#include "BenchMain.h"
#include "ShopGenerator.h"
#include "ShopInUse.h"
#include "controls/OwnerButton.h"
#include "database/Database.h"
#include "core/Forms.h"
#include "core/Platform.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"
#include "parties/CustomerBalance.h"
#include "parties/CustomerLists.h"
#include "parties/CustomersFrm.h"
#include "parties/PartyChoice.h"
#include "parties/PartyLists.h"
#include "sales/SaleCustomerBox.h"
#include "sales/SellComputerFrm.h"
#include "transfers/OutStoreFrm.h"

using namespace tirvex;

namespace {

struct Shop {
    QTemporaryDir dir;
    QString path, key;
    explicit Shop(int customers) {
        bench::ShopSize size;
        size.customers = customers;
        size.products = 5000;
        size.salesInvoices = 200000;
        size.linesPerInvoice = 1;
        size.purchases = 500;
        size.receipts = 60000;
        path = bench::makeShopFolder(dir.path(), size);
        key = databaseKey().value();
        auto d = Database::open(path, key);
        Transaction t(*d);
        std::mt19937 rng(7);
        auto who = [&] { return std::uniform_int_distribution<int>(2, customers + 1)(rng); };
        d->exec(QStringLiteral("UPDATE Customers SET Active = CASE WHEN id % 10 = 0 THEN 0 ELSE 1 END, "
                               "City = 'مدينة ' || (id % 50), ContactPerson = 'مندوب ' || (id % 30), VatNo = '3' || id"));
        Query maint = d->query(QStringLiteral("INSERT INTO Maint (CustomerId, Amount) VALUES (?, ?)"));
        for (int i = 0; i < 20000; ++i) maint.bindAll({who(), 50 + i % 400}).exec();
        Query pays = d->query(QStringLiteral("INSERT INTO Pays (CustKind, CustID, Amount) VALUES (?, ?, ?)"));
        for (int i = 0; i < 10000; ++i) pays.bindAll({1 + i % 3, who(), 10 + i % 90}).exec();
        Query returns = d->query(QStringLiteral("INSERT INTO ReSComp_in (Company_id, TotalSum) VALUES (?, ?)"));
        for (int i = 0; i < 10000; ++i) returns.bindAll({who(), 20 + i % 300}).exec();
        t.commit();
        d->execScript(QStringLiteral("ANALYZE"));
    }
};

// Makes the shop of that size the session's database.
Shop& useShop(int customers) {
    return bench::useShopOf<Shop>(customers);
}

const CustomerFilter kAllActive{QString(), CustomerSearchField::Name, true};

void BM_CustomerBalance(benchmark::State& state) {
    useShop(int(state.range(0)));
    std::mt19937 rng(1);
    std::uniform_int_distribution<int> id(2, int(state.range(0)) + 1);
    for (auto _ : state) benchmark::DoNotOptimize(CustomerBalance(id(rng)));
}
BENCHMARK(BM_CustomerBalance)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// Every active customer with its balance, the balances read in the list's own query.
void BM_ListActiveWithBalances(benchmark::State& state) {
    useShop(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(SearchCustomers(db(), kAllActive));
}
BENCHMARK(BM_ListActiveWithBalances)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The same list with one CustomerBalance call per row, for comparison.
void BM_ListActiveBalancePerRow(benchmark::State& state) {
    useShop(int(state.range(0)));
    for (auto _ : state) {
        Query q = db().query(QStringLiteral("SELECT id FROM Customers WHERE Active = 1 ORDER BY Name"));
        Currency sum;
        while (q.next()) sum += CustomerBalance(q.toInt(0));
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ListActiveBalancePerRow)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_PrefixSearch(benchmark::State& state) {
    useShop(int(state.range(0)));
    const CustomerFilter filters[] = {{QStringLiteral("عميل 12"), CustomerSearchField::Name, true},
                                      {QStringLiteral("مدينة 7"), CustomerSearchField::City, true},
                                      {QStringLiteral("مندوب 2"), CustomerSearchField::ContactPerson, false},
                                      {QStringLiteral("3123"), CustomerSearchField::VatNo, true}};
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(SearchCustomers(db(), filters[i++ % std::size(filters)]));
}
BENCHMARK(BM_PrefixSearch)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_UnpaidList(benchmark::State& state) {
    useShop(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(UnpaidCustomers(db(), {QString(), CustomerSearchField::Name, false}));
}
BENCHMARK(BM_UnpaidList)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The search button with an empty text: every active customer into the grid.
void BM_SearchButtonFillsTheGrid(benchmark::State& state) {
    useShop(int(state.range(0)));
    CustomersFrm& form = forms().form<CustomersFrm>();
    form.show();
    for (auto _ : state) {
        form.ownerButton9_Click();
        QCoreApplication::processEvents();
    }
    forms().unload<CustomersFrm>();
}
BENCHMARK(BM_SearchButtonFillsTheGrid)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

void partySizes(benchmark::internal::Benchmark* b) {
    for (int customers : {5000, 50000, 200000}) b->Arg(customers);
}

// The documents' party list filled in one go, as the sale's box reads it: the active customers by
// name, then the rows into the list's model at once, with its name and id indexes. Beside the bare read.
void BM_PartyListFill(benchmark::State& state) {
    useShop(int(state.range(0)));
    SaleCustomerBox box;
    PartyChoice& list = box.parties();
    for (auto _ : state) list.refresh();
    state.counters["entries"] = double(box.CustNametxt->count());
}
BENCHMARK(BM_PartyListFill)->Apply(partySizes)->Unit(benchmark::kMillisecond);

// The engine alone reading the same rows to their end.
void BM_BareCustomerList(benchmark::State& state) {
    Shop& shop = useShop(int(state.range(0)));
    bench::BareConnection bare(shop.path, shop.key);
    sqlite3_stmt* stmt = bare.prepare(QStringLiteral("SELECT id, Name FROM Customers WHERE Active = 1 ORDER BY Name, id"));
    size_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_int64(stmt, 0));
            benchmark::DoNotOptimize(sqlite3_column_text(stmt, 1));
            ++rows;
        }
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_BareCustomerList)->Apply(partySizes)->Unit(benchmark::kMillisecond);

// A customer saved elsewhere, then the sale's customer box focused: the list read again, once.
void BM_CustomerListAfterASave(benchmark::State& state) {
    useShop(int(state.range(0)));
    SaleCustomerBox box;
    box.refill();
    QLineEdit* edit = box.CustNametxt->lineEdit();
    const int before = box.parties().reads();
    for (auto _ : state) {
        PartyChanges::saved(PartyList::Customers);
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QCoreApplication::sendEvent(edit, &in);
    }
    state.counters["entries"] = double(box.CustNametxt->count());
    if (box.parties().reads() - before != int(state.iterations())) state.SkipWithError("not one read a focus");
}
BENCHMARK(BM_CustomerListAfterASave)->Apply(partySizes)->Unit(benchmark::kMillisecond);

// A key typed into the box while no customer changed: matched against the list, nothing read.
void BM_KeyInTheCustomerBox(benchmark::State& state) {
    useShop(int(state.range(0)));
    SaleCustomerBox box;
    box.refill();
    box.parties().readIfStale();
    QLineEdit* edit = box.CustNametxt->lineEdit();
    const auto key = [edit](Qt::Key k, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
        QCoreApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
        QCoreApplication::sendEvent(edit, &release);
    };
    const int before = box.parties().reads();
    for (auto _ : state) {
        key(Qt::Key_A, QStringLiteral("a"));
        key(Qt::Key_Backspace, QString());
    }
    if (box.parties().reads() != before) state.SkipWithError("a key read the list");
}
BENCHMARK(BM_KeyInTheCustomerBox)->Apply(partySizes)->Unit(benchmark::kMicrosecond);

// The sales form's New while no customer changed (the reset a save ends with too): it stands on the
// placeholder and reads no customer list.
void BM_SaleFormNew(benchmark::State& state) {
    useShop(int(state.range(0)));
    forms().show<SellComputerFrm>(ShowMode::Window);
    SellComputerFrm& form = *forms().loaded<SellComputerFrm>();
    QCoreApplication::processEvents();
    PartyChoice& list = form.customer().parties();
    const int before = list.reads();
    for (auto _ : state) {
        form.NewBut_Click();
        form.repaint();
    }
    state.counters["listReads"] = double(list.reads() - before);
    if (list.reads() != before) state.SkipWithError("New read the customer list");
    bench::closeBusinessForms();
}
BENCHMARK(BM_SaleFormNew)->Apply(partySizes)->Unit(benchmark::kMillisecond);

// The transfer form's opening: its customer list is hidden, so it is never read.
void BM_TransferFormOpen(benchmark::State& state) {
    useShop(int(state.range(0)));
    int reads = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench::closeBusinessForms();
        state.ResumeTiming();
        forms().show<OutStoreFrm>(ShowMode::Window);
        OutStoreFrm& form = *forms().loaded<OutStoreFrm>();
        form.repaint();
        reads += form.findChild<PartyChoice*>()->reads();
    }
    state.counters["listReads"] = double(reads);
    if (reads != 0) state.SkipWithError("the hidden customer list was read");
    bench::closeBusinessForms();
}
BENCHMARK(BM_TransferFormOpen)->Apply(partySizes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
