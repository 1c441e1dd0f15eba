// The partners' accounts master: the balances from the partner vouchers alone, the list and its
// begins-with search, new, rename and delete each in one transaction, and the balances print.
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>

#include "QueryPlan.h"
#include "FormControls.h"
#include "TestFolder.h"
#include "TestForms.h"
#include "TestPlatform.h"
#include "Tools.h"
#include "controls/OwnerButton.h"
#include "database/Database.h"
#include "core/Session.h"
#include "parties/AccountsFrm.h"
#include "parties/AccountsStore.h"
#include "parties/PartnerBalance.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

qint64 addAccount(const QString& name) {
    db().exec(QStringLiteral("INSERT INTO AccountsName (AccountName) VALUES (?)"), {name});
    return db().lastInsertId();
}

// Not reset between tests, so voucher numbers stay distinct over the whole run although each test
// gets a new database.
int voucherNo = 0;

// The table is "Receipt" or "Pays", which name their time column differently. The one day number
// supplies both date columns: 20240105 is also stored as 2024-01-05. Voucher numbers are padded to
// seven digits, as in 0000001.
void addVoucher(const char* table, int kind, qint64 party, double amount, int day = 20240105) {
    const QString time = QLatin1String(table) == QLatin1String("Receipt") ? QStringLiteral("RTime") : QStringLiteral("PTime");
    const QDate d = QDate::fromString(QString::number(day), QStringLiteral("yyyyMMdd"));
    db().exec(QStringLiteral("INSERT INTO %1 (ReceNo, ReceDate, ReceDateNo, %2, CustKind, CustID, Amount) VALUES (?, ?, ?, ?, ?, ?, ?)")
                  .arg(QLatin1String(table), time),
              {QStringLiteral("%1").arg(++voucherNo, 7, 10, QLatin1Char('0')), d.toString(Qt::ISODate), day,
               QStringLiteral("10:00:00"), kind, party, amount});
}

void addMove(qint64 account, double debts, double demand) {
    db().exec(QStringLiteral("INSERT INTO AccountsMove (AccountName, ADate, Dateno, Description, Debts, Demand, ActiveChk, TheUser) "
                             "VALUES (?, '2024-01-05', 20240105, 'x', ?, ?, 1, 1)"),
              {account, debts, demand});
}

// Gives the names in order of entry, not by name as the grid shows them, so a renamed account
// keeps its place.
QStringList names() {
    QStringList out;
    Query q = db().query(QStringLiteral("SELECT AccountName FROM AccountsName ORDER BY id"));
    while (q.next()) out << q.toText(0);
    return out;
}

}  // namespace

// One object serves all the tests, so the ids and the PDF folder carry over: init removes an old
// PDF, and the three ids are valid only once threeAccounts has run in the same test.
class TestPartnerAccounts : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    TestPlatform* tp = nullptr;
    QTemporaryDir out;
    FormControls<AccountsFrm> ui;
    qint64 zero = 0, plus = 0, minus = 0;

    // Three accounts: no voucher, 750.00 and -250.00, among vouchers that must not count.
    void threeAccounts() {
        // Kind 5 together with an account's id is what counts. plus is 600 + 400 - 250 = 750,
        // minus is 100 - 200 - 150 = -250. The other rows use party 0, another kind with the same
        // id, or AccountsMove, so a query that ignores the kind or the party gives a different
        // sum.
        zero = addAccount(QStringLiteral("Basem"));
        plus = addAccount(QStringLiteral("Khaled's share"));
        minus = addAccount(QStringLiteral("Omar"));
        addVoucher("Receipt", 5, plus, 600.00);
        addVoucher("Receipt", 5, plus, 400.00);
        addVoucher("Pays", 5, plus, 250.00);
        addVoucher("Receipt", 5, minus, 100.00);
        addVoucher("Pays", 5, minus, 200.00);
        addVoucher("Pays", 5, minus, 150.00);
        // None of these is a voucher of the three accounts.
        addVoucher("Receipt", 5, 0, 5000.00);
        addVoucher("Pays", 5, 0, 70.00);
        addVoucher("Receipt", 1, zero, 900.00);
        addVoucher("Pays", 2, plus, 900.00);
        addMove(zero, 100, 0);
        addMove(minus, 0, 300);
    }
    void press(const char* name) { QTest::mouseClick(ui.w<OwnerButton>(name), Qt::LeftButton); }
    QTableWidget* grid() { return ui.form->StaffFG; }
    // A cell without an item reads as empty text, so a wrong row or column fails the comparison
    // instead of crashing the test.
    QString cell(int row, int column) {
        const QTableWidgetItem* item = grid()->item(row, column);
        return item ? item->text() : QString();
    }
    // Sends a mouse click to the middle of the row's first cell, so the form's own selection
    // handling runs. Rows are numbered as the grid shows them, by name.
    void clickRow(int row) {
        QTableWidget* g = grid();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(row, 0)).center());
    }

