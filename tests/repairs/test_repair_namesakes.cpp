// Two customers, device types or models of one name on the repair card: every way of choosing one
// keeps that one, and a card saved unchanged keeps what it had; checked on the stored card and the
// customers' balances.
#include <QTimer>

#include "RepairFixture.h"
#include "parties/CustomerBalance.h"
#include "parties/CustomerStore.h"
#include "parties/CustomersFixture.h"
#include "repairs/DeviceForms.h"
#include "repairs/RepairForms.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {
// A column name cannot be bound as a parameter, so it is pasted into the statement; pass fixed
// column names. The id is bound.
QVariant cardValue(qint64 id, const QString& column) {
    return db().scalar(QStringLiteral("SELECT %1 FROM Maint WHERE id = ?").arg(column), {id});
}
// Gives namesakes what tells them apart: a mobile for the look-up, a city for the picker and an
// address made from the city, such as "Jeddah Street", which the card displays.
qint64 addCustomerIn(const QString& name, const QString& mobile, const QString& city) {
    const qint64 id = addCustomer(name, mobile, true, city + QStringLiteral(" Street"));
    db().exec(QStringLiteral("UPDATE Customers SET City = ? WHERE id = ?"), {city, id});
    return id;
}
}  // namespace

// Each test stores several records of one name, works the card window that RepairDesk provides as
// ui, and compares ids, since the visible texts are equal. The ids are read twice: in the window
// before saving and in the Maint table afterwards, so a choice lost on the way to the database
// shows up too. QObject has to stay the first base class, as moc requires.
class TestRepairNamesakes : public QObject, RepairDesk {
    Q_OBJECT
    qint64 first = 0, second = 0;

private slots:
    void initTestCase() { registerRepairForms(); }
    // Both Omars are stored before the desk opens, so its customer list can hold them from the
    // start.
    void init() {
        openShop();
        signInWithEveryRight(QStringLiteral("clerk"), false);
        first = addCustomerIn(QStringLiteral("Omar"), QStringLiteral("0501"), QStringLiteral("Jeddah"));
        second = addCustomerIn(QStringLiteral("Omar"), QStringLiteral("0502"), QStringLiteral("Riyadh"));
        openDesk();
    }
    void cleanup() { closeDesk(); }

