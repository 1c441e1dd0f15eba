// The sales form's function keys, print panel, spreadsheet copy and log-off, pressed where a
// cashier presses them.
#include "FreshShop.h"
#include "SellComputerFrmFixture.h"
#include "Tools.h"
#include "core/Rights.h"
#include "documents/SerialTrakingfrm.h"
#include "mainwindow/Commands.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {
const QString kNone = QStringLiteral("-- اختر --");
const QString kCannotSave = QStringLiteral("من فضلك أكمل بيانات الفاتورة قبل عملية الحفظ !");
const QString kCannotPrint = QStringLiteral("عفواً لا يمكن إجراء عملية الطباعة !");
}  // namespace

// Qt Test runs init and cleanup around each test, and around each row of a data-driven one, so
// every case starts in a newly opened shop with one customer, one item and the sales form open for
// an administrator.
class TestSalesWireKeys : public QObject, FreshShop {
    Q_OBJECT
    SalesDriver ui;
    // Id of the staff member made by the latest startAs, an administrator included; tests use it
    // to change that member's rights.
    qint64 cashier = 0;

    // An editable combo box takes its typing in an inner line edit, so the key is sent there
    // rather than to the box itself. Focus is set first, which gives the focus checks a known
    // starting point.
    void key(Qt::Key k, const char* at = "BarCodetxt") {
        QWidget* w = ui.w<QWidget>(at);
        if (auto* list = qobject_cast<QComboBox*>(w); list && list->lineEdit()) w = list->lineEdit();
        w->setFocus();
        QTest::keyClick(w, k);
    }
    // Signs in a new member and reopens the form. Both kinds get every right, so a difference
    // between them comes from the administrator flag and not from a missing right. The form opens
    // last, once the session holds the new id; widget pointers fetched before this call belong to
    // the earlier form.
    void startAs(bool admin) {
        ui.close();
        session().resetValues();
        cashier = addStaff(admin ? QStringLiteral("owner") : QStringLiteral("cashier"), QString(), admin);
        setRights(cashier, grantAllBut({}));
        session().CurrentStaffId = cashier;
        ui.open();
    }
    // Print being enabled afterwards is the sign that F8 saved the invoice.
    void saveOneLine() {
        ui.typeInList("CustNametxt", QStringLiteral("Omar"));
        ui.scan(QStringLiteral("5001"));
        ui.press("AddBut");
        key(Qt::Key_F8);
        QVERIFY(ui.w<QWidget>("PrintBut")->isEnabled());
    }

private slots:
    void init() {
        openShop();
        setVatRate(15);
        db().exec(QStringLiteral("INSERT INTO Customers (Name, Active, MD, RSD) VALUES ('Omar', 1, 1, 0)"));
        const qint64 group = addProductGroup(QStringLiteral("Laptops"));
        addSaleItem({QStringLiteral("Laptop"), group, QStringLiteral("5001"), 115, 90, 10});
        startAs(true);
    }
    // The form closes while the platform and the folder still exist.
    void cleanup() {
        ui.close();
        platform.reset();
        folder.reset();
    }

