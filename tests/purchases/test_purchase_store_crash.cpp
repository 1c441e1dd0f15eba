// Crash safety of the purchase save: a child process saves purchases into the hall and two stores
// and changes them, one after another, and is killed (SIGKILL) at a random moment; after each kill
// the database is opened again, as the next start would, and must be sound: the engine's integrity
// check passes, every purchase has its register row, all its lines and one serial row per unit, and
// the stock of the hall and of each store is the opening stock plus the stored lines received there.
#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTest>
#include <cstdio>
#include <map>
#include <set>

#include "ChildProcess.h"
#include "TestFolder.h"
#include "ShopRows.h"
#include "TestPlatform.h"
#include "database/Database.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"
#include "purchases/PurchaseStore.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

constexpr int kProducts = 20;
constexpr double kOpeningStock = 1000;
constexpr int kMaxLines = 10;

// A random purchase of 1 to 10 lines into the hall or a store. The number of lines rides in the
// credit days, so the parent can tell a complete purchase from a cut one.
PurchaseInvoice randomPurchase(QRandomGenerator& random, const std::vector<qint64>& products,
                               const std::vector<qint64>& stores, qint64 supplier, int& serialNo) {
    PurchaseInvoice p;
    p.staffId = 1;
    PurchaseHeader& h = p.header;
    h.supplierId = supplier;
    h.supplierName = QStringLiteral("Supplier");
    const int place = int(random.bounded(int(stores.size()) + 1));
    h.branchId = place == 0 ? 0 : stores[std::size_t(place - 1)];
    h.date = QDate(2026, 12, 15);
    h.payKind = PayKind::Credit;  // no voucher hand-over
    const int lineCount = 1 + int(random.bounded(kMaxLines));
    h.creditDays = lineCount;
    Currency total;
    for (int k = 0; k < lineCount; ++k) {
        PurchaseLine l;
        l.productId = products[std::size_t(random.bounded(kProducts))];
        l.quantity = 1 + int(random.bounded(4));
        l.price = Currency::fromDouble(5 + random.bounded(300));
        l.total = Currency::fromDouble(l.quantity * l.price.toDouble());
        for (int u = 0; u < int(l.quantity); ++u)
            l.units << (random.bounded(2) == 0 ? QString() : QStringLiteral("C%1").arg(++serialNo));
        total += l.total;
        p.lines.push_back(std::move(l));
    }
    h.total = total;
    return p;
}

// The child: saves new purchases, and now and then rewrites the one it saved last, until killed.
int runBurst(const QString& folder, quint32 seed) {
    openChildShop(folder);
    ScopedTestPlatform platform;
    (*platform).defaultAnswer = MsgAnswer::Ok;
    std::vector<qint64> products, stores;
    {
        Query q = db().query(QStringLiteral("SELECT id FROM Products ORDER BY id"));
        while (q.next()) products.push_back(q.toInt(0));
        Query s = db().query(QStringLiteral("SELECT id FROM Branches WHERE Code LIKE 'S%' ORDER BY id"));
        while (s.next()) stores.push_back(s.toInt(0));
    }
    const qint64 supplier = db().scalar(QStringLiteral("SELECT id FROM Company")).toLongLong();
    QRandomGenerator random(seed);
    // Serials never repeat across bursts: each burst numbers from its own range.
    int serialNo = int(seed % 100000) * 10000;
    PurchaseStore store(db());
    PurchaseSaveResult last;
    for (int n = 0; n < 200000; ++n) {
        PurchaseInvoice p = randomPurchase(random, products, stores, supplier, serialNo);
        const bool edit = last.stored() && random.bounded(3) == 0;
        if (edit) p.editId = last.purchaseId;
        last = store.save(p, edit ? last.snapshot : DocumentSnapshot());
        if (!last.stored()) {
            std::fprintf(stderr, "save failed: %s\n", qPrintable(last.error));
            return 2;
        }
        std::printf("%s %lld %lld\n", edit ? "edited" : "saved", static_cast<long long>(last.purchaseId),
                    static_cast<long long>(p.lines.size()));
        std::fflush(stdout);
        (*platform).clear();
    }
    return 0;
}

}  // namespace

class TestPurchaseStoreCrash : public QObject {
    Q_OBJECT

