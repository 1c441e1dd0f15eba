// The working serial list of a document form: rows per whole unit, group numbers that survive removed
// lines and restored drafts, replace and remove, two forms' lists apart, and the refill of an opened
// document from the serial register.
#include <QSignalSpy>
#include <QtTest>
#include <stdexcept>

#include "TestFolder.h"
#include "TestPlatform.h"
#include "core/Session.h"
#include "documents/WorkingSerials.h"
#include "documents/WorkingSerialsRegister.h"

using namespace tirvex;
using namespace tirvex::test;

Q_DECLARE_METATYPE(tirvex::SerialDocument)

namespace {
QList<int> groupsOf(const QList<WorkingSerialRow>& rows) {
    QList<int> out;
    for (const WorkingSerialRow& r : rows) out << r.cmp_index;
    return out;
}
}  // namespace

class TestSerialList : public QObject {
    Q_OBJECT

private slots:
    void rowsPerWholeUnit_data() {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<int>("rows");
        QTest::newRow("three") << 3.0 << 3;
        QTest::newRow("two and a half") << 2.5 << 2;
        QTest::newRow("one") << 1.0 << 1;
        QTest::newRow("half") << 0.5 << 0;
        QTest::newRow("zero") << 0.0 << 0;
        QTest::newRow("negative") << -4.0 << 0;
        QTest::newRow("not a number") << qQNaN() << 0;
        QTest::newRow("mistyped huge") << 1e12 << WorkingSerials::kMaxUnitRowsPerLine;
    }
    void rowsPerWholeUnit() {
        QFETCH(double, quantity);
        QFETCH(int, rows);
        WorkingSerials list;
        const int line = list.addLine(7, QStringLiteral("Laptop"), quantity);
        QCOMPARE(line, 1);
        QCOMPARE(list.count(), rows);
        QCOMPARE(list.countOfLine(1), rows);
        for (const WorkingSerialRow& r : list.rowsOfLine(1)) {
            QCOMPARE(r.product_id, 7);
            QCOMPARE(r.component, QStringLiteral("Laptop"));
            QVERIFY(!r.serial.has_value());
        }
        // A line without rows still used its group number.
        QCOMPARE(list.cmpIndexCounter(), 1);
    }

    // The purchase rule: the nearest whole number, a half to the even one, capped like the sales rule.
    void nearestEvenUnits_data() {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<int>("rows");
        QTest::newRow("half") << 0.5 << 0;
        QTest::newRow("one and a half") << 1.5 << 2;
        QTest::newRow("two and a half") << 2.5 << 2;
        QTest::newRow("just under three") << 2.6 << 3;
        QTest::newRow("negative") << -1.5 << 0;
        QTest::newRow("not a number") << qQNaN() << 0;
        QTest::newRow("mistyped huge") << 1e12 << WorkingSerials::kMaxUnitRowsPerLine;
    }
    void nearestEvenUnits() {
        QFETCH(double, quantity);
        QFETCH(int, rows);
        WorkingSerials list;
        QCOMPARE(list.addLine(7, QStringLiteral("Laptop"), quantity, WorkingSerials::UnitRule::NearestEven), 1);
        QCOMPARE(list.countOfLine(1), rows);
        list.replaceLine(1, 7, QStringLiteral("Laptop"), quantity, WorkingSerials::UnitRule::NearestEven);
        QCOMPARE(list.countOfLine(1), rows);
    }

