// The serial register under a document save, on registers of 1,000 and 1,000,000 stored units: half
// of them numbered in the hall, a quarter unnumbered in the hall, a quarter unnumbered in a store (the
// hall holding stock of those products without units). Each case saves a 10-line sale or purchase;
// a sale is deleted after each timed save (untimed), so the units stand as before for the next one.
// Sales name serials in stock, name none (taking unnumbered units, or none where the units stand in
// the store), or type serials the register does not hold (numbering an unnumbered unit, or standing
// for stock no unit covers). A purchase of 500 unnumbered units is saved, moved to a store by its
// edit, and deleted, each with the number of statements it runs; one of 5,000 units is moved too.
// The serial window's close test judges ten or 500 new serials of a product of as many units as the
// register's size, all standing in the store.
// Beside them, the bare engine runs the same statements a sale, a purchase, its move, a delete or the
// close test needs, and takes them back untimed too: the cases leave the shop as they found it, in
// any order.
#include <benchmark/benchmark.h>

#include <array>

#include <QTemporaryDir>
#include <sqlcipher/sqlite3.h>

#include "BenchMain.h"
#include "Callgrind.h"
#include "SaleBench.h"
#include "ShopGenerator.h"
#include "ShopInUse.h"
#include "database/Database.h"
#include "core/Platform.h"
#include "documents/SerialUnits.h"
#include "documents/WorkingSerialsRegister.h"
#include "purchases/PurchaseStore.h"
#include "sales/SaleStore.h"

using namespace tirvex;

namespace {

constexpr int kProducts = 5000;
// Products 1-100 hold the numbered units, 101-150 the unnumbered ones in the hall, 151-200 the
// unnumbered ones in the store.
constexpr int kNumbered = 100, kPlainFirst = 101, kPlainCount = 50, kStoredFirst = 151, kStoredCount = 50;
// Hall stock of the store's products that no unit covers.
constexpr int kUncoveredStock = 100000;
// The product of the close test: as many units as the register's size, all in the store.
constexpr int kClosing = 201;

struct Shop : bench::KeptShop {
    int units = 0;
    qint64 store = 0;
};

int purchaseSerial = 0;
int newSerial = 0;

Shop& useShop(int units) {
    return bench::keptShopOf<Shop>(units, [units](Shop& shop) {
        Platform::install(std::make_unique<bench::QuietPlatform>(MsgAnswer::Yes));
        bench::ShopSize size = bench::booksOnly(200, kProducts);
        size.salesInvoices = 2000;
        size.purchases = 500;
        Database& d = shop.make(size);
        shop.units = units;
        d.exec(QStringLiteral("INSERT INTO Branches (Code, Name) VALUES ('90', 'مخزن القياس')"));
        shop.store = d.lastInsertId();
        // Units received before; their stock agrees.
        d.execScript(QStringLiteral(
                         "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %1) "
                         "INSERT INTO Serial_Table (Comp_in_id, cmp_index, product_id, serial, BranchID, PicStatus) "
                         "SELECT 1, 1, 1 + i % %2, 'U' || substr('000000000' || i, -9), 0, 0 FROM n;"
                         "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %3) "
                         "INSERT INTO Serial_Table (Comp_in_id, cmp_index, product_id, serial, BranchID, PicStatus) "
                         "SELECT 1, 1, %4 + i % %5, '', 0, 0 FROM n;"
                         "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %3) "
                         "INSERT INTO Serial_Table (Comp_in_id, cmp_index, product_id, serial, BranchID, PicStatus) "
                         "SELECT 1, 1, %6 + i % %7, '', %8, 0 FROM n;"
                         "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %10) "
                         "INSERT INTO Serial_Table (Comp_in_id, cmp_index, product_id, serial, BranchID, PicStatus) "
                         "SELECT 1, 1, %11, '', %8, 0 FROM n;"
                         "UPDATE Products SET Available = (SELECT count(*) FROM Serial_Table s WHERE s.product_id = "
                         "Products.id AND s.PicStatus = 0 AND s.BranchID = 0) WHERE id < %6;"
                         "UPDATE Products SET Available = %9 WHERE id >= %6 AND id < %6 + %7 OR id = %11;"
                         "INSERT INTO SProducts (Product, BranchID, Available) SELECT product_id, BranchID, count(*) "
                         "FROM Serial_Table WHERE BranchID = %8 GROUP BY product_id;")
                         .arg(units / 2)
                         .arg(kNumbered)
                         .arg(units / 4)
                         .arg(kPlainFirst)
                         .arg(kPlainCount)
                         .arg(kStoredFirst)
                         .arg(kStoredCount)
                         .arg(shop.store)
                         .arg(kUncoveredStock)
                         .arg(units)
                         .arg(kClosing));
    });
}

void sizes(benchmark::internal::Benchmark* b) {
    b->ArgName("units");
    for (int units : {1000, 1000000}) b->Arg(units);
}

// The register's size, and the units a line of the moved purchase holds.
void takenSizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"units", "perLine"});
    for (int units : {1000, 1000000})
        for (int perLine : {5, 50, 500}) b->Args({units, perLine});
}

