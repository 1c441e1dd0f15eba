// The two return forms as counter staff work them: picking by scanner and lists, the line maths and
// totals with both VAT modes, the units each line asks serials for, line selection and removal, the
// colours, the refusals of the add, and the screen after its preparation.
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "FreshShop.h"
#include "ReturnFixture.h"
#include "catalogue/EntryList.h"
#include "core/UserSettings.h"
#include "Tools.h"
#include "documents/SaleQr.h"
#include "documents/WorkingSerials.h"
#include "parties/CustomerStore.h"
#include "parties/SupplierStore.h"
#include "returns/ReturnForms.h"
#include "returns/ReturnTotals.h"

using namespace tirvex;
using namespace tirvex::test;

// The totals rows keep a list of buying prices in one data column. addColumn and QFETCH pass
// values through Qt's meta type system, so the list type has to be known to it.
Q_DECLARE_METATYPE(QList<double>)

namespace {
// The entry at the head of the party, group, product and code lists, and the text those boxes show
// while nothing is chosen. The prepared test relies on both.
const QString kPlaceholder = QStringLiteral("-- اختر --");
}

// Drives the sales return and the purchase return through one set of table-driven tests. Before
// each test, init builds a shop with parties, groups and a VAT rate, and cleanup takes it down
// again. Most tests add their own products and hand a lambda to onForm, which opens the form the
// row asks for, runs the lambda with the driver and closes the form. Checks compare the text of
// named controls, the grid cells, the working serial rows and the messages recorded in tp.
class TestReturnForm : public QObject, FreshShop {
    Q_OBJECT
    qint64 staff = 0, group = 0;

    // Runs `body` on a freshly opened form of the kind the row names.
    template <class F>
    void onForm(bool sales, F&& body) {
        ReturnDriver ui;
        if (sales)
            ui.open<ReSalesFrm>();
        else
            ui.open<RePurchaseFrm>();
        // A failed QVERIFY inside open leaves open alone, not the test. Without this question the
        // body would run on a driver whose form may be null.
        if (QTest::currentTestFailed()) return;
        body(ui);
        // Also reached when a check in the body fails, because the macro then returns from the
        // lambda and not from onForm.
        ui.close();
    }
    // Keeps the order in which the messages were shown. The refusals compare the whole list with
    // one expected text, so a second message fails them as well as a wrong one.
    QStringList shownTexts() const {
        QStringList all;
        for (const ShownMessage& m : tp->messages) all << m.text;
        return all;
    }

private slots:
    // openShop comes first because the sign-in and the rows after it need its database. The
    // parties are inserted out of alphabetical order, Zed before Amal, so that prepared can tell
    // the table's order from a sorted one.
    void init() {
        openShop();
        staff = signInWithEveryRight(QStringLiteral("clerk"));
        setVat(15);
        group = addGroup(QStringLiteral("Parts"));
        // A group that gets no product in these tests. The prepared test expects the group list to
        // leave it out and to offer Parts alone.
        addGroup(QStringLiteral("Other"));
        addCustomer(QStringLiteral("Zed"));
        addCustomer(QStringLiteral("Gone"), false);
        addCustomer(QStringLiteral("Amal"));
        addSupplier(QStringLiteral("Supplier Z"));
        addSupplier(QStringLiteral("Supplier A"));
        // Unlike the products the tests add, this one carries the last flag as true. The prepared
        // test expects it in neither the product list nor the code list, although its group is
        // listed.
        addItem({QStringLiteral("Service"), group, QStringLiteral("900"), 0, 0, 10, 0, true});
        // Each test starts with the setting at 0. The totals rows overwrite it, and a value left
        // from one row would change the VAT of the next.
        SaveSetting(QStringLiteral("ORVA"), QStringLiteral("software"), QStringLiteral("WithTaxOrNo"), QStringLiteral("0"));
    }
    // The forms are unloaded before the platform and the folder are released, so no form outlives
    // the surroundings it was opened in.
    void cleanup() {
        unloadAllForms();
        platform.reset();
        folder.reset();
    }

