// The due cheques window worked as a user works it: the two kinds, the open cheques by due date,
// the clearing of a clicked row with the vouchers it settles (and those it must leave), the
// refill, and the print and the two exports of the list as it stands on screen.
#include <QApplication>
#include <QFile>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "CashFixture.h"
#include "FormControls.h"
#include "TestFolder.h"
#include "TestForms.h"
#include "TestPlatform.h"
#include "Tools.h"
#include "controls/OwnerButton.h"
#include "mainwindow/Shortcuts.h"
#include "money/BoxRasidFrm.h"
#include "money/CashDrawer.h"
#include "parties/BankBalance.h"
#include "money/ChecksFrm.h"
#include "money/ChequeClearing.h"
#include "reports/ListExport.h"
#include "database/FailureTexts.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

// Cheques, vouchers and the Banks row of clearing() share this exact text, since a voucher carries
// its bank as text and not as an id.
const QString kRiyad = QStringLiteral("بنك الرياض");

// Writes a cheque row by SQL alone, so no voucher comes with it; a test that needs one adds it
// through chequeVoucher() and writeVoucher(). The table name goes in by arg() because SQL cannot
// bind a name, while the values are bound.
qint64 addCheque(const char* table, const QString& number, const QString& bank, const QDate& due, double amount,
                 const QString& description = QStringLiteral("سند قبض"), int cleared = 0) {
    // The due date is stored twice, as ISO text and as a number: 5 March 2024 gives "2024-03-05"
    // and 20240305. Both must come from the same date.
    db().exec(QStringLiteral("INSERT INTO %1 (CheckNo, Bank, CheckDue, CheckDueNo, Amount, Description) "
                             "VALUES (?, ?, ?, ?, ?, ?)")
                  .arg(QLatin1String(table)),
              {number, bank, due.toString(Qt::ISODate), due.toString(QStringLiteral("yyyyMMdd")).toInt(), amount,
               description});
    const qint64 id = db().lastInsertId();
    // The insert leaves Cleared to the table's default, and the tests count on such a row being
    // open.
    if (cleared) db().exec(QStringLiteral("UPDATE %1 SET Cleared = 1 WHERE id = ?").arg(QLatin1String(table)), {id});
    return id;
}

// Fills a voucher without writing it. A null chequeId makes a voucher that has no cheque row of
// its own and can be tied to a cheque by its number alone. The fixed detail text lets a test see
// whether a clearing has rewritten it.
CashVoucher chequeVoucher(const char* book, const QString& number, double amount, const QVariant& chequeId,
                          int payKind = PayCheque, const QString& bank = kRiyad) {
    CashVoucher v;
    v.book = QLatin1String(book);
    v.amount = amount;
    v.payKind = payKind;
    v.bank = bank;
    v.checkNo = number;
    v.chequeId = chequeId;
    v.detail = QStringLiteral("دفعة");
    return v;
}

// PayKind | Detail | Bank | Amount of a voucher.
QString voucherState(const char* table, const QString& number) {
    // A number that is not in the book gives "missing", so a comparison fails with a readable text
    // instead of reading a row that is not there.
    Query q = db().query(QStringLiteral("SELECT PayKind, Detail, Bank, Amount FROM %1 WHERE ReceNo = ?").arg(QLatin1String(table)));
    q.bind(1, number);
    if (!q.next()) return QStringLiteral("missing");
    return QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()}.join(u'|');
}

// Reads the flag from the database and not from the grid, so it shows what was really stored.
int cleared(const char* table, qint64 id) {
    return int(db().scalar(QStringLiteral("SELECT Cleared FROM %1 WHERE id = ?").arg(QLatin1String(table)), {id}).toLongLong());
}

// Joins each column of the two voucher books and the two cheque tables into one text. Equal texts
// before and after an action prove that it left these four tables alone, whichever column it might
// have touched.
QString everything() {
    QString out;
    for (const char* t : {"Receipt", "Pays", "IncomeCheck", "OutcomeCheck"}) {
        // The fixed order makes two snapshots comparable; without it SQL may return the same rows
        // in another order.
        Query q = db().query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(t)));
        while (q.next()) {
            out += QLatin1String(t);
            for (int c = 0; c < q.columnCount(); ++c) out += u'|' + q.value(c).toString();
            out += u'\n';
        }
    }
    return out;
}

}  // namespace