// Ten lines of one unit each: of the given products in turn, naming a serial when one is given.
SaleInvoice tenLines(const std::function<qint64(int)>& product, const std::function<QString(int)>& serial) {
    SaleInvoice inv = bench::cashCustomerSale(SalePayKind::Credit);
    SaleHeader& h = inv.header;
    Currency total;
    for (int k = 0; k < 10; ++k) {
        SaleLine l;
        l.productId = product(k);
        l.quantity = 1;
        l.price = Currency::fromDouble(250);
        l.total = l.price;
        l.buying = Currency::fromDouble(200);
        if (const QString s = serial(k); !s.isEmpty()) l.serials << s;
        total += l.total;
        inv.lines.push_back(std::move(l));
    }
    h.total = total;
    h.net = total;
    h.buyingTotal = Currency::fromDouble(2000);
    return inv;
}

// Saves the sale the round makes, timed, then deletes it untimed.
void timeSales(benchmark::State& state, const std::function<SaleInvoice(int)>& make) {
    const int units = int(state.range(0));
    useShop(units);
    SaleStore store(db());
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const SaleInvoice inv = make(round++);
        state.ResumeTiming();
        const SaleSaveResult r = store.save(inv);
        state.PauseTiming();
        if (r.outcome != SaleSaveOutcome::Saved) {
            state.SkipWithError(qPrintable(r.error));
            break;
        }
        if (store.remove(r.invoiceId, r.number, r.snapshot, 1).outcome != SaleDeleteOutcome::Deleted) {
            state.SkipWithError("the sale could not be deleted");
            break;
        }
        state.ResumeTiming();
    }
}

// Every unit named by its serial, taken from the numbered ones.
void BM_SaleTenSerials(benchmark::State& state) {
    const int units = int(state.range(0));
    timeSales(state, [units](int round) {
        return tenLines([&](int k) { return qint64(1 + (round * 10 + k) % (units / 2) % kNumbered); },
                        [&](int k) { return QStringLiteral("U%1").arg((round * 10 + k) % (units / 2), 9, 10, QChar(u'0')); });
    });
}
BENCHMARK(BM_SaleTenSerials)->Apply(sizes)->Unit(benchmark::kMillisecond);

// No serial named: each line takes an unnumbered unit standing in the hall.
void BM_SaleTenWithoutSerials(benchmark::State& state) {
    timeSales(state, [](int round) {
        return tenLines([&](int k) { return qint64(kPlainFirst + (round * 10 + k) % kPlainCount); }, [](int) { return QString(); });
    });
}
BENCHMARK(BM_SaleTenWithoutSerials)->Apply(sizes)->Unit(benchmark::kMillisecond);

// No serial named, of products whose units all stand in the store: nothing to take in the hall.
void BM_SaleTenWithoutSerialsUnitsElsewhere(benchmark::State& state) {
    timeSales(state, [](int round) {
        return tenLines([&](int k) { return qint64(kStoredFirst + (round * 10 + k) % kStoredCount); }, [](int) { return QString(); });
    });
}
BENCHMARK(BM_SaleTenWithoutSerialsUnitsElsewhere)->Apply(sizes)->Unit(benchmark::kMillisecond);

// Serials the register does not hold: each numbers an unnumbered unit standing in the hall.
void BM_SaleTenNewSerials(benchmark::State& state) {
    timeSales(state, [](int round) {
        return tenLines([&](int k) { return qint64(kPlainFirst + (round * 10 + k) % kPlainCount); },
                        [](int) { return QStringLiteral("NEW%1").arg(++newSerial, 9, 10, QChar(u'0')); });
    });
}
BENCHMARK(BM_SaleTenNewSerials)->Apply(sizes)->Unit(benchmark::kMillisecond);

// Serials the register does not hold, of products whose units stand in the store: each stands for
// hall stock no unit covers.
void BM_SaleTenNewSerialsUnitsElsewhere(benchmark::State& state) {
    timeSales(state, [](int round) {
        return tenLines([&](int k) { return qint64(kStoredFirst + (round * 10 + k) % kStoredCount); },
                        [](int) { return QStringLiteral("NEW%1").arg(++newSerial, 9, 10, QChar(u'0')); });
    });
}
BENCHMARK(BM_SaleTenNewSerialsUnitsElsewhere)->Apply(sizes)->Unit(benchmark::kMillisecond);

PurchaseInvoice purchaseOf(const std::function<void(PurchaseLine&, int)>& fill) {
    PurchaseInvoice p;
    p.staffId = 1;
    p.header.supplierId = 3;
    p.header.supplierName = QStringLiteral("مورد");
    p.header.date = QDate(2026, 12, 15);
    p.header.payKind = PayKind::Credit;
    Currency total;
    for (int k = 0; k < 10; ++k) {
        PurchaseLine l;
        l.price = Currency::fromDouble(120);
        fill(l, k);
        l.total = Currency::fromDouble(120 * l.quantity);
        total += l.total;
        p.lines.push_back(std::move(l));
    }
    p.header.total = total;
    return p;
}

// Ten lines of one new unit each into the hall.
void BM_PurchaseTenSerials(benchmark::State& state) {
    const int units = int(state.range(0));
    useShop(units);
    PurchaseStore store(db());
    for (auto _ : state) {
        state.PauseTiming();
        const PurchaseInvoice p = purchaseOf([](PurchaseLine& l, int k) {
            l.productId = 1 + k * 37 % kProducts;
            l.quantity = 1;
            l.units << QStringLiteral("P%1").arg(++purchaseSerial, 9, 10, QChar(u'0'));
        });
        state.ResumeTiming();
        const PurchaseSaveResult r = store.save(p);
        if (r.outcome != PurchaseSaveOutcome::Saved) {
            state.SkipWithError(qPrintable(r.error));
            break;
        }
    }
}
BENCHMARK(BM_PurchaseTenSerials)->Apply(sizes)->Unit(benchmark::kMillisecond);