    // A party saved while the return is open (its window saves through its store) is in the return's
    // list the next time the list is used, renamed ones under their new name, the choice kept by id, and
    // one deleted meanwhile is gone from it.
    void aPartySavedMeanwhileIsInTheList_data() {
        QTest::addColumn<bool>("sales");
        QTest::newRow("sales return, a customer") << true;
        QTest::newRow("purchase return, a supplier") << false;
    }
    void aPartySavedMeanwhileIsInTheList() {
        QFETCH(bool, sales);
        onForm(sales, [&](ReturnDriver& ui) {
            const QString chosenName = sales ? QStringLiteral("Amal") : QStringLiteral("Supplier A");
            ui.typeInList("Companytxt", chosenName);
            const qint64 chosen = ui.form->partyId();
            QVERIFY(chosen != 0);
            // Takes the focus out of the party list before the tables change, so that reading its
            // items further down is a new use of the list.
            ui.w<QWidget>("DTPurchase")->setFocus();
            qint64 added = 0;
            if (sales) {
                CustomerRecord r;
                r.Name = QStringLiteral("Nour");
                // A failed insert gives 0 here, which the check after both branches catches.
                // Otherwise the later comparison of ids would be made against a meaningless value.
                added = CustomerStore(db()).insertNew(r).value_or(0);
                CustomerStore(db()).update(chosen, [] { CustomerRecord a; a.Name = QStringLiteral("Amal B"); return a; }());
                const qint64 zed = db().scalar(QStringLiteral("SELECT id FROM Customers WHERE Name = 'Zed'")).toLongLong();
                QCOMPARE(CustomerStore(db()).remove(zed), DeleteOutcome::Deleted);
            } else {
                SupplierRecord r;
                r.Code = QStringLiteral("S-9");
                r.Name = QStringLiteral("Nour");
                added = SupplierStore(db()).insertNew(r).value_or(0);
                // The supplier is read back and only its name changed, so its other fields are
                // saved again as they stood. The customer branch instead saves a fresh record with
                // nothing but the name set.
                SupplierRecord a = *SupplierStore(db()).read(chosen);
                a.Name = QStringLiteral("Supplier A B");
                SupplierStore(db()).update(chosen, a);
                SupplierStore(db()).remove(db().scalar(QStringLiteral("SELECT id FROM Company WHERE Name = 'Supplier Z'")).toLongLong());
            }
            QVERIFY(added != 0);
            const QStringList listed = ui.items("Companytxt");
            QVERIFY(listed.contains(QStringLiteral("Nour")));
            // Deleted meanwhile: gone from the list.
            QVERIFY(!listed.contains(sales ? QStringLiteral("Zed") : QStringLiteral("Supplier Z")));
            // The id stays while the shown text follows the new name: a choice made as Amal now
            // reads Amal B. Keeping the choice by its text would have lost it.
            QCOMPARE(ui.form->partyId(), chosen);
            QCOMPARE(ui.text("Companytxt"), chosenName + QStringLiteral(" B"));
            ui.typeInList("Companytxt", QStringLiteral("Nour"));
            QCOMPARE(ui.form->partyId(), added);
        });
    }

