// The repair card as the desk fills it in: amounts and their boxes, the function keys, the check
// boxes and panels, the device lists and the customer tools; checked on the screen and the database.
#include <QClipboard>
#include <QFrame>
#include <QPalette>
#include <QTimer>

#include "QueryPlan.h"
#include "RepairFixture.h"
#include "parties/PartyChoice.h"
#include "parties/CustomerStore.h"
#include "parties/CustomersFixture.h"
#include "parties/CustomerPicker.h"
#include "repairs/DeviceForms.h"
#include "core/Rights.h"
#include "mainwindow/Commands.h"
#include "mainwindow/MainFrm.h"
#include "repairs/RepairForms.h"

using namespace tirvex;
using namespace tirvex::test;

// Drives the repair card form as a clerk would, through keys, buttons, ticks and lists, and checks
// what the boxes show, which messages came up and what reached the tables. Qt Test calls init and
// cleanup around each test function and again around each data row, so a row starts on a fresh
// shop with a new card open and may not count on anything an earlier row left. The driver in ui
// works the widgets by name, while tp records the messages shown and hands out the answers queued
// for questions.
class TestRepairCardEntry : public QObject, RepairDesk {
    Q_OBJECT
    qint64 clerk = 0, omar = 0;

    // Reads the colour out of the palette, so a box coloured in another way, such as by a style
    // sheet, would not show its change here.
    QColor base(const char* name) { return ui->w<QWidget>(name)->palette().color(QPalette::Base); }

private slots:
    // Runs once, ahead of the first init, so the forms are registered before any test opens one.
    void initTestCase() { registerRepairForms(); }
    // The order in which the device types are added matters: the tests choose them by position,
    // with the placeholder at 0, Laptop at 1, Desktop at 2 and Printer at 3. Of these just the
    // laptop has models. The data goes in before the card opens, so the card's first reading of
    // its lists finds it.
    void init() {
        openShop();
        clerk = signInWithEveryRight(QStringLiteral("clerk"), false);
        omar = addCustomer(QStringLiteral("Omar"), QStringLiteral("0501"), true, QStringLiteral("Riyadh"));
        laptop = addDevice(QStringLiteral("Laptop"));
        addModel(QStringLiteral("Dell"), laptop);
        addModel(QStringLiteral("HP"), laptop);
        addDevice(QStringLiteral("Desktop"));
        addDevice(QStringLiteral("Printer"));
        ui = std::make_unique<MaintDriver>();
        ui->openNew();
    }
    // Also runs after a failed check, so the next row still begins with the desk closed.
    void cleanup() { closeDesk(); }

    // Remaining is the paid amount minus the cost, so money still owed is negative: 40 paid on 100
    // gives 40 - 100 = -60.00, and 150 paid gives 50.00.
    void remainingIsPaidMinusCost_data() {
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("remaining");
        QTest::newRow("100 paid 40") << "100" << "40" << "-60.00";
        QTest::newRow("100 paid 150") << "100" << "150" << "50.00";
        // An empty paid box counts as zero, giving 0 - 1,250 = -1,250.00.
        QTest::newRow("1,250.00 paid empty") << "1,250.00" << "" << "-1,250.00";
        // The same 100 and 40 in Arabic-Indic digits must give the same result as the first row.
        QTest::newRow("Arabic-Indic digits") << "١٠٠" << "٤٠" << "-60.00";
    }
    // The result is read straight after the last key, with neither amount box left on purpose, so
    // the remaining amount has to follow the typing itself.
    void remainingIsPaidMinusCost() {
        QFETCH(QString, cost);
        QFETCH(QString, paid);
        QFETCH(QString, remaining);
        // The cost box swallows a typed comma, so a grouped amount can only be put there whole,
        // with setText.
        if (cost.contains(u','))
            ui->w<QLineEdit>("Amounttxt")->setText(cost);  // as a loaded card writes it
        else
            typeKeys(ui->w<QLineEdit>("Amounttxt"), cost);
        // Emptied first so that the keys that follow make up the whole text; in the row with
        // nothing paid no key follows and the box stays empty.
        ui->type("Paytxt", QString());
        typeKeys(ui->w<QLineEdit>("Paytxt"), paid);
        QCOMPARE(ui->text("Remtxt"), remaining);
    }

