// The upgrade of an older shop's database: a shop of 5k, 50k and 200k sales invoices made on the
// first schema version, brought up to date by the program's steps, beside the bare engine running
// the same steps' SQL to the same end (one transaction a step, committed). And the whole start of
// such a shop: the start-up copy, then the upgrade, to the connection handed to the login. And the
// steps that trim and tell apart the register's serials, on a shop at version 7 and one at version 9
// of 1,000 and 1,000,000 units, beside the bare engine running their statements: the step's file, one
// read of the serials it reads and the writes of the rows that change.
//   bench_schema_upgrade [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <functional>
#include <map>

#include "BareEngine.h"
#include "BenchMain.h"
#include "ShopGenerator.h"
#include "ShopInUse.h"
#include "core/Installer.h"
#include "core/ProgramFolder.h"
#include "database/SchemaUpgrade.h"
#include "core/Session.h"
#include "core/Startup.h"

using namespace tirvex;

namespace {

QString versionOneSql(const QString& name) {
    QFile file(QStringLiteral(TIRVEX_SOURCE_DIR "/tests/core/schema-v1/") + name);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("the first schema version is missing");
    return QString::fromUtf8(file.readAll());
}

// A program folder whose database is a shop made on the first schema version and filled by `fill`
// (which may take it on to a later version), kept as a template the runs copy.
struct OldShop {
    QTemporaryDir dir;
    QString templatePath;
    QString key;
    double megabytes = 0;
    explicit OldShop(const std::function<void(Database&)>& fill) {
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
            fill(*db);
            db->exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
        }
        templatePath = databasePath() + QStringLiteral(".old");
        QFile::rename(databasePath(), templatePath);
        megabytes = double(QFileInfo(templatePath).size()) / (1024 * 1024);
    }
    // The program folder's database is the old shop again.
    void rewind() const {
        setProgramFolder(dir.path());
        for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(databasePath() + QLatin1String(suffix));
        QFile::copy(templatePath, databasePath());
        bench::removeStartupCopies();
    }
};

OldShop& oldShop(int invoices) {
    static std::map<int, std::unique_ptr<OldShop>> shops;
    auto& shop = shops[invoices];
    if (!shop)
        shop = std::make_unique<OldShop>([invoices](Database& db) {
            bench::ShopSize size;
            size.salesInvoices = invoices;
            size.purchases = invoices / 8;
            size.receipts = invoices / 4;
            size.quotations = invoices / 10;
            bench::generateShop(db, size);
        });
    return *shop;
}

// The program's runner on its own connection, from the shop's version up; `fault` says what is
// wrong with the upgraded database, if anything.
void timeUpgrade(benchmark::State& state, const OldShop& shop, const std::function<const char*(Database&)>& fault = {}) {
    for (auto _ : state) {
        state.PauseTiming();
        shop.rewind();
        auto db = Database::open(databasePath(), shop.key);
        state.ResumeTiming();
        upgradeSchema(*db);
        state.PauseTiming();
        if (db->userVersion() != kSchemaVersion) state.SkipWithError("not upgraded");
        else if (const char* wrong = fault ? fault(*db) : nullptr) state.SkipWithError(wrong);
        db.reset();
        state.ResumeTiming();
    }
}