    // Lines typed as quantity x price and the figures the form shows for them.
    void totals_data() {
        QTest::addColumn<bool>("sales");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<double>>("buying");  // the products' buying prices, one per line
        QTest::addColumn<QString>("vat");
        QTest::addColumn<bool>("percent");
        QTest::addColumn<bool>("includeTax");
        QTest::addColumn<bool>("removeLast");
        QTest::addColumn<QString>("remtxt");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("buyingTotal");
        // Each row reads: lines as quantity x price, buying prices, VAT box, VAT as a percentage,
        // prices include VAT, remove the last line, then the expected VAT, total, total of the
        // lines and buying total.
        QTest::newRow("sales 100 at 15%") << true << QStringList{"1x100"} << QList<double>{60} << "15" << true << false
                                          << false << "15" << "115.00" << "100.00" << "60.00";
        // 15 % of 33.33 is 4.9995. The VAT is rounded to two decimals before it is shown, giving
        // 5, and the total is 33.33 + 5 = 38.33.
        QTest::newRow("sales 33.33 at 15%") << true << QStringList{"1x33.33"} << QList<double>{1} << "15" << true << false
                                            << false << "5" << "38.33" << "33.33" << "1.00";
        // With the percentage tick off, the box holds the VAT itself: 7 is added to 100, not 7 %
        // of it.
        QTest::newRow("sales VAT amount 7") << true << QStringList{"1x100"} << QList<double>{1} << "7" << false << false
                                            << false << "7" << "107.00" << "100.00" << "1.00";
        // A VAT typed as an amount does not depend on the lines. With none left, the total is
        // still the 5.00 of VAT, while the two sums of lines read a bare 0.
        QTest::newRow("sales VAT 5, last line removed") << true << QStringList{"1x100"} << QList<double>{1} << "5"
                                                        << false << false << true << "5" << "5.00" << "0" << "0";
        QTest::newRow("sales two lines") << true << QStringList{"1x1000", "1x250.50"} << QList<double>{100, 250.5} << "0"
                                         << true << false << false << "0" << "1,250.50" << "1,250.50" << "350.50";
        // The VAT is taken out of the price and not added: 115 x 15 / 115 = 15, and the total
        // stays 115.00.
        QTest::newRow("sales prices include VAT") << true << QStringList{"1x115"} << QList<double>{1} << "15" << true
                                                  << true << false << "15" << "115.00" << "115.00" << "1.00";
        // The sale's rule: a unit returned at its sold price refunds what the sale charged. "+": the
        // product is marked "VAT added at sale".
        QTest::newRow("sales 40 returned, prices without VAT") << true << QStringList{"1x40"} << QList<double>{1} << "15"
                                                               << true << false << false << "6" << "46.00" << "40.00" << "1.00";
        QTest::newRow("sales marked 100, prices with VAT") << true << QStringList{"1x100+"} << QList<double>{1} << "15"
                                                           << true << true << false << "15" << "115.00" << "100.00" << "1.00";
        // The two rules meet in one return. The marked 100 has 15 added and the unmarked 115
        // already contains 15, so the VAT is 30 and the total 230.00, while the lines themselves
        // add up to 215.00.
        QTest::newRow("sales marked and unmarked, prices with VAT")
            << true << QStringList{"1x100+", "1x115"} << QList<double>{1, 1} << "15" << true << true << false << "30"
            << "230.00" << "215.00" << "2.00";
        // 30 x 15 / 115 = 3.913, shown as 3.91. The buying total counts the quantity: 3 x 1 =
        // 3.00.
        QTest::newRow("sales three of 10.00 with VAT inside") << true << QStringList{"3x10"} << QList<double>{1} << "15"
                                                              << true << true << false << "3.91" << "30.00" << "30.00" << "3.00";
        QTest::newRow("sales at 0 %") << true << QStringList{"1x35+"} << QList<double>{1} << "0" << true << false << false
                                      << "0" << "35.00" << "35.00" << "1.00";
        QTest::newRow("purchase 200 at 15%") << false << QStringList{"1x200"} << QList<double>{200} << "15" << true
                                             << false << false << "30" << "230.00" << "200.00" << QString();
        QTest::newRow("purchase VAT amount 12") << false << QStringList{"2x100"} << QList<double>{100} << "12" << false
                                                << false << false << "12" << "212.00" << "200.00" << QString();
        QTest::newRow("purchase two lines") << false << QStringList{"1x1000", "1x20.50"} << QList<double>{1, 2} << "0"
                                            << true << false << false << "0" << "1,020.50" << "1,020.50" << QString();
        // The same setting that takes VAT out of a sales price has no effect here: 15 is added to
        // 100 as if the setting were 0.
        QTest::newRow("purchase ignores the prices setting") << false << QStringList{"1x100"} << QList<double>{1} << "15"
                                                             << true << true << false << "15" << "115.00" << "100.00"
                                                             << QString();
    }
    void totals() {
        QFETCH(bool, sales);
        QFETCH(QStringList, lines);
        QFETCH(QList<double>, buying);
        QFETCH(QString, vat);
        QFETCH(bool, percent);
        QFETCH(bool, includeTax);
        QFETCH(bool, removeLast);
        QFETCH(QString, remtxt);
        QFETCH(QString, total);
        QFETCH(QString, plain);
        QFETCH(QString, buyingTotal);
        // Saved before onForm opens the form, so the row's value is in place at whatever point the
        // form reads it.
        SaveSetting(QStringLiteral("ORVA"), QStringLiteral("software"), QStringLiteral("WithTaxOrNo"),
                    includeTax ? QStringLiteral("1") : QStringLiteral("0"));
        // Line i has its own product, P0 with code 100, P1 with code 101 and so on, because the
        // buying price belongs to the product and not to the typed line.
        for (int i = 0; i < lines.size(); ++i)
            addItem({QStringLiteral("P%1").arg(i), group, QStringLiteral("10%1").arg(i), 5, buying[i], 1});
        onForm(sales, [&](ReturnDriver& ui) {
            auto* tick = ui.w<QCheckBox>("TributeChk");
            // Clicked only when the state differs, since a click toggles. The point lies near the
            // left edge because a check box ignores clicks beside its indicator and text, and the
            // middle of a wide one can be such a place.
            if (tick->isChecked() != percent) QTest::mouseClick(tick, Qt::LeftButton, {}, QPoint(5, tick->height() / 2));
            QCOMPARE(tick->isChecked(), percent);
            ui.type("Tributetxt", vat);
            for (int i = 0; i < lines.size(); ++i) {
                // "1x100+" loses its plus and splits into quantity 1 and price 100. The plus is
                // looked up again in the original text just below.
                const QStringList qp = QString(lines[i]).remove(u'+').split(u'x');
                // The product is marked while the form is already open, so the expected figures
                // hold only if the mark is seen by the time the line is added.
                if (lines[i].endsWith(u'+'))
                    db().exec(QStringLiteral("UPDATE Products SET ExpChk = 1 WHERE BarCode = ?"), {QStringLiteral("10%1").arg(i)});
                ui.addLine(QStringLiteral("10%1").arg(i), qp[0], qp[1]);
            }
            QCOMPARE(ui.lineCount(), lines.size());
            if (removeLast) ui.press("ClearBut");
            QCOMPARE(ui.text("Remtxt"), remtxt);
            QCOMPARE(ui.text("Totallbl"), total);
            QCOMPARE(ui.text("TotalCopylbl"), plain);
            // The buying total exists on the sales return alone. For a purchase the label must be
            // missing altogether, not merely hidden, and the row's empty expectation is not used.
            if (sales) QCOMPARE(ui.text("TotalBuyinglbl"), buyingTotal);
            else QVERIFY(!ui.form->findChild<QLabel*>(QStringLiteral("TotalBuyinglbl")));
        });
    }

