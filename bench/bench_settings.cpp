// The settings window on shops of 5,000, 50,000 and 200,000 products and sales invoices, with a
// company logo of 1200 x 400 points: its opening (load, company row, logo, first paint), and the
// company row read through our reader beside the bare engine running the same statement.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <map>
#include <sqlcipher/sqlite3.h>

#include "BenchMain.h"
#include "ShopGenerator.h"
#include "ShopInUse.h"
#include "core/CompanySetup.h"
#include "database/Database.h"
#include "core/Forms.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"
#include "reports/ReportPrint.h"
#include "settings/SetupFrm.h"

using namespace tirvex;

namespace {

const char* const kSetupSql = "SELECT Company, Address, Tel, Om1, Om2, TaxNo, Tax_add FROM Setup WHERE id = 1";

void useShop(int rows) {
    bench::keptShopOf<bench::KeptShop>(rows, [rows](bench::KeptShop& shop) {
        Platform::install(std::make_unique<bench::QuietPlatform>());
        bench::ShopSize size;
        size.products = rows;
        size.salesInvoices = rows;
        shop.make(size).exec(QStringLiteral("UPDATE Setup SET Company = 'مؤسسة تيرفانا للحاسبات', Address = 'الرياض', "
                                            "Tel = '0114567890', TaxNo = '300000000000003', Tax_add = 15 WHERE id = 1"));
        QImage logo(1200, 400, QImage::Format_RGB32);
        logo.fill(Qt::white);
        QPainter(&logo).fillRect(100, 100, 1000, 200, QColor(20, 40, 200));
        logo.save(shop.dir.filePath(QStringLiteral("Logo.jpg")), "JPEG");
    });
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int rows : {5000, 50000, 200000}) b->Arg(rows);
}

// Load, company page, logo and first paint of the window.
void BM_SettingsWindowOpen(benchmark::State& state) {
    useShop(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        forms().unloadBusinessForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
        forms().show<SetupFrm>(ShowMode::Window);
        forms().loaded<SetupFrm>()->repaint();
    }
    if (forms().loaded<SetupFrm>()->Nametxt->text().isEmpty()) state.SkipWithError("the company row was not shown");
}
BENCHMARK(BM_SettingsWindowOpen)->Apply(sizes)->Unit(benchmark::kMillisecond);

void BM_CompanySetupRead(benchmark::State& state) {
    useShop(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(readCompanySetup(db()));
}
BENCHMARK(BM_CompanySetupRead)->Apply(sizes)->Unit(benchmark::kMicrosecond);

// The same statement on the engine alone: prepared once, stepped and its columns read each time.
void BM_CompanySetupReadBareEngine(benchmark::State& state) {
    useShop(int(state.range(0)));
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db().handle(), kSetupSql, -1, &stmt, nullptr);
    for (auto _ : state) {
        sqlite3_reset(stmt);
        if (sqlite3_step(stmt) == SQLITE_ROW)
            for (int c = 0; c < 7; ++c) benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
    }
    sqlite3_finalize(stmt);
}
BENCHMARK(BM_CompanySetupReadBareEngine)->Apply(sizes)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
