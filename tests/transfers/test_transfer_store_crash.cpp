// Crash safety of the transfer store: a child process saves, edits and deletes transfers of the
// three directions with serials (quantities in halves, so sums compare exactly) and is killed
// (SIGKILL) at a random moment; after each kill the database is opened again and must be sound.
#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTest>
#include <cstdio>

#include "ChildProcess.h"
#include "TestFolder.h"
#include "ShopRows.h"
#include "TestPlatform.h"
#include "database/Database.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"
#include "transfers/TransferStore.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

// The parent seeds stock and serial names from these constants, and the child draws from the same
// ranges, so both sides must agree. Opening amounts and moved amounts are multiples of a half,
// which a double holds without rounding.
constexpr int kProducts = 12;
constexpr int kStores = 3;
constexpr double kOpeningHall = 500, kOpeningStore = 100;
constexpr int kSerialsPerProduct = 6;

// A random transfer of 1 to 6 lines; the number of lines rides in CheckNo, so a check can tell a
// whole transfer from a cut one.
TransferDocument randomTransfer(QRandomGenerator& random, const std::vector<qint64>& products,
                                const std::vector<qint64>& stores) {
    // The document is built in memory only. Its date, price and staff id are fixed, and the rest
    // comes from the generator passed in.
    TransferDocument t;
    t.staffId = 1;
    TransferHeader& h = t.header;
    h.opt = 1 + int(random.bounded(3));
    const auto store = [&] { return stores[std::size_t(random.bounded(int(stores.size())))]; };
    // Id 0 stands for the hall: opt 1 moves store to hall, 2 hall to store, 3 store to store. The
    // two draws for opt 3 are independent, so both sides can name the same store, and the move
    // then cancels out in the stock check.
    h.branchId = h.opt == 2 ? 0 : store();
    h.toBranchId = h.opt == 1 ? 0 : store();
    h.date = QDate(2026, 12, 15);
    const int lineCount = 1 + int(random.bounded(6));
    h.chequeNo = QString::number(lineCount);
    for (int k = 0; k < lineCount; ++k) {
        TransferLine l;
        // The index p, not the database id, goes into the serial name below, so products must be
        // in the order in which the parent numbered them.
        const int p = int(random.bounded(kProducts));
        l.productId = products[std::size_t(p)];
        l.quantity = 0.5 * (1 + int(random.bounded(8)));
        // A line with a serial carries whole units.
        if (random.bounded(2) == 0) l.quantity = 1 + int(random.bounded(4));
        l.price = Currency::fromDouble(10);
        l.total = Currency::fromDouble(10 * l.quantity);
        // Only a whole quantity may get a serial, and at most one: 2.5 gets none, while 3 may
        // carry just P4-S2. Two lines of one transfer can draw the same serial.
        if (l.quantity == int(l.quantity) && random.bounded(2) == 0)
            l.serials << QStringLiteral("P%1-S%2").arg(p).arg(random.bounded(kSerialsPerProduct));
        h.total += l.total;
        t.lines.push_back(std::move(l));
    }
    return t;
}

