// The customer on the sales form, worked as a cashier does: typing a name, the mobile look-up and
// its keypad, the customer picker, the quick add and the balance beside the name.
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include "parties/CustomersFixture.h"
#include "parties/PartyChoice.h"
#include "sales/SaleCustomerBox.h"
#include "mainwindow/Commands.h"
#include "parties/CustomerBalance.h"
#include "parties/CustomerCirclefrm.h"
#include "parties/CustomerPicker.h"
#include "parties/CustomerStore.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

// The sales form as far as the customer box needs it: a window of that name holding the box.
class SalesFormStandIn : public QWidget {
public:
    SalesFormStandIn() {
        setObjectName(QStringLiteral("SellComputerFrm"));
        resize(800, 300);
        box = new SaleCustomerBox(this);
        // The form places the two panels on its own screen.
        box->quickAddPanel()->setParent(this);
        box->quickAddPanel()->move(0, 80);
        box->keypadPanel()->setParent(this);
        box->keypadPanel()->move(400, 80);
    }
    SaleCustomerBox* box;
};

qint64 customerCount() { return db().scalar(QStringLiteral("SELECT count(*) FROM Customers")).toLongLong(); }

void setMobile(qint64 id, const QString& mobile) {
    db().exec(QStringLiteral("UPDATE Customers SET Mobile = ? WHERE id = ?"), {mobile, id});
}

}  // namespace