    std::set<qint64> checkDatabase(const std::vector<qint64>& products, const std::vector<qint64>& stores) {
        std::set<qint64> found;
        [&] {
            QCOMPARE(db().scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
            // Every purchase: its register row, all its lines, one serial row per unit at its destination.
            Query q = db().query(QStringLiteral(
                "SELECT c.id, c.InvNo, c.CheckDueNo, c.BranchID, "
                "(SELECT count(*) FROM Comp_in_data l WHERE l.Comp_in_id = c.id), "
                "(SELECT count(*) FROM PInvNo r WHERE r.Inv_id = c.id AND r.Inv_No = c.InvNo), "
                "(SELECT total(l.Amount) FROM Comp_in_data l WHERE l.Comp_in_id = c.id), "
                "(SELECT count(*) FROM Serial_Table s WHERE s.Comp_in_id = c.id), "
                "(SELECT count(*) FROM Serial_Table s WHERE s.Comp_in_id = c.id AND s.BranchID = c.BranchID) "
                "FROM Comp_in c ORDER BY c.id"));
            int number = 0;
            while (q.next()) {
                found.insert(q.toInt(0));
                ++number;
                QCOMPARE(q.toText(1), PurchaseStore::purchaseNumberFor(number - 1));
                QCOMPARE(q.toInt(4), q.toInt(2));
                QCOMPARE(q.toInt(5), qint64(1));
                QCOMPARE(double(q.toInt(7)), q.toDouble(6));
                QCOMPARE(q.toInt(8), q.toInt(7));
            }
            QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM PInvNo")).toLongLong(), qint64(found.size()));
            QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM Comp_in_data WHERE Comp_in_id NOT IN "
                                                "(SELECT id FROM Comp_in)")).toLongLong(),
                     qint64(0));
            QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM Serial_Table WHERE Comp_in_id NOT IN "
                                                "(SELECT id FROM Comp_in)")).toLongLong(),
                     qint64(0));
            // Stock: the opening plus the stored lines at their destination.
            Query hall = db().query(QStringLiteral(
                "SELECT p.Available, (SELECT total(l.Amount) FROM Comp_in_data l JOIN Comp_in c ON c.id = l.Comp_in_id "
                "WHERE l.Component_id = p.id AND c.BranchID = 0) FROM Products p WHERE p.id = ?"));
            Query inStore = db().query(QStringLiteral(
                "SELECT (SELECT total(Available) FROM SProducts WHERE Product = ?1 AND BranchID = ?2), "
                "(SELECT total(l.Amount) FROM Comp_in_data l JOIN Comp_in c ON c.id = l.Comp_in_id "
                "WHERE l.Component_id = ?1 AND c.BranchID = ?2)"));
            for (qint64 product : products) {
                hall.bind(1, product);
                QVERIFY(hall.next());
                QCOMPARE(hall.toDouble(0), kOpeningStock + hall.toDouble(1));
                for (qint64 s : stores) {
                    inStore.bindAll({product, s});
                    QVERIFY(inStore.next());
                    QCOMPARE(inStore.toDouble(0), inStore.toDouble(1));
                }
            }
        }();
        return found;
    }

private slots:
    void killedMidBurstLeavesASoundDatabase() {
        TestFolder folder;
        std::vector<qint64> products, stores;
        {
            Transaction tx(db());
            for (int i = 0; i < kProducts; ++i) {
                products.push_back(addItem({.name = QStringLiteral("item %1").arg(i), .group = 1, .available = kOpeningStock}));
            }
            for (const char* code : {"S1", "S2"}) stores.push_back(addStore(QLatin1String(code), QLatin1String(code)));
            addSupplier(QStringLiteral("Supplier"));
            tx.commit();
        }
        session().DbConnection.reset();

        const quint32 seed = QRandomGenerator::global()->generate();
        qInfo("seed %u", seed);
        QRandomGenerator random(seed);
        int saves = 0, edits = 0;
        std::set<qint64> unsure;
        std::map<qint64, qint64> reported;  // purchase -> lines of its last reported save
        for (int round = 0; round < 12; ++round) {
            QByteArray out;
            runChildUntilKilled({{QStringLiteral("--burst"), folder.path(), QString::number(random.generate())}}, random,
                                out);
            if (QTest::currentTestFailed()) return;
            // Killed after an edit of the newest purchase was stored but before it was reported.
            noteReportedSaves(out, reported, unsure);

            session().DbConnection = Database::open(databasePath(), folder.key());
            const std::set<qint64> found = checkDatabase(products, stores);
            if (QTest::currentTestFailed()) return;
            checkReportedSaves(reported, unsure, found,
                               QStringLiteral("SELECT count(*) FROM Comp_in_data WHERE Comp_in_id = ?"));
            if (QTest::currentTestFailed()) return;
            saves += out.count("saved ");
            edits += out.count("edited ");
            session().DbConnection.reset();
        }
        QVERIFY(!reported.empty());
        qInfo("%d saves and %d edits in 12 bursts", saves, edits);
    }
};

int main(int argc, char** argv) {
    if (const auto call = childCall(argc, argv)) return runBurst(call->folder, call->value.toUInt());
    QCoreApplication app(argc, argv);
    TestPurchaseStoreCrash test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_purchase_store_crash.moc"
