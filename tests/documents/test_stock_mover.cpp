// The one writer of stock: the hall's Products.Available and a store's SProducts row, an empty
// stock counted as 0, a missing store row added or left as the move asks.
#include <QTest>

#include "TestFolder.h"
#include "database/Database.h"
#include "core/Session.h"
#include "documents/StockMover.h"

using namespace tirvex;
using namespace tirvex::test;

// Runs StockMover against a new database for each test and data row. init() leaves one product
// with NULL stock and one branch, and their ids reach the tests through product and store. The
// tests move stock, then read the tables back with SQL, so they see what was really stored. Exact
// counts such as one product or no store row hold only because the folder is replaced each time.
class TestStockMover : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    qint64 product = 0, store = 0;

    QVariant hall() { return db().scalar(QStringLiteral("SELECT Available FROM Products WHERE id = ?"), {product}); }
    QVariant inStore() {
        return db().scalar(QStringLiteral("SELECT Available FROM SProducts WHERE Product = ? AND BranchID = ?"),
                           {product, store});
    }

private slots:
    void init() {
        folder = std::make_unique<TestFolder>();
        // NULL and not 0, so the first move has to cope with an empty stock: in SQL, NULL + 5
        // stays NULL.
        db().exec(QStringLiteral("INSERT INTO Products (Product, Available) VALUES ('A', NULL)"));
        // Read before the Branches insert, which replaces the last id.
        product = db().lastInsertId();
        db().exec(QStringLiteral("INSERT INTO Branches (Code, Name) VALUES ('S1', 'S1')"));
        store = db().lastInsertId();
    }
    void cleanup() { folder.reset(); }

    void hallStock() {
        StockMover mover(db());
        mover.move(product, kSalesHall, 5);
        QCOMPARE(hall().toDouble(), 5.0);
        mover.move(product, kSalesHall, -7.5);
        // 5 - 7.5 = -2.5: a move may take the stock below zero.
        QCOMPARE(hall().toDouble(), -2.5);
        // No product row: nothing is written anywhere.
        mover.move(product + 100, kSalesHall, 3);
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM Products")).toLongLong(), 1);
    }

    void storeStock_data() {
        QTest::addColumn<bool>("rowFirst");
        QTest::addColumn<QVariant>("stored");  // the row's stock before the move
        QTest::addColumn<bool>("leave");
        QTest::addColumn<QVariant>("after");
        QTest::newRow("row added") << false << QVariant() << false << QVariant(4.0);
        QTest::newRow("missing row left") << false << QVariant() << true << QVariant();
        // The row exists, so Leave has no effect here: NULL counts as 0 and 0 + 4 = 4.
        QTest::newRow("empty stock counts as 0") << true << QVariant() << true << QVariant(4.0);
        QTest::newRow("added to the row") << true << QVariant(1.5) << false << QVariant(5.5);
        // A stored line whose product was deleted since keeps no stock: no store row is made for it.
        QTest::newRow("product gone, no row added") << false << QVariant() << false << QVariant();
    }
    void storeStock() {
        QFETCH(bool, rowFirst);
        QFETCH(QVariant, stored);
        QFETCH(bool, leave);
        QFETCH(QVariant, after);
        if (rowFirst)
            db().exec(QStringLiteral("INSERT INTO SProducts (Product, BranchID, Available) VALUES (?, ?, ?)"),
                      {product, store, stored});
        // The row's tag selects this step, so renaming that row would switch it off. The deleted
        // product's id is still used in the move below.
        if (QByteArray(QTest::currentDataTag()).startsWith("product gone"))
            db().exec(QStringLiteral("DELETE FROM Products WHERE id = ?"), {product});
        StockMover(db()).move(product, store, 4, leave ? StockMover::MissingRow::Leave : StockMover::MissingRow::Add);
        QCOMPARE(inStore(), after.isNull() ? QVariant() : QVariant(after.toDouble()));
        QVERIFY(hall().isNull());
        // The count tells a missing store row from one whose stock is NULL, which inStore() alone
        // would not.
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM SProducts")).toLongLong(), after.isNull() ? 0 : 1);
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM Products")).toLongLong(),
                 QByteArray(QTest::currentDataTag()).startsWith("product gone") ? 0 : 1);
    }
};

QTEST_GUILESS_MAIN(TestStockMover)
#include "test_stock_mover.moc"