    // The card's customer, chosen each way, is the one chosen, not the last of its name.
    void eachWayOfChoosingKeepsTheChosenCustomer_data() {
        // Each way is tried for both namesakes. Code that took the first or the last customer of a
        // name would pass one row of each pair and fail the other.
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("firstOne");  // the first of the namesakes, else the second
        QTest::newRow("opened card of the first") << "open" << true;
        QTest::newRow("opened card of the second") << "open" << false;
        QTest::newRow("mobile look-up of the first") << "lookup" << true;
        QTest::newRow("mobile look-up of the second") << "lookup" << false;
        QTest::newRow("picker, the first") << "picker" << true;
        QTest::newRow("picker, the second") << "picker" << false;
        QTest::newRow("entry of the list, the first") << "entry" << true;
        QTest::newRow("entry of the list, the second") << "entry" << false;
    }
    // The first branch opens or fills a card, the later ones choose the customer in the way under
    // test, and the checks are shared. A card id of 0 stands for a new card, whose id is known
    // only after saving.
    void eachWayOfChoosingKeepsTheChosenCustomer() {
        QFETCH(QString, how);
        QFETCH(bool, firstOne);
        const qint64 chosen = firstOne ? first : second;
        const qint64 other = firstOne ? second : first;
        qint64 card = 0;
        if (how == QLatin1String("open")) {
            // Nothing is paid, so the remainder is 0 - 100 = -100. Saving the opened card again
            // must leave the customer at -100.00 and not charge the cost a second time.
            card = addCard({.number = QStringLiteral("0000007"), .customer = chosen, .device = laptop, .model = dell,
                            .amount = 100, .rem = -100});
            ui->openNew();
            ui->openCard(card);
        } else {
            ui->openNew();
            // The name alone does not say which Omar is meant; the look-up, the picker or the list
            // entry below has to settle it.
            ui->fillCard(QStringLiteral("Omar"), QStringLiteral("100"));
        }
        if (how == QLatin1String("lookup")) {
            // On the card the mobile is looked up when the button is pressed, whereas in the list
            // window typing is enough.
            ui->type("CustTeltxt", firstOne ? QStringLiteral("0501") : QStringLiteral("0502"));
            ui->press("ownerButton25");
        }
        if (how == QLatin1String("picker")) {
            // Queued before the button is pressed, because that press returns only when the picker
            // has closed; the function runs while the picker is open.
            QTimer::singleShot(0, [&] {
                CustomersDriver picker;
                picker.form = forms().loaded<CustomersFrm>();
                picker.search(firstOne ? QStringLiteral("Jeddah") : QStringLiteral("Riyadh"), 2, false);
                // The city leaves a single Omar, so row 1 is certainly the one wanted.
                QCOMPARE(picker.gridRows(), 1);
                picker.clickRow(1);
                picker.press("ownerButton2");
                if (CustomersFrm* f = forms().loaded<CustomersFrm>()) f->ownerButton3_Click();
            });
            ui->press("ownerButton5");
        }
        if (how == QLatin1String("entry")) {
            // Found by id, as the name stands in the list twice; the check rules out -1 for not
            // found and the first entry.
            const int entry = ui->w<QComboBox>("Nametxt")->findData(chosen);
            QVERIFY(entry > 0);
            ui->choose("Nametxt", entry);
        }
        // The id, the mobile and the address must all belong to the same Omar, so a right id
        // beside the namesake's details fails too.
        QCOMPARE(ui->form->customerId(), chosen);
        QCOMPARE(ui->text("CustTeltxt"), firstOne ? QStringLiteral("0501") : QStringLiteral("0502"));
        QCOMPARE(ui->text("CustAddresstxt"), firstOne ? QStringLiteral("Jeddah Street") : QStringLiteral("Riyadh Street"));
        ui->press("SaveBut");
        // The new card is the last one stored, so it has the highest id.
        if (card == 0) card = sqlNumber(QStringLiteral("SELECT max(id) FROM Maint"));
        QCOMPARE(cardValue(card, QStringLiteral("CustomerId")).toLongLong(), chosen);
        // The cost stays on the chosen customer's account, never on the namesake's.
        QCOMPARE(CustomerBalance(chosen).toString(), QStringLiteral("-100.00"));
        QCOMPARE(CustomerBalance(other).toString(), QStringLiteral("0.00"));
    }

    // F2 takes the cash customer itself, though another customer carries its name.
    void f2TakesTheCashCustomerNotItsNamesake() {
        // Read from the database, so that the namesake gets exactly the name the cash customer
        // has.
        const QString cashName = db().scalar(QStringLiteral("SELECT Name FROM Customers WHERE id = ?"), {kCashCustomerId}).toString();
        const qint64 namesake = addCustomer(cashName, QStringLiteral("0555"));
        ui->openNew();
        // The card starts with Omar, which means F2 has a customer to replace.
        ui->fillCard(QStringLiteral("Omar"), QStringLiteral("40"));
        // The key is sent to the description box, to show that F2 works while the focus is away
        // from the customer.
        ui->w<QLineEdit>("Destxt")->setFocus();
        QTest::keyClick(ui->w<QWidget>("Destxt"), Qt::Key_F2);
        QCOMPARE(ui->text("Nametxt"), cashName);
        QCOMPARE(ui->form->customerId(), kCashCustomerId);
        QCOMPARE(session().SelectedPartyId, kCashCustomerId);
        ui->press("SaveBut");
        // The shop holds no other card, so the query needs no condition.
        QCOMPARE(sqlNumber(QStringLiteral("SELECT CustomerId FROM Maint")), kCashCustomerId);
        QVERIFY(namesake != kCashCustomerId);
    }

