// The repair card on shops of 0, 5,000, 50,000 and 200,000 cards over five years (5,000 customers):
// the form opened on a new and on a saved card, the next card number, a save of a new card and of an
// edit, the card list's searches, the card's invoice list, and the ticket and the A4 card to PDF;
// each beside the bare engine's run of the same statements.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <map>
#include <sqlcipher/sqlite3.h>

#include "BenchMain.h"
#include "ShopGenerator.h"
#include "ShopInUse.h"
#include "database/Database.h"
#include "core/Forms.h"
#include "core/Platform.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"
#include "repairs/MaintFrm.h"
#include "repairs/RepairListStore.h"
#include "repairs/RepairPrint.h"
#include "repairs/RepairStore.h"
#include "reports/ReportEngine.h"

using namespace tirvex;

namespace {

// One generated shop in its own temporary folder. Members are destroyed in reverse order, so the
// connection in idle closes before dir removes the files under it; keep dir first.
struct Shop {
    QTemporaryDir dir;
    std::unique_ptr<Database> idle;
};

// Shops stay here by card count until the program ends, so the costly generation happens once per
// size although the benchmark functions are entered several times.
std::map<int, std::unique_ptr<Shop>>& shops() {
    static std::map<int, std::unique_ptr<Shop>> all;
    return all;
}
// -1 stands for no shop in use yet; 0 cannot, because a shop of 0 cards is one of the sizes.
int currentShop = -1;

// Makes the shop of this size at the first request, then switches to it if another is in use. Call
// it before db(), so that the store or handle taken afterwards belongs to the shop the run is
// named for.
void useShop(int cards) {
    auto& slot = shops()[cards];
    if (!slot) {
        Platform::install(std::make_unique<bench::QuietPlatform>(MsgAnswer::No));
        slot = std::make_unique<Shop>();
        bench::ShopSize size;
        // Only the number of cards varies, so a difference between two sizes comes from the cards.
        // BM_FillFG links invoice ids up to 3500, which counts on the 5,000 invoices asked for
        // here.
        size.products = 5000;
        size.salesInvoices = 5000;
        size.purchases = 500;
        size.receipts = 2000;
        size.repairCards = cards;
        const QString path = bench::makeShopFolder(slot->dir.path(), size);
        slot->idle = Database::open(path, databaseKey().value());
    }
    if (currentShop != cards) {
        bench::takeUpShop(currentShop >= 0 ? shops()[currentShop].get() : nullptr, *slot);
        currentShop = cards;
    }
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int cards : {0, 5000, 50000, 200000}) b->Arg(cards);
}
// Leaves out the empty shop: these benchmarks look up stored cards, several of them by half the
// count, and 0 / 2 gives no card id.
void cardSizes(benchmark::internal::Benchmark* b) {
    for (int cards : {5000, 50000, 200000}) b->Arg(cards);
}

