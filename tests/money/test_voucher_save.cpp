// The voucher save and edit worked through the forms: the refusals in their order, the rows of
// Receipt, Pays and the cheque tables, the rights, and a save that fails leaving nothing behind.
#include <optional>

#include <sqlcipher/sqlite3.h>

#include "FailingDisks.h"
#include "VoucherFixture.h"
#include "core/Amount.h"
#include "core/Currency.h"
#include "database/FailureTexts.h"
#include "money/VoucherPrefill.h"
#include "money/VoucherStore.h"
#include "core/Rights.h"
#include "money/CashDrawer.h"
#include "money/ChequeClearing.h"
#include "parties/BankBalance.h"
#include "parties/PartnerBalance.h"
#include "settings/PeriodClose.h"

using namespace tirvex;
using namespace tirvex::test;

// Needed for the VoucherBook columns, since QTest passes its data through QVariant.
Q_DECLARE_METATYPE(tirvex::VoucherBook)

namespace {
// Besides being an expected text, this decides the path in refusalsAndSaves: a row whose message
// is kSaved is checked as stored, and one with another message as refused. The texts here are
// compared whole, so a change of wording in the program must be repeated here.
const QString kSaved = QStringLiteral("تم حفظ البيانات");
const QString kChanged = QStringLiteral("تم تعديل البيانات");
const QString kNoKind = QStringLiteral("من فضلك قم باختيار نوع المتعامل معه");
// The two books word a missing party differently: the receipt rows expect this text, the payment
// rows kNoPartyP.
const QString kNoPartyR = QStringLiteral("من فضلك قم باختيار العميل أو المورد أو البنك");
const QString kNoPartyP = QStringLiteral("من فضلك قم باختيار الاسم");
const QString kNoNumber = QStringLiteral("من فضلك أدخل الرقم");
const QString kNoBank = QStringLiteral("من فضلك اختر اسم البنك");
const QString kTaken = QStringLiteral("رقم الشيك مسجل لشيك آخر لم يستحق بعد");
const QString kReceiptBook = QStringLiteral("Receipt");

// Table names cannot be bound as SQL parameters, so this name and the one from cheques() are
// spliced into the statements with arg().
QString table(VoucherBook b) { return b == VoucherBook::Receipt ? QStringLiteral("Receipt") : QStringLiteral("Pays"); }
QString cheques(VoucherBook b) {
    return b == VoucherBook::Receipt ? QStringLiteral("IncomeCheck") : QStringLiteral("OutcomeCheck");
}
}  // namespace

// Each test starts on a new folder and database with one clerk, one customer, one bank, one
// expense item and one partner account. Most work through the form: open, fill, press save, then
// compare the messages shown and the stored rows. Refusals are proved by dump() being equal before
// and after, so the dump has to be taken before the save and after the test's own SQL. The clock
// and the current staff member are set by the test, which makes stored times and user ids
// predictable.
class TestVoucherSave : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    // Owned by platform and renewed in init; it must not be used after cleanup.
    TestPlatform* tp = nullptr;
    VoucherDriver ui;
    // Row ids from the current database. init sets them again for each data row, so a _data
    // function, which runs before init, cannot use them.
    qint64 clerk = 0, nour = 0, riyad = 0, item = 0, account = 0;

    // The whole state of the voucher tables, to compare before and after a refused save.
    QString dump() {
        // SELECT * takes in the ids, times and user columns, so a row deleted and inserted again
        // with the same content would show as a change if its id moved. A null and an empty text
        // look alike here, because both turn into an empty cell.
        QString out;
        for (const char* t : {"Receipt", "Pays", "IncomeCheck", "OutcomeCheck"}) {
            Query q = db().query(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(t)));
            while (q.next()) {
                out += QLatin1String(t);
                for (int c = 0; c < q.columnCount(); ++c) out += u'|' + q.value(c).toString();
                out += u'\n';
            }
        }
        return out;
    }
    // The number is bound, but column is spliced into the SQL, so pass it a literal column name.
    QVariant voucher(VoucherBook b, const QString& no, const char* column) {
        return db().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE ReceNo = ?").arg(QLatin1String(column), table(b)), {no});
    }
    // Fills the form the way a user does: kind, name, amount, pay kind, number, bank, detail.
    void fill(int kind, const QString& name, int pay, const QString& number, const QString& bank,
              const QString& amount = QStringLiteral("150"), const QString& detail = QStringLiteral("دفعة")) {
        ui.pick("Custkindtxt", kind);
        // An empty name or bank means the box is not touched and keeps what it holds. The number,
        // by contrast, is typed even when empty, which clears it.
        if (!name.isEmpty()) ui.type("CustNametxt", name);
        ui.type("Amounttxt", amount);
        ui.pick("Paymenttxt", pay);
        ui.type("Numbertxt", number);
        if (!bank.isEmpty()) ui.pickText("Banktxt", bank);
        ui.type("Detailtxt", detail);
    }
    // Replaces the clerk's rights with just these and makes the clerk the current user, which is
    // the user whose rights a save is judged by.
    void grant(const QStringList& rights) {
        setRights(clerk, grantOnly(rights));
        session().CurrentStaffId = clerk;
    }

