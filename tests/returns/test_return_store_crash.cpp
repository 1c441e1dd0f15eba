// Crash safety of the return saves: a child process saves sales and purchase returns and edits the
// last of each, one after another, and is killed (SIGKILL) at a random moment; after each kill the
// database is opened again, as the next start would, and must be sound: the engine's integrity
// check passes, every return has its register row and all its lines, and the hall stock is the
// opening plus the stored sales return lines minus the stored purchase return lines.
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
#include "returns/ReturnStore.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

// Test and child must agree on this count: the test inserts exactly this many products, and
// randomReturn picks an index below it from the list the child reads back.
constexpr int kProducts = 20;
constexpr double kOpeningStock = 1000;

// A random credit return of 1 to 10 lines; the number of lines rides in the VAT text, so the parent
// can tell a whole return from a cut one.
ReturnDocument randomReturn(QRandomGenerator& random, const std::vector<qint64>& products, qint64 party) {
    ReturnDocument d;
    d.staffId = 1;
    d.header.partyId = party;
    d.header.date = QDate(2026, 12, 15);
    d.header.credit = true;
    const int lineCount = 1 + int(random.bounded(10));
    // Comes back as CheckNo in checkDatabase. A return of 7 lines stores 7 here, so finding only 6
    // rows in its lines table fails the check.
    d.header.vat = lineCount;
    Currency total;
    for (int k = 0; k < lineCount; ++k) {
        ReturnLine l;
        // The same product can be drawn for several lines of one return, so its stock has to move
        // by the sum of them.
        l.productId = products[std::size_t(random.bounded(kProducts))];
        l.quantity = 1 + int(random.bounded(4));
        // Whole prices from 5 to 304 with quantities from 1 to 4 keep each line total a whole
        // number, at most 1216.
        l.price = Currency::fromDouble(5 + random.bounded(300));
        l.total = Currency::fromDouble(l.quantity * l.price.toDouble());
        total += l.total;
        d.lines.push_back(std::move(l));
    }
    d.header.total = total;
    return d;
}

// Runs in the child process. It ends by itself only after 200000 saves (0) or at the first save
// that fails (2); otherwise it goes on until the kill.
int runBurst(const QString& folder, quint32 seed) {
    openChildShop(folder);
    ScopedTestPlatform platform;
    (*platform).defaultAnswer = MsgAnswer::Ok;
    std::vector<qint64> products;
    Query q = db().query(QStringLiteral("SELECT id FROM Products ORDER BY id"));
    while (q.next()) products.push_back(q.toInt(0));
    const qint64 customer = db().scalar(QStringLiteral("SELECT max(id) FROM Customers")).toLongLong();
    const qint64 supplier = db().scalar(QStringLiteral("SELECT max(id) FROM Company")).toLongLong();
    QRandomGenerator random(seed);
    ReturnStore stores[2] = {ReturnStore(db(), SalesReturnVariant()), ReturnStore(db(), PurchaseReturnVariant())};
    // Index 0 is sales and 1 is purchase, here, in stores and in the printed line the parent
    // parses.
    ReturnSaveResult last[2];
    for (int n = 0; n < 200000; ++n) {
        const int kind = int(random.bounded(2));
        ReturnDocument d = randomReturn(random, products, kind == 0 ? customer : supplier);
        // About one turn in three becomes an edit once that kind has a stored result. The new
        // random document replaces the old one under the same id, so its line count usually
        // changes too.
        const bool edit = last[kind].stored() && random.bounded(3) == 0;
        if (edit) d.editId = last[kind].id;
        // An edit passes the snapshot from the latest result of its kind, and the result of the
        // edit then replaces it for the next one.
        last[kind] = stores[kind].save(d, edit ? last[kind].snapshot : DocumentSnapshot());
        if (!last[kind].stored()) {
            std::fprintf(stderr, "save failed: %s\n", qPrintable(last[kind].error));
            return 2;
        }
        // Printed only after save has returned, and flushed at once because a kill would discard
        // buffered output. The database may therefore hold a return that was never reported, but
        // not the reverse.
        std::printf("%s %d %lld\n", edit ? "edited" : "saved", kind, static_cast<long long>(last[kind].id));
        std::fflush(stdout);
        (*platform).clear();
    }
    return 0;
}

}  // namespace

// checkDatabase is kept out of the slots so that Qt Test doesn't run it as a test of its own.
class TestReturnStoreCrash : public QObject {
    Q_OBJECT

