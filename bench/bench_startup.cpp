// Start-up on an empty and on a large database: the steps before the login window (core dumps
// off, single-instance lock, installation check, connection, the start-up copy set going) and the
// main and login windows shown, while the copy runs beside them. And the copy's own time, and the
// start's open of the database beside the bare engine's.
//   bench_startup [--benchmark_filter=...]   TIRVEX_BENCH_INVOICES sets the large shop's size
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <QTemporaryDir>
#include <sqlcipher/sqlite3.h>

#include "BenchMain.h"
#include "ShopGenerator.h"
#include "ShopInUse.h"
#include "database/Database.h"
#include "core/DatabaseKeyCheck.h"
#include "core/Forms.h"
#include "core/Installer.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"
#include "core/Startup.h"
#include "mainwindow/LogFrm.h"
#include "mainwindow/MainFrm.h"

using namespace tirvex;

namespace {

// Start to login window; the copy set going by the start goes on after the clock stops.
void startOnce(benchmark::State& state) {
    std::unique_ptr<QLockFile> lock;
    if (!startUp(lock)) throw std::runtime_error("start failed");
    MainFrm& main = forms().form<MainFrm>();
    main.show();
    LogFrm::showOverMain();
    QCoreApplication::processEvents();
    state.PauseTiming();
    waitForStartupCopy();
    bench::removeStartupCopies();
    for (QWidget* w : forms().openForms()) forms().unload(w);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    session().DbConnection.reset();
    state.ResumeTiming();
}

struct LargeShop {
    QTemporaryDir dir;
    double megabytes = 0;
    LargeShop() {
        bench::ShopSize size;
        size.salesInvoices = qEnvironmentVariableIntValue("TIRVEX_BENCH_INVOICES");
        if (size.salesInvoices <= 0) size.salesInvoices = 250000;
        size.purchases = size.salesInvoices / 8;
        size.receipts = size.salesInvoices / 4;
        bench::makeShopFolder(dir.path(), size);
        megabytes = double(QFileInfo(databasePath()).size()) / (1024 * 1024);
    }
};

LargeShop& largeShop() {
    static LargeShop shop;
    setProgramFolder(shop.dir.path());
    return shop;
}

void BM_StartToLoginEmpty(benchmark::State& state) {
    Platform::install(std::make_unique<bench::QuietPlatform>());
    QTemporaryDir dir;
    installDatabase({dir.path(), QStringLiteral("admin"), QStringLiteral("admin")});
    for (auto _ : state) startOnce(state);
}
BENCHMARK(BM_StartToLoginEmpty)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_StartToLoginLarge(benchmark::State& state) {
    Platform::install(std::make_unique<bench::QuietPlatform>());
    LargeShop& shop = largeShop();
    for (auto _ : state) startOnce(state);
    state.counters["MB"] = shop.megabytes;
}
BENCHMARK(BM_StartToLoginLarge)->Unit(benchmark::kMillisecond)->Iterations(5);

// The copy alone, from set going to renamed into place.
void BM_StartupCopyLarge(benchmark::State& state) {
    Platform::install(std::make_unique<bench::QuietPlatform>());
    LargeShop& shop = largeShop();
    for (auto _ : state) {
        StartupCompactCopy();
        waitForStartupCopy();
        state.PauseTiming();
        bench::removeStartupCopies();
        state.ResumeTiming();
    }
    state.counters["MB"] = shop.megabytes;
}
BENCHMARK(BM_StartupCopyLarge)->Unit(benchmark::kMillisecond)->Iterations(3);

// The start's own open of a whole database (first as on read-only media, then for work) and the
// salt's record beside the bare engine's open of the same file with the same key to its first read.
void BM_StartOpen(benchmark::State& state) {
    QTemporaryDir dir;
    installDatabase({dir.path(), QStringLiteral("admin"), QStringLiteral("admin")});
    const QString key = databaseKey().value();
    for (auto _ : state) {
        const QByteArray salt = databaseSalt(databasePath());
        auto connection = Database::openKeepingLog(databasePath(), key);
        recordDatabaseSalt(salt);
        benchmark::DoNotOptimize(connection->userVersion());
    }
}
BENCHMARK(BM_StartOpen)->Unit(benchmark::kMillisecond);

void BM_BareOpen(benchmark::State& state) {
    QTemporaryDir dir;
    installDatabase({dir.path(), QStringLiteral("admin"), QStringLiteral("admin")});
    const QByteArray key = databaseKey().value().toUtf8();
    const QByteArray path = QFile::encodeName(databasePath());
    for (auto _ : state) {
        sqlite3* h = nullptr;
        sqlite3_open_v2(path.constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
        sqlite3_exec(h, "PRAGMA cipher_default_page_size = 4096", nullptr, nullptr, nullptr);
        sqlite3_key(h, key.constData(), int(key.size()));
        if (sqlite3_exec(h, "SELECT count(*) FROM sqlite_master; PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; "
                            "PRAGMA foreign_keys=ON; PRAGMA cache_size=-65536; PRAGMA user_version",
                         nullptr, nullptr, nullptr) != SQLITE_OK)
            state.SkipWithError(sqlite3_errmsg(h));
        sqlite3_close_v2(h);
    }
}
BENCHMARK(BM_BareOpen)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
