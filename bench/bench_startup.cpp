// Start-up on an empty and on a large database: the steps before the login window
// (single-instance lock, start-up copy, connection) and the main and login windows shown.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLockFile>
#include <QTemporaryDir>

#include "BenchMain.h"
#include "ShopGenerator.h"
#include "core/Forms.h"
#include "core/Installer.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"
#include "core/Startup.h"
#include "mainwindow/LogFrm.h"
#include "mainwindow/MainFrm.h"

using namespace tirvex;

namespace {

void startOnce() {
    std::unique_ptr<QLockFile> lock;
    if (!startUp(lock)) throw std::runtime_error("start failed");
    MainFrm& main = forms().form<MainFrm>();
    main.show();
    LogFrm::showOverMain();
    QCoreApplication::processEvents();
    for (QWidget* w : forms().openForms()) forms().unload(w);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    session().DbConnection.reset();
}

void BM_StartToLoginEmpty(benchmark::State& state) {
    QTemporaryDir dir;
    installDatabase({dir.path(), QStringLiteral("admin"), QStringLiteral("admin")});
    for (auto _ : state) startOnce();
}
BENCHMARK(BM_StartToLoginEmpty)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_StartupCopyLarge(benchmark::State& state) {
    QTemporaryDir dir;
    bench::ShopSize size;
    size.salesInvoices = 250000;
    size.purchases = 30000;
    size.receipts = 60000;
    bench::makeShopFolder(dir.path(), size);
    for (auto _ : state) StartupCompactCopy();
    state.counters["MB"] = double(QFileInfo(databasePath()).size()) / (1024 * 1024);
}
BENCHMARK(BM_StartupCopyLarge)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