    // An empty message means that the key must show none; an empty focus means that focus is not
    // checked for that row.
    void functionKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("at");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("F1") << int(Qt::Key_F1) << "BarCodetxt" << "F1" << "";
        QTest::newRow("F4") << int(Qt::Key_F4) << "BarCodetxt" << "" << "Amounttxt";
        QTest::newRow("F5") << int(Qt::Key_F5) << "Amounttxt" << "" << "Rtxt";
        QTest::newRow("F4 from the customer") << int(Qt::Key_F4) << "CustNametxt" << "" << "Amounttxt";
        QTest::newRow("F5 from the paid box") << int(Qt::Key_F5) << "Pricetxt" << "" << "Rtxt";
        QTest::newRow("F8 nothing to save") << int(Qt::Key_F8) << "BarCodetxt" << kCannotSave << "";
        QTest::newRow("F9 not saved") << int(Qt::Key_F9) << "Paytxt" << kCannotPrint << "";
        QTest::newRow("F10") << int(Qt::Key_F10) << "BarCodetxt" << "" << "BarCodetxt";
        QTest::newRow("F11") << int(Qt::Key_F11) << "BarCodetxt" << "" << "BarCodetxt";
    }
    void functionKeys() {
        QFETCH(int, key);
        QFETCH(QString, at);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        tp->messages.clear();
        // QFETCH declares a local int named key that hides the method, hence this->.
        this->key(Qt::Key(key), qPrintable(at));
        // Texts are joined, so a second, unexpected message fails the comparison too.
        QCOMPARE(tp->texts().join(u'|'), message);
        if (!focus.isEmpty()) QVERIFY2(ui.focused(qPrintable(focus)), qPrintable(focus));
        QVERIFY(forms().loaded<SellComputerFrm>());
    }

    void f2TakesTheCashCustomer() {
        const QString cash = db().scalar(QStringLiteral("SELECT Name FROM Customers WHERE id = 2")).toString();
        QVERIFY(!cash.isEmpty());
        key(Qt::Key_F2);
        QCOMPARE(ui.text("CustNametxt"), cash);
        QCOMPARE(ui.form->customerId(), qint64(2));
        // Without that customer the list stays as it was.
        db().exec(QStringLiteral("DELETE FROM Customers WHERE id = 2"));
        startAs(true);
        key(Qt::Key_F2);
        // The session ends up with id 2 even though no such customer is left; only the list keeps
        // its placeholder.
        QCOMPARE(session().SelectedPartyId, qint64(2));
        QCOMPARE(ui.text("CustNametxt"), kNone);
    }

    void f7ShowsTheBuyingTotalToAnAdministratorOnly() {
        auto* total = ui.w<QLabel>("TotalBuyinglbl");
        QVERIFY(total->isHidden());
        key(Qt::Key_F7);
        QVERIFY(!total->isHidden());
        QVERIFY(!ui.w<QLabel>("Label9")->isHidden());
        key(Qt::Key_F7);
        QVERIFY(total->isHidden());
        startAs(false);
        key(Qt::Key_F7);
        // Looked up again because startAs reopened the form; total points into the earlier one.
        QVERIFY(ui.w<QLabel>("TotalBuyinglbl")->isHidden());
    }

    void f9TogglesThePrintPanelOnceSaved() {
        saveOneLine();
        auto* panel = ui.w<QWidget>("ExportFrm");
        QVERIFY(panel->isHidden());
        key(Qt::Key_F9);
        QVERIFY(!panel->isHidden());
        QVERIFY(!ui.w<QWidget>("TotalChk")->isHidden());
        // The print button hides the panel that F9 opened, and TotalChk goes with it.
        ui.press("PrintBut");
        QVERIFY(panel->isHidden());
        QVERIFY(ui.w<QWidget>("TotalChk")->isHidden());
    }

    // The spreadsheet copy of the lines; only an administrator's carries the buying prices.
    void spreadsheetCopy_data() {
        QTest::addColumn<bool>("admin");
        QTest::newRow("administrator") << true;
        QTest::newRow("cashier") << false;
    }
    void spreadsheetCopy() {
        QFETCH(bool, admin);
        startAs(admin);
        ui.press("ownerButton10");
        QVERIFY(tp->openedUrls.isEmpty());  // no line: nothing
        ui.scan(QStringLiteral("5001"));
        ui.press("AddBut");
        ui.press("ownerButton10");
        QCOMPARE(tp->openedUrls.size(), 1);
        // An xlsx file is a zip archive whose cell texts normally sit in sharedStrings.xml; -p
        // writes that entry to standard output. The test needs an unzip program on the machine.
        const ToolRun unzip = runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), tp->openedUrls.first().toLocalFile(),
                                                               QStringLiteral("xl/sharedStrings.xml")});
        QVERIFY(unzip.ok());
        const QString strings = QString::fromUtf8(unzip.out);
        QVERIFY(strings.contains(QStringLiteral("Laptop")));
        // One comparison serves both rows: the buying price heading must be present for the
        // administrator and absent for the cashier.
        QCOMPARE(strings.contains(QStringLiteral("سعر الشراء")), admin);
    }

    // The right is withdrawn while the form is already open, so the refusal shows that the click
    // goes by the current rights. The member is an administrator, so that flag does not bypass
    // Check5.
    void quickItemNeedsTheStockRight() {
        setRights(cashier, grantAllBut({QStringLiteral("Check5")}));
        tp->messages.clear();
        ui.press("ownerButton11");
        QCOMPARE(tp->texts(), QStringList{QStringLiteral("عفواً ليس لديك صلاحية")});
    }

    // The return and search windows open by name: greyed until a module registers them, then a
    // click runs the registered window.
    void returnAndSearchOpenByName() {
        QVERIFY(!ui.w<QWidget>("ownerButton12")->isEnabled());
        QVERIFY(!ui.w<QWidget>("ownerButton13")->isEnabled());
        QStringList ran;
        registerNamedCommand(QStringLiteral("ReSalesFrm"), [&](const QVariant&) { ran << QStringLiteral("return"); });
        QVERIFY(ui.w<QWidget>("ownerButton12")->isEnabled());
        QVERIFY(!ui.w<QWidget>("ownerButton13")->isEnabled());
        registerNamedCommand(QStringLiteral("SalesSearchFrm"), [&](const QVariant&) { ran << QStringLiteral("search"); });
        ui.press("ownerButton13");
        ui.press("ownerButton12");
        QCOMPARE(ran, (QStringList{QStringLiteral("search"), QStringLiteral("return")}));
        // An empty function withdraws the name and greys the button again. Both handlers hold a
        // reference to the local ran, so they must not stay registered after this test returns.
        registerNamedCommand(QStringLiteral("ReSalesFrm"), {});
        registerNamedCommand(QStringLiteral("SalesSearchFrm"), {});
        QVERIFY(!ui.w<QWidget>("ownerButton12")->isEnabled());
    }

    void f12LogOff_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    void f12LogOff() {
        QFETCH(bool, yes);
        // A second open window shows that logging off closes more than the sales form, and that
        // answering No leaves both.
        forms().show<SerialTrakingfrm>(ShowMode::Window);
        // The answer is queued before the key press, because the question is asked while the key
        // is being handled.
        tp->answers.push_back(yes ? MsgAnswer::Yes : MsgAnswer::No);
        key(Qt::Key_F12);
        QCOMPARE(tp->last().text, QStringLiteral("Are you sure do you want Log Off?"));
        QCOMPARE(tp->last().title, QStringLiteral("Log Off"));
        QCOMPARE(bool(forms().loaded<SellComputerFrm>()), !yes);
        QCOMPARE(bool(forms().loaded<SerialTrakingfrm>()), !yes);
        // After Yes the form is already unloaded, so the driver's pointer is cleared before
        // cleanup calls close.
        if (yes) ui.form = nullptr;
    }
};

QTEST_MAIN(TestSalesWireKeys)
#include "test_sales_wire_keys.moc"