// A purchase of ten lines of `perLine` units without serials into the hall.
PurchaseInvoice unitsWithoutSerials(int perLine) {
    return purchaseOf([perLine](PurchaseLine& l, int k) {
        l.productId = kPlainFirst + k;
        l.quantity = perLine;
        for (int u = 0; u < perLine; ++u) l.units << QString();
    });
}

// The three steps of the purchase of 500 units, each timed in its own benchmark with the statements
// it runs: its save, its edit that moves it to the store, its delete. The others run untimed, so
// every round ends with the purchase gone.
enum class PurchaseStep { Save, MoveToStore, Delete };

void timePurchaseStep(benchmark::State& state, PurchaseStep timed, int perLine = 50) {
    const int units = int(state.range(0));
    Shop& shop = useShop(units);
    PurchaseStore store(db());
    size_t statements = 0;
    const auto step = [&](PurchaseStep which, const std::function<bool()>& run) {
        if (which != timed) return run();
        state.ResumeTiming();
        const bench::StatementCount count;
        const bool done = run();
        statements = count.statements;
        state.PauseTiming();
        return done;
    };
    for (auto _ : state) {
        state.PauseTiming();
        PurchaseInvoice p = unitsWithoutSerials(perLine);
        PurchaseSaveResult r;
        if (!step(PurchaseStep::Save, [&] { return (r = store.save(p)).outcome == PurchaseSaveOutcome::Saved; })) {
            state.SkipWithError(qPrintable(QStringLiteral("the purchase was not saved: ") + r.error));
            break;
        }
        p.editId = r.purchaseId;
        p.header.branchId = shop.store;
        if (timed == PurchaseStep::MoveToStore &&
            !step(PurchaseStep::MoveToStore, [&] { return (r = store.save(p, r.snapshot)).outcome == PurchaseSaveOutcome::Edited; })) {
            state.SkipWithError(qPrintable(QStringLiteral("the purchase was not moved to the store: ") + r.error));
            break;
        }
        if (!step(PurchaseStep::Delete,
                  [&] { return store.remove(r.purchaseId, r.number, r.snapshot, 1) == PurchaseDeleteOutcome::Deleted; })) {
            state.SkipWithError("the purchase could not be deleted");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["statements"] = double(statements);
}

void BM_Purchase500Units(benchmark::State& state) { timePurchaseStep(state, PurchaseStep::Save); }
BENCHMARK(BM_Purchase500Units)->Apply(sizes)->Unit(benchmark::kMillisecond);

void BM_Purchase500UnitsToStore(benchmark::State& state) { timePurchaseStep(state, PurchaseStep::MoveToStore); }
BENCHMARK(BM_Purchase500UnitsToStore)->Apply(sizes)->Unit(benchmark::kMillisecond);

void BM_PurchaseDelete500Units(benchmark::State& state) { timePurchaseStep(state, PurchaseStep::Delete); }
BENCHMARK(BM_PurchaseDelete500Units)->Apply(sizes)->Unit(benchmark::kMillisecond);

void BM_Purchase5000UnitsToStore(benchmark::State& state) { timePurchaseStep(state, PurchaseStep::MoveToStore, 500); }
BENCHMARK(BM_Purchase5000UnitsToStore)->Apply(sizes)->Unit(benchmark::kMillisecond);

// The products of the purchase a sale takes from: their units stand in the store, so the sale's typed
// serials number the purchase's own units in the hall.
constexpr int kTakenFirst = kStoredFirst;

// Units of those products standing in the hall (those a purchase let go to a sale that was deleted since)
// are taken out with their moves, and their count with them: every round starts as the first.
void takeOutStrays() {
    Transaction tx(db());
    const QString strays = QStringLiteral("SELECT id FROM Serial_Table WHERE product_id = ?1 AND PicStatus = 0 AND BranchID = 0");
    for (int k = 0; k < 10; ++k) {
        db().exec(QStringLiteral("DELETE FROM Serial_Moves WHERE unit_id IN (%1)").arg(strays), {kTakenFirst + k});
        db().exec(QStringLiteral("DELETE FROM Serial_Table WHERE id IN (%1)").arg(strays), {kTakenFirst + k});
        db().exec(QStringLiteral("UPDATE Serial_Stock SET Units = 0 WHERE product_id = ? AND BranchID = 0"), {kTakenFirst + k});
    }
    tx.commit();
}

// The purchase of 50, 500 or 5,000 units without serials into the hall (ten lines), of which a sale took ten first (it typed
// serials, numbering one unit of each line), moved to the store by its edit, timed with the statements
// it runs: the units still standing move by set, the ten taken go unit by unit (the sale keeps them, and
// the purchase takes ten new units in the store). Untimed, the sale and the purchase are deleted.
void BM_PurchaseUnitsToStoreSomeTaken(benchmark::State& state) {
    const int units = int(state.range(0));
    const int perLine = int(state.range(1));
    Shop& shop = useShop(units);
    PurchaseStore purchases(db());
    SaleStore sales(db());
    takeOutStrays();
    size_t statements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PurchaseInvoice p = purchaseOf([perLine](PurchaseLine& l, int k) {
            l.productId = kTakenFirst + k;
            l.quantity = perLine;
            for (int u = 0; u < perLine; ++u) l.units << QString();
        });
        PurchaseSaveResult r = purchases.save(p);
        const SaleSaveResult sale =
            sales.save(tenLines([](int k) { return qint64(kTakenFirst + k); },
                                [](int) { return QStringLiteral("TAKEN%1").arg(++newSerial, 9, 10, QChar(u'0')); }));
        if (r.outcome != PurchaseSaveOutcome::Saved || sale.outcome != SaleSaveOutcome::Saved) {
            state.SkipWithError("the purchase or the sale was not saved");
            break;
        }
        p.editId = r.purchaseId;
        p.header.branchId = shop.store;
        state.ResumeTiming();
        {
            const bench::Measured measured;
            const bench::StatementCount count;
            r = purchases.save(p, r.snapshot);
            statements = count.statements;
        }
        state.PauseTiming();
        if (r.outcome != PurchaseSaveOutcome::Edited) {
            state.SkipWithError(qPrintable(QStringLiteral("the purchase was not moved to the store: ") + r.error));
            break;
        }
        if (sales.remove(sale.invoiceId, sale.number, sale.snapshot, 1).outcome != SaleDeleteOutcome::Deleted ||
            purchases.remove(r.purchaseId, r.number, r.snapshot, 1) != PurchaseDeleteOutcome::Deleted) {
            state.SkipWithError("the sale or the purchase could not be deleted");
            break;
        }
        takeOutStrays();
        state.ResumeTiming();
    }
    state.counters["statements"] = double(statements);
}
BENCHMARK(BM_PurchaseUnitsToStoreSomeTaken)->Apply(takenSizes)->Unit(benchmark::kMillisecond);

// The serial window's close test of a sale, as the window runs it (SerialRegister::closeTest, its
// check of repeats among them included): ten or 500 serials the register does not hold, of the
// product whose units all stand in the store while the hall holds stock no unit covers, outside a
// transaction.
void BM_CloseTestNewSerials(benchmark::State& state) {
    useShop(int(state.range(0)));
    const int count = int(state.range(1));
    size_t statements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QList<SerialUnit> typed;
        for (int k = 0; k < count; ++k)
            typed.push_back({kClosing, QStringLiteral("CLOSE%1").arg(++newSerial, 9, 10, QChar(u'0'))});
        state.ResumeTiming();
        const bench::Measured measured;
        const bench::StatementCount counted;
        if (SerialRegister(db()).closeTest(SerialDocument::Sale, 0, typed)) {
            state.SkipWithError("a serial the register does not hold was refused");
            break;
        }
        statements = counted.statements;
    }
    state.counters["statements"] = double(statements);
}
BENCHMARK(BM_CloseTestNewSerials)->ArgsProduct({{1000, 1000000}, {10, 500}})->Unit(benchmark::kMicrosecond);