private slots:
    // Runs once, ahead of the first init, so the fault layer is in place before a test database is
    // opened. failingSaveWritesNothing checks that its connection goes through it.
    void initTestCase() { installDiskFaults(); }
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        // The expected dates and times come from this moment: 2026-03-14, 20260314 as a number,
        // and 10:20:30.
        tp->clock = QDateTime(QDate(2026, 3, 14), QTime(10, 20, 30));
        clerk = addStaff(QStringLiteral("clerk"));
        // In both books the right ending in _1 covers a new voucher and the one ending in _2 an
        // edit. The tests that need less set their own.
        grant({QStringLiteral("CheckRece_1"), QStringLiteral("CheckRece_2"), QStringLiteral("CheckPay_1"),
               QStringLiteral("CheckPay_2")});
        nour = addCustomer(QStringLiteral("Nour"));
        riyad = addBank(QStringLiteral("Riyad Bank"));
        item = addExpenseItem(QStringLiteral("Rent"));
        account = addAccount(QStringLiteral("Partner A"));
        // The pickers belong to the class, not to a form, so what one test puts there would reach
        // the next.
        VoucherFrm::pickers() = {};
    }
    void cleanup() {
        ui.close();
        // The edit mode is kept in the session and survives the form. A test that stops in the
        // middle of an edit would otherwise leave -1 behind, and the next new voucher would start
        // as an edit.
        session().VoucherEditMode = 0;
        platform.reset();
        folder.reset();
    }

    void refusalsAndSaves_data() {
        QTest::addColumn<VoucherBook>("book");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("pay");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("bank");
        QTest::addColumn<QString>("message");
        // -1 means the id of nour and -3 the id of item. Those ids are not known yet when this
        // table is built; the test puts them in. Other values are compared as they are.
        QTest::addColumn<qint64>("custId");  // of the saved row
        const auto R = VoucherBook::Receipt, P = VoucherBook::Payment;
        const QString bank = QStringLiteral("Riyad Bank"), none;
        QTest::newRow("no kind") << R << 0 << none << 0 << none << none << kNoKind << qint64(0);
        QTest::newRow("customer not chosen") << R << 1 << none << 0 << none << none << kNoPartyR << qint64(0);
        // The customer is stored as "Nour", so a name that differs only in case counts as no
        // choice.
        QTest::newRow("name matching nobody") << R << 1 << QStringLiteral("nour") << 0 << none << none << kNoPartyR << qint64(0);
        QTest::newRow("expense item not chosen") << P << 3 << none << 0 << none << none << kNoPartyP << qint64(0);
        // Number and bank are both missing and just the number is asked for, which fixes the order
        // of the two checks.
        QTest::newRow("cheque without number, before the bank")
            << R << 1 << QStringLiteral("Nour") << 1 << none << none << kNoNumber << qint64(0);
        QTest::newRow("cheque without bank") << P << 1 << QStringLiteral("Nour") << 1 << QStringLiteral("77") << none << kNoBank << qint64(0);
        // The number is missing here as well, yet the bank is what is asked for: pay kind 2 needs
        // no number. The saved row "electronic with bank, no number" confirms it.
        QTest::newRow("electronic without bank") << R << 1 << QStringLiteral("Nour") << 2 << none << none << kNoBank << qint64(0);
        QTest::newRow("deposit without bank") << R << 1 << QStringLiteral("Nour") << 3 << QStringLiteral("5") << none << kNoBank << qint64(0);
        // A kind 3 receipt paid in cash needs neither party, number nor bank, so the amount is the
        // one thing left to refuse.
        QTest::newRow("amount beyond the currency range")
            << R << 3 << none << 0 << none << none << AmountOutOfRangeMessage() << qint64(0);
        // The typed name matches no record and is no obstacle: this kind is stored with party 0. A
        // partner voucher without an account, in the next row, is accepted with 0 too.
        QTest::newRow("revenue without a party") << R << 3 << QStringLiteral("anyone") << 0 << none << none << kSaved << qint64(0);
        QTest::newRow("partner without an account") << P << 5 << none << 0 << none << none << kSaved << qint64(0);
        QTest::newRow("customer cash") << R << 1 << QStringLiteral("Nour") << 0 << none << none << kSaved << qint64(-1);
        QTest::newRow("electronic with bank, no number") << P << 1 << QStringLiteral("Nour") << 2 << none << bank << kSaved << qint64(-1);
        QTest::newRow("expense item") << P << 3 << QStringLiteral("Rent") << 0 << none << none << kSaved << qint64(-3);
    }
    void refusalsAndSaves() {
        QFETCH(VoucherBook, book);
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(int, pay);
        QFETCH(QString, number);
        QFETCH(QString, bank);
        QFETCH(QString, message);
        QFETCH(qint64, custId);
        ui.open(book);
        // Taken once the form is open, so the comparison covers the save alone.
        const QString before = dump();
        // The table has no amount column. The row that expects the range message gets a 17-digit
        // amount, the others 150.
        const bool huge = message == AmountOutOfRangeMessage();
        fill(kind, name, pay, number, bank, huge ? QStringLiteral("99999999999999999") : QStringLiteral("150"));
        ui.press("SaveBut");
        QCOMPARE(tp->texts(), QStringList{message});
        if (message != kSaved) {
            QCOMPARE(tp->last().icon, MsgIcon::Critical);
            QCOMPARE(dump(), before);
            // The form stays open with what was typed.
            QVERIFY(ui.form->isVisible());
            // The box reformats an amount it can take, so 150 reads back as 150.00. The one out of
            // range stays exactly as typed, so the user can correct it.
            QCOMPARE(ui.text("Amounttxt"), huge ? QStringLiteral("99999999999999999") : QStringLiteral("150.00"));
            QCOMPARE(ui.text("Detailtxt"), QStringLiteral("دفعة"));
            return;
        }
        QCOMPARE(tp->last().icon, MsgIcon::Information);
        // A successful save closes the form, but it may go only when events are processed, so the
        // check repeats while the event loop runs.
        QTRY_VERIFY(!forms().loaded<ReceFrm>() && !forms().loaded<PayFrm>());
        const QString no = QStringLiteral("0000001");
        // For "customer cash" -1 becomes nour's id, for "expense item" -3 becomes item's, and a 0
        // stays 0.
        const qint64 expected = custId == -1 ? nour : custId == -3 ? item : custId;
        QCOMPARE(voucher(book, no, "CustKind").toInt(), kind);
        QCOMPARE(voucher(book, no, "CustID").toLongLong(), expected);
        QCOMPARE(voucher(book, no, "PayKind").toInt(), pay);
        QCOMPARE(voucher(book, no, "Amount").toDouble(), 150.0);
        QCOMPARE(voucher(book, no, "Detail").toString(), QStringLiteral("دفعة"));
        // A voucher without a bank stores the prompt of the list, not a null or an empty text.
        QCOMPARE(voucher(book, no, "Bank").toString(), bank.isEmpty() ? QStringLiteral("-- اختر --") : bank);
        QCOMPARE(voucher(book, no, "ReceDate").toString(), QStringLiteral("2026-03-14"));
        QCOMPARE(voucher(book, no, "ReceDateNo").toLongLong(), 20260314);
        // The due date was not touched and is stored even for a cash voucher, as the voucher's own
        // day. The number is year, month and day run together: 2026, 03, 14 gives 20260314.
        QCOMPARE(voucher(book, no, "CheckDueNo").toLongLong(), 20260314);
        // The time column has a different name in each table.
        QCOMPARE(voucher(book, no, book == VoucherBook::Receipt ? "RTime" : "PTime").toString(), QStringLiteral("10:20:30"));
        QCOMPARE(voucher(book, no, "Employee_ID").toLongLong(), clerk);
        // None of the saved rows in the table pays by cheque (pay kind 1), so the cheque table
        // must stay empty.
        QCOMPARE(scalarInt(QStringLiteral("SELECT COUNT(*) FROM %1").arg(cheques(book))), 0);
    }

    void chequeVoucherAndItsEdits_data() {
        QTest::addColumn<VoucherBook>("book");
        QTest::addColumn<QString>("origin");
        // origin is the text expected in the cheque row's Description, which tells which kind of
        // voucher the cheque came from.
        QTest::newRow("receipt") << VoucherBook::Receipt << QStringLiteral("سند قبض");
        QTest::newRow("payment") << VoucherBook::Payment << QStringLiteral("سند صرف");
    }
    void chequeVoucherAndItsEdits() {
        QFETCH(VoucherBook, book);
        QFETCH(QString, origin);
        const QString chequeTable = cheques(book);
        // Another voucher's cheque and a document's cheque of the same table stay untouched throughout.
        db().exec(QStringLiteral("INSERT INTO %1 (CheckNo, Bank, Amount, Description) VALUES ('900', 'X', 5, 'مشتريات')")
                      .arg(chequeTable));
        ui.open(book);
        fill(1, QStringLiteral("Nour"), 1, QStringLiteral("A-100"), QStringLiteral("Riyad Bank"), QStringLiteral("1234.5"));
        // fill() has no due date, so it is set separately and must come before the save. A day
        // other than the voucher's shows that the two dates are kept apart.
        ui.w<QDateEdit>("DTCheck")->setDate(QDate(2026, 5, 1));
        ui.press("SaveBut");
        QCOMPARE(tp->texts(), QStringList{kSaved});
        const QString no = QStringLiteral("0000001");
        // Returns the cheque rows other than 900 as text, in id order. Comparing the whole list
        // checks the values and the number of rows at once, so a leftover old cheque fails it.
        auto chequeRows = [&] {
            QStringList rows;
            Query q = db().query(QStringLiteral("SELECT CheckNo, Bank, CheckDue, CheckDueNo, Amount, Description, Cleared "
                                                "FROM %1 WHERE CheckNo <> '900' ORDER BY id")
                                     .arg(chequeTable));
            while (q.next()) {
                QStringList cells;
                for (int c = 0; c < 7; ++c) cells << q.value(c).toString();
                rows << cells.join(u'|');
            }
            return rows;
        };
        // The 0 at the end is Cleared: a new cheque starts open. The due date stands twice, as
        // 2026-05-01 and as 20260501.
        QCOMPARE(chequeRows(), QStringList{QStringLiteral("A-100|Riyad Bank|2026-05-01|20260501|1234.5|%1|0").arg(origin)});
        QCOMPARE(voucher(book, no, "CheckNo").toString(), QStringLiteral("A-100"));

        // An edit that changes the number, due date and amount: one row, the new number, open.
        tp->clock = QDateTime(QDate(2026, 3, 15), QTime(9, 0, 0));
        ui.open(book);
        QVERIFY(ui.form->LoadStored(no));
        // Loading switches the session to edit mode, so the save updates this voucher and does not
        // add one.
        QCOMPARE(session().VoucherEditMode, -1);
        // The stored cheque number is remembered at loading, because the box is about to be
        // overwritten with A-200.
        QCOMPARE(session().OldChequeNo, QStringLiteral("A-100"));
        QVERIFY(ui.enabled("PrintBut"));
        QCOMPARE(ui.text("CustNametxt"), QStringLiteral("Nour"));
        QCOMPARE(ui.text("Amounttxt"), QStringLiteral("1,234.50"));
        ui.type("Numbertxt", QStringLiteral("A-200"));
        ui.type("Amounttxt", QStringLiteral("99"));
        ui.w<QDateEdit>("DTCheck")->setDate(QDate(2026, 6, 2));
        // The earlier messages are dropped so that texts() holds just what the next save says.
        tp->clear();
        ui.press("SaveBut");
        QCOMPARE(tp->texts(), QStringList{kChanged});
        // A finished edit resets the mode, so the next save is not taken for an edit of the same
        // voucher.
        QCOMPARE(session().VoucherEditMode, 0);
        QCOMPARE(chequeRows(), QStringList{QStringLiteral("A-200|Riyad Bank|2026-06-02|20260602|99|%1|0").arg(origin)});
        // A real change also moves the voucher's time to that of the edit, 09:00 on the next day.
        QCOMPARE(voucher(book, no, book == VoucherBook::Receipt ? "RTime" : "PTime").toString(), QStringLiteral("09:00:00"));
        QCOMPARE(scalarInt(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table(book))), 1);

        // An edit to cash removes the voucher's cheque row.
        ui.open(book);
        QVERIFY(ui.form->LoadStored(no));
        ui.pick("Paymenttxt", 0);
        tp->clear();
        ui.press("SaveBut");
        QCOMPARE(tp->texts(), QStringList{kChanged});
        QCOMPARE(chequeRows(), QStringList{});
        QCOMPARE(voucher(book, no, "PayKind").toInt(), 0);
        // The link has to go together with the cheque row, or the voucher would point at a cheque
        // that no longer exists.
        QVERIFY(voucher(book, no, "ChequeId").isNull());
        QCOMPARE(scalarInt(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CheckNo = '900'").arg(chequeTable)), 1);

        // And back to a cheque: one row again.
        ui.open(book);
        QVERIFY(ui.form->LoadStored(no));
        ui.pick("Paymenttxt", 1);
        tp->clear();
        ui.press("SaveBut");
        QCOMPARE(tp->texts(), QStringList{kChanged});
        QCOMPARE(chequeRows().size(), 1);
    }

    // A cheque voucher reopened and saved with nothing changed, by another user at another time, changes
    // no stored row; an edit keeps its cheque's id and, once cleared, its link and pay kind.
    void aVoucherSavedAgainAsItStands_data() {
        QTest::addColumn<VoucherBook>("book");
        QTest::addColumn<bool>("cleared");
        // The pay kind as the form shows it after loading. An open cheque reads the same in both
        // books; a cleared one reads as cash on a receipt and as a matured cheque on a payment.
        QTest::addColumn<QString>("shownPay");
        QTest::newRow("receipt, open cheque") << VoucherBook::Receipt << false << QStringLiteral("شيك");
        QTest::newRow("payment, open cheque") << VoucherBook::Payment << false << QStringLiteral("شيك");
        QTest::newRow("receipt, cleared cheque") << VoucherBook::Receipt << true << QStringLiteral("نقدي");
        QTest::newRow("payment, cleared cheque") << VoucherBook::Payment << true << QStringLiteral("شيك مستحق");
    }
    void aVoucherSavedAgainAsItStands() {
        QFETCH(VoucherBook, book);
        QFETCH(bool, cleared);
        QFETCH(QString, shownPay);
        ui.open(book);
        // An amount of more than two decimals, as an earlier release or the clearing could store it.
        fill(1, QStringLiteral("Nour"), PayCheque, QStringLiteral("A-7"), QStringLiteral("Riyad Bank"), QStringLiteral("250"));
        ui.press("SaveBut");
        QCOMPARE(tp->texts(), QStringList{kSaved});
        const QString no = QStringLiteral("0000001");
        // The form shows two decimals, so a save that took the amount from the box would write 250
        // and lose the 0.0049. Voucher and cheque get the same value, as a save would give them.
        db().exec(QStringLiteral("UPDATE %1 SET Amount = 250.0049 WHERE ReceNo = ?").arg(table(book)), {no});
        db().exec(QStringLiteral("UPDATE %1 SET Amount = 250.0049").arg(cheques(book)));
        const qint64 cheque = voucher(book, no, "ChequeId").toLongLong();
        QVERIFY(cheque != 0);
        if (cleared) QCOMPARE(ClearCheque(db(), book, cheque), ClearOutcome::Cleared);
        // Read after the clearing, since that may change the pay kind; the later edit must keep
        // this value. The dump below is taken at this point for the same reason.
        const int payKind = voucher(book, no, "PayKind").toInt();
        const QString before = dump();

        // The user and the clock both differ from the first save. If the unchanged save wrote the
        // row anyway, the new Employee_ID or time would show in the dump.
        const qint64 other = addStaff(QStringLiteral("other"));
        setRights(other, grantAllBut({}));
        session().CurrentStaffId = other;
        tp->clock = QDateTime(QDate(2026, 3, 20), QTime(16, 45, 0));
        ui.open(book);
        QVERIFY(ui.form->LoadStored(no));
        QCOMPARE(ui.text("Paymenttxt"), shownPay);
        tp->clear();
        ui.press("SaveBut");
        QCOMPARE(tp->texts(), QStringList{kChanged});
        // The user is told the data was changed, yet no cell of the four tables may differ, ids
        // included.
        QCOMPARE(dump(), before);

        // A change of its detail: the cheque keeps its row, and the voucher its link and pay kind.
        ui.open(book);
        QVERIFY(ui.form->LoadStored(no));
        ui.type("Detailtxt", QStringLiteral("تصحيح"));
        tp->clear();
        ui.press("SaveBut");
        QCOMPARE(tp->texts(), QStringList{kChanged});
        QCOMPARE(voucher(book, no, "Detail").toString(), QStringLiteral("تصحيح"));
        QCOMPARE(voucher(book, no, "ChequeId").toLongLong(), cheque);
        QCOMPARE(voucher(book, no, "PayKind").toInt(), payKind);
        // Only the detail was edited, so the amount must not be rounded to what the box shows.
        QCOMPARE(voucher(book, no, "Amount").toDouble(), 250.0049);
        QCOMPARE(scalarInt(QStringLiteral("SELECT count(*) FROM %1").arg(cheques(book))), 1);
        // The same id means the cheque's row was kept or updated in place, not deleted and
        // inserted again, so the voucher's ChequeId still leads to it.
        QCOMPARE(scalarInt(QStringLiteral("SELECT id FROM %1").arg(cheques(book))), cheque);
        QCOMPARE(scalarInt(QStringLiteral("SELECT Cleared FROM %1").arg(cheques(book))), cleared ? 1 : 0);
        // A new voucher is offered no cleared cheque to pick.
        ui.open(book);
        QVERIFY(ui.form->LoadStored(no));
        ui.press("NewBut");
        // The four entries are pay kinds 0 to 3. What a loaded cleared cheque displays must not
        // remain as a choice for the new voucher.
        QCOMPARE(ui.entries("Paymenttxt").size(), 4);
    }

    // An edited voucher keeps the bank it was stored with, also one the master no longer lists or
    // lists twice, until the user picks another.
    void anEditKeepsTheStoredBank_data() {
        QTest::addColumn<int>("pay");
        QTest::addColumn<QString>("master");  // what becomes of the bank's row: gone, twice, kept
        QTest::addColumn<QString>("picked");  // the bank picked in the edit; empty: none
        QTest::addColumn<QString>("stored");
        const QString bank = QStringLiteral("Riyad Bank");
        QTest::newRow("deposit, bank gone") << 3 << "gone" << QString() << bank;
        QTest::newRow("cheque, bank gone") << 1 << "gone" << QString() << bank;
        // Pay kind 4 is what a voucher carries once its cheque is cleared.
        QTest::newRow("cleared cheque, bank gone") << 4 << "gone" << QString() << bank;
        QTest::newRow("deposit, bank of a name listed twice") << 3 << "twice" << QString() << bank;
        QTest::newRow("deposit, bank gone, another picked") << 3 << "gone" << QStringLiteral("Alpha") << QStringLiteral("Alpha");
    }
    void anEditKeepsTheStoredBank() {
        QFETCH(int, pay);
        QFETCH(QString, master);
        QFETCH(QString, picked);
        QFETCH(QString, stored);
        addBank(QStringLiteral("Alpha"));
        const VoucherBook book = VoucherBook::Receipt;
        ui.open(book);
        // Read before the save, because the form is closed by it and the number is needed to find
        // the row.
        const QString no = ui.text("ReceNotxt");
        // Pay kind 4 cannot be picked from the list, so that row is saved as an open cheque (1)
        // and then set to 4 by SQL.
        fill(1, QStringLiteral("Nour"), pay == 4 ? 1 : pay, QStringLiteral("77"), QStringLiteral("Riyad Bank"));
        ui.press("SaveBut");
        QCOMPARE(voucher(book, no, "Bank").toString(), QStringLiteral("Riyad Bank"));
        // A cleared cheque's voucher carries the pay kind that has no entry.
        if (pay == 4) db().exec(QStringLiteral("UPDATE Receipt SET PayKind = 4 WHERE ReceNo = ?"), {no});
        // The list of banks changes between the save and the reopening, so the loaded voucher
        // names a bank that the list no longer has, or has twice.
        if (master == QLatin1String("gone")) db().exec(QStringLiteral("DELETE FROM Banks WHERE id = ?"), {riyad});
        if (master == QLatin1String("twice")) addBank(QStringLiteral("Riyad Bank"));
        ui.open(book);
        QVERIFY(ui.form->LoadStored(no));
        // The stored name has to be shown even if the list lacks it; saving reads the form, so an
        // empty box would lose the bank.
        QCOMPARE(ui.text("Banktxt"), QStringLiteral("Riyad Bank"));
        if (!picked.isEmpty()) ui.pickText("Banktxt", picked);
        tp->clear();
        ui.press("SaveBut");
        QCOMPARE(tp->texts(), QStringList{kChanged});
        QCOMPARE(voucher(book, no, "Bank").toString(), stored);
        QCOMPARE(voucher(book, no, "PayKind").toInt(), pay);
        // A new voucher lists only the master's banks.
        ui.open(book);
        ui.form->NewBut_Click();
        // findText gives -1 for a missing entry. A deleted bank that was shown for the loaded
        // voucher must be off the list again, while the one listed twice is still found.
        QCOMPARE(ui.w<QComboBox>("Banktxt")->findText(QStringLiteral("Riyad Bank")) >= 0, master != QLatin1String("gone"));
    }

    // The store keeps a voucher's amount, and its cheque row's, to the ten-thousandth, as the
    // drawer and the balances sum it, on a new voucher and on an edit alike.
    void storedAmountsToTheTenThousandth_data() {
        QTest::addColumn<VoucherBook>("book");
        QTest::addColumn<double>("typed");
        QTest::addColumn<double>("stored");
        // The fourth decimal is rounded, not cut: 100.123456 becomes 100.1235 and 2.000051 becomes
        // 2.0001. 0.00004 is less than half a ten-thousandth and ends as 0.
        QTest::newRow("receipt, six decimals") << VoucherBook::Receipt << 100.123456 << 100.1235;
        QTest::newRow("payment, past a half") << VoucherBook::Payment << 2.000051 << 2.0001;
        QTest::newRow("receipt, below a unit") << VoucherBook::Receipt << 0.00004 << 0.0;
        QTest::newRow("payment, whole") << VoucherBook::Payment << 1500.0 << 1500.0;
    }
    void storedAmountsToTheTenThousandth() {
        QFETCH(VoucherBook, book);
        QFETCH(double, typed);
        QFETCH(double, stored);
        // Goes straight to the store without a form, whose amount box would show just two
        // decimals. Paying by cheque makes one insert fill both tables.
        Voucher v;
        v.number = NextVoucherNumber(db(), book);
        v.date = QDate(2026, 3, 14);
        v.custKind = 1;
        v.custId = nour;
        v.payKind = PayCheque;
        v.chequeNo = QStringLiteral("91");
        v.bank = QStringLiteral("Riyad Bank");
        v.due = v.date;
        v.amount = typed;
        QCOMPARE(InsertVoucher(db(), book, v, QTime(9, 0)), VoucherSaveResult::Saved);
        QCOMPARE(voucher(book, v.number, "Amount").toDouble(), stored);
        QCOMPARE(db().scalar(QStringLiteral("SELECT Amount FROM %1").arg(cheques(book))).toDouble(), stored);
        // Twice what was typed, not twice what was stored: 200.246912 gives 200.2469, whereas
        // doubling the rounded 100.1235 would give 200.2470. An edit that worked from the stored
        // value would fail here.
        v.amount = typed * 2;
        QCOMPARE(UpdateVoucher(db(), book, v, QTime(9, 5)), VoucherSaveResult::Saved);
        QCOMPARE(voucher(book, v.number, "Amount").toDouble(), Currency::fromDouble(typed * 2).toDouble());
        QCOMPARE(db().scalar(QStringLiteral("SELECT Amount FROM %1").arg(cheques(book))).toDouble(),
                 Currency::fromDouble(typed * 2).toDouble());
    }

    // The open cheque 55 is of another bank and did not come from a voucher, and still blocks the
    // number. The number alone decides, among cheques not yet cleared in that table.
    void openChequeNumberIsNotTakenTwice() {
        db().exec(QStringLiteral("INSERT INTO IncomeCheck (CheckNo, Bank, Amount, Description) VALUES ('55', 'X', 5, 'بطاقة صيانة')"));
        ui.open(VoucherBook::Receipt);
        const QString before = dump();
        fill(1, QStringLiteral("Nour"), 1, QStringLiteral("55"), QStringLiteral("Riyad Bank"));
        ui.press("SaveBut");
        QCOMPARE(tp->texts(), QStringList{kTaken});
        QCOMPARE(dump(), before);
        QCOMPARE(ui.text("Numbertxt"), QStringLiteral("55"));
        // Once that cheque is cleared its number is free again.
        db().exec(QStringLiteral("UPDATE IncomeCheck SET Cleared = 1"));
        tp->clear();
        // The refused form is used again without retyping, so the refusal must have left it
        // complete.
        ui.press("SaveBut");
        QCOMPARE(tp->texts(), QStringList{kSaved});
    }

    // The engine refuses the voucher row after the cheque row went in, or the disk is full when the
    // save is written: neither row stays, and the person is told in our words.
    void failingSaveWritesNothing_data() {
        QTest::addColumn<bool>("diskFull");
        QTest::addColumn<QString>("told");
        QTest::newRow("voucher row refused") << false << kDatabaseRefusedText;
        QTest::newRow("disk full") << true << kDiskFullText;
    }
    void failingSaveWritesNothing() {
        QFETCH(bool, diskFull);
        QFETCH(QString, told);
        // The trigger fires on the voucher row and aborts with the words "disk full", yet the row
        // expects the general refusal text. The message must therefore come from the kind of error
        // and not from its wording.
        if (!diskFull)
            db().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Receipt BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        ui.open(VoucherBook::Receipt);
        const QString before = dump();
        fill(1, QStringLiteral("Nour"), 1, QStringLiteral("C-1"), QStringLiteral("Riyad Bank"));
        {
            // The fault lasts as long as this object. The block ends right after the click, so the
            // checks below read a disk that works again.
            std::optional<DiskFault> full;
            if (diskFull) {
                // If the connection bypassed the fault layer, the simulated full disk would have
                // no effect and the save would simply succeed.
                QVERIFY(throughDiskFaults(db().handle()));
                full.emplace(SQLITE_FULL);
            }
            ui.press("SaveBut");
        }
        QCOMPARE(tp->messages.size(), 1);
        QCOMPARE(tp->last().text, told);
        QVERIFY(isOurWords(tp->last().text));
        QCOMPARE(tp->last().icon, MsgIcon::Critical);
        // The cheque row may already have been written when the failure came, so equality here
        // means that it was rolled back together with the voucher.
        QCOMPARE(dump(), before);
        QVERIFY(ui.form->isVisible());
        QCOMPARE(ui.text("Numbertxt"), QStringLiteral("C-1"));
        QCOMPARE(ui.text("CustNametxt"), QStringLiteral("Nour"));
        // The chosen party must survive the failure. Otherwise a second click would be refused for
        // a missing party although its name still stands in the box.
        QCOMPARE(session().SelectedPartyId, nour);
        // Only this row can be tried again, because in the other one the trigger stays in the
        // database and would refuse once more.
        if (diskFull) {
            // With room on the disk again, the same form saves what was typed.
            ui.press("SaveBut");
            QCOMPARE(tp->last().text, kSaved);
            // Exactly one voucher and one cheque: the failed attempt left nothing that the second
            // one could double.
            QCOMPARE(scalarInt(QStringLiteral("SELECT count(*) FROM Receipt WHERE CustID = ?"), {nour}), 1);
            QCOMPARE(scalarInt(QStringLiteral("SELECT count(*) FROM IncomeCheck WHERE CheckNo = 'C-1'")), 1);
        }
    }

    void storedNumberIsNeverReused() {
        ui.open(VoucherBook::Payment);
        QCOMPARE(ui.text("ReceNotxt"), QStringLiteral("0000001"));
        // Another desk saved under the number this form shows.
        db().exec(QStringLiteral("INSERT INTO Pays (ReceNo, CustKind, CustID, Amount) VALUES ('0000001', 1, ?, 7)"), {nour});
        fill(1, QStringLiteral("Nour"), 0, QString(), QString());
        ui.press("SaveBut");
        // The save moves on to the next free number by itself and says no more than that it saved.
        QCOMPARE(tp->texts(), QStringList{kSaved});
        // The other desk's voucher keeps its 7 under 0000001, and this one goes in as 0000002 with
        // 150. An overwrite would show 150 in the first.
        QCOMPARE(voucher(VoucherBook::Payment, QStringLiteral("0000001"), "Amount").toDouble(), 7.0);
        QCOMPARE(voucher(VoucherBook::Payment, QStringLiteral("0000002"), "Amount").toDouble(), 150.0);
    }

    void loadedVoucherKeepsWhatItWasNotChanged() {
        // A cleared cheque payment (pay kind 4) and a partner voucher with its account.
        db().exec(QStringLiteral("INSERT INTO Pays (ReceNo, ReceDate, CustKind, CustID, PayKind, CheckNo, Bank, CheckDue, "
                                 "Amount, Detail) VALUES ('0000001', '2026-01-02', 1, ?, 4, '8', 'Riyad Bank', '2026-01-09', "
                                 "40, 'استحقاق شيك رقم 8')"),
                  {nour});
        db().exec(QStringLiteral("INSERT INTO Pays (ReceNo, ReceDate, CustKind, CustID, PayKind, Bank, CheckDue, Amount) "
                                 "VALUES ('0000002', '2026-01-03', 5, ?, 0, '-- اختر --', '2026-01-03', 60)"),
                  {account});
        for (const char* no : {"0000001", "0000002"}) {
            ui.open(VoucherBook::Payment);
            QVERIFY(ui.form->LoadStored(QLatin1String(no)));
            ui.type("Detailtxt", QStringLiteral("edited"));
            tp->clear();
            ui.press("SaveBut");
            QCOMPARE(tp->texts(), QStringList{kChanged});
        }
        // Pay kind 4 has no entry a user could pick, so the save must carry it over from the
        // stored voucher instead of reading it from the list.
        QCOMPARE(voucher(VoucherBook::Payment, QStringLiteral("0000001"), "PayKind").toInt(), 4);
        QCOMPARE(voucher(VoucherBook::Payment, QStringLiteral("0000001"), "CustID").toLongLong(), nour);
        QCOMPARE(voucher(VoucherBook::Payment, QStringLiteral("0000002"), "CustID").toLongLong(), account);
        // Voucher 0000001 was inserted without a cheque row. Saving it must not create one, as pay
        // kind 4 is no longer an open cheque.
        QCOMPARE(scalarInt(QStringLiteral("SELECT COUNT(*) FROM OutcomeCheck")), 0);
    }

    // A party deleted after it was chosen (or offered by a document's save) is refused by name at a
    // new voucher's save; a stored voucher keeps the party it was stored with.
    void aGonePartyIsRefusedByName_data() {
        QTest::addColumn<VoucherBook>("book");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<QString>("message");
        const auto R = VoucherBook::Receipt, P = VoucherBook::Payment;
        // The characters U+2068 and U+2069 isolate the name, so that Latin letters do not upset
        // the order of the Arabic sentence around them. They are part of the compared text. A
        // customer has a message of its own; the bank and the expense item share another.
        QTest::newRow("customer offered by a sale")
            << R << 1 << "Nour" << true << QStringLiteral("العميل \u2068Nour\u2069 حُذف بعد اختياره، اختر عميلاً آخر ثم احفظ");
        QTest::newRow("customer typed") << P << 1 << "Nour" << false
                                        << QStringLiteral("العميل \u2068Nour\u2069 حُذف بعد اختياره، اختر عميلاً آخر ثم احفظ");
        QTest::newRow("bank") << R << 4 << "Riyad Bank" << false
                              << QStringLiteral("\u2068Riyad Bank\u2069 حُذف بعد اختياره، اختر اسماً آخر ثم احفظ");
        QTest::newRow("expense item") << P << 3 << "Rent" << false
                                      << QStringLiteral("\u2068Rent\u2069 حُذف بعد اختياره، اختر اسماً آخر ثم احفظ");
    }
    void aGonePartyIsRefusedByName() {
        QFETCH(VoucherBook, book);
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(bool, offered);
        QFETCH(QString, message);
        const qint64 id = kind == 1 ? nour : kind == 3 ? item : riyad;
        // This local hides the helper table() and names the party's table, which is why the
        // voucher's table is spelled out again further down.
        const QString table = kind == 1 ? QStringLiteral("Customers") : kind == 3 ? QStringLiteral("Masrofat") : QStringLiteral("Banks");
        // Two moments of deletion: an offered party is gone before the form opens with its
        // prefilled values, and a typed one goes after it was chosen on the open form.
        if (offered) {
            VoucherPrefill p;
            p.book = book;
            p.custKind = kind;
            p.name = name;
            p.partyId = id;
            p.payKind = PayCash;
            p.amount = QStringLiteral("150");
            p.detail = QStringLiteral("دفعة");
            db().exec(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(table), {id});
            FillVoucher(p);
            ui.open(book);
        } else {
            ui.open(book);
            fill(kind, name, PayCash, QString(), QString());
            db().exec(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(table), {id});
        }
        // In both cases the session still holds the deleted id, so a check for a chosen party
        // alone would let it through. The save has to look the party up again.
        QCOMPARE(session().SelectedPartyId, id);
        const QString before = dump();
        ui.press("SaveBut");
        QCOMPARE(tp->texts(), QStringList{message});
        QCOMPARE(tp->last().icon, MsgIcon::Critical);
        QCOMPARE(dump(), before);
        QVERIFY(ui.form->isVisible());

        // Stored under the party before it was deleted, the voucher is corrected and saved with it.
        db().exec(QStringLiteral("INSERT INTO %1 (ReceNo, ReceDate, CustKind, CustID, PayKind, Bank, CheckDue, Amount) "
                                 "VALUES ('0000001', '2026-01-03', ?, ?, 0, '-- اختر --', '2026-01-03', 60)")
                      .arg(book == VoucherBook::Receipt ? QStringLiteral("Receipt") : QStringLiteral("Pays")),
                  {kind, id});
        ui.open(book);
        QVERIFY(ui.form->LoadStored(QStringLiteral("0000001")));
        ui.type("Amounttxt", QStringLiteral("70"));
        tp->clear();
        ui.press("SaveBut");
        QCOMPARE(tp->texts(), QStringList{kChanged});
        // The same id that was refused for a new voucher is accepted here, because the stored
        // voucher already had it.
        QCOMPARE(voucher(book, QStringLiteral("0000001"), "CustID").toLongLong(), id);
        QCOMPARE(voucher(book, QStringLiteral("0000001"), "Amount").toDouble(), 70.0);
    }

    // A partner's balance carried by the period close is paid through a bank that names none: it
    // opens as such, and a save (its amount changed) leaves it in no drawer and no bank.
    void carriedPartnerBalanceStaysOutOfDrawerAndBanks_data() {
        QTest::addColumn<double>("paidIn");
        QTest::addColumn<double>("drawn");
        QTest::addColumn<VoucherBook>("book");  // of the carried voucher
        // Paid in 1000 and drawn 300 leaves 700 in the partner's favour, carried as a receipt. In
        // the next row 100 less 400 is -300, carried as a payment.
        QTest::newRow("the partner paid in more") << 1000.0 << 300.0 << VoucherBook::Receipt;
        QTest::newRow("the partner drew more") << 100.0 << 400.0 << VoucherBook::Payment;
    }
    void carriedPartnerBalanceStaysOutOfDrawerAndBanks() {
        QFETCH(double, paidIn);
        QFETCH(double, drawn);
        QFETCH(VoucherBook, book);
        // Inserts a voucher of the old period directly. The book for the next number is worked out
        // from the table name, so pass one of the two voucher tables.
        const auto add = [&](const QString& table, int kind, qint64 id, int pay, const QString& bank, double amount) {
            db().exec(QStringLiteral("INSERT INTO %1 (ReceNo, ReceDate, ReceDateNo, CustKind, CustID, PayKind, Bank, Amount) "
                                     "VALUES (?, '2026-01-05', 20260105, ?, ?, ?, ?, ?)")
                          .arg(table),
                      {NextVoucherNumber(db(), table == kReceiptBook ? VoucherBook::Receipt : VoucherBook::Payment), kind,
                       id, pay, bank, amount});
        };
        add(QStringLiteral("Receipt"), 5, account, PayCash, kNoChoice, paidIn);
        add(QStringLiteral("Pays"), 5, account, PayCash, kNoChoice, drawn);
        // Gives the bank a balance of its own, so the figures compared later are not simply zero.
        add(QStringLiteral("Receipt"), 1, nour, PayBank, QStringLiteral("Riyad Bank"), 250);
        ClosePeriod(db());
        // The period close chooses the number, so the carried voucher is found by its fixed detail
        // text.
        const QString no =
            db().scalar(QStringLiteral("SELECT ReceNo FROM %1 WHERE Detail = ?").arg(table(book)), {CarriedPartnerDetail()}).toString();
        QVERIFY(!no.isEmpty());
        const auto moneyPlaces = [&] {
            return QStringList{BankBalance(riyad).toPlainText(), TotalBanksBalance().toPlainText(),
                               CashDrawerBalance(db()).toPlainText()};
        };
        // Taken after the close, so it already counts the carried voucher the way it was stored.
        const QStringList before = moneyPlaces();
        QCOMPARE(PartnerBalance(account), Currency::fromDouble(paidIn - drawn));

        ui.open(book);
        QVERIFY(ui.form->LoadStored(no));
        // Shown for what it is, not as a bank deposit or withdrawal waiting for its bank.
        auto* pay = ui.w<QComboBox>("Paymenttxt");
        // No entry is selected, since none describes a carried balance; the placeholder gives the
        // reason in its place.
        QCOMPARE(pay->currentIndex(), -1);
        QCOMPARE(pay->placeholderText(), CarriedPartnerDetail());
        // These boxes decide where the money is counted, so they are locked. The amount is not
        // among them and is edited below.
        for (const char* locked : {"Custkindtxt", "Paymenttxt", "Numbertxt", "Banktxt", "DTCheck"})
            QVERIFY2(!ui.w<QWidget>(locked)->isEnabled(), locked);
        QCOMPARE(ui.index("Custkindtxt"), 5);
        QCOMPARE(ui.text("CustNametxt"), QStringLiteral("Partner A"));
        // A new voucher has its boxes back.
        ui.press("NewBut");
        QCOMPARE(pay->currentIndex(), 0);
        QVERIFY(pay->placeholderText().isEmpty());
        for (const char* box : {"Custkindtxt", "Paymenttxt", "Numbertxt", "Banktxt", "DTCheck"})
            QVERIFY2(ui.w<QWidget>(box)->isEnabled(), box);

        // NewBut left the carried voucher, so it has to be loaded again before the edit. This also
        // runs the locking after a reset.
        QVERIFY(ui.form->LoadStored(no));
        ui.type("Amounttxt", QStringLiteral("500"));
        tp->clear();
        ui.press("SaveBut");
        QCOMPARE(tp->texts(), QStringList{kChanged});
        // The amount went to 500, yet the bank, the sum of the banks and the drawer must not move.
        QCOMPARE(moneyPlaces(), before);
        QCOMPARE(voucher(book, no, "PayKind").toInt(), int(PayBank));
        // Pay kind PayBank keeps the voucher out of the drawer and the null bank keeps it out of
        // the banks. Storing the list's prompt here, as other vouchers without a bank do, would
        // change that mark.
        QVERIFY(voucher(book, no, "Bank").isNull());
        QCOMPARE(voucher(book, no, "CustKind").toInt(), 5);
        QCOMPARE(voucher(book, no, "CustID").toLongLong(), account);
        // The new amount replaces the carried one: 700 becomes 500 for the receipt, and -300
        // becomes -500 for the payment, which counts against the partner.
        QCOMPARE(PartnerBalance(account), Currency::fromDouble(book == VoucherBook::Receipt ? 500 : -500));
    }

    void rights_data() {
        QTest::addColumn<VoucherBook>("book");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("right");
        QTest::newRow("new receipt") << VoucherBook::Receipt << false << QStringLiteral("CheckRece_1");
        QTest::newRow("edited receipt") << VoucherBook::Receipt << true << QStringLiteral("CheckRece_2");
        QTest::newRow("new payment") << VoucherBook::Payment << false << QStringLiteral("CheckPay_1");
        QTest::newRow("edited payment") << VoucherBook::Payment << true << QStringLiteral("CheckPay_2");
    }
    void rights() {
        QFETCH(VoucherBook, book);
        QFETCH(bool, edit);
        QFETCH(QString, right);
        // An edit needs a stored voucher to load. A new one starts from an empty table, so in both
        // cases exactly one row is expected at the end.
        if (edit)
            db().exec(QStringLiteral("INSERT INTO %1 (ReceNo, ReceDate, CustKind, CustID, PayKind, Bank, Amount) "
                                     "VALUES ('0000001', '2026-01-02', 1, ?, 0, '-- اختر --', 10)")
                          .arg(table(book)),
                      {nour});
        // Every right but the one asked, then no rights row at all: refused, and nothing written.
        setRights(clerk, grantAllBut({right}));
        // Round 0 has all rights but the one needed, round 1 no rights row, and round 2 the needed
        // right alone. The last shows that no second right is asked for.
        for (int round = 0; round < 3; ++round) {
            if (round == 1) db().exec(QStringLiteral("DELETE FROM Staff_Permission WHERE Staff_id = ?"), {clerk});
            if (round == 2) grant({right});
            ui.open(book);
            if (edit) QVERIFY(ui.form->LoadStored(QStringLiteral("0000001")));
            fill(1, QStringLiteral("Nour"), 0, QString(), QString(), QStringLiteral("20"));
            const QString before = dump();
            tp->clear();
            ui.press("SaveBut");
            if (round < 2) {
                QCOMPARE(tp->texts(), QStringList{kRefusedText});
                QCOMPARE(dump(), before);
                // A refused edit stays an edit: falling back to 0 would turn a later click into a
                // new voucher.
                QCOMPARE(session().VoucherEditMode, edit ? -1 : 0);
            } else {
                QCOMPARE(tp->texts(), QStringList{edit ? kChanged : kSaved});
            }
        }
        QCOMPARE(scalarInt(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table(book))), 1);
        // The stored 10 became 20 for an edit, and a new voucher went in with 20. The refused
        // rounds used up no number, since it is still 0000001.
        QCOMPARE(voucher(book, QStringLiteral("0000001"), "Amount").toDouble(), 20.0);
    }
};

// Provides main for this test program; the moc output of the class above must follow its
// definition.
QTEST_MAIN(TestVoucherSave)
#include "test_voucher_save.moc"
