// The stock rules of a store transfer: source first, a missing store row made on either side, an
// empty stock counted as 0, so the hall plus all stores of a product never changes.
#include <QTest>

#include "TestFolder.h"
#include "TransferFixture.h"
#include "documents/TransferMoves.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {
// A place's stock as the table shows it: "–" for no row, else the number.
QString shown(qint64 product, qint64 place) {
    const QVariant v = stockAt(product, place);
    if (place != 0 && countOf(QStringLiteral("SELECT count(*) FROM SProducts WHERE Product = ? AND BranchID = ?"),
                              {product, place}) == 0)
        return QStringLiteral("–");
    return v.isNull() ? QStringLiteral("empty") : QString::number(v.toDouble());
}
double sumOf(qint64 product) {
    return db().scalar(QStringLiteral("SELECT COALESCE((SELECT Available FROM Products WHERE id = ?1), 0) + "
                                      "COALESCE((SELECT sum(Available) FROM SProducts WHERE Product = ?1), 0)"),
                       {product})
        .toDouble();
}
}  // namespace

class TestTransferMoves : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    qint64 product = 0, storeA = 0, storeB = 0;

private slots:
    void init() {
        folder = std::make_unique<TestFolder>();
        storeA = addStore(QStringLiteral("A"), QStringLiteral("A"));
        storeB = addStore(QStringLiteral("B"), QStringLiteral("B"));
    }
    void cleanup() { folder.reset(); }

    // From hall 10, A 4 and no row in B; the move, then its give-back back to the start.
    void moveAndGiveBack_data() {
        QTest::addColumn<int>("opt");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QStringList>("after");  // hall, A, B
        QTest::newRow("hall to B") << 2 << "" << "B" << 3.0 << QStringList{"7", "4", "3"};
        QTest::newRow("A to hall") << 1 << "A" << "" << 5.0 << QStringList{"15", "-1", "–"};
        QTest::newRow("A to B") << 3 << "A" << "B" << 2.0 << QStringList{"10", "2", "2"};
        QTest::newRow("B without a row to A") << 3 << "B" << "A" << 2.0 << QStringList{"10", "6", "-2"};
        QTest::newRow("A to A") << 3 << "A" << "A" << 2.0 << QStringList{"10", "4", "–"};
    }
    void moveAndGiveBack() {
        QFETCH(int, opt);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(double, quantity);
        QFETCH(QStringList, after);
        product = addProduct(QStringLiteral("P"), 10);
        setStock(product, storeA, 4);
        const auto idOf = [&](const QString& s) { return s == "A" ? storeA : s == "B" ? storeB : qint64(0); };
        const TransferRoute route = TransferRoute::of(opt, idOf(from), idOf(to));
        TransferMoves moves(db());
        moves.apply(route, product, quantity);
        QCOMPARE((QStringList{shown(product, 0), shown(product, storeA), shown(product, storeB)}), after);
        QCOMPARE(sumOf(product), 14.0);
        moves.giveBack(route, product, quantity);
        QCOMPARE(stockAt(product, 0).toDouble(), 10.0);
        QCOMPARE(stockAt(product, storeA).toDouble(), 4.0);
        // A row the move made stays, at 0: no row is deleted.
        if (after[2] != QStringLiteral("–")) QCOMPARE(shown(product, storeB), QStringLiteral("0"));
        QCOMPARE(sumOf(product), 14.0);
    }

    void emptyHallCountsAsZero() {
        product = addProduct(QStringLiteral("P"), QVariant());
        setStock(product, storeA, 4);
        const TransferRoute route = TransferRoute::of(2, 0, storeA);
        TransferMoves(db()).apply(route, product, 3);
        QCOMPARE(stockAt(product, 0).toDouble(), -3.0);
        QCOMPARE(stockAt(product, storeA).toDouble(), 7.0);
        QCOMPARE(sumOf(product), 4.0);
        TransferMoves(db()).giveBack(route, product, 3);
        QCOMPARE(stockAt(product, 0), QVariant(0.0));
        QCOMPARE(stockAt(product, storeA).toDouble(), 4.0);
    }

    void productNoLongerListedMovesNowhere() {
        const qint64 gone = 999;
        TransferMoves moves(db());
        moves.apply(TransferRoute::of(3, storeA, storeB), gone, 2);
        moves.giveBack(TransferRoute::of(2, 0, storeB), gone, 2);
        QCOMPARE(countOf(QStringLiteral("SELECT count(*) FROM SProducts")), 0);
    }

    void hallSideIsAlwaysTheHall() {
        // A header of direction 2 whose BranchID holds a store still takes from the hall.
        const TransferRoute r = TransferRoute::of(2, storeA, storeB);
        QCOMPARE(r.source, qint64(0));
        QCOMPARE(r.destination, storeB);
        QCOMPARE(TransferRoute::of(1, storeA, storeB).destination, qint64(0));
    }
};

QTEST_GUILESS_MAIN(TestTransferMoves)
#include "test_transfer_moves.moc"