// The engine alone: the sale's header, ten lines with their stock, ten serial updates, one commit.
// `mark` takes the line's product and its serial (or none) and marks one unit sold.
void bareSale(benchmark::State& state, const char* markSql, bool bySerial, qint64 firstProduct, int products) {
    const int units = int(state.range(0));
    Shop& shop = useShop(units);
    const bench::BareWriter bare(shop.path, shop.key, "FULL");
    sqlite3* raw = bare.db;
    const auto prepare = [&](const char* sql) { return bare.prepareOr(state, sql); };
    sqlite3_stmt* head = prepare("INSERT INTO Sell_Computer (InvNo, CustomerId, Amount) VALUES ('X', 2, 2500)");
    sqlite3_stmt* line = prepare("INSERT INTO Components (SellComputer_id, Component_id, Amount, Price) VALUES (?, ?, 1, 250)");
    sqlite3_stmt* stock = prepare("UPDATE Products SET Available = Available - 1 WHERE id = ?");
    sqlite3_stmt* mark = prepare(markSql);
    // Untimed, the sale is taken back as the store's delete would, so the shop is as every case finds it.
    sqlite3_stmt* unmark = prepare("UPDATE Serial_Table SET PicStatus = 0, Sell_id = NULL WHERE Sell_id = ?");
    sqlite3_stmt* restock = prepare(
        "UPDATE Products SET Available = Available + 1 WHERE id IN (SELECT Component_id FROM Components WHERE "
        "SellComputer_id = ?)");
    sqlite3_stmt* lines = prepare("DELETE FROM Components WHERE SellComputer_id = ?");
    sqlite3_stmt* header = prepare("DELETE FROM Sell_Computer WHERE id = ?");
    const auto run = bench::BareWriter::run;
    int round = 0;
    for (auto _ : state) {
        sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        run(head);
        const qint64 id = sqlite3_last_insert_rowid(raw);
        for (int k = 0; k < 10; ++k) {
            const int unit = (round * 10 + k) % (units / 2);
            const qint64 product = bySerial ? 1 + unit % kNumbered : firstProduct + (round * 10 + k) % products;
            sqlite3_bind_int64(line, 1, id);
            sqlite3_bind_int64(line, 2, product);
            run(line);
            sqlite3_bind_int64(stock, 1, product);
            run(stock);
            sqlite3_bind_int64(mark, 1, id);
            sqlite3_bind_int64(mark, 2, product);
            const QByteArray serial = "U" + QByteArray::number(unit).rightJustified(9, '0');
            if (bySerial) sqlite3_bind_text(mark, 3, serial.constData(), int(serial.size()), SQLITE_TRANSIENT);
            run(mark);
        }
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        ++round;
        state.PauseTiming();
        sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (sqlite3_stmt* undo : {unmark, restock, lines, header}) {
            sqlite3_bind_int64(undo, 1, id);
            run(undo);
        }
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        state.ResumeTiming();
    }
    for (sqlite3_stmt* s : {head, line, stock, mark, unmark, restock, lines, header}) sqlite3_finalize(s);
}

