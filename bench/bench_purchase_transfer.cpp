// The purchase transfer file on a shop of 50,000 products: a stored purchase of 200 lines with
// 1,000 serial rows each exported, the file read back, and the purchase form's whole import of it;
// beside them the bare engine reading the same rows of the file.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <malloc.h>
#include <memory>
#include <sqlcipher/sqlite3.h>

#include "BenchMain.h"
#include "ShopGenerator.h"
#include "database/Database.h"
#include "core/Forms.h"
#include "core/Platform.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"
#include "documents/TransferFile.h"
#include "documents/WorkingSerials.h"
#include "purchases/CompinFrm.h"
#include "purchases/PurchaseTransfer.h"

using namespace tirvex;

namespace {

// Builds one shop holding a purchase of 200 lines with 1,000 serials each, and times that purchase
// going out to a transfer file and coming back in. useShop makes the shop on the first request,
// points the session at its database and installs a platform whose file dialogs answer with the
// transfer file's path, so the export and the form's import meet at the same file. The reading
// benchmarks export that file themselves, untimed, when it does not exist yet, so each can run
// alone.
constexpr int kLines = 200;
constexpr int kUnits = 1000;

// Answers the file dialogs with one path.
class FilePlatform : public bench::QuietPlatform {
public:
    explicit FilePlatform(QString path) : path_(std::move(path)) {}
    QString saveFileName(const FileDialogRequest&) override { return path_; }
    QString openFileName(const FileDialogRequest&) override { return path_; }

private:
    QString path_;
};

struct Shop {
    QTemporaryDir dir;
    QString path, key, file;
    qint64 purchase = 0;
    // Works on a connection held only by this constructor; useShop opens the session's one
    // afterwards from the path and key kept here. The purchase goes in as plain rows, without the
    // form, and the shop's generated sales, receipts and purchases are set to zero.
    Shop() {
        bench::ShopSize size;
        size.products = 50000;
        size.customers = 100;
        size.salesInvoices = 0;
        size.receipts = 0;
        size.purchases = 0;
        path = bench::makeShopFolder(dir.path(), size);
        key = databaseKey().value();
        file = dir.filePath(QStringLiteral("PurchaseInv.htm"));
        auto d = Database::open(path, key);
        // One transaction covers the header, 200 lines and 200,000 serial rows; without it each
        // insert would commit by itself.
        Transaction tx(*d);
        d->exec(QStringLiteral("INSERT INTO Comp_in (InvNo, Company_id, BranchID, Date_of_Purchase, DateNo_of_Purchase, "
                               "Payed, Date_of_Payed, PayKind, CheckNo, Bank, CheckDue, CheckDueNo, TotalSum, Employee_ID) "
                               "VALUES ('0000001', 1, 0, '2026-10-01', 20261001, 1, '2026-10-01', 0, '0', '', "
                               "'2026-10-01', 0, ?, 1)"),
                {double(kLines) * kUnits * 10});
        // Read before the line inserts, which move the last insert id on.
        purchase = d->lastInsertId();
        Query line = d->query(QStringLiteral("INSERT INTO Comp_in_data (Comp_in_id, Component_id, Amount, Price, Cost, "
                                             "TotalSum) VALUES (?, ?, ?, 10, 0, ?)"));
        Query unit = d->query(QStringLiteral("INSERT INTO Serial_Table (Comp_in_id, cmp_index, product_id, serial, BranchID, "
                                             "PicStatus) VALUES (?, ?, ?, ?, 0, 0)"));
        // The number l is also the cmp_index its serial rows carry, tying them to their line.
        // Serials run from T1-0000 to T200-0999, and the line number inside the text keeps them
        // distinct.
        for (int l = 1; l <= kLines; ++l) {
            // Products spread over the catalogue, each on one line.
            const qint64 product = qint64(l) * 211;
            // The last product is 200 x 211 = 42,200, still within the 50,000. A line's total is
            // 1,000 x 10 = 10,000, and 200 of them give the header's 2,000,000.
            line.bindAll({purchase, product, kUnits, kUnits * 10.0}).exec();
            for (int u = 0; u < kUnits; ++u)
                unit.bindAll({purchase, l, product, QStringLiteral("T%1-%2").arg(l).arg(u, 4, 10, QChar(u'0'))}).exec();
        }
        tx.commit();
        // Gives heap memory freed during the building back to the system before anything is
        // measured.
        malloc_trim(0);
    }
};

Shop& useShop() {
    static std::unique_ptr<Shop> shop;
    // Kept between calls because the library may enter a benchmark function several times to
    // settle its iteration count.
    if (!shop) {
        shop = std::make_unique<Shop>();
        session().DbConnection = Database::open(shop->path, shop->key);
        session().CurrentStaffId = 1;
        Platform::install(std::make_unique<FilePlatform>(shop->file));
    }
    return *shop;
}

void BM_Export(benchmark::State& state) {
    Shop& shop = useShop();
    for (auto _ : state)
        if (ExportPurchaseTransferFile(shop.purchase, QString(), QDate(2026, 10, 1)) != TransferOutcome::Done)
            state.SkipWithError("export failed");
}

// The file read and checked: every product and the supplier found by name.
void BM_ReadFile(benchmark::State& state) {
    Shop& shop = useShop();
    if (!QFile::exists(shop.file)) ExportPurchaseTransferFile(shop.purchase, QString(), QDate(2026, 10, 1));
    for (auto _ : state) {
        // A new document for each pass, so nothing of the last read stays in it; releasing it is
        // part of the measured time.
        ImportedDocument doc;
        if (ReadTransferFile(PurchaseTransferKind(), shop.file, &doc) != TransferOutcome::Done)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(doc);
    }
}

// The purchase form's import button, to the filled grid and working serial list.
void BM_FormImport(benchmark::State& state) {
    Shop& shop = useShop();
    if (!QFile::exists(shop.file)) ExportPurchaseTransferFile(shop.purchase, QString(), QDate(2026, 10, 1));
    // The form has to be shown first, since the result of loaded is dereferenced at once.
    forms().show<CompinFrm>(ShowMode::Window);
    CompinFrm& form = *forms().loaded<CompinFrm>();
    for (auto _ : state) form.ImprtDataBut_Click();
    state.counters["units"] = double(form.workingSerials().count());
}

// The engine alone on the file: the header, the lines and the serial rows the import reads.
void BM_BareRead(benchmark::State& state) {
    Shop& shop = useShop();
    if (!QFile::exists(shop.file)) ExportPurchaseTransferFile(shop.purchase, QString(), QDate(2026, 10, 1));
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(shop.file).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    // Sets the page size for databases keyed after it, so it must come before sqlite3_key; the key
    // in turn must be set before the first read.
    sqlite3_exec(db, "PRAGMA cipher_default_page_size = 4096", nullptr, nullptr, nullptr);
    const QByteArray key = TransferFileKey().toUtf8();
    sqlite3_key(db, key.constData(), int(key.size()));
    const char* sqls[] = {"SELECT * FROM Comp_in ORDER BY id LIMIT 1",
                          "SELECT Product, Amount, Price, Cost, TotalSum FROM Comp_in_data ORDER BY rowid",
                          "SELECT cmp_index, component, serial FROM Serial_Temp ORDER BY id"};
    size_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        // Preparing and finalizing stay inside the timed loop, so each pass pays for them.
        for (const char* sql : sqls) {
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                // Every column is fetched as text, numbers included, so no value of a row goes
                // unread.
                for (int c = 0; c < sqlite3_column_count(stmt); ++c) benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
                ++rows;
            }
            sqlite3_finalize(stmt);
        }
    }
    sqlite3_close_v2(db);
    // The count of the last pass only, as it restarts at zero each time: 1 + 200 + 200,000 =
    // 200,201 for the whole purchase.
    state.counters["rows"] = double(rows);
}

}  // namespace

// Benchmarks run in the order they are registered, so in a full run the export leaves the file
// that the next three read.
BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormImport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareRead)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
