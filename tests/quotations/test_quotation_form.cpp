// The quotation form as a salesman meets it: the opening and the reopening of a stored quotation,
// picking and the line maths, adding, merging, replacing and removing lines, the totals chain, the
// payment term and the customer's balance.
#include "QuotationFixture.h"
#include "../sales/SellComputerFrmFixture.h"
#include <QClipboard>
#include <QSettings>
#include <QHeaderView>

#include "core/Amount.h"
#include "core/Platform.h"
#include "core/Rights.h"
#include "documents/PickedRows.h"
#include "core/UserSettings.h"
#include "documents/EntryLine.h"
#include "documents/LineMaths.h"
#include "mainwindow/MenuEntries.h"
#include "parties/CustomersFrm.h"
#include "CustomerWindowPick.h"
#include "QueryPlan.h"
#include "parties/PartyChoice.h"
#include "parties/CustomerStore.h"
#include "quotations/QuotationForms.h"
#include "quotations/QuotationStore.h"
#include "sales/SaleCustomerBox.h"
#include "sales/SalesForms.h"
#include "sales/SellComputerFrm.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {
// The first entry of the group, customer, product and location lists, and the text the group and
// product boxes fall back to after a line is added. It stands for no choice, so index 0 in these
// lists is not a record.
const QString kNone = QStringLiteral("-- اختر --");
// These texts are compared whole with what the form puts in its message boxes, so a change of
// wording in the form has to be made here as well.
const QString kPickProduct = QStringLiteral("من فضلك قم باختيار المنتج");
const QString kGiveQuantity = QStringLiteral("من فضلك حدد الكمية");
const QString kAboveStock = QStringLiteral("عفوا هذه الكمية أكبر من المخزون ، هل تريد الإستمرار ؟");
// The two row stripes of the grid. A reopened quotation starts white and alternates, while
// removing a line does not restart the pattern.
const QColor kWhite(255, 255, 255);
const QColor kCream(255, 238, 192);
}  // namespace

// Runs the quotation form against a real database that is built anew for each test. QtTest calls
// init before and cleanup after each test function, and again for each data row, so rows, session
// state and the open form of one case do not reach the next. A slot whose name ends in _data fills
// the table that the slot of the same name fetches from.
class TestQuotationForm : public QObject {
    Q_OBJECT
    QuoteShop shop;
    // Taken again from the shop in each init, because start opens a new one. Do not use it once
    // stop has run, since that resets the shop's platform.
    TestPlatform* tp = nullptr;
    // Holds the form pointer the helpers work on. A test that opens the form by another way must
    // set ui.form itself.
    QuoteDriver ui;
    // Row ids of the groups, products and customers written by init, for use in SQL and in stored
    // quotations.
    qint64 laptops = 0, other = 0, lowerOther = 0;
    qint64 laptop = 0, mouse = 0, short123 = 0, long1234 = 0, printer = 0;
    qint64 nour = 0, sami = 0;

private slots:
    // The rows are written before the form opens, so its lists already hold them. A test that adds
    // customers or products to be chosen from a list closes and opens the form again.
    void init() {
        shop.start();
        tp = shop.tp;
        laptops = addQuoteGroup(QStringLiteral("Laptops"));
        // A new shop may already have this group. With no such row the scalar converts to 0, and
        // only then is the group added, so there is a single "Other".
        other = db().scalar(QStringLiteral("SELECT id FROM Products_Group WHERE Groupt = 'Other'")).toLongLong();
        if (other == 0) other = addQuoteGroup(QStringLiteral("Other"));
        lowerOther = addQuoteGroup(QStringLiteral("other"));
        // The values follow the order of QuoteItem: name, group, barcode, selling, buying, stock,
        // discount per unit, location. The laptop sells at 100 with 10 off a unit, so its discount
        // is the same figure as money and as percent; other prices are needed to tell the two
        // apart.
        laptop = addQuoteItem({QStringLiteral("Laptop"), laptops, QStringLiteral("5001"), 100, 12.125, 5, 10, QStringLiteral("Shelf 2")});
        mouse = addQuoteItem({QStringLiteral("Mouse"), laptops, QStringLiteral("7001"), 200, 60, 50});
        // This code is the beginning of the next product's, which lets the scanner test notice a
        // pick made before the whole code has arrived.
        short123 = addQuoteItem({QStringLiteral("Short code"), laptops, QStringLiteral("123"), 10, 5, 9});
        long1234 = addQuoteItem({QStringLiteral("Long code"), laptops, QStringLiteral("1234"), 20, 5, 9});
        printer = addQuoteItem({QStringLiteral("Printer"), other, QStringLiteral("9001"), 300, 200, 1});
        nour = addCustomer(QStringLiteral("Nour"));
        sami = addCustomer(QStringLiteral("Sami"));
        addCustomer(QStringLiteral("Gone away"), false);
        ui.open();
    }
    // The form goes first, while the database and the platform it uses still exist; stop then
    // unloads what other forms are left and drops the folder. QtTest runs this after a failed
    // check too, so a test may return early with the form open.
    void cleanup() {
        ui.close();
        shop.stop();
    }

    // ---- opening ----

    void numberShownFromTheRegister_data() {
        // The number comes from the register QInvNo: nothing in it gives 1, and 41 rows give 42,
        // padded to seven digits.
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("number");
        QTest::newRow("empty register") << 0 << "0000001";
        QTest::newRow("41 numbers given") << 41 << "0000042";
    }
    void numberShownFromTheRegister() {
        QFETCH(int, rows);
        QFETCH(QString, number);
        // The number texts are left empty on purpose of the case: 0000042 can then not come from
        // reading the last Inv_No and adding one.
        for (int i = 0; i < rows; ++i) db().exec(QStringLiteral("INSERT INTO QInvNo (Inv_id, Inv_No) VALUES (?, '')"), {i + 1});
        // The form opened in init, before these rows existed, so it must start a new quotation to
        // take the number again.
        ui.press("NewBut");
        QCOMPARE(ui.text("ReceNotxt"), number);
    }

    void theNumberWrapsAtSevenDigits() {
        // 9999999 + 1 is 10000000, of which the last seven digits are kept. The second line shows
        // the plain case, 11 giving 12.
        QCOMPARE(QuotationStore::numberAfter(9999999), QStringLiteral("0000000"));
        QCOMPARE(QuotationStore::numberAfter(11), QStringLiteral("0000012"));
    }