void BM_BareSaleTenSerials(benchmark::State& state) {
    bareSale(state, "UPDATE Serial_Table SET PicStatus = 1, Sell_id = ? WHERE product_id = ? AND serial = ? AND PicStatus = 0",
             true, 0, 0);
}
BENCHMARK(BM_BareSaleTenSerials)->Apply(sizes)->Unit(benchmark::kMillisecond);

// An unnumbered unit standing in the hall, the oldest, for each line.
void BM_BareSaleTenWithoutSerials(benchmark::State& state) {
    bareSale(state,
             "UPDATE Serial_Table SET PicStatus = 1, Sell_id = ?1 WHERE id = (SELECT id FROM Serial_Table WHERE "
             "product_id = ?2 AND serial = '' AND PicStatus = 0 AND BranchID = 0 ORDER BY id LIMIT 1)",
             false, kPlainFirst, kPlainCount);
}
BENCHMARK(BM_BareSaleTenWithoutSerials)->Apply(sizes)->Unit(benchmark::kMillisecond);

// The statements the engine alone runs on a purchase however its move goes, prepared once and
// finalized with the case.
struct BarePurchaseStatements {
    sqlite3_stmt *head, *line, *place, *hallDown, *storeUp, *countedUnits, *forget, *rows, *lines, *header;
    BarePurchaseStatements(const bench::BareWriter& bare, benchmark::State& state) {
        const auto prepare = [&](const char* sql) { return bare.prepareOr(state, sql); };
        head = prepare("INSERT INTO Comp_in (InvNo, Company_id, BranchID) VALUES ('X', 3, 0)");
        line = prepare("INSERT INTO Comp_in_data (Comp_in_id, Component_id, Amount, Price) VALUES (?, ?, ?, 120)");
        place = prepare("UPDATE Comp_in SET BranchID = ?2 WHERE id = ?1");
        hallDown = prepare("UPDATE Products SET Available = Available - ?2 WHERE id = ?1");
        storeUp = prepare("UPDATE SProducts SET Available = Available + ?3 WHERE Product = ?1 AND BranchID = ?2");
        countedUnits = prepare("UPDATE Serial_Stock SET Units = Units + ?3 WHERE product_id = ?1 AND BranchID = ?2");
        forget = prepare("DELETE FROM Serial_Moves WHERE DocKind = 1 AND DocId = ?1");
        rows = prepare("DELETE FROM Serial_Table WHERE Comp_in_id = ?1");
        lines = prepare("DELETE FROM Comp_in_data WHERE Comp_in_id = ?");
        header = prepare("DELETE FROM Comp_in WHERE id = ?");
    }
    ~BarePurchaseStatements() {
        for (sqlite3_stmt* s : {head, line, place, hallDown, storeUp, countedUnits, forget, rows, lines, header}) sqlite3_finalize(s);
    }
    BarePurchaseStatements(const BarePurchaseStatements&) = delete;
    BarePurchaseStatements& operator=(const BarePurchaseStatements&) = delete;
};

