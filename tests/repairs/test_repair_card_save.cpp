// The repair card's number, save, rights, refusals, cheque row and loading, as the desk works the
// form; checked on the database, the customer's balance and what the form and the voucher showed.
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>

#include "RepairFixture.h"
#include "core/Rights.h"
#include "documents/DocumentEdits.h"
#include "documents/PickedRows.h"
#include "parties/CustomerBalance.h"
#include "repairs/RepairForms.h"
#include "repairs/RepairStore.h"
#include "database/FailureTexts.h"

using namespace tirvex;
using namespace tirvex::test;

// Lets QVariant carry the answer type, which the test data table needs for its answer column and
// for QFETCH. It must stand outside any namespace and ahead of those uses.
Q_DECLARE_METATYPE(tirvex::MsgAnswer)

namespace {
// These two texts tell a first save from an edit, so the tests use them to see which of the two
// the form believed it was doing.
const QString kSaved = QStringLiteral("تم حفظ البيانات");
const QString kEdited = QStringLiteral("تم تعديل البيانات");
// A column name cannot be bound as a parameter, so it is put into the SQL text, while the id is
// bound. Pass column names written in the tests, not input.
QVariant cardValue(qint64 id, const QString& column) {
    return db().scalar(QStringLiteral("SELECT %1 FROM Maint WHERE id = ?").arg(column), {id});
}
}  // namespace

// Follows the repair card from its number through saving, refusing and loading, and compares the
// form with the Maint and IncomeCheck rows behind it. Each test and data row gets a fresh shop
// from init, with the clock fixed and a customer whose balance nothing else has moved. Messages
// are recorded in tp, questions take the answers queued there, and the vouchers a save hands over
// are collected in ui, so a test can check what was asked and passed on as well as what was
// stored.
class TestRepairCardSave : public QObject, RepairDesk {
    Q_OBJECT
    qint64 clerk = 0, customer = 0;

    // The highest id is the card stored last, which holds as long as a test has not added another
    // one since.
    qint64 lastCard() { return sqlNumber(QStringLiteral("SELECT max(id) FROM Maint")); }

private slots:
    // The clock is set before anything is opened, so dates and times taken from it can be compared
    // exactly. Fillers are added until the highest customer id is 4, which makes Omar number 5;
    // the charging test checks that id.
    void init() {
        openShop();
        tp->clock = QDateTime(QDate(2024, 11, 6), QTime(9, 30, 15));
        clerk = signInWithEveryRight(QStringLiteral("clerk"), false);
        // Customer 5, with no other movement.
        while (sqlNumber(QStringLiteral("SELECT coalesce(max(id), 0) FROM Customers")) < 4)
            addCustomer(QStringLiteral("Filler %1").arg(sqlNumber(QStringLiteral("SELECT count(*) FROM Customers"))));
        customer = addCustomer(QStringLiteral("Omar"), QStringLiteral("0501"), true, QStringLiteral("Riyadh"));
        openDesk();
    }
    void cleanup() { closeDesk(); }

    // A new card's number is one above the highest stored, padded to seven digits, and starts at 1
    // again once the table is empty.
    void numberFollowsTheCards_data() {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<bool>("emptied");
        QTest::addColumn<QString>("next");
        QStringList fortyOne;
        // Pads with zeros to seven digits in base 10, so 41 becomes 0000041.
        for (int i = 1; i <= 41; ++i) fortyOne << QStringLiteral("%1").arg(i, 7, 10, QLatin1Char('0'));
        QTest::newRow("empty table") << QStringList{} << false << QStringLiteral("0000001");
        QTest::newRow("41 cards") << fortyOne << false << QStringLiteral("0000042");
        // One card with the highest number stands for all of them: 9999999 + 1 = 10000000, whose
        // last seven digits are 0000000.
        QTest::newRow("9,999,999 cards keep the last seven digits") << QStringList{QStringLiteral("9999999")} << false
                                                                    << QStringLiteral("0000000");
        // The same cards are stored and then deleted, so a counter that survives the deletion
        // would give 0000042 here.
        QTest::newRow("after the table is emptied") << fortyOne << true << QStringLiteral("0000001");
    }
    void numberFollowsTheCards() {
        QFETCH(QStringList, stored);
        QFETCH(bool, emptied);
        QFETCH(QString, next);
        // The cards are stored before the form opens, because the number is worked out for the new
        // card at that point.
        for (const QString& n : stored) addCard({.number = n, .customer = customer, .device = laptop, .model = dell});
        if (emptied) db().exec(QStringLiteral("DELETE FROM Maint"));
        ui->openNew();
        QCOMPARE(ui->text("ReceNotxt"), next);
        // The saved card carries the number shown, and its barcode picture encodes it.
        QCOMPARE(decodeBarcodes(ui->form->barcodeImage()), next);
    }

