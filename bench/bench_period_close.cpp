// The period close on shops of 5,000, 50,000 and 200,000 sales invoices (5,000 customers, their
// receipts, purchases, serial rows): every balance the close carries, the whole close on a fresh
// copy of the shop each time, and beside it the bare engine deleting the same tables in one
// transaction on its own connection.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <sqlcipher/sqlite3.h>

#include "BenchMain.h"
#include "ShopGenerator.h"
#include "database/Database.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"
#include "settings/PeriodClose.h"

using namespace tirvex;

namespace {

struct Shop {
    QTemporaryDir dir;
    QString path, key;
    explicit Shop(int invoices) {
        bench::ShopSize size;
        size.products = 20000;
        size.salesInvoices = invoices;
        // The other books follow the invoice count by whole-number division: 5,000 invoices give
        // 1,666 receipts, 625 purchases, 2,500 serial rows and 100 returns, while the products
        // stay at 20,000 for every size.
        size.receipts = invoices / 3;
        size.purchases = invoices / 8;
        size.serialRows = invoices / 2;
        size.salesReturns = invoices / 50;
        path = bench::makeShopFolder(dir.path(), size);
        key = databaseKey().value();
    }
};

Shop& shopOf(int invoices) {
    static std::map<int, std::unique_ptr<Shop>> shops;
    // The first request for a size inserts an empty pointer, which the next line fills. Later
    // calls, including the library's repeated runs of one benchmark, get the same shop back
    // without generating it again.
    auto& shop = shops[invoices];
    if (!shop) shop = std::make_unique<Shop>(invoices);
    return *shop;
}

// A fresh copy of the shop's file, for a close to empty.
QString freshCopy(const Shop& shop) {
    const QString copy = shop.path + QStringLiteral(".close");
    // QFile::copy refuses to overwrite, so the previous copy goes first. Its -wal and -shm go too,
    // since SQLite would otherwise take a leftover log as belonging to the new file.
    QFile::remove(copy);
    QFile::remove(copy + QStringLiteral("-wal"));
    QFile::remove(copy + QStringLiteral("-shm"));
    QFile::copy(shop.path, copy);
    return copy;
}

void BM_ReadBalances(benchmark::State& state) {
    Shop& shop = shopOf(int(state.range(0)));
    // Reading leaves the balances in place, so this opens the shop's own file and every iteration
    // shares it.
    session().DbConnection = Database::open(shop.path, shop.key);
    for (auto _ : state) {
        PeriodBalances balances = ReadPeriodBalances(db());
        benchmark::DoNotOptimize(balances);
    }
    session().DbConnection.reset();
}

void BM_Close(benchmark::State& state) {
    Shop& shop = shopOf(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        // A close empties its tables, so each iteration needs a full copy; copying and opening
        // stay off the clock.
        session().DbConnection = Database::open(freshCopy(shop), shop.key);
        state.ResumeTiming();
        ClosePeriod(db());
        state.PauseTiming();
        // The connection lets go of the copy before the next iteration deletes that file.
        session().DbConnection.reset();
        state.ResumeTiming();
    }
}

void BM_BareEngineDeletes(benchmark::State& state) {
    Shop& shop = shopOf(int(state.range(0)));
    // One explicit transaction around all the deletes means one commit, rather than one per table.
    QByteArray script = "BEGIN;";
    for (const QString& table : periodCloseTables()) script += "DELETE FROM " + table.toUtf8() + ";";
    script += "COMMIT;";
    for (auto _ : state) {
        state.PauseTiming();
        const QByteArray file = QFile::encodeName(freshCopy(shop));
        sqlite3* raw = nullptr;
        sqlite3_open_v2(file.constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        const QByteArray key = shop.key.toUtf8();
        sqlite3_key(raw, key.constData(), int(key.size()));
        sqlite3_exec(raw, "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        sqlite3_exec(raw, script.constData(), nullptr, nullptr, nullptr);
        state.PauseTiming();
        sqlite3_close_v2(raw);
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_ReadBalances)->Arg(5000)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);
// The count is fixed because the library would otherwise choose it from timed work alone, and each
// iteration also costs an untimed copy of the file.
BENCHMARK(BM_Close)->Arg(5000)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareEngineDeletes)->Arg(5000)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
