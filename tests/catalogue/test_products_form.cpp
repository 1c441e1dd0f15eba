// The product form worked as a user works it: typing, pressing its buttons, reading the boxes,
// the grid and the messages, then looking at Products and ProNo.
#include <QCalendarWidget>
#include <QMdiArea>
#include <QTableView>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>

#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QMimeData>

#include "controls/ArabicCalendars.h"
#include "CatalogueFixture.h"
#include "DateBoxes.h"
#include "catalogue/ProductGridModel.h"
#include "controls/OwnerButtonPicture.h"
#include "core/Amount.h"
#include "core/Pictures.h"
#include "mainwindow/LogFrm.h"
#include "mainwindow/MainFrm.h"
#include "database/FailureTexts.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {
// These texts are compared whole with what the form shows, so a change of wording in the form has
// to be repeated here.
const QString kNoRight = QStringLiteral("عفواً ليس لديك صلاحية");
const QString kSaved = QStringLiteral("تم حفظ البيانات");
const QString kChanged = QStringLiteral("تم تعديل البيانات");
const QString kDeleted = QStringLiteral("تم حذف السجل");
// First entry of the group lists, at index 0. While it is shown, no group or supplier counts as
// chosen.
const QString kChoose = QStringLiteral("-- اختر --");
}  // namespace

// Works the form through ui, which types, presses and reads by widget name, then checks the result
// in two other places: tp, which records messages and supplies their answers, and the database.
// Most tests store their rows first and then call openForm, since the group lists are filled at
// opening and do not follow later additions by themselves. Rows in ui.cell and ui.clickCell count
// from 1, columns from 0. A slot ending in _data supplies the rows for the test of the same name.
class TestProductsForm : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    // Borrowed from platform, which owns it. It is set in init and must not be used once cleanup
    // has reset platform.
    TestPlatform* tp = nullptr;
    ProductsDriver ui;
    // Row ids of the masters that init stores, compared later with Group_id and Manuf_id.
    qint64 printers = 0, cables = 0, acme = 0;

    // Opens the form after the catalogue's masters are in place.
    void openForm() {
        ui.open();
        // Drops whatever was recorded while opening, so a test can compare tp->texts() with the
        // complete list of messages it expects.
        tp->clear();
    }
    // The barcode is typed last on purpose: picking a group for a new product writes a proposed
    // number into that box and would replace an earlier text.
    void fillNewProduct(const QString& name, const QString& barcode) {
        ui.type("Producttxt", name);
        ui.typeInList("Grouptxt", QStringLiteral("Printers"));
        ui.type("BarCodetxt", barcode);
    }
    QString lastText() { return tp->last().text; }
    qint64 products() { return count(QStringLiteral("SELECT COUNT(*) FROM Products")); }
    // Counts the number register. Rows put in with addItem have no entry there, and deleting a
    // product does not remove its entry, so this can differ from products() in both directions.
    qint64 registerRows() { return count(QStringLiteral("SELECT COUNT(*) FROM ProNo")); }