    // The line being entered: its total, and on the sales return its buying value; the pick's price.
    void lineFigures_data() {
        QTest::addColumn<bool>("sales");
        QTest::addColumn<QString>("pickedPrice");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("sum");
        QTest::addColumn<QString>("lineBuying");
        // The line total uses the typed price, 3 x 12.5 = 37.50, and the buying value uses the
        // product's buying price, 3 x 10 = 30.00.
        QTest::newRow("sales 3 x 12.5") << true << "45.00" << "3" << "12.5" << "37.50" << "30.00";
        // The number is read up to the second point: 2.5 x 10 = 25.00 for both figures.
        QTest::newRow("sales 2.5.1 reads 2.5") << true << "45.00" << "2.5.1" << "10" << "25.00" << "25.00";
        QTest::newRow("sales empty quantity") << true << "45.00" << "" << "10" << "0.00" << "0.00";
        // The same pick offers a different price on each form: 45.00, the selling price, on the
        // sales return and 10.00, the buying price, here.
        QTest::newRow("purchase buying price 80") << false << "10.00" << "2" << "80" << "160.00" << QString();
    }
    void lineFigures() {
        QFETCH(bool, sales);
        QFETCH(QString, pickedPrice);
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(QString, sum);
        QFETCH(QString, lineBuying);
        addItem({QStringLiteral("Disk"), group, QStringLiteral("555"), 7, 10, 45});
        onForm(sales, [&](ReturnDriver& ui) {
            ui.scan(QStringLiteral("555"));
            QCOMPARE(ui.text("Producttxt"), QStringLiteral("Disk"));
            QCOMPARE(ui.text("Availablelbl"), QStringLiteral("7"));
            QCOMPARE(ui.text("Amounttxt"), QStringLiteral("1"));
            QCOMPARE(ui.text("Pricetxt"), pickedPrice);
            // Typed after the scan, because the pick itself fills in the price and a quantity of
            // 1, as the checks above show.
            ui.type("Pricetxt", price);
            ui.type("Amounttxt", quantity);
            QCOMPARE(ui.text("Sumtxt"), sum);
            if (sales) QCOMPARE(ui.form->totals().lineBuyingValue()->toString(), lineBuying);
        });
    }

