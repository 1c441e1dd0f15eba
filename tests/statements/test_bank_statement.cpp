// The bank statement: a bank's opening or previous balance, its own vouchers by id and the vouchers
// of other parties naming it, each counted once, against the one bank balance; the window keeps its
// own bank; the print carries the bank's titles and no detail column.
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include "QueryPlan.h"
#include "Tools.h"
#include "parties/BanksFixture.h"
#include "reports/ReportPrint.h"
#include "statements/BankMoveFrm.h"
#include "statements/StatementPrint.h"

using namespace tirvex;
using namespace tirvex::test;

// Each test writes its banks and vouchers, opens the window, chooses a bank by name and builds,
// then reads the grid by row and column. Column 0 is the kind of movement, 1 the debit, 2 the
// credit, 3 the running balance, 4 the document number and 5 the day. The money columns are
// formatted text such as 1,000.00, while the balance reads as a plain number such as 1450.5.
class TestBankStatement : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    // Borrowed from platform, so it is valid only between init() and cleanup().
    TestPlatform* tp = nullptr;
    // Lives as long as the test object, so all tests share one PDF path.
    QTemporaryDir out;
    BankMoveFrm* form = nullptr;

    // The tests write their banks before calling this, so the box can list them.
    void open() {
        forms().show<BankMoveFrm>(ShowMode::Window);
        form = forms().loaded<BankMoveFrm>();
        QVERIFY(form);
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
    }
    void press(OwnerButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // The name is inserted as a whole instead of key by key, because bank names here may be
    // Arabic.
    void type(const QString& name) {
        form->CustNametxt->lineEdit()->clear();
        form->CustNametxt->lineEdit()->insert(name);
    }
    // Only ever switches the period on; once called, the later builds in the same test stay
    // limited to a period.
    void period(const QDate& from, const QDate& to) {
        if (!form->ChkFrom->isChecked()) QTest::mouseClick(form->ChkFrom, Qt::LeftButton);
        form->DTFrom->setDate(from);
        form->DTTo->setDate(to);
    }
    void build() { press(form->ownerButton1); }
    QString cell(int row, int column) const { return form->FG->model()->index(row, column).data().toString(); }
    int rows() const { return form->FG->model()->rowCount(); }
    QStringList column(int c) const {
        QStringList texts;
        for (int r = 0; r < rows(); ++r) texts << cell(r, c);
        return texts;
    }
    // Reads the rows behind the print in the order they were written, with a null shown as "null"
    // so that it differs from an empty text.
    QStringList scratch(const char* column) const {
        QStringList texts;
        Query q = db().query(QStringLiteral("SELECT %1 FROM CustMoveRPT ORDER BY rowid").arg(QLatin1String(column)));
        while (q.next()) texts << (q.isNull(0) ? QStringLiteral("null") : q.value(0).toString());
        return texts;
    }

private slots:
    void initTestCase() { registerBankForms(); }
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        tp->clock = QDateTime(QDate(2026, 3, 20), QTime(9, 0));
        tp->previewPdf = out.filePath(QStringLiteral("statement.pdf"));
        // Removes the PDF of the test before, so a print that fails cannot pass on old pages.
        QFile::remove(tp->previewPdf);
        session().CurrentStaffId = 1;
        // The shop's name is set here because the print test looks for it on the page.
        db().exec(QStringLiteral("UPDATE Setup SET Company = 'Tirvana Shop', Address = 'King Road', Tel = '0114567'"));
    }
    void cleanup() {
        // The windows go first, while the platform and the database folder they work with still
        // exist; form would otherwise point at an unloaded window.
        unloadAllForms();
        form = nullptr;
        platform.reset();
        folder.reset();
    }

    void everyMovementOnce() {
        BankLedger ledger;
        ledger.write();
        open();
        QCOMPARE(form->windowTitle(), QStringLiteral("كشف حساب البنوك"));
        QCOMPARE(form->FG->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("فاتورة/ سند رقم"));
        QVERIFY(form->ownerButton8->isHidden() && form->ownerButton9->isHidden() && form->ownerButton3->isHidden());
        // Every bank, the inactive one too, by name after the placeholder.
        QCOMPARE(form->CustNametxt->count(), 6);
        QCOMPARE(form->CustNametxt->itemText(0), QStringLiteral("-- اختر --"));
        // Building with the placeholder still chosen gives the message and leaves the grid
        // disabled.
        build();
        QCOMPARE(tp->last().text, QStringLiteral("من فضلك قم باختيار البنك"));
        QVERIFY(!form->FG->isEnabled());

        type(ledger.name3);
        QCOMPARE(form->partyId(), ledger.bank3);
        build();
        // The running balance adds each deposit and takes off each withdrawal: 300 + 250.5 =
        // 550.5, - 100 = 450.5, + 1000 = 1450.5, - 200 = 1250.5, - 50 = 1200.5.
        QCOMPARE(column(3), (QStringList{"300", "550.5", "450.5", "1450.5", "1250.5", "1200.5"}));
        QCOMPARE(column(0), (QStringList{"رصيد أول المدة", "إيداع", "سحب", "إيداع", "سحب", "سحب"}));
        QCOMPARE(column(1), (QStringList{"300.00", "250.50", "0.00", "1,000.00", "0.00", "0.00"}));
        QCOMPARE(cell(0, 4), QStringLiteral("000"));
        QCOMPARE(cell(0, 5), QString());
        QCOMPARE(cell(1, 5), QStringLiteral("2026/03/01"));
        QCOMPARE(form->TotalBalancelbl->text(), QStringLiteral("1,200.50"));
        QCOMPARE(form->FG->model()->index(1, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 238, 192));

        // Clearing the cheque brings in a deposit of 500 on 4 March. It lands in its place by
        // date, so the balances after it rise by 500: 1250.5 becomes 1750.5 and 1200.5 becomes
        // 1700.5.
        ledger.clearCheque();
        build();
        QCOMPARE(column(3), (QStringList{"300", "550.5", "450.5", "1450.5", "1950.5", "1750.5", "1700.5"}));
        QCOMPARE(cell(4, 5), QStringLiteral("2026/03/04"));
        QCOMPARE(form->TotalBalancelbl->text(), QStringLiteral("1,700.50"));
        // The window's total must agree with the balance the rest of the program computes for this
        // bank.
        QCOMPARE(form->TotalBalancelbl->text(), BankBalance(ledger.bank3).toString());

        // Bank 5 counts its own payment, which names bank 3.
        type(ledger.name5);
        build();
        QCOMPARE(column(0), (QStringList{"رصيد أول المدة", "إيداع"}));
        // The payment of 80 appears once, under bank 5 whose own voucher it is, and is missing
        // from the rows of bank 3 above although it names that bank.
        QCOMPARE(column(3), (QStringList{"0", "80"}));

        // A period: the balance before it, its vouchers, and the later ones in the total only.
        type(ledger.name3);
        period(ledger.day(3), ledger.day(5));
        build();
        QCOMPARE(column(0), (QStringList{"رصيد سابق", "إيداع", "إيداع", "سحب"}));
        // The 300 opening and the movements before day 3 are folded into one row: 300 + 250.5 -
        // 100 = 450.5.
        QCOMPARE(cell(0, 1), QStringLiteral("450.50"));
        QCOMPARE(column(3), (QStringList{"450.5", "1450.5", "1950.5", "1750.5"}));
        // The withdrawal of 50 after day 5 has no row, but the total still takes it off: 1750.5 -
        // 50 = 1700.5.
        QCOMPARE(form->TotalBalancelbl->text(), QStringLiteral("1,700.50"));
        // The first day after the last: the previous balance alone.
        period(ledger.day(6), ledger.day(5));
        build();
        // With the start after the end no voucher falls inside, and everything before day 6 is in
        // the previous balance.
        QCOMPARE(column(3), QStringList{"1750.5"});
    }

    void openingAlone_data() {
        QTest::addColumn<int>("md");
        QTest::addColumn<QStringList>("debit");
        QTest::addColumn<QStringList>("credit");
        QTest::addColumn<QStringList>("balance");
        QTest::addColumn<QString>("total");
        QTest::newRow("debit") << 1 << QStringList{"300.00"} << QStringList{"0.00"} << QStringList{"300"} << "300.00";
        // A credit opening counts against the balance, so 300 is shown as -300.
        QTest::newRow("credit") << 2 << QStringList{"0.00"} << QStringList{"300.00"} << QStringList{"-300"} << "-300.00";
        // With no side the 300 counts nowhere: the one row has blank amounts and the total is
        // zero.
        QTest::newRow("no side") << 0 << QStringList{""} << QStringList{""} << QStringList{""} << "0.00";
    }
    void openingAlone() {
        QFETCH(int, md);
        QFETCH(QStringList, debit);
        QFETCH(QStringList, credit);
        QFETCH(QStringList, balance);
        QFETCH(QString, total);
        addBank({QStringLiteral("بنك"), md, 300.0, 0});
        open();
        type(QStringLiteral("بنك"));
        build();
        QCOMPARE(column(1), debit);
        QCOMPARE(column(2), credit);
        QCOMPARE(column(3), balance);
        QCOMPARE(form->TotalBalancelbl->text(), total);
        // A statement without a usable opening and without movements leaves the grid disabled, and
        // the print button then makes no preview.
        QCOMPARE(form->FG->isEnabled(), md != 0);
        press(form->ownerButton7);
        QCOMPARE(tp->previews, md != 0 ? 1 : 0);
    }

    void previousBalanceBelowZero() {
        const qint64 id = addBank({QStringLiteral("بنك"), 1, 0.0});
        // A receipt from the bank itself lowers its balance. Dated the day before the period, it
        // enters only the previous balance: 0 - 250.5 = -250.5, shown as a credit of 250.50 with
        // the debit at zero.
        addBankVoucher({"Receipt", 4, id, 0, kNoBankName, 250.5, QDate(2026, 3, 1)});
        open();
        type(QStringLiteral("بنك"));
        period(QDate(2026, 3, 2), QDate(2026, 3, 20));
        build();
        QCOMPARE(column(1), QStringList{"0.00"});
        QCOMPARE(column(2), QStringList{"250.50"});
        QCOMPARE(column(3), QStringList{"-250.5"});
    }

    // The print: the bank's title with two blanks before the name, no detail column, the total of
    // the bank of the statement built, whatever is chosen since.
    void printCarriesTheBuiltBank() {
        // Three things are set apart here: the bank built, the bank chosen since, and a voucher
        // added since. The print must follow the first for its rows and title, and take the third
        // into the total only.
        BankLedger ledger;
        ledger.write();
        open();
        press(form->ownerButton7);  // nothing built: the balance of no bank, no print
        QCOMPARE(tp->previews, 0);
        QCOMPARE(form->TotalBalancelbl->text(), QStringLiteral("0.00"));
        type(ledger.name3);
        build();
        type(ledger.name5);  // chosen, not built
        // A payment to bank 3 itself raises its balance, so the total printed next is 1200.5 +
        // 99.5 = 1300.
        addBankVoucher({"Pays", 4, ledger.bank3, 0, kNoBankName, 99.5, ledger.day(9)});
        press(form->ownerButton7);
        QCOMPARE(tp->previews, 1);
        QVERIFY2(tp->messages.isEmpty(), qPrintable(tp->texts().join(u'\n')));
        QCOMPARE(form->TotalBalancelbl->text(), QStringLiteral("1,300.00"));
        // The rows are still those of the build and end at 1200.5, without the new voucher.
        QCOMPARE(scratch("Rasid"), (QStringList{"300", "550.5", "450.5", "1450.5", "1250.5", "1200.5"}));
        QCOMPARE(scratch("MoveDate").first(), QStringLiteral("null"));
        // One null for each of the six rows: a bank statement fills no detail.
        QCOMPARE(scratch("Detail"), QStringList(6, QStringLiteral("null")));
        // The title comes from the statement built, though the box now shows bank 5.
        QCOMPARE(StatementTitle(BankStatementKind().summaryTitle, form->statement()),
                 QStringLiteral("كشف حساب البنك /  ") + ledger.name3);
        const QString pdf = pdfText(tp->previewPdf);
        for (const QString& token : {QStringLiteral("كشف حساب البنك"), ledger.name3, QStringLiteral("اجمالي الحساب"),
                                     QStringLiteral("1,300.00"), QStringLiteral("1,450.50"), QStringLiteral("Tirvana Shop")})
            QVERIFY2(pdf.contains(foldPdfText(token)), qPrintable(token + u'\n' + pdf));
        // Absence matters as much as presence: the detail heading, the other bank's name and a
        // different total label must not reach the page.
        QVERIFY2(!pdf.contains(foldPdfText(QStringLiteral("البيان"))), qPrintable(pdf));
        QVERIFY2(!pdf.contains(foldPdfText(ledger.name5)), qPrintable(pdf));
        QVERIFY(!pdf.contains(foldPdfText(QStringLiteral("اجمالي الرصيد"))));
        // The period's title carries both days.
        period(ledger.day(3), ledger.day(5));
        // The box still shows bank 5, so bank 3 has to be chosen again before building.
        type(ledger.name3);
        build();
        QCOMPARE(StatementTitle(BankStatementKind().summaryTitle, form->statement()),
                 QStringLiteral("كشف حساب البنك /  ") + ledger.name3 +
                     QStringLiteral("  من الفترة  2026/03/03  إلى الفترة  2026/03/05"));
    }

    // The statement names the bank as stored: a box typed past the bank, and a bank renamed since the
    // window opened, keep the bank chosen.
    void storedNameCounts() {
        BankLedger ledger;
        ledger.write();
        open();
        type(ledger.name3);
        type(ledger.name3 + QStringLiteral(" فرع"));
        QCOMPARE(form->partyId(), ledger.bank3);
        // The bank's own vouchers are found by id, but those of other parties name it by text. The
        // name is therefore changed in both voucher tables too, or their movements would drop out
        // of the balance.
        db().exec(QStringLiteral("UPDATE Banks SET Name = 'Renamed' WHERE id = ?"), {ledger.bank3});
        db().exec(QStringLiteral("UPDATE Receipt SET Bank = 'Renamed' WHERE Bank = ?"), {ledger.name3});
        db().exec(QStringLiteral("UPDATE Pays SET Bank = 'Renamed' WHERE Bank = ?"), {ledger.name3});
        build();
        // Building puts the stored name back in the box in place of the text typed past it.
        QCOMPARE(form->CustNametxt->currentText(), QStringLiteral("Renamed"));
        QCOMPARE(column(3).last(), QStringLiteral("1200.5"));
        period(ledger.day(3), ledger.day(3));
        build();
        // A period of one day includes that day: 450.5 before it, then the deposit of 1000.
        QCOMPARE(column(3), (QStringList{"450.5", "1450.5"}));
    }

    // The statement of a year of a busy bank is read from the indexes of the bank and the day.
    void periodReadsTheIndexes() {
        for (const StatementSource& s : BankStatementKind().sources) {
            // Asks for the query plan of each source, so a change to its SQL that loses the index
            // fails here even while the figures stay right.
            const QStringList plan = queryPlan(SourceInsertSql(s, true));
            // Vouchers of the bank itself are looked up by kind and id, those of other parties by
            // bank name and day, so each sort needs its own index, for example
            // ix_Pays_CustKind_CustID or ix_Pays_Bank_ReceDateNo.
            const QString index = s.party.contains(QLatin1String("CustKind = 4"))
                                      ? QStringLiteral("ix_%1_CustKind_CustID").arg(s.table)
                                      : QStringLiteral("ix_%1_Bank_ReceDateNo").arg(s.table);
            // The blank after the index name keeps a longer name with the same beginning from
            // matching.
            QVERIFY2(!plan.filter(QStringLiteral("USING INDEX %1 ").arg(index)).isEmpty(), qPrintable(plan.join(u'\n')));
        }
    }
};

// Written out like the fixture's main but without the wide screen, which this test does not ask
// for.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Fixes the font resolution at 96 dpi, so the layout does not depend on the machine's screen.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestBankStatement tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "test_bank_statement.moc"