    void aNewQuotationAsItOpens() {
        QCOMPARE(ui.form->windowTitle(), QStringLiteral("عرض أسعار"));
        QCOMPARE(ui.text("ReceNotxt"), QStringLiteral("0000001"));
        // Exactly "Other" is left out of the groups; "other" is another group.
        QCOMPARE(ui.items("Grouptxt"), (QStringList{kNone, "Laptops", "other"}));
        const QStringList customers = ui.items("CustNametxt");
        QCOMPARE(customers.first(), kNone);
        QVERIFY(customers.contains("Nour") && customers.contains("Sami"));
        QVERIFY(!customers.contains("Gone away"));
        QCOMPARE(ui.items("Paymenttxt"), (QStringList{"نقدي", "آجل"}));
        // Id 0 means that no customer is chosen yet.
        QCOMPARE(ui.form->customerId(), 0);
        // These boxes start with a bare "0", while the two labels checked next start with "0.00".
        // The difference is part of what is checked, as the comparison is on text.
        for (const char* zero : {"Amounttxt", "Pricetxt", "Rtxt", "Sumtxt", "Availablelbl", "Totallbl", "TotalPricelbl",
                                 "TotalBuyinglbl", "Rebatetxt", "Tributetxt"})
            QVERIFY2(ui.text(zero) == u"0", zero);
        QCOMPARE(ui.text("Digitlbl"), QStringLiteral("0.00"));
        QCOMPARE(ui.text("Creditlbl"), QStringLiteral("0.00"));
        QVERIFY(!ui.grid()->isEnabled());
        QCOMPARE(ui.grid()->model()->columnCount(), 9);
        // Saving and deleting need something to work on: these controls come on when a stored
        // quotation opens and go off again when the last line is removed.
        for (const char* off : {"Frame1", "SaveBut", "DeleteBut"}) QVERIFY2(!ui.w<QWidget>(off)->isEnabled(), off);
        for (const char* hidden : {"PrintBut", "ownerButton7", "picLocate", "PaymentFrm", "Paytxt", "Remtxt", "Servicetxt",
                                   "PayedChk", "TotalChk", "DTPayed", "ExpDatelbl", "LogOffBut"})
            QVERIFY2(ui.w<QWidget>(hidden)->isHidden(), hidden);
        QVERIFY(!ui.w<QWidget>("TotalBuyinglbl")->isHidden());
        // The sales form's customer extras are not part of a quotation.
        for (const char* extra : {"CustBarCodetxt", "ownerButton29", "ownerButton22", "Label35", "Label36"})
            QVERIFY2(ui.w<QWidget>(extra)->isHidden(), extra);
        QVERIFY(session().BarcodeReaderMode);
        // The reader mode lives in the session, which outlasts the form, so unloading has to
        // switch it off. The call is made directly to see the flag change before cleanup closes
        // the form.
        ui.form->Form_Unload();
        QVERIFY(!session().BarcodeReaderMode);
    }

    // What another document form left in the shared hand-off never opens a stored quotation.
    void theMenuAlwaysStartsNew() {
        // The form from init must be gone, so that the one looked up below is the one the menu
        // entry opened.
        ui.close();
        // Seven quotations in a fresh table make 7 the id of a real one. Had the form followed the
        // hand-off set below, it would show number 0000007 and one line instead of 0000008 and no
        // lines.
        for (int i = 1; i <= 7; ++i)
            storeQuotation(QStringLiteral("%1").arg(i, 7, 10, QChar(u'0')), nour, {{laptop, 1, 100, 0}}, 100);
        registerQuotationForms();
        const MenuEntry* entry = findMenuEntry(QStringLiteral("M18"));
        QVERIFY(entry && entry->opener);
        session().DocEditMode = -1;
        session().CurrentSellId = 7;
        entry->opener();
        // Points the driver at the form the menu opened, so that ui.text, ui.lineCount and the
        // closing in cleanup work on it.
        ui.form = forms().loaded<QuFrm>();
        QVERIFY(ui.form);
        QVERIFY(!ui.form->editing());
        QCOMPARE(ui.text("ReceNotxt"), QStringLiteral("0000008"));
        QCOMPARE(ui.lineCount(), 0);
        // Leaves an empty opener behind for this entry instead of the one registered above.
        registerOpener(QStringLiteral("M18"), {});
    }

    void reopeningShowsTheStoredQuotation() {
        // The stored gross is deliberately not the sum of the lines: 180 + 200 + 855 is 1,235.00,
        // against 1,234.50 stored. The labels checked below must therefore come from the stored
        // row; adding the lines up again would show 1,235.00 and, after 10 percent, 1,111.50.
        const qint64 id = storeQuotation(QStringLiteral("0000005"), sami,
                                         {{laptop, 2, 100, 10}, {mouse, 1, 200, 0}, {printer, 3, 300, 5}}, 1234.5, true, 10,
                                         false, 0, 1111.05);
        ui.form->openQuotation(id);
        QCOMPARE(ui.text("ReceNotxt"), QStringLiteral("0000005"));
        QCOMPARE(ui.text("CustNametxt"), QStringLiteral("Sami"));
        QCOMPARE(ui.form->customerId(), sami);
        QCOMPARE(ui.lineCount(), 3);
        QCOMPARE((QList<QColor>{ui.colour(1), ui.colour(2), ui.colour(3)}), (QList<QColor>{kWhite, kCream, kWhite}));
        QCOMPARE((QStringList{ui.cell(1, 0), ui.cell(2, 0), ui.cell(3, 0)}), (QStringList{"1", "2", "3"}));
        QCOMPARE(ui.cell(1, QuoteCol::Product), QStringLiteral("Laptop"));
        // 3 x 300 is 900, less 5 percent (45) is 855.
        QCOMPARE(ui.cell(3, QuoteCol::Total), QStringLiteral("855.00"));
        QVERIFY(ui.w<QCheckBox>("RebateChk")->isChecked());
        QCOMPARE(ui.text("Rebatetxt"), QStringLiteral("10"));
        QCOMPARE(ui.text("Totallbl"), QStringLiteral("1,234.50"));
        QCOMPARE(ui.text("TotalPricelbl"), QStringLiteral("1,111.05"));
        QCOMPARE(ui.text("Digitlbl"), QStringLiteral("1,111.05"));
        for (const char* on : {"SaveBut", "DeleteBut", "Frame1"}) QVERIFY2(ui.w<QWidget>(on)->isEnabled(), on);
        QVERIFY(!ui.w<QWidget>("PrintBut")->isHidden());
        // A new quotation after it: next number, nothing kept.
        ui.press("NewBut");
        // One quotation is in the register, so the next number is 2. It does not follow on from
        // the 0000005 that was on screen.
        QCOMPARE(ui.text("ReceNotxt"), QStringLiteral("0000002"));
        QCOMPARE(ui.lineCount(), 0);
        // Print id 0 means there is nothing to print: the id of the quotation just shown must not
        // stay behind for the next one.
        QCOMPARE(ui.form->printId(), 0);
        QVERIFY(!ui.form->editing());
        QVERIFY(ui.w<QWidget>("BarCodetxt")->hasFocus());
    }

    // New reads no customer list, also after a customer was saved; the list is read again when next
    // used, once: a quotation of the new customer opens on him by id.
    void theResetReadsNoCustomerList() {
        // customerListReads counts the reads of the customer list made while the given call runs.
        QCOMPARE(customerListReads([&] { ui.press("NewBut"); }), 0);
        CustomerRecord nadia;
        nadia.Name = QStringLiteral("Nadia");
        nadia.Active = true;
        // A failed insert gives no id, which value_or turns into 0 for the check below.
        const qint64 added = CustomerStore(db()).insertNew(nadia).value_or(0);
        QVERIFY(added != 0);
        // The saved customer makes the list out of date, yet starting a new quotation still does
        // not read it; that waits until the list is needed.
        QCOMPARE(customerListReads([&] { ui.press("NewBut"); }), 0);
        const qint64 id = storeQuotation(QStringLiteral("0000003"), added, {{laptop, 1, 100, 0}}, 100);
        QCOMPARE(customerListReads([&] { ui.form->openQuotation(id); }), 1);
        QCOMPARE(ui.text("CustNametxt"), QStringLiteral("Nadia"));
        QCOMPARE(ui.form->customerId(), added);
        QCOMPARE(ui.w<QComboBox>("CustNametxt")->currentData().toLongLong(), added);
        // One of the two reads is the one just counted. The other was made before the first count,
        // when the form opened.
        QCOMPARE(ui.form->customer().parties().reads(), 2);
    }

