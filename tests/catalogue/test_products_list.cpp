// The product form's list: the search frame, the banded grid with its totals, loading a row by
// click and by the next and previous buttons, and the quick search by barcode or name.
#include <QTest>

#include "CatalogueFixture.h"
#include "catalogue/ProductGridModel.h"
#include "controls/ScanMiss.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {
// The entry that stands for no choice. Picked as the search field it makes a search fail, picked
// in the quick search it returns the form to new entry, and it is what the supplier list shows for
// a product whose supplier is gone.
const QString kChoose = QStringLiteral("-- اختر --");
// Odd grid rows are white and even rows orange. Cyan marks a price cell whose row was loaded
// through it.
const QColor kWhite(255, 255, 255), kOrange(255, 238, 192), kCyan(0, 255, 255);
}  // namespace

// Drives the product form through ProductsDriver against nine products that init() writes afresh
// for each test and each data row. Tests change single rows with SQL where they need an odd case,
// open the form, act on its controls, and then read back the controls, the messages recorded by
// the test platform, or the Products table.
class TestProductsList : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    // Built after the folder and released before it; cleanup() keeps that order explicitly.
    std::unique_ptr<ScopedTestPlatform> platform;
    // Borrowed from platform, so it is valid only between init() and cleanup().
    TestPlatform* tp = nullptr;
    ProductsDriver ui;
    // Filled by init() with the ids of the two groups and two suppliers that the nine products are
    // shared out among.
    qint64 printers = 0, cables = 0, acme = 0, zenith = 0;
    // The index is one less than the number in the name: ids[2] belongs to p03, which a full list
    // by name shows in grid row 3.
    QList<qint64> ids;  // by name: p01 .. p09

    // Tells whether a control sits inside the quick search panel, at any depth. The panel itself
    // does not count as its own descendant.
    bool panelHolds(QWidget* w) const { return ui.w<QWidget>("Frame6")->isAncestorOf(w); }
    // Clears the platform's record after opening, so the messages and busy calls a test counts
    // come from its own actions and not from the form's loading.
    void openForm() {
        ui.open();
        tp->clear();
    }
    // Reads column 0 of each row, with rows counted from 1. A search without result leaves one
    // blank row, so this would give a list with one empty string and not an empty list; callers
    // check that case separately.
    QStringList gridNames() {
        QStringList names;
        for (int r = 1; r <= ui.gridRows(); ++r) names << ui.cell(r, 0);
        return names;
    }