    // The working rows each line asks serials for, and a rewritten line's rows afresh.
    void units_data() {
        QTest::addColumn<bool>("sales");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("rewritten");
        QTest::addColumn<int>("rowsAfter");
        QTest::newRow("sales 3, then 2") << true << "3" << 3 << "2" << 2;
        // Halves go to the even neighbour on the sales return: 2.5 asks for 2 serials, and 3.5
        // asks for 4.
        QTest::newRow("sales 2.5 to even") << true << "2.5" << 2 << "3.5" << 4;
        QTest::newRow("sales 0.4") << true << "0.4" << 0 << "1.5" << 2;
        // A return to the supplier touches the unit a part comes from: it may name it.
        QTest::newRow("purchase 3, then 2.9") << false << "3" << 3 << "2.9" << 3;
        // The purchase return rounds up: 2.5 asks for 3, and even 0.4 asks for 1, where the sales
        // return asks for none.
        QTest::newRow("purchase 2.5") << false << "2.5" << 3 << "3.5" << 4;
        QTest::newRow("purchase 0.4") << false << "0.4" << 1 << "1.5" << 2;
    }
    void units() {
        QFETCH(bool, sales);
        QFETCH(QString, quantity);
        QFETCH(int, rows);
        QFETCH(QString, rewritten);
        QFETCH(int, rowsAfter);
        addItem({QStringLiteral("Disk"), group, QStringLiteral("555"), 7, 10, 45});
        onForm(sales, [&](ReturnDriver& ui) {
            ui.addLine(QStringLiteral("555"), quantity);
            QCOMPARE(ui.lineCount(), 1);
            // Held by reference, so the counts taken after the line is rewritten come from the
            // form's own list as it stands then.
            WorkingSerials& list = ui.form->workingSerials();
            QCOMPARE(list.countOfLine(1), rows);
            // Clicking the row selects the line for rewriting. The add that follows replaces it,
            // so the grid still has one line, and that line keeps its index 1.
            ui.clickRow(1);
            ui.type("Amounttxt", rewritten);
            ui.press("AddBut");
            QCOMPARE(ui.lineCount(), 1);
            QCOMPARE(ui.cell(1, ReturnCol::Serial), QStringLiteral("1"));
            QCOMPARE(list.countOfLine(1), rowsAfter);
            for (const WorkingSerialRow& r : list.rowsOfLine(1)) QVERIFY(!r.hasSerial());
            // The whole list is as long as the line's own part of it, so no row of the first
            // quantity has been left behind.
            QCOMPARE(list.count(), rowsAfter);
        });
    }

    // Indexes stay with their lines; the colours alternate; the unit cost; focus after an add.
    void linesAndColours_data() {
        QTest::addColumn<bool>("sales");
        QTest::newRow("sales") << true;
        QTest::newRow("purchase") << false;
    }
    void linesAndColours() {
        QFETCH(bool, sales);
        addItem({QStringLiteral("Disk"), group, QStringLiteral("555"), 7, 10, 45});
        onForm(sales, [&](ReturnDriver& ui) {
            ui.addLine(QStringLiteral("555"), QStringLiteral("4"), QStringLiteral("255"));
            QCOMPARE(ui.cell(1, ReturnCol::Total), QStringLiteral("1,020.00"));
            QCOMPARE(ui.cell(1, ReturnCol::UnitCost), QStringLiteral("255.00"));
            QVERIFY(ui.focused("ProductIDtxt"));
            // Enter in the quantity box adds the line.
            ui.scan(QStringLiteral("555"));
            ui.type("Amounttxt", QStringLiteral("2"));
            QTest::keyClick(ui.w<QLineEdit>("Amounttxt"), Qt::Key_Return);
            QCOMPARE(ui.lineCount(), 2);
            ui.addLine(QStringLiteral("555"), QStringLiteral("1"));
            // colourOf packs a colour as red + green x 256 + blue x 65536, so white is 16777215.
            // The other value is the tint of every second line.
            QCOMPARE((QStringList{ui.colourOf(1), ui.colourOf(2), ui.colourOf(3)}),
                     (QStringList{"16777215", "12644095", "16777215"}));
            QCOMPARE(ui.form->RowBackColor, QStringLiteral("12644095"));
            ui.clickRow(2);
            ui.press("ClearBut");
            QCOMPARE(ui.lineCount(), 2);
            QCOMPARE((QStringList{ui.cell(1, ReturnCol::No), ui.cell(2, ReturnCol::No)}), (QStringList{"1", "2"}));
            // The row number and the index part ways here. Rows are numbered anew as 1 and 2,
            // while the indexes stay 1 and 3, because the working serials are filed under the
            // index and would otherwise change lines.
            QCOMPARE((QStringList{ui.cell(1, ReturnCol::Serial), ui.cell(2, ReturnCol::Serial)}), (QStringList{"1", "3"}));
            QCOMPARE(ui.form->workingSerials().countOfLine(2), 0);
            QCOMPARE(ui.form->workingSerials().countOfLine(3), 1);
            // The remaining rows are painted again in turn, now beginning with the tint.
            // RowBackColor again differs from the last row's colour, as it did before the removal.
            QCOMPARE((QStringList{ui.colourOf(1), ui.colourOf(2)}), (QStringList{"12644095", "16777215"}));
            QCOMPARE(ui.form->RowBackColor, QStringLiteral("12644095"));
            // The scanner mode puts the focus into the scanner box after an add.
            session().BarcodeReaderMode = true;
            ui.addLine(QStringLiteral("555"), QStringLiteral("1"));
            // The new line gets 4, not the freed 2: an index is not given out again after its line
            // is removed.
            QCOMPARE(ui.cell(3, ReturnCol::Serial), QStringLiteral("4"));
            QVERIFY(ui.focused("BarCodetxt"));
            // The last line removed: an empty grid, zero totals, no save, and no scanner focus.
            ui.type("Amounttxt", QString());
            for (int i = 0; i < 3; ++i) ui.press("ClearBut");
            QCOMPARE(ui.lineCount(), 0);
            QCOMPARE(ui.text("Totallbl"), QStringLiteral("0.00"));
            QVERIFY(!ui.w<OwnerButton>("SaveBut")->isEnabled());
            QVERIFY(!ui.focused("BarCodetxt"));
        });
    }

