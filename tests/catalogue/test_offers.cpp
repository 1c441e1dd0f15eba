// The offers and systems window worked as a user does: products chosen per group row, the
// quantity and discount windows, the totals, and the save, load and delete of a bundle.
#include <QComboBox>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>

#include "FailingDisks.h"
#include "SideFormsFixture.h"
#include "catalogue/ComputerSysFrm.h"
#include "catalogue/ManufFrm.h"
#include "catalogue/RebateFrm.h"
#include "catalogue/SideOpeners.h"
#include "catalogue/SmallFrm.h"
#include "mainwindow/MainFrm.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

// One row of Systems_Components without its bundle id, so the contents of a bundle can be compared
// before and after a save. The defaulted comparison is exact on the doubles, which works here
// because the tests store whole numbers.
struct StoredComponent {
    qint64 product;
    double qty;
    double discount;
    bool operator==(const StoredComponent&) const = default;
};

// Reads what is really stored for a bundle, past the window. The rows come back by product id, not
// in the order of the form's rows, so an expected list must be written in ascending product id. A
// bundle without components gives an empty list.
QList<StoredComponent> components(qint64 bundle) {
    QList<StoredComponent> list;
    Query q = db().query(QStringLiteral("SELECT Component_id, Component_No, ReAmount FROM Systems_Components "
                                        "WHERE ComputerSystem_id = ? ORDER BY Component_id"));
    // Parameters count from 1 here, while the result columns read below count from 0.
    q.bind(1, bundle);
    while (q.next()) list.append({q.toInt(0), q.toDouble(1), q.toDouble(2)});
    return list;
}

// Creates a group under an id the test picks, which is how a test gets a group whose number is
// higher than the form has rows for.
qint64 groupWithId(qint64 id, const QString& name) {
    db().exec(QStringLiteral("INSERT INTO Products_Group (id, Groupt) VALUES (?, ?)"), {id, name});
    return id;
}

}  // namespace

// Each test works on its own folder, platform and three products, made by init. The tests find
// controls by names such as Protxt(2), act through the driver, then check the captions, the
// messages and the tables.
class TestOffers : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    // Declared after the folder, so it is also destroyed before it if cleanup has not run.
    std::unique_ptr<ScopedTestPlatform> platform;
    FormDriver ui;
    // Filled by init. A group's id is also the number of its row on the form, so memory has to
    // come out as 2 for literal names such as Grouplbl(2) to match.
    qint64 memory = 0, ddr4 = 0, ddr5 = 0, printer = 0;

    ComputerSysFrm* open() { return ui.open<ComputerSysFrm>(); }
    TestPlatform& shown() { return **platform; }
    QString text(const QString& name) { return ui.w<QLabel>(name)->text(); }
    // Row 0 is the list of saved bundles. Rows below 51 belong to the group with that id, and 51
    // to 56 are free rows that take a product of any group.
    QComboBox* row(int k) { return ui.w<QComboBox>(QStringLiteral("Protxt(%1)").arg(k)); }
    void choose(int k, const QString& product) { ui.pick(QStringLiteral("Protxt(%1)").arg(k), product); }

    // Types into a number window and presses one of its buttons, once it is up.
    template <class T>
    void answer(const QString& typed, bool ok) {
        // The lambda copies its values because it runs after this function has returned, when the
        // window appears.
        whenShown<T>([typed, ok](T* dialog) {
            // Null and empty differ: a null text leaves the number the window came up with, while
            // an empty one clears the box.
            if (!typed.isNull()) {
                dialog->Notxt->setFocus();
                // With everything selected, the first key replaces the number already there;
                // otherwise a typed 3 would be joined to it.
                dialog->Notxt->selectAll();
                if (typed.isEmpty()) QTest::keyClick(dialog->Notxt, Qt::Key_Backspace);
                else QTest::keyClicks(dialog->Notxt, typed);
            }
            // Command1 accepts the number and Command2 cancels it.
            QTest::mouseClick(ok ? dialog->Command1 : dialog->Command2, Qt::LeftButton);
        });
    }
    // The answer has to be armed before the click, because the click opens the window and the
    // armed answer is what closes it again.
    void setQuantity(int k, const QString& typed, bool ok = true) {
        answer<SmallFrm>(typed, ok);
        ui.clickLabel(QStringLiteral("Grouplbl(%1)").arg(k));
    }
    // Same order as setQuantity, but the discount window opens from the R% label of the row.
    void setDiscount(int k, const QString& typed, bool ok = true) {
        answer<RebateFrm>(typed, ok);
        ui.clickLabel(QStringLiteral("Rlbl(%1)").arg(k));
    }

