// The purchase form as a storekeeper meets it: the reset with its lists and stock values, picking by
// scanner, barcode and name, the lines with their working serials, and the boxes' key rules.
#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QRadioButton>
#include <QTimer>

#include "PurchaseFixture.h"
#include "documents/LineRules.h"
#include "catalogue/EntryList.h"
#include "catalogue/Pro2Frm.h"
#include "documents/ProductChoice.h"
#include "core/Amount.h"
#include "documents/SerialNoFrm.h"
#include "documents/WorkingSerials.h"
#include "mainwindow/Commands.h"
#include "parties/SupplierStore.h"
#include "purchases/PurchaseTotals.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {
// Entry 0 of the supplier, store, group, product and barcode lists. A box that shows it has
// nothing chosen.
const QString kNone = QStringLiteral("-- اختر --");
const QString kPickProduct = QStringLiteral("من فضلك قم باختيار المنتج");
const QString kGiveQuantity = QStringLiteral("من فضلك حدد الكمية");

// Gives one number per unit, not per line: a line of three units in group 3 contributes 3, 3, 3.
QList<int> groupsOf(const WorkingSerials& list) {
    QList<int> out;
    for (const WorkingSerialRow& r : list.rowsInOrder()) out << r.cmp_index;
    return out;
}
}  // namespace

class TestPurchaseForm : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    // Borrowed from platform. Cleanup destroys the owner, and init sets this pointer again for the
    // next test.
    TestPlatform* tp = nullptr;
    PurchaseDriver ui;
    qint64 admin = 0, cashier = 0;
    qint64 laptops = 0, cables = 0, other = 0;
    qint64 laptop = 0, cable = 0, printer = 0, service = 0;

    // The staff id is changed while the form is closed, so the window opens with that person's
    // rights. Reopening also makes it read products added since init.
    void openAs(qint64 staff) {
        ui.close();
        session().CurrentStaffId = staff;
        ui.open();
    }