    // What the add refuses, with the message and nothing added.
    void refusals_data() {
        QTest::addColumn<bool>("sales");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("message");
        const QString quantity = QStringLiteral("من فضلك حدد الكمية");
        const QString product = QStringLiteral("من فضلك قم باختيار المنتج");
        QTest::newRow("zero") << true << "Disk" << "0" << quantity;
        QTest::newRow("empty") << true << "Disk" << "" << quantity;
        // A lone point passes into the box but reads as no quantity, so it is refused like 0.
        QTest::newRow("a point") << false << "Disk" << "." << quantity;
        // Part of a name is not enough, and the purchase row below shows that neither is the right
        // name in another case. Scanned codes, by contrast, are matched without regard to case.
        QTest::newRow("no such product") << true << "Dis" << "1" << product;
        QTest::newRow("no such product, purchase") << false << "disk" << "1" << product;
    }
    void refusals() {
        QFETCH(bool, sales);
        QFETCH(QString, product);
        QFETCH(QString, quantity);
        QFETCH(QString, message);
        addItem({QStringLiteral("Disk"), group, QStringLiteral("555"), 7, 10, 45});
        onForm(sales, [&](ReturnDriver& ui) {
            ui.typeInList("Producttxt", product);
            ui.type("Amounttxt", quantity);
            // Drops whatever was shown while the boxes were being filled, so the comparison covers
            // the add alone.
            tp->messages.clear();
            ui.press("AddBut");
            QCOMPARE(shownTexts(), QStringList{message});
            QCOMPARE(ui.lineCount(), 0);
            QVERIFY(ui.form->workingSerials().isEmpty());
        });
    }

    // A full line counter and a buying value beyond the currency range refuse the line, writing nothing.
    void limits() {
        addItem({QStringLiteral("Disk"), group, QStringLiteral("555"), 7, 10, 45});
        addItem({QStringLiteral("Gold"), group, QStringLiteral("777"), 1, 9e14, 1});
        onForm(true, [&](ReturnDriver& ui) {
            // Puts the counter at its largest index, so there is none left for the next line.
            ui.form->workingSerials().setCmpIndexCounter(WorkingSerials::kMaxCmpIndex);
            tp->messages.clear();
            ui.addLine(QStringLiteral("555"), QStringLiteral("1"));
            QCOMPARE(tp->messages.size(), 1);
            QCOMPARE(tp->messages[0].icon, MsgIcon::Critical);
            QCOMPARE(ui.lineCount(), 0);
            QVERIFY(ui.form->workingSerials().isEmpty());
            // Back to 0, so that the second refusal can only come from the amount and not from the
            // full counter.
            ui.form->workingSerials().setCmpIndexCounter(0);
            tp->messages.clear();
            // The line itself is small, 100 x 1 = 100. Its buying value is 100 x 9e14 = 9e16, and
            // that is what has to stop it.
            ui.addLine(QStringLiteral("777"), QStringLiteral("100"), QStringLiteral("1"));
            QCOMPARE(tp->messages.size(), 1);
            QCOMPARE(ui.lineCount(), 0);
            QVERIFY(ui.form->workingSerials().isEmpty());
        });
    }

