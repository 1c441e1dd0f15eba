// The sales screen as a cashier meets it: the reset on a small shop, picking by scanner, barcode,
// name, tree and quick search, the entry line on the screen, and adding, merging, replacing and
// removing lines on the grid.
#include <QDateEdit>
#include <QScopeGuard>
#include <QSettings>
#include <QTabBar>
#include <QTreeView>
#include <QWindow>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "QueryPlan.h"
#include "database/FailureTexts.h"
#include "SellComputerFrmFixture.h"
#include "parties/PartyChoice.h"
#include "parties/CustomerStore.h"
#include "sales/SaleCustomerBox.h"
#include "core/UserSettings.h"
#include "documents/EntryLine.h"
#include "documents/PickedRows.h"
#include "documents/PickingTabs.h"
#include "catalogue/ProductStore.h"
#include "sales/SaleCustomerBox.h"
#include "sales/SaleDraft.h"
#include "sales/SalesForms.h"
#include "sales/SaleStore.h"
#include "parties/CustomerPicker.h"
#include "parties/CustomersFrm.h"
#include "documents/WorkingSerials.h"
#include "core/Amount.h"
#include "money/VoucherStore.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {
qint64 count(const QString& sql) { return db().scalar(sql).toLongLong(); }
const QString kNone = QStringLiteral("-- اختر --");
const QString kPickProduct = QStringLiteral("من فضلك قم باختيار المنتج");
const QString kGiveQuantity = QStringLiteral("من فضلك حدد الكمية");
const QString kAboveStock = QStringLiteral("عفوا هذه الكمية أكبر من المخزون ، هل تريد الإستمرار ؟");
}  // namespace

class TestSalesForm : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    TestPlatform* tp = nullptr;
    SalesDriver ui;
    qint64 laptops = 0, cables = 0, other = 0;
    qint64 laptop = 0, laptopPro = 0, cable = 0, printer = 0, service = 0, spare = 0;