    void checkDatabase(const std::vector<qint64>& products) {
        QCOMPARE(db().scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        for (const ReturnVariant* v : {&SalesReturnVariant(), &PurchaseReturnVariant()}) {
            Query q = db().query(QStringLiteral("SELECT h.id, h.InvNo, h.CheckNo, "
                                                "(SELECT count(*) FROM %2 l WHERE l.Comp_in_id = h.id), "
                                                "(SELECT count(*) FROM %3 r WHERE r.Inv_id = h.id AND r.Inv_No = h.InvNo) "
                                                "FROM %1 h ORDER BY h.id").arg(v->header, v->lines, v->numbers));
            int number = 0;
            while (q.next()) {
                ++number;
                // Numbers must run without gaps in id order: the third header has to carry
                // numberFor(2). A save that was cut off may not use up a number.
                QCOMPARE(q.toText(1), ReturnStore::numberFor(number - 1));
                QCOMPARE(q.toInt(3), q.toText(2).toLongLong());
                QCOMPARE(q.toInt(4), qint64(1));
            }
            // Each header already matched one register row, so equal totals leave no register row
            // without a header.
            QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM %1").arg(v->numbers)).toLongLong(), qint64(number));
            // Catches lines left behind without their header, which the count per header can't
            // see.
            QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE Comp_in_id NOT IN (SELECT id FROM %2)")
                                     .arg(v->lines, v->header)).toLongLong(), qint64(0));
        }
        // total() gives 0 rather than NULL for a product without lines. With 7 units in sales
        // returns and 3 in purchase returns, 1000 must have become 1004.
        Query stock = db().query(QStringLiteral(
            "SELECT p.Available, (SELECT total(Amount) FROM ReSComp_in_data WHERE Component_id = p.id), "
            "(SELECT total(Amount) FROM ReComp_in_data WHERE Component_id = p.id) FROM Products p WHERE p.id = ?"));
        for (qint64 product : products) {
            stock.bind(1, product);
            QVERIFY(stock.next());
            QCOMPARE(stock.toDouble(0), kOpeningStock + stock.toDouble(1) - stock.toDouble(2));
        }
    }

private slots:
    void killedMidBurstLeavesASoundDatabase() {
        TestFolder folder;
        std::vector<qint64> products;
        {
            Transaction tx(db());
            for (int i = 0; i < kProducts; ++i) {
                products.push_back(addItem({.name = QStringLiteral("item %1").arg(i), .group = 1, .available = kOpeningStock}));
            }
            addSupplier(QStringLiteral("Supplier"));
            db().exec(QStringLiteral("INSERT INTO Customers (Name, MD, RSD) VALUES ('Customer', 1, 0)"));
            tx.commit();
        }
        session().DbConnection.reset();

        // Logged so a failing run can be retried with the same draws, though the save that the
        // kill hits still depends on timing.
        const quint32 seed = QRandomGenerator::global()->generate();
        qInfo("seed %u", seed);
        QRandomGenerator random(seed);
        int saves = 0, edits = 0;
        // All rounds share one folder, so returns pile up and each check also covers what earlier
        // rounds stored.
        for (int round = 0; round < 12; ++round) {
            QByteArray out;
            runChildUntilKilled({{QStringLiteral("--burst"), folder.path(), QString::number(random.generate())}},
                                random, out);
            // A failed check inside a helper returns only from that helper, so the loop has to
            // stop itself.
            if (QTest::currentTestFailed()) return;
            session().DbConnection = Database::open(databasePath(), folder.key());
            checkDatabase(products);
            if (QTest::currentTestFailed()) return;
            // Every return the child reported is there.
            for (const QByteArray& line : out.split('\n')) {
                const QList<QByteArray> f = line.split(' ');
                // Skips the empty piece after the last newline; a full report such as "saved 0 17"
                // has three fields.
                if (f.size() != 3) continue;
                const ReturnVariant& v = f[1] == "0" ? SalesReturnVariant() : PurchaseReturnVariant();
                QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE id = ?").arg(v.header),
                                     {f[2].toLongLong()}).toLongLong(), qint64(1));
            }
            saves += out.count("saved ");
            edits += out.count("edited ");
            session().DbConnection.reset();
        }
        // Without a single reported save the checks above would pass on an empty database and
        // prove nothing.
        QVERIFY(saves > 0);
        qInfo("%d saves and %d edits in 12 bursts", saves, edits);
    }
};

int main(int argc, char** argv) {
    // The same executable serves as test and child; a child call is answered here, before any test
    // can start.
    if (const auto call = childCall(argc, argv)) return runBurst(call->folder, call->value.toUInt());
    QCoreApplication app(argc, argv);
    TestReturnStoreCrash test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_return_store_crash.moc"
