// Store transfers and branch stock on shops of 5,000, 50,000 and 200,000 products with ten stores
// (up to 500,000 store rows) and 20,000 stored transfers: a transfer of 10 or 100 lines saved, and
// one of 10 edited and deleted, beside the bare engine's run of the same statements (a 100-line save
// weighs all its products against the source's stock); a store of up to 50,000 products
// listed; the transfer lists of a year; the branch stock search and values, the reorder list and the
// stocktaking list beside the bare engine's run of the same SQL.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <sqlcipher/sqlite3.h>

#include "BareEngine.h"
#include "BenchMain.h"
#include "ShopGenerator.h"
#include "ShopInUse.h"
#include "database/Database.h"
#include "core/Forms.h"
#include "core/Platform.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"
#include "lists/TransferLists.h"
#include "stock/BranchStock.h"
#include "stock/StockChecks.h"
#include "transfers/OutStoreFrm.h"
#include "transfers/TransferStore.h"

using namespace tirvex;

namespace {

// Times transfers and stock lists through the program's own classes and, for some of them, as
// plain statements stepped on the same connection. Every benchmark first calls useShop with its
// product count, which yields the shop and the ids of its stores in ascending order. The measured
// transfers move goods from stores[0] to stores[1], whose rows are prepared for that, while the
// listings that pick a store use later ones. The benchmarks that write remove their transfers
// again, because others may read the same shop afterwards.
struct Shop : bench::KeptShop {
    std::vector<qint64> stores;
};

// The lambda fills the shop in a fixed order: generated products and branches first, then the
// store rows selected from them, then the old transfers that refer to both.
Shop& useShop(int products) {
    return bench::keptShopOf<Shop>(products, [products](Shop& shop) {
        Platform::install(std::make_unique<bench::QuietPlatform>(MsgAnswer::Yes));
        bench::ShopSize size;
        size.products = products;
        size.stores = 10;
        size.salesInvoices = 2000;
        size.purchases = 500;
        size.receipts = 1000;
        Database& d = shop.make(size);
        // Ordering by id makes the positions in the vector stable. The code below indexes up to
        // stores[9], so ten branches must match.
        Query q = d.query(QStringLiteral("SELECT id FROM Branches WHERE Code LIKE 'S%' ORDER BY id"));
        while (q.next()) shop.stores.push_back(q.toInt(0));
        // One transaction spans everything down to the commit. The 20,000 transfers alone take
        // 100,000 inserts (a header, a number and three lines each), and each would otherwise be a
        // commit of its own.
        Transaction tx(d);
        // Every store holds the first 50,000 products: 500,000 store rows, two in five with stock.
        for (qint64 s : shop.stores)
            d.exec(QStringLiteral("INSERT OR IGNORE INTO SProducts (Product, BranchID, Available) "
                                  "SELECT id, ?, CASE WHEN id % 5 < 2 THEN id % 7 + 1 ELSE 0 END FROM Products WHERE id <= 50000"),
                   {s});
        // The source of the measured transfers holds what they take: every save passes its stock check.
        d.exec(QStringLiteral("UPDATE SProducts SET Available = Available + 1000000 WHERE BranchID = ? AND Product <= 5000"),
               {shop.stores[0]});
        // Limits run from 0 to 8, and ExactQ falls short of Available for two products in three:
        // product 11 gets limit 2 and an ExactQ 2 below its stock.
        d.exec(QStringLiteral("UPDATE Products SET OrderLimit = id % 9, ExactQ = Available - id % 3"));
        // The register has counted the units of the measured products at both stores, as in a shop in use,
        // so a save weighs them without counting them the first time.
        for (qint64 s : {shop.stores[0], shop.stores[1]})
            d.exec(QStringLiteral("INSERT OR IGNORE INTO Serial_Stock (product_id, BranchID, Units) SELECT p.id, ?1, (SELECT count(*) "
                                  "FROM Serial_Table WHERE product_id = p.id AND PicStatus = 0 AND BranchID = ?1) FROM Products AS p "
                                  "WHERE p.id <= 5000"),
                   {s});
        // Five years of transfers: 20,000 headers of 3 lines each.
        Query head = d.query(QStringLiteral(
            "INSERT INTO OutComp_in (InvNo, OPT, BranchID, ToBranchID, Date_of_Purchase, DateNo_of_Purchase, PTime, Payed, "
            "PayKind, TotalSum, Employee_ID) VALUES (?, ?, ?, ?, ?, ?, '10:00:00', 0, 0, 0, 1)"));
        // Each header gets a row here that repeats its number and source branch, which is 0 when
        // the transfer has no source store.
        Query reg = d.query(QStringLiteral("INSERT INTO OutInvNo (Inv_id, Inv_No, BranchID) VALUES (?, ?, ?)"));
        Query line = d.query(QStringLiteral(
            "INSERT INTO OutComp_in_data (Comp_in_id, Component_id, Amount, Price, Cost, TotalSum) VALUES (?, ?, 1, 10, 0, 10)"));
        const QDate first(2022, 1, 1);
        for (int t = 0; t < 20000; ++t) {
            // Spreads the transfers evenly over 1,826 days, in date order: t = 0 falls on
            // 2022-01-01 and t = 19999 on day 1825, which is 2026-12-31. The product stays below
            // 37 million, well within int.
            const QDate day = first.addDays(t * 1826 / 20000);
            // Kinds 1, 2 and 3 alternate. Kind 2 has no source store, kind 1 no destination and
            // kind 3 has both: t = 2 is kind 3, from stores[2] to stores[5]. The offset of 3 keeps
            // the two stores of a transfer apart.
            const int opt = 1 + t % 3;
            const qint64 from = opt == 2 ? 0 : shop.stores[std::size_t(t % 10)];
            const qint64 to = opt == 1 ? 0 : shop.stores[std::size_t((t + 3) % 10)];
            const QString number = TransferStore::numberFor(t);
            // The date is stored twice, as ISO text and as a number whose order is the calendar's:
            // 9 March 2025 becomes 20250309.
            head.bindAll({number, opt, from, to, day.toString(Qt::ISODate), day.year() * 10000 + day.month() * 100 + day.day()}).exec();
            // Must be read before the next insert, which replaces the connection's last row id.
            const qint64 id = d.lastInsertId();
            reg.bindAll({id, number, from}).exec();
            // The products stay within the first 50,000, the ones every store has a row for. In
            // the shop of 5,000, t = 200 gives 1201, 1202 and 1203.
            for (int k = 0; k < 3; ++k) line.bindAll({id, 1 + (t * 31 + k) % std::min(products, 50000)}).exec();
        }
        tx.commit();
        // Run after the commit, so the planner's statistics count the rows just written.
        d.exec(QStringLiteral("ANALYZE"));
    });
}

// For benchmarks whose only argument is the product count, read back as state.range(0).
void sizes(benchmark::internal::Benchmark* b) {
    for (int products : {5000, 50000, 200000}) b->Arg(products);
}

// Products apart for every line: 4001 and 5000 have no common factor.
TransferDocument linesOf(const Shop& shop, int round, int lines = 10) {
    TransferDocument t;
    t.staffId = 1;
    t.header.opt = 3;
    // The direction matters: stores[0] had its stock of products 1 to 5000 raised by a million, so
    // repeated saves do not run it dry. Other stores hold only a few units of each.
    t.header.branchId = shop.stores[0];
    t.header.toBranchId = shop.stores[1];
    t.header.date = QDate(2026, 12, 15);
    // Kept equal to the sum of the lines, each being one unit at 10.
    t.header.total = Currency::fromDouble(10.0 * lines);
    for (int k = 0; k < lines; ++k) {
        TransferLine l;
        // Round 1 gives products 2, 4003, 3004 and so on. The result stays within 1 to 5000, the
        // range prepared at both stores, and products repeat within a transfer only beyond 5,000
        // lines.
        l.productId = 1 + (k * 4001 + round) % 5000;
        l.quantity = 1;
        l.price = l.total = Currency::fromDouble(10);
        t.lines.push_back(std::move(l));
    }
    return t;
}

// Six runs, one per pair: state.range(0) is the product count and state.range(1) the number of
// lines.
void lineSizes(benchmark::internal::Benchmark* b) { b->ArgsProduct({{5000, 50000, 200000}, {10, 100}}); }

void BM_TransferSaveLines(benchmark::State& state) {
    Shop& shop = useShop(int(state.range(0)));
    const int lines = int(state.range(1));
    int round = 0;
    // Holds the id of each save, the traced one included, so that all of them can be removed after
    // the timing.
    std::vector<qint64> made;
    // The statements of one save, untimed.
    const std::vector<QByteArray> seen =
        bench::tracedStatements([&] { made.push_back(TransferStore(db()).save(linesOf(shop, ++round, lines)).id); });
    // Setting BENCH_SHOW_SQL prints the first 160 characters of each traced statement to stderr,
    // to compare with the bare run below.
    if (qEnvironmentVariableIsSet("BENCH_SHOW_SQL"))
        for (const QByteArray& sql : seen) std::fprintf(stderr, "%s\n", sql.left(160).constData());
    for (auto _ : state) {
        const TransferSaveResult r = TransferStore(db()).save(linesOf(shop, ++round, lines));
        if (!r.stored()) state.SkipWithError("not saved");
        made.push_back(r.id);
    }
    for (qint64 id : made) TransferStore(db()).remove(id, QString(), 1);
    // Counted from the one traced save, not averaged over the timed ones.
    state.counters["statements"] = double(seen.size());
}
BENCHMARK(BM_TransferSaveLines)->Apply(lineSizes)->Unit(benchmark::kMillisecond);

// One transfer is saved before the timing and then edited over and over. Neighbouring rounds of
// ten lines share no product (1, 4002, 3003 become 2, 4003, 3004), so each edit replaces all the
// lines.
void BM_TransferEditTenLines(benchmark::State& state) {
    Shop& shop = useShop(int(state.range(0)));
    TransferDocument t = linesOf(shop, 0);
    t.editId = TransferStore(db()).save(t).id;
    int round = 0;
    for (auto _ : state) {
        TransferDocument e = linesOf(shop, ++round);
        // linesOf builds a document without an id, so the stored transfer has to be named here for
        // the save to be an edit.
        e.editId = t.editId;
        if (!TransferStore(db()).save(e).stored()) state.SkipWithError("not edited");
    }
    TransferStore(db()).remove(t.editId, QString(), 1);
}
BENCHMARK(BM_TransferEditTenLines)->Apply(sizes)->Unit(benchmark::kMillisecond);

void BM_TransferDeleteTenLines(benchmark::State& state) {
    Shop& shop = useShop(int(state.range(0)));
    int round = 0;
    for (auto _ : state) {
        // Each pass needs a transfer of its own to delete, and making it is kept out of the
        // measured time.
        state.PauseTiming();
        const qint64 id = TransferStore(db()).save(linesOf(shop, ++round)).id;
        state.ResumeTiming();
        if (TransferStore(db()).remove(id, QString(), 1) != TransferDeleteOutcome::Deleted) state.SkipWithError("not deleted");
    }
}
BENCHMARK(BM_TransferDeleteTenLines)->Apply(sizes)->Unit(benchmark::kMillisecond);

// The statements of a new store-to-store transfer of as many lines on the bare engine, in one
// transaction committed as the store's is (to the disk); the transfers it made are taken back afterwards.
void BM_TransferSaveLinesBareEngine(benchmark::State& state) {
    Shop& shop = useShop(int(state.range(0)));
    const int lines = int(state.range(1));
    // The program's own connection, so the bare statements work with the same file, key and page
    // cache as the store's.
    sqlite3* h = db().handle();
    auto prepare = [h](const char* sql) { return bench::prepareOn(h, sql); };
    sqlite3_stmt* head = prepare(
        "INSERT INTO OutComp_in (InvNo, Company_id, OPT, BranchID, ToBranchID, Date_of_Purchase, DateNo_of_Purchase, PTime, "
        "Payed, Date_of_Payed, PayKind, CheckNo, Bank, CheckDue, CheckDueNo, TotalSum, Employee_ID) "
        "VALUES ('9999999', 0, 3, ?1, ?2, '2026-12-15', 20261215, '10:00:00', 0, '2026-12-15', 0, '', '', '2026-12-15', 20261215, 100, 1)");
    sqlite3_stmt* reg = prepare("INSERT INTO OutInvNo (Inv_id, Inv_No, BranchID) VALUES (?1, '9999999', ?2)");
    sqlite3_stmt* line = prepare(
        "INSERT INTO OutComp_in_data (Comp_in_id, Component_id, Amount, Price, Cost, TotalSum) VALUES (?1, ?2, 1, 10, 0, 10)");
    // The stock at the source, read once per product before anything is written: the save refuses a
    // transfer that takes more than it holds.
    sqlite3_stmt* shelf = prepare("SELECT s.Available, p.Product FROM Products AS p LEFT JOIN SProducts AS s "
                                  "ON s.Product = p.id AND s.BranchID = ?2 WHERE p.id = ?1");
    // The store is a parameter, so this pair serves both the measured move and its reversal, where
    // the two swap stores.
    sqlite3_stmt* take = prepare("UPDATE SProducts SET Available = COALESCE(Available, 0) - 1 WHERE Product = ?1 AND BranchID = ?2");
    sqlite3_stmt* give = prepare("UPDATE SProducts SET Available = COALESCE(Available, 0) + 1 WHERE Product = ?1 AND BranchID = ?2");
    int round = 0;
    std::vector<sqlite3_int64> made;
    for (auto _ : state) {
        ++round;
        // IMMEDIATE takes the write lock at the start, so no other connection can change the stock
        // between the check and the updates.
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int k = 0; k < lines; ++k) {
            sqlite3_bind_int64(shelf, 1, 1 + (k * 4001 + round) % 5000);
            sqlite3_bind_int64(shelf, 2, shop.stores[0]);
            // A product without a row at the source comes back as NULL through the left join and
            // reads as 0, so it counts as no stock.
            if (sqlite3_step(shelf) != SQLITE_ROW || sqlite3_column_double(shelf, 0) < 1) state.SkipWithError("no stock");
            sqlite3_reset(shelf);
        }
        sqlite3_bind_int64(head, 1, shop.stores[0]);
        sqlite3_bind_int64(head, 2, shop.stores[1]);
        sqlite3_step(head);
        sqlite3_reset(head);
        // This id ties the number and the lines to their header and later finds the transfer for
        // removal, as all the headers share one number.
        const sqlite3_int64 id = sqlite3_last_insert_rowid(h);
        sqlite3_bind_int64(reg, 1, id);
        sqlite3_bind_int64(reg, 2, shop.stores[0]);
        sqlite3_step(reg);
        sqlite3_reset(reg);
        for (int k = 0; k < lines; ++k) {
            // The same formula as in linesOf, so both benchmarks touch the same spread of
            // products.
            const int product = 1 + (k * 4001 + round) % 5000;
            sqlite3_bind_int64(line, 1, id);
            sqlite3_bind_int64(line, 2, product);
            sqlite3_step(line);
            sqlite3_reset(line);
            for (auto [s, store] : {std::pair{take, shop.stores[0]}, std::pair{give, shop.stores[1]}}) {
                sqlite3_bind_int64(s, 1, product);
                sqlite3_bind_int64(s, 2, store);
                sqlite3_step(s);
                sqlite3_reset(s);
            }
        }
        if (sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) state.SkipWithError("not committed");
        made.push_back(id);
    }
    // The stock moved back and the transfers removed, so every run starts from the same books.
    sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    // Replays each timed round with the stores swapped. Round 1 moved a unit of product 2 from
    // stores[0] to stores[1], and here it goes back. The formula must match the one in the timed
    // loop.
    for (int r = 1; r <= round; ++r)
        for (int k = 0; k < lines; ++k) {
            const int product = 1 + (k * 4001 + r) % 5000;
            for (auto [s, store] : {std::pair{give, shop.stores[0]}, std::pair{take, shop.stores[1]}}) {
                sqlite3_bind_int64(s, 1, product);
                sqlite3_bind_int64(s, 2, store);
                sqlite3_step(s);
                sqlite3_reset(s);
            }
        }
    // Lines and numbers go before the headers they point to, and each statement runs once for
    // every transfer made.
    for (const char* sql : {"DELETE FROM OutComp_in_data WHERE Comp_in_id = ?1", "DELETE FROM OutInvNo WHERE Inv_id = ?1",
                            "DELETE FROM OutComp_in WHERE id = ?1"}) {
        sqlite3_stmt* remove = prepare(sql);
        for (sqlite3_int64 id : made) {
            sqlite3_bind_int64(remove, 1, id);
            sqlite3_step(remove);
            sqlite3_reset(remove);
        }
        sqlite3_finalize(remove);
    }
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    // The statements belong to this function, and SQLite's plain close refuses a connection that
    // still has unfinalized ones.
    for (sqlite3_stmt* s : {head, reg, line, shelf, take, give}) sqlite3_finalize(s);
}
BENCHMARK(BM_TransferSaveLinesBareEngine)->Apply(lineSizes)->Unit(benchmark::kMillisecond);