    // Each kind's rule: a document that takes units away touches the unit a part comes from, and may
    // carry as many serials; the purchase and the sales return keep to whole units.
    void unitsOfEachKind_data() {
        QTest::addColumn<SerialDocument>("kind");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("serials");
        QTest::newRow("sale, half a unit") << SerialDocument::Sale << 0.5 << 1 << 1;
        QTest::newRow("sale, one and a half") << SerialDocument::Sale << 1.5 << 2 << 2;
        QTest::newRow("sale, two") << SerialDocument::Sale << 2.0 << 2 << 2;
        QTest::newRow("sale, two read from text") << SerialDocument::Sale << (0.1 + 0.2) * 20 / 3 << 2 << 2;
        QTest::newRow("transfer, two and a half") << SerialDocument::Transfer << 2.5 << 3 << 3;
        QTest::newRow("purchase return, half") << SerialDocument::PurchaseReturn << 0.5 << 1 << 1;
        QTest::newRow("sale, negative") << SerialDocument::Sale << -0.5 << 0 << 0;
        QTest::newRow("sale, mistyped huge") << SerialDocument::Sale << 1e12 << WorkingSerials::kMaxUnitRowsPerLine
                                             << WorkingSerials::kMaxUnitRowsPerLine;
        QTest::newRow("purchase, one and a half") << SerialDocument::Purchase << 1.5 << 2 << 1;
        QTest::newRow("sales return, half") << SerialDocument::SalesReturn << 0.5 << 0 << 0;
        QTest::newRow("sales return, three") << SerialDocument::SalesReturn << 3.0 << 3 << 3;
    }
    void unitsOfEachKind() {
        QFETCH(SerialDocument, kind);
        QFETCH(double, quantity);
        QFETCH(int, rows);
        QFETCH(int, serials);
        WorkingSerials list;
        const int line = list.addLine(7, QStringLiteral("Cable"), quantity, WorkingSerials::unitRuleFor(kind));
        QCOMPARE(list.countOfLine(line), rows);
        QCOMPARE(WorkingSerials::serialRoom(kind, quantity), serials);
    }

    // A replaced line of the same product keeps its rows as they stand, with their serials and the rows
    // without one in their places; fewer units let go of rows without a serial first, then of the last
    // serials; more units come as fresh rows after them.
    void replaceKeepsTheLineSerials_data() {
        QTest::addColumn<QStringList>("before");  // the line's rows: "-" a missing serial, "" an empty one
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QStringList>("after");
        using L = QStringList;
        QTest::newRow("price only") << L{"L-9", "", "L-10"} << 3.0 << L{"L-9", "", "L-10"};
        QTest::newRow("one unit fewer") << L{"L-9", "-", "L-10"} << 2.0 << L{"L-9", "L-10"};
        QTest::newRow("fewer units than serials") << L{"A", "B", "C"} << 2.0 << L{"A", "B"};
        QTest::newRow("fewer, the last row without a serial goes") << L{"-", "A", "-", "B"} << 3.0 << L{"-", "A", "B"};
        QTest::newRow("more units") << L{"A", "-"} << 4.0 << L{"A", "-", "-", "-"};
        QTest::newRow("an opened line with fewer rows") << L{"A"} << 3.0 << L{"A", "-", "-"};
        QTest::newRow("to half a unit") << L{"A", "B"} << 0.5 << L{"A"};
    }
    void replaceKeepsTheLineSerials() {
        QFETCH(QStringList, before);
        QFETCH(double, quantity);
        QFETCH(QStringList, after);
        WorkingSerials list;
        const int other = list.addLine(2, QStringLiteral("Mouse"), 1);
        list.setSerial(list.rowsOfLine(other).first().id, QStringLiteral("M-1"));
        const int line = list.takeNextCmpIndex();
        QHash<QString, qint64> ids;
        for (const QString& serial : before) {
            const qint64 id = list.addRow(line, 7, QStringLiteral("Laptop"));
            if (serial != u"-") list.setSerial(id, serial);
            if (!serial.isEmpty() && serial != u"-") ids.insert(serial, id);
        }
        QSignalSpy changed(&list, &WorkingSerials::rowsChanged);
        list.replaceLine(line, 7, QStringLiteral("Laptop 15"), quantity, WorkingSerials::UnitRule::Ceil);
        QStringList shown;
        for (const WorkingSerialRow& r : list.rowsOfLine(line)) {
            shown << (r.serial ? *r.serial : QStringLiteral("-"));
            QCOMPARE(r.component, QStringLiteral("Laptop 15"));
            // A kept serial is the same unit row: an open serial window stays on it.
            if (r.hasSerial()) QCOMPARE(r.id, ids.value(*r.serial));
        }
        QCOMPARE(shown, after);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(list.serialsOfLine(other), QStringList{QStringLiteral("M-1")});
    }

    void removedLineLeavesGap() {
        WorkingSerials list;
        QCOMPARE(list.addLine(1, QStringLiteral("A"), 1), 1);
        QCOMPARE(list.addLine(2, QStringLiteral("B"), 2), 2);
        QCOMPARE(list.addLine(3, QStringLiteral("C"), 1), 3);
        list.removeLine(2);
        QCOMPARE(list.groupNumbers(), (QList<int>{1, 3}));
        QCOMPARE(list.addLine(4, QStringLiteral("D"), 1), 4);
        QCOMPARE(groupsOf(list.rowsInOrder()), (QList<int>{1, 3, 4}));
    }

