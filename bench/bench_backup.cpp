// The backup of shops of 5,000, 50,000 and 200,000 products and sales invoices beside the bare
// engine's export of the same file on the same connection; the listing of a folder of 1,000
// copies and the backup page's opening on it; the restore's keep of the database it replaces and
// the whole copy (where a file system holds no second name) of 64 MiB and 1 GiB beside `cp`.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <sqlcipher/sqlite3.h>

#include "BenchMain.h"
#include "ShopGenerator.h"
#include "ShopInUse.h"
#include "database/Database.h"
#include "database/DurableFiles.h"
#include "core/Startup.h"
#include "core/Forms.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"
#include "core/UserSettings.h"
#include "settings/BackupFiles.h"
#include "settings/SetupFrm.h"

using namespace tirvex;

namespace {

void useShop(int rows) {
    bench::keptShopOf<bench::KeptShop>(rows, [rows](bench::KeptShop& shop) {
        Platform::install(std::make_unique<bench::QuietPlatform>());
        bench::ShopSize size;
        size.products = rows;
        size.salesInvoices = rows;
        shop.make(size);
    });
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int rows : {5000, 50000, 200000}) b->Arg(rows);
}

// Compaction, encrypted copy, sync, rename and the proving open.
void BM_Backup(benchmark::State& state) {
    useShop(int(state.range(0)));
    QTemporaryDir out;
    const QString target = out.filePath(QStringLiteral("DATA241106143005.htm"));
    for (auto _ : state) writeBackup(target);
    state.counters["bytes"] = double(QFileInfo(target).size());
}
BENCHMARK(BM_Backup)->Apply(sizes)->Unit(benchmark::kMillisecond);