void BM_StoreProductsListed(benchmark::State& state) {
    Shop& shop = useShop(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(TransferStore(db()).productsAt(shop.stores[2], 0).size());
}
BENCHMARK(BM_StoreProductsListed)->Apply(sizes)->Unit(benchmark::kMillisecond);

// A pass covers destroying the previous form as well as building the new one.
void BM_TransferFormOpens(benchmark::State& state) {
    useShop(int(state.range(0)));
    for (auto _ : state) {
        forms().unload<OutStoreFrm>();
        // Deferred deletions wait for an event loop, which does not run here, so they are
        // delivered by hand. Otherwise old forms could pile up from pass to pass.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        forms().form<OutStoreFrm>();
    }
}
BENCHMARK(BM_TransferFormOpens)->Apply(sizes)->Unit(benchmark::kMillisecond);

void BM_TransferListOfAYear(benchmark::State& state) {
    Shop& shop = useShop(int(state.range(0)));
    // The second argument chooses between store 0, meaning no particular store, and stores[3]. The
    // seeding puts 3,998 transfers in 2025, those with t from 12005 to 16002.
    const qint64 store = state.range(1) ? shop.stores[3] : 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(TransferListStore(db()).byPeriod(QDate(2025, 1, 1), QDate(2025, 12, 31), store).size());
}
BENCHMARK(BM_TransferListOfAYear)->ArgsProduct({{5000, 50000, 200000}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_TransferNumberSearch(benchmark::State& state) {
    useShop(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(TransferListStore(db()).byNumber(QStringLiteral("0012345")).size());
}
BENCHMARK(BM_TransferNumberSearch)->Apply(sizes)->Unit(benchmark::kMicrosecond);

void BM_BranchStockSearch(benchmark::State& state) {
    Shop& shop = useShop(int(state.range(0)));
    BranchStockSearch s;
    // The bare query for this search has no condition on the store, so its times belong beside the
    // runs with second argument 0.
    s.store = state.range(1) ? shop.stores[4] : 0;
    for (auto _ : state) benchmark::DoNotOptimize(SearchBranchStock(db(), s).size());
}
BENCHMARK(BM_BranchStockSearch)->ArgsProduct({{5000, 50000, 200000}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_BranchStockValuesAllStores(benchmark::State& state) {
    useShop(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(BranchStockWorth(db(), 0, 0).buying);
}
BENCHMARK(BM_BranchStockValuesAllStores)->Apply(sizes)->Unit(benchmark::kMillisecond);

void BM_ReorderList(benchmark::State& state) {
    useShop(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ReorderList(db()).size());
}
BENCHMARK(BM_ReorderList)->Apply(sizes)->Unit(benchmark::kMillisecond);

void BM_StocktakingList(benchmark::State& state) {
    useShop(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(StocktakingList(db()).size());
}
BENCHMARK(BM_StocktakingList)->Apply(sizes)->Unit(benchmark::kMillisecond);

// The bare engine stepping through the same selections, reading every column.
void bareRun(benchmark::State& state, const char* sql) {
    sqlite3* h = db().handle();
    sqlite3_stmt* s = nullptr;
    // Prepared once outside the loop, so the timing covers stepping and reading but not parsing or
    // planning.
    sqlite3_prepare_v2(h, sql, -1, &s, nullptr);
    for (auto _ : state) {
        int rows = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            // Asking for text makes SQLite convert numeric columns too, so each value is really
            // fetched.
            for (int c = 0; c < sqlite3_column_count(s); ++c) benchmark::DoNotOptimize(sqlite3_column_text(s, c));
            ++rows;
        }
        // Rewinds the statement so that the next pass starts again from the first row.
        sqlite3_reset(s);
        benchmark::DoNotOptimize(rows);
    }
    sqlite3_finalize(s);
}
void BM_BareBranchStockSearch(benchmark::State& state) {
    useShop(int(state.range(0)));
    bareRun(state, "SELECT p.Product, s.Available, b.Name, p.Selling_Value, g.Groupt, s.ExpChk, s.ExpDate, p.BarCode "
                   "FROM SProducts AS s JOIN Products AS p ON p.id = s.Product LEFT JOIN Branches AS b ON b.id = s.BranchID "
                   "LEFT JOIN Products_Group AS g ON g.id = p.Group_id WHERE s.Available > 0 ORDER BY p.Product, s.id");
}
BENCHMARK(BM_BareBranchStockSearch)->Apply(sizes)->Unit(benchmark::kMillisecond);
// Reads four figures for each store row and adds nothing up, which leaves the cost of the scan and
// the join.
void BM_BareValuesAllStores(benchmark::State& state) {
    useShop(int(state.range(0)));
    bareRun(state, "SELECT COALESCE(s.Available, 0), COALESCE(p.Buying_Value, 0), COALESCE(p.Selling_Value, 0), "
                   "COALESCE(p.ReAmount, 0) FROM SProducts AS s JOIN Products AS p ON p.id = s.Product");
}
BENCHMARK(BM_BareValuesAllStores)->Apply(sizes)->Unit(benchmark::kMillisecond);
// Store stock is summed per product before the join, and a product without store rows counts as 0
// there. With 3 in Available and 2 and 1 in stores the whole is 6, so a limit of 8 lists the
// product and one of 5 does not.
void BM_BareReorderList(benchmark::State& state) {
    useShop(int(state.range(0)));
    bareRun(state, "SELECT p.Product, COALESCE(p.Available, 0) + COALESCE(s.inStores, 0) AS whole, p.Buying_Value, "
                   "p.Selling_Value, g.Groupt, p.BarCode FROM Products AS p LEFT JOIN (SELECT Product, sum(Available) AS "
                   "inStores FROM SProducts GROUP BY Product) AS s ON s.Product = p.id LEFT JOIN Products_Group AS g ON "
                   "g.id = p.Group_id WHERE p.OrderLimit IS NOT NULL AND p.OrderLimit >= COALESCE(p.Available, 0) + "
                   "COALESCE(s.inStores, 0) ORDER BY whole, p.id");
}
BENCHMARK(BM_BareReorderList)->Apply(sizes)->Unit(benchmark::kMillisecond);

}  // namespace

// The BENCHMARK lines register their functions during static initialization, so the list is
// complete before main runs.
int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
