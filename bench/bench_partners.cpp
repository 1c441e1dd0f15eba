// The partners' accounts on books of 5,000, 50,000 and 300,000 receipts and as many payments over
// six years, with 200 accounts: the accounts list with every balance (store and window), one
// account's statement over the whole six years and over one year (the window's "بحث"), and beside
// them the bare engine running the same SQL. The vouchers are all partner vouchers (100) or one in
// five (20), the rest a customer's.
#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <malloc.h>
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
#include "parties/AccountsFrm.h"
#include "parties/AccountsStore.h"
#include "parties/PartnerBalance.h"
#include "statements/AccountsysFrm.h"
#include "statements/PartnerStatement.h"

using namespace tirvex;

namespace {

constexpr int kAccounts = 200;

struct Shop {
    QTemporaryDir dir;
    QString path, key;
    qint64 account = 0;
    Shop(int perBook, int partnerPercent) {
        bench::ShopSize size;
        size.products = 200;
        size.customers = 5000;
        size.salesInvoices = 1000;
        size.purchases = 100;
        size.receipts = 0;
        path = bench::makeShopFolder(dir.path(), size);
        key = databaseKey().value();
        auto d = Database::open(path, key);
        account = bench::generatePartnerVouchers(*d, kAccounts, perBook, partnerPercent);
        d->execScript(QStringLiteral("ANALYZE"));
        malloc_trim(0);
    }
};

Shop& useShop(int perBook, int partnerPercent) {
    return bench::useShopOf<Shop>(perBook, partnerPercent);
}

void BM_PartnerAccountsList(benchmark::State& state) {
    useShop(int(state.range(0)), int(state.range(1)));
    size_t listed = 0;
    for (auto _ : state) listed = ListPartnerAccounts(db()).size();
    state.counters["accounts"] = double(listed);
}

// The master's listing: the query and the grid of 200 rows.
void BM_PartnerAccountsWindow(benchmark::State& state) {
    useShop(int(state.range(0)), int(state.range(1)));
    AccountsFrm& form = forms().form<AccountsFrm>();
    for (auto _ : state) form.FillFG();
    forms().unload<AccountsFrm>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The statement window on the first account, over six years or over 2024.
AccountsysFrm& statementWindow(const Shop& shop, bool year) {
    forms().show<AccountsysFrm>(ShowMode::Window);
    AccountsysFrm& form = *forms().loaded<AccountsysFrm>();
    form.Accounttxt->setCurrentIndex(form.Accounttxt->findData(shop.account));
    form.ChkFrom->setChecked(year);
    form.DTFrom->setDate(QDate(2024, 1, 1));
    form.DTTo->setDate(QDate(2024, 12, 31));
    return form;
}

void closeStatementWindow() {
    forms().unload<AccountsysFrm>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// "بحث" on the first account: the balances, CustMove emptied and written, read back, the grid filled.
void BM_PartnerStatement(benchmark::State& state) {
    Shop& shop = useShop(int(state.range(0)), int(state.range(1)));
    const bool year = state.range(2) == 1;
    AccountsysFrm& form = statementWindow(shop, year);
    for (auto _ : state) form.FillFG2();
    state.counters["rows"] = double(db().scalar(QStringLiteral("SELECT count(*) FROM CustMove")).toLongLong());
    state.SetLabel(year ? "one year" : "six years");
    closeStatementWindow();
}

// The bare engine on its own connection running every statement the path hands ours, to the same
// end: the list's query (0), and the statement's balances, delete, inserts, commit and read back
// over six years (1) and one year (2).
void BM_PartnerBareEngine(benchmark::State& state) {
    Shop& shop = useShop(int(state.range(0)), int(state.range(1)));
    const int what = int(state.range(2));
    std::vector<QByteArray> traced;
    if (what == 0) {
        traced = bench::tracedStatements([] { ListPartnerAccounts(db()); });
    } else {
        AccountsysFrm& form = statementWindow(shop, what == 2);
        form.FillFG2();
        traced = bench::tracedStatements([&] { form.FillFG2(); });
        closeStatementWindow();
    }
    bench::BareConnection connection(shop.path, shop.key, SQLITE_OPEN_READWRITE);
    connection.copySettings({"synchronous", "foreign_keys"});
    bench::BareReplay replay(connection, std::move(traced));
    for (auto _ : state) replay.run();
    replay.count(state);
    static const char* labels[] = {"accounts list", "statement six years", "statement one year"};
    state.SetLabel(labels[what]);
}

const std::vector<int64_t> kBooks = {5000, 50000, 300000};
const std::vector<int64_t> kShares = {20, 100};

}  // namespace

BENCHMARK(BM_PartnerAccountsList)->ArgsProduct({kBooks, kShares})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartnerAccountsWindow)->ArgsProduct({kBooks, kShares})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartnerStatement)->ArgsProduct({kBooks, kShares, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartnerBareEngine)->ArgsProduct({kBooks, kShares, {0, 1, 2}})->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return tirvex::bench::runBenchmarks(argc, argv); }