    // Deleted products and customers, inactive customers: the form opens what there is.
    void reopeningWhatIsGone() {
        // The customer is inactive, so the list offered for a new quotation leaves him out; the
        // form has to find his name by the id stored in the quotation.
        const qint64 gone = addCustomer(QStringLiteral("Old friend"), false);
        const qint64 id = storeQuotation(QStringLiteral("0000001"), gone, {{laptop, 1, 100, 0}, {mouse, 1, 200, 0}}, 300);
        // The product goes after the quotation was stored. Its line must stay, with an empty name,
        // because dropping it would change what had been quoted.
        db().exec(QStringLiteral("DELETE FROM Products WHERE id = ?"), {laptop});
        ui.form->openQuotation(id);
        QCOMPARE(ui.lineCount(), 2);
        QCOMPARE(ui.cell(1, QuoteCol::Product), QString());
        QCOMPARE(ui.cell(2, QuoteCol::Product), QStringLiteral("Mouse"));
        // The inactive customer keeps its id under its own name.
        QCOMPARE(ui.text("CustNametxt"), QStringLiteral("Old friend"));
        QCOMPARE(ui.form->customerId(), gone);
        // Deleted, he stays the quotation's by his id, shown as a deleted customer.
        db().exec(QStringLiteral("DELETE FROM Customers WHERE id = ?"), {gone});
        // The same quotation is opened a second time, now that the customer's row is gone too, and
        // the name shown is made from his id.
        ui.form->openQuotation(id);
        QCOMPARE(ui.text("CustNametxt"), StoredGonePartyName(PickedParty::Customer, gone));
        QCOMPARE(ui.form->customerId(), gone);
        // Neither the deleted product nor the deleted customer may raise a message box.
        QVERIFY(tp->messages.isEmpty());
    }

    // ---- picking and the line maths ----

    void lineMaths_data() {
        // An empty quantity or discount means the box is left as the pick filled it, with 1 and
        // 10.
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("total");
        QTest::newRow("as picked") << "" << "" << "90.00";
        QTest::newRow("three") << "3" << "" << "270.00";
        QTest::newRow("all off") << "" << "100" << "0.00";
        // A discount above 100 percent is not cut off: 100 less 150 gives -50.00, and for three
        // units 300 less 450 gives -150.00.
        QTest::newRow("more than all off") << "" << "150" << "-50.00";
        QTest::newRow("all off, three") << "3" << "100" << "0.00";
        QTest::newRow("more than all off, three") << "3" << "150" << "-150.00";
    }
    void lineMaths() {
        QFETCH(QString, quantity);
        QFETCH(QString, discount);
        QFETCH(QString, total);
        ui.typeInList("Producttxt", QStringLiteral("Laptop"));
        // The discount of 10 money on a price of 100 arrives as 10 percent, and a quantity of 1 is
        // filled in, so the line has a total before anything is typed.
        QCOMPARE((QStringList{ui.text("Amounttxt"), ui.text("Pricetxt"), ui.text("Rtxt"), ui.text("Sumtxt")}),
                 (QStringList{"1", "100.00", "10", "90.00"}));
        QCOMPARE(ui.text("Availablelbl"), QStringLiteral("5"));
        if (!quantity.isEmpty()) ui.type("Amounttxt", quantity);
        if (!discount.isEmpty()) ui.type("Rtxt", discount);
        QCOMPARE(ui.text("Sumtxt"), total);
    }

    // The buying price is rounded per unit before it is multiplied. Rounding afterwards would give
    // another figure, since 3 x 12.125 is 36.375, or 36.38. The typed price takes its thousands
    // separator and two decimals when the box loses the focus, not while it is being typed.
    void buyingPriceAndPriceFormat() {
        ui.typeInList("Producttxt", QStringLiteral("Laptop"));
        ui.type("Amounttxt", QStringLiteral("3"));
        // 12.125 is taken as 12.13 (as shown), so three cost 36.39.
        QCOMPARE(ui.form->entryLine().lineBuyingValue.toString(), QStringLiteral("36.39"));
        ui.type("Pricetxt", QStringLiteral("1250.5"));
        // Moving the focus is what sets off the formatting; without it the box would still hold
        // the text as typed.
        ui.w<QLineEdit>("Rtxt")->setFocus();
        QCOMPARE(ui.text("Pricetxt"), QStringLiteral("1,250.50"));
    }

    // A product is picked when the text matches its name entirely, including the case of the
    // letters. Another case or an unfinished name picks nothing, so the line total stays at "0".
    void exactNamesOnly() {
        ui.typeInList("Producttxt", QStringLiteral("laptop"));
        QCOMPARE(ui.text("Sumtxt"), QStringLiteral("0"));
        ui.typeInList("Producttxt", QStringLiteral("Lapto"));
        QCOMPARE(ui.text("Sumtxt"), QStringLiteral("0"));
        ui.typeInList("Producttxt", QStringLiteral("Laptop"));
        QCOMPARE(ui.text("Sumtxt"), QStringLiteral("90.00"));
    }

    // The scanner's whole code is read at its Enter, so 1234 picks its own product, never 123 at
    // the "3"; a scan never adds a line.
    void scannerReadsTheWholeCode() {
        ui.scan(QStringLiteral("123"));
        QCOMPARE(ui.text("Pricetxt"), QStringLiteral("10.00"));
        // The box empties itself once a code is read, otherwise the next scan would be added to
        // the old code.
        QCOMPARE(ui.text("BarCodetxt"), QString());
        // Sends the characters without the end key. The price still belongs to the product scanned
        // before.
        ui.scanKeys(QStringLiteral("1234"));
        QCOMPARE(ui.text("Pricetxt"), QStringLiteral("10.00"));  // nothing picked before the end key
        // An empty scan sends just the end key, which makes the form read the 1234 already waiting
        // in the box.
        ui.scan(QString());
        QCOMPARE(ui.text("Pricetxt"), QStringLiteral("20.00"));
        QCOMPARE(ui.text("BarCodetxt"), QString());
        QCOMPARE(ui.lineCount(), 0);
        // A product of the group the list leaves out is still picked, among every product.
        ui.scan(QStringLiteral("9001"));
        QCOMPARE(ui.text("Producttxt"), QStringLiteral("Printer"));
        QCOMPARE(ui.text("Pricetxt"), QStringLiteral("300.00"));
    }

    // One step down from 0.5 would be -0.5 and is held at 0, and a further step stays there. The
    // step up then gives 1, so the half is not remembered.
    void spinnerStopsAtZero() {
        ui.type("Amounttxt", QStringLiteral("0.5"));
        ui.arrow(false);
        QCOMPARE(ui.text("Amounttxt"), QStringLiteral("0"));
        ui.arrow(false);
        QCOMPARE(ui.text("Amounttxt"), QStringLiteral("0"));
        ui.arrow(true);
        QCOMPARE(ui.text("Amounttxt"), QStringLiteral("1"));
    }

    // Pasted and dropped text obeys the keys; Arabic digits are read as ASCII; the currency's
    // range is kept where the amount is typed.
    void numberBoxesTakeNumbersOnly() {
        ui.typeInList("Producttxt", QStringLiteral("Mouse"));
        // The key sends an Arabic three. It counts as 3, and 3 x 200 is 600.00.
        typeOver(ui.w<QLineEdit>("Amounttxt"), QStringLiteral("٣"));
        QCOMPARE(ui.text("Sumtxt"), QStringLiteral("600.00"));
        auto* amount = ui.w<QLineEdit>("Amounttxt");
        QApplication::clipboard()->setText(QStringLiteral("-5"));
        amount->setFocus();
        amount->selectAll();
        QTest::keyClick(amount, Qt::Key_V, Qt::ControlModifier);
        // The whole paste is refused: the 3 stays although it was selected, and the text is not
        // trimmed to 5 either.
        QCOMPARE(ui.text("Amounttxt"), QStringLiteral("3"));
        // Twenty digits are beyond what the currency can hold. The form answers with an error
        // message, and both the price and the line total must still be amounts that can be read
        // back.
        ui.type("Pricetxt", QStringLiteral("99999999999999999999"));
        QCOMPARE(tp->last().icon, MsgIcon::Critical);
        QVERIFY(ParseAmount(ui.text("Pricetxt")) < 1e15);
        QVERIFY(ParseCurrencyAmount(ui.text("Sumtxt")));
    }