    // Another product on the line: its units start afresh.
    void replaceDropsSerials() {
        WorkingSerials list;
        list.addLine(1, QStringLiteral("A"), 1);
        const int line = list.addLine(2, QStringLiteral("B"), 2);
        for (const WorkingSerialRow& r : list.rowsOfLine(line)) list.setSerial(r.id, QStringLiteral("S%1").arg(r.id));
        QCOMPARE(list.serialsOfLine(line).size(), 2);
        list.replaceLine(line, 5, QStringLiteral("E"), 3.7);
        const QList<WorkingSerialRow> rows = list.rowsOfLine(line);
        QCOMPARE(rows.size(), 3);
        for (const WorkingSerialRow& r : rows) {
            QCOMPARE(r.product_id, 5);
            QVERIFY(!r.serial.has_value());
        }
        QCOMPARE(list.countOfLine(1), 1);
        // Replacing keeps the counter: the next line is still 3.
        QCOMPARE(list.addLine(6, QStringLiteral("F"), 1), 3);
    }

    void mergeAddsUnitsToTheLine() {
        WorkingSerials list;
        const int line = list.addLine(1, QStringLiteral("A"), 2);
        list.addUnits(line, 1, QStringLiteral("A"), 3);
        QCOMPARE(list.countOfLine(line), 5);
        list.addUnits(line, 1, QStringLiteral("A"), -1);
        QCOMPARE(list.countOfLine(line), 5);
        QCOMPARE(list.cmpIndexCounter(), 1);
    }

    // Missing, empty and typed serials: the save acts only on the typed ones.
    void serialsOfLineSkipMissingAndEmpty() {
        WorkingSerials list;
        const int line = list.addLine(1, QStringLiteral("A"), 3);
        const QList<WorkingSerialRow> rows = list.rowsOfLine(line);
        list.setSerial(rows[0].id, QStringLiteral("X1"));
        list.setSerial(rows[1].id, QStringLiteral("tmp"));
        list.setSerial(rows[1].id, QString());
        QCOMPARE(list.serialsOfLine(line), QStringList{QStringLiteral("X1")});
        QVERIFY(list.row(rows[1].id)->serial.has_value());
        QVERIFY(list.row(rows[1].id)->serial->isEmpty());
        QVERIFY(!list.row(rows[2].id)->serial.has_value());
    }

    void writeToGoneRowFails() {
        WorkingSerials list;
        const int line = list.addLine(1, QStringLiteral("A"), 1);
        const qint64 id = list.rowsOfLine(line).first().id;
        list.removeLine(line);
        QVERIFY(!list.setSerial(id, QStringLiteral("Z")));
        QVERIFY(list.row(id) == nullptr);
        QCOMPARE(list.count(), 0);
    }

    // A unit given back the serial it had before, a missing one too.
    void serialPutBack() {
        WorkingSerials list;
        const int line = list.addLine(1, QStringLiteral("A"), 1);
        const qint64 id = list.rowsOfLine(line).first().id;
        QVERIFY(list.setSerial(id, QStringLiteral("Z")));
        QVERIFY(list.putBackSerial(id, std::nullopt));
        QVERIFY(!list.row(id)->serial.has_value());
        QVERIFY(list.putBackSerial(id, QStringLiteral("Y")));
        QCOMPARE(list.serialsOfLine(line), QStringList{QStringLiteral("Y")});
    }