// Body of the child process. It prints one line per stored action, returns 2 on an unexpected
// store result and 0 if it gets through the loop without being killed.
int runBurst(const QString& folder, quint32 seed) {
    openChildShop(folder);
    ScopedTestPlatform platform;
    (*platform).defaultAnswer = MsgAnswer::Yes;
    std::vector<qint64> products, stores;
    {
        // Ordering by id restores the insertion order, so products[4] is "item 4" and owns the
        // serials P4-S0 to P4-S5.
        Query q = db().query(QStringLiteral("SELECT id FROM Products WHERE Product LIKE 'item %' ORDER BY id"));
        while (q.next()) products.push_back(q.toInt(0));
        Query s = db().query(QStringLiteral("SELECT id FROM Branches WHERE Code LIKE 'S%' ORDER BY id"));
        while (s.next()) stores.push_back(s.toInt(0));
    }
    QRandomGenerator random(seed);
    TransferStore store(db());
    for (int n = 0; n < 200000; ++n) {
        // Action 0 deletes, 1 and 2 edit, 3 to 5 add. With no transfer stored yet, some is 0 and
        // each action becomes an add.
        const int action = int(random.bounded(6));
        // This random() is SQLite's own, which the seed does not govern, so the same seed need not
        // pick the same transfers again.
        const qint64 some = db().scalar(QStringLiteral("SELECT id FROM OutComp_in ORDER BY random() LIMIT 1")).toLongLong();
        if (action == 0 && some) {
            const TransferDeleteOutcome removed = store.remove(some, QStringLiteral("x"), 1);
            // A delete that would take back a unit a later transfer holds is refused and writes nothing.
            if (removed == TransferDeleteOutcome::Refused) continue;
            if (removed != TransferDeleteOutcome::Deleted) return 2;
            std::printf("deleted %lld\n", static_cast<long long>(some));
        } else {
            TransferDocument t = randomTransfer(random, products, stores);
            // Setting editId replaces a stored transfer with new random content, so its line count
            // and direction may change too.
            if (action <= 2 && some) t.editId = some;
            const TransferSaveResult r = store.save(t);
            // A unit not at the source, or held by a later transfer: refused, nothing written.
            if (r.outcome == TransferSaveOutcome::Refused) {
                (*platform).clear();
                continue;
            }
            if (!r.stored()) {
                std::fprintf(stderr, "save failed: %s\n", qPrintable(r.error));
                return 2;
            }
            std::printf("saved %lld\n", static_cast<long long>(r.id));
        }
        // SIGKILL discards whatever is still in the stdio buffer, so each line must be flushed at
        // once for the parent to count it.
        std::fflush(stdout);
        (*platform).clear();
    }
    return 0;
}

}  // namespace

class TestTransferStoreCrash : public QObject {
    Q_OBJECT

