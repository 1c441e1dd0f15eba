// The database layer on a large shop: a barcode look-up, a prepared insert in a transaction,
// and the start-up copy of the whole file.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include "BenchMain.h"
#include "ShopGenerator.h"
#include "database/Database.h"
#include "core/ProgramFolder.h"

using namespace tirvex;

namespace {

// The member order matters: members are destroyed in reverse, so the connection in db closes
// before dir removes the folder the file lies in.
struct Shop {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    Shop() {
        // This has to come first, because the next line takes the file to open from
        // databasePath().
        bench::makeShopFolder(dir.path(), bench::ShopSize{});
        db = Database::open(databasePath(), databaseKey().value());
    }
};

Shop& shop() {
    // Built at the first call and shared by the three benchmarks, which call shop() before their
    // loops, so making the shop is not timed.
    static Shop s;
    return s;
}

void BM_BarcodeLookup(benchmark::State& state) {
    Database& db = *shop().db;
    int i = 0;
    for (auto _ : state) {
        Query q = db.query(QStringLiteral("SELECT id, Product, Selling_Value FROM Products WHERE BarCode = ?"));
        // The number is padded with zeros to 11 digits after the 62: the second pass, i = 1, asks
        // for 6200000007919.
        q.bind(1, QStringLiteral("62%1").arg((i++ * 7919) % 50000, 11, 10, QChar(u'0')));
        benchmark::DoNotOptimize(q.next());
    }
}
BENCHMARK(BM_BarcodeLookup)->Unit(benchmark::kMicrosecond);

void BM_InsertInTransaction(benchmark::State& state) {
    Database& db = *shop().db;
    for (auto _ : state) {
        // One transaction per pass, so the time includes a commit for each single row. The rows
        // stay in the shared shop.
        Transaction tx(db);
        db.exec(QStringLiteral("INSERT INTO Products_Group (Groupt) VALUES (?)"), {QStringLiteral("bench")});
        tx.commit();
    }
}
BENCHMARK(BM_InsertInTransaction)->Unit(benchmark::kMicrosecond);

void BM_StartupCopy(benchmark::State& state) {
    Database& db = *shop().db;
    const QString target = QDir(shop().dir.path()).filePath(QStringLiteral("copy.htm"));
    for (auto _ : state) db.exportCopy(target, databaseKey().value());
    state.counters["MB"] = double(QFileInfo(databasePath()).size()) / (1024 * 1024);
}
// A fixed count of three copies, each to the same target path.
BENCHMARK(BM_StartupCopy)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