    void counterOverflowWritesNothing() {
        WorkingSerials list;
        list.setCmpIndexCounter(WorkingSerials::kMaxCmpIndex - 1);
        QCOMPARE(list.addLine(1, QStringLiteral("A"), 1), WorkingSerials::kMaxCmpIndex);
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, list.addLine(1, QStringLiteral("A"), 2));
        QCOMPARE(list.count(), 1);
    }

    // A restored draft brings lines with group numbers but no rows: the next line continues after the
    // highest of them, whatever their order, and a lower restored number never takes the counter back.
    void draftRestoreContinuesAfterHighestLine() {
        WorkingSerials list;
        auto gridLine = [](const QString& group) {
            QStringList cells(11);
            cells[WorkingSerials::kSerialColumn] = group;
            return cells;
        };
        list.setCmpIndexCounter(0);
        list.continueAfterLines({gridLine(QStringLiteral("1")), gridLine(QStringLiteral("6")),
                                 gridLine(QStringLiteral("3")), gridLine(QStringLiteral("")), QStringList()});
        QCOMPARE(list.cmpIndexCounter(), 6);
        QCOMPARE(list.addLine(1, QStringLiteral("A"), 1), 7);
        list.continueAfter({2});
        QCOMPARE(list.addLine(1, QStringLiteral("A"), 1), 8);
        QCOMPARE(WorkingSerials::groupNumberOf(gridLine(QStringLiteral(" 12 "))), 12);
        QCOMPARE(WorkingSerials::groupNumberOf(gridLine(QStringLiteral("x"))), 0);
    }

    // Each open document form keeps its own list: work on one changes nothing of the other.
    void twoFormsAreIndependent() {
        WorkingSerials sale, purchase;
        const int saleLine = sale.addLine(1, QStringLiteral("Laptop"), 2);
        sale.setSerial(sale.rowsOfLine(saleLine).first().id, QStringLiteral("SN-1"));
        purchase.clear();  // the purchase form's load
        QCOMPARE(purchase.addLine(9, QStringLiteral("Mouse"), 3), 1);
        purchase.removeLine(1);
        QCOMPARE(sale.count(), 2);
        QCOMPARE(sale.serialsOfLine(saleLine), QStringList{QStringLiteral("SN-1")});
        QCOMPARE(sale.cmpIndexCounter(), 1);
        QCOMPARE(purchase.cmpIndexCounter(), 1);
    }

    void clearEmptiesAndSignals() {
        WorkingSerials list;
        list.addLine(1, QStringLiteral("A"), 2);
        QSignalSpy spy(&list, &WorkingSerials::rowsChanged);
        list.clear();
        QVERIFY(list.isEmpty());
        QCOMPARE(spy.count(), 1);
        list.clear();
        QCOMPARE(spy.count(), 1);
    }

    // A document opened for editing: each line gets its product's serials on that document; a product on
    // two lines shares them without giving one serial twice; another document's serials stay out.
    void fillFromRegister() {
        TestFolder folder;
        ScopedTestPlatform platform;
        Database& d = db();
        auto reg = [&](qint64 product, const QString& serial, int status, qint64 sell) {
            d.exec(QStringLiteral("INSERT INTO Serial_Table (Comp_in_id, product_id, serial, BranchID, PicStatus, Sell_id) "
                                  "VALUES (1, ?, ?, 0, ?, ?)"),
                   {product, serial, status, sell});
        };
        reg(10, QStringLiteral("A1"), 1, 5);
        reg(10, QStringLiteral("A2"), 1, 5);
        reg(10, QStringLiteral("A3"), 1, 5);
        reg(20, QStringLiteral("B1"), 1, 5);
        reg(10, QStringLiteral("OTHER"), 1, 6);
        reg(30, QStringLiteral("IN"), 0, 0);

        WorkingSerials list;
        const QList<WorkingLine> lines{{1, 10, QStringLiteral("Laptop"), 2},
                                       {2, 20, QStringLiteral("Mouse"), 1},
                                       {3, 10, QStringLiteral("Laptop"), 0.5},
                                       {4, 30, QStringLiteral("Cable"), 4}};
        SerialRegister(d).fill(list, SerialDocument::Sale, 5, lines);
        QCOMPARE(list.serialsOfLine(1), (QStringList{QStringLiteral("A1"), QStringLiteral("A2")}));
        QCOMPARE(list.serialsOfLine(2), QStringList{QStringLiteral("B1")});
        QCOMPARE(list.serialsOfLine(3), QStringList{QStringLiteral("A3")});
        QCOMPARE(list.countOfLine(4), 0);  // sold without serials: no rows
        QCOMPARE(list.rowsOfLine(1).first().component, QStringLiteral("Laptop"));
        // The load leaves the counter at its last line: the next new line continues after it.
        list.setCmpIndexCounter(int(lines.size()));
        QCOMPARE(list.addLine(40, QStringLiteral("Bag"), 1), 5);

        WorkingSerials quote;
        SerialRegister(d).fill(quote, SerialDocument::Quotation, 5, lines);
        QVERIFY(quote.isEmpty());
    }
};

QTEST_MAIN(TestSerialList)
#include "test_serial_list.moc"