// The engine alone on the purchase of 500 units (or 5,000): its save (header, lines, stock, unit rows), its move
// to the store (header, stock of both places, the units, and as the register keeps them the units'
// moves and their counts at both places), its delete (unit rows, stock, lines, header) from where it
// stands, one transaction each; the step named is timed, with the statements it runs counted
// (its transaction's begin and commit among them), the others untimed.
void barePurchase(benchmark::State& state, PurchaseStep timed, int perLine = 50) {
    const int units = int(state.range(0));
    Shop& shop = useShop(units);
    const bench::BareWriter bare(shop.path, shop.key, "FULL");
    sqlite3* raw = bare.db;
    const BarePurchaseStatements statementsOfAny(bare, state);
    const auto& [head, line, place, hallDown, storeUp, countedUnits, forget, rows, lines, header] = statementsOfAny;
    const auto prepare = [&](const char* sql) { return bare.prepareOr(state, sql); };
    sqlite3_stmt* unit = prepare("INSERT INTO Serial_Table (Comp_in_id, cmp_index, product_id, serial, BranchID, PicStatus) "
                                 "VALUES (?, ?, ?, '', 0, 0)");
    sqlite3_stmt* stockUp = prepare("UPDATE Products SET Available = Available + ?2 WHERE id = ?1");
    sqlite3_stmt* moved = prepare("UPDATE Serial_Table SET BranchID = ?2 WHERE Comp_in_id = ?1");
    // The register's records of the units, written untimed with the save and taken back with the delete.
    sqlite3_stmt* record = prepare("INSERT INTO Serial_Moves (unit_id, DocKind, DocId, Added, BranchID_after) "
                                   "SELECT id, 1, ?1, 1, 0 FROM Serial_Table WHERE Comp_in_id = ?1");
    sqlite3_stmt* recordMoved = prepare("UPDATE Serial_Moves SET BranchID_after = ?2 WHERE DocKind = 1 AND DocId = ?1");
    sqlite3_stmt* stockDown = prepare(
        "UPDATE Products SET Available = Available - ?2 WHERE id IN (SELECT Component_id FROM Comp_in_data WHERE Comp_in_id = ?1)");
    sqlite3_stmt* storeDown = prepare("UPDATE SProducts SET Available = Available - ?3 WHERE Product IN (SELECT Component_id "
                                      "FROM Comp_in_data WHERE Comp_in_id = ?1) AND BranchID = ?2");
    sqlite3_bind_int64(storeDown, 2, shop.store);
    sqlite3_bind_int64(storeDown, 3, perLine);
    sqlite3_bind_int64(stockDown, 2, perLine);
    for (sqlite3_stmt* s : {stockUp, hallDown}) sqlite3_bind_int64(s, 2, perLine);
    sqlite3_bind_int64(line, 3, perLine);
    sqlite3_bind_int64(storeUp, 3, perLine);
    size_t statements = 0, counted = 0;
    const auto run = [&](sqlite3_stmt* s) {
        bench::BareWriter::run(s);
        ++statements;
    };
    const auto transaction = [&](PurchaseStep which, const std::function<void()>& body) {
        if (which == timed) state.ResumeTiming();
        statements = 0;
        sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        body();
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        if (which == timed) {
            state.PauseTiming();
            counted = statements + 2;
        }
    };
    for (auto _ : state) {
        state.PauseTiming();
        qint64 id = 0;
        transaction(PurchaseStep::Save, [&] {
            run(head);
            id = sqlite3_last_insert_rowid(raw);
            for (int k = 0; k < 10; ++k) {
                sqlite3_bind_int64(line, 1, id);
                sqlite3_bind_int64(line, 2, kPlainFirst + k);
                run(line);
                sqlite3_bind_int64(stockUp, 1, kPlainFirst + k);
                run(stockUp);
                for (int u = 0; u < perLine; ++u) {
                    sqlite3_bind_int64(unit, 1, id);
                    sqlite3_bind_int64(unit, 2, k + 1);
                    sqlite3_bind_int64(unit, 3, kPlainFirst + k);
                    run(unit);
                }
            }
            if (timed == PurchaseStep::MoveToStore) {
                sqlite3_bind_int64(record, 1, id);
                run(record);
            }
        });
        if (timed == PurchaseStep::MoveToStore)
            transaction(PurchaseStep::MoveToStore, [&] {
                sqlite3_bind_int64(place, 1, id);
                sqlite3_bind_int64(place, 2, shop.store);
                run(place);
                for (int k = 0; k < 10; ++k) {
                    sqlite3_bind_int64(hallDown, 1, kPlainFirst + k);
                    run(hallDown);
                    sqlite3_bind_int64(storeUp, 1, kPlainFirst + k);
                    sqlite3_bind_int64(storeUp, 2, shop.store);
                    run(storeUp);
                }
                sqlite3_bind_int64(moved, 1, id);
                sqlite3_bind_int64(moved, 2, shop.store);
                run(moved);
                sqlite3_bind_int64(recordMoved, 1, id);
                sqlite3_bind_int64(recordMoved, 2, shop.store);
                run(recordMoved);
                for (int k = 0; k < 10; ++k)
                    for (const auto& [place, units] : {std::pair<qint64, int>{0, -perLine}, {shop.store, perLine}}) {
                        sqlite3_bind_int64(countedUnits, 1, kPlainFirst + k);
                        sqlite3_bind_int64(countedUnits, 2, place);
                        sqlite3_bind_int64(countedUnits, 3, units);
                        run(countedUnits);
                    }
            });
        transaction(PurchaseStep::Delete, [&] {
            // A moved purchase takes its stock back from the store.
            for (sqlite3_stmt* undo : {rows, timed == PurchaseStep::MoveToStore ? storeDown : stockDown, lines, header}) {
                sqlite3_bind_int64(undo, 1, id);
                run(undo);
            }
            if (timed == PurchaseStep::MoveToStore) {
                sqlite3_bind_int64(forget, 1, id);
                run(forget);
                // The counts the move changed go back too, so a case run after this one finds the
                // register's counts as they were.
                for (int k = 0; k < 10; ++k)
                    for (const auto& [place, units] : {std::pair<qint64, int>{0, perLine}, {shop.store, -perLine}}) {
                        sqlite3_bind_int64(countedUnits, 1, kPlainFirst + k);
                        sqlite3_bind_int64(countedUnits, 2, place);
                        sqlite3_bind_int64(countedUnits, 3, units);
                        run(countedUnits);
                    }
            }
        });
        state.ResumeTiming();
    }
    state.counters["statements"] = double(counted);
    for (sqlite3_stmt* s : {unit, stockUp, moved, record, recordMoved, stockDown, storeDown}) sqlite3_finalize(s);
}