    // A card saved unchanged keeps its own device type and model, not the first of their names.
    void anUnchangedSaveKeepsTheCardsTypeAndModel_data() {
        // The flags say whether the card uses the later record of a name. Using the first of both
        // would prove nothing, since a search by name would find those as well.
        QTest::addColumn<bool>("secondType");
        QTest::addColumn<bool>("secondModel");
        QTest::newRow("second type of the name") << true << false;
        QTest::newRow("second model of the name") << false << true;
        QTest::newRow("second of both") << true << true;
    }
    void anUnchangedSaveKeepsTheCardsTypeAndModel() {
        QFETCH(bool, secondType);
        QFETCH(bool, secondModel);
        const qint64 laptop2 = addDevice(QStringLiteral("Laptop"));
        // Two models named Dell under each of the two types named Laptop, so neither a name nor a
        // type together with a name identifies a model.
        const qint64 dell2 = addModel(QStringLiteral("Dell"), laptop);
        const qint64 dellOf2 = addModel(QStringLiteral("Dell"), laptop2);
        const qint64 dellOf2b = addModel(QStringLiteral("Dell"), laptop2);
        const qint64 type = secondType ? laptop2 : laptop;
        // The model must belong to the chosen type: second type with first model gives dellOf2,
        // first type with second model gives dell2, and second of both gives dellOf2b.
        const qint64 model = secondType ? (secondModel ? dellOf2b : dellOf2) : (secondModel ? dell2 : dell);
        const qint64 card = addCard({.customer = first, .device = type, .model = model});
        ui->openNew();
        ui->openCard(card);
        // The id behind the entry is compared, as the text would read Laptop for either type.
        QCOMPARE(ui->w<QComboBox>("Devtxt")->currentData().toLongLong(), type);
        QCOMPARE(ui->w<QComboBox>("Modeltxt")->currentData().toLongLong(), model);
        ui->press("SaveBut");
        QCOMPARE(cardValue(card, QStringLiteral("Device")).toLongLong(), type);
        QCOMPARE(cardValue(card, QStringLiteral("DevModel")).toLongLong(), model);
    }

    // Adding a model through "+" keeps the device type chosen, and its list shows the new model.
    void addingAModelKeepsTheChosenType() {
        const qint64 desktop = addDevice(QStringLiteral("Desktop"));
        addModel(QStringLiteral("Tower"), desktop);
        ui->openNew();
        // Entry 0 is the placeholder and 1 is Laptop, so 2 is Desktop; entry 1 of its models is
        // then Tower.
        ui->pick("Devtxt", 2);
        ui->pick("Modeltxt", 1);
        ui->pick("Statustxt", 1);
        // Runs inside the modal window that ownerButton9 opens below. The id is captured by value.
        QTimer::singleShot(0, [desktop] {
            ModelsFrm* models = forms().loaded<ModelsFrm>();
            QVERIFY(models && models->isModal());
            models->Devtxt->setCurrentIndex(models->Devtxt->findData(desktop));
            // Setting the index from code does not count as a user's choice in Qt, so the handler
            // is called by hand before the name is entered.
            models->Devtxt_Click();
            models->Nametxt->setText(QStringLiteral("Mini"));
            models->SaveBut_Click();
            // Ends the modal window, which lets the press of ownerButton9 return.
            models->ownerButton1->Click();
        });
        ui->press("ownerButton9");
        QCOMPARE(ui->w<QComboBox>("Devtxt")->currentData().toLongLong(), desktop);
        // The list was read again for Desktop: the new Mini is there and Laptop's Dell is not.
        QCOMPARE(ui->items("Modeltxt"), (QStringList{kChoosePlaceholder, QStringLiteral("Tower"), QStringLiteral("Mini")}));
        // The model chosen before stays selected; the new one is offered but not taken.
        QCOMPARE(ui->text("Modeltxt"), QStringLiteral("Tower"));
        QCOMPARE(ui->w<QComboBox>("Statustxt")->currentIndex(), 1);
    }
};

QTEST_MAIN(TestRepairNamesakes)
#include "test_repair_namesakes.moc"