    // ExpChk marks "VAT added at sale" and ExpDate is the production date: no product is quoted
    // under an expiry date, red or otherwise.
    void noExpiryFromTheVatMark() {
        // Against the scripted clock the mouse's date is long past and the laptop's lies ahead,
        // while the printer keeps the mark at 0, as addQuoteItem writes it. The loop expects the
        // same of all three: quantity filled in, no expiry shown.
        db().exec(QStringLiteral("UPDATE Products SET ExpChk = 1, ExpDate = '2020-01-15' WHERE id = ?"), {mouse});
        db().exec(QStringLiteral("UPDATE Products SET ExpChk = 1, ExpDate = '2027-12-16' WHERE id = ?"), {laptop});
        for (const QString& name : {QStringLiteral("Mouse"), QStringLiteral("Laptop"), QStringLiteral("Printer")}) {
            ui.typeInList("Producttxt", name);
            QCOMPARE(ui.text("Amounttxt"), QStringLiteral("1"));
            QVERIFY2(ui.w<QLabel>("ExpDatelbl")->isHidden(), qPrintable(name));
            QVERIFY2(ui.w<QLabel>("Explbl")->isHidden(), qPrintable(name));
            QCOMPARE(ui.text("ExpDatelbl"), QString());
        }
    }

    // The product's discount is money per unit: the quotation takes the percent it stands for on the
    // price, so the quoted line is the sale's line for the same product and quantity.
    void discountPerUnitQuotedAsTheSaleCharges_data() {
        // Each expected line is quantity times (price less discount): 19.99 - 0.33 is 19.66, so
        // three cost 58.98 and a thousand 19,660.00. The large quantity is there for precision:
        // 0.33 is about 1.6508 percent of 19.99, and a percent cut to 1.65 would take roughly
        // 329.84 off the thousand instead of 330.00.
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("discount");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("line");
        QTest::newRow("laptop") << 4999.99 << 5.0 << "1" << "4,994.99";
        QTest::newRow("three laptops") << 4999.99 << 5.0 << "3" << "14,984.97";
        QTest::newRow("halalas, three") << 19.99 << 0.33 << "3" << "58.98";
        QTest::newRow("halalas, a thousand") << 19.99 << 0.33 << "1000" << "19,660.00";
        QTest::newRow("no discount") << 115.0 << 0.0 << "2" << "230.00";
    }
    void discountPerUnitQuotedAsTheSaleCharges() {
        QFETCH(double, price);
        QFETCH(double, discount);
        QFETCH(QString, quantity);
        QFETCH(QString, line);
        // Added after the form opened, and still found, because the scan does not depend on the
        // list read at opening.
        const qint64 item = addQuoteItem({QStringLiteral("Notebook"), laptops, QStringLiteral("8801"), price, 10, 50, discount});
        ui.scan(QStringLiteral("8801"));
        ui.type("Amounttxt", quantity);
        QCOMPARE(ui.text("Sumtxt"), line);
        // The box is a percent: typed over, it keeps its meaning.
        QVERIFY2(qAbs(ParseAmount(ui.text("Rtxt")) * price / 100 - discount) < 1e-9, qPrintable(ui.text("Rtxt")));

        // The sales form charges the same line for the same product and quantity.
        registerSalesForms();
        // The sales form opens beside the quotation, which is used again further down. The driver
        // is bound to the quotation form, so the sales boxes are looked up by name here.
        forms().show<SellComputerFrm>(ShowMode::Window);
        SellComputerFrm* sale = forms().loaded<SellComputerFrm>();
        QVERIFY(sale);
        auto* box = sale->findChild<QLineEdit*>(QStringLiteral("BarCodetxt"));
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("8801"));
        QTest::keyClick(box, Qt::Key_Return);
        // The box has the same name on both forms but another unit: the sale shows the money off a
        // unit, 5 for the laptop, where the quotation shows a percent.
        QCOMPARE(sale->findChild<QLineEdit*>(QStringLiteral("Rtxt"))->text(), LineMaths::plainText(discount));
        auto* amount = sale->findChild<QLineEdit*>(QStringLiteral("Amounttxt"));
        amount->setFocus();
        amount->selectAll();
        QTest::keyClicks(amount, quantity);
        QCOMPARE(sale->findChild<QLineEdit*>(QStringLiteral("Sumtxt"))->text(), line);
        forms().close(sale);
        // The conversion to percent is for display and must not reach the product: the stored
        // discount is still money per unit.
        QCOMPARE(db().scalar(QStringLiteral("SELECT ReAmount FROM Products WHERE id = ?"), {item}).toDouble(), discount);