    // Letters and "-" never reach the quantity box; the arrows stop at 0.
    void keysAndArrows() {
        addItem({QStringLiteral("Disk"), group, QStringLiteral("555"), 7, 10, 45});
        onForm(true, [&](ReturnDriver& ui) {
            ui.type("Amounttxt", QStringLiteral("a-1b.5"));
            QCOMPARE(ui.text("Amounttxt"), QStringLiteral("1.5"));
            // One step down from 0.5 would be -0.5, so the box must stop at 0. An empty box counts
            // as 0 when stepping up, which gives 1.
            ui.type("Amounttxt", QStringLiteral("0.5"));
            ui.arrow(false);
            QCOMPARE(ui.text("Amounttxt"), QStringLiteral("0"));
            ui.arrow(false);
            QCOMPARE(ui.text("Amounttxt"), QStringLiteral("0"));
            ui.type("Amounttxt", QString());
            ui.arrow(true);
            QCOMPARE(ui.text("Amounttxt"), QStringLiteral("1"));
        });
    }

    // The scanner's whole code is read at its Enter: a code that begins with another's picks its own
    // product, never the shorter code's midway, and adds no line; case is ignored.
    void scannerPrefix() {
        addItem({QStringLiteral("Short"), group, QStringLiteral("12"), 1, 1, 5});
        addItem({QStringLiteral("Long"), group, QStringLiteral("123"), 1, 1, 6});
        addItem({QStringLiteral("Cable"), group, QStringLiteral("AbC"), 1, 1, 7});
        onForm(true, [&](ReturnDriver& ui) {
            // Sends the characters without Enter. 12 is already the whole code of Short, yet
            // nothing may be picked until Enter arrives.
            ui.scanKeys(QStringLiteral("12"));
            QCOMPARE(ui.text("Producttxt"), QStringLiteral("-- اختر --"));
            // The 3 joins the 12 still in the box, and the Enter that scan adds reads them as 123.
            ui.scan(QStringLiteral("3"));
            QCOMPARE(ui.text("Producttxt"), QStringLiteral("Long"));
            // The box has to be empty after a pick, or the next scan of 12 would be read as 12312.
            QCOMPARE(ui.text("BarCodetxt"), QString());
            ui.scan(QStringLiteral("12"));
            QCOMPARE(ui.text("Producttxt"), QStringLiteral("Short"));
            ui.scan(QStringLiteral("abc"));
            QCOMPARE(ui.text("Producttxt"), QStringLiteral("Cable"));
            QCOMPARE(ui.lineCount(), 0);
        });
    }

