// The serial window of a new sale as a cashier meets it after a refused serial: the cell can still be
// edited key by key, the pick list opens, and the window closes with the invoice intact.
#include <QTableWidget>

#include "FreshShop.h"
#include "Scalars.h"
#include "SellComputerFrmFixture.h"
#include "documents/SerialNoFrm.h"
#include "documents/WorkingSerials.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

const QString kSaved = QStringLiteral("تم حفظ البيانات");

// Where a serial stands: "in stock", or the invoice it was sold to.
QString placeOf(const QString& serial) {
    const qint64 sold = count(QStringLiteral("SELECT CASE WHEN PicStatus = 0 THEN 0 ELSE coalesce(Sell_id, -1) END "
                                             "FROM Serial_Table WHERE serial = ?"),
                              {serial});
    return sold == 0 ? QStringLiteral("in stock") : QStringLiteral("sold to %1").arg(sold);
}

bool hasLatinLetters(const QString& text) {
    for (QChar c : text)
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) return true;
    return false;
}

}  // namespace

class TestSaleSerialWindow : public QObject, FreshShop {
    Q_OBJECT
    SalesDriver ui;
    qint64 laptop = 0;
    qint64 firstSale = 0;

    SerialEntryWindow* window() { return OpenSerialWindowOf(ui.form->workingSerials()); }
    QTableWidget* grid() { return window()->FG; }
    QString cell(int unit) {
        const QTableWidgetItem* item = grid()->item(unit, 1);
        return item ? item->text() : QString();
    }
    QColor colour(int unit) { return grid()->item(unit, 1)->background().color(); }
    // What the working list holds for the laptop line's units ("-" for a unit without a serial).
    QStringList units() {
        QStringList out;
        for (const WorkingSerialRow& row : ui.form->workingSerials().rowsInOrder())
            out << (row.serial ? *row.serial : QStringLiteral("-"));
        return out;
    }
    void clickCell(int unit, Qt::MouseButton button = Qt::LeftButton) {
        const QRect r = grid()->visualRect(grid()->model()->index(unit, 1));
        QTest::mouseClick(grid()->viewport(), button, {}, r.center());
    }
    void typeKeys(const QString& keys) {
        for (QChar c : keys) {
            if (c == u'\b') QTest::keyClick(grid(), Qt::Key_Backspace);
            else if (c == u'\r') QTest::keyClick(grid(), Qt::Key_Return);
            else QTest::keyClick(grid(), char(c.unicode()));
        }
    }
    void openWindow() {
        ui.press("AllBut");
        QVERIFY(window());
        QVERIFY(QTest::qWaitForWindowExposed(window()));
    }
    void pressTick() { QTest::mouseClick(window()->CloseBut, Qt::LeftButton); }

    // A laptop line of `quantity` units on a new invoice and its serial window open.
    void newSaleWithWindow(const QString& quantity) {
        ui.typeInList("CustNametxt", QStringLiteral("Omar"));
        ui.scan(QStringLiteral("5001"));
        ui.type("Amounttxt", quantity);
        ui.press("AddBut");
        QCOMPARE(ui.lineCount(), 1);
        openWindow();
    }

    // Types a serial the window refuses into the second unit and presses the tick: the refusal.
    void refuseOnSecondUnit() {
        clickCell(0);
        typeKeys(QStringLiteral("L-2\rL-1"));
        const int before = int(tp->messages.size());
        pressTick();
        QVERIFY(window());
        QVERIFY(window()->isVisible());
        QCOMPARE(int(tp->messages.size()), before + 1);
        QCOMPARE(tp->last().icon, MsgIcon::Critical);
        QCOMPARE(colour(1), QColor(255, 0, 0));
        QCOMPARE(units(), (QStringList{"L-2", "L-1"}));
    }

private slots:
    void init() {
        openShop();
        signInWithEveryRight(QStringLiteral("cashier"));
        setVatRate(15);
        db().exec(QStringLiteral("INSERT INTO Customers (Name, Active, MD, RSD) VALUES ('Omar', 1, 1, 0)"));
        const qint64 group = addProductGroup(QStringLiteral("Laptops"));
        laptop = addSaleItem({QStringLiteral("Laptop"), group, QStringLiteral("5001"), 115, 90, 10});
        for (const char* s : {"L-1", "L-2", "L-3"})
            db().exec(QStringLiteral("INSERT INTO Serial_Table (Comp_in_id, product_id, serial, BranchID, PicStatus) "
                                     "VALUES (1, ?, ?, 0, 0)"),
                      {laptop, QString::fromLatin1(s)});
        ui.open();

        // A first invoice sells L-1 through the window; the form then starts a new one.
        newSaleWithWindow(QStringLiteral("1"));
        clickCell(0);
        typeKeys(QStringLiteral("L-1"));
        pressTick();
        QTRY_VERIFY(!window());
        ui.press("SaveBut");
        QCOMPARE(tp->texts().last(), kSaved);
        firstSale = count(QStringLiteral("SELECT max(id) FROM Sell_Computer"));
        QCOMPARE(placeOf(QStringLiteral("L-1")), QStringLiteral("sold to %1").arg(firstSale));
        ui.press("NewBut");
        QCOMPARE(ui.lineCount(), 0);
        tp->clear();
    }
    void cleanup() {
        ui.close();
        platform.reset();
        folder.reset();
    }

