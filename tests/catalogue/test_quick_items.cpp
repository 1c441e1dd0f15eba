// The quick item window worked as a user works it: typing, picking, pressing its buttons, then
// looking at Products and ProNo, the list, the printout, the export files and the label.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <ZXing/ReadBarcode.h>

#include "CatalogueFixture.h"
#include "Tools.h"
#include "catalogue/Pro2Frm.h"
#include "catalogue/ProductStore.h"
#include "core/Barcode.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

// The message texts are compared whole, so a changed word in the window shows up as a failing
// test.
const QString kNoRight = QStringLiteral("عفواً ليس لديك صلاحية");
const QString kSaved = QStringLiteral("تم حفظ البيانات");
const QString kChanged = QStringLiteral("تم تعديل البيانات");
const QString kDeleted = QStringLiteral("تم حذف السجل");
const QString kChoose = QStringLiteral("-- اختر --");
const QString kIncomplete = QStringLiteral("من فضلك قم بتكملة جميع البيانات حتى يتم إنشاء الباركود");

// Every column of a Products row as text, NULL for a null: what the window wrote and what it left.
QStringList productRow(qint64 id) {
    // The order of the columns is the order of the expected lists: the first nine are the ones
    // this window writes, the other ten belong to other windows. The name Group is quoted because
    // it is an SQL keyword.
    Query q = db().query(QStringLiteral(
        "SELECT Product, Available, ExactQ, Buying_Value, Selling_Value, BarCode, Group_id, Manuf_id, OrderLimit, "
        "ReAmount, schk, ExpChk, ExpDate, ExpDateNo, LastSold, LastSoldNo, Location, Selling_Value2, \"Group\" "
        "FROM Products WHERE id = ?"));
    // Parameters are counted from 1 here, while the result columns below are counted from 0.
    q.bind(1, id);
    QStringList cells;
    // A product that does not exist gives an empty list, which cannot be mistaken for a row of
    // nulls.
    if (!q.next()) return cells;
    // The 19 must match the number of columns selected above.
    for (int c = 0; c < 19; ++c) cells << (q.isNull(c) ? QStringLiteral("NULL") : q.value(c).toString());
    return cells;
}

// Brings the register to a given number of rows, since new numbers follow from how many rows it
// has. The ids start at 100001, well away from the products a test adds, and the stored number x
// cannot pass for a real one.
void fillRegister(qint64 rows) {
    // The recursive query yields its first row before it tests the limit, so a request for 0 rows
    // would still insert one.
    if (rows <= 0) return;
    db().exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                             "INSERT INTO ProNo (Inv_id, Inv_No) SELECT 100000 + i, 'x' FROM n"),
              {rows});
}

// For tests that need a known group id, because composed barcodes contain it.
qint64 addGroupWithId(qint64 id, const QString& name) {
    db().exec(QStringLiteral("INSERT INTO Products_Group (id, Groupt) VALUES (?, ?)"), {id, name});
    return id;
}

// An id of 0 leaves the numbering to the table; any positive id is stored as given, for barcodes
// that must begin with a known digit.
qint64 addOrigin(const QString& name, qint64 id = 0) {
    if (id > 0)
        db().exec(QStringLiteral("INSERT INTO Manuf (id, Manuf) VALUES (?, ?)"), {id, name});
    else
        db().exec(QStringLiteral("INSERT INTO Manuf (Manuf) VALUES (?)"), {name});
    return db().lastInsertId();
}

// Reads a Code 128 symbol back from an image, or returns an empty string when none is found.
QString zxingRead(const QImage& image) {
    // One byte per pixel is the layout the Lum view expects. The view only points into this
    // image's memory, so the image must stay alive until the reading is done.
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    // The row length in bytes is passed on because QImage pads its rows to a multiple of four
    // bytes, so it can be larger than the width.
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                int(gray.bytesPerLine()));
    // Limited to Code 128, so a symbol drawn in another code counts as not read.
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::Code128);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    return result.isValid() ? QString::fromStdWString(result.text()) : QString();
}

}  // namespace

// Works the quick item window through real key presses and mouse clicks, then checks what it left
// behind: table rows, messages, the grid, files and label images. Each test has its own database
// and a staff member with all rights; tests about refusals swap in one who lacks a single right.
// The helpers find controls by object name, so renaming a control in the window breaks them.
class TestQuickItems : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    // Borrowed from platform and valid until cleanup() releases it.
    TestPlatform* tp = nullptr;
    // Owned by the form registry, not by the test. It is set by open() and cleared in cleanup()
    // once the forms are unloaded.
    Pro2Frm* form = nullptr;
    // One directory for the whole run, removed with the test object; the tests use different file
    // names in it.
    QTemporaryDir out;
    qint64 printers = 0, cables = 0;

    // Finds a control by type and object name. A missing one ends the whole run with its name, so
    // callers can use the result without a null check.
    template <class T>
    T* w(const char* name) const {
        T* found = form->findChild<T*>(QLatin1String(name));
        if (!found) qFatal("no control %s", name);
        return found;
    }
    QLineEdit* box(const char* name) const { return w<QLineEdit>(name); }
    // Reads either kind of control by name: a combo box gives its current text, and any other name
    // is taken as a line edit. A name that is neither ends the run inside box().
    QString text(const char* name) const {
        if (auto* c = form->findChild<QComboBox*>(QLatin1String(name))) return c->currentText();
        return box(name)->text();
    }

    // Shows the window through the form registry and waits until it is active, because focus and
    // key tests depend on that. The platform's record is cleared last, so messages count from
    // here.
    void open() {
        forms().show<Pro2Frm>(ShowMode::Window);
        form = forms().loaded<Pro2Frm>();
        QVERIFY(form);
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
        tp->clear();
    }
    // Replaces the text as a user would, so the window's key filters and change handlers run. An
    // empty value has no keys to send, so Backspace removes the selected text instead.
    void type(const char* name, const QString& value) {
        QLineEdit* b = box(name);
        b->setFocus();
        b->selectAll();
        if (value.isEmpty())
            QTest::keyClick(b, Qt::Key_Backspace);
        else
            typeKeys(b, value);
    }
    // Steps through the list with the arrow keys, one entry per key, so the window reacts as it
    // does to a user. The entries in between are selected on the way, and their handlers run as
    // well.
    void pick(const char* name, const QString& entry) {
        auto* c = w<QComboBox>(name);
        // Matches the whole entry with its case; a wrong name fails here and not as a loop that
        // never reaches its target.
        const int target = c->findText(entry, Qt::MatchExactly | Qt::MatchCaseSensitive);
        QVERIFY2(target >= 0, qPrintable(entry));
        c->setFocus();
        while (c->currentIndex() < target) QTest::keyClick(c, Qt::Key_Down);
        while (c->currentIndex() > target) QTest::keyClick(c, Qt::Key_Up);
    }
    void press(const char* name) { QTest::mouseClick(w<OwnerButton>(name), Qt::LeftButton); }
    QTableView* grid() const { return w<QTableView>("FG"); }
    int gridRows() const { return grid()->model()->rowCount(); }
    // Rows are counted from 1, as the window counts them, and columns from 0, as the model does.
    QString cell(int row, int column) const { return grid()->model()->index(row - 1, column).data().toString(); }
    // Scrolls first, since a row outside the visible part has a rectangle that a click on the
    // viewport would miss.
    void clickRow(int row) {
        const QModelIndex index = grid()->model()->index(row - 1, 0);
        grid()->scrollTo(index);
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualRect(index).center());
    }
    // Lists by name with the field "المنتج" and no other condition.
    void searchAll(const QString& prefix = QString()) {
        // An empty prefix lists all products by name. The other search controls are left as they
        // are, so a test can set them beforehand.
        pick("SearchFieldtxt", QStringLiteral("المنتج"));
        type("SearchValuetxt", prefix);
        press("ownerButton9");
    }
    qint64 products() { return count(QStringLiteral("SELECT COUNT(*) FROM Products")); }