    // The screen after its preparation.
    void prepared_data() {
        QTest::addColumn<bool>("sales");
        QTest::addColumn<QStringList>("parties");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("caption");
        QTest::newRow("sales") << true << QStringList{kPlaceholder, "Zed", "Gone", "Amal"} << 10
                               << QStringLiteral("ادخال مرتجع مبيعات جديد");
        QTest::newRow("purchase") << false << QStringList{kPlaceholder, "Supplier Z", "Supplier A"} << 9
                                  << QStringLiteral("ادخال مرتجع مشتريات جديد");
    }
    void prepared() {
        QFETCH(bool, sales);
        QFETCH(QStringList, parties);
        QFETCH(int, columns);
        QFETCH(QString, caption);
        addItem({QStringLiteral("Disk"), group, QStringLiteral("555"), 7, 10, 45});
        onForm(sales, [&](ReturnDriver& ui) {
            QCOMPARE(ui.form->windowTitle(), caption);
            // In the table's order after the rows the installed database brings, inactive ones too.
            const QStringList listed = ui.items("Companytxt");
            QCOMPARE(listed.first(), kPlaceholder);
            // One entry for the placeholder and one for each row of the party table, whatever
            // number of rows the database came with.
            QCOMPARE(listed.size(), 1 + int(db().scalar(QStringLiteral("SELECT count(*) FROM %1")
                                                             .arg(sales ? "Customers" : "Company")).toLongLong()));
            // Compares the tail of the list with the parties init added. With three customers
            // expected, these are the last three entries.
            QCOMPARE(listed.mid(listed.size() - parties.size() + 1), parties.mid(1));
            QCOMPARE(ui.items("Grouptxt"), (QStringList{kPlaceholder, "Parts"}));
            QCOMPARE(ui.items("Producttxt"), (QStringList{kPlaceholder, "Disk"}));
            QCOMPARE(ui.items("ProductIDtxt"), (QStringList{kPlaceholder, "555"}));
            for (const char* list : {"Companytxt", "Grouptxt", "Producttxt", "ProductIDtxt"})
                QCOMPARE(ui.text(list), kPlaceholder);
            QTableView* g = ui.grid();
            QCOMPARE(g->model()->columnCount(), columns);
            QStringList visible;
            // A column counts as invisible when it is hidden or has no width. The forms have 10
            // and 9 columns, but both must show the same five.
            for (int c = 0; c < columns; ++c)
                if (!g->isColumnHidden(c) && g->columnWidth(c) > 0)
                    visible << g->model()->headerData(c, Qt::Horizontal).toString();
            QCOMPARE(visible, (QStringList{"م", "الصنف", "العدد", "السعر", "الإجمالي"}));
            QVERIFY(!g->isEnabled());
            for (const char* hidden : {"PayedChk", "DTPayed", "ownerButton2", "PaymentFrm", "Costtxt", "UnitCostlbl",
                                       "Remtxt", "TotalCopylbl"})
                QVERIFY2(!ui.w<QWidget>(hidden)->isVisible(), hidden);
            QVERIFY(!ui.w<OwnerButton>("SaveBut")->isEnabled());
            QVERIFY(!ui.w<OwnerButton>("PrintBut")->isVisible());
            // The return list is not part of the program yet: its button is greyed.
            QVERIFY(!ui.w<OwnerButton>("ownerButton5")->isEnabled());
            QCOMPARE(bool(ui.form->findChild<QWidget*>(QStringLiteral("picBarCode"))), sales);
        });
    }

    // The sales return's opening removes the pictures of an earlier print and draws its number's
    // barcode; the purchase return's opening leaves the picture files alone.
    void pictures() {
        for (const QString& path : {QrPicturePath(), BarcodePicturePath()}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        ReturnDriver ui;
        ui.open<RePurchaseFrm>();
        QCOMPARE(readFile(QrPicturePath()), QByteArray("old"));
        QCOMPARE(readFile(BarcodePicturePath()), QByteArray("old"));
        ui.close();
        // Opened after the purchase return, whose opening had to leave both files for this one to
        // deal with.
        ui.open<ReSalesFrm>();
        QVERIFY(!QFile::exists(QrPicturePath()));
        const QList<BarcodeRead> read = zbarRead(QImage(BarcodePicturePath()));
        QCOMPARE(read.size(), 1);
        // The first return of a new shop has number 1, padded to seven digits in the barcode.
        QCOMPARE(read[0].text, QStringLiteral("0000001"));
        ui.close();
    }

    // Both returns are children of the work area: the sales return's close box closes it; the
    // purchase return has none, its exit button closes it.
    void closing() {
        QMdiArea area;
        area.resize(1200, 900);
        area.show();
        forms().setMdiArea(&area);
        ReturnDriver salesUi;
        salesUi.open<ReSalesFrm>(ShowMode::Child);
        // As a child, the form sits inside a sub-window of the area, which carries the close box
        // and is therefore what gets closed.
        auto* salesSub = qobject_cast<QMdiSubWindow*>(salesUi.form->parentWidget());
        QVERIFY(salesSub);
        QVERIFY(salesSub->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        salesSub->close();
        // Waits with the event loop running, because the form may be unloaded only after close has
        // returned.
        QTRY_VERIFY(!forms().loaded<ReSalesFrm>());
        ReturnDriver ui;
        ui.open<RePurchaseFrm>(ShowMode::Child);
        auto* sub = qobject_cast<QMdiSubWindow*>(ui.form->parentWidget());
        QVERIFY(sub);
        QVERIFY(!sub->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        // Without a close box the sub-window must also refuse a close from code: the form is still
        // loaded until its exit button is pressed.
        sub->close();
        QVERIFY(forms().loaded<RePurchaseFrm>());
        ui.press("ownerButton3");
        QTRY_VERIFY(!forms().loaded<RePurchaseFrm>());
        // The area is a local object, so the forms registry has to let go of its address before
        // the area is destroyed.
        forms().setMdiArea(nullptr);
    }
};

// Supplies main with a QApplication, which the widgets need. The moc file has to follow because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestReturnForm)
#include "test_return_form.moc"