    void checkDatabase(const std::vector<qint64>& products, const std::vector<qint64>& stores) {
        QCOMPARE(db().scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        // QVERIFY2 returns from this lambda only, so later checks still run after a failure; the
        // caller has to ask currentTestFailed().
        const auto zero = [](const QString& sql) {
            const qint64 n = db().scalar(sql).toLongLong();
            QVERIFY2(n == 0, qPrintable(sql));
        };
        // A header needs exactly one OutInvNo row and as many lines as its CheckNo says. A
        // transfer with CheckNo 4 and 3 or 5 lines is counted here, which catches both a cut save
        // and leftovers of an edit.
        zero(QStringLiteral("SELECT count(*) FROM OutComp_in c WHERE (SELECT count(*) FROM OutInvNo r WHERE r.Inv_id = c.id) <> 1 "
                            "OR (SELECT count(*) FROM OutComp_in_data l WHERE l.Comp_in_id = c.id) <> CAST(c.CheckNo AS INTEGER)"));
        zero(QStringLiteral("SELECT count(*) FROM OutComp_in_data WHERE Comp_in_id NOT IN (SELECT id FROM OutComp_in)"));
        // Catches a serial still tied to a transfer that has been deleted.
        zero(QStringLiteral("SELECT count(*) FROM Serial_Table WHERE Out_id IS NOT NULL AND Out_id NOT IN (SELECT id FROM OutComp_in)"));
        // Each unit in stock stands at one place.
        zero(QStringLiteral("SELECT count(*) FROM (SELECT serial FROM Serial_Table WHERE PicStatus = 0 GROUP BY product_id, serial "
                            "HAVING count(*) > 1)"));
        // 500 in the hall plus 3 * 100 in the stores gives 800 per product, which no transfer may
        // change.
        const double openingTotal = kOpeningHall + kStores * kOpeningStore;
        // Moves of the stored transfers into (+) and out of (-) a place.
        Query moved = db().query(QStringLiteral(
            "SELECT total(CASE WHEN (CASE c.OPT WHEN 1 THEN 0 ELSE c.ToBranchID END) = ?2 THEN l.Amount ELSE 0 END) - "
            "total(CASE WHEN (CASE c.OPT WHEN 2 THEN 0 ELSE c.BranchID END) = ?2 THEN l.Amount ELSE 0 END) "
            "FROM OutComp_in_data l JOIN OutComp_in c ON c.id = l.Comp_in_id WHERE l.Component_id = ?1"));
        Query hall = db().query(QStringLiteral("SELECT Available FROM Products WHERE id = ?"));
        Query inStore = db().query(QStringLiteral("SELECT total(Available) FROM SProducts WHERE Product = ? AND BranchID = ?"));
        for (qint64 p : products) {
            hall.bind(1, p);
            QVERIFY(hall.next());
            double sum = hall.toDouble(0);
            // Place 0 is the hall, since the query maps the hall side of opt 1 and 2 to 0. total()
            // yields 0.0 when a product has no lines, where sum() would yield NULL.
            moved.bindAll({p, 0});
            QVERIFY(moved.next());
            QCOMPARE(hall.toDouble(0), kOpeningHall + moved.toDouble(0));
            for (qint64 s : stores) {
                inStore.bindAll({p, s});
                QVERIFY(inStore.next());
                moved.bindAll({p, s});
                QVERIFY(moved.next());
                QCOMPARE(inStore.toDouble(0), kOpeningStore + moved.toDouble(0));
                sum += inStore.toDouble(0);
            }
            // After moving 3 from the hall to one store, 497 + 103 + 100 + 100 is still 800. A
            // move to a branch outside the list would pass the checks per place but fail here.
            QCOMPARE(sum, openingTotal);
        }
    }

private slots:
    void killedMidBurstLeavesASoundDatabase() {
        TestFolder folder;
        std::vector<qint64> products, stores;
        {
            Transaction tx(db());
            for (int s = 0; s < kStores; ++s) {
                db().exec(QStringLiteral("INSERT INTO Branches (Code, Name) VALUES (?, ?)"), {QStringLiteral("S%1").arg(s), s});
                stores.push_back(db().lastInsertId());
            }
            for (int i = 0; i < kProducts; ++i) {
                products.push_back(addItem({.name = QStringLiteral("item %1").arg(i), .group = 1, .available = kOpeningHall}));
                for (qint64 s : stores)
                    db().exec(QStringLiteral("INSERT INTO SProducts (Product, BranchID, Available) VALUES (?, ?, ?)"),
                              {products.back(), s, kOpeningStore});
                // Even serials start in the hall and odd ones in the first store, so random
                // transfers meet units both at and away from their source.
                for (int k = 0; k < kSerialsPerProduct; ++k)
                    db().exec(QStringLiteral("INSERT INTO Serial_Table (product_id, serial, BranchID, PicStatus) VALUES (?, ?, ?, 0)"),
                              {products.back(), QStringLiteral("P%1-S%2").arg(i).arg(k), k % 2 ? stores[0] : 0});
            }
            // Staff 1 is the id that the child puts into its transfers and passes to remove().
            db().exec(QStringLiteral("INSERT OR REPLACE INTO Staff_Permission (Staff_id, Check5_1, Check5_2, Check5_3) VALUES (1, 1, 1, 1)"));
            tx.commit();
        }
        // The parent lets go of its connection before a child starts, and reopens the database
        // only once that child is dead.
        session().DbConnection.reset();

        const quint32 seed = QRandomGenerator::global()->generate();
        // The logged seed drives the burst seeds and the generator handed to runChildUntilKilled.
        qInfo("seed %u", seed);
        QRandomGenerator random(seed);
        int actions = 0;
        // The rounds share one database, so each burst works on what the earlier kills left
        // behind.
        for (int round = 0; round < 10; ++round) {
            QByteArray out;
            runChildUntilKilled({{QStringLiteral("--burst"), folder.path(), QString::number(random.generate())}, 80},
                                random, out);
            if (QTest::currentTestFailed()) return;
            // A kill between the commit and the print loses a line, so this is a lower bound and
            // is not compared with the stored rows.
            actions += int(out.count('\n'));
            session().DbConnection = Database::open(databasePath(), folder.key());
            checkDatabase(products, stores);
            // Released before the failure test, so the connection is closed on either path.
            session().DbConnection.reset();
            if (QTest::currentTestFailed()) return;
        }
        // Without a single stored action the checks would only have seen the opening stock and
        // proved nothing.
        QVERIFY(actions > 0);
        qInfo("%d stored actions in 10 bursts", actions);
    }
};

int main(int argc, char** argv) {
    // The same executable serves as test and child. The child call is handled first, so its
    // arguments never reach QTest.
    if (const auto call = childCall(argc, argv)) return runBurst(call->folder, call->value.toUInt());
    QCoreApplication app(argc, argv);
    TestTransferStoreCrash test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_transfer_store_crash.moc"