void openForm(benchmark::State& state, bool saved) {
    useShop(int(state.range(0)));
    // The middle card, for example 2500 of 5,000, which assumes ids running from 1 up to the
    // count. A new card goes with 0.
    const qint64 card = saved ? state.range(0) / 2 : 0;
    for (auto _ : state) {
        state.PauseTiming();
        forms().unloadBusinessForms();
        // Deletion by deleteLater waits for the event loop; sending the deferred events here
        // destroys the old form now, not inside the next timed stretch.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // show is given no card: the card and the mode reach the form through the session, so both
        // are set before it.
        session().MaintOpenId = card;
        session().MaintEditMode = saved ? -1 : 0;
        state.ResumeTiming();
        forms().show<MaintFrm>(ShowMode::Window);
        QCoreApplication::processEvents();
        // repaint() paints at once, where update() would only queue it, so the painting falls
        // inside the measured time.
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
        // Prepared and finalized on every pass, so the figure includes parsing and planning as
        // well as the step.
        sqlite3_stmt* stmt = nullptr;
        // An aggregate without GROUP BY gives one row even on an empty table, so the 0-card shop
        // also reaches the column read, which then yields null.
        sqlite3_prepare_v2(handle, "SELECT max(InvNo) FROM Maint", -1, &stmt, nullptr);
        if (sqlite3_step(stmt) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
}
BENCHMARK(BM_CardNumberBareEngine)->Apply(sizes)->Unit(benchmark::kMicrosecond);

// The count of every row, what numbering by counting would cost.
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
    // Far above 0200000, the number the largest shop would reach counting from 1, so the DELETE by
    // this number takes out only rows made here.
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
    // Paid minus charged: 0 - 100 = -100, the same figures as the bare insert's Pay and Rem.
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
    // Inserted before the loop, untimed; the loop then rewrites this one card, so the table does
    // not grow with the passes.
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
        // The literals repeat sampleCard(), so change both together; only the number differs,
        // which keeps the two clean-ups apart. Dates are stored twice, as text and as a number:
        // 2026-12-15 and 20261215.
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

// The card list's searches: a year of every customer's cards, a year of one customer's, a number
// and a serial; each beside the bare engine's run of the same statement.
CardSearchFilter yearFilter(qint64 customer) {
    CardSearchFilter f;
    f.kind = CardSearch::CustomerPeriod;
    // Year, month and day as one whole number: 1 January 2025 is 20250101. The bare statements
    // spell out the same bounds, and BETWEEN includes both ends.
    f.period = {20250101, 20251231};
    // 0 means every customer; BM_ListYearOneCustomer passes 100.
    f.customerId = customer;
    return f;
}
void BM_ListYearAllCustomers(benchmark::State& state) {
    useShop(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(SearchCards(db(), yearFilter(0)).size());
}
BENCHMARK(BM_ListYearAllCustomers)->Apply(cardSizes)->Unit(benchmark::kMillisecond);
void BM_ListYearOneCustomer(benchmark::State& state) {
    useShop(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(SearchCards(db(), yearFilter(100)).size());
}
BENCHMARK(BM_ListYearOneCustomer)->Apply(cardSizes)->Unit(benchmark::kMillisecond);
void BM_ListNumber(benchmark::State& state) {
    useShop(int(state.range(0)));
    CardSearchFilter f;
    f.kind = CardSearch::Number;
    // Seven digits with leading zeros; 2500 lies within even the smallest shop of 5,000 cards.
    f.text = QStringLiteral("0002500");
    for (auto _ : state) benchmark::DoNotOptimize(SearchCards(db(), f).size());
}
BENCHMARK(BM_ListNumber)->Apply(cardSizes)->Unit(benchmark::kMicrosecond);
void BM_ListSerial(benchmark::State& state) {
    useShop(int(state.range(0)));
    CardSearchFilter f;
    f.kind = CardSearch::Serial;
    f.text = QStringLiteral("RS000002500");
    for (auto _ : state) benchmark::DoNotOptimize(SearchCards(db(), f).size());
}
BENCHMARK(BM_ListSerial)->Apply(cardSizes)->Unit(benchmark::kMicrosecond);

// The same joined statement on the bare engine, every column read as text.
void bareSearch(benchmark::State& state, const char* where, std::initializer_list<QByteArray> values) {
    useShop(int(state.range(0)));
    sqlite3* handle = db().handle();
    // The LEFT JOINs keep a card whose employee or customer row is missing. The condition is
    // appended as it stands, and its placeholders are filled from values in order.
    const QByteArray sql = QByteArray(
        "SELECT m.id, s.id, s.First_Name, s.Last_Name, c.Name, m.ReceiveDate, m.DelevaryDate, m.Des, m.Amount, m.Payed, "
        "m.DelChk FROM Maint AS m LEFT JOIN Staff AS s ON s.id = m.EmployeeId "
        "LEFT JOIN Customers AS c ON c.id = m.CustomerId WHERE ") + where;
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(handle, sql.constData(), -1, &stmt, nullptr);
        // SQLite numbers parameters from 1. The year searches pass an empty list and write their
        // bounds into the condition, so nothing is bound for them.
        int i = 1;
        for (const QByteArray& v : values) sqlite3_bind_text(stmt, i++, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        int rows = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            // 11 is the number of columns selected above; change both together. Reading as text
            // makes SQLite convert the numeric columns too.
            for (int c = 0; c < 11; ++c) benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
            ++rows;
        }
        sqlite3_finalize(stmt);
        benchmark::DoNotOptimize(rows);
    }
}
void BM_ListYearAllCustomersBareEngine(benchmark::State& state) {
    bareSearch(state, "m.ReceiveDateno BETWEEN 20250101 AND 20251231", {});
}
BENCHMARK(BM_ListYearAllCustomersBareEngine)->Apply(cardSizes)->Unit(benchmark::kMillisecond);
void BM_ListYearOneCustomerBareEngine(benchmark::State& state) {
    bareSearch(state, "m.ReceiveDateno BETWEEN 20250101 AND 20251231 AND m.CustomerId = 100", {});
}
BENCHMARK(BM_ListYearOneCustomerBareEngine)->Apply(cardSizes)->Unit(benchmark::kMillisecond);
void BM_ListNumberBareEngine(benchmark::State& state) { bareSearch(state, "m.InvNo = ?", {"0002500"}); }
BENCHMARK(BM_ListNumberBareEngine)->Apply(cardSizes)->Unit(benchmark::kMicrosecond);
void BM_ListSerialBareEngine(benchmark::State& state) { bareSearch(state, "m.SerialNo = ?", {"RS000002500"}); }
BENCHMARK(BM_ListSerialBareEngine)->Apply(cardSizes)->Unit(benchmark::kMicrosecond);

// The card's invoice list: the card with five linked invoices (one linked twice).
void BM_FillFG(benchmark::State& state) {
    useShop(int(state.range(0)));
    const qint64 card = state.range(0) / 2;
    // The function runs more than once per shop, so links from an earlier run are cleared;
    // otherwise they would pile up.
    db().exec(QStringLiteral("DELETE FROM maint_sales"));
    for (int i = 1; i <= 5; ++i)
        db().exec(QStringLiteral("INSERT INTO maint_sales (sellid, sellinv, maintid) VALUES (?, '', ?)"), {i * 700, card});
    // A sixth row repeats invoice 700: six links to five different invoices, which the bare
    // statement's grouping turns back into five.
    db().exec(QStringLiteral("INSERT INTO maint_sales (sellid, sellinv, maintid) VALUES (700, '', ?)"), {card});
    session().MaintOpenId = card;
    session().MaintEditMode = -1;
    MaintFrm& f = forms().form<MaintFrm>();
    // Called directly, after the session fields are set, so the form loads this card even if it
    // had been created earlier. Only FillFG is timed.
    f.Form_Load();
    for (auto _ : state) f.FillFG();
}
BENCHMARK(BM_FillFG)->Apply(cardSizes)->Unit(benchmark::kMillisecond);
void BM_FillFGBareEngine(benchmark::State& state) {
    useShop(int(state.range(0)));
    sqlite3* handle = db().handle();
    const QByteArray card = QByteArray::number(state.range(0) / 2);
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        // Needs the links BM_FillFG leaves in the shop, so keep that benchmark registered first.
        // The inner select reduces them to one row per invoice with its earliest rowid: 700,
        // linked first and sixth, keeps its first place and stays at the top.
        sqlite3_prepare_v2(handle,
                           "SELECT l.sellid, s.id, s.InvNo, s.Pure_Amount FROM (SELECT sellid, min(rowid) AS firstLink "
                           "FROM maint_sales WHERE maintid = ? GROUP BY sellid) AS l LEFT JOIN Sell_Computer AS s ON "
                           "s.id = l.sellid ORDER BY l.firstLink",
                           -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, card.constData(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(stmt) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_text(stmt, 2));
        sqlite3_finalize(stmt);
    }
}
// In microseconds, while BM_FillFG reports milliseconds; mind the factor of 1,000 when comparing.
BENCHMARK(BM_FillFGBareEngine)->Apply(cardSizes)->Unit(benchmark::kMicrosecond);

// The ticket and the A4 card read, filled and written to PDF.
void BM_TicketPdf(benchmark::State& state) {
    useShop(int(state.range(0)));
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("ticket.pdf"));
    for (auto _ : state) {
        // Prepared inside the loop, so that work is timed together with the drawing. first is the
        // layout, second the rows.
        const auto prepared = PrepareRepairTicket(state.range(0) / 2);
        reports::renderPdf(prepared->first, prepared->second, path);
    }
}
BENCHMARK(BM_TicketPdf)->Apply(cardSizes)->Unit(benchmark::kMillisecond);
void BM_CardA4Pdf(benchmark::State& state) {
    useShop(int(state.range(0)));
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("card.pdf"));
    CardPrintOptions o;
    o.notes = true;
    o.taxNumber = true;
    for (auto _ : state) {
        const auto prepared = PrepareRepairCard(state.range(0) / 2, o);
        reports::renderPdf(prepared->first, prepared->second, path);
    }
}
BENCHMARK(BM_CardA4Pdf)->Apply(cardSizes)->Unit(benchmark::kMillisecond);
// The card's row on the bare engine, for the print's reads.
void BM_CardReadBareEngine(benchmark::State& state) {
    useShop(int(state.range(0)));
    sqlite3* handle = db().handle();
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(handle, "SELECT * FROM Maint WHERE id = ?", -1, &stmt, nullptr);
        sqlite3_bind_int64(stmt, 1, state.range(0) / 2);
        if (sqlite3_step(stmt) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
        sqlite3_finalize(stmt);
    }
}
BENCHMARK(BM_CardReadBareEngine)->Apply(cardSizes)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