// The engine alone: attach a new keyed file and export into it, no compaction, sync or check.
void BM_BareExport(benchmark::State& state) {
    useShop(int(state.range(0)));
    QTemporaryDir out;
    const QByteArray key = databaseKey().value().toUtf8();
    int n = 0;
    for (auto _ : state) {
        const QByteArray path = QFile::encodeName(out.filePath(QStringLiteral("bare%1.htm").arg(++n)));
        QFile(QFile::decodeName(path)).open(QIODevice::WriteOnly);  // the connection creates no files
        sqlite3* h = db().handle();
        sqlite3_stmt* attach = nullptr;
        sqlite3_prepare_v2(h, "ATTACH DATABASE ? AS bare KEY ?", -1, &attach, nullptr);
        sqlite3_bind_text(attach, 1, path.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(attach, 2, key.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(attach);
        sqlite3_finalize(attach);
        if (sqlite3_exec(h, "SELECT sqlcipher_export('bare')", nullptr, nullptr, nullptr) != SQLITE_OK)
            state.SkipWithError(sqlite3_errmsg(h));
        sqlite3_exec(h, "DETACH DATABASE bare", nullptr, nullptr, nullptr);
        state.PauseTiming();
        QFile::remove(QFile::decodeName(path));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BareExport)->Apply(sizes)->Unit(benchmark::kMillisecond);

QTemporaryDir& thousandCopies() {
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        for (int i = 0; i < 1000; ++i) {
            QFile f(dir.filePath(QStringLiteral("DATA%1.htm").arg(240101000000LL + i)));
            f.open(QIODevice::WriteOnly);
            f.write("x");
        }
        made = true;
    }
    return dir;
}

void BM_ListThousandCopies(benchmark::State& state) {
    const QString folder = thousandCopies().path() + u'/';
    for (auto _ : state) benchmark::DoNotOptimize(listBackupFolder(folder));
}
BENCHMARK(BM_ListThousandCopies)->Unit(benchmark::kMillisecond);

// The page opener on that folder: the right, the grid reset, the listing and the grid's rows.
void BM_BackupPageOpen(benchmark::State& state) {
    useShop(5000);
    SaveSetting(QStringLiteral("ORVA"), QStringLiteral("software"), QStringLiteral("FilePath"), thousandCopies().path() + u'/');
    forms().show<SetupFrm>(ShowMode::Window);
    SetupFrm& f = forms().form<SetupFrm>();
    for (auto _ : state) {
        f.ownerButton1_Click();
        QCoreApplication::processEvents();
    }
    forms().unloadBusinessForms();
}
BENCHMARK(BM_BackupPageOpen)->Unit(benchmark::kMillisecond);

// A program folder whose database file is `mebibytes` of bytes as ciphertext shows them.
QString databaseOf(int mebibytes) {
    static std::map<int, std::unique_ptr<QTemporaryDir>> folders;
    auto& folder = folders[mebibytes];
    if (!folder) {
        folder = std::make_unique<QTemporaryDir>();
        QDir().mkpath(folder->filePath(QStringLiteral("help")));
        QFile file(folder->filePath(QStringLiteral("help/ORVA.htm")));
        file.open(QIODevice::WriteOnly);
        QByteArray block(1 << 20, '\0');
        quint64 x = 0x9e3779b97f4a7c15ULL;
        for (int m = 0; m < mebibytes; ++m) {
            for (qsizetype i = 0; i + 8 <= block.size(); i += 8) {
                x ^= x << 13, x ^= x >> 7, x ^= x << 17;
                memcpy(block.data() + i, &x, 8);
            }
            file.write(block);
        }
        file.close();
        syncPath(file.fileName(), O_RDONLY);
    }
    Platform::install(std::make_unique<bench::QuietPlatform>());
    setProgramFolder(folder->path());
    return databasePath();
}

void fileSizes(benchmark::internal::Benchmark* b) {
    for (int mebibytes : {64, 1024}) b->Arg(mebibytes);
}

// What a restore does to keep the file it replaces: its second name, synced.
void BM_KeepReplaced(benchmark::State& state) {
    databaseOf(int(state.range(0)));
    for (auto _ : state) {
        const QString kept = keepReplacedDatabase(ReplacedFile::Damaged);
        state.PauseTiming();
        QFile::remove(kept);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_KeepReplaced)->Apply(fileSizes)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole copy beside it, where the file system holds no second name: in the kernel, written
// back while it runs, one sync at the end, under a temporary name renamed when whole.
void BM_CopyWhole(benchmark::State& state) {
    const QString source = databaseOf(int(state.range(0)));
    const QString target = source + QStringLiteral(".copy");
    for (auto _ : state) {
        if (const int error = copyFileWhole(source, target)) state.SkipWithError(strerror(error));
        state.PauseTiming();
        QFile::remove(target);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CopyWhole)->Apply(fileSizes)->Unit(benchmark::kMillisecond)->UseRealTime();

int runCp(const QString& source, const QString& target) {
    const QByteArray from = QFile::encodeName(source), to = QFile::encodeName(target);
    char* argv[] = {const_cast<char*>("cp"), const_cast<char*>(from.constData()), const_cast<char*>(to.constData()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "cp", nullptr, nullptr, argv, environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

// `cp` of the same file, and (`synced`) one sync of its copy after it: without, the bytes may still
// be in memory when it ends; with, the disk's own floor for a copy that outlives a power cut.
void timeCp(benchmark::State& state, bool synced) {
    const QString source = databaseOf(int(state.range(0)));
    const QString target = source + QStringLiteral(".cp");
    for (auto _ : state) {
        if (runCp(source, target) != 0) state.SkipWithError("cp failed");
        if (synced) syncPath(target, O_RDONLY);
        state.PauseTiming();
        QFile::remove(target);
        state.ResumeTiming();
    }
}
void BM_Cp(benchmark::State& state) { timeCp(state, false); }
BENCHMARK(BM_Cp)->Apply(fileSizes)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_CpThenSync(benchmark::State& state) { timeCp(state, true); }
BENCHMARK(BM_CpThenSync)->Apply(fileSizes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