private slots:
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        // A fixed clock makes "today" 17 May 2026, the date that the tests expect in an untouched
        // date box.
        tp->clock = QDateTime(QDate(2026, 5, 17), QTime(10, 0));
        session().CurrentStaffId = 1;
        // The links are static and outlive the form, so they are emptied before a test as well as
        // after it.
        ProductsFrm::links() = {};
        printers = addGroup(QStringLiteral("Printers"));
        cables = addGroup(QStringLiteral("Cables"));
        acme = addSupplier(QStringLiteral("Acme"));
    }
    void cleanup() {
        ui.close();
        // A test may have stored lambdas that capture its local variables by reference. They must
        // not be called after that test has returned.
        ProductsFrm::links() = {};
        platform.reset();
        folder.reset();
    }

    void openingState() {
        addGroup(QStringLiteral("Other"));
        // Differs from the group before it in case alone, to show how the lists treat such a pair.
        addGroup(QStringLiteral("other"));
        openForm();
        QCOMPARE(ui.form->windowTitle(), QStringLiteral("اضافة الأصناف"));
        QCOMPARE(ui.text("Producttxt"), QString());
        QCOMPARE(ui.text("BarCodetxt"), QString());
        // The five number boxes open with a plain "0"; the two decimals of a price appear later,
        // when its box is left or a product is loaded.
        for (const char* name : {"BuyingValuetxt", "SalingValuetxt", "Availabletxt", "Exacttxt", "OrderLimittxt"})
            QCOMPARE(ui.text(name), QStringLiteral("0"));
        QCOMPARE(ui.w<QDateEdit>("ExpDate")->date(), QDate(2026, 5, 17));
        QCOMPARE(ui.text("Grouptxt"), kChoose);
        QCOMPARE(ui.text("Manuftxt"), kChoose);
        QCOMPARE(ui.text("SearchGrouptxt"), kChoose);
        QCOMPARE(ui.text("SearchFieldtxt"), QStringLiteral("المنتج"));
        QCOMPARE(ui.text("Sorttxt"), QStringLiteral("المنتج"));
        QCOMPARE(ui.text("NoLessThantxt"), QStringLiteral("1"));
        for (const char* list : {"Grouptxt", "SearchGrouptxt"}) {
            EntryList* l = ui.list(list);
            QStringList texts;
            for (int i = 0; i < l->count(); ++i) texts << l->itemText(i);
            // "Other" and "other" share one entry, shown in the spelling added last. The order
            // ignores case: by character codes "other" would come after "Printers".
            QCOMPARE(texts, (QStringList{kChoose, "Cables", "other", "Printers"}));
        }
        // The grid reports one row even before a search, so a count of 1 does not prove a hit.
        // Tests that expect one product also read a cell.
        QCOMPARE(ui.gridRows(), 1);
        QVERIFY(!ui.grid()->isEnabled());
        // The header is stretched with tatweel characters, which count in the comparison. Column 4
        // is the barcode column used by ui.cell as well.
        QCOMPARE(ui.grid()->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("الباركــــــود"));
        for (const char* total : {"TQlbl", "TBlbl", "TSlbl"}) QCOMPARE(ui.text(total), QStringLiteral("0"));
        QVERIFY(!ui.button("DelButton")->isEnabled());
        QVERIFY(!ui.button("AllBut")->isVisible());
        QVERIFY(!ui.w<QWidget>("Frame6")->isVisible());
        QVERIFY(!ui.w<QWidget>("Frame7")->isVisible());
        QCOMPARE(ui.form->size(), QSize(783, 606));
    }

    void opensInTheMainWindowWithoutClose() {
        MainFrm& main = forms().form<MainFrm>();
        // Large enough to hold the whole 791 by 638 window, so that it can be centred.
        main.resize(1200, 900);
        main.show();
        forms().show<ProductsFrm>(ShowMode::Child);
        auto* form = forms().loaded<ProductsFrm>();
        QVERIFY(form);
        // The MDI area wraps the form in a sub-window, which is therefore the form's parent and
        // carries the frame, the position and the system menu.
        auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
        QVERIFY(sub);
        QCOMPARE(sub->mdiArea(), main.workArea());
        // The form's own 783 by 606 plus the frame: 8 pixels in width and 32 in height.
        QCOMPARE(sub->size(), QSize(791, 638));
        QVERIFY(!(sub->windowFlags() & Qt::WindowCloseButtonHint));
        // A sub-window's standard system menu has a close entry with the usual close shortcut. If
        // an action kept that shortcut, the keyboard could still close the window although its
        // button is gone.
        for (QAction* a : sub->systemMenu()->actions())
            QVERIFY2(a->shortcut() != QKeySequence(QKeySequence::Close), qPrintable(a->text()));
        // Centred in the work area.
        const QSize area = main.workArea()->viewport()->size();
        // One pixel of tolerance covers the rounding when an odd difference is halved.
        QVERIFY(qAbs(sub->x() - (area.width() - sub->width()) / 2) <= 1);
        // The window cannot be closed but by its exit button.
        sub->close();
        // A form closed with deleteLater would still be found until its deferred deletion ran.
        // Running it now makes the next check meaningful.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(forms().loaded<ProductsFrm>(), form);
        // A second opening raises the same form and does not reset it.
        QTest::keyClicks(form->Producttxt, QStringLiteral("kept"));
        // The text typed just before would be lost if this call built a new form or cleared the
        // present one.
        forms().show<ProductsFrm>(ShowMode::Child);
        QCOMPARE(forms().loaded<ProductsFrm>(), form);
        QCOMPARE(form->Producttxt->text(), QStringLiteral("kept"));
        // The exit button unloads it.
        QTest::mouseClick(form->DeleteBut, Qt::LeftButton);
        QCOMPARE(forms().loaded<ProductsFrm>(), nullptr);
    }

    // A main window smaller than the form: the form hangs over the right and bottom of the work
    // area, its title bar and first boxes stay within reach.
    void opensInASmallMainWindowWithinReach_data() {
        QTest::addColumn<QSize>("mainSize");
        // True where the work area is wider than the 791-pixel window: a main window of 1400
        // leaves space on both sides, one of 640 does not, and x is then held at 0.
        QTest::addColumn<bool>("centredAcross");
        QTest::newRow("smaller both ways") << QSize(640, 420) << false;
        QTest::newRow("wide but low") << QSize(1400, 480) << true;
    }
    void opensInASmallMainWindowWithinReach() {
        QFETCH(QSize, mainSize);
        QFETCH(bool, centredAcross);
        MainFrm& main = forms().form<MainFrm>();
        main.show();
        // The resize comes after the window is on screen, and its effect is awaited below, because
        // a window system may apply sizes late.
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.resize(mainSize);
        QTRY_COMPARE(main.size(), mainSize);
        forms().show<ProductsFrm>(ShowMode::Child);
        auto* sub = qobject_cast<QMdiSubWindow*>(forms().loaded<ProductsFrm>()->parentWidget());
        QVERIFY(sub);
        QCOMPARE(sub->size(), QSize(791, 638));
        const QSize area = main.workArea()->viewport()->size();
        // Checks the premise of the test: if the work area were as high as the window, a y of 0
        // would prove nothing.
        QVERIFY(area.height() < sub->height());
        // Centring in a lower area would give a negative y and push the title bar out of view, so
        // the position stops at 0.
        QCOMPARE(sub->y(), 0);
        if (centredAcross)
            QVERIFY(qAbs(sub->x() - (area.width() - sub->width()) / 2) <= 1);
        else
            QCOMPARE(sub->x(), 0);
        // The rest of the window may lie outside the viewport, but its top left corner has to be
        // inside.
        QVERIFY(main.workArea()->viewport()->rect().contains(sub->geometry().topLeft()));
    }

    void savesANewProduct() {
        openForm();
        ui.type("Producttxt", QStringLiteral("طابعة ليزر"));
        ui.type("Availabletxt", QStringLiteral("12.5"));
        ui.type("BuyingValuetxt", QStringLiteral("1234.5"));
        ui.type("SalingValuetxt", QStringLiteral("1500"));
        ui.type("Exacttxt", QStringLiteral("25"));
        ui.type("OrderLimittxt", QStringLiteral("3"));
        // Picking the group triggers the proposal. The register is empty, so the number is 0 + 1,
        // padded to seven digits.
        ui.typeInList("Grouptxt", QStringLiteral("Printers"));
        QCOMPARE(ui.text("BarCodetxt"), QStringLiteral("0000001"));  // the seven-digit proposal
        ui.typeInList("Manuftxt", QStringLiteral("Acme"));
        ui.tick("schk", true);
        ui.tick("addvaluetax", true);
        // Set explicitly to a day other than the fixed today, so the stored date cannot come from
        // the box's opening value.
        ui.w<QDateEdit>("ExpDate")->setDate(QDate(2026, 1, 31));
        ui.press("SaveBut");
        QCOMPARE(tp->texts(), QStringList{kSaved});
        QCOMPARE(tp->last().icon, MsgIcon::Information);
        QCOMPARE(tp->last().title, QStringLiteral("Tirvana - Tirvex"));

        // Box and column names do not match one to one: Exacttxt is stored in ReAmount, and the
        // tick addvaluetax in ExpChk.
        Query q = db().query(QStringLiteral(
            "SELECT Product, Available, ReAmount, Buying_Value, Selling_Value, BarCode, Group_id, Manuf_id, schk, "
            "OrderLimit, ExpChk, ExpDate, ExpDateNo, id FROM Products"));
        QVERIFY(q.next());
        QCOMPARE(q.toText(0), QStringLiteral("طابعة ليزر"));
        QCOMPARE(q.toDouble(1), 12.5);
        QCOMPARE(q.toDouble(2), 25.0);
        QCOMPARE(q.toDouble(3), 1234.5);
        QCOMPARE(q.toDouble(4), 1500.0);
        QCOMPARE(q.toText(5), QStringLiteral("0000001"));
        QCOMPARE(q.toInt(6), printers);
        QCOMPARE(q.toInt(7), acme);
        QCOMPARE(q.toInt(8), 1);
        QCOMPARE(q.toDouble(9), 3.0);
        QCOMPARE(q.toInt(10), 1);
        QCOMPARE(q.toText(11), QStringLiteral("2026-01-31"));
        // ExpDateNo is the same date as one whole number, year, month and day in a row: 2026-01-31
        // becomes 20260131. Both columns have to change together.
        QCOMPARE(q.toInt(12), 20260131);
        const qint64 id = q.toInt(13);
        // Exactly one product was written.
        QVERIFY(!q.next());
        // The register has its own four-digit form of the number, "0001", beside the seven-digit
        // barcode "0000001", and is tied to the product by its id.
        QCOMPARE(db().scalar(QStringLiteral("SELECT Inv_No FROM ProNo WHERE Inv_id = ?"), {id}).toString(),
                 QStringLiteral("0001"));

        // The entry area is reset, the tick for VAT and the date stay, and the list shows the new row.
        QCOMPARE(ui.text("Producttxt"), QString());
        QCOMPARE(ui.text("BuyingValuetxt"), QStringLiteral("0"));
        QCOMPARE(ui.text("Grouptxt"), kChoose);
        QCOMPARE(ui.text("Manuftxt"), kChoose);
        QVERIFY(!ui.w<QCheckBox>("schk")->isChecked());
        QVERIFY(ui.w<QCheckBox>("addvaluetax")->isChecked());
        QCOMPARE(ui.w<QDateEdit>("ExpDate")->date(), QDate(2026, 1, 31));
        QVERIFY(ui.grid()->isEnabled());
        QCOMPARE(ui.gridRows(), 1);
        QCOMPARE(ui.cell(1, 0), QStringLiteral("طابعة ليزر"));
        QCOMPARE(ui.cell(1, 1), QStringLiteral("12.5"));
        QCOMPARE(ui.cell(1, 2), QStringLiteral("1234.5"));
        QCOMPARE(ui.cell(1, 4), QStringLiteral("0000001"));
        // Total of stock times selling price: 12.5 x 1500 = 18750.
        QCOMPARE(ui.text("TSlbl"), QStringLiteral("18750"));

        // A second Save adds nothing twice: the boxes are empty now.
        ui.press("SaveBut");
        // The reset emptied the name box, and the name is the first thing a save checks.
        QCOMPARE(lastText(), QStringLiteral("من فضلك ادخل اسم المنتج"));
        QCOMPARE(products(), 1);
    }

    void saveChecksInOrder_data() {
        // The last two columns are the expected message and the box that must get the focus. An
        // empty focus means that no box is checked, as with a missing right.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<bool>("withRight");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // The name is empty and the right is missing as well. The message about the name shows
        // which check runs first.
        QTest::newRow("empty name before the right") << "" << "Printers" << "1" << false
                                                     << "من فضلك ادخل اسم المنتج" << "Producttxt";
        QTest::newRow("no group") << "New" << "" << "1" << true << "من فضلك قم باختيار المجموعة" << "Grouptxt";
        QTest::newRow("group text that names no group")
            << "New" << "Printer" << "1" << true << "من فضلك قم باختيار المجموعة" << "Grouptxt";
        // The group text must match exactly, case included, whereas the product name in a later
        // row is found taken whatever its case.
        QTest::newRow("group in other case names no group")
            << "New" << "printers" << "1" << true << "من فضلك قم باختيار المجموعة" << "Grouptxt";
        QTest::newRow("no right to save new") << "New" << "Printers" << "1" << false << kNoRight << "";
        QTest::newRow("name taken in other case")
            << "MOUSE" << "Printers" << "9" << true << "عفواً الصنف MOUSE موجود مسبقا !!!" << "Producttxt";
        // Both the name and the barcode belong to Mouse, and the name is the one reported.
        QTest::newRow("name taken before barcode")
            << "Mouse" << "Printers" << "555" << true << "عفواً الصنف Mouse موجود مسبقا !!!" << "Producttxt";
        QTest::newRow("barcode taken") << "Pen" << "Printers" << "555" << true
                                       << "عفواً الباركود 555 موجود مسبقا !!!" << "BarCodetxt";
        // An empty barcode counts as a value like others and collides with the one stored for
        // Blank. The message then has two spaces where the number would stand.
        QTest::newRow("empty barcode taken") << "Pen" << "Printers" << "" << true
                                             << "عفواً الباركود  موجود مسبقا !!!" << "BarCodetxt";
    }
    void saveChecksInOrder() {
        QFETCH(QString, name);
        QFETCH(QString, group);
        QFETCH(QString, barcode);
        QFETCH(bool, withRight);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        addItem({QStringLiteral("Mouse"), printers, 0, 1.0, 1.0, 2.0, QStringLiteral("555")});
        // Stored with an empty barcode so that the last data row has something to collide with.
        addItem({QStringLiteral("Blank"), printers, 0, 1.0, 1.0, 2.0, QString()});
        // Check5_1 is the right to save a new product. The other rows keep staff member 1 from
        // init.
        if (!withRight) session().CurrentStaffId = addStaffWithout({QStringLiteral("Check5_1")});
        openForm();
        ui.type("Producttxt", name);
        // Left untouched, the list keeps its placeholder, which the save treats as no group.
        if (!group.isEmpty()) ui.typeInList("Grouptxt", group);
        ui.type("BarCodetxt", barcode);
        ui.press("SaveBut");
        // One message exactly: the first failed check ends the save, and later ones are not
        // reported.
        QCOMPARE(tp->texts(), QStringList{message});
        QCOMPARE(tp->last().icon, MsgIcon::Critical);
        // The focus may move after the message has been dealt with, so it is awaited instead of
        // read once.
        if (!focus.isEmpty()) QTRY_COMPARE(QApplication::focusWidget(), ui.form->findChild<QWidget*>(focus));
        // Mouse and Blank are all there is. Neither has a register entry, so a refused save must
        // leave the register at zero.
        QCOMPARE(products(), 2);
        QCOMPARE(registerRows(), 0);
        // What the user typed stays.
        QCOMPARE(ui.text("Producttxt"), name);
        QCOMPARE(ui.text("BarCodetxt"), barcode);
    }

    void typedSupplierThatNamesNoneIsStoredAsNone() {
        openForm();
        fillNewProduct(QStringLiteral("Pen"), QStringLiteral("77"));
        ui.typeInList("Manuftxt", QStringLiteral("Nobody"));
        ui.press("SaveBut");
        QCOMPARE(lastText(), kSaved);
        // The supplier is optional: a text that matches none is saved as 0 without a message,
        // where an unmatched group would stop the save.
        QCOMPARE(count(QStringLiteral("SELECT Manuf_id FROM Products WHERE Product = 'Pen'")), 0);
    }

    void numberBoxesTakeDigitsAndPoint_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        // shown is the text while the box still has the focus, afterLeaving the text once Tab has
        // moved on. The price boxes are regrouped with two decimals then; the stock, discount and
        // limit boxes keep what was typed.
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("afterLeaving");
        QTest::newRow("price grouped on leaving") << "BuyingValuetxt" << "1234.5" << "1234.5" << "1,234.50";
        // The keys let a second point through. On leaving, the number is read up to it, so 1.2.3
        // becomes 1.20.
        QTest::newRow("price with two points") << "SalingValuetxt" << "1.2.3" << "1.2.3" << "1.20";
        QTest::newRow("empty price") << "BuyingValuetxt" << "" << "" << "0.00";
        // Keys are judged one at a time: the minus and the letter vanish and the digits around
        // them join to 50.
        QTest::newRow("minus and letters dropped") << "SalingValuetxt" << "-5a0" << "50" << "50.00";
        QTest::newRow("stock keeps its text") << "Availabletxt" << "-3x.5" << "3.5" << "3.5";
        // The e is dropped like other letters, so the result is 12 and not 100.
        QTest::newRow("discount box") << "Exacttxt" << "1e2" << "12" << "12";
        QTest::newRow("order limit box") << "OrderLimittxt" << "٣4" << "34" << "34";
        // Arabic digits and the Arabic decimal separator turn into Latin digits and a point as
        // they are typed, before the grouping on leaving.
        QTest::newRow("Arabic-Indic digits and separator")
            << "BuyingValuetxt" << QStringLiteral("١٢٣٤٫٥") << "1234.5" << "1,234.50";
        QTest::newRow("Eastern Arabic-Indic digits") << "Availabletxt" << QStringLiteral("۱۲۰") << "120" << "120";
        QTest::newRow("Arabic thousands separator dropped like a comma")
            << "SalingValuetxt" << QStringLiteral("١٬٠٠٠") << "1000" << "1,000.00";
        // A figure the currency type cannot hold is left ungrouped, so the user still sees it
        // unchanged when the save refuses it.
        QTest::newRow("price beyond the currency stays as typed")
            << "BuyingValuetxt" << "99999999999999999999" << "99999999999999999999" << "99999999999999999999";
    }
    void numberBoxesTakeDigitsAndPoint() {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, afterLeaving);
        openForm();
        // Held in a variable because the constData() pointers used below point into it.
        const QByteArray name = box.toLatin1();
        ui.type(name.constData(), typed);
        QCOMPARE(ui.text(name.constData()), shown);
        // Leaving the box is what triggers the formatting, so the first comparison has to come
        // before this key.
        QTest::keyClick(ui.box(name.constData()), Qt::Key_Tab);
        QTRY_VERIFY(!ui.box(name.constData())->hasFocus());
        QCOMPARE(ui.text(name.constData()), afterLeaving);
    }

    // Pasting and dropping into a box go through the key rule, whole: a text the keys could not
    // have typed is refused, never cut down to the digits it holds ("-5" is not 5).
    void pasteAndDropFollowTheKeyRule_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("text");
        // An empty shown means refused: the box is cleared before the text arrives and must still
        // be empty afterwards.
        QTest::addColumn<QString>("shown");
        QTest::newRow("Ctrl+V minus and letter refused") << "BuyingValuetxt" << "ctrl+v" << "-5a" << "";
        // Typed by keys, this text would lose its e and leave 1308. As a paste it is refused
        // whole, so no different figure slips in.
        QTest::newRow("Ctrl+V exponent refused") << "SalingValuetxt" << "ctrl+v" << "1e308" << "";
        QTest::newRow("Ctrl+V NaN refused") << "SalingValuetxt" << "ctrl+v" << "NaN" << "";
        QTest::newRow("Shift+Insert minus refused") << "Availabletxt" << "shift+insert" << "-12x" << "";
        QTest::newRow("Shift+Insert digits") << "Availabletxt" << "shift+insert" << "12.5" << "12.5";
        QTest::newRow("context menu paste refused") << "OrderLimittxt" << "menu" << "a-7" << "";
        QTest::newRow("context menu paste digits") << "OrderLimittxt" << "menu" << "7" << "7";
        QTest::newRow("Ctrl+V Arabic digits") << "Exacttxt" << "ctrl+v" << QStringLiteral("٣٫٥") << "3.5";
        // Spreadsheets add a line feed to a copied cell. That trailing character does not cause a
        // refusal.
        QTest::newRow("Ctrl+V a copied cell with its line feed") << "Exacttxt" << "ctrl+v" << "42\n" << "42";
        // The comma makes the paste fail, although a grouped price shown by the form itself
        // contains one.
        QTest::newRow("Ctrl+V grouped figure refused") << "BuyingValuetxt" << "ctrl+v" << "1,500" << "";
        QTest::newRow("Ctrl+V nothing allowed") << "BuyingValuetxt" << "ctrl+v" << "abc" << "";
        QTest::newRow("drop minus and letter refused") << "Exacttxt" << "drop" << "-5a" << "";
        QTest::newRow("drop Arabic digits") << "SalingValuetxt" << "drop" << QStringLiteral("١٢٫٥") << "12.5";
        QTest::newRow("drop nothing allowed") << "Availabletxt" << "drop" << "--" << "";
        // The exception to the whole-text rule: committed text is filtered like keys, so the minus
        // is dropped and the digits stay.
        QTest::newRow("input method commits Arabic digits") << "Availabletxt" << "input method"
                                                            << QStringLiteral("-١٢٫٥") << "12.5";
        // The name box has no number rule, which shows that the filter belongs to the number boxes
        // and not to pasting in general.
        QTest::newRow("name box pastes as is") << "Producttxt" << "ctrl+v" << "-5a" << "-5a";
        QTest::newRow("name box takes a drop as is") << "Producttxt" << "drop" << "-5a" << "-5a";
    }
    void pasteAndDropFollowTheKeyRule() {
        QFETCH(QString, box);
        QFETCH(QString, how);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        openForm();
        const QByteArray name = box.toLatin1();
        QLineEdit* target = ui.box(name.constData());
        target->setFocus();
        QTRY_VERIFY(target->hasFocus());
        // The number boxes open with "0", which would otherwise mix with the pasted text or hide a
        // refusal.
        target->clear();
        QApplication::clipboard()->setText(text);
        if (how == u"ctrl+v") {
            QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
        } else if (how == u"shift+insert") {
            QTest::keyClick(target, Qt::Key_Insert, Qt::ShiftModifier);
        } else if (how == u"input method") {
            // The commit is sent as an event of its own because input methods deliver finished
            // text without key presses.
            QInputMethodEvent commit;
            commit.setCommitString(text);
            QApplication::sendEvent(target, &commit);
        } else if (how == u"menu") {
            const QPoint at = target->rect().center();
            QContextMenuEvent request(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
            QApplication::sendEvent(target, &request);
            // The popup opens asynchronously, so it is awaited before its actions are read.
            QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QAction* paste = nullptr;
            // The entry is found by the start of its translated label, since the shortcut may
            // follow in the same text.
            for (QAction* a : menu->actions())
                if (a->text().startsWith(QCoreApplication::translate("QLineEdit", "&Paste"))) paste = a;
            QVERIFY(paste);
            paste->trigger();
            menu->close();
        } else {
            // Dragged in from another program: it enters the box, moves over it and is dropped.
            QMimeData data;
            // The data stands on the stack and has to outlive the three events below, which hold a
            // pointer to it.
            data.setText(text);
            const QPoint at = target->rect().center();
            // The events follow the order of a real drag: enter, move, drop.
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &enter);
            QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &move);
            QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &drop);
        }
        QCOMPARE(target->text(), shown);
    }

    // An amount the currency type cannot hold is refused at the save, and the form keeps it.
    void amountsBeyondTheCurrencyAreRefused_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        // True for changing a product loaded from the grid, false for adding a new one. Both ways
        // of saving have to refuse.
        QTest::addColumn<bool>("loaded");
        // The currency type ends just above 922337203685477.58, so ten to the fifteenth is beyond
        // it.
        QTest::newRow("buying price of ten to the fifteenth") << "BuyingValuetxt" << "1000000000000000" << false;
        QTest::newRow("selling price beyond a double") << "SalingValuetxt" << QString(40, u'9') << false;
        QTest::newRow("hall stock") << "Availabletxt" << "1000000000000000" << false;
        QTest::newRow("discount") << "Exacttxt" << "5000000000000000.5" << false;
        // The first whole number above that end: ...477 still fits, ...478 does not.
        QTest::newRow("order limit") << "OrderLimittxt" << "922337203685478" << false;
        QTest::newRow("changing a loaded product") << "BuyingValuetxt" << "1000000000000000" << true;
    }
    void amountsBeyondTheCurrencyAreRefused() {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(bool, loaded);
        const qint64 mouse = addItem({QStringLiteral("Mouse"), printers, 0, 5.0, 10.0, 20.0, QStringLiteral("111")});
        openForm();
        if (loaded) {
            ui.search();
            ui.clickCell(1, 0);
            QCOMPARE(ui.text("Producttxt"), QStringLiteral("Mouse"));
        } else {
            fillNewProduct(QStringLiteral("Pen"), QStringLiteral("77"));
        }
        const QByteArray name = box.toLatin1();
        ui.type(name.constData(), typed);
        // Forgets messages from loading or typing, so the refusal must be the single one.
        tp->clear();
        ui.press("SaveBut");
        QCOMPARE(tp->texts(), QStringList{AmountOutOfRangeMessage()});
        QCOMPARE(tp->last().icon, MsgIcon::Critical);
        QTRY_COMPARE(QApplication::focusWidget(), ui.box(name.constData()));
        QCOMPARE(products(), 1);
        QCOMPARE(registerRows(), 0);
        // Mouse is stored in both variants, so this also shows that adding Pen did not touch it.
        QCOMPARE(db().scalar(QStringLiteral("SELECT Buying_Value FROM Products WHERE id = ?"), {mouse}).toDouble(), 10.0);
        // What the user typed stays.
        QCOMPARE(ui.text(name.constData()), typed);
        QCOMPARE(ui.text("Producttxt"), loaded ? QStringLiteral("Mouse") : QStringLiteral("Pen"));
    }

    // Totals that leave the currency range say so instead of wrapping to -922337203685477.5808.
    void listTotalsBeyondTheCurrencySaySo() {
        // Each price fits the currency, but 5e14 + 5e14 = 1e15 does not. With a stock of 1 the
        // value of a row equals its price.
        addItem({QStringLiteral("Server A"), printers, 0, 1.0, 5e14, 2.0, QStringLiteral("1")});
        addItem({QStringLiteral("Server B"), printers, 0, 1.0, 5e14, 2.0, QStringLiteral("2")});
        openForm();
        ui.search();
        QCOMPARE(ui.gridRows(), 2);
        QCOMPARE(ui.text("TQlbl"), QStringLiteral("2"));
        QCOMPARE(ui.text("TBlbl"), OutOfRangeText());
        // The totals are independent: the buying total is out of range while the selling total
        // still shows 1 x 2 + 1 x 2 = 4.
        QCOMPARE(ui.text("TSlbl"), QStringLiteral("4"));
    }

    // Buttons that show a picture and no caption: a picture of the icon theme and a tooltip.
    void pictureButtonsShowThemePictures_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("picture");
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("previous") << "PrevB" << int(ButtonPicture::Previous) << QStringLiteral("السابق");
        QTest::newRow("next") << "NextB" << int(ButtonPicture::Next) << QStringLiteral("التالي");
        QTest::newRow("label") << "ownerButton2" << int(ButtonPicture::Label) << QStringLiteral("طباعة ملصق الباركود");
        QTest::newRow("search") << "ownerButton9" << int(ButtonPicture::Search) << QStringLiteral("بحث");
        QTest::newRow("print") << "ownerButton1" << int(ButtonPicture::Print) << QStringLiteral("طباعة");
        QTest::newRow("export panel") << "ownerButton3" << int(ButtonPicture::ExportPanel) << QStringLiteral("تصدير");
        // The prefix "LogFrm." marks a button of the login window; the body cuts it off and looks
        // there instead of in the product form.
        QTest::newRow("login exit") << "LogFrm.ownerButton1" << int(ButtonPicture::Exit)
                                    << QStringLiteral("خروج من النظام");
    }
    void pictureButtonsShowThemePictures() {
        QFETCH(QString, name);
        QFETCH(int, picture);
        QFETCH(QString, toolTip);
        OwnerButton* b = nullptr;
        // Owns the login window until the end of the test, because b points to one of its
        // children.
        std::unique_ptr<LogFrm> login;
        if (name.startsWith(u"LogFrm.")) {
            login = std::make_unique<LogFrm>();
            // 7 is the length of "LogFrm.", which leaves the button's own name.
            b = login->findChild<OwnerButton*>(name.mid(7));
        } else {
            openForm();
            b = ui.button(name.toLatin1().constData());
        }
        QVERIFY(b);
        const QString themeName = ButtonPictureName(ButtonPicture(picture));
        // Without this check a missing theme picture could pass unnoticed if the button fell back
        // to another one.
        QVERIFY2(QIcon::hasThemeIcon(themeName), qPrintable(themeName + QStringLiteral(" is missing from the icon theme")));
        QVERIFY(!ButtonPictureIcon(ButtonPicture(picture)).name().isEmpty());  // the theme's, not a stand-in
        QVERIFY(b->caption().isEmpty());
        QVERIFY(!b->PictureNormal().isNull());
        QCOMPARE(b->toolTip(), toolTip);
        // The picture is drawn on the face, inside the button.
        const QRect pictureRect(b->picturePos(), b->pictureSize());
        QVERIFY(pictureRect.width() >= 12);
        QVERIFY(QRect(QPoint(0, 0), b->size()).contains(pictureRect));
        // The drawn face is cut to the picture's rectangle, so that borders and background
        // elsewhere cannot make it look filled.
        const QImage face = b->buttonImage().copy(pictureRect);
        QSet<QRgb> colours;
        for (int y = 0; y < face.height(); ++y)
            for (int x = 0; x < face.width(); ++x) colours.insert(face.pixel(x, y));
        // A picture that was set but not painted would leave an area of one colour.
        QVERIFY2(colours.size() > 1, "the picture area is blank");
    }

    // The program's windows carry its own icon.
    void windowsShowTheProgramIcon() {
        // Comes before the form is opened, so that the program icon is already set when the window
        // appears.
        UseProgramPictures();
        openForm();
        const QIcon own = ProgramIcon();
        QVERIFY(!own.pixmap(32, 32).isNull());
        // Equal cache keys mean that the form uses the application's very icon. ProgramIcon() may
        // return a separate object, so it is compared by its pixels below.
        QCOMPARE(QApplication::windowIcon().cacheKey(), ui.form->windowIcon().cacheKey());
        QCOMPARE(ui.form->windowIcon().pixmap(32, 32).toImage(), own.pixmap(32, 32).toImage());
    }

    void boxesColourAndSelectOnFocus() {
        openForm();
        QLineEdit* name = ui.box("Producttxt");
        QLineEdit* buying = ui.box("BuyingValuetxt");
        ui.type("Producttxt", QStringLiteral("Mouse"));
        // White marks the box that has the focus, here the one just typed in. It turns to the pale
        // colour once the focus moves on.
        QCOMPARE(name->palette().color(QPalette::Base), QColor(255, 255, 255));
        buying->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(buying->hasFocus());
        QCOMPARE(name->palette().color(QPalette::Base), QColor(239, 244, 248));
        // With the whole text selected, the next key replaces the 0 instead of being added to it.
        QCOMPARE(buying->selectedText(), QStringLiteral("0"));
        name->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(name->hasFocus());
        QCOMPARE(name->selectedText(), QStringLiteral("Mouse"));
    }

    void proposalOnlyForANewProduct() {
        // addItem writes no register entry, so this product does not count towards the proposal.
        const qint64 mouse = addItem({QStringLiteral("Mouse"), cables, 0, 1.0, 1.0, 2.0, QStringLiteral("111")});
        // 41 entries make the next number 42, whichever products the entries belong to.
        for (int i = 0; i < 41; ++i)
            db().exec(QStringLiteral("INSERT INTO ProNo (Inv_id, Inv_No) VALUES (?, '0000')"), {1000 + i});
        openForm();
        // Typing the barcode first: picking the group replaces it.
        ui.type("BarCodetxt", QStringLiteral("999"));
        // Picking the group overwrites the typed 999, which is why other tests type their barcode
        // after the group.
        ui.typeInList("Grouptxt", QStringLiteral("Cables"));
        QCOMPARE(ui.text("BarCodetxt"), QStringLiteral("0000042"));
        // Picking the group first: a typed barcode stays.
        ui.type("BarCodetxt", QStringLiteral("888"));
        QCOMPARE(ui.text("BarCodetxt"), QStringLiteral("888"));
        // A load never proposes.
        ui.search();
        ui.clickCell(1, 0);
        QCOMPARE(ui.text("BarCodetxt"), QStringLiteral("111"));
        QCOMPARE(ui.form->loadedProductId(), mouse);
        // After a save of changes the proposal stays off until the new button.
        ui.press("SaveBut");
        // The save of changes empties the boxes, but unlike a save of a new product it leaves the
        // proposal switched off.
        QCOMPARE(lastText(), kChanged);
        ui.type("Producttxt", QStringLiteral("Pen"));
        ui.typeInList("Grouptxt", QStringLiteral("Printers"));
        // The group was picked for what looks like a new product, yet no number is proposed.
        QCOMPARE(ui.text("BarCodetxt"), QString());
        ui.press("NewBut");
        ui.typeInList("Grouptxt", QStringLiteral("Printers"));
        // Still 42: saving changes to Mouse added nothing to the register.
        QCOMPARE(ui.text("BarCodetxt"), QStringLiteral("0000042"));
    }

    void composedBarcode_data() {
        QTest::addColumn<bool>("withSupplier");
        QTest::addColumn<int>("registerRows");
        // The running number in four digits, taken from the register's row count plus one: 41
        // gives 0042, 0 gives 0001.
        QTest::addColumn<QString>("suffix");
        QTest::newRow("supplier, 41 rows") << true << 41 << "0042";
        QTest::newRow("no supplier, empty register") << false << 0 << "0001";
    }
    void composedBarcode() {
        QFETCH(bool, withSupplier);
        QFETCH(int, registerRows);
        QFETCH(QString, suffix);
        for (int i = 0; i < registerRows; ++i)
            db().exec(QStringLiteral("INSERT INTO ProNo (Inv_id, Inv_No) VALUES (?, '0000')"), {1000 + i});
        openForm();
        ui.type("Producttxt", QStringLiteral("Pen"));
        ui.typeInList("Grouptxt", QStringLiteral("Cables"));
        if (withSupplier) ui.typeInList("Manuftxt", QStringLiteral("Acme"));
        ui.press("ownerButton6");
        // Supplier id, group id and number are joined as text, with 0 for no supplier. If the
        // group's id were 2 and the register empty, the result would be 020001.
        const QString expected = QString::number(withSupplier ? acme : 0) + QString::number(cables) + suffix;
        QCOMPARE(ui.text("BarCodetxt"), expected);
        // A supplier still on its placeholder is accepted here; a typed name that matches none is
        // refused, as the next test shows.
        QVERIFY(tp->messages.isEmpty());
        // Nothing is stored until the save, which registers the same number.
        QCOMPARE(products(), 0);
        ui.press("SaveBut");
        QCOMPARE(db().scalar(QStringLiteral("SELECT BarCode FROM Products")).toString(), expected);
        // "-- اختر --" in the supplier list is stored as no supplier.
        QCOMPARE(count(QStringLiteral("SELECT Manuf_id FROM Products")), withSupplier ? acme : 0);
        // The register gets the suffix alone, so the stored number and the tail of the barcode
        // agree.
        QCOMPARE(db().scalar(QStringLiteral("SELECT Inv_No FROM ProNo WHERE Inv_id = (SELECT id FROM Products)"))
                     .toString(),
                 suffix);
    }

    void composedBarcodeRefusals_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("supplier");
        QTest::newRow("no name") << "" << "Cables" << "";
        QTest::newRow("no group") << "Pen" << "" << "";
        // The start of a group's name is not enough, and the same holds for the supplier in the
        // next row.
        QTest::newRow("group text names none") << "Pen" << "Cab" << "";
        QTest::newRow("supplier text names none") << "Pen" << "Cables" << "Acm";
    }
    void composedBarcodeRefusals() {
        QFETCH(QString, name);
        QFETCH(QString, group);
        QFETCH(QString, supplier);
        openForm();
        ui.type("Producttxt", name);
        if (!group.isEmpty()) ui.typeInList("Grouptxt", group);
        // Typed after the group so that the proposal cannot replace it. It must survive the
        // refusal.
        ui.type("BarCodetxt", QStringLiteral("kept"));
        // An unmatched supplier stops the composing, although a plain save would store it as none.
        if (!supplier.isEmpty()) ui.typeInList("Manuftxt", supplier);
        ui.press("ownerButton6");
        QCOMPARE(tp->texts(), QStringList{QStringLiteral("من فضلك قم بتكملة جميع البيانات حتى يتم إنشاء الباركود")});
        QCOMPARE(tp->last().icon, MsgIcon::Critical);
        QCOMPARE(ui.text("BarCodetxt"), QStringLiteral("kept"));
    }

    void composedBarcodeOfALoadedProduct() {
        ProductStore store(db());
        ProductInput in;
        in.name = QStringLiteral("Registered");
        in.groupId = cables;
        in.barcode = QStringLiteral("r");
        // Six filler entries put the next number at 7, so it cannot be confused with a first one.
        for (int i = 0; i < 6; ++i) db().exec(QStringLiteral("INSERT INTO ProNo (Inv_id, Inv_No) VALUES (-1, 'x')"));
        // addProduct writes the product and its register entry together, unlike addItem below,
        // which leaves the register alone.
        const qint64 registered = store.addProduct(in).id;  // number 0007
        addItem({QStringLiteral("Unregistered"), cables, acme, 1.0, 1.0, 1.0, QStringLiteral("u")});
        openForm();
        ui.search();
        QCOMPARE(ui.cell(1, 0), QStringLiteral("Registered"));
        ui.clickCell(1, 0);
        QCOMPARE(ui.form->loadedProductId(), registered);
        // Composing uses the supplier now in the box, not the one stored with the product.
        ui.typeInList("Manuftxt", QStringLiteral("Acme"));
        ui.press("ownerButton6");
        // The product's own number 0007 is used again; a new product would get 0008.
        QCOMPARE(ui.text("BarCodetxt"), QString::number(acme) + QString::number(cables) + QStringLiteral("0007"));
        // A loaded product without a register row: nothing happens.
        ui.clickCell(2, 0);
        ui.press("ownerButton6");
        // Name, group and supplier are all present, so the missing register entry alone keeps the
        // old barcode in place.
        QCOMPARE(ui.text("BarCodetxt"), QStringLiteral("u"));
        QVERIFY(tp->messages.isEmpty());
    }

    // A product without a production date, loaded after one with a date, does not take that date:
    // the box shows today, a save keeps the product without a date, and a date the user picks is
    // saved.
    void aProductWithoutADateKeepsNone() {
        const qint64 mouse = addItem({QStringLiteral("Mouse"), printers, acme, 5.0, 10.0, 20.0, QStringLiteral("111")});
        const qint64 pad = addItem({QStringLiteral("Pad"), printers, 0, 2.0, 30.0, 45.0, QStringLiteral("222")});
        // Gives Mouse a date unlike today's, so a date left over in the box would be noticed.
        db().exec(QStringLiteral("UPDATE Products SET ExpDate = '2025-02-03', ExpDateNo = 20250203 WHERE id = ?"), {mouse});
        db().exec(QStringLiteral("UPDATE Products SET ExpDate = NULL, ExpDateNo = NULL WHERE id = ?"), {pad});
        // Joining with NULL gives NULL in SQL, so "none" is returned as soon as either column has
        // no value. A product counts as dated when both are filled.
        const auto stored = [&] {
            return db().scalar(QStringLiteral("SELECT coalesce(ExpDate || '/' || ExpDateNo, 'none') FROM Products WHERE id = ?"), {pad}).toString();
        };
        openForm();
        ui.search();
        // Returns the row counted from 1, as ui.cell expects, and 0 when the name is not listed.
        const auto rowOf = [&](const QString& name) {
            for (int row = 1; row <= ui.grid()->model()->rowCount(); ++row)
                if (ui.cell(row, 0) == name) return row;
            return 0;
        };
        const int mouseRow = rowOf(QStringLiteral("Mouse")), padRow = rowOf(QStringLiteral("Pad"));
        QVERIFY(mouseRow > 0 && padRow > 0);
        // Mouse is loaded first so that its date is in the box when Pad follows.
        ui.clickCell(mouseRow, 0);
        QCOMPARE(ui.w<QDateEdit>("ExpDate")->date(), QDate(2025, 2, 3));
        ui.clickCell(padRow, 0);
        QCOMPARE(ui.text("Producttxt"), QStringLiteral("Pad"));
        QCOMPARE(ui.w<QDateEdit>("ExpDate")->date(), Platform::instance().today());
        // An unrelated change. The save must not take today's date from the box along with it.
        ui.type("Availabletxt", QStringLiteral("3"));
        ui.press("SaveBut");
        QCOMPARE(lastText(), kChanged);
        QCOMPARE(stored(), QStringLiteral("none"));

        // The save left the form in new entry, so both products are loaded again in the same order
        // before a date is picked.
        ui.clickCell(mouseRow, 0);
        ui.clickCell(padRow, 0);
        ui.w<QDateEdit>("ExpDate")->setDate(QDate(2026, 4, 1));
        ui.press("SaveBut");
        QCOMPARE(stored(), QStringLiteral("2026-04-01/20260401"));
    }

    // The calendar of a product, worked as a user does: a day picked, by a click or by Enter, dates
    // a product that had none, the day shown (today, which the box already held) as any other.
    // Left with Esc, also after its arrows moved the box, it changes nothing: an undated product
    // stays undated, a dated one keeps its date, and the box shows again what it showed.
    void theCalendarDatesOnlyAPickedDay_data() {
        QTest::addColumn<QString>("before");  // the product's date, "none" for none
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QDate>("shown");  // the box's date once the calendar is closed
        QTest::addColumn<QString>("stored");
        // today equals the clock set in init, which is also what the box shows for an undated
        // product.
        const QDate today(2026, 5, 17), weekLater(2026, 5, 24), dated(2025, 2, 3);
        // The box's date does not change in this case, so comparing dates before and after could
        // not tell that a day was picked.
        QTest::newRow("today, the day shown, clicked") << "none" << QStringList{"click"} << today
                                                        << QStringLiteral("2026-05-17/20260517");
        // The Down key moves one row in the month, which is seven days: 17 May becomes 24 May.
        QTest::newRow("a week later, clicked") << "none" << QStringList{"down", "click"} << weekLater
                                               << QStringLiteral("2026-05-24/20260524");
        QTest::newRow("a week later, Enter") << "none" << QStringList{"down", "enter"} << weekLater
                                             << QStringLiteral("2026-05-24/20260524");
        QTest::newRow("today, Enter") << "none" << QStringList{"enter"} << today << QStringLiteral("2026-05-17/20260517");
        // The arrows carry the box to 31 May first; Esc has to bring it back to 17 May and leave
        // the columns empty.
        QTest::newRow("arrows, then Esc") << "none" << QStringList{"down", "down", "esc"} << today << QStringLiteral("none");
        QTest::newRow("Esc at once") << "none" << QStringList{"esc"} << today << QStringLiteral("none");
        QTest::newRow("dated product, arrows, then Esc")
            << "2025-02-03" << QStringList{"down", "esc"} << dated << QStringLiteral("2025-02-03/20250203");
    }
    void theCalendarDatesOnlyAPickedDay() {
        QFETCH(QString, before);
        QFETCH(QStringList, steps);
        QFETCH(QDate, shown);
        QFETCH(QString, stored);
        const qint64 pad = addItem({QStringLiteral("Pad"), printers, 0, 2.0, 30.0, 45.0, QStringLiteral("222")});
        // For a dated product the number is the date without its dashes: 2025-02-03 gives
        // 20250203.
        if (before == u"none")
            db().exec(QStringLiteral("UPDATE Products SET ExpDate = NULL, ExpDateNo = NULL WHERE id = ?"), {pad});
        else
            db().exec(QStringLiteral("UPDATE Products SET ExpDate = ?, ExpDateNo = ? WHERE id = ?"),
                      {before, QString(before).remove(u'-').toLongLong(), pad});
        openForm();
        ui.search();
        QCOMPARE(ui.cell(1, 0), QStringLiteral("Pad"));
        ui.clickCell(1, 0);
        auto* box = ui.w<QDateEdit>("ExpDate");
        // Without a stored date the box opens on the fixed today, so its text alone does not show
        // whether the product has one.
        const QDate opened = before == u"none" ? QDate(2026, 5, 17) : QDate::fromString(before, Qt::ISODate);
        QCOMPARE(box->date(), opened);
        // The box's drop-down arrow opens the calendar on the day shown.
        QCalendarWidget* calendar = tirvex::test::dropDownCalendar(box);
        QTRY_VERIFY(calendar->isVisible());
        QCOMPARE(calendar->locale().language(), QLocale::Arabic);
        QVERIFY(calendar->isRightToLeft());
        // It looks as every other date box's calendar does: no week numbers, as wide.
        QCOMPARE(calendar->verticalHeaderFormat(), QCalendarWidget::NoVerticalHeader);
        // A plain date box prepared with the same speakArabic call serves as the measure for the
        // width.
        QDateEdit other;
        other.setCalendarPopup(true);
        // The width depends on the font, so it is copied before the two are compared.
        other.calendarWidget()->setFont(calendar->font());
        speakArabic(other.calendarWidget());
        QCOMPARE(calendar->sizeHint().width(), other.calendarWidget()->sizeHint().width());
        // The calendar's days are drawn by an inner table view, which is the widget that must
        // receive the keys and clicks.
        auto* days = calendar->findChild<QTableView*>();
        QVERIFY(days);
        for (const QString& step : steps) {
            if (step == u"down") {
                QTest::keyClick(days, Qt::Key_Down);
                // The arrows move the box's date as they go.
                QCOMPARE(box->date(), calendar->selectedDate());
            }
            if (step == u"enter") QTest::keyClick(days, Qt::Key_Return);
            if (step == u"esc") QTest::keyClick(days, Qt::Key_Escape);
            // The click lands on the current cell, the day reached by the arrows, or the opening
            // day if none were pressed.
            if (step == u"click")
                QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, days->visualRect(days->currentIndex()).center());
        }
        // Enter, Esc and a click all have to close the calendar; this may take a moment.
        QTRY_VERIFY(!calendar->isVisible());
        QCOMPARE(box->date(), shown);
        // The box shows the date with slashes, while the database keeps it with dashes.
        QCOMPARE(box->text(), shown.toString(QStringLiteral("yyyy/MM/dd")));
        // Nothing else was changed, so what is stored in the date columns depends on the calendar
        // alone.
        ui.press("SaveBut");
        QCOMPARE(lastText(), kChanged);
        QCOMPARE(db().scalar(QStringLiteral("SELECT coalesce(ExpDate || '/' || ExpDateNo, 'none') FROM Products WHERE id = ?"), {pad})
                     .toString(),
                 stored);
    }

    void savesChangesOfALoadedProduct() {
        const qint64 mouse = addItem({QStringLiteral("Mouse"), printers, acme, 5.0, 10.0, 20.0, QStringLiteral("111")});
        addItem({QStringLiteral("Keyboard"), printers, 0, 2.0, 30.0, 45.0, QStringLiteral("222")});
        // Values unlike the defaults, so each box filled below must have been loaded from the row.
        db().exec(QStringLiteral("UPDATE Products SET ExpChk = 1, ExpDate = '2025-02-03', ExpDateNo = 20250203, "
                                 "ReAmount = 1.5, OrderLimit = 4, schk = 1 WHERE id = ?"),
                  {mouse});
        openForm();
        ui.search();
        // The list is sorted by product name, which puts Keyboard in row 1 and Mouse in row 2.
        QCOMPARE(ui.cell(2, 0), QStringLiteral("Mouse"));
        ui.clickCell(2, 0);
        QCOMPARE(ui.text("Producttxt"), QStringLiteral("Mouse"));
        QCOMPARE(ui.text("Availabletxt"), QStringLiteral("5"));
        // Prices are loaded with two decimals, while the stock above and the discount below keep
        // their short form.
        QCOMPARE(ui.text("BuyingValuetxt"), QStringLiteral("10.00"));
        QCOMPARE(ui.text("SalingValuetxt"), QStringLiteral("20.00"));
        QCOMPARE(ui.text("Exacttxt"), QStringLiteral("1.5"));
        QCOMPARE(ui.text("OrderLimittxt"), QStringLiteral("4"));
        QCOMPARE(ui.text("Grouptxt"), QStringLiteral("Printers"));
        QCOMPARE(ui.text("Manuftxt"), QStringLiteral("Acme"));
        QVERIFY(ui.w<QCheckBox>("schk")->isChecked());
        QVERIFY(ui.w<QCheckBox>("addvaluetax")->isChecked());
        QCOMPARE(ui.w<QDateEdit>("ExpDate")->date(), QDate(2025, 2, 3));
        QVERIFY(ui.button("DelButton")->isEnabled());
        QVERIFY(ui.button("AllBut")->isVisible());
        QCOMPARE(session().CurrentProductId, mouse);

        // Renaming to another product's name is accepted; another product's barcode is not.
        ui.type("Producttxt", QStringLiteral("Keyboard"));
        ui.type("BarCodetxt", QStringLiteral("222"));
        ui.press("SaveBut");
        // The barcode is the single complaint: on a save of changes the name is not checked
        // against other products, though it is for a new one.
        QCOMPARE(tp->texts(), QStringList{QStringLiteral("عفواً الباركود 222 موجود مسبقا !!!")});
        ui.type("BarCodetxt", QStringLiteral("111"));
        ui.type("Availabletxt", QStringLiteral("9"));
        ui.tick("addvaluetax", false);
        ui.w<QDateEdit>("ExpDate")->setDate(QDate(2026, 4, 1));
        ui.press("SaveBut");
        QCOMPARE(lastText(), kChanged);
        Query q = db().query(QStringLiteral("SELECT Product, Available, ExpChk, ExpDate, ExpDateNo FROM Products WHERE id = ?"));
        // Parameters are bound from 1, while the result columns below are read from 0.
        q.bind(1, mouse);
        QVERIFY(q.next());
        QCOMPARE(q.toText(0), QStringLiteral("Keyboard"));
        QCOMPARE(q.toDouble(1), 9.0);
        QCOMPARE(q.toInt(2), 0);
        QCOMPARE(q.toText(3), QStringLiteral("2026-04-01"));
        QCOMPARE(q.toInt(4), 20260401);
        // A number is registered when a product is added, not when it is changed.
        QCOMPARE(registerRows(), 0);
        // The grid row shows the stored values; the totals are not recomputed.
        QCOMPARE(ui.cell(2, 0), QStringLiteral("Keyboard"));
        QCOMPARE(ui.cell(2, 1), QStringLiteral("9"));
        // Model row 1 is the grid's second row, so the saved product stays the current one, with
        // the barcode column selected.
        QCOMPARE(ui.grid()->currentIndex(), ui.grid()->model()->index(1, 4));
        // 5 + 2 from the search. With the new stock of 9 a fresh total would be 11.
        QCOMPARE(ui.text("TQlbl"), QStringLiteral("7"));
        // The form is back in new entry.
        QVERIFY(!ui.form->isEditing());
        QVERIFY(!ui.button("DelButton")->isEnabled());
        QCOMPARE(ui.text("Producttxt"), QString());
    }

    // Of two groups of one name (an old database), a product loaded and saved stays in its own.
    void aLoadedProductKeepsItsOwnOfNamesakeGroups() {
        // With the group from init this makes three of the same name, so the name alone cannot
        // tell them apart.
        addGroup(QStringLiteral("Printers"));
        const qint64 twin = addGroup(QStringLiteral("Printers"));
        const qint64 ink = addItem({QStringLiteral("Ink"), printers, acme, 5.0, 10.0, 20.0, QStringLiteral("111")});
        const qint64 toner = addItem({QStringLiteral("Toner"), twin, acme, 5.0, 10.0, 20.0, QStringLiteral("222")});
        openForm();
        for (const auto& [name, group] : {std::pair{QStringLiteral("Ink"), printers}, std::pair{QStringLiteral("Toner"), twin}}) {
            ui.search();
            // Stops at the wanted name or at the last row. The check of the name box after the
            // click catches a row that was not found.
            int row = 1;
            while (row < ui.gridRows() && ui.cell(row, 0) != name) ++row;
            ui.clickCell(row, 0);
            QCOMPARE(ui.text("Producttxt"), name);
            // The shown text would be the same for every twin, so the id behind the entry is
            // compared.
            QCOMPARE(ui.w<EntryList>("Grouptxt")->selectedId(), group);
            ui.type("Availabletxt", QStringLiteral("7"));
            ui.press("SaveBut");
            QCOMPARE(lastText(), kChanged);
        }
        QCOMPARE(count(QStringLiteral("SELECT Group_id FROM Products WHERE id = ?"), {ink}), printers);
        QCOMPARE(count(QStringLiteral("SELECT Group_id FROM Products WHERE id = ?"), {toner}), twin);
    }

    void rightsRefusals_data() {
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("action");
        // The names are rights: Check5_1 for saving a new product, Check5_2 for changing one and
        // Check5_3 for deleting one.
        QTest::newRow("save new") << "Check5_1" << "new";
        QTest::newRow("save changes") << "Check5_2" << "change";
        QTest::newRow("delete") << "Check5_3" << "delete";
        QTest::newRow("no rights row at all") << "" << "delete";
    }
    void rightsRefusals() {
        QFETCH(QString, refused);
        QFETCH(QString, action);
        const qint64 mouse = addItem({QStringLiteral("Mouse"), printers, 0, 5.0, 10.0, 20.0, QStringLiteral("111")});
        if (refused.isEmpty()) {
            // Inserted directly, with no entry for rights. Having none must count as having no
            // permission.
            db().exec(QStringLiteral("INSERT INTO Staff (First_Name, Last_Name, UserName, Pwd, Active, Admin) "
                                     "VALUES ('a', 'b', 'norow', '', 1, 0)"));
            // Read straight after the insert, before another insert could change it.
            session().CurrentStaffId = db().lastInsertId();
        } else {
            session().CurrentStaffId = addStaffWithout({refused});
        }
        // If the delete question were asked, it would be answered with yes, so a missing check of
        // the right would really delete Mouse.
        tp->defaultAnswer = MsgAnswer::Yes;
        openForm();
        if (action == u"new") {
            fillNewProduct(QStringLiteral("Pen"), QStringLiteral("5"));
            ui.press("SaveBut");
        } else {
            ui.search();
            ui.clickCell(1, 0);
            if (action == u"change") {
                ui.type("Producttxt", QStringLiteral("Changed"));
                ui.press("SaveBut");
            } else {
                ui.press("DelButton");
            }
        }
        // The refusal is the single message: the right is checked before the delete question is
        // asked.
        QCOMPARE(tp->texts(), QStringList{kNoRight});
        QCOMPARE(tp->last().icon, MsgIcon::Critical);
        QCOMPARE(products(), 1);
        QCOMPARE(db().scalar(QStringLiteral("SELECT Product FROM Products WHERE id = ?"), {mouse}).toString(),
                 QStringLiteral("Mouse"));
        QCOMPARE(registerRows(), 0);
    }

    void deleteAsksAndKeepsTheRegister_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("yes") << int(MsgAnswer::Yes) << true;
        QTest::newRow("no") << int(MsgAnswer::No) << false;
    }
    void deleteAsksAndKeepsTheRegister() {
        QFETCH(int, answer);
        QFETCH(bool, deleted);
        // Both products are saved through the form, not with addItem, so that each gets a register
        // entry.
        openForm();
        fillNewProduct(QStringLiteral("Mouse"), QStringLiteral("1"));
        ui.press("SaveBut");
        fillNewProduct(QStringLiteral("Pen"), QStringLiteral("2"));
        ui.press("SaveBut");
        QCOMPARE(ui.gridRows(), 2);
        ui.clickCell(1, 0);
        QCOMPARE(ui.text("Producttxt"), QStringLiteral("Mouse"));
        tp->clear();
        // Answers are queued before the press, because the question is asked and answered while
        // the button is being handled.
        tp->answers.push_back(MsgAnswer(answer));
        ui.press("DelButton");
        QCOMPARE(tp->messages.first().text, QStringLiteral("هل تريد حذف هذا السجل ؟"));
        QCOMPARE(tp->messages.first().icon, MsgIcon::Question);
        QCOMPARE(tp->messages.first().buttons, MsgButtons::YesNo);
        QCOMPARE(products(), deleted ? 1 : 2);
        // The register keeps both entries whatever the answer. Numbers are derived from its row
        // count, so removing one would give a number out twice.
        QCOMPARE(registerRows(), 2);
        if (!deleted) {
            // After "no" the question stays the only message and the product stays loaded.
            QCOMPARE(tp->messages.size(), 1);
            QCOMPARE(ui.text("Producttxt"), QStringLiteral("Mouse"));
            return;
        }
        QCOMPARE(tp->messages.last().text, kDeleted);
        QCOMPARE(tp->messages.last().icon, MsgIcon::Information);
        QCOMPARE(ui.text("Producttxt"), QString());
        QVERIFY(!ui.button("DelButton")->isEnabled());
        // The search ran again: the deleted row is gone from the grid.
        QCOMPARE(ui.gridRows(), 1);
        QCOMPARE(ui.cell(1, 0), QStringLiteral("Pen"));
        // The next number still counts the deleted product's row.
        fillNewProduct(QStringLiteral("Cable"), QStringLiteral("3"));
        ui.press("SaveBut");
        // One product is left, but two register entries plus one give 0003.
        QCOMPARE(db().scalar(QStringLiteral("SELECT Inv_No FROM ProNo WHERE Inv_id = "
                                            "(SELECT id FROM Products WHERE Product = 'Cable')"))
                     .toString(),
                 QStringLiteral("0003"));
    }

    void deleteWithoutSearchFieldKeepsTheGrid() {
        addItem({QStringLiteral("Mouse"), printers, 0, 5.0, 10.0, 20.0, QStringLiteral("111")});
        openForm();
        ui.search();
        ui.clickCell(1, 0);
        // With no search field chosen the list cannot be searched again after the delete.
        ui.pick("SearchFieldtxt", kChoose);
        tp->answers.push_back(MsgAnswer::Yes);
        ui.press("DelButton");
        QCOMPARE(products(), 0);
        // The row is already gone from Products, but the grid still shows what the last search
        // found.
        QCOMPARE(ui.cell(1, 0), QStringLiteral("Mouse"));
    }

    void searchAfterLoadTurnsTheSaveIntoAnAdd() {
        const qint64 mouse = addItem({QStringLiteral("Mouse"), printers, 0, 5.0, 10.0, 20.0, QStringLiteral("111")});
        openForm();
        ui.search();
        ui.clickCell(1, 0);
        // Ends the editing state without emptying the boxes.
        ui.search();
        // The boxes still show the product, the save treats it as new, the delete still deletes it.
        QCOMPARE(ui.text("Producttxt"), QStringLiteral("Mouse"));
        QVERIFY(ui.button("DelButton")->isEnabled());
        ui.press("SaveBut");
        // The name now collides with the product's own row, because the save runs the checks of a
        // new product.
        QCOMPARE(lastText(), QStringLiteral("عفواً الصنف Mouse موجود مسبقا !!!"));
        tp->answers.push_back(MsgAnswer::Yes);
        ui.press("DelButton");
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Products WHERE id = ?"), {mouse}), 0);
    }

    void failedSaveKeepsWhatWasTyped() {
        openForm();
        // Makes the register insert fail during the save, after the checks have passed.
        db().exec(QStringLiteral("CREATE TRIGGER no_register BEFORE INSERT ON ProNo BEGIN "
                                 "SELECT RAISE(ABORT, 'register locked'); END"));
        fillNewProduct(QStringLiteral("Mouse"), QStringLiteral("1"));
        ui.press("SaveBut");
        // The form shows its general text for a refused database action, not the words raised by
        // the trigger.
        QCOMPARE(tp->texts(), QStringList{kDatabaseRefusedText});
        QCOMPARE(tp->last().icon, MsgIcon::Critical);
        // Product and register entry stand or fall together: no product remains without its
        // number.
        QCOMPARE(products(), 0);
        QCOMPARE(ui.text("Producttxt"), QStringLiteral("Mouse"));
        QCOMPARE(ui.text("Grouptxt"), QStringLiteral("Printers"));
    }

    void groupButtonReloadsTheGroupList() {
        addItem({QStringLiteral("Mouse"), printers, 0, 5.0, 10.0, 20.0, QStringLiteral("111")});
        openForm();
        // Without the groups window the button says so and changes nothing.
        ui.press("ownerButton7");
        QCOMPARE(tp->texts(), QStringList{QStringLiteral("هذه النافذة غير متاحة بعد")});
        int opened = 0;
        // Stands in for the groups window: it counts its calls and adds a group, as a user might
        // there.
        ProductsFrm::links().groupWindow = [&] {
            ++opened;
            addGroup(QStringLiteral("Added"));
        };
        ui.search();
        ui.clickCell(1, 0);
        QCOMPARE(ui.text("Grouptxt"), QStringLiteral("Printers"));
        ui.press("ownerButton7");
        QCOMPARE(opened, 1);
        // Greater than 0, since index 0 is the placeholder; findText gives -1 for a text that is
        // not there.
        QVERIFY(ui.list("Grouptxt")->findText(QStringLiteral("Added")) > 0);
        // The search list is left as it was filled at opening.
        QCOMPARE(ui.list("SearchGrouptxt")->findText(QStringLiteral("Added")), -1);
        // The loaded product's group has to be chosen again.
        QCOMPARE(ui.text("Grouptxt"), kChoose);
        tp->clear();
        ui.press("SaveBut");
        // Saving is refused although the product had a group when it was loaded, so the old group
        // is not kept silently.
        QCOMPARE(lastText(), QStringLiteral("من فضلك قم باختيار المجموعة"));
    }

    void labelButtonHandsOverBarcodeAndCaption() {
        openForm();
        QString barcode, caption;
        int shown = 0;
        // An empty barcode box does nothing.
        ui.press("ownerButton2");
        QVERIFY(tp->messages.isEmpty());
        ui.type("Producttxt", QStringLiteral("Mouse"));
        ui.type("SalingValuetxt", QStringLiteral("25"));
        ui.type("BarCodetxt", QStringLiteral("0000001"));
        ui.press("ownerButton2");
        // With a barcode present but no designer linked, the button reports that the window is
        // unavailable.
        QCOMPARE(tp->texts(), QStringList{QStringLiteral("هذه النافذة غير متاحة بعد")});
        ProductsFrm::links().labelDesigner = [&](const QString& b, const QString& name, const QString& price) {
            ++shown;
            barcode = b;
            caption = name + QStringLiteral(" - ") + price;
        };
        // Set by hand to show that the new button clears it.
        session().AutoLabelPrint = true;
        ui.press("NewBut");
        QVERIFY(!session().AutoLabelPrint);
        // The new button also emptied the boxes, so they are filled again, the barcode last.
        ui.type("Producttxt", QStringLiteral("Mouse"));
        ui.type("SalingValuetxt", QStringLiteral("25"));
        ui.type("BarCodetxt", QStringLiteral("0000001"));
        ui.press("ownerButton2");
        QCOMPARE(shown, 1);
        QCOMPARE(barcode, QStringLiteral("0000001"));
        // The price was typed as 25 and is handed over as the box shows it after being left, with
        // two decimals.
        QCOMPARE(caption, QStringLiteral("Mouse - 25.00"));
    }

    void serialAndStocktakingButtons() {
        addItem({QStringLiteral("Mouse"), printers, 0, 5.0, 10.0, 20.0, QStringLiteral("111")});
        int serials = 0, stocktaking = 0;
        ProductsFrm::links().serialList = [&] { ++serials; };
        ProductsFrm::links().stocktaking = [&] { ++stocktaking; };
        openForm();
        ui.press("ownerButton10");
        // Stocktaking opens without a loaded product; the serial number button appears after a
        // product has been picked from the grid.
        QCOMPARE(stocktaking, 1);
        ui.search();
        ui.clickCell(1, 0);
        QVERIFY(ui.button("AllBut")->isVisible());
        ui.press("AllBut");
        QCOMPARE(serials, 1);
        QCOMPARE(ui.button("AllBut")->caption(), QStringLiteral("Serial No."));
    }

    void listToolsAreInPlace() {
        openForm();
        // These are looked up by name and must be visible and enabled straight after opening,
        // before a search.
        for (const char* name : {"ownerButton1", "ExprtDataBut", "ownerButton8", "ownerButton14", "ownerButton15",
                                 "ownerButton10"}) {
            OwnerButton* b = ui.button(name);
            QVERIFY2(b->isVisible() && b->isEnabled(), name);
        }
        QCOMPARE(ui.button("ExprtDataBut")->caption(), QStringLiteral("Export to print Barcode"));
        QCOMPARE(ui.button("ownerButton10")->caption(), QStringLiteral("جرد المخزن"));
    }
};

// As the class is declared in this .cpp, the .moc include below has to stay for its slots to be
// found and run.
QTEST_MAIN(TestProductsForm)
#include "test_products_form.moc"