    // Every way out of the card asks before a change to a stored card, or what was typed into a new
    // one, is dropped: Yes stores it first (a refused save keeps the card), No drops it, Cancel keeps
    // everything on screen; a new card nobody touched goes unasked.
    void everyWayOutAsks_data() {
        // Five ways times seven rows, one untouched and three answers for each of two states, give
        // 35; the two refused saves make 37.
        QTest::addColumn<int>("way");  // exit, log-off, the menu's card, New, the list opening another
        QTest::addColumn<int>("state");  // 0 new untouched, 1 new typed, 2 stored and changed, 3 new refused
        QTest::addColumn<MsgAnswer>("answer");
        const char* ways[] = {"exit", "log-off", "menu", "new", "list"};
        for (int way = 0; way < 5; ++way) {
            // Cancel is queued although no question may come: were one asked after all, the card
            // would stay open and the row would fail.
            QTest::addRow("%s: untouched", ways[way]) << way << 0 << MsgAnswer::Cancel;
            for (int state : {1, 2})
                for (const auto& [name, answer] : {std::pair{"Yes", MsgAnswer::Yes}, {"No", MsgAnswer::No}, {"Cancel", MsgAnswer::Cancel}})
                    QTest::addRow("%s: %s, %s", ways[way], state == 1 ? "new" : "stored", name) << way << state << answer;
        }
        // Refused saves are tried on one way that closes the form and one that keeps it.
        QTest::addRow("exit: new, Yes refused") << 0 << 3 << MsgAnswer::Yes;
        QTest::addRow("new: new, Yes refused") << 3 << 3 << MsgAnswer::Yes;
    }
    // One set of checks serves all the rows. It brings the card into the wanted state, takes the
    // way out, then compares the messages, the rows and the form with what state and answer call
    // for.
    void everyWayOutAsks() {
        QFETCH(int, way);
        QFETCH(int, state);
        QFETCH(MsgAnswer, answer);
        // Stored before the card under test, so the newest row is always the test's own card
        // whenever one was saved.
        const qint64 other = addCard({.number = QStringLiteral("0000009"), .customer = customer, .device = laptop, .model = dell});
        ui->openNew();
        auto* note = ui->w<QPlainTextEdit>("Commenttxt");
        if (state == 1) ui->fillCard(QStringLiteral("Omar"), QStringLiteral("100"));
        // The card is saved first, so the note typed below is a change to a stored card.
        if (state == 2) {
            ui->fillCard(QStringLiteral("Omar"), QStringLiteral("100"));
            ui->press("SaveBut");
        }
        // In state 3 this note is all that was entered, so the save that Yes asks for lacks its
        // required fields and is refused.
        if (state != 0) {
            note->setFocus();
            QTest::keyClicks(note, QStringLiteral("Screen replaced"));
        }
        // Counted after the preparation, so the card saved for state 2 is already included.
        const qint64 cards = sqlNumber(QStringLiteral("SELECT count(*) FROM Maint"));
        // Turns null when the form is destroyed, so the checks below can ask whether it still
        // exists without touching freed memory.
        QPointer<QWidget> form = ui->form;
        tp->messages.clear();
        // Queued before the way out is taken, since the question is answered while that call runs.
        tp->answers = {answer};
        switch (way) {
        case 0: ui->press("ownerButton4"); break;
        case 1: forms().closeBusinessForms(); break;
        case 2: OpenRepairCardForm(); break;
        case 3: ui->press("NewBut"); break;
        case 4: OpenRepairCard(other); break;
        }
        // Deletes now what was marked for later deletion; processing ordinary events alone may
        // leave such objects standing.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const bool asked = state != 0, yes = asked && answer == MsgAnswer::Yes, refused = state == 3;
        if (!asked) {
            QVERIFY(tp->messages.isEmpty());
        } else {
            // The question comes first and the outcome of the save second, so the position in the
            // list also proves the order.
            QCOMPARE(tp->texts().value(0), state == 2 ? kSaveChangesQuestion : kSaveNewDocumentQuestion);
            if (yes && !refused) QCOMPARE(tp->texts().value(1), state == 2 ? kEdited : kSaved);
            // The question and the refusal, and nothing that reports a save.
            if (refused) QCOMPARE(tp->texts().size(), 2);
        }
        // Only Yes on a complete new card adds a row; a stored card is changed in place.
        QCOMPARE(sqlNumber(QStringLiteral("SELECT count(*) FROM Maint")), cards + (yes && state == 1 ? 1 : 0));
        // In state 2 the stored note is compared after each answer: No and Cancel must both leave
        // it empty, as it was first saved.
        if (state == 2 || (yes && state == 1))
            QCOMPARE(cardValue(lastCard(), QStringLiteral("Comment")).toString(),
                     yes ? QStringLiteral("Screen replaced") : QString());
        // Cancel and a refused save end alike: the form is still visible and the typed note still
        // in it.
        if (asked && (answer == MsgAnswer::Cancel || refused)) {
            QVERIFY(form && form->isVisible());
            QCOMPARE(note->toPlainText(), QStringLiteral("Screen replaced"));
        } else if (way < 2) {
            // Exit and log-off destroy the form, which may take further turns of the event loop.
            QTRY_VERIFY(!form);
        } else {
            // The other three ways reuse the form, so the same object must still be there with
            // different contents.
            QVERIFY(form);
            // A fresh card, or the one the list opened.
            if (way == 4) QCOMPARE(ui->text("ReceNotxt"), QStringLiteral("0000009"));
            else QVERIFY(note->toPlainText().isEmpty());
        }
    }