private slots:
    // Runs before each test and each data row, so ids and stock figures can be relied on whatever
    // an earlier test changed.
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        session().CurrentStaffId = 1;
        printers = addGroup(QStringLiteral("Printers"));
        cables = addGroup(QStringLiteral("Cables"));
        acme = addSupplier(QStringLiteral("Acme"));
        zenith = addSupplier(QStringLiteral("Zenith"));
        ids.clear();
        // The values follow from i, so expected results can be worked out: odd numbers are
        // Printers and even ones Cables, the first three come from Acme, and stock is i - 3. For i
        // = 5 that gives p05, Printers, Zenith, stock 2, buying 50, selling 75, barcode b5.
        for (int i = 1; i <= 9; ++i)
            ids << addItem({QStringLiteral("p%1").arg(i, 2, 10, QChar(u'0')), i % 2 ? printers : cables,
                            i <= 3 ? acme : zenith, double(i - 3), 10.0 * i, 15.0 * i, QStringLiteral("b%1").arg(i)});
    }
    // The form goes first, while the platform and folder it was opened on still exist; the other
    // two follow in the reverse order of init().
    void cleanup() {
        ui.close();
        platform.reset();
        folder.reset();
    }

    // Each row fills the search frame once. An empty supplier, group or limit means that the test
    // leaves that control as the form opened it.
    void searchThroughTheFrame_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("limit");  // empty: box unticked
        QTest::addColumn<QString>("sort");
        QTest::addColumn<QStringList>("expected");
        const QString name = QStringLiteral("المنتج"), barcode = QStringLiteral("البار كـود");
        // With an empty search text and no other condition the search lists the whole table,
        // including products with negative stock.
        QTest::newRow("reset inputs") << "" << name << "" << "" << "" << name
                                      << QStringList{"p01", "p02", "p03", "p04", "p05", "p06", "p07", "p08", "p09"};
        // Barcodes run from b1 to b9, so none starts with b0. The names do contain p0, which shows
        // that the chosen field decides what is compared.
        QTest::newRow("barcode prefix") << "b0" << barcode << "" << "" << "" << name << QStringList{};
        QTest::newRow("barcode b3") << "b3" << barcode << "" << "" << "" << name << QStringList{"p03"};
        QTest::newRow("supplier") << "" << name << "Acme" << "" << "" << name << QStringList{"p01", "p02", "p03"};
        // The text p0 fits all nine names, so the group alone cuts the list down to the even
        // numbers.
        QTest::newRow("group") << "p0" << name << "" << "Cables" << "" << name << QStringList{"p02", "p04", "p06", "p08"};
        // The limit includes its own value: stock is i - 3, so p04 with exactly 1 is listed, as
        // are p01 to p03 with -2, -1 and 0.
        QTest::newRow("limit 1 with negatives") << "" << name << "" << "" << "1" << name
                                                << QStringList{"p01", "p02", "p03", "p04"};
        // Text that does not start with a number acts as a limit of 0 and raises no message: p03
        // with stock 0 is the last one in, p04 with 1 is out.
        QTest::newRow("limit text starting with a letter") << "" << name << "" << "" << "x5" << name
                                                           << QStringList{"p01", "p02", "p03"};
        // Conditions add up: Zenith leaves p04 to p09, Printers keeps the odd ones, and their
        // stocks 2, 4 and 6 give the order.
        QTest::newRow("supplier, group, by stock") << "" << name << "Zenith" << "Printers" << "" << QStringLiteral("الكمية المتاحة")
                                                   << QStringList{"p05", "p07", "p09"};
    }
    // Fills the frame from the data row, searches once, and checks the list together with the
    // grid's state.
    void searchThroughTheFrame() {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QFETCH(QString, supplier);
        QFETCH(QString, group);
        QFETCH(QString, limit);
        QFETCH(QString, sort);
        QFETCH(QStringList, expected);
        openForm();
        ui.type("SearchValuetxt", text);
        ui.pick("SearchFieldtxt", field);
        // The supplier and group are typed into their lists, not picked, so the search has to
        // resolve the typed text to an entry.
        if (!supplier.isEmpty()) ui.typeInList("SearchManuftxt", supplier);
        if (!group.isEmpty()) ui.typeInList("SearchGrouptxt", group);
        // The limit counts only while its box is ticked, so a row without a limit leaves both the
        // tick and the number alone.
        if (!limit.isEmpty()) {
            ui.tick("LessThanChk", true);
            ui.type("NoLessThantxt", limit);
        }
        ui.pick("Sorttxt", sort);
        ui.search();
        // Finding nothing is an ordinary result, so rows with an empty expectation must raise no
        // message either.
        QVERIFY(tp->messages.isEmpty());
        // An empty result still shows one blank row. What tells it apart from a list is that the
        // grid is disabled and the stock total reads 0.
        if (expected.isEmpty()) {
            QCOMPARE(ui.gridRows(), 1);
            QCOMPARE(ui.cell(1, 0), QString());
            QVERIFY(!ui.grid()->isEnabled());
            QCOMPARE(ui.text("TQlbl"), QStringLiteral("0"));
        } else {
            // Compared as lists, so the order given by the sort choice is checked along with the
            // content.
            QCOMPARE(gridNames(), expected);
            QVERIFY(ui.grid()->isEnabled());
        }
        // A search enters the busy state once, whether or not it finds rows.
        QCOMPARE(tp->busyCalls, 1);
    }

    void gridShowsPlainValuesInBands() {
        // Gives p02 the two odd values: no buying price, and a selling price with a fraction. Its
        // stock is -1, which also takes it into the totals with a minus sign.
        db().exec(QStringLiteral("UPDATE Products SET Buying_Value = NULL, Selling_Value = 1234.5 WHERE id = ?"), {ids[1]});
        openForm();
        ui.search();
        // Numbers appear without padding or trailing zeros: -2 and 10 here, 1234.5 in the row
        // below.
        QCOMPARE(ui.cell(1, 1), QStringLiteral("-2"));
        QCOMPARE(ui.cell(1, 2), QStringLiteral("10"));
        QCOMPARE(ui.cell(1, 3), QStringLiteral("15"));
        QCOMPARE(ui.cell(1, 4), QStringLiteral("b1"));
        QCOMPARE(ui.cell(2, 2), QString());  // a null price shows an empty cell
        QCOMPARE(ui.cell(2, 3), QStringLiteral("1234.5"));
        // Three rows are enough to see the bands alternate and start again; checking all five
        // columns shows that a band covers the whole row.
        for (int c = 0; c < 5; ++c) {
            QCOMPARE(ui.cellBackground(1, c).value<QBrush>().color(), kWhite);
            QCOMPARE(ui.cellBackground(2, c).value<QBrush>().color(), kOrange);
            QCOMPARE(ui.cellBackground(3, c).value<QBrush>().color(), kWhite);
        }
        // Stock -2..6 sums to 18; buying is the sum of 10i(i-3) without row 2, whose price is null;
        // selling is the sum of 15i(i-3) with row 2 at 1234.5 x -1.
        QCOMPARE(ui.text("TQlbl"), QStringLiteral("18"));
        // Over all nine rows 10i(i-3) sums to 1500. Row 2 would have added 10 x 2 x -1 = -20, and
        // since its price is null it adds nothing, which leaves 1520.
        QCOMPARE(ui.text("TBlbl"), QStringLiteral("1520"));
        // Over all nine rows 15i(i-3) sums to 2250. Taking out row 2's -30 gives 2280, and its
        // real share of 1234.5 x -1 brings that to 1045.5.
        QCOMPARE(ui.text("TSlbl"), QStringLiteral("1045.5"));
        QCOMPARE(ui.grid()->columnWidth(0), 187);
        QCOMPARE(ui.grid()->columnWidth(4), 167);
    }

    // A search without a field is refused. The successful search before it fills the list, so that
    // the refusal can be seen to leave it alone.
    void fieldMustBeChosen() {
        openForm();
        ui.search();
        QCOMPARE(ui.gridRows(), 9);
        ui.pick("SearchFieldtxt", kChoose);
        ui.type("SearchValuetxt", QString());
        ui.search();
        // The whole record is compared, so exactly one message may appear, and the search that
        // succeeded must have added none.
        QCOMPARE(tp->texts(), QStringList{QStringLiteral("من فضلك اختر مجال البحث")});
        QCOMPARE(tp->last().icon, MsgIcon::Critical);
        // Waits for the focus, which may arrive only once the event loop has run.
        QTRY_COMPARE(QApplication::focusWidget(), ui.form->findChild<QWidget*>(QStringLiteral("SearchFieldtxt")));
        // The list stays as it was.
        QCOMPARE(ui.gridRows(), 9);
        QVERIFY(ui.grid()->isEnabled());
    }

    void typedFilterThatNamesNothingFails() {
        openForm();
        ui.search();
        // Print is the beginning of Printers but not a whole entry. Typed text has to name an
        // entry; the start of one is not completed.
        ui.typeInList("SearchGrouptxt", QStringLiteral("Print"));
        ui.search();
        QCOMPARE(tp->messages.size(), 1);
        QCOMPARE(tp->last().icon, MsgIcon::Critical);
        // The failed search keeps the nine rows of the earlier one.
        QCOMPARE(ui.gridRows(), 9);
        // The second call shows that this search got as far as the busy state before it failed.
        QCOMPARE(tp->busyCalls, 2);
    }

    void clickLoadsAndPaintsPriceCells() {
        openForm();
        ui.search();
        // Column 3 holds the selling price. A click on any row loads its product, but only the
        // price columns colour the clicked cell.
        ui.clickCell(3, 3);
        QCOMPARE(ui.text("Producttxt"), QStringLiteral("p03"));
        QCOMPARE(ui.form->loadedProductId(), ids[2]);
        QCOMPARE(ui.form->selectedRow(), 3);
        QCOMPARE(ui.cellBackground(3, 3).value<QBrush>().color(), kCyan);
        ui.clickCell(5, 0);
        QCOMPARE(ui.text("Producttxt"), QStringLiteral("p05"));
        QCOMPARE(ui.cellBackground(3, 3).value<QBrush>().color(), kCyan);  // stays until the grid is rebuilt
        // Column 0 is not a price column, so row 5 loads and still keeps the white of an odd row.
        QCOMPARE(ui.cellBackground(5, 0).value<QBrush>().color(), kWhite);
        // Searching again rebuilds the grid, which is what returns row 3 to its band colour.
        ui.search();
        QCOMPARE(ui.cellBackground(3, 3).value<QBrush>().color(), kWhite);
    }

    // The group Other is not offered in the group list. A product in it still shows the group's
    // name, but with no entry behind the text, and so it cannot be saved until a listed group is
    // chosen.
    void productOfAHiddenGroupLoadsWithoutEntry() {
        // The count() helper returns the first number of any statement; here that is an id and not
        // a number of rows.
        const qint64 other = count(QStringLiteral("SELECT id FROM Products_Group WHERE Groupt = 'Other'"));
        db().exec(QStringLiteral("UPDATE Products SET Group_id = ? WHERE id = ?"), {other, ids[0]});
        openForm();
        ui.search();
        ui.clickCell(1, 0);
        QCOMPARE(ui.text("Grouptxt"), QStringLiteral("Other"));
        // The text alone would look like a choice; -1 shows that no entry is selected, and that is
        // what makes the save refuse.
        QCOMPARE(ui.list("Grouptxt")->selectedEntry(), -1);
        ui.press("SaveBut");
        QCOMPARE(tp->last().text, QStringLiteral("من فضلك قم باختيار المجموعة"));
    }

    void nextAndPrevious() {
        openForm();
        // Nothing while the list is not loaded.
        ui.press("NextB");
        // The press above had no list to move in, so the entry boxes stay empty.
        QCOMPARE(ui.text("Producttxt"), QString());
        ui.search();
        // The first press after a search starts from the clicked row, so from row 2 it goes to row
        // 3.
        ui.clickCell(2, 0);
        ui.press("NextB");
        QCOMPARE(ui.text("Producttxt"), QStringLiteral("p03"));
        QCOMPARE(ui.form->selectedRow(), 3);
        // The buttons go on from where they last were, not from a row clicked since.
        ui.clickCell(7, 0);
        // The buttons still stand on row 3 although row 7 was clicked, so this loads p04 and not
        // p08.
        ui.press("NextB");
        QCOMPARE(ui.text("Producttxt"), QStringLiteral("p04"));
        // Three steps back from row 4 end on row 1.
        ui.press("PrevB");
        ui.press("PrevB");
        ui.press("PrevB");
        QCOMPARE(ui.text("Producttxt"), QStringLiteral("p01"));
        ui.press("PrevB");  // on row 1: nothing
        QCOMPARE(ui.text("Producttxt"), QStringLiteral("p01"));
        // Twelve presses are more than the nine rows need: the position stops at the last row and
        // does not wrap round.
        for (int i = 0; i < 12; ++i) ui.press("NextB");
        QCOMPARE(ui.text("Producttxt"), QStringLiteral("p09"));
        QCOMPARE(ui.form->selectedRow(), 9);
        // Moving on a price column paints the new row's cell too.
        ui.clickCell(4, 2);
        // The row comes from the buttons' own position, 9 after the loop above, so this goes to
        // row 8. The column comes from the click on row 4.
        ui.press("PrevB");
        QCOMPARE(ui.text("Producttxt"), QStringLiteral("p08"));
        QCOMPARE(ui.cellBackground(8, 2).value<QBrush>().color(), kCyan);
    }

    void quickSearchByBarcode() {
        // One barcode is the beginning of the other, so a lookup at each key would load the
        // product with 12 while 123 is still being typed.
        db().exec(QStringLiteral("UPDATE Products SET BarCode = '12' WHERE id = ?"), {ids[0]});
        db().exec(QStringLiteral("UPDATE Products SET BarCode = '123' WHERE id = ?"), {ids[1]});
        openForm();
        // Fills the list first, so that opening the panel can be seen to empty and disable it.
        ui.search();
        ui.press("ownerButton11");
        QVERIFY(ui.w<QWidget>("Frame6")->isVisible());
        QVERIFY(!ui.grid()->isEnabled());
        QCOMPARE(ui.gridRows(), 1);
        // Nine product names and the entry for no choice.
        QCOMPARE(ui.list("EProducttxt")->count(), 10);
        QTRY_VERIFY(ui.box("EBarCodetxt")->hasFocus());

        QLineEdit* scan = ui.box("EBarCodetxt");
        QTest::keyClicks(scan, QStringLiteral("b5"));
        QCOMPARE(ui.text("Producttxt"), QString());  // nothing before the scanner's end key
        QTest::keyClick(scan, Qt::Key_Return);
        QCOMPARE(ui.text("Producttxt"), QStringLiteral("p05"));
        QCOMPARE(scan->text(), QString());
        QVERIFY(ui.button("DelButton")->isEnabled());
        // Ids are kept by grid row, counted from 1, so index 0 holds an unused 0. A scanned
        // product takes the place of row 1.
        QCOMPARE(ui.form->rowIds(), (std::vector<qint64>{0, ids[4]}));
        QCOMPARE(ui.form->selectedRow(), 1);
        // 123 is read whole at the end key: its own product, never 12's midway.
        QTest::keyClicks(scan, QStringLiteral("123"));
        QCOMPARE(ui.text("Producttxt"), QStringLiteral("p05"));
        QTest::keyClick(scan, Qt::Key_Return);
        QCOMPARE(ui.text("Producttxt"), QStringLiteral("p02"));
        QCOMPARE(scan->text(), QString());
        QTest::keyClicks(scan, QStringLiteral("12"));
        QTest::keyClick(scan, Qt::Key_Return);
        QCOMPARE(ui.text("Producttxt"), QStringLiteral("p01"));
        // The navigation stays idle after a quick-search pick.
        ui.press("NextB");
        // One product is loaded but the grid holds no list, so pressing next must not move or
        // empty anything.
        QCOMPARE(ui.text("Producttxt"), QStringLiteral("p01"));
        // A save changes the picked product.
        ui.type("Availabletxt", QStringLiteral("40"));
        // Editing after a scan must change the scanned product's own row; the query below reads it
        // by id.
        ui.press("SaveBut");
        QCOMPARE(tp->last().text, QStringLiteral("تم تعديل البيانات"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT Available FROM Products WHERE id = ?"), {ids[0]}).toDouble(), 40.0);
        // The save's reset hides the panel; the button opens and closes it.
        QVERIFY(!ui.w<QWidget>("Frame6")->isVisible());
        ui.press("ownerButton11");
        QVERIFY(ui.w<QWidget>("Frame6")->isVisible());
        ui.press("ownerButton11");
        QVERIFY(!ui.w<QWidget>("Frame6")->isVisible());
    }

    void quickSearchBarcodeOfARenamedTwin() {
        // Two products may share a name after an edit: the scan loads the one it names.
        db().exec(QStringLiteral("UPDATE Products SET Product = 'p01' WHERE id = ?"), {ids[1]});
        openForm();
        ui.press("ownerButton11");
        QTest::keyClicks(ui.box("EBarCodetxt"), QStringLiteral("b1"));
        QTest::keyClick(ui.box("EBarCodetxt"), Qt::Key_Return);
        // Compared by id, because both products now show the same name. A lookup that went from
        // barcode to name and then to the product could end at the wrong one.
        QCOMPARE(ui.form->loadedProductId(), ids[0]);
        QTest::keyClicks(ui.box("EBarCodetxt"), QStringLiteral("b2"));
        QTest::keyClick(ui.box("EBarCodetxt"), Qt::Key_Return);
        QCOMPARE(ui.form->loadedProductId(), ids[1]);
    }

    // Everything a loaded product shows, with the state a box keeps (cursor, undo) and what each
    // list has picked.
    QStringList shownProduct() const {
        // The result is a list of lines, each beginning with a control's name, so two states
        // compare with one check and a difference points at its control.
        QStringList shown;
        for (const char* name : {"Producttxt", "Availabletxt", "Exacttxt", "BuyingValuetxt", "SalingValuetxt",
                                 "BarCodetxt", "OrderLimittxt"}) {
            // The text alone would miss leftovers: an undo step from typing or a moved cursor can
            // survive when the new value equals the old one.
            QLineEdit* b = ui.box(name);
            shown << QStringLiteral("%1=%2 cursor %3 undo %4 selected %5")
                         .arg(QLatin1String(name), b->text())
                         .arg(b->cursorPosition())
                         .arg(b->isUndoAvailable())
                         .arg(b->hasSelectedText());
        }
        for (const char* name : {"Grouptxt", "Manuftxt"}) {
            // A list can show text without a selected entry, as with a hidden group, so the text,
            // entry, index and id are each recorded.
            EntryList* l = ui.list(name);
            shown << QStringLiteral("%1=%2 entry %3 index %4 id %5")
                         .arg(QLatin1String(name), l->currentText())
                         .arg(l->selectedEntry())
                         .arg(l->currentIndex())
                         .arg(l->selectedId());
        }
        shown << QStringLiteral("schk=%1 addvaluetax=%2 ExpDate=%3 DelButton=%4 AllBut=%5")
                     .arg(ui.w<QCheckBox>("schk")->isChecked())
                     .arg(ui.w<QCheckBox>("addvaluetax")->isChecked())
                     .arg(ui.w<QDateEdit>("ExpDate")->date().toString(Qt::ISODate))
                     .arg(ui.button("DelButton")->isEnabled())
                     .arg(ui.button("AllBut")->isVisible());
        // Two products can agree in nearly all boxes; the id shows which one a save would change.
        shown << QStringLiteral("loaded=%1").arg(ui.form->loadedProductId());
        return shown;
    }
    // Works as a scanner does: the code as keys, then Return. The focus is set first because a
    // test may have typed into another box since the last scan, and the box must be empty
    // afterwards so that the next code stands alone.
    void scan(const QString& code) {
        QLineEdit* box = ui.box("EBarCodetxt");
        box->setFocus();
        QTest::keyClicks(box, code);
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(box->text(), QString());
    }

    // A scan after another shows the second product whole, the boxes and lists the two share as
    // well as the ones they do not: just as a scan of it into a freshly opened form does.
    void quickSearchScanAfterAnotherShowsTheSecondWhole_data() {
        QTest::addColumn<QString>("setUp");  // statement run on the products first, may be empty
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("typed");  // typed into the stock box between the scans
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("group");  // the second's group as its list shows it
        QTest::addColumn<QString>("supplier");
        QTest::newRow("other group and supplier") << QString() << "b1" << QString() << "b6" << "Cables" << "Zenith";
        QTest::newRow("same group and supplier") << QString() << "b1" << QString() << "b3" << "Printers" << "Acme";
        // Makes p02 and p08 alike in all the updated columns, so a box that skips an unchanged
        // value must still end in the same state as after a fresh load.
        QTest::newRow("same values, other name")
            << QStringLiteral("UPDATE Products SET Available = 7, Buying_Value = 20, Selling_Value = 30, "
                              "Group_id = (SELECT Group_id FROM Products WHERE Product = 'p02'), "
                              "Manuf_id = (SELECT Manuf_id FROM Products WHERE Product = 'p02'), "
                              "ReAmount = 4, OrderLimit = 2, schk = 1, ExpChk = 1, ExpDate = '2025-03-04' "
                              "WHERE Product IN ('p02', 'p08')")
            << "b2" << QString() << "b8" << "Cables" << "Acme";
        QTest::newRow("hidden group, then a listed one")
            << QStringLiteral("UPDATE Products SET Group_id = (SELECT id FROM Products_Group WHERE Groupt = 'Other') "
                              "WHERE Product = 'p01'")
            << "b1" << QString() << "b3" << "Printers" << "Acme";
        QTest::newRow("listed group, then a hidden one")
            << QStringLiteral("UPDATE Products SET Group_id = (SELECT id FROM Products_Group WHERE Groupt = 'Other') "
                              "WHERE Product = 'p03'")
            << "b1" << QString() << "b3" << "Other" << "Acme";
        // No supplier has the id 999, so p01 loads without one and the next scan must bring Acme
        // in.
        QTest::newRow("supplier gone, then one") << QStringLiteral("UPDATE Products SET Manuf_id = 999 WHERE Product = 'p01'")
                                                  << "b1" << QString() << "b2" << "Cables" << "Acme";
        // The opposite direction: Acme from the first product must not stay in the list when the
        // second has no supplier to show.
        QTest::newRow("supplier, then one gone") << QStringLiteral("UPDATE Products SET Manuf_id = 999 WHERE Product = 'p02'")
                                                  << "b1" << QString() << "b2" << "Cables" << kChoose;
        // In SQL the comparison gives 1 for p04 and 0 for p05, so the first scan sets both ticks
        // and the second has to clear them and also change the date.
        QTest::newRow("ticks and date, then none and another date")
            << QStringLiteral("UPDATE Products SET schk = (Product = 'p04'), ExpChk = (Product = 'p04'), ExpDate = "
                              "CASE Product WHEN 'p04' THEN '2024-12-31' ELSE '2025-01-15' END "
                              "WHERE Product IN ('p04', 'p05')")
            << "b4" << QString() << "b5" << "Printers" << "Zenith";
        // The user's own text in a box that the next product fills with the same value.
        QTest::newRow("typed value equal to the next product's") << QString() << "b1" << "2" << "b5" << "Printers" << "Zenith";
        // Scanning the product that is already loaded must load it again: the typed 9 gives way to
        // the stored stock of 2.
        QTest::newRow("same product again, after typing") << QString() << "b5" << "9" << "b5" << "Printers" << "Zenith";
    }
    void quickSearchScanAfterAnotherShowsTheSecondWhole() {
        QFETCH(QString, setUp);
        QFETCH(QString, first);
        QFETCH(QString, typed);
        QFETCH(QString, second);
        QFETCH(QString, group);
        QFETCH(QString, supplier);
        if (!setUp.isEmpty()) db().exec(setUp);
        // The barcode's digit gives the name: b6 becomes p06.
        const QString secondName = QStringLiteral("p0") + second.mid(1);

        openForm();
        ui.press("ownerButton11");
        // The reference state: the second product scanned into a form that has shown nothing else.
        // The form is closed afterwards so that none of this state reaches the run below.
        scan(second);
        const QStringList alone = shownProduct();
        ui.close();

        openForm();
        ui.press("ownerButton11");
        scan(first);
        // The Left key moves the cursor away from the end of the typed text, so both an undo step
        // and an odd cursor position are there for the next scan to clear.
        if (!typed.isEmpty()) {
            ui.type("Availabletxt", typed);
            QTest::keyClick(ui.box("Availabletxt"), Qt::Key_Left);
        }
        scan(second);
        QCOMPARE(shownProduct(), alone);
        // Both runs could be wrong in the same way, so the visible name, group and supplier are
        // also compared with values from the data row.
        QCOMPARE(ui.text("Producttxt"), secondName);
        QCOMPARE(ui.text("Grouptxt"), group);
        QCOMPARE(ui.text("Manuftxt"), supplier);
        // From p06 the digits 06 give 6, and so ids[5].
        QCOMPARE(ui.form->loadedProductId(), ids[secondName.mid(1).toInt() - 1]);
        // A save afterwards stores the second product's values under its own id.
        const QString name = ui.text("Producttxt");
        // Saving needs a group from the list. The row that ends on the hidden group has entry -1,
        // and a save would be refused there.
        if (ui.list("Grouptxt")->selectedEntry() > 0) {
            ui.press("SaveBut");
            QCOMPARE(tp->last().text, QStringLiteral("تم تعديل البيانات"));
            QCOMPARE(db().scalar(QStringLiteral("SELECT Product FROM Products WHERE id = ?"),
                                 {ids[secondName.mid(1).toInt() - 1]}).toString(), name);
        }
    }

    // The scanner's Enter after a code of no product: a beep, the code named in the panel's status
    // line, and an empty box, so the next scan stands alone.
    void quickSearchScanOfNoProduct() {
        openForm();
        ui.press("ownerButton11");
        QLineEdit* scan = ui.box("EBarCodetxt");
        auto* status = ui.w<QLabel>("scanStatus");
        // The message has to appear in the panel where the user is scanning, not elsewhere on the
        // form.
        QVERIFY(panelHolds(status));
        QTest::keyClicks(scan, QStringLiteral("zz"));
        QTest::keyClick(scan, Qt::Key_Return);
        QCOMPARE(tp->beeps, 1);
        // The expected text comes from the same function as the form's, so the test fixes which
        // code is named and not the wording.
        QCOMPARE(status->text(), ScanMiss::notFoundText(QStringLiteral("zz")));
        QVERIFY(status->isVisible());
        QCOMPARE(scan->text(), QString());
        QVERIFY(scan->hasFocus());
        // The first keys of the next code clear the message, before its end key decides anything.
        QTest::keyClicks(scan, QStringLiteral("b5"));
        QCOMPARE(status->text(), QString());
        // A code that picks its product leaves nothing to signal.
        QTest::keyClick(scan, Qt::Key_Return);
        QCOMPARE(ui.text("Producttxt"), QStringLiteral("p05"));
        // Still the one beep from the unknown code.
        QCOMPARE(tp->beeps, 1);
    }

    void quickSearchByName() {
        openForm();
        ui.press("ownerButton11");
        ui.typeInList("EProducttxt", QStringLiteral("P04"));  // another case loads nothing
        QCOMPARE(ui.text("Producttxt"), QString());
        // The text P04 matches no entry exactly, so the form stays in new entry and a save could
        // not touch p04.
        QVERIFY(!ui.form->isEditing());
        ui.typeInList("EProducttxt", QStringLiteral("p04"));
        QCOMPARE(ui.text("Producttxt"), QStringLiteral("p04"));
        QVERIFY(ui.form->isEditing());
        // Choosing "-- اختر --" empties the boxes and returns to new entry.
        ui.pick("EProducttxt", kChoose);
        QCOMPARE(ui.text("Producttxt"), QString());
        QVERIFY(!ui.form->isEditing());
        QVERIFY(!ui.button("DelButton")->isEnabled());
        // A save after returning to new entry must add a product. If the form still held p04's id,
        // it would overwrite that row; the count of ten and the unchanged name of p04 rule that
        // out.
        ui.type("Producttxt", QStringLiteral("fresh"));
        ui.typeInList("Grouptxt", QStringLiteral("Cables"));
        ui.press("SaveBut");
        QCOMPARE(tp->last().text, QStringLiteral("تم حفظ البيانات"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Products")), 10);
        QCOMPARE(db().scalar(QStringLiteral("SELECT Product FROM Products WHERE id = ?"), {ids[3]}).toString(),
                 QStringLiteral("p04"));
    }

    void deletedMeanwhileLoadsNothing() {
        openForm();
        ui.search();
        // Deleted behind the form's back, so grid row 3 still carries an id that no longer exists.
        db().exec(QStringLiteral("DELETE FROM Products WHERE id = ?"), {ids[2]});
        // Loads a product that does exist first, so that the failed load has something to clear
        // away.
        ui.clickCell(2, 0);
        QVERIFY(ui.form->isEditing());
        ui.clickCell(3, 0);
        // The form must fall back to new entry. Keeping p02 loaded would let a save or delete hit
        // a product the user is no longer pointing at.
        QVERIFY(!ui.form->isEditing());
        QCOMPARE(ui.text("Producttxt"), QString());
        QVERIFY(!ui.button("DelButton")->isEnabled());
        QVERIFY(!ui.button("AllBut")->isVisible());
    }

    void newButtonKeepsTheVatTick() {
        // ExpChk is the column behind this tick. Only p01 gets it, so p02 later shows the tick
        // being cleared.
        db().exec(QStringLiteral("UPDATE Products SET ExpChk = 1 WHERE id = ?"), {ids[0]});
        openForm();
        ui.search();
        ui.clickCell(1, 0);
        QVERIFY(ui.w<QCheckBox>("addvaluetax")->isChecked());
        ui.press("NewBut");
        QVERIFY(ui.w<QCheckBox>("addvaluetax")->isChecked());
        // The new button also disables the list, which is why the test searches again before it
        // can click another row.
        QVERIFY(!ui.grid()->isEnabled());
        ui.search();
        ui.clickCell(2, 0);
        // Loading a product sets the tick from that product's own row, whatever was kept from
        // before.
        QVERIFY(!ui.w<QCheckBox>("addvaluetax")->isChecked());
    }
};

// Supplies main() with the application object that widgets need. The include after it brings in
// the meta-object code, which must be compiled here because the Q_OBJECT class is defined in this
// source file.
QTEST_MAIN(TestProductsList)
#include "test_products_list.moc"