void BM_UpgradeSteps(benchmark::State& state) {
    Platform::install(std::make_unique<bench::QuietPlatform>());
    OldShop& shop = oldShop(int(state.range(0)));
    timeUpgrade(state, shop);
    state.counters["MB"] = shop.megabytes;
}
BENCHMARK(BM_UpgradeSteps)->Arg(5000)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Times `run` on the bare engine's own connection to the shop's file, as durable as the program's.
void timeBare(benchmark::State& state, const OldShop& shop, const std::function<void(sqlite3*)>& run) {
    for (auto _ : state) {
        state.PauseTiming();
        shop.rewind();
        {
            bench::BareConnection bare(databasePath(), shop.key, SQLITE_OPEN_READWRITE, QByteArray());
            sqlite3_exec(bare.db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
            state.ResumeTiming();
            run(bare.db);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}

// A script on the bare connection; a failure ends the benchmark with the engine's words.
void runScript(benchmark::State& state, sqlite3* db, const QByteArray& script) {
    char* error = nullptr;
    if (sqlite3_exec(db, script.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        state.SkipWithError(error ? error : "failed");
        sqlite3_free(error);
    }
}

// The bare engine: the same steps' SQL, each in one transaction with its version, committed.
void BM_UpgradeStepsBare(benchmark::State& state) {
    Platform::install(std::make_unique<bench::QuietPlatform>());
    OldShop& shop = oldShop(int(state.range(0)));
    timeBare(state, shop, [&](sqlite3* db) {
        for (const SchemaStep& step : schemaSteps())
            runScript(state, db, "BEGIN IMMEDIATE;" + step.sql.toUtf8() + QByteArray(";PRAGMA user_version = ") +
                                     QByteArray::number(step.version) + ";COMMIT");
    });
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

// A shop at `version` with a register of `units` units: half numbered, half unnumbered; of the
// numbered, one in a thousand stored as `changed` writes it (%1: the serial's digits) and one in a
// thousand a clean twin of the serial the step gives that one, which keeps its serial.
struct RegisterShop {
    std::unique_ptr<OldShop> shop;
    // The rows the step rewrites and what they hold after it.
    std::vector<std::pair<qint64, QByteArray>> changes;
    RegisterShop(int version, int units, const QString& changed) {
        shop = std::make_unique<OldShop>([=](Database& db) {
            std::vector<SchemaStep> steps;
            for (const SchemaStep& step : schemaSteps())
                if (step.version <= version) steps.push_back(step);
            upgradeSchema(db, steps);
            db.execScript(QStringLiteral(
                              "BEGIN;"
                              "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %1) "
                              "INSERT INTO Serial_Table (id, Comp_in_id, cmp_index, product_id, serial, BranchID, PicStatus) "
                              "SELECT i + 1, 1 + i % 1000, 1, 1 + i % 5000, CASE WHEN i % 2 = 1 THEN '' "
                              "WHEN i % 2000 = 0 THEN %2 "
                              "WHEN i % 2000 = 2 THEN 'SN' || substr('000000000' || (i - 2), -9) "
                              "ELSE 'SN' || substr('000000000' || i, -9) END, 0, 0 FROM n;"
                              "COMMIT;")
                              .arg(units)
                              .arg(changed.arg(QStringLiteral("substr('000000000' || i, -9)"))));
        });
        for (int i = 0; i < units; i += 2000) {
            const QByteArray serial = "SN" + QByteArray::number(i).rightJustified(9, '0');
            changes.emplace_back(i + 1, i + 2 < units ? serial + " (2)" : serial);
        }
    }
};

RegisterShop& registerShop(int version, int units) {
    static std::map<std::pair<int, int>, std::unique_ptr<RegisterShop>> shops;
    auto& shop = shops[{version, units}];
    // At 7 a no-break space before the serial, at 9 a zero-width space inside it.
    if (!shop)
        shop = std::make_unique<RegisterShop>(version, units, version == 7 ? QStringLiteral("char(160) || 'SN' || %1")
                                                                           : QStringLiteral("'SN' || char(8203) || %1"));
    return *shop;
}

void unitSizes(benchmark::internal::Benchmark* b) {
    b->ArgName("units");
    for (int units : {1000, 1000000}) b->Arg(units);
}

// The changed unit took the mark, its clean twin kept its serial.
const char* twinFault(Database& db) {
    const QString changed = db.scalar(QStringLiteral("SELECT serial FROM Serial_Table WHERE id = 1")).toString();
    const QString clean = db.scalar(QStringLiteral("SELECT serial FROM Serial_Table WHERE id = 3")).toString();
    return changed == QLatin1String("SN000000000 (2)") && clean == QLatin1String("SN000000000") ? nullptr
                                                                                               : "the twin was not told apart";
}

// The bare engine: the step's file, the serials the step reads stepped to their end, the changed rows
// written, the version set, in one transaction.
void timeSerialStepBare(benchmark::State& state, int fromVersion, const char* read) {
    Platform::install(std::make_unique<bench::QuietPlatform>());
    const RegisterShop& shop = registerShop(fromVersion, int(state.range(0)));
    QByteArray stepSql;
    for (const SchemaStep& step : schemaSteps())
        if (step.version == fromVersion + 1) stepSql = step.sql.toUtf8();
    timeBare(state, *shop.shop, [&](sqlite3* db) {
        runScript(state, db, "BEGIN IMMEDIATE;" + stepSql);
        sqlite3_stmt* serials = bench::prepareOn(db, read);
        bench::stepAll(serials);
        sqlite3_finalize(serials);
        sqlite3_stmt* write = bench::prepareOn(db, "UPDATE Serial_Table SET serial = ? WHERE id = ?");
        for (const auto& [id, serial] : shop.changes) {
            sqlite3_bind_text(write, 1, serial.constData(), int(serial.size()), SQLITE_STATIC);
            sqlite3_bind_int64(write, 2, id);
            sqlite3_step(write);
            sqlite3_reset(write);
        }
        sqlite3_finalize(write);
        runScript(state, db, "PRAGMA user_version = " + QByteArray::number(fromVersion + 1) + "; COMMIT");
    });
    state.counters["rewritten"] = double(shop.changes.size());
}

// The program's runner from `fromVersion` to the end.
void timeSerialStep(benchmark::State& state, int fromVersion) {
    Platform::install(std::make_unique<bench::QuietPlatform>());
    const RegisterShop& shop = registerShop(fromVersion, int(state.range(0)));
    timeUpgrade(state, *shop.shop, twinFault);
    state.counters["rewritten"] = double(shop.changes.size());
}

// From version 7: step 8 reads every serial and tells them apart, the later steps read only those
// beyond plain ASCII.
void BM_SerialStep(benchmark::State& state) { timeSerialStep(state, 7); }
BENCHMARK(BM_SerialStep)->Apply(unitSizes)->Unit(benchmark::kMillisecond)->Iterations(3);

// The bare engine for step 8: every serial read once.
void BM_SerialStepBare(benchmark::State& state) {
    timeSerialStepBare(state, 7, "SELECT id, serial FROM Serial_Table WHERE serial <> '' ORDER BY id");
}
BENCHMARK(BM_SerialStepBare)->Apply(unitSizes)->Unit(benchmark::kMillisecond)->Iterations(3);

// From version 9: the step that drops the marks inside stored serials.
void BM_MarkStep(benchmark::State& state) { timeSerialStep(state, 9); }
BENCHMARK(BM_MarkStep)->Apply(unitSizes)->Unit(benchmark::kMillisecond)->Iterations(3);

// The bare engine for that step: the serials beyond plain ASCII read once.
void BM_MarkStepBare(benchmark::State& state) {
    timeSerialStepBare(state, 9, "SELECT id, serial FROM Serial_Table WHERE serial GLOB '*[^!-~]*' ORDER BY id");
}
BENCHMARK(BM_MarkStepBare)->Apply(unitSizes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
