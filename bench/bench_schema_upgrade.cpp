// The upgrade of an older shop's database: a shop of 5k, 50k and 200k sales invoices made on the
// first schema version, brought up to date by the program's steps, beside the bare engine running
// the same steps' SQL to the same end (one transaction a step, committed). And the whole start of
// such a shop: the start-up copy, then the upgrade, to the connection handed to the login.
//   bench_schema_upgrade [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <map>

#include "BareEngine.h"
#include "BenchMain.h"
#include "ShopGenerator.h"
#include "core/Installer.h"
#include "core/ProgramFolder.h"
#include "core/SchemaUpgrade.h"
#include "core/Session.h"
#include "core/Startup.h"

using namespace tirvex;

namespace {

QString versionOneSql(const QString& name) {
    QFile file(QStringLiteral(TIRVEX_SOURCE_DIR "/tests/core/schema-v1/") + name);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("the first schema version is missing");
    return QString::fromUtf8(file.readAll());
}

// A program folder whose database is a shop of `invoices` sales invoices on the first schema
// version, kept as a template the runs copy.
struct OldShop {
    QTemporaryDir dir;
    QString templatePath;
    QString key;
    double megabytes = 0;
    explicit OldShop(int invoices) {
        const InstallResult r = installDatabase({dir.path(), QStringLiteral("admin"), QStringLiteral("admin")});
        if (!r.ok) throw std::runtime_error(r.message.toStdString());
        key = databaseKey().value();
        QFile::remove(databasePath());
        {
            auto db = Database::create(databasePath(), key);
            {
                Transaction tx(*db);
                db->execScript(versionOneSql(QStringLiteral("schema.sql")));
                db->execScript(versionOneSql(QStringLiteral("seed.sql")));
                db->exec(QStringLiteral("INSERT INTO Staff (First_Name, UserName, Active, Admin) VALUES ('admin', 'admin', 1, 1)"));
                tx.commit();
            }
            db->setUserVersion(1);
            bench::ShopSize size;
            size.salesInvoices = invoices;
            size.purchases = invoices / 8;
            size.receipts = invoices / 4;
            size.quotations = invoices / 10;
            bench::generateShop(*db, size);
            db->exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
        }
        templatePath = databasePath() + QStringLiteral(".v1");
        QFile::rename(databasePath(), templatePath);
        megabytes = double(QFileInfo(templatePath).size()) / (1024 * 1024);
    }
    // The program folder's database is the old shop again.
    void rewind() const {
        setProgramFolder(dir.path());
        for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(databasePath() + QLatin1String(suffix));
        QFile::copy(templatePath, databasePath());
        QDir help(helpFolder());
        for (const QString& name : help.entryList({QStringLiteral("Backup*.htm")}, QDir::Files)) help.remove(name);
    }
};

OldShop& oldShop(int invoices) {
    static std::map<int, std::unique_ptr<OldShop>> shops;
    auto& shop = shops[invoices];
    if (!shop) shop = std::make_unique<OldShop>(invoices);
    return *shop;
}

// The program's runner on its own connection.
void BM_UpgradeSteps(benchmark::State& state) {
    Platform::install(std::make_unique<bench::QuietPlatform>());
    OldShop& shop = oldShop(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        shop.rewind();
        auto db = Database::open(databasePath(), shop.key);
        state.ResumeTiming();
        upgradeSchema(*db);
        state.PauseTiming();
        if (db->userVersion() != kSchemaVersion) state.SkipWithError("not upgraded");
        db.reset();
        state.ResumeTiming();
    }
    state.counters["MB"] = shop.megabytes;
}
BENCHMARK(BM_UpgradeSteps)->Arg(5000)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The bare engine: the same steps' SQL, each in one transaction with its version, committed, on a
// connection as durable as the program's.
void BM_UpgradeStepsBare(benchmark::State& state) {
    Platform::install(std::make_unique<bench::QuietPlatform>());
    OldShop& shop = oldShop(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        shop.rewind();
        {
            bench::BareConnection bare(databasePath(), shop.key, SQLITE_OPEN_READWRITE, QByteArray());
            sqlite3_exec(bare.db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
            state.ResumeTiming();
            for (const SchemaStep& step : schemaSteps()) {
                const QByteArray script = "BEGIN IMMEDIATE;" + step.sql.toUtf8() +
                                          QByteArray(";PRAGMA user_version = ") + QByteArray::number(step.version) + ";COMMIT";
                char* error = nullptr;
                if (sqlite3_exec(bare.db, script.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
                    state.SkipWithError(error ? error : "failed");
                    sqlite3_free(error);
                }
            }
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.counters["MB"] = shop.megabytes;
}
BENCHMARK(BM_UpgradeStepsBare)->Arg(5000)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(3);

// What the shop waits for at the first start of the new program: the start-up copy written whole,
// then the upgrade, until the connection is handed on.
void BM_StartWithUpgrade(benchmark::State& state) {
    Platform::install(std::make_unique<bench::QuietPlatform>());
    OldShop& shop = oldShop(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        shop.rewind();
        state.ResumeTiming();
        std::unique_ptr<QLockFile> lock;
        if (!startUp(lock)) state.SkipWithError("start failed");
        state.PauseTiming();
        if (db().userVersion() != kSchemaVersion) state.SkipWithError("not upgraded");
        session().DbConnection.reset();
        lock.reset();
        state.ResumeTiming();
    }
    state.counters["MB"] = shop.megabytes;
}
BENCHMARK(BM_StartWithUpgrade)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(2);

// An up-to-date start costs what it did: the version read is one pragma.
void BM_VersionCheck(benchmark::State& state) {
    Platform::install(std::make_unique<bench::QuietPlatform>());
    OldShop& shop = oldShop(5000);
    shop.rewind();
    auto db = Database::open(databasePath(), shop.key);
    upgradeSchema(*db);
    for (auto _ : state) benchmark::DoNotOptimize(upgradeSchema(*db));
}
BENCHMARK(BM_VersionCheck)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
