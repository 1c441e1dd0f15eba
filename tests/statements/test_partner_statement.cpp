// The partner account window: the movement list of AccountsMove, the statement of the partner
// vouchers through CustMove (period with its previous balance, or the whole history of one account
// or all), the sort by cell text, the print of the grid as shown and its spreadsheet copy.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "QueryPlan.h"
#include "FormControls.h"
#include "ModalCloser.h"
#include "StaffRows.h"
#include "TestFolder.h"
#include "TestForms.h"
#include "TestPlatform.h"
#include "Tools.h"
#include "controls/OwnerButton.h"
#include "database/Database.h"
#include "core/Session.h"
#include "mainwindow/MainFrm.h"
#include "parties/AccountsFrm.h"
#include "parties/PartnerBalance.h"
#include "statements/AccountsysFrm.h"
#include "statements/PartnerStatement.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

// Vouchers and movements sit on both edges of this month and one day outside each, so a bound that
// wrongly includes or drops its own day changes an expected row or total.
const QDate kFrom(2024, 3, 1);
const QDate kTo(2024, 3, 31);

// Returns the new row's id, which must be read before another insert on the same connection
// replaces it. The window's account box carries the same id as item data, which choose() looks up.
qint64 addAccount(const QString& name) {
    db().exec(QStringLiteral("INSERT INTO AccountsName (AccountName) VALUES (?)"), {name});
    return db().lastInsertId();
}

// Packs a date into an integer that sorts like the calendar: 1 March 2024 gives 2024*10000 + 3*100
// + 1 = 20240301. The date columns hold ISO text, so the number columns must be filled from the
// same day.
int dayNo(const QDate& d) { return d.year() * 10000 + d.month() * 100 + d.day(); }

// Table and time column are spliced into the SQL because identifiers cannot be bound. Anything but
// "Receipt" gets PTime, so the only other table to pass is "Pays". Kind 5 is what the partner
// statement lists; a voucher of kind 1 stays out even with a partner's id.
void addVoucher(const char* table, qint64 account, const QString& no, const QDate& day, const QString& time,
                double amount, const QString& detail = QString(), int kind = 5) {
    const QString timeColumn = QLatin1String(table) == QLatin1String("Receipt") ? QStringLiteral("RTime") : QStringLiteral("PTime");
    // A null detail is stored as SQL NULL, while an empty but non-null string would be stored as
    // empty text.
    db().exec(QStringLiteral("INSERT INTO %1 (ReceNo, ReceDate, ReceDateNo, %2, CustKind, CustID, Amount, Detail) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                  .arg(QLatin1String(table), timeColumn),
              {no, day.toString(Qt::ISODate), dayNo(day), time, kind, account, amount,
               detail.isNull() ? QVariant() : QVariant(detail)});
}

// The AccountName column of AccountsMove takes the account's id here, not its name. With active 0
// the movement is stored but must not be listed.
void addMove(qint64 account, const QDate& day, const QString& text, double debts, double demand, int active, qint64 user) {
    db().exec(QStringLiteral("INSERT INTO AccountsMove (AccountName, ADate, Dateno, Description, Debts, Demand, ActiveChk, TheUser) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
              {account, day.toString(Qt::ISODate), dayNo(day), text, debts, demand, active, user});
}

// An xlsx file is a zip archive, and unzip -p writes one member to standard output. Only text
// cells reach the shared strings; a numeric cell keeps its value in the sheet, so a missing string
// can show that an amount was stored as a number. The reader also reports its end after an XML
// error, so bad output gives a short or empty list, not an endless loop.
QStringList workbookStrings(const QString& workbook) {
    QStringList strings;
    QXmlStreamReader xml(runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), workbook, QStringLiteral("xl/sharedStrings.xml")}).out);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"t") strings << xml.readElementText();
    }
    return strings;
}

}  // namespace

