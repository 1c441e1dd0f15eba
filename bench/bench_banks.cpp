// The banks on large books (5,000, 50,000 and 300,000 vouchers in each of the receipt and payment
// books, 20 banks, one busy bank with 20,000 vouchers of its own in its last year): one bank's
// balance, the bank list with every balance and a search keystroke, a year's statement of the busy
// bank from the click to the filled grid; beside them the bare engine running the same SQL.
#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QComboBox>
#include <QTableView>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <map>
#include <random>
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
#include "parties/BankBalance.h"
#include "parties/BankStore.h"
#include "parties/BanksFrm.h"
#include "statements/BankMoveFrm.h"

using namespace tirvex;

namespace {

constexpr int kBanks = 20;

struct Shop : bench::ShopFile {
    explicit Shop(int vouchers) : ShopFile(bench::booksOnly(5000, 200)) {
        auto d = Database::open(path, key);
        bench::generateBankVouchers(*d, {kBanks, vouchers, 20000, 57});
        d->execScript(QStringLiteral("ANALYZE"));
    }
};

Shop& useShop(int vouchers) {
    return bench::useShopOf<Shop>(vouchers);
}

constexpr int kSizes[] = {5000, 50000, 300000};

// One bank's balance: a quiet bank (0) or the busy one (1), all time or before its last year (2).
void BM_BankBalance(benchmark::State& state) {
    useShop(int(state.range(0)));
    const int which = int(state.range(1));
    std::mt19937 rng(1);
    std::uniform_int_distribution<int> quiet(2, kBanks);
    for (auto _ : state) {
        if (which == 0) benchmark::DoNotOptimize(BankBalance(quiet(rng)));
        else if (which == 1) benchmark::DoNotOptimize(BankBalance(1));
        else benchmark::DoNotOptimize(BankBalanceBefore(1, 20250101));
    }
    static const char* labels[] = {"a quiet bank", "the busy bank", "the busy bank before its year"};
    state.SetLabel(labels[which]);
}

// The bare engine on its own connection: the same six figures of one bank in one statement.
void BM_BareBankBalance(benchmark::State& state) {
    Shop& shop = useShop(int(state.range(0)));
    bench::BareConnection connection(shop.path, shop.key, SQLITE_OPEN_READWRITE, {});
    sqlite3* bare = connection.db;
    const QByteArray sql =
        "SELECT b.MD, b.RSD, (SELECT sum(Amount) FROM Pays WHERE CustKind = 4 AND CustID = b.id), "
        "(SELECT sum(Amount) FROM Receipt WHERE Bank = b.Name AND PayKind <> 1 AND CustKind <> 4), "
        "(SELECT sum(Amount) FROM Receipt WHERE CustKind = 4 AND CustID = b.id), "
        "(SELECT sum(Amount) FROM Pays WHERE Bank = b.Name AND PayKind <> 1 AND CustKind <> 4) "
        "FROM Banks b WHERE b.id = ?";
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(bare, sql.constData(), -1, &q, nullptr);
    const int bank = state.range(1) == 1 ? 1 : 7;
    for (auto _ : state) {
        sqlite3_bind_int(q, 1, bank);
        while (sqlite3_step(q) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_double(q, 3));
        sqlite3_reset(q);
    }
    sqlite3_finalize(q);
    state.SetLabel(bank == 1 ? "the busy bank" : "a quiet bank");
}

// The bank list with every balance, as the form fills it.
void BM_BankList(benchmark::State& state) {
    useShop(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(BankStore(db()).list({QString(), BankSearchField::Name, true}));
}

// One keystroke in the search box: the search, the query, the balances and the grid.
void BM_BankSearchKeystroke(benchmark::State& state) {
    useShop(int(state.range(0)));
    BanksFrm& form = forms().form<BanksFrm>();
    form.show();
    const QString texts[] = {QStringLiteral("بنك 1"), QStringLiteral("بنك")};
    size_t i = 0;
    for (auto _ : state) {
        form.NameSearchtxt->setText(texts[i++ % 2]);
        QCoreApplication::processEvents();
    }
    forms().unload<BanksFrm>();
}

// A year of the busy bank (20,000 vouchers): the build button to the filled grid.
void BM_BankStatementYear(benchmark::State& state) {
    useShop(int(state.range(0)));
    BankMoveFrm& form = forms().form<BankMoveFrm>();
    form.show();
    form.CustNametxt->setEditText(QStringLiteral("بنك 1"));
    form.ChkFrom->setChecked(true);
    form.DTFrom->setDate(QDate(2025, 1, 1));
    form.DTTo->setDate(QDate(2025, 12, 31));
    for (auto _ : state) {
        form.ownerButton1_Click();
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = double(form.FG->model()->rowCount());
    forms().unload<BankMoveFrm>();
}

// The bare engine writing the same year into CustMove as the build does: the bank's balance and
// the previous balance's sums, then one INSERT … SELECT per source, committed, and every row read
// back with its columns.
void BM_BareBankStatementYear(benchmark::State& state) {
    Shop& shop = useShop(int(state.range(0)));
    bench::BareConnection connection(shop.path, shop.key, SQLITE_OPEN_READWRITE, {});
    sqlite3* bare = connection.db;
    const QByteArray insert = "INSERT INTO CustMove (Move, M, D, InvNo, MoveDate, MoveTime) ";
    const QByteArray year = " AND ReceDateNo BETWEEN 20250101 AND 20251231";
    const QByteArray sql =
        "SELECT (SELECT sum(Amount) FROM Pays WHERE CustKind = 4 AND CustID = 1),"
        " (SELECT sum(Amount) FROM Receipt WHERE Bank = 'بنك 1' AND PayKind <> 1 AND CustKind <> 4),"
        " (SELECT sum(Amount) FROM Receipt WHERE CustKind = 4 AND CustID = 1),"
        " (SELECT sum(Amount) FROM Pays WHERE Bank = 'بنك 1' AND PayKind <> 1 AND CustKind <> 4);"
        "BEGIN; DELETE FROM CustMove;"
        "SELECT (SELECT sum(Amount) FROM Pays WHERE CustKind = 4 AND CustID = 1 AND ReceDateNo < 20250101),"
        " (SELECT sum(Amount) FROM Receipt WHERE Bank = 'بنك 1' AND PayKind <> 1 AND CustKind <> 4 AND ReceDateNo < 20250101),"
        " (SELECT sum(Amount) FROM Receipt WHERE CustKind = 4 AND CustID = 1 AND ReceDateNo < 20250101),"
        " (SELECT sum(Amount) FROM Pays WHERE Bank = 'بنك 1' AND PayKind <> 1 AND CustKind <> 4 AND ReceDateNo < 20250101);" +
        insert + "VALUES ('رصيد سابق', 0, 0, '000', NULL, NULL);" +
        insert + "SELECT 'إيداع', Amount, 0, ReceNo, ReceDate, PTime FROM Pays WHERE CustKind = 4 AND CustID = 1" + year + " ORDER BY rowid;" +
        insert + "SELECT 'سحب', 0, Amount, ReceNo, ReceDate, RTime FROM Receipt WHERE CustKind = 4 AND CustID = 1" + year + " ORDER BY rowid;" +
        insert + "SELECT 'إيداع', Amount, 0, ReceNo, ReceDate, RTime FROM Receipt WHERE Bank = 'بنك 1' AND PayKind <> 1 AND CustKind <> 4" + year + " ORDER BY rowid;" +
        insert + "SELECT 'سحب', 0, Amount, ReceNo, ReceDate, PTime FROM Pays WHERE Bank = 'بنك 1' AND PayKind <> 1 AND CustKind <> 4" + year + " ORDER BY rowid;"
        "COMMIT;";
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(bare, "SELECT Move, M, D, InvNo, MoveDate, MoveTime FROM CustMove ORDER BY id", -1, &read, nullptr);
    for (auto _ : state) {
        char* error = nullptr;
        if (sqlite3_exec(bare, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            state.SkipWithError(error);
            sqlite3_free(error);
            break;
        }
        benchmark::DoNotOptimize(bench::stepAll(read));
    }
    sqlite3_finalize(read);
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int s : kSizes) b->Arg(s);
}

BENCHMARK(BM_BankBalance)->ArgsProduct({{5000, 50000, 300000}, {0, 1, 2}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareBankBalance)->ArgsProduct({{5000, 50000, 300000}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BankList)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BankSearchKeystroke)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BankStatementYear)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareBankStatementYear)->Apply(sizes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