    // After the refusal every key registers, the tick keeps refusing while a refused serial stands, and
    // the close box closes with the refused unit as it was when the window opened; the invoice keeps its
    // line and the accepted serial, and saves.
    void refusedSerialIsEditedThenTheWindowClosed() {
        newSaleWithWindow(QStringLiteral("2"));
        refuseOnSecondUnit();

        // The first key replaces the refused serial; the rest are typed on, on the screen and in the
        // working list alike.
        const QStringList keys{"L", "3", "\b", "-", "3"};
        const QStringList cells{"L", "L3", "L", "L-", "L-3"};
        for (int k = 0; k < keys.size(); ++k) {
            typeKeys(keys[k]);
            QCOMPARE(cell(1), cells[k]);
            QCOMPARE(units().at(1), cells[k]);
            QCOMPARE(colour(1), QColor(255, 255, 255));
        }
        QCOMPARE(tp->messages.size(), 1);

        // Back to the sold serial: the tick refuses again, the close box closes.
        typeKeys(QStringLiteral("\b1"));
        pressTick();
        QVERIFY(window() && window()->isVisible());
        QCOMPARE(tp->messages.size(), 2);
        QPointer<SerialEntryWindow> w = window();
        w->close();
        QTRY_VERIFY(!w);
        QCOMPARE(tp->messages.size(), 2);
        QCOMPARE(units(), (QStringList{"L-2", "-"}));

        QVERIFY(ui.form->isVisible());
        QCOMPARE(ui.lineCount(), 1);
        QCOMPARE(ui.cell(1, SalesCol::Quantity), QStringLiteral("2"));
        ui.press("SaveBut");
        QCOMPARE(tp->texts().last(), kSaved);
        const qint64 sale = count(QStringLiteral("SELECT max(id) FROM Sell_Computer"));
        QVERIFY(sale > firstSale);
        QCOMPARE(placeOf(QStringLiteral("L-2")), QStringLiteral("sold to %1").arg(sale));
        QCOMPARE(placeOf(QStringLiteral("L-1")), QStringLiteral("sold to %1").arg(firstSale));
        QCOMPARE(placeOf(QStringLiteral("L-3")), QStringLiteral("in stock"));
        QCOMPARE(number(QStringLiteral("SELECT Available FROM Products WHERE id = ?"), {laptop}), 7.0);
    }

    // A right click after the refusal opens the pick list for the unit; nothing of the program's own
    // English reaches the screen, and a pick lets the tick close the window.
    void rightClickAfterARefusal() {
        newSaleWithWindow(QStringLiteral("2"));
        refuseOnSecondUnit();
        clickCell(1);
        clickCell(1, Qt::RightButton);
        RightButFrm* pick = window()->pickList();
        QVERIFY(pick);
        QVERIFY(pick->isVisible());
        QStringList offered;
        for (int i = 1; i < pick->ProductIDtxt->count(); ++i) offered << pick->ProductIDtxt->itemText(i);
        QCOMPARE(offered, QStringList{QStringLiteral("L-3")});
        for (const ShownMessage& m : tp->messages) QVERIFY2(!hasLatinLetters(m.text), qPrintable(m.text));
        QCOMPARE(tp->messages.size(), 1);

        pick->ProductIDtxt->setFocus();
        QTest::keyClick(pick->ProductIDtxt, Qt::Key_Down);
        QCOMPARE(units(), (QStringList{"L-2", "L-3"}));
        pressTick();
        QTRY_VERIFY(!window());
        QCOMPARE(tp->messages.size(), 1);
        ui.press("SaveBut");
        QCOMPARE(tp->texts().last(), kSaved);
        QCOMPARE(placeOf(QStringLiteral("L-3")), placeOf(QStringLiteral("L-2")));
    }

    // The cashier, kept in the window by a refusal, changes the line on the sales form: the window shows
    // the line's units at once, its serials kept and a fresh one added, takes keys for them and closes;
    // a removed line leaves it empty.
    void lineChangedOnTheFormAfterARefusal() {
        newSaleWithWindow(QStringLiteral("2"));
        refuseOnSecondUnit();
        ui.clickRow(1);
        ui.type("Amounttxt", QStringLiteral("3"));
        ui.press("AddBut");
        QCOMPARE(ui.lineCount(), 1);
        QCOMPARE(units(), (QStringList{"L-2", "L-1", "-"}));
        QTRY_COMPARE(grid()->rowCount(), 3);
        window()->activateWindow();
        clickCell(1);
        typeKeys(QStringLiteral("L-3"));
        QCOMPARE(units(), (QStringList{"L-2", "L-3", "-"}));
        pressTick();
        QTRY_VERIFY(!window());
        QCOMPARE(tp->messages.size(), 1);

        // Opened again with the line then removed on the form: nothing to test, the tick closes.
        openWindow();
        clickCell(2);
        typeKeys(QStringLiteral("\b\b\bL-1"));
        pressTick();
        QCOMPARE(tp->messages.size(), 2);
        ui.clickRow(1);
        ui.press("ClearBut");
        QCOMPARE(ui.lineCount(), 0);
        QTRY_COMPARE(grid()->rowCount(), 1);
        QVERIFY(!grid()->isEnabled());
        pressTick();
        QTRY_VERIFY(!window());
        QCOMPARE(tp->messages.size(), 2);
        QVERIFY(ui.form->isVisible());
    }
};

QTEST_MAIN(TestSaleSerialWindow)
#include "test_sale_serial_window.moc"