    // The shown text has grouped thousands and two decimals, and an empty cost becomes 0.00.
    void leavingTheCostReformatsIt_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("1500") << "1500" << "1,500.00";
        QTest::newRow("empty") << "" << "0.00";
        // The number ends at the second point, so 12.5 is left and shows as 12.50. Dropping just
        // the extra point would have given 12.57.
        QTest::newRow("12.5.7") << "12.5.7" << "12.50";
        // The letters and the comma never enter the box, so 1 and 5 stand side by side as 15.
        QTest::newRow("letters and commas are swallowed") << "1a,5b" << "15.00";
    }
    // The reformatting hangs on losing the focus, which is why the test types into another box
    // before it looks at the cost.
    void leavingTheCostReformatsIt() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        ui->type("Amounttxt", typed);
        ui->type("Paytxt", QStringLiteral("1500"));  // leaves the cost box
        QCOMPARE(ui->text("Amounttxt"), shown);
        ui->type("Destxt", QStringLiteral("x"));  // leaves the paid box, which stays as typed
        QCOMPARE(ui->text("Paytxt"), QStringLiteral("1500"));
    }

    // A paste is taken or refused as a whole: "12x" leaves the old 7 standing and does not put in
    // the 12. Arabic-Indic digits pass and come out as Western ones.
    void pastedTextPassesTheKeyRuleAndAHugeCostIsRefusedWhereTyped() {
        auto* cost = ui->w<QLineEdit>("Amounttxt");
        ui->type("Amounttxt", QStringLiteral("7"));
        QGuiApplication::clipboard()->setText(QStringLiteral("12x"));
        // With the whole text selected an accepted paste would replace the 7, so finding it
        // unchanged proves the refusal.
        cost->selectAll();
        QTest::keyClick(cost, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(cost->text(), QStringLiteral("7"));
        QGuiApplication::clipboard()->setText(QStringLiteral("٣٥"));
        cost->selectAll();
        QTest::keyClick(cost, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(cost->text(), QStringLiteral("35"));
        // Twenty nines pass the key rule, being digits, but lie beyond what the currency type can
        // hold, so the refusal can come only when the box is left.
        ui->type("Amounttxt", QStringLiteral("99999999999999999999"));
        // Cleared after the typing, so the list compared below holds just what leaving the box
        // brought up.
        tp->clear();
        ui->type("Destxt", QStringLiteral("x"));
        QCOMPARE(tp->texts(), QStringList{AmountOutOfRangeMessage()});
        // The focus is back in the cost box and the text is untouched, so the clerk can correct
        // the number where it was typed.
        QVERIFY(ui->focused("Amounttxt"));
        QCOMPARE(cost->text(), QStringLiteral("99999999999999999999"));
        // The remaining amount is worked out from the other two boxes, so it may not be typed
        // over.
        QVERIFY(ui->w<QLineEdit>("Remtxt")->isReadOnly());
    }

    // A focused text box turns white and gets its resting colour back when left; the paid box is
    // the exception and keeps its colour.
    void focusColours() {
        const QColor rest(239, 244, 248), white(255, 255, 255);
        QCOMPARE(base("Destxt"), rest);
        ui->w<QLineEdit>("Destxt")->setText(QStringLiteral("Screen"));
        // Removes any selection, so the selected text found later must come from entering the box
        // by the keyboard.
        ui->w<QLineEdit>("Destxt")->setCursorPosition(0);
        ui->w<QLineEdit>("Serialnotxt")->setFocus();
        // Going back by Shift+Tab makes this depend on the tab order: the description has to come
        // directly before the serial number.
        QTest::keyClick(ui->w<QWidget>("Serialnotxt"), Qt::Key_Backtab);
        QVERIFY(ui->focused("Destxt"));
        QCOMPARE(base("Destxt"), white);
        QCOMPARE(ui->w<QLineEdit>("Destxt")->selectedText(), QStringLiteral("Screen"));
        ui->w<QLineEdit>("Serialnotxt")->setFocus();
        QCOMPARE(base("Destxt"), rest);
        // The paid box's resting colour is read from the widget and not assumed, since the check
        // is just that focus leaves it alone.
        const QColor payRest = base("Paytxt");
        ui->w<QLineEdit>("Paytxt")->setFocus();
        QCOMPARE(base("Paytxt"), payRest);
    }

    // F4 saves from the cost box, with or without Shift, and from the description, but not from
    // the paid box or the book number. F1 in the cost box stands for a key that must not save.
    // Keys and modifiers travel as int and are turned back into Qt's types in the test.
    void functionKeys_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("saves");
        QTest::newRow("F4 in the cost box") << "Amounttxt" << int(Qt::Key_F4) << 0 << true;
        QTest::newRow("Shift+F4 in the cost box") << "Amounttxt" << int(Qt::Key_F4) << int(Qt::ShiftModifier) << true;
        QTest::newRow("F4 in the description") << "Destxt" << int(Qt::Key_F4) << 0 << true;
        QTest::newRow("F4 in the paid box") << "Paytxt" << int(Qt::Key_F4) << 0 << false;
        QTest::newRow("F4 in the book number") << "refnotxt" << int(Qt::Key_F4) << 0 << false;
        QTest::newRow("F1 in the cost box") << "Amounttxt" << int(Qt::Key_F1) << 0 << false;
    }
    void functionKeys() {
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, saves);
        // The card is filled completely, so where F4 is taken nothing else can refuse the save,
        // and a missing row means the key was ignored.
        ui->fillCard(QStringLiteral("Omar"), QStringLiteral("100"));
        QWidget* target = ui->w<QWidget>(control.toLatin1().constData());
        target->setFocus();
        tp->clear();
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(sqlNumber(QStringLiteral("SELECT count(*) FROM Maint")), saves ? qint64(1) : qint64(0));
        // A save reports itself with a message; an ignored key must stay silent as well as write
        // nothing.
        QCOMPARE(tp->texts().isEmpty(), !saves);
    }

    // F5 opens the print panel and F6 asks about logging off. Answering No leaves the card open,
    // while Yes closes the card and the other business form that was open with it.
    void printPanelAndLogOff() {
        auto* panel = ui->w<QFrame>("ExportFrm");
        // isHidden asks about the panel's own state, so the answer does not depend on whether the
        // windows around it are on screen.
        QVERIFY(panel->isHidden());
        ui->w<QLineEdit>("Amounttxt")->setFocus();
        QTest::keyClick(ui->w<QWidget>("Amounttxt"), Qt::Key_F5);
        QVERIFY(!panel->isHidden());
        ui->press("ownerButton8");
        QVERIFY(panel->isHidden());

        // The answer has to be queued before the key is pressed, because the question is asked and
        // answered inside keyClick.
        tp->answers = {MsgAnswer::No};
        QTest::keyClick(ui->w<QWidget>("Amounttxt"), Qt::Key_F6);
        QCOMPARE(tp->last().title, QStringLiteral("Log Off"));
        QCOMPARE(tp->last().text, QStringLiteral("Are you sure do you want Log Off?"));
        QVERIFY(forms().loaded<MaintFrm>());
        // A second form is opened so that the log-off is seen to close more than the card it was
        // started from.
        forms().show<DevicesFrm>(ShowMode::Window);
        tp->answers = {MsgAnswer::Yes};
        QTest::keyClick(ui->w<QWidget>("Amounttxt"), Qt::Key_F6);
        // Waits with the event loop running, since the form need not be gone by the time keyClick
        // returns.
        QTRY_VERIFY(!forms().loaded<MaintFrm>());
        QVERIFY(!forms().loaded<DevicesFrm>());
        // The form no longer exists, so the driver must drop its pointer before cleanup or
        // anything else uses it.
        ui->form = nullptr;
        QCOMPARE(session().MaintEditMode, 0);
    }

    // A detail box can be typed in while its tick is on. Taking the tick away disables the box but
    // keeps its text, so ticking again brings the old entry back.
    void detailBoxesFollowTheirTicks() {
        auto* ram = ui->w<QLineEdit>("RAMtxt");
        QVERIFY(!ram->isEnabled());
        QVERIFY(ui->w<QLineEdit>("InstallWintxt")->isEnabled());
        ui->tickBox("Rchk");
        QVERIFY(ram->isEnabled());
        ui->type("RAMtxt", QStringLiteral("4GB"));
        ui->tickBox("Rchk");
        QVERIFY(!ram->isEnabled());
        QCOMPARE(ram->text(), QStringLiteral("4GB"));
        // This box starts out enabled, unlike the RAM box. Two clicks bring the tick back to where
        // it was, and by then the box follows it and is disabled.
        ui->tickBox("InstallWinchk");
        ui->tickBox("InstallWinchk");
        QVERIFY(!ui->w<QLineEdit>("InstallWintxt")->isEnabled());
    }

    // The accessories button shows for types 1 and 2 and is hidden for type 3 and for the
    // placeholder. Changing the type also lists the models anew, so Dell and HP disappear once the
    // laptop is no longer chosen.
    void deviceTypeFillsItsModelsAndTheAccessoriesButton() {
        auto* accessories = ui->w<OwnerButton>("ownerButton6");
        // Visibility is asked relative to the form, which gives the button's own state even when
        // the form itself is not on screen.
        QVERIFY(!accessories->isVisibleTo(ui->form));
        ui->pick("Devtxt", 1);
        QCOMPARE(ui->items("Modeltxt"), (QStringList{kChoosePlaceholder, QStringLiteral("Dell"), QStringLiteral("HP")}));
        QVERIFY(accessories->isVisibleTo(ui->form));
        ui->press("ownerButton6");
        QVERIFY(!ui->w<QFrame>("Frame2")->isHidden());
        // Ticked so that the change of type below has something to clear: an accessory must not
        // stay ticked for a device that has none to offer.
        ui->tickBox("Pchk");
        ui->choose("Devtxt", 3);
        QVERIFY(!accessories->isVisibleTo(ui->form));
        QVERIFY(!ui->w<QCheckBox>("Pchk")->isChecked());
        QCOMPARE(ui->items("Modeltxt"), QStringList{kChoosePlaceholder});
        ui->choose("Devtxt", 0);
        QVERIFY(!accessories->isVisibleTo(ui->form));
        ui->choose("Devtxt", 2);
        QVERIFY(accessories->isVisibleTo(ui->form));
    }

    // Each press here opens a modal window and does not return until that window is closed. The
    // work inside the window is therefore queued with a zero timer beforehand and runs in the
    // window's own event loop; without the closing click the test would hang.
    void theDeviceWindowsRefillTheCardsLists() {
        ui->pick("Devtxt", 1);
        QTimer::singleShot(0, [] {
            auto* types = forms().loaded<DevicesFrm>();
            QVERIFY(types && types->isModal());
            types->Nametxt->setText(QStringLiteral("Tablet"));
            types->SaveBut_Click();
            // Closes the window, which lets the press below return.
            types->ownerButton1->Click();
        });
        ui->press("ownerButton7");
        QCOMPARE(ui->items("Devtxt").last(), QStringLiteral("Tablet"));
        // A new type was added, so the list was filled again and stands on the placeholder; the
        // type chosen before is not kept.
        QCOMPARE(ui->w<QComboBox>("Devtxt")->currentIndex(), 0);
        ui->pick("Devtxt", 1);
        QTimer::singleShot(0, [] { forms().loaded<ModelsFrm>()->ownerButton1->Click(); });
        ui->press("ownerButton9");
        // The models window leaves the type chosen, its models listed afresh.
        QCOMPARE(ui->w<QComboBox>("Devtxt")->currentIndex(), 1);
        QCOMPARE(ui->items("Modeltxt"), (QStringList{kChoosePlaceholder, QStringLiteral("Dell"), QStringLiteral("HP")}));
        ui->pick("Devtxt", 0);
        // The same window once more with no type chosen: the card stays on the placeholder and
        // lists no models.
        QTimer::singleShot(0, [] { forms().loaded<ModelsFrm>()->ownerButton1->Click(); });
        ui->press("ownerButton9");
        QCOMPARE(ui->w<QComboBox>("Devtxt")->currentIndex(), 0);
        QCOMPARE(ui->items("Modeltxt"), QStringList{kChoosePlaceholder});
    }

    // A typed name must match exactly, including its case: "omar" stays in the box but names
    // nobody. Looking up a number that belongs to no customer puts the list back on the
    // placeholder, and so does a picker closed without a choice. The word in the first column
    // selects the steps the test takes.
    void customerChoicesGiveTheCardsCustomer_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<bool>("chosen");
        QTest::newRow("typed exactly") << "typed" << "Omar" << "0501" << true;
        QTest::newRow("other letter case") << "case" << "omar" << "" << false;
        QTest::newRow("F2 cash customer") << "F2" << "عميل نقدي" << "" << true;
        QTest::newRow("look-up with blanks around") << "lookup" << "Omar" << "0501" << true;
        QTest::newRow("look-up of no customer") << "lookupNone" << kChoosePlaceholder << "" << false;
        // An inactive customer is still found by number.
        QTest::newRow("look-up of an inactive customer") << "lookupInactive" << "Sleeper" << "0599" << true;
        QTest::newRow("picker") << "picker" << "Omar" << "0501" << true;
        QTest::newRow("picker closed without a choice") << "pickerNone" << kChoosePlaceholder << "" << false;
    }
    void customerChoicesGiveTheCardsCustomer() {
        QFETCH(QString, how);
        QFETCH(QString, shown);
        QFETCH(QString, mobile);
        QFETCH(bool, chosen);
        const qint64 sleeper = addCustomer(QStringLiteral("Sleeper"), QStringLiteral("0599"), false);
        // The card is opened again now that the inactive customer is in the table.
        ui->openNew();
        if (how == QLatin1String("typed")) ui->typeInList("Nametxt", QStringLiteral("Omar"));
        if (how == QLatin1String("case")) ui->typeInList("Nametxt", QStringLiteral("omar"));
        if (how == QLatin1String("F2")) {
            ui->w<QLineEdit>("Destxt")->setFocus();
            QTest::keyClick(ui->w<QWidget>("Destxt"), Qt::Key_F2);
        }
        if (how.startsWith(QLatin1String("lookup"))) {
            const QString number = how == QLatin1String("lookup")          ? QStringLiteral("  0501 ")
                                   : how == QLatin1String("lookupInactive") ? QStringLiteral("0599")
                                                                            : QStringLiteral("0777");
            ui->type("CustTeltxt", number);
            ui->press("ownerButton25");
        }
        if (how.startsWith(QLatin1String("picker"))) {
            const bool choose = how == QLatin1String("picker");
            // Capturing by reference is sound because the picker is modal: the timer fires while
            // the press below is still running and the local variables are alive.
            QTimer::singleShot(0, [&] {
                CustomersDriver picker;
                picker.form = forms().loaded<CustomersFrm>();
                // The caller's name is how the picker knows which form its choice goes to.
                QCOMPARE(session().PickerCaller, QStringLiteral("Maint"));
                if (choose) {
                    picker.search(QStringLiteral("Omar"), 0, false);
                    picker.clickRow(1);
                    picker.press("ownerButton2");
                }
                // After a choice the picker may already have closed itself, so it is looked up
                // again and closed only if it is still there.
                if (CustomersFrm* f = forms().loaded<CustomersFrm>()) f->ownerButton3_Click();
            });
            ui->press("ownerButton5");
        }
        QCOMPARE(ui->text("Nametxt"), shown);
        QCOMPARE(ui->text("CustTeltxt"), mobile);
        // Works out the id from the row: 0 for nobody, otherwise the cash customer, the inactive
        // one or Omar.
        const qint64 expected = !chosen ? 0
                                : how == QLatin1String("F2") ? kCashCustomerId
                                : how == QLatin1String("lookupInactive") ? sleeper
                                                                         : omar;
        QCOMPARE(ui->form->customerId(), expected);
        // A text naming nobody afterwards names nobody.
        ui->typeInList("Nametxt", QStringLiteral("Nobody"));
        QCOMPARE(ui->form->customerId(), qint64(0));
    }

    // A customer saved meanwhile (the customer window saves through its store) is in the card's list the
    // next time it is used; the card's customer stays, also one the list leaves out (inactive).
    void aCustomerSavedMeanwhileIsInTheList() {
        const qint64 sleeper = addCustomer(QStringLiteral("Sleeper"), QStringLiteral("0599"), false);
        ui->openNew();
        // The list leaves out inactive customers, so this one is brought onto the card by his
        // number.
        ui->type("CustTeltxt", QStringLiteral("0599"));
        ui->press("ownerButton25");
        QCOMPARE(ui->form->customerId(), sleeper);
        CustomerRecord nour;
        nour.Name = QStringLiteral("Nour");
        // A failed insert becomes 0, which the next check catches before the test goes on with a
        // customer who does not exist.
        const qint64 added = CustomerStore(db()).insertNew(nour).value_or(0);
        QVERIFY(added != 0);
        // Giving the list the focus counts as using it and makes it read the customers again,
        // which must not disturb the name or id on the card.
        ui->w<QComboBox>("Nametxt")->setFocus();
        QCOMPARE(ui->text("Nametxt"), QStringLiteral("Sleeper"));
        QCOMPARE(ui->form->customerId(), sleeper);
        ui->typeInList("Nametxt", QStringLiteral("Nour"));
        QCOMPARE(ui->form->customerId(), added);
    }

    // The card's customer renamed or deleted in the customer window while the card stands open: at the
    // list's next use he stands under his new name, chosen by his id; deleted, he is gone from the list
    // and the card has no customer.
    void theCardsCustomerRenamedOrDeletedMeanwhile_data() {
        QTest::addColumn<bool>("deleted");
        QTest::newRow("renamed") << false;
        QTest::newRow("deleted") << true;
    }
    void theCardsCustomerRenamedOrDeletedMeanwhile() {
        QFETCH(bool, deleted);
        // Added in the customer window while the card stands open.
        CustomerRecord r;
        r.Name = QStringLiteral("Samir");
        const qint64 samir = CustomerStore(db()).insertNew(r).value_or(0);
        QVERIFY(samir != 0);
        ui->typeInList("Nametxt", QStringLiteral("Samir"));
        QCOMPARE(ui->form->customerId(), samir);
        // Takes the focus away from the list, so that setting it again after the change is a new
        // use.
        ui->w<QWidget>("CustTeltxt")->setFocus();
        renameOrDeleteCustomer(samir, deleted ? QString() : QStringLiteral("Samir B"));
        ui->w<QComboBox>("Nametxt")->setFocus();
        const QStringList listed = ui->items("Nametxt");
        // The string list compares whole entries, so "Samir B" does not count as "Samir" here.
        QVERIFY(!listed.contains(QStringLiteral("Samir")));
        QCOMPARE(listed.contains(QStringLiteral("Samir B")), !deleted);
        QCOMPARE(ui->text("Nametxt"), deleted ? QStringLiteral("Samir") : QStringLiteral("Samir B"));
        // Deleted, he stays the card's by his id under his name: the save names him.
        QCOMPARE(ui->form->customerId(), samir);
    }

    // New reads no customer list, also after a customer was saved; the list is read again when next
    // used, once: a card of the new customer opens on him by id.
    void theResetReadsNoCustomerList() {
        // One reading has happened so far, when init opened the card.
        QCOMPARE(ui->form->findChild<PartyChoice*>()->reads(), 1);
        // Counts the customer list queries made while the given step runs.
        QCOMPARE(customerListReads([&] { ui->press("NewBut"); }), 0);
        CustomerRecord nadia;
        nadia.Name = QStringLiteral("Nadia");
        nadia.Mobile = QStringLiteral("0502");
        nadia.Active = true;
        const qint64 added = CustomerStore(db()).insertNew(nadia).value_or(0);
        QVERIFY(added != 0);
        QCOMPARE(customerListReads([&] { ui->press("NewBut"); }), 0);
        StoredCard card;
        card.customer = added;
        const qint64 id = addCard(card);
        // The insert above made the list stale, and opening a card of that customer is its next
        // use, so exactly one reading falls here.
        QCOMPARE(customerListReads([&] { ui->openCard(id); }), 1);
        QCOMPARE(ui->text("Nametxt"), QStringLiteral("Nadia"));
        QCOMPARE(ui->form->customerId(), added);
        QCOMPARE(ui->text("CustTeltxt"), QStringLiteral("0502"));
        // The first opening and the one reading after the insert make two.
        QCOMPARE(ui->form->findChild<PartyChoice*>()->reads(), 2);
    }

    // The card keeps its own customer when another window changes the shared choice.
    void anotherWindowsChoiceDoesNotChangeTheCardsCustomer() {
        ui->fillCard(QStringLiteral("Omar"), QStringLiteral("100"));
        // Stands in for another window choosing a customer between the filling of the card and its
        // save.
        session().SelectedPartyId = kCashCustomerId;
        ui->press("SaveBut");
        QCOMPARE(sqlNumber(QStringLiteral("SELECT CustomerId FROM Maint")), omar);
    }

    // F2 looks for the cash customer's row. With the row gone the card must keep its name and id,
    // and the shared choice must stay as it was.
    void f2WithoutTheCashCustomerChangesNothing() {
        db().exec(QStringLiteral("DELETE FROM Customers WHERE id = 2"));
        ui->typeInList("Nametxt", QStringLiteral("Omar"));
        session().SelectedPartyId = omar;
        ui->w<QLineEdit>("Destxt")->setFocus();
        QTest::keyClick(ui->w<QWidget>("Destxt"), Qt::Key_F2);
        QCOMPARE(ui->text("Nametxt"), QStringLiteral("Omar"));
        QCOMPARE(ui->form->customerId(), omar);
        QCOMPARE(session().SelectedPartyId, omar);
    }

    // Each refusal row spoils one thing and expects its own message and the focus in the box at
    // fault. A name or mobile number counts as taken even when its owner is inactive. An empty
    // message marks the row that succeeds.
    void registeringANewCustomer_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no name") << "" << "0555" << "Dammam" << "من فضلك ادخل الاسم" << "CNametxt";
        QTest::newRow("no mobile") << "Nour" << "" << "Dammam" << "من فضلك ادخل رقم الجوال" << "Mobiletxt";
        QTest::newRow("no address") << "Nour" << "0555" << "" << "من فضلك ادخل العنوان" << "Addresstxt";
        QTest::newRow("name taken by an inactive customer") << "Sleeper" << "0555" << "Dammam"
                                                            << "العميل Sleeper تم تسجيله مسبقاً !" << "CNametxt";
        QTest::newRow("mobile taken") << "Nour" << "0599" << "Dammam" << "رقم الجوال 0599 تم تسجيله مسبقاً !"
                                      << "Mobiletxt";
        QTest::newRow("registered") << "Nour" << "0555" << "Dammam" << "" << "";
    }
    void registeringANewCustomer() {
        QFETCH(QString, name);
        QFETCH(QString, mobile);
        QFETCH(QString, address);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        addCustomer(QStringLiteral("Sleeper"), QStringLiteral("0599"), false);
        // Counted after the inactive customer is added, so a refusal can be shown to leave the
        // table as it was.
        const qint64 before = sqlNumber(QStringLiteral("SELECT count(*) FROM Customers"));
        // A typed name of nobody and the mobile box fill the panel as it opens.
        ui->typeInList("Nametxt", QStringLiteral("Typed"));
        ui->type("CustTeltxt", QStringLiteral("0444"));
        ui->press("ownerButton34");
        QVERIFY(!ui->w<QFrame>("Frame10")->isHidden());
        QCOMPARE(ui->text("CNametxt"), QStringLiteral("Typed"));
        QCOMPARE(ui->text("Mobiletxt"), QStringLiteral("0444"));
        // Overwrites what the panel took over from the card, so the row's own values are the ones
        // put to the test.
        ui->type("CNametxt", name);
        ui->type("Mobiletxt", mobile);
        ui->type("Addresstxt", address);
        tp->clear();
        ui->press("ownerButton35");
        if (!message.isEmpty()) {
            QCOMPARE(tp->texts(), QStringList{message});
            // A refusal leaves the panel open with the focus in the box to correct, and writes no
            // customer.
            QVERIFY(ui->focused(focus.toLatin1().constData()));
            QCOMPARE(sqlNumber(QStringLiteral("SELECT count(*) FROM Customers")), before);
            QVERIFY(!ui->w<QFrame>("Frame10")->isHidden());
            return;
        }
        QVERIFY(tp->texts().isEmpty());
        // Searches by all the stored values at once, so a customer saved with one of them wrong is
        // not found and the id check fails.
        const qint64 id = sqlNumber(QStringLiteral("SELECT id FROM Customers WHERE Name = 'Nour' AND Mobile = '0555' AND "
                                               "Address = 'Dammam' AND Active = 1 AND MD = 1 AND RSD = 0"));
        QVERIFY(id > 0);
        // The new customer becomes the card's customer straight away, without being looked up, and
        // the panel closes.
        QCOMPARE(ui->text("Nametxt"), QStringLiteral("Nour"));
        QCOMPARE(ui->text("CustAddresstxt"), QStringLiteral("Dammam"));
        QCOMPARE(ui->form->customerId(), id);
        QVERIFY(ui->w<QFrame>("Frame10")->isHidden());
    }

    // The menu entry checks the right before it touches the form: a refused click leaves the saved
    // card open, and an allowed one turns the same form into a new card.
    void theMenuEntryOpensANewCardBehindItsRight() {
        MainFrm& main = forms().form<MainFrm>();
        main.show();
        const qint64 a = addCard({.number = QStringLiteral("0000001"), .customer = omar, .device = laptop});
        ui->openCard(a);
        setRights(clerk, grantAllBut({QStringLiteral("Check3")}));
        tp->clear();
        main.MT11_Click();
        QCOMPARE(tp->texts(), QStringList{kRefusedText});
        QCOMPARE(ui->form->openedCardId(), a);
        setRights(clerk, grantAllBut({}));
        main.MT11_Click();
        // The open form loads again: a new card, numbered after the saved one.
        QCOMPARE(forms().loaded<MaintFrm>(), ui->form);
        QCOMPARE(ui->text("ReceNotxt"), QStringLiteral("0000002"));
        QCOMPARE(ui->form->openedCardId(), qint64(0));
        QVERIFY(!ui->form->editingSaved());
    }

    // The command opens the card with the given id even when the form already shows another one,
    // and does so in the same form object.
    void openingAgainLoadsTheNamedCard() {
        const qint64 a = addCard({.number = QStringLiteral("0000001"), .customer = omar, .device = laptop});
        const qint64 b = addCard({.number = QStringLiteral("0000002"), .customer = omar, .device = laptop,
                                  .des = QStringLiteral("Second")});
        QVERIFY(runNamedCommand(QStringLiteral("MaintFrm"), a));
        QCOMPARE(ui->text("ReceNotxt"), QStringLiteral("0000001"));
        QVERIFY(runNamedCommand(QStringLiteral("MaintFrm"), b));
        QCOMPARE(ui->text("ReceNotxt"), QStringLiteral("0000002"));
        QCOMPARE(ui->text("Destxt"), QStringLiteral("Second"));
        QCOMPARE(ui->form->openedCardId(), b);
        QCOMPARE(forms().loaded<MaintFrm>(), ui->form);
    }
};

// Supplies main with a QApplication. The moc output is included below it because the test class is
// declared in this source file and not in a header.
QTEST_MAIN(TestRepairCardEntry)
#include "test_repair_card_entry.moc"