private slots:
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        memory = addGroup(QStringLiteral("Memory"));
        // This group gets the next id, 3, which is why the tests choose the Laser in row 3.
        const qint64 printers = addGroup(QStringLiteral("طابعات"));
        // The last three numbers are the stock, the buying price and the selling price. The
        // expected captions and totals below are worked out from them.
        ddr4 = addItem({QStringLiteral("DDR4"), memory, 0, 7.0, 150.0, 200.0});
        ddr5 = addItem({QStringLiteral("DDR5"), memory, 0, 2.0, 300.0, 650.0});
        printer = addItem({QStringLiteral("Laser"), printers, 0, 1.0, 900.0, 1000.0});
    }
    // Undoes init backwards: the forms are unloaded while the platform and the folder they worked
    // with still exist.
    void cleanup() {
        unloadAllForms();
        platform.reset();
        folder.reset();
    }

    void opensEmpty() {
        open();
        // The untouched totals read a bare 0. Once a row has been calculated they carry two
        // decimals, so an emptied form and a recalculated one can be told apart.
        QCOMPARE(text("Pricelbl"), QStringLiteral("0"));
        QCOMPARE(text("TotalBuyinglbl"), QStringLiteral("0"));
        QCOMPARE(row(0)->currentText(), QStringLiteral("Not specified"));
        QVERIFY(!row(0)->isEnabled());
        // Row 1 is the hidden group of the install, which has no products.
        QCOMPARE(text("Grouplbl(1)"), QStringLiteral("Other"));
        QCOMPARE(row(1)->currentText(), QStringLiteral("Not specified"));
        QVERIFY(!row(1)->isEnabled());
        // The two memory products plus the leading "-- Choose --" entry.
        QCOMPARE(row(memory)->count(), 3);
        QCOMPARE(row(4)->count(), 0);  // no group carries the number 4
        QCOMPARE(row(51)->count(), 4);  // a free row offers every product
        QVERIFY(ui.w<QLabel>(QStringLiteral("Availablelbl(2)"))->isHidden());
    }

    // Follows one row through quantity and discount, then checks that the totals move with the
    // rows as they are filled and emptied.
    void discountedRowValue() {
        open();
        choose(memory, QStringLiteral("DDR4"));
        // The caption holds the quantity and the row's selling value. A newly chosen product
        // starts with one piece, here 1 x 200.
        QCOMPARE(text("Grouplbl(2)"), QStringLiteral("Memory(1,200.00)"));
        QCOMPARE(text("Availablelbl(2)"), QStringLiteral("Available: 7"));
        QVERIFY(ui.w<QLabel>(QStringLiteral("Availablelbl(2)"))->isVisible());
        setQuantity(memory, QStringLiteral("3"));
        setDiscount(memory, QStringLiteral("10"));
        // 3 x 200 is 600, and 10 percent off leaves 540.
        QCOMPARE(text("Grouplbl(2)"), QStringLiteral("Memory(3,540.00)"));
        QCOMPARE(text("Rlbl(2)"), QStringLiteral("R% 10"));
        QCOMPARE(ui.w<QLabel>(QStringLiteral("Rlbl(2)"))->palette().color(QPalette::WindowText), QColor(Qt::red));
        QCOMPARE(text("Pricelbl"), QStringLiteral("540.00"));
        // The discount lowers the selling side only: the buying total stays 3 x 150 = 450.
        QCOMPARE(text("TotalBuyinglbl"), QStringLiteral("450.00"));

        // A second row adds to the totals; returning a row to the first entry takes it out again.
        choose(3, QStringLiteral("Laser"));
        // 540 from the memory row plus 1,000 for one Laser.
        QCOMPARE(text("Pricelbl"), QStringLiteral("1,540.00"));
        choose(memory, QStringLiteral("-- Choose --"));
        QCOMPARE(text("Grouplbl(2)"), QStringLiteral("Memory"));
        QCOMPARE(text("Rlbl(2)"), QStringLiteral("R%"));
        QCOMPARE(text("Pricelbl"), QStringLiteral("1,000.00"));
        QCOMPARE(text("TotalBuyinglbl"), QStringLiteral("900.00"));
        // A product chosen again keeps no discount: the row was emptied.
        choose(memory, QStringLiteral("DDR5"));
        // The old 10 percent would have given 585.00 instead of 650.00.
        QCOMPARE(text("Grouplbl(2)"), QStringLiteral("Memory(1,650.00)"));
    }

    // Another window deleted the product after the list was filled: the choice is told in our
    // words and the row stays empty.
    void choosingAProductDeletedMeanwhile() {
        open();
        choose(memory, QStringLiteral("DDR4"));
        // The combo box was filled when the window opened, so it still offers DDR5 although its
        // record is gone.
        db().exec(QStringLiteral("DELETE FROM Products WHERE id = ?"), {ddr5});
        // Must be set before the key press that causes the warning. The pattern accepts any text,
        // but QTest fails the test if no warning comes at all.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".")));
        // The next entry of the list, as the arrow key gives it.
        QCOMPARE(row(memory)->itemText(row(memory)->currentIndex() + 1), QStringLiteral("DDR5"));
        row(memory)->setFocus();
        QTest::keyClick(row(memory), Qt::Key_Down);
        QCOMPARE(shown().messages.size(), 1);
        QCOMPARE(shown().last().text, kProductGoneText);
        QCOMPARE(shown().last().icon, MsgIcon::Critical);
        QVERIFY(isOurWords(shown().last().text));
        QCOMPARE(text("Grouplbl(2)"), QStringLiteral("Memory"));
        // The DDR4 chosen earlier is gone from the row as well, so the total falls from 200.00 to
        // zero and does not keep the old product's price.
        QCOMPARE(text("Pricelbl"), QStringLiteral("0.00"));
    }

    // Every case starts from one DDR4 at 200.00, so the expected caption shows what the window's
    // answer did to that row.
    void numberWindows_data() {
        QTest::addColumn<bool>("quantity");  // else the discount
        QTest::addColumn<QString>("typed");  // a null text types nothing
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("caption");
        QTest::newRow("pieces typed") << true << "2" << true << "Memory(2,400.00)";
        QTest::newRow("pieces cancelled") << true << "5" << false << "Memory(1,200.00)";
        // An emptied box counts as zero pieces; the product stays in the row with a value of 0.00.
        QTest::newRow("pieces emptied") << true << "" << true << "Memory(0,0.00)";
        QTest::newRow("fraction") << true << "1.5" << true << "Memory(1.5,300.00)";
        // Accepting the discount window without typing takes 1 percent off: 200 less 2 is 198.
        QTest::newRow("discount untouched") << false << QString() << true << "Memory(1,198.00)";
        QTest::newRow("discount cancelled") << false << "50" << false << "Memory(1,200.00)";
    }
    void numberWindows() {
        QFETCH(bool, quantity);
        QFETCH(QString, typed);
        QFETCH(bool, ok);
        QFETCH(QString, caption);
        open();
        // Nothing opens while the row has no product.
        ui.clickLabel(QStringLiteral("Grouplbl(2)"));
        ui.clickLabel(QStringLiteral("Rlbl(2)"));
        // No answer was armed for the two clicks above, so a window that did open would be found
        // here.
        QVERIFY(!forms().loaded<SmallFrm>() && !forms().loaded<RebateFrm>());
        choose(memory, QStringLiteral("DDR4"));
        if (quantity) setQuantity(memory, typed, ok);
        else setDiscount(memory, typed, ok);
        QCOMPARE(text("Grouplbl(2)"), caption);
    }

    void saveLoadAndSaveAgainKeepsEveryComponent() {
        // Rows stop at 56, so group 60 has none of its own and its product can only be placed in a
        // free row.
        const qint64 big = groupWithId(60, QStringLiteral("Cases"));
        const qint64 tower = addItem({QStringLiteral("Tower"), big, 0, 3.0, 40.0, 55.0});
        open();
        // The name is checked before the components: the first press complains about the name, and
        // the second, with a name typed, about the missing component.
        ui.press(QStringLiteral("SaveBut"));
        QCOMPARE(shown().last().text, QStringLiteral("من فضلك ادخل اسم العرض أو النظام"));
        // The double quotes are there on purpose: the name has to come through the save, the list
        // and the load unchanged.
        ui.type(QStringLiteral("Computersystxt"), QStringLiteral("Office \"PC\""));
        ui.press(QStringLiteral("SaveBut"));
        QCOMPARE(shown().last().text, QStringLiteral("لابد من اختيارك أحد المكونات"));
        QCOMPARE(count("SELECT count(*) FROM Computer_System"), 0);

        choose(memory, QStringLiteral("DDR4"));
        setQuantity(memory, QStringLiteral("2"));
        choose(51, QStringLiteral("DDR5"));         // a second memory in a free row
        setDiscount(51, QStringLiteral("5"));
        choose(52, QStringLiteral("Tower"));        // a group above the 56 rows
        ui.press(QStringLiteral("SaveBut"));
        QCOMPARE(shown().last().text, QStringLiteral("تم حفظ البيانات"));
        const qint64 bundle = db().scalar("SELECT id FROM Computer_System").toLongLong();
        // In product id order, as components() returns them. Kept in a variable because the same
        // list must also hold after the bundle is loaded and saved again.
        const QList<StoredComponent> saved{{ddr4, 2, 0}, {ddr5, 1, 5}, {tower, 1, 0}};
        QCOMPARE(components(bundle), saved);
        QCOMPARE(ui.box(QStringLiteral("Computersystxt"))->text(), QString());
        // A successful save empties the form and takes it back to the state for a new bundle.
        QCOMPARE(text("Pricelbl"), QStringLiteral("0"));

        // Loading places the second memory and the case in free rows, so nothing is lost.
        const qsizetype before = shown().messages.size();
        // Choosing a name in row 0 is what loads a bundle; a load that places every component
        // shows no message.
        ui.pick(QStringLiteral("Protxt(0)"), QStringLiteral("Office \"PC\""));
        QCOMPARE(shown().messages.size(), before);
        // The mode a loaded bundle puts the form in, on which the next save changes that bundle
        // instead of adding one.
        QCOMPARE(forms().loaded<ComputerSysFrm>()->editMode(), -1);
        QCOMPARE(ui.box(QStringLiteral("Computersystxt"))->text(), QStringLiteral("Office \"PC\""));
        QCOMPARE(row(memory)->currentText(), QStringLiteral("DDR4"));
        QCOMPARE(row(51)->currentText(), QStringLiteral("DDR5"));
        QCOMPARE(row(52)->currentText(), QStringLiteral("Tower"));
        QCOMPARE(text("Grouplbl(2)"), QStringLiteral("Memory(2,400.00)"));
        QCOMPARE(text("Rlbl(51)"), QStringLiteral("R% 5"));
        // 2 x 200, plus 650 less 5 percent (617.50), plus 55 for the case.
        QCOMPARE(text("Pricelbl"), QStringLiteral("1,072.50"));
        // 2 x 150 + 300 + 40, again without the discount.
        QCOMPARE(text("TotalBuyinglbl"), QStringLiteral("640.00"));

        // A save of the loaded bundle rewrites it under its id.
        ui.type(QStringLiteral("Computersystxt"), QStringLiteral("Office PC 2"));
        ui.press(QStringLiteral("SaveBut"));
        QCOMPARE(shown().last().text, QStringLiteral("تم تعديل البيانات"));
        QCOMPARE(count("SELECT count(*) FROM Computer_System"), 1);
        QCOMPARE(db().scalar("SELECT System_Name FROM Computer_System WHERE id = ?", {bundle}).toString(),
                 QStringLiteral("Office PC 2"));
        // The rewrite must leave the components neither doubled nor dropped.
        QCOMPARE(components(bundle), saved);

        // Saving in the new state always adds a bundle.
        choose(memory, QStringLiteral("DDR5"));
        ui.type(QStringLiteral("Computersystxt"), QStringLiteral("Office PC 2"));
        ui.press(QStringLiteral("SaveBut"));
        // The name is the same as that of the first bundle, so a save does not look for an
        // existing bundle by name.
        QCOMPARE(count("SELECT count(*) FROM Computer_System"), 2);
        const qint64 second = db().scalar("SELECT max(id) FROM Computer_System").toLongLong();
        // The extra parentheses keep the preprocessor from splitting the macro's argument at the
        // commas inside the braces.
        QCOMPARE(components(second), (QList<StoredComponent>{{ddr5, 1, 0}}));
    }

    void componentsBeyondTheFreeRowsAreKept() {
        db().exec(QStringLiteral("INSERT INTO Computer_System (System_Name) VALUES ('Eight')"));
        const qint64 bundle = db().lastInsertId();
        QList<StoredComponent> stored;
        // DDR4 gets quantity 1 and RAM 1 to RAM 7 get 2 to 8. The differing quantities would show
        // up a component saved with another one's number.
        for (int i = 0; i < 8; ++i) {
            const qint64 id = i == 0 ? ddr4 : addItem({QStringLiteral("RAM %1").arg(i), memory, 0, 1.0, 1.0, 2.0});
            db().exec(QStringLiteral("INSERT INTO Systems_Components VALUES (?, ?, ?, 0)"), {bundle, id, double(i + 1)});
            stored.append({id, double(i + 1), 0});
        }
        open();
        ui.pick(QStringLiteral("Protxt(0)"), QStringLiteral("Eight"));
        // Its own row and the six free rows take seven; the eighth is named and kept.
        QCOMPARE(shown().messages.size(), 1);
        QVERIFY(shown().last().text.contains(QStringLiteral("RAM 7")));
        // DDR4 sits in the memory row and RAM 1 to RAM 6 fill rows 51 to 56, which leaves RAM 7
        // without a row.
        QCOMPARE(row(56)->currentText(), QStringLiteral("RAM 6"));
        ui.press(QStringLiteral("SaveBut"));
        QCOMPARE(shown().last().text, QStringLiteral("تم تعديل البيانات"));
        // The save has to write RAM 7 back with its quantity of 8 although no row shows it; a save
        // built from the rows alone would lose it.
        QCOMPARE(components(bundle), stored);
    }

    void deleteNeedsAChosenBundle() {
        db().exec(QStringLiteral("INSERT INTO Computer_System (System_Name) VALUES ('Gaming')"));
        const qint64 bundle = db().lastInsertId();
        db().exec(QStringLiteral("INSERT INTO Systems_Components VALUES (?, ?, 1, 0)"), {bundle, ddr4});
        open();
        // With no bundle loaded the press must end at the message, without asking for
        // confirmation, hence exactly one message.
        ui.press(QStringLiteral("DeleteBut"));
        QCOMPARE(shown().messages.size(), 1);
        QCOMPARE(shown().last().text, QStringLiteral("من فضلك اختر العرض أو النظام"));
        QCOMPARE(count("SELECT count(*) FROM Computer_System"), 1);

        ui.pick(QStringLiteral("Protxt(0)"), QStringLiteral("Gaming"));
        // The answer has to be in place before the press, because the confirmation is asked during
        // it.
        shown().answers = {MsgAnswer::No};
        ui.press(QStringLiteral("DeleteBut"));
        QCOMPARE(shown().last().text, QStringLiteral("من فضلك أكد أمر الحذف ؟"));
        QCOMPARE(count("SELECT count(*) FROM Systems_Components"), 1);
        shown().answers = {MsgAnswer::Yes};
        ui.press(QStringLiteral("DeleteBut"));
        QCOMPARE(shown().last().text, QStringLiteral("تم حذف البيانات"));
        QCOMPARE(count("SELECT count(*) FROM Computer_System"), 0);
        // The component rows must go with their bundle.
        QCOMPARE(count("SELECT count(*) FROM Systems_Components"), 0);
        QCOMPARE(row(0)->currentText(), QStringLiteral("Not specified"));
    }

    void hiddenMenuEntryOpensItAndLeavingShowsTheStatusBar_data() {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("its exit button") << false;
        QTest::newRow("its close box") << true;
    }
    void hiddenMenuEntryOpensItAndLeavingShowsTheStatusBar() {
        QFETCH(bool, closeBox);
        registerCatalogueSideForms();
        MainFrm& main = forms().form<MainFrm>();
        // The main window has to be shown, since isVisible on the status bar is false as long as
        // its window is hidden.
        main.show();
        session().CurrentStaffId = addStaffWithout({});
        // Hidden by hand, so that a visible bar at the end can only come from leaving the offers
        // window.
        main.statusBar()->hide();
        forms().show<ManufFrm>(ShowMode::Child);  // a business form the entry closes first
        main.runEntry(QStringLiteral("M215"));
        // Objects released with deleteLater go only when this event is delivered, and no event
        // loop is running here to do it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!forms().loaded<ManufFrm>());
        ComputerSysFrm* offers = forms().loaded<ComputerSysFrm>();
        QVERIFY(offers);
        // The form is wrapped in an MDI subwindow, and it is that wrapper's close box, not the
        // form's own, that the second case uses.
        QVERIFY(qobject_cast<QMdiSubWindow*>(offers->parentWidget()));
        if (closeBox)
            offers->parentWidget()->close();
        else
            offers->ownerButton2->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!forms().loaded<ComputerSysFrm>());
        QVERIFY(main.statusBar()->isVisible());
    }
};

QTEST_MAIN(TestOffers)
#include "test_offers.moc"