    // With cards 1 and 2 stored, a new card would be given 0000003. Saving the first one as an
    // edit must keep 0000001 and add no third row.
    void editKeepsItsNumberAfterOtherCardsWereAdded() {
        const qint64 first = addCard({.number = QStringLiteral("0000001"), .customer = customer, .device = laptop, .model = dell});
        addCard({.number = QStringLiteral("0000002"), .customer = customer, .device = laptop, .model = dell});
        ui->openNew();
        ui->openCard(first);
        QCOMPARE(ui->text("ReceNotxt"), QStringLiteral("0000001"));
        ui->type("Destxt", QStringLiteral("Changed"));
        ui->press("SaveBut");
        QCOMPARE(tp->texts().last(), kEdited);
        QCOMPARE(cardValue(first, QStringLiteral("InvNo")).toString(), QStringLiteral("0000001"));
        QCOMPARE(cardValue(first, QStringLiteral("Des")).toString(), QStringLiteral("Changed"));
        QCOMPARE(sqlNumber(QStringLiteral("SELECT count(*) FROM Maint")), qint64(2));
    }

    // Changed right after its first save, a card is saved again as an edit of that card, never as a
    // second one; leaving it with the change unsaved asks first.
    void correctionRightAfterSave_data() {
        // Both rows make the same change and differ in who starts the save, the save button or the
        // question asked on exit.
        QTest::addColumn<bool>("throughExit");
        QTest::newRow("saved") << false;
        QTest::newRow("exit, saved") << true;
    }
    void correctionRightAfterSave() {
        QFETCH(bool, throughExit);
        ui->openNew();
        ui->fillCard(QStringLiteral("Omar"), QStringLiteral("100"), QStringLiteral("30"));
        ui->press("SaveBut");
        const qint64 id = lastCard();
        auto* save = ui->w<OwnerButton>("SaveBut");
        // A finished save turns the button off, and the next keystroke turns it on again, so the
        // button shows whether something is unsaved.
        QVERIFY(!save->isEnabled());
        auto* note = ui->w<QPlainTextEdit>("Commenttxt");
        note->setFocus();
        QTest::keyClicks(note, QStringLiteral("Screen replaced"));
        QVERIFY(save->isEnabled());
        // Drops the report of the first save, so the lists compared below hold only what the
        // correction brought.
        tp->messages.clear();
        QPointer<QWidget> form = ui->form;
        if (throughExit) {
            tp->answers = {MsgAnswer::Yes};
            ui->press("ownerButton4");
            QCOMPARE(tp->texts(), (QStringList{kSaveChangesQuestion, kEdited}));
            QTRY_VERIFY(!form);
        } else {
            ui->press("SaveBut");
            QCOMPARE(tp->texts(), QStringList{kEdited});
        }
        // One row with the first number and the new note shows that the card remembered its id
        // after the first save.
        QCOMPARE(sqlNumber(QStringLiteral("SELECT count(*) FROM Maint")), qint64(1));
        QCOMPARE(cardValue(id, QStringLiteral("Comment")).toString(), QStringLiteral("Screen replaced"));
        QCOMPARE(cardValue(id, QStringLiteral("InvNo")).toString(), QStringLiteral("0000001"));
    }