void BM_BarePurchase500Units(benchmark::State& state) { barePurchase(state, PurchaseStep::Save); }
BENCHMARK(BM_BarePurchase500Units)->Apply(sizes)->Unit(benchmark::kMillisecond);

void BM_BarePurchase500UnitsToStore(benchmark::State& state) { barePurchase(state, PurchaseStep::MoveToStore); }
BENCHMARK(BM_BarePurchase500UnitsToStore)->Apply(sizes)->Unit(benchmark::kMillisecond);

void BM_BarePurchaseDelete500Units(benchmark::State& state) { barePurchase(state, PurchaseStep::Delete); }
BENCHMARK(BM_BarePurchaseDelete500Units)->Apply(sizes)->Unit(benchmark::kMillisecond);

void BM_BarePurchase5000UnitsToStore(benchmark::State& state) { barePurchase(state, PurchaseStep::MoveToStore, 500); }
BENCHMARK(BM_BarePurchase5000UnitsToStore)->Apply(sizes)->Unit(benchmark::kMillisecond);

// The engine alone on the same move: untimed, the purchase's 500 units with their moves, the first of
// each line marked sold with a move of its own; timed, the header, the stock of both places, each taken
// unit let go (its link and its purchase's move) and a new unit with its move in the store in its place,
// the units still standing and their moves by set, the units' counts at both places; untimed, all of it
// taken back.
void BM_BarePurchaseUnitsToStoreSomeTaken(benchmark::State& state) {
    const int units = int(state.range(0));
    const int perLine = int(state.range(1));
    Shop& shop = useShop(units);
    takeOutStrays();
    const bench::BareWriter bare(shop.path, shop.key, "FULL");
    sqlite3* raw = bare.db;
    const BarePurchaseStatements statementsOfAny(bare, state);
    const auto& [head, line, place, hallDown, storeUp, countedUnits, forget, rows, lines, header] = statementsOfAny;
    const auto prepare = [&](const char* sql) { return bare.prepareOr(state, sql); };
    sqlite3_stmt* unit = prepare("INSERT INTO Serial_Table (Comp_in_id, cmp_index, product_id, serial, BranchID, PicStatus) "
                                 "VALUES (?1, ?2, ?3, '', ?4, 0)");
    sqlite3_stmt* record = prepare("INSERT INTO Serial_Moves (unit_id, DocKind, DocId, Added, BranchID_after) "
                                   "SELECT id, 1, ?1, 1, 0 FROM Serial_Table WHERE Comp_in_id = ?1");
    sqlite3_stmt* sell = prepare("UPDATE Serial_Table SET PicStatus = 1, serial = 'TAKEN' || id WHERE id IN (SELECT min(id) "
                                 "FROM Serial_Table WHERE Comp_in_id = ?1 GROUP BY product_id)");
    sqlite3_stmt* recordSold = prepare("INSERT INTO Serial_Moves (unit_id, DocKind, DocId, Added, PicStatus_before, "
                                       "BranchID_before, BranchID_after, Serial_before) SELECT id, 2, -?1, 0, 0, 0, 0, '' "
                                       "FROM Serial_Table WHERE Comp_in_id = ?1 AND PicStatus = 1");
    sqlite3_stmt* taken = prepare("SELECT id, product_id, cmp_index FROM Serial_Table WHERE Comp_in_id = ?1 AND PicStatus <> 0");
    sqlite3_stmt* letGo = prepare("UPDATE Serial_Table SET Comp_in_id = NULL, cmp_index = NULL WHERE id = ?");
    sqlite3_stmt* forgetOne = prepare("DELETE FROM Serial_Moves WHERE unit_id = ?1 AND DocKind = 1 AND DocId = ?2");
    sqlite3_stmt* recordOne = prepare("INSERT INTO Serial_Moves (unit_id, DocKind, DocId, Added, BranchID_after) "
                                      "VALUES (?1, 1, ?2, 1, ?3)");
    sqlite3_stmt* moved = prepare("UPDATE Serial_Table SET BranchID = ?2 WHERE Comp_in_id = ?1 AND PicStatus = 0 AND BranchID = 0");
    sqlite3_stmt* recordMoved = prepare("UPDATE Serial_Moves SET BranchID_after = ?2 WHERE DocKind = 1 AND DocId = ?1 AND "
                                        "BranchID_after = 0");
    // Taken back untimed.
    sqlite3_stmt* forgetSold = prepare("DELETE FROM Serial_Moves WHERE DocKind = 2 AND DocId = -?1");
    sqlite3_stmt* dropUnit = prepare("DELETE FROM Serial_Table WHERE id = ?1");
    sqlite3_stmt* storeDown = prepare("UPDATE SProducts SET Available = Available - ?3 WHERE Product = ?1 AND BranchID = ?2");
    sqlite3_stmt* hallUp = prepare("UPDATE Products SET Available = Available + ?2 WHERE id = ?1");
    size_t statements = 0;
    const auto run = [&](sqlite3_stmt* s) {
        bench::BareWriter::run(s);
        ++statements;
    };
    const auto bind = [](sqlite3_stmt* s, std::initializer_list<qint64> values) {
        int i = 0;
        for (qint64 v : values) sqlite3_bind_int64(s, ++i, v);
    };
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        bench::BareWriter::run(head);
        const qint64 id = sqlite3_last_insert_rowid(raw);
        for (int k = 0; k < 10; ++k) {
            bind(line, {id, kTakenFirst + k, perLine});
            bench::BareWriter::run(line);
            bind(hallUp, {kTakenFirst + k, perLine});
            bench::BareWriter::run(hallUp);
            for (int u = 0; u < perLine; ++u) {
                bind(unit, {id, k + 1, kTakenFirst + k, 0});
                bench::BareWriter::run(unit);
            }
        }
        for (sqlite3_stmt* s : {record, sell, recordSold}) {
            bind(s, {id});
            bench::BareWriter::run(s);
        }
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        state.ResumeTiming();

        std::optional<bench::Measured> measured;
        measured.emplace();
        statements = 0;
        sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        bind(place, {id, shop.store});
        run(place);
        for (int k = 0; k < 10; ++k) {
            bind(hallDown, {kTakenFirst + k, perLine});
            run(hallDown);
            bind(storeUp, {kTakenFirst + k, shop.store, perLine});
            run(storeUp);
        }
        std::vector<std::array<qint64, 3>> takenUnits;
        bind(taken, {id});
        while (sqlite3_step(taken) == SQLITE_ROW)
            takenUnits.push_back({sqlite3_column_int64(taken, 0), sqlite3_column_int64(taken, 1), sqlite3_column_int64(taken, 2)});
        sqlite3_reset(taken);
        ++statements;
        for (const auto& [unitId, product, index] : takenUnits) {
            bind(letGo, {unitId});
            run(letGo);
            bind(forgetOne, {unitId, id});
            run(forgetOne);
            bind(unit, {id, index, product, shop.store});
            run(unit);
            bind(recordOne, {sqlite3_last_insert_rowid(raw), id, shop.store});
            run(recordOne);
        }
        for (sqlite3_stmt* s : {moved, recordMoved}) {
            bind(s, {id, shop.store});
            run(s);
        }
        for (int k = 0; k < 10; ++k)
            for (const auto& [where, change] : {std::pair<qint64, int>{0, 1 - perLine}, {shop.store, perLine}}) {
                bind(countedUnits, {kTakenFirst + k, where, change});
                run(countedUnits);
            }
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        measured.reset();
        state.PauseTiming();
        const size_t timedStatements = statements + 2;

        sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (sqlite3_stmt* s : {forget, forgetSold, rows, lines, header}) {
            bind(s, {id});
            bench::BareWriter::run(s);
        }
        for (const auto& [unitId, product, index] : takenUnits) {
            bind(dropUnit, {unitId});
            bench::BareWriter::run(dropUnit);
        }
        for (int k = 0; k < 10; ++k) {
            bind(storeDown, {kTakenFirst + k, shop.store, perLine});
            bench::BareWriter::run(storeDown);
            for (const auto& [where, change] : {std::pair<qint64, int>{0, perLine - 1}, {shop.store, -perLine}}) {
                bind(countedUnits, {kTakenFirst + k, where, change});
                bench::BareWriter::run(countedUnits);
            }
        }
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        state.counters["statements"] = double(timedStatements);
        state.ResumeTiming();
    }
    for (sqlite3_stmt* s : {unit, record, sell, recordSold, taken, letGo, forgetOne, recordOne, moved, recordMoved, forgetSold,
                            dropUnit, storeDown, hallUp})
        sqlite3_finalize(s);
}
BENCHMARK(BM_BarePurchaseUnitsToStoreSomeTaken)->Apply(takenSizes)->Unit(benchmark::kMillisecond);