private slots:
    // Runs before each test and each data row, so product ids start afresh and the register is
    // empty.
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        // An empty list of refusals gives a staff member who lacks no right, so tests that are not
        // about rights never meet a refusal.
        session().CurrentStaffId = addStaffWithout({});
        // The links are shared by the whole program and not held by a window, so one test's
        // designer would otherwise stay in place for the next.
        ProductsFrm::links() = {};
        printers = addGroup(QStringLiteral("Printers"));
        cables = addGroup(QStringLiteral("Cables"));
    }
    void cleanup() {
        // Windows go first, while the database and platform they work on still exist.
        unloadAllForms();
        form = nullptr;
        // A test may have set a function that refers to its own local variables; these are gone by
        // now, so it must not stay reachable.
        ProductsFrm::links() = {};
        platform.reset();
        folder.reset();
    }

    void openingState() {
        // Added only to show that the lists leave it out.
        addGroup(QStringLiteral("Other"));
        addOrigin(QStringLiteral("China"));
        open();
        QCOMPARE(form->windowTitle(), QStringLiteral("ادخال صنف جديد"));
        for (const char* name : {"BuyingValuetxt", "SalingValuetxt", "Availabletxt", "OrderLimittxt"})
            QCOMPARE(text(name), QStringLiteral("0"));
        // Asks for the control's own hidden flag, which does not depend on whether its parents are
        // shown.
        QVERIFY(box("Exacttxt")->isHidden());
        QVERIFY(!w<OwnerButton>("DelButton")->isEnabled());
        QVERIFY(!grid()->isEnabled());
        QVERIFY(w<QGroupBox>("ExportFrm")->isHidden());
        QVERIFY(!w<OwnerButton>("ownerButton3")->isHidden());
        // The groups in the table's order, "Other" left out; the same list on the search panel.
        for (const char* list : {"Grouptxt", "SearchGrouptxt"}) {
            auto* c = w<QComboBox>(list);
            QCOMPARE(c->count(), 3);
            QCOMPARE(c->itemText(0), kChoose);
            QCOMPARE(c->itemText(1), QStringLiteral("Printers"));
            QCOMPARE(c->itemText(2), QStringLiteral("Cables"));
        }
        // Entry 0 is the one for no choice, so the first supplier is entry 1.
        QCOMPARE(w<QComboBox>("Manuftxt")->itemText(1), QStringLiteral("China"));
        QCOMPARE(w<OwnerButton>("ownerButton9")->toolTip(), QStringLiteral("بحث"));
        QCOMPARE(w<OwnerButton>("ownerButton1")->toolTip(), QStringLiteral("Print"));
        QCOMPARE(w<OwnerButton>("ownerButton3")->toolTip(), QStringLiteral("Export as "));
        QCOMPARE(w<OwnerButton>("ownerButton2")->toolTip(), QStringLiteral("الباركود"));
    }

    // Enter walks the entry boxes in their order; number boxes take digits and points only.
    void keyboard() {
        open();
        // The starting point of the walk; each Return goes to whichever box then has the focus, so
        // one wrong step fails at its own place in the order.
        box("Producttxt")->setFocus();
        const char* order[] = {"Availabletxt", "Grouptxt", "BuyingValuetxt", "SalingValuetxt", "Manuftxt",
                               "OrderLimittxt", "BarCodetxt"};
        for (const char* next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(next));
        }
        // The comma, the minus sign and the letter are dropped as they are typed: 1, 2, 5, the
        // point and 5 remain.
        type("Availabletxt", QStringLiteral("1,2-5.a5"));
        QCOMPARE(text("Availabletxt"), QStringLiteral("125.5"));
        // An emptied price box is filled when the focus leaves it, so the check comes after moving
        // on to the next box.
        type("BuyingValuetxt", QString());
        box("SalingValuetxt")->setFocus();
        QCOMPARE(text("BuyingValuetxt"), QStringLiteral("0.00"));
    }

    // ---- numbering and generated barcodes -------------------------------------------------------

    void numbering_data() {
        // With n rows in the register the proposal is n + 1 in seven digits. The composed barcode
        // joins the origin's id, or 0 without one, the group's id and the last four digits of n +
        // 1; those four digits are also what the register stores.
        QTest::addColumn<int>("registerRows");
        QTest::addColumn<qint64>("origin");  // 0: "-- اختر --"
        QTest::addColumn<qint64>("group");
        QTest::addColumn<QString>("proposal");
        QTest::addColumn<QString>("composed");
        QTest::addColumn<QString>("registered");
        QTest::newRow("empty register, no origin, group 7") << 0 << qint64(0) << qint64(7) << "0000001" << "070001" << "0001";
        // The parts are 3, 12 and 0042, from 41 rows plus one, and they join to 3120042.
        QTest::newRow("origin 3, group 12, 41 rows") << 41 << qint64(3) << qint64(12) << "0000042" << "3120042" << "0042";
        // The next number is 10000. The seven-digit proposal shows it whole, but its last four
        // digits are 0000.
        QTest::newRow("9999 rows wrap") << 9999 << qint64(0) << qint64(7) << "0010000" << "070000" << "0000";
        // The next number is 10001, so the four digits start again at 0001 although the register
        // already has that many rows.
        QTest::newRow("10000 rows start again") << 10000 << qint64(5) << qint64(7) << "0010001" << "570001" << "0001";
    }
    void numbering() {
        QFETCH(int, registerRows);
        QFETCH(qint64, origin);
        QFETCH(qint64, group);
        QFETCH(QString, proposal);
        QFETCH(QString, composed);
        QFETCH(QString, registered);
        // The register is filled before the window opens, so the count is in place whenever the
        // window reads it.
        fillRegister(registerRows);
        addGroupWithId(group, QStringLiteral("Group %1").arg(group));
        if (origin > 0) addOrigin(QStringLiteral("Origin"), origin);
        open();
        type("Producttxt", QStringLiteral("Toner"));
        // A barcode typed beforehand shows that choosing a group for a new product replaces it
        // with the proposal.
        type("BarCodetxt", QStringLiteral("typed"));
        pick("Grouptxt", QStringLiteral("Group %1").arg(group));
        QCOMPARE(text("BarCodetxt"), proposal);
        // The origin is chosen after the proposal was checked, since only the composed barcode
        // contains it.
        if (origin > 0) pick("Manuftxt", QStringLiteral("Origin"));
        press("ownerButton6");
        QCOMPARE(text("BarCodetxt"), composed);
        // Composing succeeds silently; only a missing name or group brings a message.
        QVERIFY(tp->messages.isEmpty());
        press("SaveBut");
        QCOMPARE(tp->last().text, kSaved);
        const qint64 id = count(QStringLiteral("SELECT id FROM Products WHERE Product = 'Toner'"));
        QCOMPARE(db().scalar("SELECT BarCode FROM Products WHERE id = ?", {id}).toString(), composed);
        // The register keeps the four-digit number alone, tied to the product by its id, while the
        // product row keeps the whole barcode.
        QCOMPARE(db().scalar("SELECT Inv_No FROM ProNo WHERE Inv_id = ?", {id}).toString(), registered);
    }

    // The product form and this window draw on one register.
    void numberingSharedWithTheProductForm() {
        // Writes through the product form's store directly, on the same database the window uses.
        ProductStore catalogue(db());
        ProductInput in;
        in.name = QStringLiteral("From the product form");
        in.groupId = printers;
        in.barcode = QStringLiteral("p1");
        QCOMPARE(catalogue.addProduct(in).productNumber, QStringLiteral("0001"));
        open();
        type("Producttxt", QStringLiteral("Quick"));
        pick("Grouptxt", QStringLiteral("Printers"));
        // The product added through the store takes number 1, so the proposal here must already be
        // 2.
        QCOMPARE(text("BarCodetxt"), QStringLiteral("0000002"));
        press("SaveBut");
        QCOMPARE(db().scalar("SELECT Inv_No FROM ProNo WHERE Inv_id = (SELECT id FROM Products WHERE Product = 'Quick')")
                     .toString(),
                 QStringLiteral("0002"));
        // After a save from each side the store counts both rows. Separate counters would give
        // 0002 here.
        QCOMPARE(catalogue.nextProductNumber(), QStringLiteral("0003"));
    }

    void loadedProductBarcodes_data() {
        QTest::addColumn<bool>("registered");
        QTest::addColumn<QString>("expected");
        // No origin gives the leading 0, followed by the group's id and the product's own number
        // 0007.
        QTest::newRow("own register number") << true << "0" + QString::number(printers) + "0007";
        // Without a register row there is no number to build from, so the button leaves the
        // barcode as it is.
        QTest::newRow("no register row: nothing") << false << "kept";
    }
    void loadedProductBarcodes() {
        QFETCH(bool, registered);
        QFETCH(QString, expected);
        // With these rows a number taken from the count would be above 20, so 0007 in the result
        // can come only from the product's own register row.
        fillRegister(20);
        const qint64 id = addItem({QStringLiteral("Mouse"), printers, 0, 1.0, 2.0, 3.0, QStringLiteral("kept")});
        if (registered) db().exec("INSERT INTO ProNo (Inv_id, Inv_No) VALUES (?, '0007')", {id});
        open();
        searchAll();
        clickRow(1);
        QVERIFY(form->itemEditMode());
        // A loaded product gets no proposal when its group changes.
        pick("Grouptxt", QStringLiteral("Cables"));
        QCOMPARE(text("BarCodetxt"), QStringLiteral("kept"));
        // Goes back to Printers because the expected barcode is built from that group's id.
        pick("Grouptxt", QStringLiteral("Printers"));
        press("ownerButton6");
        QCOMPARE(text("BarCodetxt"), expected);
        // Having no register row is not reported; the button simply changes nothing.
        QVERIFY(tp->messages.isEmpty());
    }

    // One row leaves out the name and the other the group; either one alone is enough for a
    // refusal.
    void composedBarcodeNeedsNameAndGroup_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("group");
        QTest::newRow("no name") << QString() << true;
        QTest::newRow("no group") << "Toner" << false;
    }
    void composedBarcodeNeedsNameAndGroup() {
        QFETCH(QString, name);
        QFETCH(bool, group);
        open();
        if (!name.isEmpty()) type("Producttxt", name);
        if (group) pick("Grouptxt", QStringLiteral("Printers"));
        // Typed after the group is chosen, because that choice writes a proposal into this box.
        type("BarCodetxt", QStringLiteral("mine"));
        press("ownerButton6");
        QCOMPARE(tp->last().text, kIncomplete);
        QCOMPARE(tp->last().icon, MsgIcon::Critical);
        // The refusal must not touch a barcode the user has typed.
        QCOMPARE(text("BarCodetxt"), QStringLiteral("mine"));
    }

    // ---- the product record ---------------------------------------------------------------------

    void saveNewThenChangeWritesNineColumns() {
        // Follows one product through adding and changing, comparing the whole row both times, so
        // a column written by mistake is noticed as well.
        const qint64 china = addOrigin(QStringLiteral("China"));
        open();
        type("Producttxt", QStringLiteral("طابعة & ماسح"));
        type("Availabletxt", QStringLiteral("12"));
        pick("Grouptxt", QStringLiteral("Cables"));
        type("BuyingValuetxt", QStringLiteral("1234.5"));
        type("SalingValuetxt", QStringLiteral("1500"));
        // The price box shows separators and two decimals once it is left, while the row checked
        // below stores plain 1234.5.
        QCOMPARE(text("BuyingValuetxt"), QStringLiteral("1,234.50"));
        pick("Manuftxt", QStringLiteral("China"));
        type("OrderLimittxt", QStringLiteral("3"));
        type("BarCodetxt", QStringLiteral("6221"));
        press("SaveBut");
        QCOMPARE(tp->last().text, kSaved);
        QCOMPARE(tp->last().icon, MsgIcon::Information);
        // The table was empty before this save, so the highest id is the new product's.
        const qint64 id = count("SELECT MAX(id) FROM Products");
        const QString g = QString::number(cables), m = QString::number(china);
        // The first nine values come from this window, with 0 for the count it keeps in a hidden
        // box. The rest are what the table gives a new row: three zeros, then nulls.
        QCOMPARE(productRow(id), (QStringList{"طابعة & ماسح", "12", "0", "1234.5", "1500", "6221", g, m, "3", "0", "0",
                                              "0", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL"}));
        // A save returns the boxes to a new product, so a second press could not store the same
        // one again.
        QCOMPARE(text("Producttxt"), QString());
        QCOMPARE(text("Grouptxt"), kChoose);

        // Columns another window keeps stay as they are when this window changes the product.
        db().exec("UPDATE Products SET ReAmount = 5, schk = 1, Location = 'A3', ExactQ = 9 WHERE id = ?", {id});
        // Searched and loaded after the update above, so the window has read the changed count of
        // 9 and will write it back.
        searchAll();
        clickRow(1);
        QCOMPARE(text("SalingValuetxt"), QStringLiteral("1,500.00"));
        QCOMPARE(text("Manuftxt"), QStringLiteral("China"));
        QCOMPARE(session().CurrentProductId, id);
        type("Availabletxt", QStringLiteral("7"));
        // Choosing no supplier stores 0 in the row, not null.
        pick("Manuftxt", kChoose);
        press("SaveBut");
        QCOMPARE(tp->last().text, kChanged);
        // Only the stock and the supplier differ by this window's doing. The 9, 5, 1 and A3 set
        // from outside have to survive the change.
        QCOMPARE(productRow(id), (QStringList{"طابعة & ماسح", "7", "9", "1234.5", "1500", "6221", g, "0", "3", "5", "1",
                                              "0", "NULL", "NULL", "NULL", "NULL", "A3", "NULL", "NULL"}));
        QCOMPARE(products(), 1);
        // The product keeps the register row from when it was added; changing it must not draw
        // another number.
        QCOMPARE(count("SELECT COUNT(*) FROM ProNo"), 1);
        // The search ran again with its choices and the boxes are back to a new product.
        QVERIFY(grid()->isEnabled());
        // The list already shows the new stock without another press of the search button.
        QCOMPARE(cell(1, 1), QStringLiteral("7"));
        QVERIFY(!form->itemEditMode());
    }

    // Each row breaks one rule. Mouse with barcode 111 and Pad with an empty barcode are already
    // there, and loadFirst makes the attempt a change to Mouse instead of a new product.
    void refusals_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("group");
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<bool>("loadFirst");
        QTest::addColumn<QString>("refusedRight");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty name") << "" << true << "b" << false << "" << "من فضلك ادخل اسم المنتج";
        QTest::newRow("no group") << "New" << false << "b" << false << "" << "من فضلك قم باختيار المجموعة";
        QTest::newRow("name taken") << "Mouse" << true << "b" << false << "" << "عفواً الصنف Mouse موجود مسبقا !!!";
        QTest::newRow("barcode taken") << "New" << true << "111" << false << "" << "عفواً الباركود 111 موجود مسبقا !!!";
        // An empty barcode is compared like any other: Pad already has one, so a second is
        // refused, and the message shows nothing where the code would stand.
        QTest::newRow("empty barcode taken") << "New" << true << "" << false << "" << "عفواً الباركود  موجود مسبقا !!!";
        // The barcode rule holds for changes as well. Mouse keeps its own name but would take over
        // Pad's empty barcode.
        QTest::newRow("change to another's barcode") << "Mouse" << true << "" << true << "" << "عفواً الباركود  موجود مسبقا !!!";
        QTest::newRow("no right to add") << "New" << true << "b" << false << "Check5_1" << kNoRight;
        // The values themselves would be accepted, since the name is free and 111 is the product's
        // own barcode. Only the missing right stops the save.
        QTest::newRow("no right to change") << "Mouse 2" << true << "111" << true << "Check5_2" << kNoRight;
    }
    void refusals() {
        QFETCH(QString, name);
        QFETCH(bool, group);
        QFETCH(QString, barcode);
        QFETCH(bool, loadFirst);
        QFETCH(QString, refusedRight);
        QFETCH(QString, message);
        // In the fresh table these two get the ids 1 and 2, which the comparison of rows before
        // and after relies on.
        addItem({QStringLiteral("Mouse"), printers, 0, 1.0, 2.0, 3.0, QStringLiteral("111")});
        addItem({QStringLiteral("Pad"), printers, 0, 1.0, 2.0, 3.0, QString()});
        // Set before the window opens, with exactly one right missing, so the refusal can have no
        // other cause.
        if (!refusedRight.isEmpty()) session().CurrentStaffId = addStaffWithout({refusedRight});
        const QString before = productRow(1).join('|') + productRow(2).join('|');
        open();
        if (loadFirst) {
            searchAll(QStringLiteral("Mouse"));
            clickRow(1);
        }
        type("Producttxt", name);
        if (group) pick("Grouptxt", QStringLiteral("Printers"));
        else pick("Grouptxt", kChoose);
        // Typed last, because choosing a group for a new product puts a proposal into this box.
        type("BarCodetxt", barcode);
        press("SaveBut");
        QCOMPARE(tp->last().text, message);
        QCOMPARE(tp->last().icon, MsgIcon::Critical);
        QCOMPARE(products(), 2);
        // Both rows are compared whole, so a save that wrote some columns before refusing would be
        // caught.
        QCOMPARE(productRow(1).join('|') + productRow(2).join('|'), before);
        // A refused save must not use up a number in the register.
        QCOMPARE(count("SELECT COUNT(*) FROM ProNo"), 0);
        // What the user typed stays in the box to be corrected.
        QCOMPARE(text("Producttxt"), name);
    }

    // A hidden or missing group and an unknown origin load as "-- اختر --"; a null count saves as 0.
    void loadingOddRows() {
        // The product gets a group the lists leave out and an origin id, 99, that no row has.
        const qint64 other = addGroup(QStringLiteral("Other"));
        const qint64 id = addItem({QStringLiteral("Odd"), other, 99, 1.0, 2.0, 3.0, QStringLiteral("o1")});
        // Makes sure the case is really there: the added row has a null count, which the save
        // below turns into 0.
        QVERIFY(db().scalar("SELECT ExactQ FROM Products WHERE id = ?", {id}).isNull());
        open();
        searchAll();
        clickRow(1);
        QCOMPARE(text("Grouptxt"), kChoose);
        QCOMPARE(text("Manuftxt"), kChoose);
        // The window must not save silently with the group it could not show, so the user has to
        // choose one first.
        press("SaveBut");
        QCOMPARE(tp->last().text, QStringLiteral("من فضلك قم باختيار المجموعة"));
        pick("Grouptxt", QStringLiteral("Cables"));
        // Choosing a group for a loaded product keeps its barcode and makes no proposal.
        QCOMPARE(text("BarCodetxt"), QStringLiteral("o1"));
        press("SaveBut");
        QCOMPARE(tp->last().text, kChanged);
        // Saving writes what the window shows: the unknown origin 99 becomes 0 and the null count
        // becomes 0.
        QCOMPARE(productRow(id).mid(0, 9), (QStringList{"Odd", "1", "0", "2", "3", "o1", QString::number(cables), "0", "0"}));
    }

    // "جديد" loads the window again: lists refilled from the tables, the list emptied.
    void newReloads() {
        addItem({QStringLiteral("Mouse"), printers, 0, 1.0, 2.0, 3.0, QStringLiteral("111")});
        open();
        searchAll();
        // Added while the window is open, so only a refill from the tables can bring them into its
        // lists.
        addGroup(QStringLiteral("Scanners"));
        addOrigin(QStringLiteral("Japan"));
        press("NewBut");
        QVERIFY(!grid()->isEnabled());
        // An emptied list keeps one blank row, as after a search that finds nothing.
        QCOMPARE(gridRows(), 1);
        QCOMPARE(text("SearchFieldtxt"), kChoose);
        QVERIFY(w<QComboBox>("Grouptxt")->findText(QStringLiteral("Scanners")) > 0);
        QVERIFY(w<QComboBox>("SearchManuftxt")->findText(QStringLiteral("Japan")) > 0);
    }

    // A changed product may take another product's name.
    void changeMayRepeatAName() {
        addItem({QStringLiteral("Mouse"), printers, 0, 1.0, 2.0, 3.0, QStringLiteral("111")});
        addItem({QStringLiteral("Pad"), printers, 0, 1.0, 2.0, 3.0, QStringLiteral("222")});
        open();
        // The prefix leaves Pad alone in the list, so row 1 is certain to be Pad.
        searchAll(QStringLiteral("Pad"));
        clickRow(1);
        type("Producttxt", QStringLiteral("Mouse"));
        press("SaveBut");
        QCOMPARE(tp->last().text, kChanged);
        // The name rule holds for adding only: a new product called Mouse would be refused, as the
        // refusals test shows.
        QCOMPARE(count("SELECT COUNT(*) FROM Products WHERE Product = 'Mouse'"), 2);
    }

    // The last column is the number of products left out of two.
    void deleting_data() {
        QTest::addColumn<bool>("right");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("left");
        QTest::newRow("refused right") << false << true << 2;
        QTest::newRow("answered no") << true << false << 2;
        QTest::newRow("deleted") << true << true << 1;
    }
    void deleting() {
        QFETCH(bool, right);
        QFETCH(bool, yes);
        QFETCH(int, left);
        const qint64 mouse = addItem({QStringLiteral("Mouse"), printers, 0, 1.0, 2.0, 3.0, QStringLiteral("111")});
        addItem({QStringLiteral("Pad"), printers, 0, 1.0, 2.0, 3.0, QStringLiteral("222")});
        // Gives the product a register row, so that its fate after the deletion can be checked.
        db().exec("INSERT INTO ProNo (Inv_id, Inv_No) VALUES (?, '0001')", {mouse});
        if (!right) session().CurrentStaffId = addStaffWithout({QStringLiteral("Check5_3")});
        // The answer to the confirmation is set beforehand. In the row without the right a yes is
        // waiting as well, and still nothing may be deleted.
        tp->answers = {yes ? MsgAnswer::Yes : MsgAnswer::No};
        open();
        searchAll();
        clickRow(1);
        QVERIFY(w<OwnerButton>("DelButton")->isEnabled());
        press("DelButton");
        QCOMPARE(products(), qint64(left));
        // The register row outlives its product. New numbers follow from the count of these rows,
        // so removing one would hand out a number a second time.
        QCOMPARE(count("SELECT COUNT(*) FROM ProNo"), 1);
        if (!right) QCOMPARE(tp->last().text, kNoRight);
        // After a deletion the search runs again by itself, which leaves Pad as the only row, and
        // the delete button has no product to act on.
        if (left == 1) {
            QCOMPARE(tp->last().text, kDeleted);
            QCOMPARE(gridRows(), 1);
            QCOMPARE(cell(1, 0), QStringLiteral("Pad"));
            QVERIFY(!w<OwnerButton>("DelButton")->isEnabled());
        }
    }

    // After a new search the boxes count as a new product; the proposal stays off while a row is loaded.
    void searchEndsEditMode() {
        // A new search drops the link to the loaded product but leaves its values in the boxes, so
        // the next save counts as adding.
        addItem({QStringLiteral("Mouse"), printers, 0, 1.0, 2.0, 3.0, QStringLiteral("111")});
        open();
        searchAll();
        clickRow(1);
        press("ownerButton9");
        QVERIFY(!form->itemEditMode());
        QVERIFY(!w<OwnerButton>("DelButton")->isEnabled());
        pick("Grouptxt", QStringLiteral("Cables"));
        // The old barcode stays although the window is no longer in edit mode, because the boxes
        // still show a loaded row.
        QCOMPARE(text("BarCodetxt"), QStringLiteral("111"));
        // Taken as a new product, the values meet the rule against repeated names: Mouse is
        // refused as a duplicate of itself.
        press("SaveBut");
        QCOMPARE(tp->last().text, QStringLiteral("عفواً الصنف Mouse موجود مسبقا !!!"));
        QCOMPARE(products(), 1);
    }

    // ---- the search ------------------------------------------------------------------------------

    void search_data() {
        // The sort column is the position in the sort list: 0 sorts by name, 1 by the group's id
        // and 2 by stock.
        QTest::addColumn<int>("field");  // 1 name, 2 barcode
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("origin");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("ceiling");  // empty: unticked
        QTest::addColumn<int>("sort");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("all by name") << 1 << "" << "" << "" << "" << 0 << QStringList{"ab", "abc", "cab", "it's", "zed"};
        QTest::newRow("name prefix") << 1 << "ab" << "" << "" << "" << 0 << QStringList{"ab", "abc"};
        // The apostrophe has to reach the query as ordinary text; if it ended the SQL string, the
        // search would fail instead of finding the product.
        QTest::newRow("apostrophe") << 1 << "it'" << "" << "" << "" << 0 << QStringList{"it's"};
        QTest::newRow("barcode prefix") << 2 << "62" << "" << "" << "" << 0 << QStringList{"abc", "zed"};
        QTest::newRow("origin and group") << 1 << "" << "China" << "Cables" << "" << 0 << QStringList{"cab"};
        // The ceiling includes its own value, so ab with exactly 5 is listed. Sorted by stock, the
        // order is -2, 0, 5.
        QTest::newRow("ceiling with negatives") << 1 << "" << "" << "" << "5" << 2 << QStringList{"zed", "it's", "ab"};
        // Letters count as a ceiling of 0, which leaves the stocks 0 and -2, here in order of
        // name.
        QTest::newRow("ceiling of letters") << 1 << "" << "" << "" << "xy" << 0 << QStringList{"it's", "zed"};
        // The product without a group has group id 0 and comes first, then Printers, then Cables.
        // Within Printers the names decide, although abc was added before ab.
        QTest::newRow("by group id") << 1 << "" << "" << "" << "" << 1 << QStringList{"zed", "ab", "abc", "it's", "cab"};
        QTest::newRow("nothing found") << 1 << "qq" << "" << "" << "" << 0 << QStringList{};
    }
    void search() {
        QFETCH(int, field);
        QFETCH(QString, value);
        QFETCH(QString, origin);
        QFETCH(QString, group);
        QFETCH(QString, ceiling);
        QFETCH(int, sort);
        QFETCH(QStringList, names);
        const qint64 china = addOrigin(QStringLiteral("China"));
        // This one has no group, no origin, negative stock and a fractional price. It must not
        // drop out of the list for lack of a group.
        addItem({QStringLiteral("zed"), 0, 0, -2.0, 1.0, 12.5, QStringLiteral("6229")});
        addItem({QStringLiteral("cab"), cables, china, 9.0, 1.0, 2.0, QStringLiteral("x1")});
        addItem({QStringLiteral("abc"), printers, china, 8.0, 1.0, 2.0, QStringLiteral("6221")});
        addItem({QStringLiteral("it's"), printers, 0, 0.0, 1.0, 2.0, QStringLiteral("x2")});
        addItem({QStringLiteral("ab"), printers, 0, 5.0, 1.0, 2.0, QStringLiteral("x3")});
        open();
        pick("SearchFieldtxt", field == 1 ? QStringLiteral("المنتج") : QStringLiteral("البار كـود"));
        type("SearchValuetxt", value);
        if (!origin.isEmpty()) pick("SearchManuftxt", origin);
        if (!group.isEmpty()) pick("SearchGrouptxt", group);
        // The ceiling applies only while its box is ticked, and the tick is set with a click as a
        // user would.
        if (!ceiling.isEmpty()) {
            QTest::mouseClick(w<QCheckBox>("LessThanChk"), Qt::LeftButton);
            type("NoLessThantxt", ceiling);
        }
        pick("Sorttxt", w<QComboBox>("Sorttxt")->itemText(sort));
        press("ownerButton9");
        QVERIFY(tp->messages.isEmpty());
        // Nothing found leaves one blank row in a disabled grid and raises no message.
        if (names.isEmpty()) {
            QCOMPARE(gridRows(), 1);
            QCOMPARE(cell(1, 0), QString());
            QVERIFY(!grid()->isEnabled());
            return;
        }
        QVERIFY(grid()->isEnabled());
        QStringList listed;
        for (int r = 1; r <= gridRows(); ++r) listed << cell(r, 0);
        QCOMPARE(listed, names);
        // Ids are kept by row number counted from 1, so there is one more than the rows, with
        // index 0 unused.
        QCOMPARE(int(form->rowProductIds().size()), gridRows() + 1);
        for (int r = 1; r <= gridRows(); ++r) {
            const QVariant back = grid()->model()->index(r - 1, 2).data(Qt::BackgroundRole);
            // Odd rows are white and even ones orange, whatever the order the search gave.
            QCOMPARE(back.value<QColor>(), r % 2 ? QColor(255, 255, 255) : QColor(255, 238, 192));
            // The grid shows the group's name and not its id, and an empty cell for the product
            // that has none.
            const QString expectedGroup = cell(r, 0) == u"cab" ? QStringLiteral("Cables")
                                          : cell(r, 0) == u"zed" ? QString()
                                                                 : QStringLiteral("Printers");
            QCOMPARE(cell(r, 4), expectedGroup);
        }
        // Only the rows that list zed check its values: negative stock and a price with one
        // decimal, both shown without padding.
        if (const int zed = int(listed.indexOf(QStringLiteral("zed"))); zed >= 0) {
            QCOMPARE(cell(zed + 1, 1), QStringLiteral("-2"));
            QCOMPARE(cell(zed + 1, 3), QStringLiteral("12.5"));
        }
    }

    void searchNeedsAField() {
        addItem({QStringLiteral("ab"), printers, 0, 5.0, 1.0, 2.0, QStringLiteral("x3")});
        open();
        // The text would match a product, so only the missing choice of a field can stop the
        // search.
        type("SearchValuetxt", QStringLiteral("ab"));
        press("ownerButton9");
        QCOMPARE(tp->last().text, QStringLiteral("من فضلك اختر مجال البحث"));
        QVERIFY(!grid()->isEnabled());
    }

    // ---- printing, exports, labels --------------------------------------------------------------

    void printsTheList() {
        // One product without a group and one with an Arabic name, so the printout has to cope
        // with both.
        addItem({QStringLiteral("Cable & Plug"), 0, 0, 3.0, 1.5, 2.0, QStringLiteral("111")});
        addItem({QStringLiteral("طابعة ليزر"), printers, 0, 2.0, 100.0, 150.0, QStringLiteral("222")});
        open();
        press("ownerButton1");  // before a search: nothing
        QCOMPARE(tp->previews, 0);
        searchAll();
        // Names the file for the preview, so that the test can read the printed page afterwards.
        tp->previewPdf = out.filePath("quick.pdf");
        press("ownerButton1");
        QCOMPARE(tp->previews, 1);
        QVERIFY2(tp->messages.isEmpty(), qPrintable(tp->texts().join('\n')));
        // Printing first copies the listed products into Products_RPT; the count shows that
        // exactly the two listed rows went in.
        QCOMPARE(count("SELECT COUNT(*) FROM Products_RPT"), 2);
        QCOMPARE(count("SELECT COUNT(*) FROM Products_RPT WHERE Product = 'طابعة ليزر' AND \"Group\" = 'Printers'"), 1);
        const QString pdf = pdfText(tp->previewPdf);
        // Each token goes through foldPdfText before it is looked for, so Arabic text is compared
        // in the form the helper gives it. The price is expected with two decimals, unlike in the
        // grid.
        for (const QString& token : {QStringLiteral("المخزون بصالة المبيعات"), QStringLiteral("Cable & Plug"),
                                     QStringLiteral("طابعة ليزر"), QStringLiteral("Printers"), QStringLiteral("المجموعة"),
                                     QStringLiteral("150.00")})
            QVERIFY2(pdf.contains(foldPdfText(token)), qPrintable(token + "\n" + pdf));
        // This printout has a group column and must not carry the barcode heading.
        QVERIFY(!pdf.contains(foldPdfText(QStringLiteral("الباركــــــود"))));
    }

    void exportsTheList() {
        // The name holds characters that have a meaning in XML and HTML, so each export must
        // escape them to keep the text whole.
        addItem({QStringLiteral("Cable & Plug <USB>"), 0, 0, 3.0, 1.5, 2.0, QStringLiteral("111")});
        addItem({QStringLiteral("طابعة"), printers, 0, -1.0, 100.0, 150.0, QStringLiteral("222")});
        open();
        press("ownerButton3");  // before a search: nothing
        QVERIFY(w<QGroupBox>("ExportFrm")->isHidden());
        searchAll();
        press("ownerButton3");
        QVERIFY(!w<QGroupBox>("ExportFrm")->isHidden());
        const QString xml = out.filePath("quick.xml"), html = out.filePath("quick.html");
        // Set before the press, because the file dialog takes its answer from here.
        tp->chosenPaths = {xml};
        press("ownerButton4");
        // Choosing a format closes the export frame, so the test has to open it again before each
        // further export.
        QVERIFY(w<QGroupBox>("ExportFrm")->isHidden());
        press("ownerButton3");
        tp->chosenPaths = {html};
        press("ownerButton5");
        // A cancelled dialog writes nothing.
        press("ownerButton3");
        // No path is waiting for this third dialog, so it counts as cancelled, and that must not
        // raise a message.
        press("ownerButton5");
        QCOMPARE(tp->dialogs.size(), 3);
        QCOMPARE(tp->dialogs[0].proposedName, QStringLiteral("Store_Data.xml"));
        QCOMPARE(tp->dialogs[1].proposedName, QStringLiteral("Store_Data.html"));
        QVERIFY2(tp->messages.isEmpty(), qPrintable(tp->texts().join('\n')));

        // Asks for the group elements, so the file has to be well-formed and contain them.
        const ToolRun lint = runTool("xmllint", {"--xpath", "//Component/Group", xml});
        QVERIFY2(lint.ok(), lint.err.constData());
        // The XPath string() function gives the text with its escapes resolved, so the result must
        // equal the name as it was entered.
        const ToolRun products = runTool("xmllint", {"--xpath", "string(//Component[1]/Product)", xml});
        QCOMPARE(QString::fromUtf8(products.out).trimmed(), QStringLiteral("Cable & Plug <USB>"));
        const ToolRun groups = runTool("xmllint", {"--xpath", "string(//Component[2]/Group)", xml});
        QCOMPARE(QString::fromUtf8(groups.out).trimmed(), QStringLiteral("Printers"));

        // The page is written in Windows-1256, so it is converted to UTF-8 before the Arabic text
        // can be looked for.
        const ToolRun page = runTool("iconv", {"-f", "WINDOWS-1256", "-t", "UTF-8", html});
        QVERIFY2(page.ok(), page.err.constData());
        const QString text = QString::fromUtf8(page.out);
        QVERIFY(text.contains(QStringLiteral("<TD><B>المجموعة</B></TD>")));
        // In the page the ampersand and the angle brackets must be escaped, or the name would be
        // read as a tag.
        QVERIFY(text.contains(QStringLiteral("<TD>Cable &amp; Plug &lt;USB&gt;</TD>")));
        QVERIFY(text.contains(QStringLiteral("<TD>طابعة</TD>")));
        // One heading row and one for each of the two products.
        QCOMPARE(text.count(QStringLiteral("<TR>")), 3);
    }

    void labelHandOver() {
        QString barcode, caption;
        int calls = 0;
        // Stands in for the label designer and records what it is given. It refers to local
        // variables of this test, so the links must be cleared before they are used again
        // elsewhere.
        ProductsFrm::links().labelDesigner = [&](const QString& b, const QString& name, const QString& price) {
            barcode = b;
            caption = name + QStringLiteral(" - ") + price;
            ++calls;
        };
        db().exec("INSERT INTO Manuf (id, Manuf) VALUES (3, 'Origin')");
        addGroupWithId(12, QStringLiteral("Twelve"));
        // The next number is then 42. With origin 3 and group 12 this gives the barcode 3120042.
        fillRegister(41);
        open();
        type("Producttxt", QStringLiteral("Mouse"));
        press("ownerButton2");  // empty barcode: nothing
        // A label needs a barcode: with an empty box the designer is not called at all.
        QCOMPARE(calls, 0);
        type("SalingValuetxt", QStringLiteral("25"));
        pick("Grouptxt", QStringLiteral("Twelve"));
        pick("Manuftxt", QStringLiteral("Origin"));
        press("ownerButton6");
        press("ownerButton2");
        QCOMPARE(calls, 1);
        QCOMPARE(barcode, QStringLiteral("3120042"));
        // The price arrives as the text shown in its box, with two decimals, although 25 was
        // typed.
        QCOMPARE(caption, QStringLiteral("Mouse - 25.00"));

        QImage label(900, 300, QImage::Format_RGB32);
        // A white ground is needed for the contrast with the bars and for the empty margin a
        // reader expects on both sides.
        label.fill(Qt::white);
        // Drawing works on its own copy, so the barcode handed over stays as it was for the
        // comparisons.
        QString drawn = barcode;
        QVERIFY(DrawBarcode(QStringLiteral("128"), drawn, label, 3, 150, 40, 30));
        QCOMPARE(zxingRead(label), QStringLiteral("3120042"));
        // A second, independent reader must find the same text, and exactly one symbol, so the
        // result does not rest on one library's tolerance.
        const QList<BarcodeRead> zbar = zbarRead(label);
        QCOMPARE(zbar.size(), 1);
        QCOMPARE(zbar.first().text, QStringLiteral("3120042"));

        // Until the label designer is built the button says so.
        ProductsFrm::links() = {};
        press("ownerButton2");
        QCOMPARE(tp->last().text, QStringLiteral("طباعة الملصقات غير متاحة بعد"));
    }

    // ---- opening from the document forms --------------------------------------------------------

    void quickAddFromDocuments_data() {
        // Sales and quotation are the callers tested with the stock right, and purchase is tested
        // without it.
        QTest::addColumn<int>("caller");
        QTest::addColumn<bool>("stockRight");
        QTest::addColumn<bool>("opens");
        QTest::newRow("sales without the right") << int(QuickAddCaller::Sales) << false << false;
        QTest::newRow("quotation with the right") << int(QuickAddCaller::Quotation) << true << true;
        // The right is missing here too, yet the window opens: the caller decides whether it is
        // asked for.
        QTest::newRow("purchase asks no right") << int(QuickAddCaller::Purchase) << false << true;
    }
    void quickAddFromDocuments() {
        QFETCH(int, caller);
        QFETCH(bool, stockRight);
        QFETCH(bool, opens);
        // Takes away the right to the stock section as a whole, not one of its single actions.
        if (!stockRight) session().CurrentStaffId = addStaffWithout({QStringLiteral("Check5")});
        bool shown = false;
        // Tied to this call's frame: a window that never opens leaves the wait to no later row.
        QObject frame;
        // Opening the window blocks until it is closed, so the code that looks at it and closes it
        // must be queued beforehand; it runs inside the window's own event loop.
        QTimer::singleShot(0, &frame, [&] {
            // When the right is refused no window is loaded, and shown stays false.
            if (Pro2Frm* f = forms().loaded<Pro2Frm>()) {
                shown = f->isVisible() && f->windowModality() == Qt::ApplicationModal;
                // Closes the window with its own button, which lets the blocked call below return.
                QTest::mouseClick(f->findChild<OwnerButton*>(QStringLiteral("DeleteBut")), Qt::LeftButton);
            }
        });
        // The return value tells the document form whether the window was opened at all.
        QCOMPARE(OpenQuickItemEntry(QuickAddCaller(caller)), opens);
        QCOMPARE(shown, opens);
        if (!opens) QCOMPARE(tp->last().text, kNoRight);
        // Waits, because the window may be unloaded only after the call has returned; it must be
        // gone before the next row.
        QTRY_VERIFY(!forms().loaded<Pro2Frm>());
    }
};

// Supplies main() with a widget application. The include that follows holds the generated
// meta-object code for the Q_OBJECT class defined here.
QTEST_MAIN(TestQuickItems)
#include "test_quick_items.moc"