private slots:
    // The rows are written before ui.open(), because the form fills its lists when it opens. The
    // session outlives a single test, so it is reset first; resetting after the staff member is
    // set would risk losing him again.
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        session().resetValues();
        admin = addStaff(QStringLiteral("boss"), QString(), true);
        cashier = addStaff(QStringLiteral("cashier"));
        session().CurrentStaffId = admin;
        setVat(15);
        laptops = addGroup(QStringLiteral("Laptops"));
        cables = addGroup(QStringLiteral("Cables"));
        // This group is looked up, not added: the new database already holds it. The group list
        // leaves it out, while its items still appear among the products.
        other = db().scalar(QStringLiteral("SELECT id FROM Products_Group WHERE Groupt = 'Other'")).toLongLong();
        // The values are name, group, barcode, stock, buying price, selling price and the discount
        // off each unit. A further flag, as on the last item below, marks a service.
        laptop = addItem({QStringLiteral("Laptop"), laptops, QStringLiteral("5001"), 3, 1500, 1800, 10});
        cable = addItem({QStringLiteral("Cable"), cables, QStringLiteral("7001"), 2, 50.5, 80, 0});
        printer = addItem({QStringLiteral("Printer"), other, QStringLiteral("9001"), 0, 200, 300, 0});
        // It has stock and a barcode like the others, so when the lists and the scan pass it over,
        // the service flag is the reason.
        service = addItem({QStringLiteral("Setup service"), cables, QStringLiteral("8001"), 4, 10, 50, 0, true});
        // Added out of alphabetical order, as the stores below are added out of code order, so
        // that the expected lists can tell a sorted list from an unsorted one.
        addSupplier(QStringLiteral("Zeta Trading"));
        addSupplier(QStringLiteral("Alpha Supplies"));
        addStore(QStringLiteral("B2"), QStringLiteral("North store"));
        addStore(QStringLiteral("A1"), QStringLiteral("South store"));
        ui.open();
    }
    // The form is closed before the platform and the folder it works on are taken away.
    void cleanup() {
        ui.close();
        platform.reset();
        folder.reset();
    }

    // ---- set-up ----

    void numberFollowsTheRegister_data() {
        QTest::addColumn<int>("registered");
        QTest::addColumn<QString>("number");
        QTest::newRow("empty register") << 0 << QStringLiteral("0000001");
        QTest::newRow("41 purchases") << 41 << QStringLiteral("0000042");
    }
    void numberFollowsTheRegister() {
        QFETCH(int, registered);
        QFETCH(QString, number);
        for (int i = 1; i <= registered; ++i)
            db().exec(QStringLiteral("INSERT INTO PInvNo (Inv_id, Inv_No) VALUES (?, ?)"), {i, QString::number(i)});
        // The register rows were written after the form opened, so NewBut is pressed to make it
        // number again: 41 purchases give 42, padded to seven digits.
        ui.press("NewBut");
        QCOMPARE(ui.text("ReceNotxt"), number);
    }

    void resetOfANewPurchase() {
        QCOMPARE(ui.form->windowTitle(), QStringLiteral("ادخال فاتورة مشتريات جديدة"));
        // Suppliers in the table's order, stores by code, groups by name without "Other", no service item.
        QCOMPARE(ui.items("Companytxt"), (QStringList{kNone, "Zeta Trading", "Alpha Supplies"}));
        // The second entry does not come from init; it stands ahead of the stores sorted by code.
        // That makes the North store entry 3, the index another test picks.
        QCOMPARE(ui.items("Branchtxt"), (QStringList{kNone, "مخزن التوالف", "South store", "North store"}));
        QCOMPARE(ui.items("Grouptxt"), (QStringList{kNone, "Cables", "Laptops"}));
        QCOMPARE(ui.items("Producttxt"), (QStringList{kNone, "Cable", "Laptop", "Printer"}));
        QCOMPARE(ui.items("ProductIDtxt"), (QStringList{kNone, "5001", "7001", "9001"}));
        // There is no placeholder here: entry 0 is cash and entry 1 is credit, which are the
        // indexes the tests pass to pick.
        QCOMPARE(ui.items("Paymenttxt"), (QStringList{"نقدي", "آجل"}));
        QVERIFY(ui.w<QRadioButton>("Option1")->isChecked());
        QVERIFY(!ui.w<QComboBox>("Branchtxt")->isEnabled());
        QCOMPARE(ui.text("Tributetxt"), QStringLiteral("15"));
        QVERIFY(ui.w<QCheckBox>("TributeChk")->isChecked());
        for (const char* zero : {"Amounttxt", "Pricetxt", "Sumtxt", "Availablelbl", "PPtxt", "Costtxt"})
            QVERIFY2(ui.text(zero) == u"0", zero);
        QCOMPARE(ui.text("Totallbl"), QStringLiteral("0.00"));
        QCOMPARE(ui.w<QDateEdit>("DTPurchase")->date(), QDate::currentDate());
        QVERIFY(!ui.grid()->isEnabled());
        // A grid without lines still keeps one blank row, so the model's row count is not the
        // number of lines.
        QCOMPARE(ui.grid()->model()->rowCount(), 1);
        QCOMPARE(ui.grid()->model()->columnCount(), 9);
        QCOMPARE(ui.grid()->model()->headerData(PurchaseCol::Cost, Qt::Horizontal).toString(),
                 QStringLiteral("مصاريف الشراء"));
        for (int hidden : {int(PurchaseCol::Id), int(PurchaseCol::UnitCost), int(PurchaseCol::Serial)})
            QVERIFY(ui.grid()->isColumnHidden(hidden));
        QCOMPARE(ui.grid()->columnWidth(PurchaseCol::Product), 200);
        for (const char* off : {"SaveBut", "DeleteBut"}) QVERIFY2(!ui.w<QWidget>(off)->isEnabled(), off);
        // Built hidden and never shown.
        for (const char* hidden : {"Costtxt", "UnitCostlbl", "TotalCopylbl", "Remtxt", "DTPayed", "BranchNotxt",
                                   "Userlbl", "ownerButton2", "PaymentFrm", "ExprtDataBut", "ImprtDataBut", "NewBut2",
                                   "PPlbl", "PPtxt", "PayedChk", "PrintBut", "UpdatePriceBut"})
            QVERIFY2(ui.w<QWidget>(hidden)->isHidden(), hidden);
    }

    // The hall's stock values: non-service products only, at buying and at discounted selling price
    // (A's discount is 10.00 off each unit: 3 × 140.00).
    void stockValuesForAnAdministratorOnly() {
        // The values add up the whole table, so the products from init have to go first.
        db().exec(QStringLiteral("DELETE FROM Products"));
        addItem({QStringLiteral("A"), laptops, QStringLiteral("1"), 3, 100, 150, 10});
        addItem({QStringLiteral("B"), laptops, QStringLiteral("2"), 2, 50.5, 80, 0});
        addItem({QStringLiteral("S"), laptops, QStringLiteral("3"), 7, 30, 90, 0, true});
        // A product with null stock, prices and flag must leave both sums as they are and not turn
        // them into null.
        addItem({QStringLiteral("Empty"), laptops, QStringLiteral("4"), QVariant(), QVariant(), QVariant(), QVariant()});
        openAs(admin);
        // Buying: 3 × 100 + 2 × 50.50 = 401.00. Selling: 420.00 for A + 2 × 80 = 580.00. The seven
        // service units would have added 210 and 630. QTRY_COMPARE tries again for a while, so the
        // figure may arrive after the window opens.
        QTRY_COMPARE(ui.text("SBlbl"), QStringLiteral("401.00"));
        QCOMPARE(ui.text("SSlbl"), QStringLiteral("580.00"));
        QVERIFY(ui.w<QWidget>("SBlbl")->isVisible());
        QVERIFY(ui.w<QDateEdit>("DTPurchase")->isEnabled());

        // Besides hiding the two values, the form locks the purchase date for a cashier, so the
        // date box is checked in both roles.
        openAs(cashier);
        QVERIFY(!ui.w<QWidget>("SBlbl")->isVisible());
        QVERIFY(!ui.w<QWidget>("SSlbl")->isVisible());
        QVERIFY(!ui.w<QDateEdit>("DTPurchase")->isEnabled());
    }

    void destinationAndPaymentSwitches() {
        ui.w<QRadioButton>("Option2")->click();
        QVERIFY(ui.w<QComboBox>("Branchtxt")->isEnabled());
        ui.pick("Branchtxt", 3);
        QCOMPARE(ui.form->storeId(), db().scalar("SELECT id FROM Branches WHERE Code = 'B2'").toLongLong());
        // Going back to Option1 must drop the store itself and not just the shown text; id 0 means
        // no store.
        ui.w<QRadioButton>("Option1")->click();
        QCOMPARE(ui.text("Branchtxt"), kNone);
        QCOMPARE(ui.form->storeId(), 0);

        ui.pick("Paymenttxt", 1);
        for (const char* shown : {"PPlbl", "PPtxt", "PayedChk"}) QVERIFY2(ui.w<QWidget>(shown)->isVisible(), shown);
        // The letters and the minus are dropped as they are typed, leaving 3, 0, the point and 5.
        // Switching back to cash hides the box but keeps this amount.
        ui.type("PPtxt", QStringLiteral("3a-0.5x"));
        QCOMPARE(ui.text("PPtxt"), QStringLiteral("30.5"));
        ui.pick("Paymenttxt", 0);
        QVERIFY(ui.w<QWidget>("PPtxt")->isHidden());
        QCOMPARE(ui.text("PPtxt"), QStringLiteral("30.5"));
    }

    void supplierIsChosenByItsExactName() {
        ui.typeInList("Companytxt", QStringLiteral("Alpha Supplies"));
        QCOMPARE(ui.form->supplierId(), db().scalar("SELECT id FROM Company WHERE Name = 'Alpha Supplies'").toLongLong());
        // The start of a name chooses nobody, and it also cancels the choice made just before: the
        // id goes back to 0.
        ui.typeInList("Companytxt", QStringLiteral("Alpha"));
        QCOMPARE(ui.form->supplierId(), 0);
    }

    // A supplier saved, renamed or deleted in the supplier window (through its store) while the purchase
    // stands open is in, renamed in or gone from its list at the list's next use; the chosen supplier stays
    // chosen by id under his new name, and one deleted meanwhile is no longer the purchase's.
    void aSupplierSavedMeanwhileIsInTheList_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("added") << "added" << QStringList{kNone, "Zeta Trading", "Alpha Supplies", "Nour Trading"}
                               << "Alpha Supplies";
        QTest::newRow("chosen renamed") << "renamed" << QStringList{kNone, "Zeta Trading", "Alpha Trading"}
                                        << "Alpha Trading";
        QTest::newRow("chosen deleted") << "deleted" << QStringList{kNone, "Zeta Trading"} << "Alpha Supplies";
    }
    void aSupplierSavedMeanwhileIsInTheList() {
        QFETCH(QString, change);
        QFETCH(QStringList, listed);
        QFETCH(QString, shown);
        const qint64 alpha = db().scalar("SELECT id FROM Company WHERE Name = 'Alpha Supplies'").toLongLong();
        ui.typeInList("Companytxt", QStringLiteral("Alpha Supplies"));
        QCOMPARE(ui.form->supplierId(), alpha);
        // Takes the focus off the supplier list, so that reading it below counts as its next use,
        // which is when changes are taken in.
        ui.w<QWidget>("DTPurchase")->setFocus();
        SupplierStore store(db());
        qint64 added = 0;
        if (change == u"added") {
            SupplierRecord r;
            r.Code = QStringLiteral("S-9");
            r.Name = QStringLiteral("Nour Trading");
            // 0 stands for a failed insert here, and further down for the data rows that add no
            // supplier.
            added = store.insertNew(r).value_or(0);
            QVERIFY(added != 0);
        } else if (change == u"renamed") {
            SupplierRecord r = *store.read(alpha);
            r.Name = QStringLiteral("Alpha Trading");
            store.update(alpha, r);
        } else {
            store.remove(alpha);
        }
        QCOMPARE(ui.items("Companytxt"), listed);
        QCOMPARE(ui.text("Companytxt"), shown);
        // Deleted, he stays chosen by his id under his name: the save names him.
        QCOMPARE(ui.form->supplierId(), alpha);
        if (added) {
            ui.typeInList("Companytxt", QStringLiteral("Nour Trading"));
            QCOMPARE(ui.form->supplierId(), added);
        }
    }

    void closingClearsTheHandOffValues() {
        // These are set after the form has opened, so it is the closing that has to clear them.
        // Left behind in the shared session, they would reach whichever form reads them next.
        session().DocEditMode = -1;
        session().CurrentCompinId = 9;
        session().BarcodeReaderMode = true;
        ui.close();
        QCOMPARE(session().DocEditMode, 0);
        QCOMPARE(session().CurrentCompinId, 0);
        QVERIFY(!session().BarcodeReaderMode);
    }

    // ---- picking ----

    // The characters of a scan pick nothing; the scanner's Enter picks on the whole barcode.
    void scanTypedKeyByKey() {
        auto* box = ui.w<QLineEdit>("BarCodetxt");
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("5001"));
        QCOMPARE(box->text(), QStringLiteral("5001"));
        QCOMPARE(ui.text("Producttxt"), kNone);
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(ui.text("Grouptxt"), QStringLiteral("Laptops"));
        QCOMPARE(ui.text("Producttxt"), QStringLiteral("Laptop"));
        QCOMPARE(ui.text("Pricetxt"), QStringLiteral("1,500.00"));
        // The scan fills the entry with one unit at the buying price but adds no line; that takes
        // AddBut. The scan box is emptied and keeps the focus for the next scan.
        QCOMPARE(ui.text("Amounttxt"), QStringLiteral("1"));
        QCOMPARE(ui.text("Availablelbl"), QStringLiteral("3"));
        QCOMPARE(ui.text("Sumtxt"), QStringLiteral("1,500.00"));
        QCOMPARE(box->text(), QString());
        QVERIFY(ui.focused("BarCodetxt"));
        QCOMPARE(ui.lineCount(), 0);
    }

    void unknownScanIsClearedAndAddsNothing() {
        ui.scan(QStringLiteral("42"));
        QCOMPARE(ui.text("BarCodetxt"), QString());
        // One beep belongs to the failed scan. The message checked below comes from AddBut, which
        // finds no product chosen.
        QCOMPARE(tp->beeps, 1);
        ui.press("AddBut");
        QCOMPARE(tp->last().text, kPickProduct);
        QCOMPARE(ui.lineCount(), 0);
    }

    void serviceItemIsFoundByNeitherBox() {
        ui.scan(QStringLiteral("8001"));
        QCOMPARE(ui.text("Producttxt"), kNone);
        QCOMPARE(ui.text("BarCodetxt"), QString());
        // The box has been cleared by now, so the status text is where the rejected barcode can
        // still be read.
        QVERIFY(ui.text("scanStatus").contains(QStringLiteral("8001")));
        ui.typeInList("ProductIDtxt", QStringLiteral("8001"));
        QCOMPARE(ui.text("Producttxt"), kNone);
        ui.typeInList("Producttxt", QStringLiteral("Setup service"));
        QVERIFY(!ui.form->choice().productChosen());
    }

    // A product of the hidden group is still picked, with every product listed.
    void productOfTheHiddenGroup() {
        ui.scan(QStringLiteral("9001"));
        // The group list has no entry for this product's group, so that box falls back on the
        // placeholder while the product itself is chosen.
        QCOMPARE(ui.text("Grouptxt"), kNone);
        QCOMPARE(ui.text("Producttxt"), QStringLiteral("Printer"));
        QCOMPARE(ui.text("Pricetxt"), QStringLiteral("200.00"));
        QCOMPARE(ui.text("Amounttxt"), QStringLiteral("1"));
    }

    // Every keystroke in the barcode list looks up its text; until it is a barcode the line clears.
    void barcodeListClearsUntilItMatches() {
        // A product is picked first, so that there is something for the half-typed barcode to
        // clear.
        ui.scan(QStringLiteral("7001"));
        QCOMPARE(ui.text("Amounttxt"), QStringLiteral("1"));
        ui.typeInList("ProductIDtxt", QStringLiteral("500"));
        QCOMPARE(ui.text("Producttxt"), kNone);
        QCOMPARE(ui.text("Amounttxt"), QStringLiteral("0"));
        // The added 1 turns 500 into 5001, and the product is picked on that keystroke without
        // Enter, unlike in the scan box.
        QTest::keyClick(ui.w<QComboBox>("ProductIDtxt")->lineEdit(), Qt::Key_1);
        QCOMPARE(ui.text("Producttxt"), QStringLiteral("Laptop"));
        QCOMPARE(ui.text("ProductIDtxt"), QStringLiteral("5001"));
    }

    // A catalogue longer than what the barcode list reads at once: used, it reads a first page; as
    // it is scrolled it reads on, in the barcodes' order, namesakes each once, no service item; a
    // typed barcode it has not read yet still picks its product, an unknown one clears the line.
    void barcodesOfALongCatalogue_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("product");
        QTest::newRow("read with the first page") << QStringLiteral("1000") << QStringLiteral("Bulk 0");
        // The bulk codes run from 1000 to 1899. This is the last of them, so it lies far past a
        // first page, and 1900 below is the first code that belongs to no product.
        QTest::newRow("beyond what the list read") << QStringLiteral("1899") << QStringLiteral("Bulk 899");
        QTest::newRow("a service item's") << QStringLiteral("8001") << kNone;
        QTest::newRow("unknown") << QStringLiteral("1900") << kNone;
    }
    void barcodesOfALongCatalogue() {
        QFETCH(QString, typed);
        QFETCH(QString, product);
        QStringList expected{kNone};
        {
            // One transaction holds the 909 inserts, 900 products and 9 twins. It is committed
            // before the form is reopened to read them.
            Transaction tx(db());
            for (int i = 0; i < 900; ++i) {
                const QString code = QString::number(1000 + i);
                addItem({QStringLiteral("Bulk %1").arg(i), laptops, code, 1, 5, 9});
                expected << code;
                // Namesakes where a page may end.
                if (i % 100 == 98) {
                    // Runs at i = 98, 198 and so on up to 898. Two equal barcodes in a row show
                    // whether a page that ends between them skips one or reads it twice.
                    addItem({QStringLiteral("Twin %1").arg(i), laptops, code, 1, 5, 9});
                    expected << code;
                }
            }
            tx.commit();
        }
        // These follow 1899 in the barcodes' order, and 8001 is left out as a service item. With
        // the placeholder and the 909 codes above, 913 entries are expected.
        expected << QStringLiteral("5001") << QStringLiteral("7001") << QStringLiteral("9001");
        openAs(admin);
        auto* list = ui.w<EntryList>("ProductIDtxt");
        // Focus counts as use, so the first page is read here. The two checks below want more than
        // the placeholder but fewer than the 913 entries.
        list->setFocus();
        QVERIFY(list->count() > 1);
        QVERIFY(list->count() < expected.size());
        // Typed while most of the list is unread, so 1899 must be found by a lookup that does not
        // depend on the entries already in the list.
        ui.typeInList("ProductIDtxt", typed);
        QCOMPARE(ui.text("Producttxt"), product);

        while (list->model()->canFetchMore(QModelIndex())) list->model()->fetchMore(QModelIndex());
        // The loop above asks for page after page, as scrolling does, until the model has no more.
        // The barcode typed in between must not have added an entry or changed the order.
        QStringList read;
        for (int i = 0; i < list->count(); ++i) read << list->itemText(i);
        QCOMPARE(read, expected);
    }

    void nameSelectsOnlyWhenExact_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("chosen");
        QTest::newRow("exact") << QStringLiteral("Cable") << true;
        QTest::newRow("other case") << QStringLiteral("cable") << false;
        QTest::newRow("incomplete") << QStringLiteral("Cab") << false;
    }
    void nameSelectsOnlyWhenExact() {
        QFETCH(QString, typed);
        QFETCH(bool, chosen);
        ui.typeInList("Producttxt", typed);
        QCOMPARE(ui.form->choice().productChosen(), chosen);
        // Another case or part of a name counts as no product at all, so stock and price stay 0
        // and nothing of the near match is shown.
        QCOMPARE(ui.text("Availablelbl"), chosen ? QStringLiteral("2") : QStringLiteral("0"));
        QCOMPARE(ui.text("Pricetxt"), chosen ? QStringLiteral("50.50") : QStringLiteral("0"));
    }

    void groupChoiceFiltersAndClears() {
        ui.scan(QStringLiteral("5001"));
        // Entry 1 is Cables. Its service item stays out of the filtered list, and the scanned
        // laptop's values are cleared because it is not in this group.
        ui.pick("Grouptxt", 1);
        QCOMPARE(ui.items("Producttxt"), (QStringList{kNone, "Cable"}));
        for (const char* zero : {"Availablelbl", "Amounttxt", "Pricetxt", "Sumtxt"}) QVERIFY2(ui.text(zero) == u"0", zero);
        ui.pick("Grouptxt", 0);
        QCOMPARE(ui.items("Producttxt"), (QStringList{kNone, "Cable", "Laptop", "Printer"}));
    }

    void scannerModeSwitches() {
        // The button toggles, so the test starts from a known state.
        session().BarcodeReaderMode = false;
        ui.press("ownerButton4");
        QVERIFY(session().BarcodeReaderMode);
        QVERIFY(ui.focused("BarCodetxt"));
        ui.press("ownerButton4");
        QVERIFY(!session().BarcodeReaderMode);
        // Switching the scanner off puts the focus on the group list, where picking by hand
        // begins.
        QVERIFY(ui.focused("Grouptxt"));
        QCOMPARE(tp->texts(), (QStringList{"تم تفعيل قراءة الباركود", "تم إيقاف قراءة الباركود"}));
    }

    // The quick item entry adds a product; both lists offer it at once.
    void quickItemRefillsBothLists() {
        ui.pick("Grouptxt", 1);
        // Queued before the press: the timer fires from the event loop, adds the product in the
        // entry window's place and then unloads that window.
        QTimer::singleShot(0, [this] {
            addItem({QStringLiteral("Mouse"), laptops, QStringLiteral("6001"), 0, 20, 30});
            forms().unload<Pro2Frm>();
        });
        ui.press("ownerButton11");
        ui.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(ui.form));
        QCOMPARE(ui.text("Grouptxt"), QStringLiteral("Cables"));
        // The group box stays on Cables, yet the list now holds products of other groups too.
        // Mouse belongs to Laptops, so a list still filtered by Cables would not show it.
        QCOMPARE(ui.items("Producttxt"), (QStringList{kNone, "Cable", "Laptop", "Mouse", "Printer"}));
        QCOMPARE(ui.items("ProductIDtxt"), (QStringList{kNone, "5001", "6001", "7001", "9001"}));
        QCOMPARE(ui.text("Amounttxt"), QStringLiteral("0"));
    }

    void searchOpensByName() {
        QVERIFY(!ui.w<QWidget>("ownerButton5")->isEnabled());
        int ran = 0;
        // The command holds ran by reference, so it has to be taken out before this function ends.
        // Registering an empty function does that, and the button goes off again.
        registerNamedCommand(QStringLiteral("PurchaseSearchFrm"), [&](const QVariant&) { ++ran; });
        QVERIFY(ui.w<QWidget>("ownerButton5")->isEnabled());
        ui.press("ownerButton5");
        QCOMPARE(ran, 1);
        registerNamedCommand(QStringLiteral("PurchaseSearchFrm"), {});
        QVERIFY(!ui.w<QWidget>("ownerButton5")->isEnabled());
    }

    // ---- lines ----

    void addedLineAndTheEntryAfterIt() {
        ui.addLine(QStringLiteral("5001"), QStringLiteral("4"), QStringLiteral("25"));
        QCOMPARE(ui.lineCount(), 1);
        // 4 × 25.00 = 100.00 for the line. The typed 25.00 replaces the catalogue's 1,500.00, and
        // with no purchase cost the unit cost stays at 25.00.
        QCOMPARE(ui.line(1), (QStringList{"1", QString::number(laptop), "Laptop", "4", "25.00", "0.00", "100.00", "25.00", "1"}));
        QCOMPARE(ui.colour(1), QColor(Qt::white));
        QVERIFY(ui.grid()->isEnabled());
        QVERIFY(ui.w<QWidget>("SaveBut")->isEnabled());
        // The line's 100.00 plus 15 % tax. The total carries the tax while the line itself does
        // not.
        QCOMPARE(ui.text("Totallbl"), QStringLiteral("115.00"));
        for (const char* zero : {"Amounttxt", "Pricetxt", "Availablelbl"}) QVERIFY2(ui.text(zero) == u"0", zero);
        QCOMPARE(ui.text("Producttxt"), kNone);
        QVERIFY(ui.focused("ProductIDtxt"));

        // In scanner mode the focus after an add goes to the scan box instead of the barcode list,
        // so the next item can be scanned at once.
        session().BarcodeReaderMode = true;
        ui.addLine(QStringLiteral("7001"), QStringLiteral("2"));
        QCOMPARE(ui.colour(2), QColor(255, 238, 192));
        QVERIFY(ui.focused("BarCodetxt"));
        // The same product again gets a line of its own.
        ui.addLine(QStringLiteral("5001"), QStringLiteral("1"));
        QCOMPARE(ui.lineCount(), 3);
        QCOMPARE(ui.cell(3, PurchaseCol::Serial), QStringLiteral("3"));
    }

    void quantityRefusals_data() {
        QTest::addColumn<QString>("quantity");
        QTest::newRow("zero") << QStringLiteral("0");
        QTest::newRow("empty") << QString();
        QTest::newRow("negative") << QStringLiteral("-2");
        // A lone point is made of a character the key rule lets through, but it is no number, so
        // the add itself has to refuse it.
        QTest::newRow("no number") << QStringLiteral(".");
    }
    void quantityRefusals() {
        QFETCH(QString, quantity);
        ui.scan(QStringLiteral("5001"));
        // Set as a load or an import would: the key rule keeps "-" out of typing.
        ui.w<QLineEdit>("Amounttxt")->setText(quantity);
        ui.press("AddBut");
        QCOMPARE(tp->last().text, kGiveQuantity);
        QCOMPARE(tp->last().icon, MsgIcon::Critical);
        QCOMPARE(ui.lineCount(), 0);
        // The refusal must come before the unit rows are made; otherwise they would stay behind
        // without a line.
        QVERIFY(ui.form->workingSerials().isEmpty());
        QVERIFY(ui.focused("Amounttxt"));
    }

    void placeholderOrUnmatchedProductIsRefused() {
        ui.press("AddBut");
        QCOMPARE(tp->last().text, kPickProduct);
        ui.typeInList("Producttxt", QStringLiteral("Lapto"));
        // The quantity is valid, so the refusal below concerns the product. The message from the
        // first attempt is then cleared, so that exactly one is expected.
        ui.type("Amounttxt", QStringLiteral("2"));
        tp->messages.clear();
        ui.press("AddBut");
        QCOMPARE(tp->texts(), QStringList{kPickProduct});
        QCOMPARE(ui.lineCount(), 0);
    }

    // One working row per unit: the nearest whole number, a half to the even one.
    void unitRowsOfALine_data() {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<int>("rows");
        // The quantity rounds to no unit at all, yet the line is still added; it just has no
        // serial rows.
        QTest::newRow("0.4") << QStringLiteral("0.4") << 0;
        QTest::newRow("0.5") << QStringLiteral("0.5") << 0;
        QTest::newRow("1.5") << QStringLiteral("1.5") << 2;
        QTest::newRow("2.5") << QStringLiteral("2.5") << 2;
        QTest::newRow("3.5") << QStringLiteral("3.5") << 4;
        QTest::newRow("1000") << QStringLiteral("1000") << 1000;
    }
    void unitRowsOfALine() {
        QFETCH(QString, quantity);
        QFETCH(int, rows);
        ui.addLine(QStringLiteral("7001"), quantity);
        QCOMPARE(ui.lineCount(), 1);
        const WorkingSerials& list = ui.form->workingSerials();
        QCOMPARE(list.count(), rows);
        // There is one line, so both counts must agree. A difference would mean that unit rows had
        // landed in another group.
        QCOMPARE(list.countOfLine(1), rows);
        for (const WorkingSerialRow& r : list.rowsOfLine(1)) {
            QCOMPARE(r.product_id, cable);
            QCOMPARE(r.component, QStringLiteral("Cable"));
            QVERIFY(!r.hasSerial());
        }
    }

    // Lines 1, 2, 3; the second removed: the numbers close up, the groups keep their gap.
    void removalKeepsTheGroups() {
        ui.addLine(QStringLiteral("5001"), QStringLiteral("1"));
        ui.addLine(QStringLiteral("7001"), QStringLiteral("2"));
        ui.addLine(QStringLiteral("5001"), QStringLiteral("3"));
        WorkingSerials& list = ui.form->workingSerials();
        // The row is remembered by its id, which stays with the unit when a line before it is
        // removed; its position in the list does not.
        const qint64 third = list.rowsOfLine(3).first().id;
        list.setSerial(third, QStringLiteral("SN-3"));
        ui.clickRow(2);
        ui.press("ClearBut");
        QCOMPARE(ui.lineCount(), 2);
        QCOMPARE(ui.cell(2, PurchaseCol::No), QStringLiteral("2"));
        QCOMPARE(ui.cell(2, PurchaseCol::Quantity), QStringLiteral("3"));
        QCOMPARE(ui.cell(1, PurchaseCol::Serial), QStringLiteral("1"));
        QCOMPARE(ui.cell(2, PurchaseCol::Serial), QStringLiteral("3"));
        QCOMPARE(groupsOf(list), (QList<int>{1, 3, 3, 3}));
        QCOMPARE(list.row(third)->serialText(), QStringLiteral("SN-3"));
        QCOMPARE(ui.text("Totallbl"), QStringLiteral("6,900.00"));  // 4 x 1,500.00 + 15 %
        ui.addLine(QStringLiteral("7001"), QStringLiteral("1"));
        // The new line is number 3 but gets group 4, because group 3 still belongs to the line
        // above it. Taking the line number would mix the units of two products.
        QCOMPARE(ui.cell(3, PurchaseCol::Serial), QStringLiteral("4"));
        QCOMPARE(ui.form->workingSerials().countOfLine(4), 1);
    }

    // A removal right after an add takes the line just added; the last one leaves the empty grid.
    void removingTheLastLine() {
        // The cost is set before the add, so it shows on the line. It stays in its box after the
        // line is removed, as the check near the end expects.
        ui.form->totals().setText(PurchaseTotals::Costtxt, QStringLiteral("90"));
        ui.addLine(QStringLiteral("5001"), QStringLiteral("2"));
        QCOMPARE(ui.cell(1, PurchaseCol::Cost), QStringLiteral("90.00"));
        ui.press("ClearBut");
        QCOMPARE(ui.lineCount(), 0);
        QVERIFY(!ui.grid()->isEnabled());
        QCOMPARE(ui.grid()->model()->rowCount(), 1);
        QCOMPARE(ui.text("Totallbl"), QStringLiteral("0.00"));
        QCOMPARE(ui.text("TotalCopylbl"), QStringLiteral("0"));
        QVERIFY(!ui.w<QWidget>("SaveBut")->isEnabled());
        QCOMPARE(ui.text("Costtxt"), QStringLiteral("90"));
        QVERIFY(ui.form->workingSerials().isEmpty());
    }

    // The group counter is a 16-bit number: a line past it is refused before anything is written.
    void fullGroupCounterRefusesTheLine() {
        ui.addLine(QStringLiteral("5001"), QStringLiteral("1"));
        // With the counter at its highest value, the next line would need a group number one past
        // it.
        ui.form->workingSerials().setCmpIndexCounter(WorkingSerials::kMaxCmpIndex);
        tp->messages.clear();
        ui.addLine(QStringLiteral("7001"), QStringLiteral("2"));
        QCOMPARE(tp->messages.size(), 1);
        QCOMPARE(tp->last().icon, MsgIcon::Critical);
        // Neither side may change on a refusal: the grid keeps its one line and the serial list
        // its one unit.
        QCOMPARE(ui.lineCount(), 1);
        QCOMPARE(ui.form->workingSerials().count(), 1);
    }

    // A clicked line comes back into the entry; the next add replaces it with fresh units.
    void clickedLineIsReplaced() {
        ui.addLine(QStringLiteral("5001"), QStringLiteral("2"), QStringLiteral("1400"));
        ui.addLine(QStringLiteral("7001"), QStringLiteral("3"));
        WorkingSerials& list = ui.form->workingSerials();
        // Given so that the check after the replacement can show it is not carried over to the new
        // units.
        list.setSerial(list.rowsOfLine(1).first().id, QStringLiteral("SN-1"));
        ui.clickRow(1);
        QCOMPARE(ui.text("Producttxt"), QStringLiteral("Laptop"));
        QCOMPARE(ui.text("Amounttxt"), QStringLiteral("2"));
        // The price is the one typed on the line, not the catalogue's 1,500.00, while the stock
        // shown is the product's own 3.
        QCOMPARE(ui.text("Pricetxt"), QStringLiteral("1,400.00"));
        QCOMPARE(ui.text("Availablelbl"), QStringLiteral("3"));
        // Another product chosen in between still replaces line 1.
        ui.scan(QStringLiteral("7001"));
        ui.type("Amounttxt", QStringLiteral("5"));
        ui.press("AddBut");
        QCOMPARE(ui.lineCount(), 2);
        QCOMPARE(ui.line(1).mid(0, 5), (QStringList{"1", QString::number(cable), "Cable", "5", "50.50"}));
        // The replacing line keeps group 1. The two laptop units leave that group and five cable
        // units without serials take their place.
        QCOMPARE(ui.cell(1, PurchaseCol::Serial), QStringLiteral("1"));
        QCOMPARE(list.countOfLine(1), 5);
        QVERIFY(list.serialsOfLine(1).isEmpty());
        QCOMPARE(list.rowsOfLine(1).first().product_id, cable);
        // The next add appends again.
        ui.addLine(QStringLiteral("5001"), QStringLiteral("1"));
        QCOMPARE(ui.lineCount(), 3);
    }

    void serialWindowIsModalWithoutThePickList() {
        ui.addLine(QStringLiteral("5001"), QStringLiteral("2"));
        ModalCloser<SerialNoFrm> closer;
        bool pickOff = false;
        int rows = 0;
        // This looks at the serial window while it is open. What the test needs is copied into
        // locals, because the window is closed by the time the checks run.
        closer.inspect = [&](SerialNoFrm& w) {
            pickOff = w.pickOff();
            // The list has one entry more than there are rows, so two units give a size of three.
            rows = int(w.SerialTempIds.size()) - 1;
        };
        ui.press("AllBut");
        QCOMPARE(closer.shown, 1);
        QVERIFY(pickOff);
        QCOMPARE(rows, 2);
        // The flag must be off again after the window closes, or the next serial window would open
        // without its pick list too.
        QVERIFY(!session().SerialPickOff);
    }

    // The light reset empties the working serials too: its kept rows would carry the next lines' groups.
    void lightResetEmptiesTheSerials() {
        // Chosen first, so that the light reset has a destination to keep; the check below expects
        // it still on.
        ui.w<QRadioButton>("Option2")->click();
        ui.addLine(QStringLiteral("5001"), QStringLiteral("2"));
        // Called directly, because its button is hidden and cannot be clicked.
        ui.form->NewBut2_Click();
        QVERIFY(ui.form->workingSerials().isEmpty());
        QCOMPARE(ui.lineCount(), 0);
        QVERIFY(ui.w<QRadioButton>("Option2")->isChecked());
        QCOMPARE(ui.text("Tributetxt"), QStringLiteral("15"));
        ui.addLine(QStringLiteral("7001"), QStringLiteral("1"));
        // The groups start again at 1. Had the two old rows stayed in group 1, the new line would
        // seem to have three units instead of one.
        QCOMPARE(ui.cell(1, PurchaseCol::Serial), QStringLiteral("1"));
        QCOMPARE(ui.form->workingSerials().count(), 1);
    }

    void quantityArrows_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("result");
        QTest::newRow("up on empty") << QString() << true << QStringLiteral("1");
        QTest::newRow("up on 1.5") << QStringLiteral("1.5") << true << QStringLiteral("2.5");
        QTest::newRow("down on 1") << QStringLiteral("1") << false << QStringLiteral("0");
        // A step is one whole unit and stops at 0, so 0.5 becomes 0 and not -0.5. An empty box
        // counts as 0, which is why the first row ends at 1.
        QTest::newRow("down on 0.5") << QStringLiteral("0.5") << false << QStringLiteral("0");
        QTest::newRow("down on 0") << QStringLiteral("0") << false << QStringLiteral("0");
    }
    void quantityArrows() {
        QFETCH(QString, start);
        QFETCH(bool, up);
        QFETCH(QString, result);
        ui.w<QLineEdit>("Amounttxt")->setText(start);
        ui.arrow(up);
        QCOMPARE(ui.text("Amounttxt"), result);
    }

    // ---- bad input ----

    void keyRulesOfTheNumberBoxes_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        for (const char* name : {"Amounttxt", "Pricetxt", "Tributetxt", "PPtxt"}) {
            QTest::addRow("%s letters and minus", name) << name << QStringLiteral("-1a2.5b") << QStringLiteral("12.5");
            // Arabic digits and the Arabic decimal sign are turned into Latin ones, not dropped
            // like the letters above.
            QTest::addRow("%s arabic digits", name) << name << QStringLiteral("٣٫٥") << QStringLiteral("3.5");
        }
    }
    void keyRulesOfTheNumberBoxes() {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        // PPtxt is shown for credit alone, so the payment is switched before typing. The other
        // three boxes are not affected by it.
        ui.pick("Paymenttxt", 1);
        // Kept in a variable so that the pointer from constData() stays valid for both calls
        // below.
        const QByteArray name = box.toLatin1();
        ui.type(name.constData(), typed);
        QCOMPARE(ui.text(name.constData()), shown);
    }

    // A paste goes in whole when the key rule lets every character through, else not at all.
    void pastedTextPassesTheKeyRule() {
        ui.scan(QStringLiteral("5001"));
        auto* b = ui.w<QLineEdit>("Amounttxt");
        b->setFocus();
        b->selectAll();
        QApplication::clipboard()->setText(QStringLiteral("x7-y"));
        QTest::keyClick(b, Qt::Key_V, Qt::ControlModifier);
        // Not even the 7 is taken from the mixed text, and the selected 1 is not deleted to make
        // room for it.
        QCOMPARE(b->text(), QStringLiteral("1"));
        b->selectAll();
        QApplication::clipboard()->setText(QStringLiteral("7"));
        QTest::keyClick(b, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(b->text(), QStringLiteral("7"));
        // 7 × 1,500.00 = 10,500.00: a paste has to update the sum just as typing does.
        QCOMPARE(ui.text("Sumtxt"), QStringLiteral("10,500.00"));
    }

    void amountBeyondTheCurrencyIsRefusedWhereTyped() {
        ui.scan(QStringLiteral("5001"));
        ui.type("Pricetxt", QStringLiteral("9999999999999999"));
        // Fourteen nines are accepted. The fifteenth and the sixteenth are each refused with a
        // message, which makes two, and the box keeps what it had.
        QCOMPARE(tp->texts(), QStringList(2, AmountOutOfRangeMessage()));
        QCOMPARE(ui.text("Pricetxt"), QStringLiteral("99999999999999"));
        // The totals must hold the same figure as the box, not the one that was refused.
        QCOMPARE(ui.form->totals().text(PurchaseTotals::Pricetxt), QStringLiteral("99999999999999"));
        // Each fits, their product does not.
        ui.type("Pricetxt", QStringLiteral("900000000000"));
        // 900,000,000,000 × 10,000 is a number of sixteen digits, past the range met above, so the
        // add has to check the product and not just each box.
        ui.type("Amounttxt", QStringLiteral("10000"));
        tp->messages.clear();
        ui.press("AddBut");
        QCOMPARE(tp->texts(), QStringList{AmountOutOfRangeMessage()});
        QCOMPARE(ui.lineCount(), 0);
        // More units than a line carries: refused where typed, never cut to the limit.
        ui.type("Pricetxt", QStringLiteral("5"));
        // 20,000 × 5 = 100,000 is a small amount, so here it is the limit on units that refuses
        // the line.
        ui.type("Amounttxt", QStringLiteral("20000"));
        tp->messages.clear();
        ui.press("AddBut");
        QCOMPARE(tp->texts(), QStringList{LineRules::Describe(LineRules::Fault::QuantityOverLimit)});
        QCOMPARE(ui.lineCount(), 0);
        QVERIFY(ui.form->workingSerials().isEmpty());
    }
};

// The class is defined in this .cpp with Q_OBJECT, so the moc output has to be included after it;
// without that its meta-object code would not be linked in.
QTEST_MAIN(TestPurchaseForm)
#include "test_purchase_form.moc"