private slots:
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        tp->previewPdf = out.filePath(QStringLiteral("balances.pdf"));
        QFile::remove(tp->previewPdf);
        session().CurrentStaffId = 1;
        db().exec(QStringLiteral("UPDATE Setup SET Company = 'Tirvana Shop', Address = 'King Road', Tel = '0114567'"));
    }
    // The form is closed first, while the platform and the database it works with still exist.
    void cleanup() {
        ui.close();
        platform.reset();
        folder.reset();
    }

    void balancesComeFromThePartnerVouchersAlone_data() {
        // The data function runs before init, when no account has an id yet, so each row carries a
        // position from 0 to 2 instead.
        QTest::addColumn<int>("account");
        QTest::addColumn<QString>("balance");
        QTest::newRow("no voucher") << 0 << "0.00";
        QTest::newRow("receipts 1,000.00, payments 250.00") << 1 << "750.00";
        QTest::newRow("receipt 100.00, payments 350.00") << 2 << "-250.00";
    }
    void balancesComeFromThePartnerVouchersAlone() {
        QFETCH(int, account);
        QFETCH(QString, balance);
        threeAccounts();
        // Entry order and name order are the same for these accounts, so one position serves the
        // ids, the grid rows and the list.
        const qint64 id = std::array<qint64, 3>{zero, plus, minus}[size_t(account)];
        QCOMPARE(PartnerBalance(id).toString(), balance);
        ui.showAsWindow();
        QCOMPARE(grid()->rowCount(), 3);
        QVERIFY(grid()->isEnabled());
        // By name: Basem, Khaled's share, Omar.
        QCOMPARE(cell(account, 1), balance);
        // accountIds runs one place ahead of the grid: row 0 has its id at index 1.
        QCOMPARE(ui.form->accountIds()[size_t(account + 1)], id);
        // The list's balances and the single balance are the same sums.
        QCOMPARE(ListPartnerAccounts(db())[size_t(account)].balance, PartnerBalance(id));
    }

    void everyPartnerVoucherCountsWithoutAnAccountOnlyInTheTotal() {
        threeAccounts();
        // 1,000 + 100 + 5,000 received; 250 + 350 + 70 paid.
        QCOMPARE(PartnerBalance(std::nullopt).toString(), QStringLiteral("5,430.00"));
        // The day is an exclusive upper limit: vouchers of 5 January are left out for 20240105 and
        // counted for 20240106.
        QCOMPARE(PartnerBalance(plus, 20240105).toString(), QStringLiteral("0.00"));
        QCOMPARE(PartnerBalance(plus, 20240106).toString(), QStringLiteral("750.00"));
    }

    // With a covering index the sums come from the index entries alone, without a visit to the
    // voucher rows. A change to the columns the balance reads can lose this while the amounts stay
    // right.
    void theListReadsTheBalancesOnTheCoveringIndexes() {
        const QString sql = QStringLiteral("SELECT a.id, a.AccountName, ") +
                            PartnerBalanceColumns(QStringLiteral("a.id")) + QStringLiteral(" FROM AccountsName AS a ORDER BY a.AccountName");
        const QString text = queryPlan(sql).join(u'\n');
        QVERIFY2(text.contains(QLatin1String("COVERING INDEX ix_Receipt_CustKind_CustID")), qPrintable(text));
        QVERIFY2(text.contains(QLatin1String("COVERING INDEX ix_Pays_CustKind_CustID")), qPrintable(text));
        // SQLite words a full scan as SCAN TABLE Receipt or SCAN Receipt, depending on its
        // version; the pattern catches both.
        QVERIFY2(!text.contains(QRegularExpression(QStringLiteral("SCAN (TABLE )?(Receipt|Pays)"))), qPrintable(text));
    }

    // The print follows the search: for all three accounts the total is 0 + 750 - 250 = 500, and
    // with "Kh" typed only 750 is left.
    void theBalancesPrintTotalsWhatTheGridLists() {
        threeAccounts();
        ui.showAsWindow();
        press("ownerButton26");
        QCOMPARE(tp->previews, 1);
        QString text = pdfText(tp->previewPdf);
        QVERIFY2(text.contains(QStringLiteral("اجمالي الرصيد")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("500.00")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Khaled's share")) && text.contains(QStringLiteral("-250.00")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Tirvana Shop")));

        // A prefix only the 750.00 account has: its balance alone, and the total with it.
        QTest::keyClicks(ui.form->NameSearchtxt, QStringLiteral("Kh"));
        QCOMPARE(grid()->rowCount(), 1);
        QCOMPARE(cell(0, 1), QStringLiteral("750.00"));
        // Without this, the first print could be read again if the second wrote nothing.
        QFile::remove(tp->previewPdf);
        press("ownerButton26");
        text = pdfText(tp->previewPdf);
        QVERIFY2(text.contains(QStringLiteral("750.00")) && !text.contains(QStringLiteral("Omar")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("500.00")), qPrintable(text));
        // The first print listed three accounts, so a single row here means its rows in
        // AccountsBalance were replaced, not added to.
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM AccountsBalance")).toInt(), 1);
    }

    void anEmptyListIsDisabledAndPrintsNothing() {
        ui.showAsWindow();
        // An empty list still shows one row, so the row count cannot tell it from a list of one
        // account; the disabled state does.
        QCOMPARE(grid()->rowCount(), 1);
        QVERIFY(!grid()->isEnabled());
        press("ownerButton26");
        press("ownerButton21");
        QCOMPARE(tp->previews, 0);
        QVERIFY(tp->messages.isEmpty());
    }

    // One button saves in two ways: with no row selected it adds an account, with one selected it
    // renames that account, and editMode tells which. The duplicate check belongs to adding alone.
    void saveChecksTheNameOfANewAccountOnly() {
        addAccount(QStringLiteral("Salem"));
        addAccount(QStringLiteral("Nader"));
        ui.showAsWindow();
        press("ownerButton20");
        QCOMPARE(tp->last().text, QStringLiteral("من فضلك أدخل اسم الحساب"));
        QCOMPARE(tp->last().icon, MsgIcon::Critical);

        // As the database compares the names: letter case aside.
        QTest::keyClicks(ui.form->Nametxt, QStringLiteral("salem"));
        press("ownerButton20");
        QCOMPARE(tp->last().text, QStringLiteral("اسم الحساب salem موجود مسبقاً !"));
        QCOMPARE(names(), (QStringList{QStringLiteral("Salem"), QStringLiteral("Nader")}));
        QCOMPARE(ui.form->Nametxt->text(), QStringLiteral("salem"));

        // A rename to another account's name goes through.
        clickRow(1);  // Salem (by name: Nader, Salem)
        QCOMPARE(ui.form->Nametxt->text(), QStringLiteral("Salem"));
        QVERIFY(ui.form->editMode());
        ui.form->Nametxt->setText(QStringLiteral("Nader"));
        press("ownerButton20");
        QCOMPARE(tp->last().text, QStringLiteral("تم تعديل البيانات"));
        QCOMPARE(names(), (QStringList{QStringLiteral("Nader"), QStringLiteral("Nader")}));
        // The rename has ended edit mode, so the saves below add new accounts instead of changing
        // this one.
        QVERIFY(!ui.form->editMode());

        // Blanks, an apostrophe and a "%" are a name as any other, stored as typed.
        for (const QString& name : {QStringLiteral("   "), QStringLiteral("O'Brien 50%")}) {
            ui.form->Nametxt->setText(name);
            press("ownerButton20");
            QCOMPARE(tp->last().text, QStringLiteral("تم حفظ البيانات"));
        }
        QCOMPARE(names().mid(2), (QStringList{QStringLiteral("   "), QStringLiteral("O'Brien 50%")}));
        QCOMPARE(grid()->rowCount(), 4);
    }

    // Calls the store without the form, so the refusal is seen to come from there: SALEM is taken
    // beside Salem, while Salem 2 is a new name.
    void aRefusedSaveWritesNothing() {
        addAccount(QStringLiteral("Salem"));
        // The check and the insert are one transaction: a refusal leaves no transaction open.
        QCOMPARE(AddPartnerAccount(db(), QStringLiteral("SALEM")), AccountAddResult::NameTaken);
        QVERIFY(!db().inTransaction());
        QCOMPARE(AddPartnerAccount(db(), QStringLiteral("Salem 2")), AccountAddResult::Added);
        QCOMPARE(names(), (QStringList{QStringLiteral("Salem"), QStringLiteral("Salem 2")}));
    }

    void theSearchBeginsWithTheTextAndEndsTheSelection() {
        threeAccounts();
        addAccount(QStringLiteral("O'Brien 50%"));
        ui.showAsWindow();
        clickRow(1);  // Khaled's share
        QVERIFY(ui.form->editMode());
        QTest::keyClicks(ui.form->NameSearchtxt, QStringLiteral("o"));
        // Typing in the search ends edit mode and empties the name box, so neither Save nor Delete
        // still acts on the row clicked before.
        QVERIFY(!ui.form->editMode());
        QVERIFY(ui.form->Nametxt->text().isEmpty());
        QCOMPARE(grid()->rowCount(), 2);  // O'Brien 50%, Omar
        // Delete does nothing until a row is clicked again.
        tp->answers.push_back(MsgAnswer::Yes);
        // The queued Yes would confirm a deletion if the form asked for one, so four remaining
        // names show that the click did nothing.
        press("ownerButton21");
        QVERIFY(tp->messages.isEmpty());
        QCOMPARE(names().size(), 4);

        // Typed after the "o", so the search is now "o'": the apostrophe is matched as plain text
        // and leaves one account.
        QTest::keyClicks(ui.form->NameSearchtxt, QStringLiteral("'"));
        QCOMPARE(grid()->rowCount(), 1);
        QCOMPARE(cell(0, 0), QStringLiteral("O'Brien 50%"));
        // "%" matches any run of characters.
        ui.form->NameSearchtxt->setText(QStringLiteral("%sem"));
        // With "%sem" the match may start later in the name, so Basem is found although it begins
        // with other letters.
        QCOMPARE(cell(0, 0), QStringLiteral("Basem"));
        ui.form->NameSearchtxt->setText(QStringLiteral("zz"));
        QCOMPARE(grid()->rowCount(), 1);
        QVERIFY(!grid()->isEnabled());
        ui.form->NameSearchtxt->clear();
        QCOMPARE(grid()->rowCount(), 4);
        QVERIFY(grid()->isEnabled());
    }

    // Each answer is queued before the click, because the question is asked and answered within
    // it. No keeps the account and the selection; Yes removes the account and ends edit mode.
    void deleteAsksAndRemovesTheAccountAlone() {
        threeAccounts();
        ui.showAsWindow();
        clickRow(1);  // Khaled's share
        tp->answers.push_back(MsgAnswer::No);
        press("ownerButton21");
        QCOMPARE(tp->last().text, QStringLiteral("من فضلك أكد أمر الحذف ؟"));
        QCOMPARE(names().size(), 3);
        QVERIFY(ui.form->editMode());

        tp->answers.push_back(MsgAnswer::Yes);
        press("ownerButton21");
        QCOMPARE(tp->last().text, QStringLiteral("تم حذف البيانات"));
        QCOMPARE(names(), (QStringList{QStringLiteral("Basem"), QStringLiteral("Omar")}));
        // The receipts of 600 and 400 stay in the table, still carrying the id of the deleted
        // account.
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM Receipt WHERE CustID = ?"), {plus}).toInt(), 2);
        QCOMPARE(grid()->rowCount(), 2);
        QVERIFY(!ui.form->editMode());
        // Right after a delete Delete does nothing.
        tp->clear();
        // The messages were cleared just before, so an empty list afterwards means this click
        // asked nothing.
        press("ownerButton21");
        QVERIFY(tp->messages.isEmpty());
    }
};

QTEST_MAIN(TestPartnerAccounts)
#include "test_partner_accounts.moc"
