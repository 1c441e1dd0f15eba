// The repair card on shops of 0, 5,000, 50,000 and 200,000 cards over five years (5,000 customers):
// the form opened on a new and on a saved card, the next card number, and a save of a new card and of
// an edit, each beside the bare engine's run of the same statements.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <map>
#include <sqlcipher/sqlite3.h>

#include "BenchMain.h"
#include "ShopGenerator.h"
#include "core/Database.h"
#include "core/Forms.h"
#include "core/Platform.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"
#include "repairs/MaintFrm.h"
#include "repairs/RepairStore.h"

using namespace tirvex;

namespace {

struct Shop {
    QTemporaryDir dir;
    std::unique_ptr<Database> idle;
};

std::map<int, std::unique_ptr<Shop>>& shops() {
    static std::map<int, std::unique_ptr<Shop>> all;
    return all;
}
int currentShop = -1;

void useShop(int cards) {
    auto& slot = shops()[cards];
    if (!slot) {
        Platform::install(std::make_unique<bench::QuietPlatform>(MsgAnswer::No));
        slot = std::make_unique<Shop>();
        bench::ShopSize size;
        size.products = 5000;
        size.salesInvoices = 5000;
        size.purchases = 500;
        size.receipts = 2000;
        size.repairCards = cards;
        const QString path = bench::makeShopFolder(slot->dir.path(), size);
        slot->idle = Database::open(path, databaseKey().value());
    }
    if (currentShop != cards) {
        forms().unloadBusinessForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (currentShop >= 0) shops()[currentShop]->idle = std::move(session().DbConnection);
        setProgramFolder(slot->dir.path());
        session().DbConnection = std::move(slot->idle);
        session().CurrentStaffId = 1;
        currentShop = cards;
    }
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int cards : {0, 5000, 50000, 200000}) b->Arg(cards);
}
void cardSizes(benchmark::internal::Benchmark* b) {
    for (int cards : {5000, 50000, 200000}) b->Arg(cards);
}

void openForm(benchmark::State& state, bool saved) {
    useShop(int(state.range(0)));
    const qint64 card = saved ? state.range(0) / 2 : 0;
    for (auto _ : state) {
        state.PauseTiming();
        forms().unloadBusinessForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        session().MaintOpenId = card;
        session().MaintEditMode = saved ? -1 : 0;
        state.ResumeTiming();
        forms().show<MaintFrm>(ShowMode::Window);
        QCoreApplication::processEvents();
        forms().loaded<MaintFrm>()->repaint();
    }
}

// Load (number, lists, barcode picture and its file) and first paint of a new card.
void BM_CardFormOpenNew(benchmark::State& state) { openForm(state, false); }
BENCHMARK(BM_CardFormOpenNew)->Apply(sizes)->Unit(benchmark::kMillisecond);

// The same with a saved card put back into the boxes.
void BM_CardFormOpenSaved(benchmark::State& state) { openForm(state, true); }
BENCHMARK(BM_CardFormOpenSaved)->Apply(cardSizes)->Unit(benchmark::kMillisecond);

void BM_CardNumber(benchmark::State& state) {
    useShop(int(state.range(0)));
    RepairStore store(db());
    for (auto _ : state) benchmark::DoNotOptimize(store.nextCardNumber());
}
BENCHMARK(BM_CardNumber)->Apply(sizes)->Unit(benchmark::kMicrosecond);

void BM_CardNumberBareEngine(benchmark::State& state) {
    useShop(int(state.range(0)));
    sqlite3* handle = db().handle();
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(handle, "SELECT max(InvNo) FROM Maint", -1, &stmt, nullptr);
        if (sqlite3_step(stmt) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
}
BENCHMARK(BM_CardNumberBareEngine)->Apply(sizes)->Unit(benchmark::kMicrosecond);

// What the Part counted: every row of the table.
void BM_CardCountBareEngine(benchmark::State& state) {
    useShop(int(state.range(0)));
    sqlite3* handle = db().handle();
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(handle, "SELECT count(*) FROM Maint", -1, &stmt, nullptr);
        if (sqlite3_step(stmt) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_int64(stmt, 0));
        sqlite3_finalize(stmt);
    }
}
BENCHMARK(BM_CardCountBareEngine)->Apply(sizes)->Unit(benchmark::kMicrosecond);

RepairCard sampleCard() {
    RepairCard c;
    c.InvNo = QStringLiteral("9000000");
    c.CustomerId = 7;
    c.Device = 1;
    c.DevModel = 1;
    c.devStatus = DevStatus::Good;
    c.ReceiveDate = c.DelevaryDate = c.CheckDue = QDate(2026, 12, 15);
    c.MTime = QTime(10, 0, 0);
    c.Des = QStringLiteral("Laptop");
    c.Problem = QStringLiteral("No power");
    c.Amount = Currency::fromDouble(100);
    c.Rem = Currency::fromDouble(-100);
    c.EmployeeId = 1;
    return c;
}

// One new card: the insert in its own transaction (each commit reaches the disk).
void BM_CardSaveNew(benchmark::State& state) {
    useShop(int(state.range(0)));
    RepairStore store(db());
    const RepairCard card = sampleCard();
    for (auto _ : state) benchmark::DoNotOptimize(store.insert(card));
    db().exec(QStringLiteral("DELETE FROM Maint WHERE InvNo = '9000000'"));
}
BENCHMARK(BM_CardSaveNew)->Apply(sizes)->Unit(benchmark::kMillisecond);

// An edit of a card paid by cheque: the update, the card's cheque row out and in again.
void BM_CardSaveEditCheque(benchmark::State& state) {
    useShop(int(state.range(0)));
    RepairStore store(db());
    RepairCard card = sampleCard();
    card.Payed = true;
    card.payKind = RepairPayKind::Cheque;
    card.CheckNo = QStringLiteral("CHQ-1");
    const qint64 id = store.insert(card);
    for (auto _ : state) benchmark::DoNotOptimize(store.update(id, card, true, card.CheckNo));
    db().exec(QStringLiteral("DELETE FROM Maint WHERE id = ?"), {id});
    db().exec(QStringLiteral("DELETE FROM IncomeCheck WHERE CheckNo = 'CHQ-1'"));
}
BENCHMARK(BM_CardSaveEditCheque)->Apply(sizes)->Unit(benchmark::kMillisecond);

// The bare engine's insert of the same row, in a transaction of its own.
void BM_CardSaveNewBareEngine(benchmark::State& state) {
    useShop(int(state.range(0)));
    sqlite3* handle = db().handle();
    for (auto _ : state) {
        sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(handle,
                           "INSERT INTO Maint (InvNo, CustomerId, Device, DevModel, DevStatus, CardStatus, ReceiveDate, "
                           "ReceiveDateno, DelevaryDate, DelevaryDateno, MTime, Des, Problem, Amount, Pay, Rem, "
                           "WorkORNo, EmployeeId) VALUES ('9000001', 7, 1, 1, 1, 0, '2026-12-15', 20261215, "
                           "'2026-12-15', 20261215, '10:00:00', 'Laptop', 'No power', 100, 0, -100, 1, 1)",
                           -1, &stmt, nullptr);
        sqlite3_step(stmt);
        sqlite3_finalize(stmt);
        sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
    }
    db().exec(QStringLiteral("DELETE FROM Maint WHERE InvNo = '9000001'"));
}
BENCHMARK(BM_CardSaveNewBareEngine)->Apply(sizes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