// Most tests drive the real window by mouse clicks and then compare the grid, the messages and the
// tables. A test calls ui.showAsWindow() before it uses f(), and list() before it expects rows.
// The folder and the platform are made anew for each test and each data row.
class TestDueCheques : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    // Borrowed from platform: set in init() and valid until cleanup() resets its owner.
    TestPlatform* tp = nullptr;
    // Lives as long as the test object, so files written by one test are still there for the next.
    QTemporaryDir out;
    FormControls<ChecksFrm> ui;

    ChecksFrm* f() { return ui.form; }
    void press(OwnerButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Chooses the kind without listing it: true clicks Option2 for received cheques (IncomeCheck),
    // false clicks Option1 for paid ones (OutcomeCheck). The grid stays reset until list() is
    // called.
    void kind(bool received) { QTest::mouseClick(received ? f()->Option2 : f()->Option1, Qt::LeftButton); }
    void list() { press(f()->ownerButton1); }
    // Clicks data row r (0 the first) as a user does.
    void clickRow(int r) {
        const QRect cell = f()->FG->visualRect(f()->model()->index(r, 0));
        // The click goes to the viewport because visualRect() gives its rectangle in viewport
        // coordinates.
        QTest::mouseClick(f()->FG->viewport(), Qt::LeftButton, {}, cell.center());
    }
    QString cell(int r, int c) { return f()->model()->index(r, c).data().toString(); }
    QStringList column(int c) {
        QStringList values;
        for (int r = 0; r < f()->model()->rowCount(); ++r) values << cell(r, c);
        return values;
    }
    // Clears data row r through the window. The click must come first, since the button stays
    // hidden until a row is selected; if it is still hidden, the check returns before the press.
    void clear(int r) {
        clickRow(r);
        QVERIFY(f()->DueBut->isVisible());
        press(f()->DueBut);
    }

private slots:
    void initTestCase() { registerCashForms(); }
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        // A fixed day between the due dates used below: 5 March is past and 1 July is still to
        // come, and both are listed.
        tp->clock = QDateTime(QDate(2024, 6, 1), QTime(9, 0));
        tp->previewPdf = out.filePath(QStringLiteral("cheques.pdf"));
        // A PDF left by an earlier test would otherwise be read as the result of this one.
        QFile::remove(tp->previewPdf);
        // Latin company details are easy to find again in the text taken from the PDF.
        db().exec(QStringLiteral("UPDATE Setup SET Company = 'Tirvana Shop', Address = 'King Road', Tel = '0114567'"));
    }
    // Runs in the reverse order of init(): the window closes first, while the platform and the
    // folder it works with still exist.
    void cleanup() {
        ui.close();
        platform.reset();
        folder.reset();
    }

    void listsTheOpenChequesByDueDate() {
        // P2 is added before P1 although it falls due later, so a list in order of entry would
        // fail the check below.
        addCheque("OutcomeCheck", "P2", kRiyad, {2024, 7, 1}, 1234.5, QStringLiteral("سند صرف"));
        addCheque("OutcomeCheck", "P1", QStringLiteral("Alpha Bank"), {2024, 3, 5}, 12.5, QStringLiteral("مشتريات"));
        // Already cleared and with the earliest due date, so it would stand first if the list did
        // not leave out cleared cheques.
        addCheque("OutcomeCheck", "P0", kRiyad, {2024, 1, 1}, 99, QStringLiteral("سند صرف"), 1);
        const qint64 r1 = addCheque("IncomeCheck", "R1", kRiyad, {2024, 5, 5}, 300);
        ui.showAsWindow();
        QCOMPARE(f()->windowTitle(), QStringLiteral("الشيكات المستحقة"));
        // Opened: paid cheques chosen, nothing listed until asked.
        QVERIFY(f()->Option1->isChecked());
        QVERIFY(!f()->FG->isEnabled());
        QVERIFY(!f()->DueBut->isVisible());
        // A reset grid keeps one blank row instead of none, so a row count of 1 does not mean that
        // a cheque is listed.
        QCOMPARE(f()->model()->rowCount(), 1);
        list();
        QVERIFY(f()->FG->isEnabled());
        QCOMPARE(column(0), QStringList({"P1", "P2"}));
        // The stored "2024-03-05" is shown with slashes, as "2024/03/05".
        QCOMPARE(column(1), QStringList({"2024/03/05", "2024/07/01"}));
        QCOMPARE(column(2), QStringList({"Alpha Bank", kRiyad}));
        QCOMPARE(column(3), QStringList({"12.5", "1234.5"}));
        QCOMPARE(column(4), QStringList({"مشتريات", "سند صرف"}));
        QCOMPARE(column(5), QStringList({"0", "0"}));
        // The status column is hidden but stays in the model, which is why the HTML export still
        // writes it.
        QVERIFY(f()->FG->isColumnHidden(5));
        QCOMPARE(f()->model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("تاريخ الاستحقاق"));
        QCOMPARE(f()->model()->index(0, 5).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 255));
        QCOMPARE(f()->model()->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 238, 192));
        // The ids are found by grid row counted from 1, as CheckRowIds[1] shows further down, so
        // the container holds more entries than the two cheques listed.
        QCOMPARE(f()->CheckRowIds.size(), size_t(4));
        // The button waits for a row to be clicked.
        QVERIFY(!f()->DueBut->isVisible());
        clickRow(1);
        QVERIFY(f()->DueBut->isVisible());
        // Counted from 1: a click on model row 1 gives 2.
        QCOMPARE(f()->SelectedCheckRow, 2);
        // Another kind empties the grid and hides the button until it is listed.
        kind(true);
        QVERIFY(!f()->DueBut->isVisible());
        QVERIFY(!f()->FG->isEnabled());
        QCOMPARE(column(0), QStringList({""}));
        list();
        QCOMPARE(column(0), QStringList({"R1"}));
        QCOMPARE(f()->CheckRowIds[1], r1);
        // A kind without open cheques stays reset, without a message.
        db().exec(QStringLiteral("UPDATE IncomeCheck SET Cleared = 1"));
        // Listing again reads the tables afresh, so the change made by SQL shows without reopening
        // the window.
        list();
        QVERIFY(!f()->FG->isEnabled());
        QVERIFY(tp->messages.isEmpty());
    }

    void clickWithoutAListDoesNothing() {
        addCheque("OutcomeCheck", "P1", kRiyad, {2024, 3, 5}, 10);
        ui.showAsWindow();
        // Row 0 is the blank row of the reset grid. There is a cheque in the table, but none
        // behind this row, so the click must not bring up the button.
        clickRow(0);
        QVERIFY(!f()->DueBut->isVisible());
    }

    void enterOnARowSelectsIt() {
        addCheque("OutcomeCheck", "P1", kRiyad, {2024, 3, 5}, 10);
        addCheque("OutcomeCheck", "P2", kRiyad, {2024, 3, 6}, 20);
        ui.showAsWindow();
        list();
        f()->FG->setFocus();
        QTest::keyClick(f()->FG, Qt::Key_Down);
        QTest::keyClick(f()->FG, Qt::Key_Return);
        QVERIFY(f()->DueBut->isVisible());
        // The expected row is taken from the grid's current index, since where Key_Down lands
        // depends on the index it started from. The 1 is added because SelectedCheckRow counts
        // from 1.
        QCOMPARE(f()->SelectedCheckRow, f()->FG->currentIndex().row() + 1);
    }

    // The vouchers a clearing settles are the cheque's own; every other voucher stays as it was.
    void clearingSettlesTheChequesOwnVouchers() {
        // The opening amount and the cash receipt give the drawer a balance of its own before the
        // clearing, so money wrongly moved in either direction would show.
        setDrawerOpening(1, 500.0);
        writeVoucher({QStringLiteral("Receipt"), 20240102, 80});  // cash into the drawer
        const qint64 mine = addCheque("IncomeCheck", "123", kRiyad, {2024, 5, 1}, 700);
        // A second received cheque with the same number: settling by number alone would take its
        // voucher too.
        const qint64 other = addCheque("IncomeCheck", "123", kRiyad, {2024, 8, 1}, 45);
        const QString own = writeVoucher(chequeVoucher("Receipt", "123", 700, mine));
        const QString otherRows = writeVoucher(chequeVoucher("Receipt", "123", 45, other));
        // A cash receipt that merely has the number typed in, with no cheque id and no bank; its
        // pay kind keeps it out of the clearing.
        const QString typed = writeVoucher(chequeVoucher("Receipt", "123", 60, QVariant(), PayCash, kNoChoice));
        // The same number in the other book, which the clearing of a received cheque must not
        // touch.
        const QString paidSameNumber = writeVoucher(chequeVoucher("Pays", "123", 900, QVariant()));
        // Taken after the last voucher is written, so the clearing is the one thing between the
        // two readings.
        const Currency drawer = CashDrawerBalance(db());
        ui.showAsWindow();
        kind(true);
        list();
        // The order by due date puts the 700 of 1 May before the 45 of 1 August, so row 0 below is
        // the cheque named mine.
        QCOMPARE(column(3), QStringList({"700", "45"}));
        clear(0);
        QCOMPARE(tp->texts(), QStringList{QStringLiteral("تم استحقاق الشيك رقم  ' 123 ' ")});
        QCOMPARE(tp->last().icon, MsgIcon::Information);
        QCOMPARE(cleared("IncomeCheck", mine), 1);
        QCOMPARE(cleared("IncomeCheck", other), 0);
        // Settling changes the pay kind from 1 to 0 and rewrites the detail with the cheque
        // number; bank and amount stay as they were.
        QCOMPARE(voucherState("Receipt", own), QStringLiteral("0|استحقاق شيك رقم 123|%1|700").arg(kRiyad));
        QCOMPARE(voucherState("Receipt", otherRows), QStringLiteral("1|دفعة|%1|45").arg(kRiyad));
        QCOMPARE(voucherState("Receipt", typed), QStringLiteral("0|دفعة|%1|60").arg(kNoChoice));
        QCOMPARE(voucherState("Pays", paidSameNumber), QStringLiteral("1|دفعة|%1|900").arg(kRiyad));
        // The cleared receipt keeps its bank: cash of that bank, not of the drawer.
        QCOMPARE(CashDrawerBalance(db()), drawer);
        // Refilled without it; the next clearing needs a new click.
        QCOMPARE(column(3), QStringList({"45"}));
        QVERIFY(!f()->DueBut->isVisible());
    }

    // A voucher belongs to a cheque in one of two ways: by the cheque's id, or, when it carries no
    // id, by the number within the same book with the pay kind still a cheque. The rows cover both
    // ways for paid and received cheques, and the cases where nothing may be settled.
    void clearing_data() {
        QTest::addColumn<bool>("paid");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("linked");       // the voucher links to the cheque row
        QTest::addColumn<int>("voucherPay");    // the voucher's pay kind
        QTest::addColumn<bool>("settled");
        QTest::newRow("paid cheque of a voucher") << true << "88" << true << int(PayCheque) << true;
        QTest::newRow("received cheque of a voucher") << false << "89" << true << int(PayCheque) << true;
        // A document wrote the cheque row: the book's cheque voucher of that number without a row of its own.
        QTest::newRow("document's paid cheque") << true << "90" << false << int(PayCheque) << true;
        QTest::newRow("document's received cheque") << false << "91" << false << int(PayCheque) << true;
        // The number 92 matches, but the voucher is cash and not a cheque, so it must stay as it
        // is.
        QTest::newRow("document's cheque, a cash voucher of its number") << true << "92" << false << int(PayCash) << false;
        // An empty number would match every voucher without one: the cheque is cleared alone.
        QTest::newRow("document's cheque without a number") << true << "" << false << int(PayCheque) << false;
        QTest::newRow("document's received cheque without a number") << false << "" << false << int(PayCash) << false;
    }
    // Calls ClearCheque directly, without the window, to check its outcome, the vouchers, the
    // drawer and the bank for each data row.
    void clearing() {
        QFETCH(bool, paid);
        QFETCH(QString, number);
        QFETCH(bool, linked);
        QFETCH(int, voucherPay);
        QFETCH(bool, settled);
        const char* cheques = paid ? "OutcomeCheck" : "IncomeCheck";
        const char* vouchers = paid ? "Pays" : "Receipt";
        const qint64 id = addCheque(cheques, number, kRiyad, {2024, 4, 4}, 250);
        // An unlinked voucher gets a null id, so the number is the one way to find it. A cash
        // voucher takes the bank placeholder in place of a bank name.
        const QString v = writeVoucher(chequeVoucher(vouchers, number, 250, linked ? QVariant(id) : QVariant(), voucherPay,
                                                     voucherPay == PayCash ? kNoChoice : kRiyad));
        // Kept as the expected result for the rows in which the voucher must not be settled.
        const QString before = voucherState(vouchers, v);
        const Currency drawer = CashDrawerBalance(db());
        db().exec(QStringLiteral("INSERT INTO Banks (Name, MD, RSD, Active) VALUES (?, 1, 1000, 1)"), {kRiyad});
        const qint64 bank = db().lastInsertId();
        // Read before the clearing, so the check below measures the difference and does not depend
        // on how the opening balance is made up.
        const Currency atBank = BankBalance(bank);
        QString shown;
        QCOMPARE(ClearCheque(db(), paid ? VoucherBook::Payment : VoucherBook::Receipt, id, &shown), ClearOutcome::Cleared);
        QCOMPARE(shown, number);
        QCOMPARE(cleared(cheques, id), 1);
        // A settled paid cheque ends with pay kind 4 and a received one with 0. For the first data
        // row the text starts with 4, the detail ends in 88 and the amount is 250.
        const QString after = settled ? QStringLiteral("%1|استحقاق شيك رقم %2|%3|250").arg(paid ? 4 : 0).arg(number, kRiyad)
                                      : before;
        QCOMPARE(voucherState(vouchers, v), after);
        QCOMPARE(CashDrawerBalance(db()), drawer);
        // The cleared money reaches the named bank once: a received cheque raises it, a paid one lowers it.
        const Currency moved = settled ? Currency::fromDouble(paid ? -250 : 250) : Currency();
        // For a paid cheque of 250 the balance must end 250 below atBank, for a received one 250
        // above it, and unchanged if no voucher was settled.
        QCOMPARE(BankBalance(bank).toPlainText(), (atBank + moved).toPlainText());
        // A cheque no longer open changes nothing.
        const QString state = everything();
        // The second call on the same id also leaves out the last argument, which is optional.
        QCOMPARE(ClearCheque(db(), paid ? VoucherBook::Payment : VoucherBook::Receipt, id), ClearOutcome::NotOpen);
        QCOMPARE(everything(), state);
    }

    // A received cheque whose voucher names no bank would turn into drawer cash: the clearing
    // refuses it, names it and changes nothing; a paid one leaves the drawer alone and clears.
    void chequeWithoutABank_data() {
        // Covers a missing bank in both forms, the placeholder and the empty text, and a voucher
        // found by number as well as one linked by id. The paid row shows that the refusal depends
        // on the kind of cheque.
        QTest::addColumn<bool>("paid");
        QTest::addColumn<bool>("linked");
        QTest::addColumn<QString>("bank");
        QTest::addColumn<bool>("refused");
        QTest::newRow("received, the placeholder") << false << true << kNoChoice << true;
        QTest::newRow("received, no bank at all") << false << true << QString("") << true;
        QTest::newRow("document's received cheque, the placeholder") << false << false << kNoChoice << true;
        QTest::newRow("paid, the placeholder") << true << true << kNoChoice << false;
    }
    void chequeWithoutABank() {
        QFETCH(bool, paid);
        QFETCH(bool, linked);
        QFETCH(QString, bank);
        QFETCH(bool, refused);
        const char* cheques = paid ? "OutcomeCheck" : "IncomeCheck";
        const char* vouchers = paid ? "Pays" : "Receipt";
        const qint64 id = addCheque(cheques, "4711", bank, {2024, 4, 4}, 320);
        writeVoucher(chequeVoucher(vouchers, "4711", 320, linked ? QVariant(id) : QVariant(), PayCheque, bank));
        const Currency drawer = CashDrawerBalance(db());
        const QString state = everything();
        ui.showAsWindow();
        // kind() expects true for received cheques, the opposite of the paid column.
        kind(!paid);
        list();
        clear(0);
        // Holds for both outcomes: a refused cheque moves nothing, and a cleared paid one does not
        // touch the drawer.
        QCOMPARE(CashDrawerBalance(db()), drawer);
        if (!refused) {
            QCOMPARE(cleared(cheques, id), 1);
            QCOMPARE(tp->last().icon, MsgIcon::Information);
            return;
        }
        // The expected text comes from the program's own function, so a change of wording does not
        // break the test; the next check makes sure that the number is really in it.
        QCOMPARE(tp->texts(), QStringList{ChequeWithoutBankMessage(QStringLiteral("4711"))});
        QVERIFY(tp->last().text.contains(QStringLiteral("4711")));
        QCOMPARE(tp->last().icon, MsgIcon::Critical);
        QCOMPARE(everything(), state);
        // The refused cheque stays open, so it must still be in the list.
        QCOMPARE(column(3), QStringList{"320"});
    }

    // Cleared meanwhile from another window: the press changes nothing and the refill drops it.
    void chequeClearedSinceTheList() {
        const qint64 id = addCheque("OutcomeCheck", "5", kRiyad, {2024, 4, 4}, 10);
        ui.showAsWindow();
        list();
        clickRow(0);
        // Comes after the click, so the window holds a selection that the table no longer agrees
        // with.
        db().exec(QStringLiteral("UPDATE OutcomeCheck SET Cleared = 1 WHERE id = ?"), {id});
        // Still an unsettled cheque voucher linked to this row, so a clearing that went ahead on
        // the old selection would change it and show in the snapshot.
        const QString v = writeVoucher(chequeVoucher("Pays", "5", 10, id));
        const QString state = everything();
        press(f()->DueBut);
        QCOMPARE(everything(), state);
        QVERIFY(tp->messages.isEmpty());
        // It was the one cheque listed, so the refill finds nothing and leaves the grid reset.
        QVERIFY(!f()->FG->isEnabled());
        QVERIFY(!v.isEmpty());
    }

    // A failure after the cheque's update leaves the cheque and its vouchers as they were.
    void failedClearingChangesNothing() {
        const qint64 id = addCheque("IncomeCheck", "123", kRiyad, {2024, 4, 4}, 700);
        writeVoucher(chequeVoucher("Receipt", "123", 700, id));
        // The trigger stops updates of Receipt but not those of IncomeCheck. ABORT undoes just the
        // failing statement, so the cheque's own flag goes back to 0 only if the whole clearing is
        // rolled back.
        db().exec(QStringLiteral("CREATE TRIGGER fail_settle BEFORE UPDATE ON Receipt BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        const QString state = everything();
        ui.showAsWindow();
        kind(true);
        list();
        clear(0);
        QCOMPARE(tp->messages.size(), 1);
        QCOMPARE(tp->last().icon, MsgIcon::Critical);
        // The user sees the program's general text and not the trigger's "disk full".
        QCOMPARE(tp->last().text, kDatabaseRefusedText);
        QCOMPARE(everything(), state);
        QCOMPARE(cleared("IncomeCheck", id), 0);
    }

    void printsTheListShown() {
        // Gives cheques 700, 701 and 702, due on 1, 2 and 3 March, with amounts 1234.5, 1235.5 and
        // 1236.5; the middle one names another bank.
        for (int i = 0; i < 3; ++i)
            addCheque("OutcomeCheck", QStringLiteral("70%1").arg(i), i == 1 ? QStringLiteral("Alpha Bank") : kRiyad,
                      QDate(2024, 3, 1 + i), 1234.5 + i, QStringLiteral("Secret note"));
        // A received cheque that must stay out of the first print and is the content of the
        // second.
        addCheque("IncomeCheck", "R9", QStringLiteral("Beta Bank"), {2024, 3, 1}, 5);
        ui.showAsWindow();
        // No list shown: the print and the export panel do nothing.
        press(f()->ownerButton3);
        press(f()->ownerButton4);
        QCOMPARE(tp->previews, 0);
        QVERIFY(f()->ExportFrm->isHidden());
        list();
        press(f()->ownerButton3);
        QCOMPARE(tp->previews, 1);
        // The print takes its rows from PrintCheck. typeof shows that the amount is stored as a
        // number and not as the text shown in the grid.
        Query q = db().query(QStringLiteral("SELECT CheckNo, Bank, CheckDue, Amount, typeof(Amount) FROM PrintCheck ORDER BY rowid"));
        QStringList rows;
        while (q.next()) rows << QStringList{q.toText(0), q.toText(1), q.toText(2), q.toText(3), q.toText(4)}.join(u'|');
        QCOMPARE(rows, QStringList({QStringLiteral("700|%1|2024/03/01|1234.5|real").arg(kRiyad),
                                    QStringLiteral("701|Alpha Bank|2024/03/02|1235.5|real"),
                                    QStringLiteral("702|%1|2024/03/03|1236.5|real").arg(kRiyad)}));
        const QString pdf = pdfText(tp->previewPdf);
        // The title is accepted with or without its lengthening strokes, as the text taken from a
        // PDF may have lost them.
        QVERIFY2(pdf.contains(QStringLiteral("الشيكــات الدائنة")) || pdf.contains(QStringLiteral("الشيكات الدائنة")), qPrintable(pdf));
        QVERIFY2(pdf.contains(QStringLiteral("1,234.50")) && pdf.contains(QStringLiteral("Alpha Bank")) &&
                     pdf.contains(QStringLiteral("2024/03/02")) && pdf.contains(QStringLiteral("Tirvana Shop")),
                 qPrintable(pdf));
        QVERIFY2(pdf.contains(QStringLiteral("تاريخ الاستحقاق")) && pdf.contains(QStringLiteral("Tirvex")), qPrintable(pdf));
        // The description is a column of the grid but not of the print.
        QVERIFY2(!pdf.contains(QStringLiteral("Secret note")), qPrintable(pdf));
        // The title follows the kind printed.
        kind(true);
        list();
        press(f()->ownerButton3);
        const QString received = pdfText(tp->previewPdf);
        QVERIFY2(received.contains(QStringLiteral("الشيكــات المدينة")) || received.contains(QStringLiteral("الشيكات المدينة")),
                 qPrintable(received));
        QVERIFY2(received.contains(QStringLiteral("Beta Bank")), qPrintable(received));
    }

    void exportsTheListShown() {
        // Gives cheques 500 to 505 with amounts 10.5, 21, 31.5 and so on. The third bank name
        // holds &, < and >, which both exports must escape.
        for (int i = 0; i < 6; ++i)
            addCheque("OutcomeCheck", QStringLiteral("%1").arg(500 + i), i == 2 ? QStringLiteral("Smith & Sons <Bank>") : kRiyad,
                      QDate(2024, 3, 1 + i), 10.5 * (i + 1), QStringLiteral("سند صرف"));
        ui.showAsWindow();
        list();
        const QString xml = out.filePath(QStringLiteral("Checks_due.xml"));
        press(f()->ownerButton4);
        QVERIFY(f()->ExportFrm->isVisible());
        // Answers the next save dialog. With no path queued the dialog counts as cancelled, which
        // the end of this test uses.
        tp->chosenPaths.push_back(xml);
        press(f()->ownerButton5);
        QVERIFY(f()->ExportFrm->isHidden());
        QCOMPARE(tp->dialogs.last().proposedName, QStringLiteral("Checks_due.xml"));
        const ToolRun lint = runTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), xml});
        QVERIFY2(lint.ok(), lint.err.constData());
        // XPath counts from 1, so Move[3] is the cheque made with i == 2. string() gives the text
        // with its escapes resolved, so it must equal the name as entered.
        const ToolRun bank = runTool(QStringLiteral("xmllint"), {QStringLiteral("--xpath"),
                                                                 QStringLiteral("string(/Checks_due/Move[3]/Bank)"), xml});
        QCOMPARE(QString::fromUtf8(bank.out).trimmed(), QStringLiteral("Smith & Sons <Bank>"));
        const ToolRun count = runTool(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), QStringLiteral("count(/Checks_due/Move)"), xml});
        QCOMPARE(QString::fromUtf8(count.out).trimmed(), QStringLiteral("6"));
        // Five fields, without the hidden status that the HTML export includes.
        const ToolRun fields = runTool(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), QStringLiteral("count(/Checks_due/Move[1]/*)"), xml});
        QCOMPARE(QString::fromUtf8(fields.out).trimmed(), QStringLiteral("5"));
        // The second amount is 10.5 * 2, written as 21 without a decimal part.
        const ToolRun amount = runTool(QStringLiteral("xmllint"), {QStringLiteral("--xpath"),
                                                                   QStringLiteral("string(/Checks_due/Move[2]/Amount)"), xml});
        QCOMPARE(QString::fromUtf8(amount.out).trimmed(), QStringLiteral("21"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT typeof(Amount) FROM Checksdue_XML LIMIT 1")).toString(), QStringLiteral("real"));
        const ToolRun half = runTool(QStringLiteral("xmllint"), {QStringLiteral("--xpath"),
                                                                 QStringLiteral("string(/Checks_due/Move[1]/Amount)"), xml});
        QCOMPARE(QString::fromUtf8(half.out).trimmed(), QStringLiteral("10.5"));
        // Compared as bytes, so the declared encoding and the CRLF line ends are fixed too.
        QVERIFY(readFile(xml).startsWith("<?xml version=\"1.0\" encoding=\"windows-1256\" ?>\r\n<Checks_due>\r\n"));

        const QString html = out.filePath(QStringLiteral("Checks_due.html"));
        tp->chosenPaths.push_back(html);
        press(f()->ownerButton4);
        press(f()->ownerButton6);
        const QByteArray page = readFile(html);
        QCOMPARE(page.count("<TR>"), 7);
        // Seven rows of six cells, the heading row included; its six cells are the ones with <B>
        // counted next.
        QCOMPARE(page.count("<TD>"), 42);  // six cells in each row, the hidden status included
        QCOMPARE(page.count("<TD><B>"), 6);
        QVERIFY(page.contains("<TD>Smith &amp; Sons &lt;Bank&gt;</TD>"));

        // The panel left open over a switch of kind: the headings and one row of six empty cells.
        press(f()->ownerButton4);
        QVERIFY(f()->ExportFrm->isVisible());
        kind(true);
        tp->chosenPaths.push_back(html);
        press(f()->ownerButton6);
        const QByteArray reset = readFile(html);
        // The heading row and the blank row of the reset grid.
        QCOMPARE(reset.count("<TR>"), 2);
        QCOMPARE(reset.count("<TD></TD>"), 6);
        // The export panel opens only over a list, so the paid cheques are listed again before the
        // checks below.
        kind(false);
        list();

        // A cancelled dialog writes nothing; a file that cannot be written is reported.
        QFile::remove(html);
        press(f()->ownerButton4);
        press(f()->ownerButton6);
        QVERIFY(!QFile::exists(html));
        QVERIFY(tp->messages.isEmpty());
        tp->chosenPaths.push_back(out.filePath(QStringLiteral("no/such/folder/Checks_due.xml")));
        press(f()->ownerButton4);
        press(f()->ownerButton5);
        QCOMPARE(tp->messages.size(), 1);
        QCOMPARE(tp->last().icon, MsgIcon::Critical);
    }

    void shortcutEntry() {
        bool found = false;
        // Looks the window up by its form name in the shortcut table; the entry must carry the
        // right "Check7" and an opener that can be called. No entry leaves found false.
        for (const ShortcutCommand& c : shortcutCommands())
            if (c.form == QLatin1String("ChecksFrm")) found = c.right == QLatin1String("Check7") && bool(c.opener);
        QVERIFY(found);
    }
};

QTEST_MAIN(TestDueCheques)
#include "test_due_cheques.moc"