private slots:
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        tp->defaultAnswer = MsgAnswer::Yes;  // sell beyond the stock unless a test says otherwise
        session().resetValues();
        session().CurrentStaffId = addStaff(QStringLiteral("cashier"), QString(), true);
        setVatRate(15);
        laptops = addProductGroup(QStringLiteral("Laptops"));
        other = db().scalar(QStringLiteral("SELECT id FROM Products_Group WHERE Groupt = 'Other'")).toLongLong();  // the installed hidden group
        cables = addProductGroup(QStringLiteral("Cables"));
        laptop = addSaleItem({QStringLiteral("Laptop"), laptops, QStringLiteral("5001"), 115, 90, 5});
        laptopPro = addSaleItem({QStringLiteral("Laptop Pro"), laptops, QStringLiteral("50012"), 230, 180, 2});
        cable = addSaleItem({QStringLiteral("Cable"), cables, QStringLiteral("7001"), 100, 40, 50, 5, true});
        printer = addSaleItem({QStringLiteral("Printer"), other, QStringLiteral("9001"), 300, 200, 1});
        service = addSaleItem({QStringLiteral("Setup service"), cables, QStringLiteral("8001"), 50, 0, 0, 0, false, true});
        spare = addSaleItem({QStringLiteral("A%B spare"), cables, QVariant(), 10, 5, 3, 0, false, false, QStringLiteral("Shelf 4")});
        addSaleItem({QStringLiteral("AXB spare"), cables, QStringLiteral("6001"), 10, 5, 3});
        ui.open();
    }
    void cleanup() {
        ui.close();
        platform.reset();
        folder.reset();
    }

    void resetOnAFreshShop() {
        QCOMPARE(ui.form->windowTitle(), QStringLiteral("المبيعات"));
        QCOMPARE(ui.items("Grouptxt"), (QStringList{kNone, "Cables", "Laptops"}));
        QCOMPARE(ui.items("cboType"), (QStringList{kNone, "Cables", "Laptops", "Other"}));
        QCOMPARE(ui.items("ProductIDtxt"), (QStringList{kNone, "5001", "50012", "6001", "7001", "8001", "9001"}));
        QCOMPARE(ui.items("Producttxt"),
                 (QStringList{kNone, "A%B spare", "AXB spare", "Cable", "Laptop", "Laptop Pro", "Printer", "Setup service"}));
        QCOMPARE(ui.text("Grouptxt"), kNone);
        QCOMPARE(ui.items("Paymenttxt"), (QStringList{"نقدي", "آجل", "دفع إلكتروني"}));
        QCOMPARE(ui.w<QComboBox>("Paymenttxt")->currentIndex(), 0);
        for (const char* zero : {"Amounttxt", "Pricetxt", "Rtxt", "Sumtxt", "Availablelbl", "Totallbl", "TotalPricelbl",
                                 "Rebatetxt", "Paytxt", "Text2", "PPtxt"})
            QVERIFY2(ui.text(zero) == u"0", zero);
        // A new invoice starts with the company's VAT rate as a percentage.
        QCOMPARE(ui.text("Tributetxt"), QStringLiteral("15"));
        QVERIFY(ui.w<QCheckBox>("TributeChk")->isChecked());
        QCOMPARE(ui.grid()->model()->rowCount(), 1);
        QVERIFY(!ui.grid()->isEnabled());
        for (const char* off : {"Frame1", "SaveBut", "DeleteBut", "PrintBut"}) QVERIFY2(!ui.w<QWidget>(off)->isEnabled(), off);
        for (const char* hidden : {"PPtxt", "PayedChk", "PaymentFrm", "ExportFrm", "picLocate", "ownerButton7", "TotalBuyinglbl",
                                   "Servicetxt", "LogOffBut", "ExprtDataBut", "ImprtDataBut", "NewBut2", "Explbl"})
            QVERIFY2(ui.w<QWidget>(hidden)->isHidden(), hidden);
        QCOMPARE(ui.w<QDateEdit>("DTPurchase")->date(), QDate::currentDate());
        QCOMPARE(ui.w<QTabWidget>("sstabTreeView")->currentIndex(), 0);
        QVERIFY(session().BarcodeReaderMode);
        QCOMPARE(ui.form->entryLine().vatRate, 15.0);
        QCOMPARE(ui.grid()->model()->headerData(SalesCol::Product, Qt::Horizontal).toString(), QStringLiteral("الصنف"));
        QCOMPARE(ui.grid()->columnWidth(SalesCol::Product), 200);
        QVERIFY(ui.grid()->isColumnHidden(SalesCol::Id));
        QVERIFY(ui.grid()->isColumnHidden(SalesCol::Serial));

        // The tree, once its tab is shown: every group, "Other" too, with its products by name.
        ui.w<QTabWidget>("sstabTreeView")->setCurrentIndex(1);
        QAbstractItemModel* tree = ui.w<QTreeView>("tvwType")->model();
        QCOMPARE(tree->rowCount(), 3);
        const QModelIndex cablesNode = tree->index(0, 0);
        QCOMPARE(cablesNode.data().toString(), QStringLiteral("Cables"));
        QCOMPARE(cablesNode.data(ProductTreeModel::KeyRole).toString(), QStringLiteral("Side1 "));
        QCOMPARE(tree->rowCount(cablesNode), 4);
        QCOMPARE(tree->index(0, 0, cablesNode).data().toString(), QStringLiteral("A%B spare"));
        QCOMPARE(tree->index(0, 0, tree->index(1, 0)).data(ProductTreeModel::KeyRole).toString(), QStringLiteral("ProK5 "));
    }

    void noSetupRowMeansNoVat() {
        ui.close();
        db().exec(QStringLiteral("DELETE FROM Setup"));
        ui.open();
        QCOMPARE(ui.form->entryLine().vatRate, 0.0);
    }

    void closingStoresThePrintChoice() {
        ui.w<QCheckBox>("TotalChk")->setChecked(true);
        session().DocEditMode = -1;
        session().CurrentSellId = 7;
        ui.close();
        QCOMPARE(GetSetting("VNX", "software", "CB"), QStringLiteral("1"));
        QCOMPARE(session().DocEditMode, 0);
        QCOMPARE(session().CurrentSellId, 0);
        QVERIFY(!session().BarcodeReaderMode);
    }

    // The scanner types its code key by key; the product is picked on the exact barcode.
    void scanPicksOnTheExactBarcode() {
        ui.scan(QStringLiteral("5001"));
        QCOMPARE(ui.text("Producttxt"), QStringLiteral("Laptop"));
        QCOMPARE(ui.text("Grouptxt"), QStringLiteral("Laptops"));
        QCOMPARE(ui.text("Amounttxt"), QStringLiteral("1"));
        QCOMPARE(ui.text("Pricetxt"), QStringLiteral("115.00"));
        QCOMPARE(ui.text("Sumtxt"), QStringLiteral("115.00"));
        // The shop's prices exclude VAT (the setting never made): 15 % on top of 115.00.
        QCOMPARE(ui.text("AddTaxtxt"), QStringLiteral("17.25"));
        QCOMPARE(ui.text("Availablelbl"), QStringLiteral("5"));
        QCOMPARE(ui.text("BarCodetxt"), QString());
        QVERIFY(ui.focused("BarCodetxt"));
        QCOMPARE(ui.lineCount(), 0);  // a scan adds no line by itself

        // A code that begins with another's is read whole at the end key: its own product.
        ui.scan(QStringLiteral("50012"));
        QCOMPARE(ui.text("Producttxt"), QStringLiteral("Laptop Pro"));
        QCOMPARE(ui.text("BarCodetxt"), QString());
    }

    void unknownCodeIsClearedSoTheNextStandsAlone() {
        ui.scan(QStringLiteral("42"));
        QCOMPARE(ui.text("BarCodetxt"), QString());
        QCOMPARE(ui.text("Producttxt"), kNone);
        ui.scan(QStringLiteral("7001"));
        QCOMPARE(ui.text("Producttxt"), QStringLiteral("Cable"));
    }

    // A product of the group the list leaves out is still picked, among every product.
    void scanOfAProductOfOther() {
        ui.scan(QStringLiteral("9001"));
        QCOMPARE(ui.text("Grouptxt"), kNone);
        QCOMPARE(ui.text("Producttxt"), QStringLiteral("Printer"));
        QCOMPARE(ui.text("Pricetxt"), QStringLiteral("300.00"));
    }

    void typingPicksOnTheWholeName() {
        ui.typeInList("Producttxt", QStringLiteral("Lapto"));
        QCOMPARE(ui.text("Pricetxt"), QStringLiteral("0"));
        ui.typeInList("Producttxt", QStringLiteral("Laptop"));
        QCOMPARE(ui.text("Pricetxt"), QStringLiteral("115.00"));
        ui.typeInList("ProductIDtxt", QStringLiteral("7001"));
        QCOMPARE(ui.text("Producttxt"), QStringLiteral("Cable"));
        QCOMPARE(ui.text("Grouptxt"), QStringLiteral("Cables"));
        // The barcode list's placeholder resets the line.
        ui.pick("ProductIDtxt", 0);
        QCOMPARE(ui.text("Producttxt"), kNone);
        QCOMPARE(ui.text("Pricetxt"), QStringLiteral("0"));
        QCOMPARE(ui.text("Sumtxt"), QStringLiteral("0"));
    }

    // A catalogue longer than what the barcode list reads at once: a typed barcode it has not read
    // still picks its product, on its exact text only, and an unknown one picks nothing.
    void barcodesOfALongCatalogue_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("product");
        QTest::newRow("beyond what the list read") << QStringLiteral("B1899") << QStringLiteral("Bulk 899");
        QTest::newRow("other letter case") << QStringLiteral("b1899") << kNone;
        QTest::newRow("unknown") << QStringLiteral("B1900") << kNone;
    }
    void barcodesOfALongCatalogue() {
        QFETCH(QString, typed);
        QFETCH(QString, product);
        {
            Transaction tx(db());
            for (int i = 0; i < 900; ++i)
                addSaleItem({QStringLiteral("Bulk %1").arg(i), cables, QStringLiteral("B%1").arg(1000 + i), 10, 5, 1});
            tx.commit();
        }
        ui.close();
        ui.open();
        ui.typeInList("ProductIDtxt", typed);
        QVERIFY(ui.w<QComboBox>("ProductIDtxt")->count() < 900);
        QCOMPARE(ui.text("Producttxt"), product);
        QCOMPARE(ui.text("Pricetxt"), product == kNone ? QStringLiteral("0") : QStringLiteral("10.00"));
    }

    void groupChoiceListsItsProducts() {
        ui.pick("Grouptxt", 2);
        QCOMPARE(ui.items("Producttxt"), (QStringList{kNone, "Laptop", "Laptop Pro"}));
        ui.pick("Producttxt", 2);
        QCOMPARE(ui.text("Pricetxt"), QStringLiteral("230.00"));
        ui.pick("Producttxt", 0);
        for (const char* zero : {"Amounttxt", "Pricetxt", "Rtxt", "Sumtxt", "Availablelbl"}) QCOMPARE(ui.text(zero), QStringLiteral("0"));
    }

    // The pick of a product whose VAT is added on top: the VAT of the discounted price at once, and
    // the arrow keeps to it.
    void pickThenUpArrow() {
        ui.scan(QStringLiteral("7001"));
        QCOMPARE(ui.text("Rtxt"), QStringLiteral("5"));
        QCOMPARE(ui.text("AddTaxtxt"), QStringLiteral("14.25"));
        QCOMPARE(ui.text("Sumtxt"), QStringLiteral("109.25"));
        ui.arrow(true);
        QCOMPARE(ui.text("Amounttxt"), QStringLiteral("2"));
        QCOMPARE(ui.text("AddTaxtxt"), QStringLiteral("28.5"));
        QCOMPARE(ui.text("Sumtxt"), QStringLiteral("218.5"));
    }

    void boxesTakeDigitsAndPoint() {
        ui.scan(QStringLiteral("5001"));
        ui.type("Amounttxt", QStringLiteral("-1a.2.3"));
        QCOMPARE(ui.text("Amounttxt"), QStringLiteral("1.2.3"));
        QCOMPARE(ui.text("Sumtxt"), QStringLiteral("138.00"));
        ui.type("Pricetxt", QStringLiteral("10.456"));
        ui.w<QLineEdit>("Rtxt")->setFocus();
        QCOMPARE(ui.text("Pricetxt"), QStringLiteral("10.46"));
        QCOMPARE(ui.text("Sumtxt"), QStringLiteral("12.55"));
    }

    void addRefusals() {
        ui.press("AddBut");
        QCOMPARE(tp->last().text, kPickProduct);
        QCOMPARE(tp->last().icon, MsgIcon::Critical);
        QVERIFY(ui.focused("Producttxt"));

        // The down arrow stops at 0 and a zero quantity is refused.
        ui.scan(QStringLiteral("5001"));
        ui.arrow(false);
        ui.arrow(false);
        QCOMPARE(ui.text("Amounttxt"), QStringLiteral("0"));
        ui.press("AddBut");
        QCOMPARE(tp->last().text, kGiveQuantity);
        ui.type("Amounttxt", QStringLiteral("abc"));
        ui.press("AddBut");
        QCOMPARE(tp->last().text, kGiveQuantity);
        QCOMPARE(ui.lineCount(), 0);

        // More than the hall stock: No changes nothing.
        ui.type("Amounttxt", QStringLiteral("6"));
        tp->answers = {MsgAnswer::No};
        ui.press("AddBut");
        QCOMPARE(tp->last().text, kAboveStock);
        QCOMPARE(tp->last().buttons, MsgButtons::YesNo);
        QCOMPARE(ui.lineCount(), 0);
        QCOMPARE(ui.text("Amounttxt"), QStringLiteral("6"));
        QVERIFY(ui.focused("Amounttxt"));
        tp->answers = {MsgAnswer::Yes};
        ui.press("AddBut");
        QCOMPARE(ui.lineCount(), 1);
        QCOMPARE(ui.cell(1, SalesCol::Quantity), QStringLiteral("6"));
    }

    void linesAppendAndAlternate() {
        ui.scan(QStringLiteral("5001"));
        ui.press("AddBut");
        QCOMPARE(ui.lineCount(), 1);
        QCOMPARE(ui.line(1), (QStringList{"1", QString::number(laptop), "Laptop", "1", "115.00", "0", "115.00", "90", "1", "0", "17.25"}));
        QVERIFY(ui.grid()->isEnabled());
        QVERIFY(ui.w<QWidget>("Frame1")->isEnabled());
        QVERIFY(ui.w<QWidget>("SaveBut")->isEnabled());
        QCOMPARE(ui.text("Totallbl"), QStringLiteral("115.00"));
        QCOMPARE(ui.text("TotalBuyinglbl"), QStringLiteral("90.00"));
        // The line fields are reset and the scanner box waits.
        QCOMPARE(ui.text("Producttxt"), kNone);
        QCOMPARE(ui.text("Amounttxt"), QStringLiteral("0"));
        QVERIFY(ui.focused("BarCodetxt"));

        ui.scan(QStringLiteral("7001"));
        ui.press("AddBut");
        ui.scan(QStringLiteral("8001"));
        ui.press("AddBut");
        QCOMPARE(ui.lineCount(), 3);
        QCOMPARE(ui.line(2), (QStringList{"2", QString::number(cable), "Cable", "1", "100.00", "5", "109.25", "40", "2", "0", "14.25"}));
        QCOMPARE(ui.cell(3, SalesCol::Service), QStringLiteral("1"));
        QCOMPARE(ui.colour(1), QColor(Qt::white));
        QCOMPARE(ui.colour(2), QColor(255, 238, 192));
        QCOMPARE(ui.colour(3), QColor(Qt::white));
        QCOMPARE(ui.text("Totallbl"), QStringLiteral("274.25"));
    }

    // The same product again, with no line loaded, is merged into its line and priced at the
    // merged quantity by the line maths.
    void sameProductMerges() {
        ui.scan(QStringLiteral("7001"));
        ui.press("AddBut");
        ui.scan(QStringLiteral("5001"));
        ui.press("AddBut");
        ui.scan(QStringLiteral("7001"));
        ui.press("AddBut");
        QCOMPARE(ui.lineCount(), 2);
        QCOMPARE(ui.cell(1, SalesCol::Quantity), QStringLiteral("2"));
        QCOMPARE(ui.cell(1, SalesCol::Total), QStringLiteral("218.5"));
        QCOMPARE(ui.cell(1, SalesCol::AddTax), QStringLiteral("28.5"));
        QCOMPARE(ui.cell(1, SalesCol::Buying), QStringLiteral("80"));
        QCOMPARE(ui.cell(1, SalesCol::Serial), QStringLiteral("1"));
        QCOMPARE(ui.text("Totallbl"), QStringLiteral("333.50"));
        QCOMPARE(ui.text("Grouptxt"), kNone);
        QCOMPARE(ui.text("Producttxt"), kNone);
        // The product list holds every product again by the time the user reaches it.
        ui.typeInList("Producttxt", QStringLiteral("Printer"));
        QCOMPARE(ui.text("Pricetxt"), QStringLiteral("300.00"));
        QCOMPARE(ui.items("Producttxt").size(), 8);
    }

    void clickLoadsALineForReplacement() {
        ui.scan(QStringLiteral("5001"));
        ui.press("AddBut");
        ui.scan(QStringLiteral("7001"));
        ui.press("AddBut");
        ui.clickRow(2);
        QVERIFY(ui.form->LineEditMode);
        QCOMPARE(ui.text("Producttxt"), QStringLiteral("Cable"));
        QCOMPARE(ui.text("Amounttxt"), QStringLiteral("1"));
        ui.type("Amounttxt", QStringLiteral("3"));
        ui.press("AddBut");
        QVERIFY(!ui.form->LineEditMode);
        QCOMPARE(ui.lineCount(), 2);
        QCOMPARE(ui.line(2), (QStringList{"2", QString::number(cable), "Cable", "3", "100.00", "5", "327.75", "120", "2", "0", "42.75"}));
        QCOMPARE(ui.colour(2), QColor(255, 238, 192));
    }

    void removingLines() {
        for (const char* code : {"5001", "7001", "8001"}) {
            ui.scan(QString::fromLatin1(code));
            ui.press("AddBut");
        }
        ui.clickRow(2);
        ui.press("ClearBut");
        QCOMPARE(ui.lineCount(), 2);
        QCOMPARE(ui.cell(1, SalesCol::No), QStringLiteral("1"));
        QCOMPARE(ui.cell(2, SalesCol::No), QStringLiteral("2"));
        QCOMPARE(ui.cell(2, SalesCol::Product), QStringLiteral("Setup service"));
        QCOMPARE(ui.cell(2, SalesCol::Serial), QStringLiteral("3"));
        QCOMPARE(ui.cell(1, SalesCol::Buying), QStringLiteral("90.00"));
        QCOMPARE(ui.text("Totallbl"), QStringLiteral("165.00"));
        QVERIFY(!ui.form->LineEditMode);

        // Right after an add the new line is the current one.
        ui.scan(QStringLiteral("6001"));
        ui.press("AddBut");
        QCOMPARE(ui.cell(3, SalesCol::Serial), QStringLiteral("4"));
        ui.press("ClearBut");
        QCOMPARE(ui.lineCount(), 2);
        ui.press("ClearBut");
        ui.press("ClearBut");
        QCOMPARE(ui.lineCount(), 0);
        QCOMPARE(ui.grid()->model()->rowCount(), 1);
        QVERIFY(!ui.grid()->isEnabled());
        QVERIFY(!ui.w<QWidget>("Frame1")->isEnabled());
        QVERIFY(!ui.w<QWidget>("SaveBut")->isEnabled());
        QCOMPARE(ui.text("Totallbl"), QStringLiteral("0"));
    }

    // One unit row per unit a line touches (a part names the unit it comes from), kept in step with the grid.
    void workingSerialsFollowTheLines() {
        WorkingSerials& serials = ui.form->workingSerials();
        ui.scan(QStringLiteral("5001"));
        ui.type("Amounttxt", QStringLiteral("2.5"));
        ui.press("AddBut");
        QCOMPARE(serials.countOfLine(1), 3);
        ui.scan(QStringLiteral("7001"));
        ui.type("Amounttxt", QStringLiteral("0.5"));
        ui.press("AddBut");
        QCOMPARE(serials.countOfLine(2), 1);
        QCOMPARE(serials.rowsOfLine(1).first().component, QStringLiteral("Laptop"));
        QCOMPARE(serials.rowsOfLine(1).first().product_id, laptop);

        ui.scan(QStringLiteral("7001"));  // merged: 1.5 units touch two
        ui.press("AddBut");
        QCOMPARE(ui.cell(2, SalesCol::Quantity), QStringLiteral("1.5"));
        QCOMPARE(serials.countOfLine(2), 2);

        ui.clickRow(1);  // replaced with 3 units of the same product: the typed serial stays
        serials.setSerial(serials.rowsOfLine(1).first().id, QStringLiteral("SN-1"));
        ui.type("Amounttxt", QStringLiteral("3"));
        ui.press("AddBut");
        QCOMPARE(serials.countOfLine(1), 3);
        QCOMPARE(serials.serialsOfLine(1), QStringList{QStringLiteral("SN-1")});

        ui.clickRow(1);
        ui.press("ClearBut");
        QCOMPARE(serials.countOfLine(1), 0);
        QCOMPARE(serials.countOfLine(2), 2);
        QCOMPARE(ui.cell(1, SalesCol::Serial), QStringLiteral("2"));
        ui.scan(QStringLiteral("8001"));
        ui.press("AddBut");
        QCOMPARE(ui.cell(2, SalesCol::Serial), QStringLiteral("3"));
    }

    // Every change of the lines of a new invoice is kept in the draft, which the next opening restores.
    void draftFollowsTheLines() {
        auto draftQuantities = [] {
            QStringList q;
            Query rows = db().query(QStringLiteral("SELECT Product, Amount FROM Comin_Detail_Temp1 ORDER BY rowid"));
            while (rows.next()) q << rows.toText(0) + u'=' + rows.toText(1);
            return q;
        };
        ui.scan(QStringLiteral("5001"));
        ui.press("AddBut");
        ui.scan(QStringLiteral("7001"));
        ui.press("AddBut");
        ui.scan(QStringLiteral("5001"));
        ui.press("AddBut");  // merged: the draft holds the raised quantity
        QCOMPARE(draftQuantities(), (QStringList{"Laptop=2", "Cable=1"}));
        ui.scan(QStringLiteral("6001"));
        ui.press("AddBut");

        ui.close();
        ui.open();
        QCOMPARE(ui.lineCount(), 3);
        QCOMPARE(ui.line(1), (QStringList{"1", QString::number(laptop), "Laptop", "2", "115.00", "0", "230.00", "180.00", "1", "0", "34.5"}));
        QCOMPARE(ui.colour(2), QColor(255, 238, 192));
        QCOMPARE(ui.colour(3), QColor(Qt::white));
        QCOMPARE(ui.text("Totallbl"), QStringLiteral("349.25"));
        QVERIFY(ui.w<QWidget>("SaveBut")->isEnabled());
        QVERIFY(ui.w<QWidget>("Frame1")->isEnabled());
        QVERIFY(!ui.w<QWidget>("ExprtDataBut")->isEnabled());
        // The line counter goes on after the restored lines.
        ui.scan(QStringLiteral("8001"));
        ui.press("AddBut");
        QCOMPARE(ui.cell(4, SalesCol::Serial), QStringLiteral("4"));
        QCOMPARE(draftQuantities().size(), 4);

        // Removing every line empties the draft.
        for (int i = 0; i < 4; ++i) ui.press("ClearBut");
        QCOMPARE(ui.lineCount(), 0);
        QVERIFY(draftQuantities().isEmpty());
    }

    // The header comes back as the user left it: a typed name that matches nobody as typed (the
    // save then asks for a customer), the credit kind with its days, the amount discount and the
    // VAT as an amount; a date changed by hand as changed.
    void draftKeepsTheHeaderAsLeft() {
        QLineEdit* name = ui.w<QComboBox>("CustNametxt")->lineEdit();
        name->setFocus();
        name->selectAll();
        typeKeys(name, QStringLiteral("عميل جديد"));
        ui.scan(QStringLiteral("5001"));
        ui.type("Amounttxt", QStringLiteral("2"));
        ui.press("AddBut");
        ui.pick("Paymenttxt", 1);
        ui.type("PPtxt", QStringLiteral("30"));
        ui.type("Rebatetxt", QStringLiteral("12.5"));
        auto* percent = ui.w<QCheckBox>("TributeChk");
        QTest::mouseClick(percent, Qt::LeftButton, {}, QPoint(percent->width() - 6, 8));
        ui.type("Tributetxt", QStringLiteral("20"));
        auto* date = ui.w<QDateEdit>("DTPurchase");
        date->setFocus();
        QTest::keyClick(date, Qt::Key_Down);
        const QDate typedDate = date->date();
        const QString net = ui.text("TotalPricelbl");
        ui.close();
        ui.open();
        QCOMPARE(ui.text("CustNametxt"), QStringLiteral("عميل جديد"));
        QCOMPARE(ui.form->customer().shownCustomerId(), 0);
        QCOMPARE(ui.w<QComboBox>("Paymenttxt")->currentIndex(), 1);
        QVERIFY(ui.w<QWidget>("PPtxt")->isVisible());
        QCOMPARE(ui.text("PPtxt"), QStringLiteral("30"));
        QCOMPARE(ui.text("Rebatetxt"), QStringLiteral("12.5"));
        QVERIFY(!ui.w<QCheckBox>("TributeChk")->isChecked());
        QCOMPARE(ui.text("Tributetxt"), QStringLiteral("20"));
        QCOMPARE(ui.text("TotalPricelbl"), net);
        QCOMPARE(ui.w<QDateEdit>("DTPurchase")->date(), typedDate);
        ui.press("SaveBut");
        QCOMPARE(tp->last().text, QStringLiteral("من فضلك قم باختيار العميل"));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Sell_Computer")), 0);
    }

    // A draft kept before drafts held their units: each line gets its units again, so its serial
    // window has a row to type into for each one.
    void anOlderDraftGetsItsUnits() {
        ui.close();
        QVERIFY(SaleDraft(db()).save(std::vector<QStringList>{
            {"1", QString::number(laptop), "Laptop", "2", "115.00", "0", "230.00", "180", "1", "0", "30"},
            {"2", QString::number(service), "Setup service", "1", "50.00", "0", "50.00", "0", "3", "1", "7.5"}}));
        ui.open();
        QCOMPARE(ui.lineCount(), 2);
        WorkingSerials& serials = ui.form->workingSerials();
        QCOMPARE(serials.countOfLine(1), 2);
        QCOMPARE(serials.countOfLine(3), 1);
        QCOMPARE(serials.rowsOfLine(1).first().product_id, laptop);
        ui.scan(QStringLiteral("7001"));
        ui.press("AddBut");
        QCOMPARE(ui.cell(3, SalesCol::Serial), QStringLiteral("4"));
    }

    void aSavedInvoiceOpenedForEditingIsNotDrafted() {
        ui.scan(QStringLiteral("5001"));
        ui.press("AddBut");
        ui.close();
        session().DocEditMode = -1;
        ui.open();
        QCOMPARE(ui.lineCount(), 0);
        ui.scan(QStringLiteral("7001"));
        ui.press("AddBut");
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Comin_Detail_Temp1")), 1);
        QCOMPARE(db().scalar(QStringLiteral("SELECT Product FROM Comin_Detail_Temp1")).toString(), QStringLiteral("Laptop"));
    }

    // A line whose product was deleted while the invoice waited in its draft is left out, and named;
    // the rest comes back, numbered and summed without it, and the draft keeps what came back.
    void aDraftedLineOfAGoneProductIsDropped() {
        for (const char* code : {"5001", "7001", "9001"}) {
            ui.scan(QString::fromLatin1(code));
            ui.press("AddBut");
        }
        ui.close();
        db().exec(QStringLiteral("DELETE FROM Products WHERE id = ?"), {cable});
        tp->messages.clear();
        ui.open();
        QCOMPARE(tp->texts(), QStringList{goneDraftProductsText({QStringLiteral("Cable")})});
        QVERIFY(tp->last().text.contains(isolated(QStringLiteral("Cable"))));
        QCOMPARE(tp->last().icon, MsgIcon::Warning);
        QCOMPARE(ui.lineCount(), 2);
        QCOMPARE(ui.line(2).mid(0, 3), (QStringList{"2", QString::number(printer), "Printer"}));
        QCOMPARE(ui.text("Totallbl"), QStringLiteral("415.00"));
        // The cash paid follows the lines that came back, not the draft's paid that held the cable.
        QCOMPARE(ui.text("Paytxt"), ui.text("TotalPricelbl"));
        QCOMPARE(ui.text("Text2"), QStringLiteral("0.00"));
        QCOMPARE(ui.form->workingSerials().count(), 2);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Comin_Detail_Temp1")), 2);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Sell_Draft_Serials WHERE product_id = %1").arg(cable)), 0);
        // Said once: the next opening finds the draft as shown.
        ui.close();
        tp->messages.clear();
        ui.open();
        QVERIFY(tp->messages.isEmpty());
        QCOMPARE(ui.lineCount(), 2);
    }

    // A customer deleted while the invoice waited in its draft is said, by name, and left unpicked,
    // as a gone product is: the save then asks for a customer.
    void aDraftedCustomerDeletedSinceIsSaid() {
        ui.close();
        db().exec(QStringLiteral("INSERT INTO Customers (Name, Active, MD, RSD) VALUES ('Nour', 1, 1, 0)"));
        const qint64 nour = db().lastInsertId();
        ui.open();
        ui.typeInList("CustNametxt", QStringLiteral("Nour"));
        QCOMPARE(ui.form->customer().shownCustomerId(), nour);
        ui.scan(QStringLiteral("5001"));
        ui.press("AddBut");
        ui.close();
        db().exec(QStringLiteral("DELETE FROM Customers WHERE id = ?"), {nour});
        tp->messages.clear();
        ui.open();
        QCOMPARE(tp->texts(), QStringList{goneDraftCustomerText(QStringLiteral("Nour"))});
        QVERIFY(tp->last().text.contains(isolated(QStringLiteral("Nour"))));
        QCOMPARE(tp->last().icon, MsgIcon::Warning);
        QCOMPARE(ui.form->customer().shownCustomerId(), 0);
        QCOMPARE(ui.text("CustNametxt"), kNone);
        QCOMPARE(ui.lineCount(), 1);
        ui.press("SaveBut");
        QCOMPARE(tp->last().text, QStringLiteral("من فضلك قم باختيار العميل"));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Sell_Computer")), 0);
    }

    // A sale brought back from its draft is charged as the same sale on the screen before it left,
    // to the cent, in both settings, with a marked and an unmarked product, a discount and the VAT
    // box changed; the save stores what came back.
    void aDraftComesBackChargedAsTyped_data() {
        QTest::addColumn<QString>("pricesIncludeTax");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("rebate");
        QTest::addColumn<QString>("vat");  // the VAT box; empty: the shop's 15
        QTest::addColumn<QString>("net");  // empty: as before leaving
        QTest::addColumn<QString>("vatAmount");
        QTest::newRow("prices with VAT, a cable of 35.00")
            << "1" << QStringList{"4035"} << "0" << "" << "35.00" << "4.57";
        QTest::newRow("prices without VAT, a cable of 35.00")
            << "0" << QStringList{"4035"} << "0" << "" << "40.25" << "5.25";
        QTest::newRow("prices with VAT, marked and not, 5 off, VAT 10")
            << "1" << QStringList{"7001", "5001", "4035"} << "5" << "10" << "" << "";
        QTest::newRow("prices without VAT, marked and not, 5 off, VAT 10")
            << "0" << QStringList{"7001", "5001", "4035"} << "5" << "10" << "" << "";
        QTest::newRow("prices with VAT, marked and not, 12.5 off")
            << "1" << QStringList{"7001", "5001", "7001"} << "12.5" << "" << "" << "";
    }
    void aDraftComesBackChargedAsTyped() {
        QFETCH(QString, pricesIncludeTax);
        QFETCH(QStringList, codes);
        QFETCH(QString, rebate);
        QFETCH(QString, vat);
        QFETCH(QString, net);
        QFETCH(QString, vatAmount);
        ui.close();
        struct SettingGone {
            ~SettingGone() { QSettings(QStringLiteral("ORVA"), QStringLiteral("Tirvex")).remove(QStringLiteral("software/WithTaxOrNo")); }
        } gone;
        SaveSetting(QStringLiteral("ORVA"), QStringLiteral("software"), QStringLiteral("WithTaxOrNo"), pricesIncludeTax);
        setRights(session().CurrentStaffId, grantAllBut({}));
        addSaleItem({QStringLiteral("Short cable"), cables, QStringLiteral("4035"), 35, 20, 10});
        db().exec(QStringLiteral("INSERT INTO Customers (Name, Active, MD, RSD) VALUES ('Nour', 1, 1, 0)"));
        ui.open();
        ui.typeInList("CustNametxt", QStringLiteral("Nour"));
        for (const QString& code : codes) {
            ui.scan(code);
            ui.press("AddBut");
        }
        ui.type("Rebatetxt", rebate);
        if (!vat.isEmpty()) ui.type("Tributetxt", vat);
        if (!net.isEmpty()) {
            QCOMPARE(ui.text("TotalPricelbl"), net);
            QCOMPARE(ui.text("Remtxt"), vatAmount);
        }
        const auto screen = [&] {
            QStringList shown;
            for (const char* box : {"Totallbl", "Rebatetxt", "Tributetxt", "TotalPricelbl", "Remtxt", "Paytxt", "Text2"})
                shown << ui.text(box);
            for (int r = 1; r <= ui.lineCount(); ++r) shown << ui.line(r).mid(3, 4) << ui.cell(r, SalesCol::AddTax);
            return shown;
        };
        const QStringList typed = screen();
        ui.close();
        ui.open();
        QCOMPARE(screen(), typed);
        ui.press("SaveBut");
        QCOMPARE(tp->last().text, QStringLiteral("تم حفظ البيانات"));
        Query h = db().query(QStringLiteral("SELECT Pure_Amount, Rem_Amount, Bank FROM Sell_Computer"));
        QVERIFY(h.next());
        QCOMPARE(FormatAmount(h.toDouble(0)), typed[3]);
        QCOMPARE(h.toDouble(1), ParseAmount(typed[4]));
        QCOMPARE(h.toInt(2), pricesIncludeTax.toInt());
        Query l = db().query(QStringLiteral("SELECT TotalSum, addvaluetax FROM Components ORDER BY rowid"));
        for (int r = 1; r <= ui.lineCount(); ++r) {
            QVERIFY(l.next());
            QCOMPARE(l.toDouble(0), ParseAmount(ui.cell(r, SalesCol::Total)));
            QCOMPARE(l.toDouble(1), ParseAmount(ui.cell(r, SalesCol::AddTax)));
        }
    }

    // A scan, a change of the first line and a typed discount write the same statements to the
    // draft at one line as at a hundred: the rows they touched, never the lines after them.
    void aChangeWritesTheDraftAlikeAtAnyLength_data() {
        QTest::addColumn<int>("change");
        QTest::newRow("a scan") << 0;
        QTest::newRow("line 1 changed") << 1;
        QTest::newRow("the discount typed") << 2;
    }
    void aChangeWritesTheDraftAlikeAtAnyLength() {
        QFETCH(int, change);
        for (int i = 0; i < 100; ++i)
            addSaleItem({QStringLiteral("Item %1").arg(i), cables, QString::number(30000 + i), 10, 5, 1000});
        ui.close();
        ui.open();
        QList<QStringList> written;
        for (int lines : {1, 100}) {
            while (ui.lineCount() < lines) {
                ui.scan(QString::number(30000 + ui.lineCount()));
                ui.press("AddBut");
            }
            QCoreApplication::processEvents();
            QStringList draftStatements;
            for (const QString& sql : statementsRun([&] {
                     if (change == 0) {
                         ui.scan(QStringLiteral("7001"));
                         ui.press("AddBut");
                     } else if (change == 1) {
                         ui.clickRow(1);
                         ui.type("Amounttxt", QString::number(ui.cell(1, SalesCol::Quantity).toInt() + 1));
                         ui.press("AddBut");
                     } else {
                         ui.type("Rebatetxt", QString::number(lines == 1 ? 5 : 7));
                     }
                     QCoreApplication::processEvents();
                 }))
                if (sql.contains(u"Comin_Detail_Temp1") || sql.contains(u"Sell_Draft")) draftStatements << sql;
            QVERIFY(!draftStatements.isEmpty());
            written << draftStatements;
            // The draft holds the grid as it stands.
            const SaleDraftRows d = SaleDraft(db()).load();
            QCOMPARE(int(d.rows.size()), ui.lineCount());
            for (int r = 1; r <= ui.lineCount(); ++r) QCOMPARE(d.rows[std::size_t(r - 1)][SalesCol::Quantity], ui.cell(r, SalesCol::Quantity));
            if (change == 0) {
                ui.clickRow(ui.lineCount());
                ui.press("ClearBut");
            }
        }
        QCOMPARE(written[1], written[0]);
    }

    // The totals follow the lines: 200 with 15 % on top is 230.00, at 10 % discount 207.00; paid
    // follows the net under cash, and credit leaves the whole net due.
    void totalsFollowTheLines() {
        addSaleItem({QStringLiteral("Desk"), laptops, QStringLiteral("4001"), 200, 150, 5});
        ui.scan(QStringLiteral("4001"));
        ui.press("AddBut");
        QCOMPARE(ui.text("Totallbl"), QStringLiteral("200.00"));
        QCOMPARE(ui.text("TotalPricelbl"), QStringLiteral("230.00"));
        QTest::mouseClick(ui.w<QCheckBox>("RebateChk"), Qt::LeftButton, {}, QPoint(ui.w<QCheckBox>("RebateChk")->width() - 6, 8));
        QVERIFY(ui.w<QCheckBox>("RebateChk")->isChecked());
        ui.type("Rebatetxt", QStringLiteral("10"));
        QCOMPARE(ui.text("TotalPricelbl"), QStringLiteral("207.00"));
        QCOMPARE(ui.text("Digitlbl"), QStringLiteral("207.00"));
        QCOMPARE(ui.text("Paytxt"), QStringLiteral("207.00"));
        QCOMPARE(ui.text("Text2"), QStringLiteral("0.00"));

        ui.pick("Paymenttxt", 1);
        QVERIFY(ui.w<QWidget>("PPtxt")->isVisible());
        QVERIFY(ui.w<QWidget>("PayedChk")->isVisible());
        QCOMPARE(ui.text("Paytxt"), QStringLiteral("0"));
        QCOMPARE(ui.text("Text2"), QStringLiteral("-207.00"));
        ui.type("Paytxt", QStringLiteral("1500"));
        ui.w<QLineEdit>("Rebatetxt")->setFocus();
        QCOMPARE(ui.text("Paytxt"), QStringLiteral("1,500.00"));

        // The removal of the last line puts the totals back.
        ui.press("ClearBut");
        for (const char* zero : {"Totallbl", "Rebatetxt", "Tributetxt", "Paytxt", "Text2"})
            QVERIFY2(ui.text(zero) == u"0", zero);
        QVERIFY(!ui.w<QCheckBox>("RebateChk")->isChecked());
        QVERIFY(!ui.w<QWidget>("Frame1")->isEnabled());
    }

    // A product's VAT mode is read once while an invoice is open, and again for the next invoice:
    // a product changed to VAT included in between is totalled so on the next one, in a shop whose
    // prices include VAT (the rate typed is the one every line charges).
    void vatModeIsReadAgainForTheNextInvoice() {
        ui.close();
        struct SettingGone {
            ~SettingGone() { SaveSetting(QStringLiteral("ORVA"), QStringLiteral("software"), QStringLiteral("WithTaxOrNo"), QString()); }
        } gone;
        SaveSetting(QStringLiteral("ORVA"), QStringLiteral("software"), QStringLiteral("WithTaxOrNo"), QStringLiteral("1"));
        ui.open();
        const qint64 mouse = addSaleItem({QStringLiteral("Mouse"), cables, QStringLiteral("3001"), 100, 60, 5, 0, true});
        addSaleItem({QStringLiteral("Pad"), cables, QStringLiteral("3002"), 100, 60, 5});
        const auto totalOf = [&](const char* code) {
            ui.scan(QString::fromLatin1(code));
            ui.press("AddBut");
            // The removal of the last line unticked the rate's "%".
            auto* percent = ui.w<QCheckBox>("TributeChk");
            if (!percent->isChecked()) QTest::mouseClick(percent, Qt::LeftButton, {}, QPoint(percent->width() - 6, 8));
            ui.type("Tributetxt", QStringLiteral("10"));
            const QString total = ui.text("TotalPricelbl") + u'|' + ui.text("Remtxt");
            ui.press("ClearBut");
            return total;
        };
        const QString onTop = totalOf("3001");
        const QString included = totalOf("3002");
        QCOMPARE(onTop, QStringLiteral("110.00|10"));
        QCOMPARE(included, QStringLiteral("100.00|9.09"));
        db().exec(QStringLiteral("UPDATE Products SET ExpChk = 0 WHERE id = ?"), {mouse});
        QCOMPARE(totalOf("3001"), included);
    }

    // A scan redraws what it changed: the picking tabs keep their bar and captions as they stand
    // while the stock figure and the picked names change, and a tab whose caption grows gets the
    // room for it.
    void aScanLeavesThePickingTabsStanding() {
        auto* tabs = ui.w<QTabWidget>("sstabTreeView");
        auto* bar = tabs->findChild<QTabBar*>();
        const auto settle = [] {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        };
        ui.scan(QStringLiteral("5001"));
        settle();
        const QRect barAt = bar->geometry();
        int paints = 0;
        struct Count : QObject {
            int& n;
            explicit Count(int& n) : n(n) {}
            bool eventFilter(QObject*, QEvent* e) override {
                n += e->type() == QEvent::Paint;
                return false;
            }
        } count(paints);
        bar->installEventFilter(&count);
        ui.w<QLabel>("Label6")->installEventFilter(&count);
        ui.scan(QStringLiteral("7001"));
        settle();
        QCOMPARE(ui.text("Availablelbl"), QStringLiteral("50"));
        QCOMPARE(ui.text("Producttxt"), QStringLiteral("Cable"));
        QCOMPARE(paints, 0);
        QCOMPARE(bar->geometry(), barAt);

        tabs->setTabText(0, QStringLiteral("اختيار صنف من المخزن الرئيسي للفرع"));
        settle();
        QVERIFY(bar->geometry().width() > barAt.width());
        QVERIFY(bar->tabRect(0).width() >= bar->fontMetrics().horizontalAdvance(tabs->tabText(0)));
    }

    // The invoice keeps its own customer; the picker writes into the form's customer box.
    void theFormKeepsItsOwnCustomer() {
        registerSalesForms();
        db().exec(QStringLiteral("INSERT INTO Customers (Name, Active, MD, RSD) VALUES ('Omar', 1, 1, 0)"));
        const qint64 omar = db().lastInsertId();
        db().exec(QStringLiteral("INSERT INTO Customers (Name, Active, MD, RSD) VALUES ('Sara', 1, 1, 0)"));
        const qint64 sara = db().lastInsertId();
        ui.close();
        ui.open();
        QCOMPARE(ui.form->customerId(), 0);
        ui.typeInList("CustNametxt", QStringLiteral("Omar"));
        QCOMPARE(ui.form->customerId(), omar);
        session().SelectedPartyId = sara;  // another window's picker or reset
        QCOMPARE(ui.form->customerId(), omar);
        HandOverCustomer(PickerTag::Sales, sara, QStringLiteral("Sara"));
        QCOMPARE(ui.text("CustNametxt"), QStringLiteral("Sara"));
        QCOMPARE(ui.form->customerId(), sara);
    }

    // An inactive customer found by mobile after another was chosen shows as his name with no
    // customer behind it: no balance, and the save asks for a customer rather than charge the one
    // chosen before.
    void anInactiveCustomerFoundByMobileIsNoCustomer() {
        registerSalesForms();
        setRights(session().CurrentStaffId, grantAllBut({}));
        db().exec(QStringLiteral("INSERT INTO Customers (Name, Mobile, Active, MD, RSD) VALUES ('Omar', '0501', 1, 1, 300)"));
        const qint64 omar = db().lastInsertId();
        db().exec(QStringLiteral("INSERT INTO Customers (Name, Mobile, Active, MD, RSD) VALUES ('Sleeper', '0599', 0, 2, 40)"));
        ui.close();
        ui.open();
        ui.typeInList("CustNametxt", QStringLiteral("Omar"));
        QCOMPARE(ui.form->customerId(), omar);
        QCOMPARE(ui.text("Creditlbl"), QStringLiteral("300.00"));
        // The mobile look-up stands beyond the edge of the test's small screen: a shop's is wider.
        ui.form->resize(1600, ui.form->height());
        QTRY_VERIFY(!ui.w<OwnerButton>("ownerButton25")->visibleRegion().isEmpty());
        ui.type("CustBarCodetxt", QStringLiteral("0599"));
        ui.press("ownerButton25");
        QCOMPARE(ui.text("CustNametxt"), QStringLiteral("Sleeper"));
        QCOMPARE(ui.text("CustBarCodetxt"), QString());
        QCOMPARE(ui.form->customerId(), 0);
        QCOMPARE(ui.text("Creditlbl"), QStringLiteral("0.00"));

        ui.addLine(QStringLiteral("5001"), QStringLiteral("1"));
        QCOMPARE(ui.lineCount(), 1);
        tp->messages.clear();
        ui.press("SaveBut");
        QCOMPARE(tp->messages.size(), 1);
        QCOMPARE(tp->last().text, kChooseCustomerText);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Sell_Computer")), 0);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Receipt")), 0);
        // The invoice stays on the screen; chosen again, the customer takes it.
        QCOMPARE(ui.lineCount(), 1);
        ui.typeInList("CustNametxt", QStringLiteral("Omar"));
        QCOMPARE(ui.form->customerId(), omar);
        ui.press("SaveBut");
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Sell_Computer")), 1);
        QCOMPARE(count(QStringLiteral("SELECT CustomerId FROM Sell_Computer")), omar);
    }

    // A customer saved in the customer window while the sale is open is in the sale's list when the
    // cashier comes back to it; a name typed that is no customer's is refused, never stored on the
    // customer picked before it.
    void aCustomerSavedMeanwhileIsInTheOpenList() {
        registerSalesForms();
        setRights(session().CurrentStaffId, grantAllBut({}));
        const QString first = QStringLiteral("عميل 1"), added = QStringLiteral("عميل جديد");
        db().exec(QStringLiteral("INSERT INTO Customers (Name, Active, MD, RSD) VALUES (?, 1, 1, 0)"), {first});
        const qint64 firstId = db().lastInsertId();
        ui.close();
        ui.open();
        const auto typeCustomer = [&](const QString& name) {
            QLineEdit* edit = ui.w<QComboBox>("CustNametxt")->lineEdit();
            edit->setFocus();
            edit->selectAll();
            typeKeys(edit, name);
        };
        typeCustomer(first);
        QCOMPARE(ui.form->customerId(), firstId);
        ui.addLine(QStringLiteral("5001"), QStringLiteral("1"));
        typeCustomer(added);
        tp->messages.clear();
        ui.press("SaveBut");
        QCOMPARE(tp->messages.size(), 1);
        QCOMPARE(tp->last().text, kChooseCustomerText);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Sell_Computer")), 0);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Receipt")), 0);

        forms().show<CustomersFrm>(ShowMode::Window);
        CustomersFrm* customers = forms().loaded<CustomersFrm>();
        customers->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(customers));
        auto* name = customers->findChild<QLineEdit*>(QStringLiteral("Nametxt"));
        name->setFocus();
        typeKeys(name, added);
        QTest::mouseClick(customers->findChild<OwnerButton*>(QStringLiteral("SaveBut")), Qt::LeftButton);
        const qint64 addedId =
            db().scalar(QStringLiteral("SELECT id FROM Customers WHERE Name = ?"), {added}).toLongLong();
        QVERIFY(addedId != 0);
        forms().unload(customers);
        ui.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(ui.form));

        // Still on screen as typed, the name now is that customer's once the cashier types it.
        QCOMPARE(ui.text("CustNametxt"), added);
        typeCustomer(added);
        QCOMPARE(ui.form->customerId(), addedId);
        QCOMPARE(ui.w<QComboBox>("CustNametxt")->currentData().toLongLong(), addedId);
        QVERIFY(ui.items("CustNametxt").contains(added));
        ui.press("SaveBut");
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Sell_Computer")), 1);
        QCOMPARE(count(QStringLiteral("SELECT CustomerId FROM Sell_Computer")), addedId);
    }

    // A customer or product deleted in its own window after the cashier picked it: the save is
    // refused naming it, nothing is stored, and the invoice stays on the screen as typed.
    void aPickDeletedBeforeTheSave_data() {
        QTest::addColumn<QString>("gone");
        QTest::newRow("the customer") << QStringLiteral("customer");
        QTest::newRow("the customer, the list read again") << QStringLiteral("customer, read");
        QTest::newRow("a line's product") << QStringLiteral("product");
    }
    void aPickDeletedBeforeTheSave() {
        QFETCH(QString, gone);
        registerSalesForms();
        setRights(session().CurrentStaffId, grantAllBut({}));
        const QString name = QStringLiteral("Omar (2)");
        db().exec(QStringLiteral("INSERT INTO Customers (Name, Active, MD, RSD) VALUES (?, 1, 1, 0)"), {name});
        const qint64 omar = db().lastInsertId();
        ui.close();
        ui.open();
        ui.typeInList("CustNametxt", name);
        QCOMPARE(ui.form->customerId(), omar);
        ui.addLine(QStringLiteral("5001"), QStringLiteral("1"));
        ui.addLine(QStringLiteral("7001"), QStringLiteral("2"));
        QCOMPARE(ui.lineCount(), 2);
        const QStringList lines = {ui.line(0).join(u'|'), ui.line(1).join(u'|')};

        QString refusal;
        if (gone.startsWith(u"customer")) {
            const int reads = ui.form->customer().parties().reads();
            QVERIFY(CustomerStore(db()).remove(omar) == DeleteOutcome::Deleted);
            refusal = GonePartyText(PickedParty::Customer, name);
            // Going back to the customer list reads it again without him: he stays named.
            if (gone.endsWith(u"read")) {
                ui.w<QComboBox>("CustNametxt")->setFocus();
                QCOMPARE(ui.form->customer().parties().reads(), reads + 1);
                QCOMPARE(ui.text("CustNametxt"), name);
            }
        } else {
            ProductStore(db()).deleteProduct(cable);
            refusal = GoneProductText(2, QStringLiteral("Cable"));
        }
        tp->messages.clear();
        const int vouchers = ui.receipts.shown;
        ui.press("SaveBut");
        QCOMPARE(tp->messages.size(), 1);
        QCOMPARE(tp->last().text, refusal);
        for (const char* table : {"Sell_Computer", "Components", "InvNo", "Receipt"})
            QVERIFY2(count(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))) == 0, table);
        QCOMPARE(db().scalar(QStringLiteral("SELECT Available FROM Products WHERE id = ?"), {laptop}).toDouble(), 5.0);
        QCOMPARE(ui.receipts.shown, vouchers);
        // What the cashier typed stays, ready to mend and save again.
        QCOMPARE(ui.text("CustNametxt"), name);
        QCOMPARE(ui.lineCount(), 2);
        QCOMPARE((QStringList{ui.line(0).join(u'|'), ui.line(1).join(u'|')}), lines);
        QVERIFY(ui.w<QWidget>("SaveBut")->isEnabled());
    }

    // New and the reset after a save read no customer list, also after a customer was saved: the list
    // is read again at its next use, once, and the new customer is chosen by his id.
    void theResetReadsNoCustomerList() {
        registerSalesForms();
        setRights(session().CurrentStaffId, grantAllBut({}));
        db().exec(QStringLiteral("INSERT INTO Customers (Name, Active, MD, RSD) VALUES ('Omar', 1, 1, 0)"));
        const qint64 omar = db().lastInsertId();
        ui.close();
        QCOMPARE(customerListReads([&] { ui.open(); }), 1);
        PartyChoice& list = ui.form->customer().parties();
        QCOMPARE(list.reads(), 1);
        QCOMPARE(customerListReads([&] { ui.press("NewBut"); }), 0);
        ui.typeInList("CustNametxt", QStringLiteral("Omar"));
        QCOMPARE(ui.form->customerId(), omar);
        ui.addLine(QStringLiteral("5001"), QStringLiteral("1"));
        // Neither the receipt the save opens nor the sale reads a customer list.
        const int receipts = ui.receipts.shown;
        QCOMPARE(customerListReads([&] { ui.press("SaveBut"); }), 0);
        QCOMPARE(count(QStringLiteral("SELECT CustomerId FROM Sell_Computer")), omar);
        QCOMPARE(ui.receipts.shown, receipts + 1);
        QCOMPARE(list.reads(), 1);

        CustomerRecord nour;
        nour.Name = QStringLiteral("Nour");
        nour.Active = true;
        const qint64 added = CustomerStore(db()).insertNew(nour).value_or(0);
        QVERIFY(added != 0);
        QCOMPARE(customerListReads([&] { ui.press("NewBut"); }), 0);
        QCOMPARE(ui.text("CustNametxt"), kNone);
        QCOMPARE(customerListReads([&] { ui.typeInList("CustNametxt", QStringLiteral("Nour")); }), 1);
        QCOMPARE(ui.form->customerId(), added);
        QCOMPARE(list.reads(), 2);
    }

    // A cash sale in a shop of 50,000 customers, to the first of two namesakes: the receipt its save
    // opens shows that customer at once, by his id, and reads no customer list; its box holds the one
    // entry until the cashier goes to it.
    void theReceiptShowsItsCustomerWithoutReadingTheList() {
        registerSalesForms();
        setRights(session().CurrentStaffId, grantAllBut({}));
        ui.close();
        {
            Transaction t(db());
            Query add = db().query(QStringLiteral("INSERT INTO Customers (Name, Active, MD, RSD) VALUES (?, 1, 1, 0)"));
            for (int i = 1; i <= 50000; ++i) add.bindAll({QStringLiteral("عميل %1").arg(i)}).exec();
            t.commit();
        }
        db().exec(QStringLiteral("INSERT INTO Customers (Name, Active, MD, RSD) VALUES ('Twin', 1, 1, 0)"));
        const qint64 twin = db().lastInsertId();
        db().exec(QStringLiteral("INSERT INTO Customers (Name, Active, MD, RSD) VALUES ('Twin', 1, 1, 0)"));
        ui.open();
        auto* names = ui.w<QComboBox>("CustNametxt");
        names->setFocus();
        clickListEntry(names, names->findData(twin));
        QCOMPARE(ui.form->customerId(), twin);
        ui.addLine(QStringLiteral("5001"), QStringLiteral("1"));
        struct Shown {
            QString name;
            qint64 party = -1, selected = -1;
            int entries = -1, reads = -1;
        } shown;
        ui.receipts.inspect = [&](VoucherFrm& v) {
            shown = {v.CustNametxt->currentText(), v.names().shownId(), session().SelectedPartyId,
                     v.CustNametxt->count(), v.names().reads()};
        };
        const auto noInspection = qScopeGuard([&] { ui.receipts.inspect = {}; });
        const int receipts = ui.receipts.shown;
        QCOMPARE(customerListReads([&] { ui.press("SaveBut"); }), 0);
        QCOMPARE(count(QStringLiteral("SELECT CustomerId FROM Sell_Computer")), twin);
        QCOMPARE(ui.receipts.shown, receipts + 1);
        QCOMPARE(shown.name, QStringLiteral("Twin"));
        QCOMPARE(shown.party, twin);
        QCOMPARE(shown.selected, twin);
        QCOMPARE(shown.entries, 1);
        QCOMPARE(shown.reads, 0);
    }

    // The receipt a cash save opens is built once and loaded anew for each save: the second save's
    // voucher shows the second sale's customer, amount and detail as a new voucher does, and nothing
    // the cashier changed in the first and left unsaved (pay kind, cheque number, bank, date, detail)
    // stands in it, not even in a box's undo.
    void theReceiptOfEachSaveIsItsOwn() {
        registerSalesForms();
        setRights(session().CurrentStaffId, grantAllBut({}));
        db().exec(QStringLiteral("INSERT INTO Banks (Name, MD, RSD, Active) VALUES ('Rajhi', 1, 0, 1)"));
        db().exec(QStringLiteral("INSERT INTO Customers (Name, Active, MD, RSD) VALUES ('Omar', 1, 1, 0)"));
        const qint64 omar = db().lastInsertId();
        db().exec(QStringLiteral("INSERT INTO Customers (Name, Active, MD, RSD) VALUES ('Nour', 1, 1, 0)"));
        const qint64 nour = db().lastInsertId();
        ui.close();
        ui.open();
        struct Shown {
            VoucherFrm* form = nullptr;
            QString number, name, amount, detail, cheque, bank;
            qint64 party = 0;
            int kind = -1, pay = -1;
            bool printable = true;
            QDate date, due;
            QString chequeUndone, detailUndone;
        };
        QList<Shown> shown;
        const QDate today = tp->today();
        ui.receipts.inspect = [&](VoucherFrm& v) {
            Shown s{&v, v.ReceNotxt->text(), v.CustNametxt->currentText(), v.Amounttxt->text(), v.Detailtxt->toPlainText(),
                    v.Numbertxt->text(), v.Banktxt->currentText(), v.names().shownId(), v.Custkindtxt->currentIndex(),
                    v.Paymenttxt->currentIndex(), v.PrintBut->isEnabled(), v.ReceDate->date(), v.DTCheck->date()};
            if (!shown.isEmpty()) {
                v.Numbertxt->undo();
                v.Detailtxt->undo();
                s.chequeUndone = v.Numbertxt->text();
                s.detailUndone = v.Detailtxt->toPlainText();
            }
            shown.append(s);
            if (shown.size() > 1) return;
            // The cashier fills the first voucher in for a cheque, then leaves it unsaved.
            v.Paymenttxt->setCurrentIndex(PayCheque);
            QTest::keyClicks(v.Numbertxt, QStringLiteral("778899"));
            v.Banktxt->setCurrentIndex(1);
            v.ReceDate->setDate(today.addDays(-3));
            v.DTCheck->setDate(today.addDays(30));
            v.Detailtxt->moveCursor(QTextCursor::End);
            QTest::keyClicks(v.Detailtxt, QStringLiteral(" and a cheque"));
        };
        const auto noInspection = qScopeGuard([&] { ui.receipts.inspect = {}; });
        const auto sell = [&](const QString& customer, const QString& quantity) {
            ui.press("NewBut");
            ui.typeInList("CustNametxt", customer);
            ui.addLine(QStringLiteral("5001"), quantity);
            ui.press("SaveBut");
        };
        sell(QStringLiteral("Omar"), QStringLiteral("1"));
        const QString number = NextVoucherNumber(db(), VoucherBook::Receipt);
        sell(QStringLiteral("Nour"), QStringLiteral("3"));
        QCOMPARE(shown.size(), 2);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Receipt")), 0);
        const auto net = [](qint64 customer) {
            return FormatAmount(db().scalar(QStringLiteral("SELECT Pure_Amount FROM Sell_Computer WHERE CustomerId = ?"), {customer}).toDouble());
        };
        QCOMPARE(shown[0].party, omar);
        QCOMPARE(shown[0].amount, net(omar));
        QVERIFY(shown[0].amount != net(nour));
        // Built once: the same window, loaded again.
        QCOMPARE(shown[1].form, shown[0].form);
        const Shown& second = shown[1];
        QCOMPARE(second.number, number);
        QCOMPARE(second.name, QStringLiteral("Nour"));
        QCOMPARE(second.party, nour);
        QCOMPARE(second.amount, net(nour));
        QCOMPARE(second.detail, QStringLiteral("مبيعات"));
        QCOMPARE(second.kind, 1);
        QCOMPARE(second.pay, int(PayCash));
        QCOMPARE(second.cheque, QString());
        QCOMPARE(second.bank, kNoChoice);
        QCOMPARE(second.date, today);
        QCOMPARE(second.due, today);
        QVERIFY(!second.printable);
        QCOMPARE(second.chequeUndone, QString());
        QCOMPARE(second.detailUndone, QStringLiteral("مبيعات"));
        // Gone from the registry once left: the next use loads it anew.
        QVERIFY(!forms().loaded<ReceFrm>());
    }

    // The receipt a cash save opens stands modal over the sale, built or loaded again, and is Qt's
    // modal window while it is up; once it is left the sale takes keys again.
    void theReceiptStandsModalOverTheSale() {
        registerSalesForms();
        setRights(session().CurrentStaffId, grantAllBut({}));
        db().exec(QStringLiteral("INSERT INTO Customers (Name, Active, MD, RSD) VALUES ('Omar', 1, 1, 0)"));
        ui.close();
        ui.open();
        QList<std::pair<QWidget*, QWindow*>> seen;
        ui.receipts.inspect = [&](VoucherFrm& v) {
            // Once the voucher's show is done, ahead of the closer's reject.
            QTimer::singleShot(0, &v, [&, voucher = &v] {
                seen.append({QApplication::activeModalWidget(), QGuiApplication::modalWindow()});
                QCOMPARE(voucher->windowHandle()->modality(), Qt::ApplicationModal);
            });
        };
        const auto noInspection = qScopeGuard([&] { ui.receipts.inspect = {}; });
        for (int save = 0; save < 2; ++save) {
            ui.press("NewBut");
            ui.typeInList("CustNametxt", QStringLiteral("Omar"));
            ui.addLine(QStringLiteral("5001"), QStringLiteral("1"));
            ui.press("SaveBut");
            QCOMPARE(seen.size(), save + 1);
            auto* voucher = qobject_cast<ReceFrm*>(seen.last().first);
            QVERIFY(voucher);
            QCOMPARE(seen.last().second, voucher->windowHandle());
        }
        QVERIFY(!QApplication::activeModalWidget());
        auto* barcode = ui.w<QLineEdit>("BarCodetxt");
        barcode->setFocus();
        QTest::keyClick(ui.form->window()->windowHandle(), Qt::Key_7);
        QCOMPARE(barcode->text(), QStringLiteral("7"));
    }

    void quickSearchTakesWildcardsAsLetters_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("percent is a letter") << "A%" << "cmdGo" << QStringList{"A%B spare"};
        QTest::newRow("underscore is a letter") << "A_" << "Command7" << QStringList{};
        QTest::newRow("contains") << "top" << "Command5" << QStringList{"Laptop", "Laptop Pro"};
        QTest::newRow("ends with") << "spare" << "Command6" << QStringList{"A%B spare", "AXB spare"};
        QTest::newRow("case does not count") << "CABLE" << "cmdGo" << QStringList{"Cable"};
        QTest::newRow("empty key lists all") << "" << "cmdGo"
                                             << QStringList{"A%B spare", "AXB spare", "Cable", "Laptop", "Laptop Pro", "Printer", "Setup service"};
    }
    void quickSearchTakesWildcardsAsLetters() {
        QFETCH(QString, key);
        QFETCH(QString, button);
        ui.w<QTabWidget>("sstabTreeView")->setCurrentIndex(2);
        ui.type("txtKey", key);
        QTest::mouseClick(ui.w<QPushButton>(qPrintable(button)), Qt::LeftButton);
        QAbstractItemModel* results = ui.w<QListView>("lstResult")->model();
        QStringList names;
        for (int r = 0; r < results->rowCount(); ++r) names << results->index(r, 0).data().toString();
        QTEST(names, "names");
    }

    void quickSearchGroupFilterAndPick() {
        ui.w<QTabWidget>("sstabTreeView")->setCurrentIndex(2);
        ui.w<QCheckBox>("chkAllType")->setFocus();
        QTest::keyClick(ui.w<QCheckBox>("chkAllType"), Qt::Key_Space);
        QVERIFY(ui.w<QComboBox>("cboType")->isEnabled());
        ui.type("txtKey", QString());
        QTest::keyClick(ui.w<QLineEdit>("txtKey"), Qt::Key_Return);
        auto* list = ui.w<QListView>("lstResult");
        QCOMPARE(list->model()->rowCount(), 0);  // the placeholder group holds nothing
        ui.pick("cboType", 2);
        QTest::mouseClick(ui.w<QPushButton>("cmdGo"), Qt::LeftButton);
        QCOMPARE(list->model()->rowCount(), 2);
        const QModelIndex pro = list->model()->index(1, 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(pro).center());
        QCOMPARE(ui.text("Producttxt"), QStringLiteral("Laptop Pro"));
        QCOMPARE(ui.text("Pricetxt"), QStringLiteral("230.00"));
    }

    // The tree is read when its tab is first shown after an opening, not by the opening itself.
    void treeFilledWhenItsTabIsFirstShown() {
        auto* tabs = ui.w<QTabWidget>("sstabTreeView");
        QAbstractItemModel* tree = ui.w<QTreeView>("tvwType")->model();
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(tree->rowCount(), 0);
        QTabBar* bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        QCOMPARE(tabs->currentIndex(), 1);
        QCOMPARE(tree->rowCount(), 3);
        QCOMPARE(tree->rowCount(tree->index(1, 0)), 2);
        // A product added while the form is open waits for the next opening.
        addSaleItem({QStringLiteral("Laptop Air"), laptops, QStringLiteral("5003"), 150, 100, 1});
        tabs->setCurrentIndex(0);
        tabs->setCurrentIndex(1);
        QCOMPARE(tree->rowCount(tree->index(1, 0)), 2);
        ui.press("NewBut");
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(tree->rowCount(), 0);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        QCOMPARE(tree->rowCount(tree->index(1, 0)), 3);
        QCOMPARE(tree->index(1, 0, tree->index(1, 0)).data().toString(), QStringLiteral("Laptop Air"));
    }

    void treeClickPicksAProduct() {
        ui.w<QTabWidget>("sstabTreeView")->setCurrentIndex(1);
        auto* tree = ui.w<QTreeView>("tvwType");
        const QModelIndex group = tree->model()->index(1, 0);
        tree->expand(group);
        QCOMPARE(group.data(ProductTreeModel::PictureRole).toInt(), 5);
        const QModelIndex pro = tree->model()->index(1, 0, group);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(pro).center());
        QCOMPARE(ui.form->picking().lastNodeText, QStringLiteral("Laptop Pro"));
        QCOMPARE(ui.text("Pricetxt"), QStringLiteral("230.00"));
        tree->collapse(group);
        QCOMPARE(group.data(ProductTreeModel::PictureRole).toInt(), 4);
    }

    void scannerModeButton() {
        ui.press("ownerButton4");
        QCOMPARE(tp->last().text, QStringLiteral("تم إيقاف قراءة الباركود"));
        QCOMPARE(tp->last().icon, MsgIcon::None);
        QVERIFY(!session().BarcodeReaderMode);
        QVERIFY(ui.focused("Grouptxt"));
        // Outside scanner mode an added line sends the focus to the barcode list.
        ui.scan(QStringLiteral("5001"));
        ui.press("AddBut");
        QVERIFY(ui.focused("ProductIDtxt"));
        ui.press("ownerButton4");
        QCOMPARE(tp->last().text, QStringLiteral("تم تفعيل قراءة الباركود"));
        QVERIFY(session().BarcodeReaderMode);
        QVERIFY(ui.focused("BarCodetxt"));
    }

    void locationPanelListsTheLines() {
        ui.scan(QStringLiteral("6001"));
        ui.press("AddBut");
        ui.typeInList("Producttxt", QStringLiteral("A%B spare"));
        ui.press("AddBut");
        ui.form->picking().ownerButton7_Click();
        QVERIFY(ui.w<QWidget>("picLocate")->isVisible());
        QCOMPARE(ui.items("cboProduct"), (QStringList{kNone, "AXB spare", "A%B spare"}));
        ui.pick("cboProduct", 2);
        QCOMPARE(ui.text("txtLocate"), QStringLiteral("Shelf 4"));
        ui.press("ownerButton6");
        QVERIFY(!ui.w<QWidget>("picLocate")->isVisible());
    }
};

QTEST_MAIN(TestSalesForm)
#include "test_sales_form.moc"