        // Typed over, the percent is a percent of the line, as before.
        ui.type("Rtxt", QStringLiteral("10"));
        // Ten percent off leaves nine tenths of the gross: one laptop at 4,999.99 becomes
        // 4,499.99.
        QCOMPARE(ui.text("Sumtxt"), FormatAmount(ParseAmount(quantity) * price * 0.9));
    }

    // A product row whose stored values are empty never stops the form.
    void emptyProductValues() {
        // With no discount value the price stays whole, 200.00, and an empty stock figure does not
        // keep the line out of the grid.
        db().exec(QStringLiteral("UPDATE Products SET ReAmount = NULL, Available = NULL WHERE id = ?"), {mouse});
        ui.typeInList("Producttxt", QStringLiteral("Mouse"));
        QCOMPARE(ui.text("Sumtxt"), QStringLiteral("200.00"));
        ui.press("AddBut");
        QCOMPARE(ui.lineCount(), 1);
    }

    // ---- lines ----

    void mergeAddsAtTheLinesOwnPrice() {
        // The first entry is 2 x 100 less 10 percent, 180.00. The second offers 3 at the product's
        // own 200, but the product is already in the grid, so its quantity joins that line at that
        // line's price and discount: 5 x 100 less 10 percent is 450.00. Adding the two entries'
        // own totals would give 780.00. The buying value follows the quantity, 5 x 60.
        ui.typeInList("Producttxt", QStringLiteral("Mouse"));
        ui.type("Amounttxt", QStringLiteral("2"));
        ui.type("Pricetxt", QStringLiteral("100"));
        ui.type("Rtxt", QStringLiteral("10"));
        ui.press("AddBut");
        QCOMPARE(ui.cell(1, QuoteCol::Total), QStringLiteral("180.00"));
        ui.typeInList("Producttxt", QStringLiteral("Mouse"));
        ui.type("Amounttxt", QStringLiteral("3"));
        QCOMPARE(ui.text("Pricetxt"), QStringLiteral("200.00"));
        ui.press("AddBut");
        QCOMPARE(ui.lineCount(), 1);
        QCOMPARE(ui.cell(1, QuoteCol::Quantity), QStringLiteral("5"));
        QCOMPARE(ui.cell(1, QuoteCol::Total), QStringLiteral("450.00"));
        QCOMPARE(ui.cell(1, QuoteCol::Buying), QStringLiteral("300.00"));
        QCOMPARE(ui.text("Totallbl"), QStringLiteral("450.00"));
        QCOMPARE(ui.text("TotalBuyinglbl"), QStringLiteral("300.00"));
        // After adding, the choice of group and product is cleared for the next line.
        QCOMPARE(ui.text("Grouptxt"), kNone);
        QCOMPARE(ui.text("Producttxt"), kNone);
    }

    // Only the quantity typed is held against the stock: a quotation takes none, so a stored one has
    // no credit, and the other lines of the product count for nothing. A line of 4 laptops (5 in the
    // hall), then a line merged into it, a Mouse line replaced by laptops, or line 1 retyped.
    void stockQuestion_data() {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("way");  // "merge", "second" or "retype"
        QTest::addColumn<QString>("more");
        QTest::addColumn<bool>("asked");
        // The same seven cases run on a newly typed quotation and on a reopened one, because the
        // answers must not differ: merging 3 into a line of 4 makes 7, above the stock of 5, and
        // still raises no question, as 3 alone is below it.
        for (const bool stored : {false, true}) {
            const char* state = stored ? "stored" : "new";
            QTest::addRow("%s: 3 more of a line of 4", state) << stored << "merge" << "3" << false;
            QTest::addRow("%s: as much as there is", state) << stored << "merge" << "5" << false;
            QTest::addRow("%s: one above the stock", state) << stored << "merge" << "6" << true;
            QTest::addRow("%s: a second line of 3", state) << stored << "second" << "3" << false;
            QTest::addRow("%s: a second line above the stock", state) << stored << "second" << "6" << true;
            QTest::addRow("%s: price only", state) << stored << "retype" << "4" << false;
            QTest::addRow("%s: retyped above the stock", state) << stored << "retype" << "6" << true;
        }
    }
    void stockQuestion() {
        QFETCH(bool, stored);
        QFETCH(QString, way);
        QFETCH(QString, more);
        QFETCH(bool, asked);
        if (stored) {
            // Writes the same two lines that the other branch types in, so the rest of the test
            // can treat both alike.
            ui.form->openQuotation(storeQuotation(QStringLiteral("0000004"), nour, {{laptop, 4, 100, 0}, {mouse, 1, 200, 0}}, 600));
        } else {
            ui.addLine(QStringLiteral("Laptop"), QStringLiteral("4"));
            ui.addLine(QStringLiteral("Mouse"), QStringLiteral("1"));
        }
        // Drops messages from building the lines, so that what is found below belongs to the step
        // under test.
        tp->clear();
        // With No as the answer, a question that was asked also keeps the line out, which the grid
        // checks below can see.
        tp->defaultAnswer = MsgAnswer::No;
        // Whether a row is picked decides what the add button does: with none picked the entry
        // merges into the product's line, with one picked it replaces that row.
        if (way != u"merge") ui.clickRow(way == u"second" ? 2 : 1);
        ui.typeInList("Producttxt", QStringLiteral("Laptop"));
        ui.type("Amounttxt", more);
        // For the retype case with 4 units, the price is the sole change, and changing a price
        // must not raise the stock question.
        ui.type("Pricetxt", QStringLiteral("90"));
        ui.press("AddBut");
        QCOMPARE(tp->texts().contains(kAboveStock), asked);
        // The quantity expected in row 1. It moves when the line was accepted: a merge of 3 gives
        // 7 and a retype takes the new figure, while the second-line case leaves row 1 at 4.
        QString kept = QStringLiteral("4");
        if (!asked && way == u"merge") kept = QString::number(4 + more.toInt());
        if (!asked && way == u"retype") kept = more;
        QCOMPARE(ui.cell(1, QuoteCol::Quantity), kept);
        // When the second row is replaced it shows Laptop beside the Laptop of row 1, so the two
        // are not merged.
        QCOMPARE(ui.cell(2, QuoteCol::Product), way == u"second" && !asked ? QStringLiteral("Laptop") : QStringLiteral("Mouse"));
        // After a No the cursor goes back to the quantity, the value to be corrected.
        if (asked) QVERIFY(ui.w<QLineEdit>("Amounttxt")->hasFocus());
    }

    void refusedLines_data() {
        // Two ways of naming no product and two of giving no quantity. A lone decimal point passes
        // the keys of the box but reads as nothing.
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("message");
        QTest::newRow("no product") << "" << "1" << kPickProduct;
        QTest::newRow("a name of nothing") << "Nothing" << "1" << kPickProduct;
        QTest::newRow("no quantity") << "Mouse" << "0" << kGiveQuantity;
        QTest::newRow("an empty quantity") << "Mouse" << "." << kGiveQuantity;
    }
    void refusedLines() {
        QFETCH(QString, product);
        QFETCH(QString, quantity);
        QFETCH(QString, message);
        if (!product.isEmpty()) ui.typeInList("Producttxt", product);
        ui.type("Amounttxt", quantity);
        ui.press("AddBut");
        // Exactly one message per refusal, and the grid stays as it was.
        QCOMPARE(tp->texts(), QStringList{message});
        QCOMPARE(ui.lineCount(), 0);
        // Half a unit is a line.
        ui.typeInList("Producttxt", QStringLiteral("Mouse"));
        ui.type("Amounttxt", QStringLiteral("0.5"));
        ui.press("AddBut");
        QCOMPARE(ui.lineCount(), 1);
    }

    void replacingNeverMerges() {
        ui.addLine(QStringLiteral("Laptop"));
        ui.addLine(QStringLiteral("Mouse"));
        ui.clickRow(1);
        QCOMPARE(ui.text("Producttxt"), QStringLiteral("Laptop"));
        ui.typeInList("Producttxt", QStringLiteral("Mouse"));
        ui.press("AddBut");
        QCOMPARE(ui.lineCount(), 2);
        QCOMPARE(ui.cell(1, QuoteCol::Product), QStringLiteral("Mouse"));
        QCOMPARE(ui.cell(2, QuoteCol::Product), QStringLiteral("Mouse"));
        QCOMPARE(ui.text("Totallbl"), QStringLiteral("400.00"));
        // Picking a line takes quantity and price from it, the discount from the product.
        ui.clickRow(2);
        ui.type("Amounttxt", QStringLiteral("2"));
        ui.type("Pricetxt", QStringLiteral("150"));
        ui.type("Rtxt", QStringLiteral("5"));
        ui.press("AddBut");
        // 2 x 150 is 300, less 5 percent is 285.
        QCOMPARE(ui.cell(2, QuoteCol::Total), QStringLiteral("285.00"));
        ui.clickRow(2);
        QCOMPARE((QStringList{ui.text("Amounttxt"), ui.text("Pricetxt"), ui.text("Rtxt")}),
                 (QStringList{"2", "150.00", "0"}));
    }

    void removingLines() {
        ui.addLine(QStringLiteral("Laptop"));
        ui.addLine(QStringLiteral("Mouse"));
        ui.addLine(QStringLiteral("Short code"));
        // The clear button takes off the picked row, and the rows after it are numbered again
        // without a gap.
        ui.clickRow(2);
        ui.press("ClearBut");
        QCOMPARE(ui.lineCount(), 2);
        QCOMPARE((QStringList{ui.cell(1, 0), ui.cell(1, QuoteCol::Product), ui.cell(2, 0), ui.cell(2, QuoteCol::Product)}),
                 (QStringList{"1", "Laptop", "2", "Short code"}));
        // The stripes go on from where the three lines left them: cream, white.
        QCOMPARE((QList<QColor>{ui.colour(1), ui.colour(2)}), (QList<QColor>{kCream, kWhite}));
        // The laptop at 90 and the short code at 10 remain.
        QCOMPARE(ui.text("Totallbl"), QStringLiteral("100.00"));
        // No row is clicked before these two presses, yet they take the remaining two lines off.
        ui.press("ClearBut");
        ui.press("ClearBut");
        QCOMPARE(ui.lineCount(), 0);
        // An empty grid brings the form back to its opening state: the controls that need lines go
        // off, and the totals return to a bare "0" rather than "0.00".
        QVERIFY(!ui.w<QWidget>("Frame1")->isEnabled());
        QVERIFY(!ui.w<QWidget>("SaveBut")->isEnabled());
        QVERIFY(ui.w<QWidget>("ownerButton7")->isHidden());
        for (const char* zero : {"Totallbl", "TotalPricelbl", "Rebatetxt", "Tributetxt", "TotalBuyinglbl"})
            QVERIFY2(ui.text(zero) == u"0", zero);
    }

    void manyLinesScrollAndTheLocationPanel() {
        for (int i = 1; i <= 12; ++i) {
            addQuoteItem({QStringLiteral("Part %1").arg(i, 2, 10, QChar(u'0')), laptops, QVariant(), 1, 1, 100});
        }
        // The parts were added after the form had opened, so it is opened again to have them in
        // its product list.
        ui.close();
        ui.open();
        // Room for about six rows, so twelve lines cannot fit and the grid has to scroll.
        ui.grid()->setFixedHeight(ui.grid()->verticalHeader()->defaultSectionSize() * 6);
        for (int i = 1; i <= 12; ++i) ui.addLine(QStringLiteral("Part %1").arg(i, 2, 10, QChar(u'0')));
        QCOMPARE(ui.lineCount(), 12);
        // From the eleventh line on, the new line is brought to the top as far as the grid scrolls.
        QVERIFY(ui.grid()->rowAt(0) > 0);
        // Model rows count from 0, so index 11 is the twelfth line, the one added last, and some
        // of it must be in view.
        QVERIFY(ui.grid()->viewport()->rect().intersects(ui.grid()->visualRect(ui.grid()->model()->index(11, 0))));
        QCOMPARE(ui.text("Totallbl"), QStringLiteral("12.00"));
        ui.close();
        ui.open();
        ui.addLine(QStringLiteral("Laptop"));
        ui.addLine(QStringLiteral("Mouse"));
        // The mouse is still a line of the quotation but no longer a product, so the location list
        // has nothing to offer for it and shows the laptop alone.
        db().exec(QStringLiteral("DELETE FROM Products WHERE id = ?"), {mouse});
        QVERIFY(!ui.w<QWidget>("ownerButton7")->isHidden());
        ui.press("ownerButton7");
        QVERIFY(!ui.w<QWidget>("picLocate")->isHidden());
        QCOMPARE(ui.items("cboProduct"), (QStringList{kNone, "Laptop"}));
        QCOMPARE(ui.text("txtLocate"), QString());
        // Index 0 is the entry for no choice, so 1 is the laptop, whose shelf then appears.
        ui.w<QComboBox>("cboProduct")->setCurrentIndex(1);
        QCOMPARE(ui.text("txtLocate"), QStringLiteral("Shelf 2"));
        ui.press("ownerButton6");
        QVERIFY(ui.w<QWidget>("picLocate")->isHidden());
    }

    // ---- totals, payment term, balance ----

    void totalsChain_data() {
        // The rebate comes off first and the addition is worked out on what is left: 1000 less 10
        // percent is 900, and 15 percent of that makes 1,035.00. With 10 taken off as an amount,
        // 15 percent falls on 990 and gives 1,138.50.
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("rebate");
        QTest::addColumn<bool>("rebatePercent");
        QTest::addColumn<QString>("addition");
        QTest::addColumn<bool>("additionPercent");
        QTest::addColumn<QString>("net");
        QTest::newRow("both percent") << "1000" << "10" << true << "15" << true << "1,035.00";
        QTest::newRow("both amounts") << "1000" << "10" << false << "15" << false << "1,005.00";
        QTest::newRow("percent off, amount on") << "1000" << "10" << true << "15" << false << "915.00";
        QTest::newRow("amount off, percent on") << "1000" << "10" << false << "15" << true << "1,138.50";
        // Both steps are rounded to two decimals: 66.667 becomes 66.67, its tenth 6.667 becomes
        // 6.67, together 73.34. Rounding just at the end would give 73.33.
        QTest::newRow("rounded at each step") << "100" << "33.333" << true << "10" << true << "73.34";
        // A rebate above the gross is not held at zero; the net goes negative.
        QTest::newRow("more off than the gross") << "50" << "80" << false << "0" << false << "-30.00";
    }
    void totalsChain() {
        QFETCH(QString, price);
        QFETCH(QString, rebate);
        QFETCH(bool, rebatePercent);
        QFETCH(QString, addition);
        QFETCH(bool, additionPercent);
        QFETCH(QString, net);
        // A product whose VAT comes on top: a percent addition falls on it (a price that includes
        // its VAT takes none).
        db().exec(QStringLiteral("UPDATE Products SET ExpChk = 1 WHERE Product = 'Mouse'"));
        ui.typeInList("Producttxt", QStringLiteral("Mouse"));
        ui.type("Pricetxt", price);
        ui.press("AddBut");
        // The tick comes before the figure, because ticking sets the box back to 0.
        if (rebatePercent) ui.tick("RebateChk");
        ui.type("Rebatetxt", rebate);
        // Looks at the net between the two steps, in the row that is about rounding.
        if (price == u"100") QCOMPARE(ui.text("TotalPricelbl"), QStringLiteral("66.67"));
        if (additionPercent) ui.tick("TributeChk");
        ui.type("Tributetxt", addition);
        QCOMPARE(ui.text("TotalPricelbl"), net);
        QCOMPARE(ui.text("Digitlbl"), net);
        // A user without the administrator flag typed them: no right restricts it.
        QVERIFY(!IsAdmin(session().CurrentStaffId));
    }

    // A quotation charges the VAT a sale of the same line charges: 2,500 at 15 % on top is 2,875.00
    // on both; a price that includes VAT stays as it is; prices without VAT take it on top.
    void vatAsOnTheSale_data() {
        // 2,500 plus 15 percent is 2,875.00. With 10 percent off first, 2,250 plus 15 percent is
        // 2,587.50; the discount lowers the amount the VAT is worked out on. A setting that was
        // never made gives the same nets as "0".
        QTest::addColumn<bool>("onTop");
        QTest::addColumn<QString>("pricesIncludeTax");  // the shop's setting; empty: never set
        QTest::addColumn<QString>("rebate");            // percent off the whole quotation
        QTest::addColumn<QString>("net");
        QTest::newRow("VAT on top, prices include VAT") << true << "1" << "0" << "2,875.00";
        QTest::newRow("VAT on top, prices without VAT") << true << "0" << "0" << "2,875.00";
        QTest::newRow("VAT on top, setting never made") << true << "" << "0" << "2,875.00";
        QTest::newRow("price includes VAT") << false << "1" << "0" << "2,500.00";
        // Prices without VAT: the rate falls on top of the line, as on the sale.
        QTest::newRow("prices without VAT") << false << "0" << "0" << "2,875.00";
        QTest::newRow("setting never made") << false << "" << "0" << "2,875.00";
        QTest::newRow("prices without VAT, after the discount") << false << "0" << "10" << "2,587.50";
        QTest::newRow("VAT after the discount") << true << "1" << "10" << "2,587.50";
    }
    void vatAsOnTheSale() {
        QFETCH(bool, onTop);
        QFETCH(QString, pricesIncludeTax);
        QFETCH(QString, rebate);
        QFETCH(QString, net);
        // The form is closed while the rate, the setting and the product are put in place, and
        // opens again on the finished set-up.
        ui.close();
        // The setting outlives the test's shop: the later tests find it unset again.
        struct SettingGone {
            // The removal sits in a destructor so that it also happens when a failed check returns
            // from the test early.
            ~SettingGone() { QSettings(QStringLiteral("ORVA"), QStringLiteral("Tirvex")).remove(QStringLiteral("software/WithTaxOrNo")); }
        } gone;
        db().exec(QStringLiteral("UPDATE Setup SET Tax_add = 15 WHERE id = 1"));
        // An empty text leaves the setting unset, which is a case of its own beside "0" and "1".
        if (!pricesIncludeTax.isEmpty()) SaveSetting(QStringLiteral("ORVA"), QStringLiteral("software"), QStringLiteral("WithTaxOrNo"), pricesIncludeTax);
        const qint64 desk = addQuoteItem({QStringLiteral("Desk PC"), laptops, QStringLiteral("8001"), 2500, 2000, 5});
        db().exec(QStringLiteral("UPDATE Products SET ExpChk = ? WHERE id = ?"), {onTop ? 1 : 0, desk});
        ui.open();
        // With a rate in the shop's set-up, a new quotation opens with the addition already ticked
        // as a percent and filled with that rate.
        QVERIFY(ui.w<QCheckBox>("TributeChk")->isChecked());
        QCOMPARE(ui.text("Tributetxt"), QStringLiteral("15"));
        ui.addLine(QStringLiteral("Desk PC"));
        // The gross is the price as entered in all cases; VAT shows up in the net.
        QCOMPARE(ui.text("Totallbl"), QStringLiteral("2,500.00"));
        ui.tick("RebateChk");
        ui.type("Rebatetxt", rebate);
        QCOMPARE(ui.text("TotalPricelbl"), net);
    }

    // The quotation quotes what the sale charges: the same lines, marks and discounts give the same
    // net and VAT, in both settings, the invoice discount off the goods before VAT in both.
    void quotedAsTheSaleCharges_data() {
        QTest::addColumn<QString>("pricesIncludeTax");
        QTest::addColumn<QString>("rebate");  // "10%": a percent
        QTest::newRow("prices without VAT, 5.00 off") << "0" << "5";
        QTest::newRow("prices with VAT, 5.00 off") << "1" << "5";
        QTest::newRow("prices without VAT, 10 % off") << "0" << "10%";
        QTest::newRow("prices with VAT, nothing off") << "1" << "0";
    }
    void quotedAsTheSaleCharges() {
        // The setting is used by both forms, so one value is in force for the quotation and for
        // the sale it is compared with.
        QFETCH(QString, pricesIncludeTax);
        QFETCH(QString, rebate);
        ui.close();
        struct SettingGone {
            ~SettingGone() { QSettings(QStringLiteral("ORVA"), QStringLiteral("Tirvex")).remove(QStringLiteral("software/WithTaxOrNo")); }
        } gone;
        SaveSetting(QStringLiteral("ORVA"), QStringLiteral("software"), QStringLiteral("WithTaxOrNo"), pricesIncludeTax);
        db().exec(QStringLiteral("UPDATE Setup SET Tax_add = 15 WHERE id = 1"));
        // An administrator, who may type the discounts on both forms.
        session().CurrentStaffId = shop.signInWithEveryRight(QStringLiteral("manager"), true);
        // One line as it is typed on both forms. The discount is held twice because the sale takes
        // money per unit and the quotation a percent: 0.5 of 20 is 2.5 percent, and 0.5 of 12.5 is
        // 4 percent. The two must agree or the comparison means nothing.
        struct Line {
            const char* name;
            const char* code;
            double price;
            bool marked;
            const char* quantity;
            const char* perUnit;  // the sale's discount of a unit
            const char* percent;  // the same on the quotation
        };
        // Two products carry the mark and two do not, with and without discounts. After the line
        // discounts both forms have 58.50 + 115 + 24 + 260, which is 457.50, before the invoice
        // discount and VAT.
        const Line lines[] = {{"Disk", "6101", 20, true, "3", "0.5", "2.5"},
                              {"Board", "6102", 115, true, "1", "0", "0"},
                              {"Thin cable", "6103", 12.5, false, "2", "0.5", "4"},
                              {"Phone", "6104", 260, false, "1", "0", "0"}};
        for (const Line& l : lines) {
            // The product itself gets no discount, so the figures typed on the two forms are the
            // ones that count.
            const qint64 id = addQuoteItem({QLatin1String(l.name), laptops, QLatin1String(l.code), l.price, l.price / 2, 10});
            db().exec(QStringLiteral("UPDATE Products SET ExpChk = ? WHERE id = ?"), {l.marked ? 1 : 0, id});
        }
        // The case writes its rebate as one text; the sign picks the percent tick and is cut off
        // before the number is typed.
        const bool percent = rebate.endsWith(u'%');
        const QString off = QString(rebate).remove(u'%');

        ui.open();
        ui.typeInList("CustNametxt", QStringLiteral("Nour"));
        for (const Line& l : lines) {
            ui.typeInList("Producttxt", QLatin1String(l.name));
            ui.type("Amounttxt", QLatin1String(l.quantity));
            ui.type("Rtxt", QLatin1String(l.percent));
            ui.press("AddBut");
        }
        if (percent) ui.tick("RebateChk");
        ui.type("Rebatetxt", off);
        // The net and the VAT are kept here because the quotation form is closed before the sale
        // is made.
        const QString quotedNet = ui.text("TotalPricelbl");
        const Currency quotedVat = ui.form->totals().figures().vat;
        ui.press("SaveBut");
        // The net stored must be the one shown. This is the single quotation in the shop, so the
        // query needs no condition.
        QCOMPARE(db().scalar(QStringLiteral("SELECT Pure_Amount FROM QSell_Computer")).toDouble(), ParseAmount(quotedNet));
        ui.close();

        SalesDriver sale;
        sale.open();
        sale.typeInList("CustNametxt", QStringLiteral("Nour"));
        for (const Line& l : lines) {
            sale.scan(QLatin1String(l.code));
            sale.type("Amounttxt", QLatin1String(l.quantity));
            sale.type("Rtxt", QLatin1String(l.perUnit));
            sale.press("AddBut");
        }
        if (percent) QTest::mouseClick(sale.w<QCheckBox>("RebateChk"), Qt::LeftButton, {}, QPoint(5, 5));
        sale.type("Rebatetxt", off);
        QCOMPARE(sale.text("TotalPricelbl"), quotedNet);
        // On the sales form this box holds the VAT. On the quotation the box of the same name
        // holds what is left to pay, so the quotation's VAT is taken from its totals instead.
        QCOMPARE(Currency::fromAmountText(sale.text("Remtxt")), quotedVat);
        sale.press("SaveBut");
        Query h = db().query(QStringLiteral("SELECT Pure_Amount, Rem_Amount FROM Sell_Computer"));
        QVERIFY(h.next());
        // The saved sale must hold the same net and VAT as the quotation, not just show them; the
        // second column read here is the one the VAT is stored in.
        QCOMPARE(FormatAmount(h.toDouble(0)), quotedNet);
        QCOMPARE(Currency::fromDouble(h.toDouble(1)), quotedVat);
        sale.close();
    }

    void zeroesAndTicks() {
        // Ticking changes the meaning of the rebate from money to percent, so the 5 typed as money
        // is set back to 0 and the net returns from 195.00 to 200.00. A box that is emptied gets a
        // 0. At the end the line is repriced to 0: the addition keeps its 7, but none of it is
        // added.
        ui.addLine(QStringLiteral("Mouse"));
        ui.type("Rebatetxt", QStringLiteral("5"));
        QCOMPARE(ui.text("TotalPricelbl"), QStringLiteral("195.00"));
        ui.tick("RebateChk");
        QCOMPARE(ui.text("Rebatetxt"), QStringLiteral("0"));
        QCOMPARE(ui.text("TotalPricelbl"), QStringLiteral("200.00"));
        ui.type("Tributetxt", QString());
        QCOMPARE(ui.text("Tributetxt"), QStringLiteral("0"));
        // A gross of nothing nets "0", whatever the boxes hold.
        ui.clickRow(1);
        ui.type("Pricetxt", QStringLiteral("0"));
        ui.press("AddBut");
        ui.type("Tributetxt", QStringLiteral("7"));
        QCOMPARE(ui.text("TotalPricelbl"), QStringLiteral("0"));
        QCOMPARE(ui.text("Digitlbl"), QStringLiteral("0.00"));
        QCOMPARE(ui.text("Tributetxt"), QStringLiteral("7"));
    }

    void paymentTermMovesTheHiddenPaidAmount() {
        // Entry 0 is cash and entry 1 is credit. Cash counts the whole net as paid, so the rest is
        // 0.00; credit counts nothing as paid, and the rest is 0 - 200, shown as -200.00. Both
        // boxes are hidden, so the test reads their text.
        ui.addLine(QStringLiteral("Mouse"));
        QCOMPARE(ui.text("Paytxt"), QStringLiteral("200.00"));
        QCOMPARE(ui.text("Remtxt"), QStringLiteral("0.00"));
        ui.w<QComboBox>("Paymenttxt")->setCurrentIndex(1);
        QCOMPARE(ui.text("Paytxt"), QStringLiteral("0"));
        QCOMPARE(ui.text("Remtxt"), QStringLiteral("-200.00"));
        ui.w<QComboBox>("Paymenttxt")->setCurrentIndex(0);
        QCOMPARE(ui.text("Paytxt"), QStringLiteral("200.00"));
        QCOMPARE(ui.text("Remtxt"), QStringLiteral("0.00"));
    }

    // Two customers of one name: the one picked, from the list after another customer (the pick
    // changes the box's text) or in the customer window, is the quotation's, with its balance;
    // typing the name takes the one listed last.
    void aPickedNamesakeIsTheQuotationsCustomer_data() {
        // The shared rows set how the customer is picked, from the list or in the customer window,
        // and which of the two is picked.
        namesakePickRows();
    }
    void aPickedNamesakeIsTheQuotationsCustomer() {
        QFETCH(QString, how);
        QFETCH(bool, firstOne);
        registerQuotationForms();
        // Same name, but different ids and balances. The third value after the name decides the
        // sign: 40 with 1 shows as 40.00, 70 with 2 as -70.00, so the balance label tells which of
        // the two the form took.
        const qint64 twins[] = {addCustomer(QStringLiteral("Twin"), true, 1, 40), addCustomer(QStringLiteral("Twin"), true, 2, 70)};
        // The names are equal, so each gets a city made from his id for the customer window to
        // pick by.
        for (qint64 id : twins)
            db().exec(QStringLiteral("UPDATE Customers SET City = ? WHERE id = ?"), {QStringLiteral("City%1").arg(id), id});
        const qint64 chosen = twins[firstOne ? 0 : 1];
        ui.close();
        ui.open();
        auto* names = ui.w<QComboBox>("CustNametxt");
        // Another customer is chosen first, so that picking one of the two changes the text of the
        // box.
        clickListEntry(names, names->findData(nour));
        QCOMPARE(ui.form->customerId(), nour);
        if (how == QLatin1String("list")) {
            clickListEntry(names, names->findData(chosen));
        } else {
            // The pick is handed the press as a call, as it is the press that opens the window to
            // work in.
            QVERIFY(pickByCityInCustomerWindow(QStringLiteral("City%1").arg(chosen), [&] { ui.press("ownerButton5"); }));
            // Waits until the customer window has unloaded before the form is looked at.
            QTRY_VERIFY(!forms().loaded<CustomersFrm>());
        }
        QCOMPARE(ui.text("CustNametxt"), QStringLiteral("Twin"));
        QCOMPARE(ui.form->customerId(), chosen);
        // The entry selected in the list must carry the same id, not just the same text, or the
        // list and the form would disagree about who was picked.
        QCOMPARE(names->currentData().toLongLong(), chosen);
        QCOMPARE(ui.text("Creditlbl"), firstOne ? QStringLiteral("40.00") : QStringLiteral("-70.00"));
        // A typed name cannot tell the two apart and ends on the one listed last, even if the
        // first was picked before.
        ui.typeInList("CustNametxt", QStringLiteral("Twin"));
        QCOMPARE(ui.form->customerId(), twins[1]);
        QCOMPARE(ui.text("Creditlbl"), QStringLiteral("-70.00"));
    }

    void customerBalance() {
        // The opening 100 counts against him, the sale adds 250 and the receipt takes 200 back:
        // -100 - 250 + 200 is -150.00. The quotation of 500 is stored to show that it is left out;
        // with it the balance would be -650.00.
        const qint64 owes = addCustomer(QStringLiteral("Hadi"), true, 2, 100);
        insertRow(QStringLiteral("INSERT INTO Sell_Computer (InvNo, CustomerId, Pure_Amount) VALUES ('0000001', ?, 250)"), {owes});
        insertRow(QStringLiteral("INSERT INTO Receipt (CustKind, CustID, Amount) VALUES (1, ?, 200)"), {owes});
        storeQuotation(QStringLiteral("0000001"), owes, {{mouse, 1, 500, 0}}, 500);
        ui.close();
        ui.open();
        ui.typeInList("CustNametxt", QStringLiteral("Hadi"));
        QCOMPARE(ui.form->customerId(), owes);
        QCOMPARE(ui.text("Creditlbl"), QStringLiteral("-150.00"));
        // A text that names nobody changes neither the customer nor the balance.
        ui.typeInList("CustNametxt", QStringLiteral("Hadi X"));
        QCOMPARE(ui.form->customerId(), owes);
        QCOMPARE(ui.text("Creditlbl"), QStringLiteral("-150.00"));
        ui.typeInList("CustNametxt", QStringLiteral("Nour"));
        QCOMPARE(ui.text("Creditlbl"), QStringLiteral("0.00"));
        // A balance that cannot be read shows 0.00 and says why.
        ui.typeInList("CustNametxt", QStringLiteral("Hadi"));
        // Without this table the balance query fails. Hadi's -150.00 was on screen before, so the
        // 0.00 expected for the next customer is written by the failed reading and is not left
        // over.
        db().exec(QStringLiteral("ALTER TABLE Receipt RENAME TO Receipt_away"));
        tp->clear();
        ui.typeInList("CustNametxt", QStringLiteral("Sami"));
        QCOMPARE(ui.text("Creditlbl"), QStringLiteral("0.00"));
        QCOMPARE(tp->last().icon, MsgIcon::Critical);
        // Puts the table back under its name, so the form closes on a complete database.
        db().exec(QStringLiteral("ALTER TABLE Receipt_away RENAME TO Receipt"));
    }
};

// Makes the application object and runs the slots in turn. The class is declared in a source file,
// so its moc output has to be included after it.
QTEST_MAIN(TestQuotationForm)
#include "test_quotation_form.moc"