// Each test writes its rows first, then opens the window, drives it through real widgets and reads
// back the grid, the balance label or the tables. The order matters: the account box is filled
// when the window loads, so an account added later cannot be chosen.
class TestPartnerStatement : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    // Borrowed from platform, so it is valid only between init() and cleanup().
    TestPlatform* tp = nullptr;
    // Lives as long as the test object, unlike folder, which is replaced for each test.
    QTemporaryDir out;
    FormControls<AccountsysFrm> ui;
    // One object runs all the tests, so these ids survive from one to the next. A test must call
    // ledger() or assign them before use.
    qint64 salem = 0, nader = 0;

    // Salem: -100.00 before the period, then receipts 1,000.00 and 250.00 and a payment of 400.00.
    void ledger() {
        // Salem goes in first because the account box keeps table order and a test expects him at
        // index 1.
        salem = addAccount(QStringLiteral("Salem"));
        nader = addAccount(QStringLiteral("Nader"));
        // Payments subtract and receipts add. Salem's whole history is -300 + 200 - 400 + 1,000 +
        // 250 + 999 = 1,749.00.
        addVoucher("Pays", salem, "0000001", {2024, 1, 10}, "10:00:00", 300.00, "drawn");
        addVoucher("Receipt", salem, "0000002", kFrom.addDays(-1), "10:00:00", 200.00, "paid in");
        // Stored before the receipt of the same day but timed after it, so insertion order and
        // time order disagree.
        addVoucher("Pays", salem, "0000003", kFrom, "09:10:00", 400.00, "drawn in March");
        addVoucher("Receipt", salem, "0000004", kFrom, "08:30:00", 1000.00, "capital");
        // Falls on the last day of the period, which must count, and has no detail, which must
        // show as an empty cell.
        addVoucher("Receipt", salem, "0000005", kTo, "17:00:00", 250.00);
        // One day too late for the period, yet part of the whole history.
        addVoucher("Receipt", salem, "0000006", kTo.addDays(1), "10:00:00", 999.00);
        // Not Salem's: another account, no account, another party kind with his id.
        addVoucher("Receipt", nader, "0000007", kFrom, "10:00:00", 70.00);
        addVoucher("Pays", 0, "0000008", kFrom, "11:00:00", 30.00, "no account");
        addVoucher("Receipt", salem, "0000009", kFrom, "12:00:00", 5000.00, QString(), 1);
    }
    void press(OwnerButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // An unknown id makes findData return -1, which clears the selection instead of failing, so
    // the account must exist before the window opens.
    void choose(qint64 account) {
        QComboBox* box = ui.form->Accounttxt;
        box->setCurrentIndex(box->findData(account));
    }
    // The box is clicked only when its state differs, since a click toggles it. Changing a date
    // can fill the grid with the movement list, so the statement button has to be pressed after
    // this call.
    void period(bool on, const QDate& from, const QDate& to) {
        if (ui.form->ChkFrom->isChecked() != on) QTest::mouseClick(ui.form->ChkFrom, Qt::LeftButton);
        ui.form->DTFrom->setDate(from);
        ui.form->DTTo->setDate(to);
    }
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal is sent
    // by hand to start the sort.
    void sortBy(int entry) {
        ui.form->Sorttxt->setCurrentIndex(entry);
        emit ui.form->Sorttxt->activated(entry);
    }
    QTableWidget* grid() { return ui.form->FG; }
    // A cell without an item reads as an empty string, the same as an item with empty text.
    QStringList row(int r) {
        QStringList cells;
        for (int c = 0; c < 5; ++c) cells << (grid()->item(r, c) ? grid()->item(r, c)->text() : QString());
        return cells;
    }
    QStringList column(int c) {
        QStringList cells;
        for (int r = 0; r < grid()->rowCount(); ++r) cells << (grid()->item(r, c) ? grid()->item(r, c)->text() : QString());
        return cells;
    }

private slots:
    void initTestCase() { registerPartnerForms(); }
    void init() {
        // Fresh data for each test; the exact row and account counts below depend on it. cleanup()
        // releases the platform and the folder in the reverse order.
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        // Pins the current date, which the window's start date is compared with.
        tp->clock = QDateTime(QDate(2024, 6, 1), QTime(9, 0));
        tp->previewPdf = out.filePath(QStringLiteral("partner.pdf"));
        // The path is the same for every test, so a PDF left by an earlier one could otherwise be
        // read as this test's print.
        QFile::remove(tp->previewPdf);
        session().CurrentStaffId = 1;
        db().exec(QStringLiteral("UPDATE Setup SET Company = 'Tirvana Shop', Address = 'King Road', Tel = '0114567'"));
    }
    // Qt Test runs this after a failed test too. The window closes first, while the platform and
    // folder it works with still exist.
    void cleanup() {
        ui.close();
        platform.reset();
        folder.reset();
    }

    void opensEmptyWithTheAccountsOfTheLoad() {
        ledger();
        ui.showAsWindow();
        QCOMPARE(ui.form->windowTitle(), QStringLiteral("حساب الشركاء"));
        // The placeholder and the two accounts.
        QCOMPARE(ui.form->Accounttxt->count(), 3);
        QCOMPARE(ui.form->Accounttxt->itemText(0), QStringLiteral("-- اختر --"));
        QCOMPARE(ui.form->Accounttxt->itemText(1), QStringLiteral("Salem"));  // table order
        QCOMPARE(ui.form->Sorttxt->count(), 5);
        QCOMPARE(ui.form->DTFrom->date(), QDate(2024, 6, 1));
        // An empty grid still has one blank row, so a row count of 1 does not separate it from a
        // single listed row. The enabled state does.
        QCOMPARE(grid()->rowCount(), 1);
        QVERIFY(!grid()->isEnabled());
        QVERIFY(ui.form->Rasidlbl->text().isEmpty());
        QVERIFY(ui.form->Label3->isHidden());
        QStringList headings;
        for (int c = 0; c < grid()->columnCount(); ++c) headings << grid()->horizontalHeaderItem(c)->text();
        QCOMPARE(headings, (QStringList{"التاريخ", "البيان", "مدين (قبض)", "دائن (صرف)", "رقم السند"}));
        // "اضافة حساب جديد" opens the accounts master modally; an account added there waits for
        // the next opening of this window.
        {
            // Must exist before the button is pressed, because a modal window holds up the press
            // until it is closed.
            ModalCloser<AccountsFrm> closer;
            closer.inspect = [](AccountsFrm& master) {
                QVERIFY(master.isModal());
                addAccount(QStringLiteral("Late"));
            };
            press(ui.form->ownerButton18);
            QCOMPARE(closer.shown, 1);
        }
        press(ui.form->ownerButton27);
        QCOMPARE(ui.form->Accounttxt->count(), 3);
        // Nothing listed: print and spreadsheet do nothing.
        ui.form->FGOrder();
        press(ui.form->ownerButton26);
        press(ui.form->ownerButton28);
        QCOMPARE(tp->previews, 0);
        QVERIFY(tp->openedUrls.isEmpty());
    }

    void thePeriodOpensWithThePreviousBalance() {
        ledger();
        ui.showAsWindow();
        choose(salem);
        period(true, kFrom, kTo);
        press(ui.form->ownerButton27);
        QCOMPARE(grid()->rowCount(), 4);
        QVERIFY(grid()->isEnabled());
        // The previous balance, -300 + 200 = -100, stands unsigned in the credit column because it
        // is negative. A positive one goes to the debit column. The number "000" marks the row.
        QCOMPARE(row(0), (QStringList{"", "", "", "100.00", "000"}));
        // One day: the receipt at 08:30 before the payment at 09:10, though payments are written first.
        QCOMPARE(row(1), (QStringList{"2024/03/01", "capital", "1,000.00", "", "0000004"}));
        QCOMPARE(row(2), (QStringList{"2024/03/01", "drawn in March", "", "400.00", "0000003"}));
        QCOMPARE(row(3), (QStringList{"2024/03/31", "", "250.00", "", "0000005"}));
        // -100 + 1,000 - 400 + 250 = 750: the previous balance is part of the total.
        QCOMPARE(ui.form->Rasidlbl->text(), QStringLiteral("750.00"));
        // The label keeps the sign that the grid expresses by column.
        QCOMPARE(ui.form->Label3->text(), QStringLiteral("-100.00"));
        QCOMPARE(grid()->item(0, 0)->background().color(), QColor(255, 255, 255));
        QCOMPARE(grid()->item(1, 0)->background().color(), QColor(255, 238, 192));
        // The empty side of a row is empty in CustMove, not 0.
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM CustMove")).toInt(), 4);
        // Two of the four rows are receipts and two are credits, counting the previous balance, so
        // each side is missing twice.
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM CustMove WHERE M IS NULL")).toInt(), 2);
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM CustMove WHERE D IS NULL")).toInt(), 2);
        QCOMPARE(db().scalar(QStringLiteral("SELECT Move FROM CustMove WHERE InvNo = '000'")).toString(), QStringLiteral("رصيد سابق"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT Move FROM CustMove WHERE InvNo = '0000003'")).toString(), QStringLiteral("سند صرف"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT MoveTime FROM CustMove WHERE InvNo = '0000004'")).toString(), QStringLiteral("08:30:00"));
    }

    void thePreviousBalanceRowStandsAloneWhenThePeriodIsBackwards() {
        ledger();
        ui.showAsWindow();
        choose(salem);
        // The period starts on 31 March and ends on 1 March, so no voucher fits. The 250.00 of 31
        // March itself is not before the start and stays out of the previous balance.
        period(true, kTo, kFrom);
        press(ui.form->ownerButton27);
        QCOMPARE(grid()->rowCount(), 1);
        // Before 31 March: -300 + 200 - 400 + 1,000 = 500.
        QCOMPARE(row(0), (QStringList{"", "", "500.00", "", "000"}));
        QCOMPARE(ui.form->Rasidlbl->text(), QStringLiteral("500.00"));
        // The movement list of a backwards period lists nothing.
        addMove(salem, kFrom, QStringLiteral("move"), 10, 0, 1, 1);
        // Called directly, since a row written straight to the database sends the window no
        // signal.
        ui.form->FillFG();
        QCOMPARE(grid()->rowCount(), 1);
        // The count is 1 as before, but the disabled grid shows that this is the blank row and not
        // a listed one.
        QVERIFY(!grid()->isEnabled());
        QVERIFY(ui.form->Rasidlbl->text().isEmpty());
    }

    // Vouchers that carry parts of a cent: the balance is the exact sum, as the partners' list and
    // every other statement show it, not the sum of the cells rounded to the cent.
    void theBalanceSumsTheExactAmounts_data() {
        QTest::addColumn<bool>("inPeriod");
        QTest::newRow("whole history") << false;
        QTest::newRow("period with a previous balance") << true;
    }
    void theBalanceSumsTheExactAmounts() {
        QFETCH(bool, inPeriod);
        const qint64 a = addAccount(QStringLiteral("Cents"));
        // Three times 0.334 is 1.002, shown as 1.00, while three cells rounded to 0.33 would add
        // up to 0.99. In the period case this voucher becomes the previous balance row, so the
        // column reads the same in both cases.
        addVoucher("Receipt", a, QStringLiteral("0000001"), kFrom.addDays(-1), QStringLiteral("08:00:00"), 0.334);
        addVoucher("Receipt", a, QStringLiteral("0000002"), kFrom, QStringLiteral("08:00:00"), 0.334);
        addVoucher("Receipt", a, QStringLiteral("0000003"), kFrom, QStringLiteral("09:00:00"), 0.334);
        ui.showAsWindow();
        choose(a);
        period(inPeriod, kFrom, kTo);
        press(ui.form->ownerButton27);
        QCOMPARE(column(2), (QStringList{"0.33", "0.33", "0.33"}));
        QCOMPARE(ui.form->Rasidlbl->text(), PartnerBalance(a).toString());
        // The fixed value catches an error that the window and PartnerBalance might share.
        QCOMPARE(ui.form->Rasidlbl->text(), QStringLiteral("1.00"));
    }

    void theWholeHistoryOfAllAccountsHoldsTheVouchersWithoutOne() {
        ledger();
        ui.showAsWindow();
        // No account is chosen, which means all of them, including vouchers whose account id is 0.
        period(false, kFrom, kTo);
        press(ui.form->ownerButton27);
        QVERIFY(column(4).contains(QStringLiteral("0000008")));
        QVERIFY(column(4).contains(QStringLiteral("0000007")));
        QVERIFY(!column(4).contains(QStringLiteral("0000009")));
        // Nine vouchers less the one of another party kind.
        QCOMPARE(grid()->rowCount(), 8);
        // Without a period there is nothing before it, so no previous balance row is written.
        QVERIFY(!column(4).contains(QStringLiteral("000")));
        // Salem's 1,749.00, Nader's 70.00 received, 30.00 paid without an account.
        QCOMPARE(ui.form->Rasidlbl->text(), QStringLiteral("1,789.00"));

        choose(salem);
        press(ui.form->ownerButton27);
        QCOMPARE(grid()->rowCount(), 6);
        QVERIFY(!column(4).contains(QStringLiteral("0000008")));
        QCOMPARE(ui.form->Rasidlbl->text(), QStringLiteral("1,749.00"));
    }

    void theMovementListShowsTheActiveMovements() {
        salem = addAccount(QStringLiteral("Salem"));
        db().exec(QStringLiteral("INSERT INTO Staff (id, First_Name, Last_Name, UserName) VALUES (7, 'Hala', 'Adel', 'hala')"));
        // The later movement is stored first, so the expected order has to come from the dates.
        addMove(salem, kTo, QStringLiteral("second"), 0, 250, 1, 7);
        // No staff row has id 99. The movement must still be listed, with an empty name cell.
        addMove(salem, kFrom, QStringLiteral("first"), 100, 0, 1, 99);
        addMove(salem, kFrom, QStringLiteral("cancelled"), 5000, 0, 0, 7);
        addMove(salem, kTo.addDays(1), QStringLiteral("later"), 1, 0, 1, 7);
        // Inside the dates, but a voucher belongs to the statement and must not appear in the
        // movement list.
        addVoucher("Receipt", salem, "0000001", kFrom, "10:00:00", 777.00);
        ui.showAsWindow();
        // No account chosen: a date change lists nothing.
        ui.form->DTFrom->setDate(kFrom);
        QCOMPARE(grid()->rowCount(), 1);
        choose(salem);
        ui.form->DTTo->setDate(kTo);
        QCOMPARE(grid()->rowCount(), 2);
        QCOMPARE(row(0), (QStringList{"2024/03/01", "first", "100.00", "0.00", ""}));
        QCOMPARE(row(1), (QStringList{"2024/03/31", "second", "0.00", "250.00", "Hala Adel"}));
        // 100 - 250 = -150; the cancelled 5,000 and the later 1 are left out.
        QCOMPARE(ui.form->Rasidlbl->text(), QStringLiteral("-150.00"));

        // The statement replaces it, and a date change brings the movements back.
        press(ui.form->ownerButton27);
        QCOMPARE(row(0)[2], QStringLiteral("777.00"));
        // Setting the date it already has would emit no change signal, so the date is moved away
        // and back.
        ui.form->DTTo->setDate(kTo.addDays(-1));
        ui.form->DTTo->setDate(kTo);
        QCOMPARE(row(1)[1], QStringLiteral("second"));
        sortBy(3);
        QCOMPARE(column(1), (QStringList{"first", "second"}));
        sortBy(0);
        QCOMPARE(column(1), (QStringList{"first", "second"}));
    }

    void theSortComparesTheCellsAsText() {
        salem = addAccount(QStringLiteral("Salem"));
        addVoucher("Receipt", salem, "0000003", kFrom, "10:00:00", 200.00, "b");
        addVoucher("Receipt", salem, "0000001", kFrom.addDays(1), "10:00:00", 1000.00, "A");
        addVoucher("Pays", salem, "0000002", kFrom.addDays(2), "10:00:00", 1500.00, "c");
        ui.showAsWindow();
        choose(salem);
        press(ui.form->ownerButton27);
        sortBy(2);  // مدين: the empty cell, then 1,000.00 before 200.00
        QCOMPARE(column(2), (QStringList{"", "1,000.00", "200.00"}));
        sortBy(4);
        QCOMPARE(column(4), (QStringList{"0000001", "0000002", "0000003"}));
        // Entry 1 gives date order, with details b, A, c. Sort entries therefore do not match grid
        // columns one to one: entry 1 is not column 1.
        sortBy(1);
        QCOMPARE(column(0), (QStringList{"2024/03/01", "2024/03/02", "2024/03/03"}));
        // 200 + 1,000 - 1,500 = -300; sorting moves rows but leaves the balance alone.
        QCOMPARE(ui.form->Rasidlbl->text(), QStringLiteral("-300.00"));
    }

    void thePrintAndTheSpreadsheetTakeTheGridAsShown() {
        ledger();
        ui.showAsWindow();
        period(false, kFrom, kTo);
        press(ui.form->ownerButton27);
        // Sorted away from date order, so a print that read the vouchers again by date would not
        // match the grid.
        sortBy(3);  // دائن
        const QStringList shown = column(1);
        press(ui.form->ownerButton26);
        QCOMPARE(tp->previews, 1);
        QStringList printed;
        // Rowid order is the order in which the print wrote its rows, so this compares sequence as
        // well as content.
        Query q = db().query(QStringLiteral("SELECT Description, Debts, Demand FROM AccountsMoveRPT ORDER BY rowid"));
        while (q.next()) printed << (q.isNull(0) ? QString() : q.toText(0));
        QCOMPARE(printed, shown);
        const QString text = pdfText(tp->previewPdf);
        // The title reads right to left; pdftotext sets its Latin dashes apart.
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("-- *اختر *-- *حركة حساب الـ"))), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("1,789.00")), qPrintable(text));
        // By the credit's text "30.00" comes before "400.00": the dates' order is undone.
        QVERIFY2(text.indexOf(QStringLiteral("no account")) < text.indexOf(QStringLiteral("drawn in March")), qPrintable(text));

        // A negative balance keeps its sign.
        choose(salem);
        // A single day without vouchers leaves only the previous balance, the payment of 300.00
        // from January.
        period(true, {2024, 2, 1}, {2024, 2, 1});
        press(ui.form->ownerButton27);
        QCOMPARE(ui.form->Rasidlbl->text(), QStringLiteral("-300.00"));
        // Without this the second check could read the first print.
        QFile::remove(tp->previewPdf);
        press(ui.form->ownerButton26);
        const QString negative = pdfText(tp->previewPdf);
        QVERIFY2(negative.contains(QStringLiteral("-300.00")) && negative.contains(QRegularExpression(QStringLiteral("حركة حساب الـ *Salem"))),
                 qPrintable(negative));

        press(ui.form->ownerButton28);
        QCOMPARE(tp->openedUrls.size(), 1);
        const QString workbook = tp->openedUrls[0].toLocalFile();
        const QStringList strings = workbookStrings(workbook);
        // The raw sheet is needed as well, because numeric cells do not appear among the shared
        // strings.
        const QByteArray sheet = runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), workbook, QStringLiteral("xl/worksheets/sheet1.xml")}).out;
        QFile::remove(workbook);
        for (const char* heading : {"التاريخ", "البيان", "مدين (قبض)", "دائن (صرف)", "رقم السند"})
            QVERIFY2(strings.contains(QString::fromUtf8(heading)), heading);
        // Voucher numbers must stay text; as a number "000" would lose its zeros.
        QVERIFY(strings.contains(QStringLiteral("000")));
        // The amount is a number the sheet can add up, not the text "300.00".
        QVERIFY(!strings.contains(QStringLiteral("300.00")));
        QVERIFY2(sheet.contains("<v>300</v>"), sheet.constData());
    }

    void opensFromTheMenuBehindTheAccountsRight() {
        MainFrm& main = forms().form<MainFrm>();
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        const qint64 clerk = addStaff(QStringLiteral("clerk"));
        // Starts with no rights at all, so the menu entry must refuse and no window may be
        // created.
        setRights(clerk, grantOnly({}));
        session().CurrentStaffId = clerk;
        QAction* entry = main.findChild<QAction*>(QStringLiteral("MA12"));
        QVERIFY(entry);
        entry->trigger();
        QCOMPARE(tp->last().text, QStringLiteral("عفواً ليس لديك صلاحية"));
        QVERIFY(!forms().loaded<AccountsysFrm>());
        setRights(clerk, grantOnly({QStringLiteral("Check7")}));
        // The same action now passes with the same clerk still signed in; only Check7 was added.
        entry->trigger();
        AccountsysFrm* form = forms().loaded<AccountsysFrm>();
        QVERIFY(form);
        // The parent shows that the window opened inside the main window's work area and not as a
        // separate top-level window.
        QVERIFY(qobject_cast<QMdiSubWindow*>(form->parentWidget()));
        QCOMPARE(main.workArea()->subWindowList().size(), 1);
    }

    void thePeriodStatementReadsTheAccountsIndex() {
        for (const StatementSource& s : PartnerStatementKind().sources) {
            // Checks that the insert for each voucher table searches by kind, account and date
            // range on the index instead of scanning. SQLite prints > and < in a plan for
            // inclusive bounds too, so this text does not contradict a period that includes both
            // its edge days.
            const QString text = queryPlan(SourceInsertSql(s, true, false, true)).join(u'\n');
            QVERIFY2(text.contains(QStringLiteral("INDEX ix_%1_CustKind_CustID (CustKind=? AND CustID=? AND ReceDateNo>? AND ReceDateNo<?)")
                                       .arg(s.table)),
                     qPrintable(text));
        }
    }
};

// Supplies a main() that creates the QApplication the widgets need before the tests run.
QTEST_MAIN(TestPartnerStatement)
#include "test_partner_statement.moc"