// The engine alone on the close test, in the fewest statements: for each serial the look for it in
// the register, and once for the product the hall's stock and the count of its units in stock there.
void BM_BareCloseTestNewSerials(benchmark::State& state) {
    Shop& shop = useShop(int(state.range(0)));
    const int count = int(state.range(1));
    const bench::BareConnection bare(shop.path, shop.key);
    sqlite3_stmt* held = bench::prepareOn(bare.db, "SELECT id FROM Serial_Table WHERE serial = ? LIMIT 1");
    sqlite3_stmt* stock = bench::prepareOn(bare.db, "SELECT Available FROM Products WHERE id = ?");
    sqlite3_stmt* inStock = bench::prepareOn(
        bare.db, "SELECT count(*) FROM Serial_Table WHERE product_id = ? AND PicStatus = 0 AND BranchID = 0");
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<QByteArray> serials;
        for (int k = 0; k < count; ++k) serials.push_back("CLOSE" + QByteArray::number(++newSerial).rightJustified(9, '0'));
        state.ResumeTiming();
        const bench::Measured measured;
        for (const QByteArray& serial : serials) {
            sqlite3_bind_text(held, 1, serial.constData(), int(serial.size()), SQLITE_TRANSIENT);
            bench::stepAll(held);
            sqlite3_reset(held);
        }
        sqlite3_bind_int64(stock, 1, kClosing);
        sqlite3_bind_int64(inStock, 1, kClosing);
        for (sqlite3_stmt* s : {stock, inStock}) {
            bench::stepAll(s);
            sqlite3_reset(s);
        }
    }
    state.counters["statements"] = count + 2;
    for (sqlite3_stmt* s : {held, stock, inStock}) sqlite3_finalize(s);
}
BENCHMARK(BM_BareCloseTestNewSerials)->ArgsProduct({{1000, 1000000}, {10, 500}})->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