class TestSaleCustomer : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    TestPlatform* tp = nullptr;
    std::unique_ptr<SalesFormStandIn> form;
    SaleCustomerBox* box = nullptr;

    void openForm() {
        form = std::make_unique<SalesFormStandIn>();
        box = form->box;
        box->refill();
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    // Types into the customer box as a user does: the old text selected and replaced.
    void typeName(const QString& text) {
        QLineEdit* edit = box->CustNametxt->lineEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }

private slots:
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        session().CurrentStaffId = 1;
    }
    void cleanup() {
        form.reset();
        box = nullptr;
        unloadAllForms();
        registerPickerForm(QStringLiteral("SellComputerFrm"), {});
        registerNamedCommand(QStringLiteral("CustMoveFrm"), {});
        platform.reset();
        folder.reset();
    }

    // The balance beside the name is the customer's balance as every window computes it.
    void creditDue_data() {
        QTest::addColumn<QString>("ledger");
        QTest::addColumn<QString>("balance");
        QTest::newRow("cash invoice with its receipt") << "sale 500, receipt 500" << "0.00";
        QTest::newRow("credit invoice") << "sale 500" << "-500.00";
        QTest::newRow("opening balance, debit side") << "opening 1 300" << "300.00";
        QTest::newRow("opening balance, credit side") << "opening 2 300" << "-300.00";
        QTest::newRow("return on a credit invoice") << "sale 500, return 120" << "-380.00";
        QTest::newRow("repair card and payment") << "repair 80.25, payment 19.75, receipt 1,000" << "900.00";
        QTest::newRow("no customer") << "" << "0.00";
    }
    void creditDue() {
        QFETCH(QString, ledger);
        QFETCH(QString, balance);
        Customer c{QStringLiteral("Samir")};
        const QStringList entries = ledger.split(QStringLiteral(", "), Qt::SkipEmptyParts);
        for (const QString& e : entries)
            if (e.startsWith(u"opening")) {
                c.md = e.section(u' ', 1, 1).toInt();
                c.rsd = e.section(u' ', 2, 2).toDouble();
            }
        const qint64 id = addCustomer(c);
        for (const QString& e : entries) {
            const double amount = ParseAmount(e.section(u' ', 1, 1));
            if (e.startsWith(u"sale")) addSale(id, amount);
            if (e.startsWith(u"receipt")) addVoucher(QStringLiteral("Receipt"), 1, id, amount);
            if (e.startsWith(u"payment")) addVoucher(QStringLiteral("Pays"), 1, id, amount);
            if (e.startsWith(u"return")) addReturn(id, amount);
            if (e.startsWith(u"repair")) addRepairCard(id, amount);
        }
        openForm();
        if (!ledger.isEmpty()) {
            QSignalSpy changed(box, &SaleCustomerBox::customerChanged);
            typeName(QStringLiteral("Samir"));
            QCOMPARE(box->customerId(), id);
            QCOMPARE(changed.count(), 1);
            QCOMPARE(box->Creditlbl->text(), CustomerBalance(id).toString());
        } else {
            QCOMPARE(box->customerId(), 0);
        }
        QCOMPARE(box->creditDueText(), balance);
        QCOMPARE(SaleCustomerBox::CreditDueText(ledger.isEmpty() ? 0 : id), balance);
    }

    // Only the exact name selects; any other text keeps the customer and the balance shown.
    void typingAName() {
        const qint64 samir = addCustomer({QStringLiteral("Samir")});
        addSale(samir, 75);
        addCustomer({QStringLiteral("Hidden"), 1, 0.0, 0});
        openForm();
        QCOMPARE(box->CustNametxt->count(), 3);  // placeholder, the cash customer, Samir
        QCOMPARE(box->CustNametxt->itemText(0), QStringLiteral("-- اختر --"));
        typeName(QStringLiteral("Samir"));
        QCOMPARE(box->customerId(), samir);
        QVERIFY(box->hasChosenCustomer());
        QCOMPARE(box->creditDueText(), QStringLiteral("-75.00"));
        for (const QString& other : {QStringLiteral("samir"), QStringLiteral("Samir "), QStringLiteral("Hidden")}) {
            typeName(other);
            QCOMPARE(box->customerId(), samir);
            QCOMPARE(box->creditDueText(), QStringLiteral("-75.00"));
            QVERIFY(!box->hasChosenCustomer());
        }
        // Choosing the placeholder from the list: no customer.
        box->CustNametxt->setFocus();
        box->CustNametxt->setCurrentIndex(0);
        QCOMPARE(box->customerId(), 0);
        QCOMPARE(box->creditDueText(), QStringLiteral("0.00"));
        // A global that other windows reset is not the form's customer.
        box->selectCustomerByName(QStringLiteral("Samir"));
        session().SelectedPartyId = 0;
        QCOMPARE(box->customerId(), samir);
    }

    // F2 and an opened invoice put a customer by id; an id without a row changes nothing.
    void selectById() {
        const qint64 samir = addCustomer({QStringLiteral("Samir")});
        openForm();
        box->selectCustomerById(kCashCustomerId);
        QCOMPARE(box->customerId(), kCashCustomerId);
        QCOMPARE(box->customerName(), QStringLiteral("عميل نقدي"));
        box->selectCustomerById(samir);
        db().exec(QStringLiteral("DELETE FROM Customers WHERE id = 2"));
        box->selectCustomerById(kCashCustomerId);
        QCOMPARE(box->customerId(), samir);
        QCOMPARE(box->customerName(), QStringLiteral("Samir"));
    }

    // The list is read once when the box is first shown, and again only after a customer was saved: a
    // reset reads none. A customer saved meanwhile is listed at the next use and chosen by his id; of two
    // namesakes the one chosen by id; one the list leaves out (inactive) chosen by id stays shown with his id.
    void aCustomerSavedMeanwhile_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("typed at the next use") << "typed";
        QTest::newRow("chosen by id, of two namesakes the first") << "by id";
        QTest::newRow("an inactive one chosen by id stays") << "inactive";
    }
    void aCustomerSavedMeanwhile() {
        QFETCH(QString, how);
        const qint64 twin = addCustomer({QStringLiteral("Twin")});
        addCustomer({QStringLiteral("Twin")});
        const qint64 sleeper = addCustomer({QStringLiteral("Sleeper"), 1, 40.0, 0});
        openForm();
        PartyChoice& list = box->parties();
        QCOMPARE(list.reads(), 1);
        if (how == u"inactive") {
            box->selectCustomerById(sleeper);
            QCOMPARE(box->customerName(), QStringLiteral("Sleeper"));
            QCOMPARE(box->shownCustomerId(), sleeper);
        }
        CustomerRecord nadia;
        nadia.Name = QStringLiteral("Nadia");
        nadia.Active = true;
        const qint64 added = CustomerStore(db()).insertNew(nadia).value_or(0);
        QVERIFY(added != 0);
        QCOMPARE(list.reads(), 1);
        if (how == u"typed") {
            box->refill();
            QCOMPARE(list.reads(), 1);  // the reset reads nothing
            typeName(QStringLiteral("Nadia"));
            QCOMPARE(list.reads(), 2);
            QCOMPARE(box->customerId(), added);
        }
        if (how == u"by id") {
            box->selectCustomerById(twin);
            QCOMPARE(list.reads(), 2);
            QCOMPARE(box->shownCustomerId(), twin);
            QCOMPARE(box->CustNametxt->currentData().toLongLong(), twin);
            box->selectCustomerById(added);
            QCOMPARE(box->shownCustomerId(), added);
            QCOMPARE(box->customerName(), QStringLiteral("Nadia"));
            QCOMPARE(box->CustNametxt->count(), 5);  // placeholder, cash customer, both twins, Nadia
        }
        if (how == u"inactive") {
            // Back to the box from another box: the first focus reads the list again.
            box->CustBarCodetxt->setFocus();
            box->CustNametxt->lineEdit()->setFocus();
            QCOMPARE(list.reads(), 2);
            QCOMPARE(box->customerName(), QStringLiteral("Sleeper"));
            QCOMPARE(box->shownCustomerId(), sleeper);
            QCOMPARE(box->creditDueText(), CustomerBalance(sleeper).toString());
            QVERIFY(!box->hasChosenCustomer());
        }
        // Typing more reads nothing more.
        typeName(QStringLiteral("Nobody"));
        QCOMPARE(box->shownCustomerId(), 0);
        QCOMPARE(list.reads(), 2);
    }

    // The chosen customer renamed or deleted in the customer window (through its store) while the sale
    // stands open: at the box's next use he stands under his new name, chosen by his id; deleted, he is
    // gone from the list and stays chosen under his name by his id, so the save names him.
    void theChosenCustomerRenamedOrDeletedMeanwhile_data() {
        QTest::addColumn<bool>("deleted");
        QTest::newRow("renamed") << false;
        QTest::newRow("deleted") << true;
    }
    void theChosenCustomerRenamedOrDeletedMeanwhile() {
        QFETCH(bool, deleted);
        const qint64 samir = addCustomer({QStringLiteral("Samir")});
        addCustomer({QStringLiteral("Zaid")});
        openForm();
        typeName(QStringLiteral("Samir"));
        QCOMPARE(box->customerId(), samir);
        box->CustBarCodetxt->setFocus();
        renameOrDeleteCustomer(samir, deleted ? QString() : QStringLiteral("Samir B"));
        QCOMPARE(box->parties().reads(), 1);
        box->CustNametxt->lineEdit()->setFocus();
        QCOMPARE(box->parties().reads(), 2);
        QStringList listed;
        for (int i = 0; i < box->CustNametxt->count(); ++i) listed << box->CustNametxt->itemText(i);
        QVERIFY(!listed.contains(QStringLiteral("Samir")));
        QCOMPARE(listed.contains(QStringLiteral("Samir B")), !deleted);
        QVERIFY(listed.contains(QStringLiteral("Zaid")));
        QCOMPARE(box->customerName(), deleted ? QStringLiteral("Samir") : QStringLiteral("Samir B"));
        QCOMPARE(box->shownCustomerId(), samir);
        QCOMPARE(box->customerId(), samir);
    }

    // The keypad writes the mobile box: "C" gives "0", no second leading "0".
    void keypad() {
        const qint64 samir = addCustomer({QStringLiteral("Samir")});
        setMobile(samir, QStringLiteral("0551234"));
        openForm();
        QTest::mouseClick(box->ownerButton22, Qt::LeftButton);
        QVERIFY(!box->keypadPanel()->isHidden());
        auto press = [&](const char* name) { QTest::mouseClick(form->findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton); };
        press("cmdClear");
        QCOMPARE(box->CustBarCodetxt->text(), QStringLiteral("0"));
        press("cmdZero");
        QCOMPARE(box->CustBarCodetxt->text(), QStringLiteral("0"));
        press("cmdFive");
        QCOMPARE(box->CustBarCodetxt->text(), QStringLiteral("05"));
        for (const char* key : {"cmdFive", "cmdOne", "cmdTwo", "cmdThree", "cmdFour"}) press(key);
        QCOMPARE(box->CustBarCodetxt->text(), QStringLiteral("0551234"));
        press("Command4");
        QCOMPARE(box->customerId(), samir);
        QCOMPARE(box->CustBarCodetxt->text(), QString());
        QVERIFY(box->keypadPanel()->isHidden());

        // "Go" on an empty box does nothing and keeps the keypad open.
        QTest::mouseClick(box->ownerButton22, Qt::LeftButton);
        press("Command4");
        QVERIFY(!box->keypadPanel()->isHidden());
        QCOMPARE(box->customerId(), samir);
        // A number no customer has: the placeholder, balance 0.00, no message.
        for (const char* key : {"cmdNine", "cmdNine"}) press(key);
        press("Command4");
        QCOMPARE(box->customerId(), 0);
        QCOMPARE(box->customerName(), QStringLiteral("-- اختر --"));
        QCOMPARE(box->creditDueText(), QStringLiteral("0.00"));
        QVERIFY(tp->messages.isEmpty());
    }

    // The search button finds every customer by mobile, trimmed; an inactive one stays as his name
    // with no customer behind it, not over the id and balance of the customer chosen before.
    void mobileSearch() {
        const qint64 samir = addCustomer({QStringLiteral("Samir"), 1, 300.0});
        setMobile(samir, QStringLiteral("0551234"));
        const qint64 gone = addCustomer({QStringLiteral("Gone"), 1, 75.0, 0});
        setMobile(gone, QStringLiteral("0559999"));
        openForm();
        QSignalSpy changed(box, &SaleCustomerBox::customerChanged);
        QTest::keyClicks(box->CustBarCodetxt, QStringLiteral(" 0551234 "));
        QTest::mouseClick(box->ownerButton25, Qt::LeftButton);
        QCOMPARE(box->customerId(), samir);
        QCOMPARE(box->creditDueText(), QStringLiteral("300.00"));
        QCOMPARE(box->CustBarCodetxt->text(), QString());
        QTest::keyClicks(box->CustBarCodetxt, QStringLiteral("0559999"));
        QTest::mouseClick(box->ownerButton25, Qt::LeftButton);
        QCOMPARE(box->customerName(), QStringLiteral("Gone"));
        QVERIFY(!box->hasChosenCustomer());
        QCOMPARE(box->customerId(), 0);
        QCOMPARE(box->creditDueText(), QStringLiteral("0.00"));
        QCOMPARE(box->CustBarCodetxt->text(), QString());
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.last().at(0).toLongLong(), 0);
        // The active one is found again by his mobile.
        QTest::keyClicks(box->CustBarCodetxt, QStringLiteral("0551234"));
        QTest::mouseClick(box->ownerButton25, Qt::LeftButton);
        QCOMPARE(box->customerId(), samir);
        QCOMPARE(box->creditDueText(), QStringLiteral("300.00"));
    }

    // The quick add refuses in the order of its checks, says why, and writes nothing.
    void quickAddRefusals_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no name") << "" << "0501" << "Street" << "من فضلك ادخل الاسم" << "Nametxt";
        QTest::newRow("no mobile") << "Karim" << "" << "Street" << "من فضلك ادخل رقم الجوال" << "Mobiletxt";
        QTest::newRow("no address") << "Karim" << "0501" << "" << "من فضلك ادخل العنوان" << "Addresstxt";
        QTest::newRow("name of an inactive customer")
            << "Old Client" << "0501" << "Street" << "العميل Old Client تم تسجيله مسبقاً !" << "Nametxt";
        QTest::newRow("mobile taken") << "Karim" << "0557777" << "Street" << "رقم الجوال 0557777 تم تسجيله مسبقاً !"
                                      << "Mobiletxt";
    }
    void quickAddRefusals() {
        QFETCH(QString, name);
        QFETCH(QString, mobile);
        QFETCH(QString, address);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        addCustomer({QStringLiteral("Old Client"), 1, 0.0, 0});
        setMobile(addCustomer({QStringLiteral("Nabil")}), QStringLiteral("0557777"));
        openForm();
        const qint64 before = customerCount();
        QTest::mouseClick(box->ownerButton29, Qt::LeftButton);
        QVERIFY(!box->quickAddPanel()->isHidden());
        QTest::keyClicks(box->Nametxt, name);
        QTest::keyClicks(box->Mobiletxt, mobile);
        QTest::keyClicks(box->Addresstxt, address);
        QTest::mouseClick(box->ownerButton30, Qt::LeftButton);
        QCOMPARE(tp->messages.size(), 1);
        QCOMPARE(tp->last().text, message);
        QCOMPARE(tp->last().title, QStringLiteral("Tirvana - Tirvex"));
        QCOMPARE(tp->last().icon, MsgIcon::Critical);
        QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
        QCOMPARE(customerCount(), before);
        QVERIFY(!box->quickAddPanel()->isHidden());
    }

    // A typed name that matches nobody starts the quick add; the new customer is chosen at once.
    void quickAddSelectsTheNewCustomer() {
        openForm();
        typeName(QStringLiteral("Karim Stores"));
        QTest::keyClicks(box->CustBarCodetxt, QStringLiteral("0501112"));
        QTest::mouseClick(box->ownerButton29, Qt::LeftButton);
        QCOMPARE(box->Nametxt->text(), QStringLiteral("Karim Stores"));
        QCOMPARE(box->Mobiletxt->text(), QStringLiteral("0501112"));
        QTest::keyClicks(box->Addresstxt, QStringLiteral("Market Street"));
        QTest::mouseClick(box->ownerButton30, Qt::LeftButton);
        QVERIFY(tp->messages.isEmpty());
        Query q = db().query(QStringLiteral(
            "SELECT id, Address, Mobile, Active, MD, RSD, ContactPerson, City, PostCode, Country, Phone, Fax, Email, "
            "VatNo, Comment FROM Customers WHERE Name = 'Karim Stores'"));
        QVERIFY(q.next());
        QCOMPARE(box->customerId(), q.toInt(0));
        QCOMPARE(q.toText(1), QStringLiteral("Market Street"));
        QCOMPARE(q.toText(2), QStringLiteral("0501112"));
        QCOMPARE(q.toInt(3), 1);
        QCOMPARE(q.toInt(4), 1);
        QCOMPARE(q.toDouble(5), 0.0);
        for (int c = 6; c < 15; ++c) QCOMPARE(q.toText(c), QString());
        QCOMPARE(box->creditDueText(), QStringLiteral("0.00"));
        QVERIFY(box->quickAddPanel()->isHidden());
        QCOMPARE(box->Nametxt->text(), QString());
        // The hide button keeps what was typed; the panel button empties it.
        QTest::mouseClick(box->ownerButton29, Qt::LeftButton);
        QTest::keyClicks(box->Nametxt, QStringLiteral("Half typed"));
        QTest::mouseClick(box->ownerButton31, Qt::LeftButton);
        QVERIFY(box->quickAddPanel()->isHidden());
        QCOMPARE(box->Nametxt->text(), QStringLiteral("Half typed"));
    }

    // The customer window writes its choice into this form's box; the box then shows it with its
    // balance, and a customer added there meanwhile is in the list.
    void pickerHandOver_data() {
        QTest::addColumn<bool>("active");
        QTest::newRow("active customer") << true;
        QTest::newRow("inactive customer") << false;
    }
    void pickerHandOver() {
        QFETCH(bool, active);
        const qint64 before = addCustomer({QStringLiteral("Before")});
        const qint64 nour = addCustomer({QStringLiteral("Nour"), 1, 250.0, active ? 1 : 0});
        openForm();
        box->selectCustomerByName(QStringLiteral("Before"));
        bool ran = false;
        QTimer::singleShot(0, [&] {
            CustomersDriver ui;
            ui.form = forms().loaded<CustomersFrm>();
            QVERIFY(ui.form && ui.form->isModal());
            QCOMPARE(session().PickerCaller, QStringLiteral("Sales"));
            ui.search(QStringLiteral("Nour"), 0, false);
            ui.clickRow(1);
            ui.press("ownerButton2");
            ran = true;
            if (CustomersFrm* f = forms().loaded<CustomersFrm>()) f->ownerButton3_Click();
        });
        QTest::mouseClick(box->ownerButton5, Qt::LeftButton);
        QVERIFY(ran);
        QCOMPARE(box->customerName(), QStringLiteral("Nour"));
        QCOMPARE(box->customerId(), active ? nour : 0);
        QCOMPARE(box->hasChosenCustomer(), active);
        QCOMPARE(box->creditDueText(), active ? QStringLiteral("250.00") : QStringLiteral("0.00"));
        Q_UNUSED(before);
    }

    // Closing the picker without a choice keeps the customer shown before.
    void pickerClosedKeepsTheCustomer() {
        const qint64 samir = addCustomer({QStringLiteral("Samir")});
        openForm();
        box->selectCustomerByName(QStringLiteral("Samir"));
        QTimer::singleShot(0, [&] {
            if (CustomersFrm* f = forms().loaded<CustomersFrm>()) f->ownerButton3_Click();
        });
        QTest::mouseClick(box->ownerButton5, Qt::LeftButton);
        QCOMPARE(box->customerId(), samir);
        QCOMPARE(box->customerName(), QStringLiteral("Samir"));
    }

    // Keys in the customer box reach the form's key handler, and the box still takes them.
    void keysGoToTheForm() {
        openForm();
        QList<int> keys;
        box->setKeyForwarder([&](QKeyEvent* e) {
            keys << e->key();
            return false;
        });
        typeName(QStringLiteral("A"));
        QTest::keyClick(box->CustNametxt->lineEdit(), Qt::Key_F3);
        QCOMPARE(keys.count(Qt::Key_F3), 1);
        QCOMPARE(keys.count(Qt::Key_A), 1);
        QCOMPARE(box->customerName(), QStringLiteral("A"));
        box->ownerButton5->setFocus();
        QTest::keyClick(box->ownerButton5, Qt::Key_F8);
        QCOMPARE(keys.count(Qt::Key_F8), 1);
    }

    // The statement link names the chosen customer (or none); the rating link needs a customer.
    void links() {
        addCustomer({QStringLiteral("Samir")});
        openForm();
        QStringList opened;
        // The chosen customer comes as its name with its id.
        QList<qint64> ids;
        registerNamedCommand(QStringLiteral("CustMoveFrm"), [&](const QVariant& argument) {
            const QVariantList named =
                argument.typeId() == QMetaType::QVariantList ? argument.toList() : QVariantList{};
            opened << (named.isEmpty() ? argument.toString() : named.value(0).toString());
            ids << named.value(1).toLongLong();
        });
        QTest::mouseClick(box->Label35, Qt::LeftButton);
        QTest::mouseClick(box->Label36, Qt::LeftButton);
        QCOMPARE(forms().loaded<CustomerCirclefrm>(), nullptr);
        box->selectCustomerByName(QStringLiteral("Samir"));
        QTest::mouseClick(box->Label35, Qt::LeftButton);
        QCOMPARE(opened, (QStringList{QString(), QStringLiteral("Samir")}));
        QCOMPARE(ids, (QList<qint64>{0, box->customerId()}));
        QVERIFY(box->customerId() > 0);
        QString chartCustomer;
        QTimer::singleShot(0, [&] {
            if (CustomerCirclefrm* chart = forms().loaded<CustomerCirclefrm>()) {
                chartCustomer = chart->Producttxt->currentText();
                chart->ownerButton2_Click();
            }
        });
        QTest::mouseClick(box->Label36, Qt::LeftButton);
        QCOMPARE(chartCustomer, QStringLiteral("Samir"));
    }
};

QTEST_MAIN(TestSaleCustomer)
#include "test_sale_customer.moc"