    // The tick decides whether a receipt voucher is handed over; the customer is charged either
    // way.
    void costChargesTheCustomerAndThePaidCardHandsOverTheReceipt_data() {
        QTest::addColumn<bool>("ticked");
        QTest::newRow("marked paid") << true;
        QTest::newRow("not marked paid") << false;
    }
    // The cost of 100 lowers the customer's balance by 100 in both rows. The 30 paid is recorded
    // on the card, with 30 - 100 = -70 remaining, but does not reduce the charge; for a paid card
    // it goes to the voucher.
    void costChargesTheCustomerAndThePaidCardHandsOverTheReceipt() {
        QFETCH(bool, ticked);
        // Guards the preparation in init: with another id the fillers would no longer do what they
        // are there for.
        QCOMPARE(customer, qint64(5));
        // Taken before the save, so that the charge is measured as a difference and not as an
        // absolute balance.
        const Currency before = CustomerBalance(customer);
        ui->openNew();
        ui->fillCard(QStringLiteral("Omar"), QStringLiteral("100"), QStringLiteral("30"));
        if (ticked) ui->tickBox("PayedChk");
        ui->press("SaveBut");
        QVERIFY(tp->texts().contains(kSaved));
        const qint64 id = lastCard();
        // The session names the card just saved, for whatever works on it next.
        QCOMPARE(session().CurrentMaintId, id);
        QCOMPARE(cardValue(id, QStringLiteral("CustomerId")).toLongLong(), customer);
        QCOMPARE(cardValue(id, QStringLiteral("Amount")).toDouble(), 100.0);
        QCOMPARE(cardValue(id, QStringLiteral("Pay")).toDouble(), 30.0);
        QCOMPARE(cardValue(id, QStringLiteral("Rem")).toDouble(), -70.0);
        QCOMPARE(cardValue(id, QStringLiteral("CardStatus")).toInt(), 0);
        QCOMPARE(cardValue(id, QStringLiteral("Payed")).toInt(), ticked ? 1 : 0);
        QCOMPARE(cardValue(id, QStringLiteral("EmployeeId")).toLongLong(), clerk);
        QCOMPARE(cardValue(id, QStringLiteral("MTime")).toString(), QStringLiteral("09:30:15"));
        QCOMPARE(cardValue(id, QStringLiteral("ReceiveDate")).toString(), QStringLiteral("2024-11-06"));
        // The date once more as a number, year, month and day in a row: 2024, 11 and 06 give
        // 20241106.
        QCOMPARE(cardValue(id, QStringLiteral("ReceiveDateno")).toLongLong(), qint64(20241106));
        QCOMPARE(cardValue(id, QStringLiteral("InvNo")).toString(), QStringLiteral("0000001"));
        QCOMPARE((before - CustomerBalance(customer)).toString(), QStringLiteral("100.00"));
        // The card was not paid by cheque, so no cheque row may appear.
        QCOMPARE(sqlNumber(QStringLiteral("SELECT count(*) FROM IncomeCheck")), qint64(0));
        if (ticked) {
            QCOMPARE(ui->vouchers.size(), 1);
            QCOMPARE(ui->vouchers[0].kind, 1);
            QCOMPARE(ui->vouchers[0].name, QStringLiteral("Omar"));
            QCOMPARE(ui->vouchers[0].amount, QStringLiteral("30.00"));
            QCOMPARE(ui->vouchers[0].detail, QStringLiteral("بطاقة صيانة"));
        } else {
            QVERIFY(ui->vouchers.isEmpty());
        }
        // Saved means saved: print and sell on, save off; F4 now only says so.
        QVERIFY(ui->w<OwnerButton>("PrintBut")->isEnabled());
        QVERIFY(ui->w<OwnerButton>("ownerButton10")->isEnabled());
        QVERIFY(!ui->w<OwnerButton>("SaveBut")->isEnabled());
        // F4 goes through the key handling and not through the disabled button, so the form itself
        // has to refuse a second save.
        QTest::keyClick(ui->w<QLineEdit>("Amounttxt"), Qt::Key_F4);
        QCOMPARE(tp->texts().last(), QStringLiteral("من فضلك أكمل بيانات الفاتورة قبل عملية الحفظ !"));
        QCOMPARE(sqlNumber(QStringLiteral("SELECT count(*) FROM Maint")), qint64(1));

        // An edit of the paid card hands over no amount.
        if (ticked) {
            ui->openCard(id);
            ui->type("Paytxt", QStringLiteral("50"));
            ui->press("SaveBut");
            QCOMPARE(ui->vouchers.size(), 2);
            QCOMPARE(ui->vouchers[1].amount, QStringLiteral("0.00"));
            QCOMPARE(ui->vouchers[1].name, QStringLiteral("Omar"));
            QCOMPARE((before - CustomerBalance(customer)).toString(), QStringLiteral("100.00"));
        }
    }

    // Each row spoils one thing on a card that could otherwise be saved. A name that belongs to
    // nobody and the placeholder get the same message as an empty name. An empty focus column
    // means the focus is not checked, as with a missing right, where no box is at fault.
    void refusalsWriteNothing_data() {
        QTest::addColumn<QString>("spoil");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no customer name") << "name" << "من فضلك ادخل اسم العميل" << "Nametxt";
        QTest::newRow("no device type") << "device" << "من فضلك اختر نوع الجهاز" << "Devtxt";
        QTest::newRow("no model") << "model" << "من فضلك اختر موديل الجهاز" << "Modeltxt";
        QTest::newRow("no state") << "state" << "من فضلك حالة الجهاز عند الاستلام" << "Statustxt";
        QTest::newRow("no description") << "des" << "من فضلك ادخل البيان" << "Destxt";
        QTest::newRow("no problem") << "problem" << "من فضلك ادخل المشكلة المراد اصلاحها" << "Problemtxt";
        QTest::newRow("no cost") << "cost" << "من فضلك ادخل القيمة" << "Amounttxt";
        QTest::newRow("name of no customer") << "stranger" << "من فضلك ادخل اسم العميل" << "Nametxt";
        QTest::newRow("customer box on the placeholder") << "placeholder" << "من فضلك ادخل اسم العميل" << "Nametxt";
        QTest::newRow("cost beyond the currency range") << "huge" << AmountOutOfRangeMessage() << "Amounttxt";
        QTest::newRow("no right to save a new card") << "right3_1" << "عفواً ليس لديك صلاحية" << "";
        QTest::newRow("no right to save changes") << "right3_2" << "عفواً ليس لديك صلاحية" << "";
    }
    // A refusal must leave the tables, the stored card and the save button as they were, and hand
    // over no voucher. Saving a new card and saving a change have separate rights, so the second
    // is tried on a card already stored.
    void refusalsWriteNothing() {
        QFETCH(QString, spoil);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        qint64 stored = 0;
        if (spoil == QLatin1String("right3_2")) {
            stored = addCard({.customer = customer, .device = laptop, .model = dell});
            // Takes away just the right to save changes; the card can still be opened and typed
            // in.
            setRights(clerk, grantAllBut({QStringLiteral("Check3_2")}));
            ui->openNew();
            ui->openCard(stored);
            ui->type("Destxt", QStringLiteral("Changed"));
        } else {
            if (spoil == QLatin1String("right3_1")) setRights(clerk, grantAllBut({QStringLiteral("Check3_1")}));
            ui->openNew();
            ui->fillCard(QStringLiteral("Omar"), QStringLiteral("100"));
            if (spoil == QLatin1String("name")) ui->typeInList("Nametxt", QString());
            if (spoil == QLatin1String("stranger")) ui->typeInList("Nametxt", QStringLiteral("Nobody"));
            if (spoil == QLatin1String("placeholder")) ui->pick("Nametxt", 0);
            if (spoil == QLatin1String("device")) ui->pick("Devtxt", 0);
            if (spoil == QLatin1String("model")) ui->pick("Modeltxt", 0);
            if (spoil == QLatin1String("state")) ui->pick("Statustxt", 0);
            if (spoil == QLatin1String("des")) ui->type("Destxt", QString());
            if (spoil == QLatin1String("problem")) ui->typeArea("Problemtxt", QString());
            if (spoil == QLatin1String("cost")) ui->type("Amounttxt", QString());
            // Written straight into the box, because typing and then leaving it would bring up the
            // range message before the save was tried.
            if (spoil == QLatin1String("huge")) ui->w<QLineEdit>("Amounttxt")->setText(QStringLiteral("99999999999999999999"));
        }
        // Drops what the preparation may have shown, so the list must consist of the one refusal.
        tp->clear();
        // F4 in the cost box: the emptied box is not left, so it is not filled with "0.00" first.
        ui->w<QLineEdit>("Amounttxt")->setFocus();
        QTest::keyClick(ui->w<QLineEdit>("Amounttxt"), Qt::Key_F4);
        QCOMPARE(tp->texts(), QStringList{message});
        if (!focus.isEmpty()) QVERIFY2(ui->focused(focus.toLatin1().constData()), qPrintable(focus));
        QCOMPARE(sqlNumber(QStringLiteral("SELECT count(*) FROM Maint")), stored ? qint64(1) : qint64(0));
        // Laptop is the description the card was stored with, so the typed change has not reached
        // the row.
        if (stored) QCOMPARE(cardValue(stored, QStringLiteral("Des")).toString(), QStringLiteral("Laptop"));
        QVERIFY(ui->w<OwnerButton>("SaveBut")->isEnabled());
        QVERIFY(ui->vouchers.isEmpty());
    }

    // The second row makes the cheque write fail, to show that the card and its cheque are saved
    // together or not at all.
    void chequeEditReplacesOnlyTheCardsOwnRow_data() {
        QTest::addColumn<bool>("failAfterDelete");
        QTest::newRow("edit") << false;
        QTest::newRow("failure writing the cheque") << true;
    }
    // Two open cheques share the number A, one belonging to the card and one to a receipt voucher.
    // The edit may change the card's own and must leave the other, so the number alone cannot
    // decide which row is meant.
    void chequeEditReplacesOnlyTheCardsOwnRow() {
        QFETCH(bool, failAfterDelete);
        const qint64 id = addCard({.customer = customer, .device = laptop, .model = dell, .amount = 300, .pay = 300,
                                   .payed = 1, .payKind = 1, .checkNo = QStringLiteral("A"), .bank = QStringLiteral("Bank 1")});
        db().exec(QStringLiteral("INSERT INTO IncomeCheck (CheckNo, Bank, Amount, Description) VALUES "
                                 "('A', 'Bank 9', 75, 'سند قبض'), ('A', 'Bank 1', 300, 'بطاقة صيانة')"));
        ui->openNew();
        ui->openCard(id);
        // Opening the card puts the cheque number it was stored with into the session, separately
        // from the box the clerk may change.
        QCOMPARE(session().OldChequeNo, QStringLiteral("A"));
        ui->type("Amounttxt", QStringLiteral("350"));
        // The triggers refuse inserts and updates on the cheque table but let deletions through,
        // so the failure strikes even after an old row was removed. They are temporary and belong
        // to this connection.
        if (failAfterDelete)
            for (const char* write : {"INSERT", "UPDATE"})
                db().exec(QStringLiteral("CREATE TEMP TRIGGER fail_cheque_%1 BEFORE %1 ON IncomeCheck "
                                         "BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                              .arg(QLatin1String(write)));
        ui->press("SaveBut");
        // The rows are sorted by description, which puts the card's cheque ahead of the voucher's,
        // and joined into one text, so a surplus or missing row shows too.
        const QString rows = db().scalar(QStringLiteral(
            "SELECT group_concat(CheckNo || ':' || Amount || ':' || Description || ':' || Cleared, ';') FROM "
            "(SELECT * FROM IncomeCheck ORDER BY Description, Amount)")).toString();
        if (failAfterDelete) {
            // The whole save is undone: the old 300 cheque and the old card amount are back, while
            // the form keeps the typed 350.00 and can be saved again.
            QCOMPARE(tp->texts().last(), kDatabaseRefusedText);
            QCOMPARE(rows, QStringLiteral("A:300.0:بطاقة صيانة:0;A:75.0:سند قبض:0"));
            QCOMPARE(cardValue(id, QStringLiteral("Amount")).toDouble(), 300.0);
            QVERIFY(ui->w<OwnerButton>("SaveBut")->isEnabled());
            QCOMPARE(ui->text("Amounttxt"), QStringLiteral("350.00"));
        } else {
            QCOMPARE(rows, QStringLiteral("A:350.0:بطاقة صيانة:0;A:75.0:سند قبض:0"));
            QCOMPARE(cardValue(id, QStringLiteral("Amount")).toDouble(), 350.0);
        }
    }

    // Saving a card whose cheque is already cleared neither opens that row again nor adds an open
    // one beside it. A card with an empty cheque number must not take the voucher row, whose
    // number is also empty, for its own.
    void clearedChequeIsNeverReopenedAndEmptyNumberDeletesNothing() {
        const qint64 cleared = addCard({.customer = customer, .device = laptop, .model = dell, .amount = 300,
                                        .payed = 1, .payKind = 1, .checkNo = QStringLiteral("B")});
        // The first row is the card's cleared cheque; the second belongs to a voucher and has no
        // number.
        db().exec(QStringLiteral("INSERT INTO IncomeCheck (CheckNo, Amount, Description, Cleared) VALUES "
                                 "('B', 300, 'بطاقة صيانة', 1), ('', 20, 'سند قبض', 0)"));
        const qint64 blank = addCard({.number = QStringLiteral("0000002"), .customer = customer, .device = laptop,
                                      .model = dell, .amount = 40, .payed = 1, .payKind = 1});
        ui->openNew();
        ui->openCard(cleared);
        ui->press("SaveBut");
        ui->openCard(blank);
        ui->press("SaveBut");
        // In the expected text the second row begins with a colon because its number is empty:
        // nothing, then 20.0, then 0 for not cleared.
        QCOMPARE(db().scalar(QStringLiteral("SELECT group_concat(CheckNo || ':' || Amount || ':' || Cleared, ';') FROM "
                                            "(SELECT * FROM IncomeCheck ORDER BY id)")).toString(),
                 QStringLiteral("B:300.0:1;:20.0:0"));
    }

    // Each save of a card paid by cheque leaves the card one open cheque row of its own, of its
    // number now: none without a number; another card's row of the same number stays.
    void eachSaveReplacesTheCardsOwnCheque_data() {
        // The first number is what the card was stored with, the list holds what stands in the box
        // at each save, and the last text is what must be left. For A and then B the single row
        // ends as B:40.0, with no A left behind.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("numbers");  // in the number box at each save
        QTest::addColumn<QString>("rows");         // the card's rows afterwards, number:amount
        QTest::newRow("no number, three saves") << "" << QStringList{"", "", ""} << "";
        QTest::newRow("one number, three saves") << "A" << QStringList{"A", "A", "A"} << "A:40.0";
        QTest::newRow("number changed") << "A" << QStringList{"A", "B"} << "B:40.0";
        QTest::newRow("number emptied") << "A" << QStringList{"A", ""} << "";
        QTest::newRow("number given later") << "" << QStringList{"", "C", "C"} << "C:40.0";
    }
    // The card is opened afresh before each save, so each round starts from what the round before
    // stored and not from what the form remembers.
    void eachSaveReplacesTheCardsOwnCheque() {
        QFETCH(QString, stored);
        QFETCH(QStringList, numbers);
        QFETCH(QString, rows);
        // Another card paid by a cheque of the same number keeps its own row.
        const qint64 other = addCard({.number = QStringLiteral("0000009"), .customer = customer, .device = laptop,
                                      .model = dell, .amount = 75, .payed = 1, .payKind = 1, .checkNo = QStringLiteral("A")});
        db().exec(QStringLiteral("INSERT INTO IncomeCheck (CheckNo, Amount, Description) VALUES ('A', 75, 'بطاقة صيانة')"));
        const qint64 othersRow = db().lastInsertId();
        // Links the other card to its cheque by id, which is what keeps the two rows of number A
        // apart.
        db().exec(QStringLiteral("UPDATE Maint SET ChequeId = ? WHERE id = ?"), {othersRow, other});
        const qint64 id = addCard({.customer = customer, .device = laptop, .model = dell, .amount = 40, .payed = 1,
                                   .payKind = 1, .checkNo = stored, .bank = QStringLiteral("Bank 1")});
        ui->openNew();
        // Null at the start, so the first save has nothing to be compared with.
        QVariant before;
        for (const QString& number : numbers) {
            ui->openCard(id);
            ui->w<QLineEdit>("Numbertxt")->setText(number);
            tp->clear();
            ui->press("SaveBut");
            QVERIFY2(tp->texts().contains(kEdited), qPrintable(tp->texts().join(u'|')));
            // A card's own open cheque keeps its row and its id while it has a number.
            const QVariant now = cardValue(id, QStringLiteral("ChequeId"));
            // Even a changed number keeps the row: going from A to B rewrites the cheque under the
            // same id. An emptied number is left out of the comparison because the card then has
            // no cheque.
            if (!before.isNull() && !number.isEmpty()) QCOMPARE(now, before);
            before = now;
        }
        // Leaves out the other card's row, which is checked by its own amount just below.
        QCOMPARE(db().scalar(QStringLiteral("SELECT group_concat(CheckNo || ':' || Amount, ';') FROM "
                                            "(SELECT * FROM IncomeCheck WHERE id <> ? ORDER BY id)"),
                             {othersRow}).toString(),
                 rows);
        QCOMPARE(db().scalar(QStringLiteral("SELECT Amount FROM IncomeCheck WHERE id = ?"), {othersRow}).toDouble(), 75.0);
        const QVariant own = cardValue(id, QStringLiteral("ChequeId"));
        // The link and the row must agree: a card without a cheque row holds null, not the id of a
        // row that is gone.
        QCOMPARE(own.isNull(), rows.isEmpty());
        // The part before the first colon is the number, so A:40.0 gives A, and the linked row
        // must carry it.
        if (!rows.isEmpty())
            QCOMPARE(db().scalar(QStringLiteral("SELECT CheckNo FROM IncomeCheck WHERE id = ?"), {own}).toString(),
                     rows.section(u':', 0, 0));
    }

    // A card whose customer row is gone (an earlier release deleted customers with cards) opens and saves
    // as it stands, on that customer.
    void aCardSavesAgainWithItsCustomerDeleted() {
        // The customer is deleted after the card is stored and before it is opened, so the list
        // cannot offer him.
        const qint64 id = addCard({.number = QStringLiteral("0000001"), .customer = customer, .device = laptop, .model = dell});
        db().exec(QStringLiteral("DELETE FROM Customers WHERE id = ?"), {customer});
        ui->openNew();
        ui->openCard(id);
        // The name shown is made up from the kind of party and the id, since there is no row left
        // to read it from.
        QCOMPARE(ui->text("Nametxt"), StoredGonePartyName(PickedParty::Customer, customer));
        ui->type("Destxt", QStringLiteral("Changed"));
        tp->clear();
        ui->press("SaveBut");
        // The save must not ask for a customer: the id stored on the card is enough and is written
        // back unchanged.
        QCOMPARE(tp->texts().first(), kEdited);
        QCOMPARE(cardValue(id, QStringLiteral("CustomerId")).toLongLong(), customer);
        QCOMPARE(cardValue(id, QStringLiteral("Des")).toString(), QStringLiteral("Changed"));
    }

    // The card disappears after it was opened. The save must notice that there is no row to change
    // and may neither report success nor insert the card anew.
    void editOfAGoneCardIsRefused() {
        const qint64 id = addCard({.customer = customer, .device = laptop, .model = dell});
        ui->openNew();
        ui->openCard(id);
        db().exec(QStringLiteral("DELETE FROM Maint"));
        tp->clear();
        ui->press("SaveBut");
        QCOMPARE(tp->texts().size(), 1);
        // Which text is shown is left open here; it just may not be the one reporting an edit.
        QVERIFY(tp->texts().first() != kEdited);
        QCOMPARE(sqlNumber(QStringLiteral("SELECT count(*) FROM Maint")), qint64(0));
        QVERIFY(ui->w<OwnerButton>("SaveBut")->isEnabled());
    }

    // Each row stores a card with one peculiarity and checks how the form shows it.
    void loadingPutsTheStoredCardBack_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("inactive customer") << "inactive";
        QTest::newRow("deleted type") << "deletedType";
        QTest::newRow("WorkORNo 0") << "work0";
        QTest::newRow("paid by Visa") << "visa";
        QTest::newRow("paid by cheque") << "cheque";
        QTest::newRow("unpaid, cheque kind stored") << "unpaid";
    }
    void loadingPutsTheStoredCardBack() {
        QFETCH(QString, kind);
        // The common card: 1,000 paid on 1,250 leaves -250. The rows change it from here.
        StoredCard c{.customer = customer, .device = laptop, .model = dell, .amount = 1250, .pay = 1000, .rem = -250};
        const qint64 sleeper = addCustomer(QStringLiteral("Sleeper"), QStringLiteral("0599"), false, QStringLiteral("Jeddah"));
        if (kind == QLatin1String("inactive")) c.customer = sleeper;
        if (kind == QLatin1String("work0")) c.workOrNo = 0;
        // Replaces the whole record, so the amounts above are gone too. A cheque number and a bank
        // are stored although the card was not paid by cheque, to see that the form does not show
        // them.
        if (kind == QLatin1String("visa")) c = {.customer = customer, .device = laptop, .model = dell, .payed = 1, .payKind = 2,
                                                 .checkNo = QStringLiteral("X"), .bank = QStringLiteral("Y")};
        // Both rows store the same cheque details and differ only in the paid mark, which decides
        // whether they are shown.
        if (kind == QLatin1String("cheque") || kind == QLatin1String("unpaid")) {
            c.payed = kind == QLatin1String("cheque") ? 1 : 0;
            c.payKind = 1;
            c.checkNo = QStringLiteral("C-7");
            c.bank = QStringLiteral("Bank 1");
            c.checkDue = QStringLiteral("2024-12-01");
        }
        const qint64 id = addCard(c);
        // Deleted after the card was stored, so the card still points to a type that no longer
        // exists.
        if (kind == QLatin1String("deletedType")) db().exec(QStringLiteral("DELETE FROM Devices"));
        ui->openNew();
        ui->openCard(id);
        QCOMPARE(session().CurrentMaintId, id);
        QVERIFY(ui->w<OwnerButton>("PrintBut")->isEnabled());
        QVERIFY(ui->w<OwnerButton>("SaveBut")->isEnabled());
        auto* payment = ui->w<QComboBox>("Paymenttxt");
        if (kind == QLatin1String("inactive")) {
            QCOMPARE(ui->text("Nametxt"), QStringLiteral("Sleeper"));
            QCOMPARE(ui->form->customerId(), sleeper);
            // The shared choice follows the loaded card, also to a customer the list leaves out.
            QCOMPARE(session().SelectedPartyId, sleeper);
            // His address and mobile number are stored, yet the boxes stay empty for an inactive
            // customer, while the active one in the WorkORNo row has both filled in.
            QCOMPARE(ui->text("CustAddresstxt"), QString());
            QCOMPARE(ui->text("CustTeltxt"), QString());
            // The inactive customer stays the card's: the save charges him again.
            ui->press("SaveBut");
            QCOMPARE(cardValue(id, QStringLiteral("CustomerId")).toLongLong(), sleeper);
        } else if (kind == QLatin1String("deletedType")) {
            // The type cannot be found, so its list falls back to the placeholder, and without a
            // type no models are listed.
            QCOMPARE(ui->w<QComboBox>("Devtxt")->currentIndex(), 0);
            QCOMPARE(ui->items("Modeltxt"), QStringList{kChoosePlaceholder});
        } else if (kind == QLatin1String("work0")) {
            QVERIFY(ui->w<QRadioButton>("WorkOPT")->isChecked());
            // The stored numbers 1250, 1000 and -250 come back grouped and with two decimals.
            QCOMPARE(ui->text("Amounttxt"), QStringLiteral("1,250.00"));
            QCOMPARE(ui->text("Paytxt"), QStringLiteral("1,000.00"));
            QCOMPARE(ui->text("Remtxt"), QStringLiteral("-250.00"));
            QCOMPARE(ui->text("Devtxt"), QStringLiteral("Laptop"));
            QCOMPARE(ui->text("Modeltxt"), QStringLiteral("Dell"));
            QCOMPARE(ui->text("Nametxt"), QStringLiteral("Omar"));
            QCOMPARE(ui->text("CustAddresstxt"), QStringLiteral("Riyadh"));
            QCOMPARE(ui->text("CustTeltxt"), QStringLiteral("0501"));
        } else if (kind == QLatin1String("visa")) {
            QCOMPARE(payment->currentText(), QStringLiteral("فيـزا"));
            // The stored number X must not show, and the disabled box keeps a new one from being
            // typed while the card is paid this way.
            QCOMPARE(ui->text("Numbertxt"), QString());
            QVERIFY(!ui->w<QLineEdit>("Numbertxt")->isEnabled());
            // No due date was stored, so the box shows the day of the fixed clock.
            QCOMPARE(ui->w<QDateEdit>("DTCheck")->date(), QDate(2024, 11, 6));
            QCOMPARE(session().OldChequeNo, QString());
            QVERIFY(ui->w<QCheckBox>("PayedChk")->isChecked());
        } else if (kind == QLatin1String("cheque")) {
            QCOMPARE(payment->currentIndex(), 1);
            QCOMPARE(ui->text("Numbertxt"), QStringLiteral("C-7"));
            QCOMPARE(ui->text("Banktxt"), QStringLiteral("Bank 1"));
            QVERIFY(ui->w<QLineEdit>("Numbertxt")->isEnabled());
            // The stored due date, not the day of the fixed clock.
            QCOMPARE(ui->w<QDateEdit>("DTCheck")->date(), QDate(2024, 12, 1));
            QCOMPARE(session().OldChequeNo, QStringLiteral("C-7"));
        } else {
            // Without the paid mark the stored cheque kind is ignored: the payment list stands on
            // its first entry and no old cheque number is remembered.
            QCOMPARE(payment->currentIndex(), 0);
            QCOMPARE(ui->text("Numbertxt"), QString());
            QCOMPARE(session().OldChequeNo, QString());
            QVERIFY(!ui->w<QCheckBox>("PayedChk")->isChecked());
        }
        // The barcode picture of a loaded card is its own number.
        QCOMPARE(decodeBarcodes(ui->form->barcodeImage()), QStringLiteral("0000001"));
    }

    // New and closing both clear the current card and the edit mode. They differ over
    // SaleFromMaint: New sets it back to false, while closing the card leaves it true.
    void newButtonAndClosingResetTheHandOffValues() {
        const qint64 id = addCard({.customer = customer, .device = laptop, .model = dell});
        ui->openNew();
        ui->openCard(id);
        // Set by hand so that the reset has something to undo.
        session().SaleFromMaint = true;
        ui->press("NewBut");
        QCOMPARE(session().CurrentMaintId, qint64(0));
        QCOMPARE(session().MaintEditMode, 0);
        // The loaded card holds 0000001, so the fresh one is numbered 0000002.
        QCOMPARE(ui->text("ReceNotxt"), QStringLiteral("0000002"));
        // Printing and selling need a saved card, so both buttons go off along with it.
        QVERIFY(!ui->w<OwnerButton>("PrintBut")->isEnabled());
        QVERIFY(!ui->w<OwnerButton>("ownerButton10")->isEnabled());
        QCOMPARE(session().SaleFromMaint, false);
        ui->openCard(id);
        // Set again, because New cleared it, to show that closing does not.
        session().SaleFromMaint = true;
        ui->press("ownerButton4");
        QTRY_VERIFY(!forms().loaded<MaintFrm>());
        // The form has been destroyed, so the driver must not keep pointing to it when cleanup
        // runs.
        ui->form = nullptr;
        QCOMPARE(session().CurrentMaintId, qint64(0));
        QCOMPARE(session().SelectedPartyId, qint64(0));
        QCOMPARE(session().MaintEditMode, 0);
        QCOMPARE(session().SaleFromMaint, true);
    }
};

QTEST_MAIN(TestRepairCardSave)
#include "test_repair_card_save.moc"
