// The cash drawer's statement worked as a user works it: the detailed and summary views with and
// without a period, which vouchers are the drawer's, the running balance against the drawer's
// balance rule, the window's own lines, the print and the spreadsheet copy.
#include <QFile>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include "../money/CashFixture.h"
#include "StatementFixture.h"
#include "Tools.h"
#include "mainwindow/MenuEntries.h"
#include "money/CashDrawer.h"
#include "statements/BoxMoveFrm.h"
#include "statements/StatementPrint.h"

using namespace tirvex;
using namespace tirvex::test;

// QTest::addColumn and QFETCH carry a CashVoucher through QVariant, which needs the type declared
// to the meta-type system. The macro must stand at global scope, hence the full name and the place
// before the anonymous namespace.
Q_DECLARE_METATYPE(tirvex::test::CashVoucher)

namespace {

const QDate kToday(2024, 6, 1);

// The day is a number of the form yyyymmdd, so 20240310 is 10 March 2024. Fields not set here keep
// the defaults of CashVoucher, and the tests rely on those defaults giving a voucher that the
// drawer counts; a test that wants another pay kind or a bank sets it on the result.
CashVoucher cash(const char* book, int day, double amount, const QString& time = QStringLiteral("10:00:00"),
                 const QString& detail = QString()) {
    CashVoucher v;
    v.book = QLatin1String(book);
    v.day = day;
    v.amount = amount;
    v.time = time;
    v.detail = detail;
    return v;
}

}  // namespace

// Each test runs between init() and cleanup(), so it starts with a new data folder and no opening
// row. The usual course is to write the opening and vouchers, open the window through the driver,
// build, and then compare the grid, the total and the CustMove table.
class TestCashStatement : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    TestPlatform* tp = nullptr;
    QTemporaryDir out;
    StatementDriver<BoxMoveFrm> ui;

    void summaryView() { QTest::mouseClick(ui.form->Option1, Qt::LeftButton); }
    void detailedView() { QTest::mouseClick(ui.form->Option2, Qt::LeftButton); }
    QString total() const { return ui.form->TotalBalancelbl->text(); }

    // Opening 1,000 debit; 300 received and 100 paid before the 15th of March, 50 received on it.
    void partFigures() {
        // The 1 puts the opening on the debit side. The balance before 15 March is 1,000 + 300 -
        // 100 = 1,200, and the receipt on the 15th brings it to 1,250; several tests below expect
        // these two figures.
        setDrawerOpening(1, 1000.0);
        writeVoucher(cash("Receipt", 20240310, 300));
        writeVoucher(cash("Pays", 20240314, 100));
        writeVoucher(cash("Receipt", 20240315, 50, QStringLiteral("09:30:00"), QStringLiteral("مبيعات")));
    }

private slots:
    void initTestCase() { registerCashDrawerStatement(); }
    // The folder comes first because the statements below already write to its database. The clock
    // is fixed so that the window's date boxes have a known starting value.
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        tp->clock = QDateTime(kToday, QTime(9, 0));
        tp->previewPdf = out.filePath(QStringLiteral("drawer.pdf"));
        // The output folder lives as long as the test object, so a PDF left by an earlier test
        // would still be there and could be read in place of this test's own print.
        QFile::remove(tp->previewPdf);
        db().exec(QStringLiteral("UPDATE Setup SET Company = 'Tirvana Shop', Address = 'King Road', Tel = '0114567'"));
        // Without this row the drawer has no opening at all, which opensEmpty() and
        // sameDayByTime() depend on. Tests that want an opening write it with setDrawerOpening().
        db().exec(QStringLiteral("DELETE FROM CashDrawer"));
    }
    // The reverse of init(): the windows go first, while the platform and the database folder they
    // were opened on still exist.
    void cleanup() {
        unloadAllForms();
        platform.reset();
        folder.reset();
    }

    void opensEmpty() {
        ui.open();
        QCOMPARE(ui.form->windowTitle(), QStringLiteral("كشف حساب الخزنة"));
        QVERIFY(ui.form->Option2->isChecked());
        QVERIFY(!ui.form->ChkFrom->isChecked());
        QCOMPARE(ui.form->DTFrom->date(), kToday);
        QCOMPARE(total(), QStringLiteral("0.00"));
        QCOMPARE(ui.form->FG->model()->columnCount(), 7);
        QCOMPARE(ui.form->FG->model()->headerData(6, Qt::Horizontal).toString(), QStringLiteral("البيان"));
        // No opening row and no voucher: headings, one empty row, disabled.
        ui.build();
        // An empty statement is told from a filled one by the disabled grid, not by the row count,
        // since one blank row remains in both the model and the view.
        QCOMPARE(ui.rows(), 1);
        QCOMPARE(ui.cell(0, 0), QString());
        QVERIFY(!ui.form->FG->isEnabled());
        QCOMPARE(total(), QStringLiteral("0.00"));
    }

    // The payment of 20 at 08:00 comes before the receipt of 50 at 09:30 on the same day. From the
    // previous balance of 1,200 the lines therefore run 1,200 - 20 = 1,180 and 1,180 + 50 = 1,230.
    void detailedWithAPeriod() {
        partFigures();
        writeVoucher(cash("Pays", 20240315, 20, QStringLiteral("08:00:00"), QStringLiteral("نثريات")));
        ui.open();
        ui.period(true, {2024, 3, 15}, {2024, 3, 31});
        ui.build();
        QVERIFY(ui.form->FG->isEnabled());
        QCOMPARE(ui.column(0), QStringList({"رصيد سابق", "سند صرف", "سند قبض"}));
        // The amount columns show grouped text with two decimals, while the balance column below
        // holds plain text such as 1200. Expected values must follow the format of their column.
        QCOMPARE(ui.cell(0, 1), QStringLiteral("1,200.00"));
        QCOMPARE(ui.cell(0, 2), QStringLiteral("0.00"));
        QCOMPARE(ui.cell(0, 4), QStringLiteral("000"));
        QCOMPARE(ui.cell(0, 5), QString());
        QCOMPARE(ui.column(3), QStringList({"1200", "1180", "1230"}));
        QCOMPARE(ui.column(6), QStringList({"", "نثريات", "مبيعات"}));
        QCOMPARE(ui.cell(2, 5), QStringLiteral("2024/03/15"));
        QCOMPARE(total(), QStringLiteral("1,230.00"));
        // This label shows the balance before the period, the same 1,200 as the first row; the
        // total next to it includes the period's vouchers.
        QCOMPARE(ui.form->Label3->text(), QStringLiteral("1,200.00"));
        QCOMPARE(ui.form->FG->model()->index(1, 6).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 238, 192));
        // CustMove holds the lines shown, payments written first.
        QCOMPARE(tableColumn("CustMove", "Move"), QStringList({"رصيد سابق", "سند صرف", "سند قبض"}));
        // The previous row has no detail: it reads as null from the table but as an empty cell in
        // the grid.
        QCOMPARE(tableColumn("CustMove", "Detail"), QStringList({"null", "نثريات", "مبيعات"}));
    }

    // An invalid md means that no opening row is written; 1 is a debit opening and 2 a credit one.
    // The summary column lists the debit side, the credit side and the balance, in the order of
    // the summary view's three cells.
    void partExamples_data() {
        QTest::addColumn<QVariant>("md");
        QTest::addColumn<double>("rsd");
        QTest::addColumn<bool>("inPeriod");
        QTest::addColumn<QStringList>("moves");
        QTest::addColumn<QStringList>("debits");
        QTest::addColumn<QStringList>("credits");
        QTest::addColumn<QStringList>("balances");
        QTest::addColumn<QStringList>("summary");
        QTest::addColumn<QString>("total");
        QTest::newRow("opening 1,000, then 300 and -100 before and 50 in the period")
            << QVariant(1) << 1000.0 << true << QStringList{"رصيد سابق", "سند قبض"} << QStringList{"1,200.00", "50.00"}
            << QStringList{"0.00", "0.00"} << QStringList{"1200", "1250"} << QStringList{"1,250.00", "0.00", "1,250.00"}
            << "1,250.00";
        // A credit opening is shown as a positive 500.00 in the credit column and enters the
        // balance as -500. With no period the first row is named as the opening, not as the
        // previous balance.
        QTest::newRow("opening 500 credit, no voucher")
            << QVariant(2) << 500.0 << false << QStringList{"رصيد أول المدة"} << QStringList{"0.00"} << QStringList{"500.00"}
            << QStringList{"-500"} << QStringList{"0.00", "500.00", "-500.00"} << "-500.00";
        // The running balance goes -250 - 100 = -350 and then -350 + 40 = -310. In the summary the
        // credit side takes in the previous balance, 250 + 100 = 350, against 40 on the debit
        // side.
        QTest::newRow("previous -250, 40 received and 100 paid in the period")
            << QVariant(2) << 250.0 << true << QStringList{"رصيد سابق", "سند صرف", "سند قبض"}
            << QStringList{"0.00", "0.00", "40.00"} << QStringList{"250.00", "100.00", "0.00"} << QStringList{"-250", "-350", "-310"}
            << QStringList{"40.00", "350.00", "-310.00"} << "-310.00";
        // A period gives a previous row even when it is zero, so this grid has one line where the
        // same empty drawer without a period has none.
        QTest::newRow("period, no voucher at all")
            << QVariant() << 0.0 << true << QStringList{"رصيد سابق"} << QStringList{"0.00"} << QStringList{"0.00"}
            << QStringList{"0"} << QStringList{"0.00", "0.00", "0.00"} << "0.00";
    }
    void partExamples() {
        QFETCH(QVariant, md);
        QFETCH(double, rsd);
        QFETCH(bool, inPeriod);
        QFETCH(QStringList, moves);
        QFETCH(QStringList, debits);
        QFETCH(QStringList, credits);
        QFETCH(QStringList, balances);
        QFETCH(QStringList, summary);
        QFETCH(QString, total);
        if (md.isValid()) setDrawerOpening(md, rsd);
        // The vouchers are chosen by the start of the data row's name, so renaming a row above
        // changes what it tests. The row that begins with "opening 500" matches neither branch and
        // gets no voucher.
        if (QByteArray(QTest::currentDataTag()).startsWith("opening 1,000")) {
            writeVoucher(cash("Receipt", 20240310, 300));
            writeVoucher(cash("Pays", 20240314, 100));
            writeVoucher(cash("Receipt", 20240315, 50));
        } else if (QByteArray(QTest::currentDataTag()).startsWith("previous")) {
            // The receipt is written first although it is dated four days after the payment. The
            // expected lines show the payment first, so the order on screen can't be the order of
            // entry.
            writeVoucher(cash("Receipt", 20240320, 40, QStringLiteral("12:00:00")));
            writeVoucher(cash("Pays", 20240316, 100));
        }
        ui.open();
        ui.period(inPeriod, {2024, 3, 15}, {2024, 3, 31});
        ui.build();
        QCOMPARE(ui.column(0), moves);
        QCOMPARE(ui.column(1), debits);
        QCOMPARE(ui.column(2), credits);
        QCOMPARE(ui.column(3), balances);
        QCOMPARE(ui.cell(0, 4), QStringLiteral("000"));
        // The fetched column is also called total and hides the member function, so the call needs
        // this->.
        QCOMPARE(this->total(), total);
        // The summary: its three cells, the grid left disabled and CustMove empty.
        summaryView();
        QCOMPARE(ui.form->FG->model()->columnCount(), 3);
        QCOMPARE(ui.form->FG->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("مدين (سندات القبض)"));
        ui.build();
        QCOMPARE(ui.rows(), 1);
        QCOMPARE((QStringList{ui.cell(0, 0), ui.cell(0, 1), ui.cell(0, 2)}), summary);
        QVERIFY(!ui.form->FG->isEnabled());
        // The detailed build just before had filled CustMove, so an empty table here shows that
        // the summary build clears it.
        QCOMPARE(tableColumn("CustMove", "Move"), QStringList());
        QCOMPARE(this->total(), total);
        // Back to the detailed view: an empty grid until it is built again.
        detailedView();
        QCOMPARE(ui.form->FG->model()->columnCount(), 7);
        QVERIFY(!ui.form->FG->isEnabled());
    }

    // Each voucher listed here is no drawer movement: neither the total nor the lines move.
    void outOfTheDrawer_data() {
        QTest::addColumn<CashVoucher>("voucher");
        // For both books, each pay kind from PayCheque to PayChequeCleared is tried, followed by a
        // voucher of the default pay kind that names a bank. The last case shows that the pay kind
        // alone doesn't decide: a named bank also keeps a voucher out.
        for (const char* book : {"Receipt", "Pays"}) {
            for (int kind = PayCheque; kind <= PayChequeCleared; ++kind) {
                CashVoucher v = cash(book, 20240305, 999);
                v.payKind = kind;
                v.bank = QStringLiteral("Riyad Bank");
                QTest::addRow("%s pay kind %d", book, kind) << v;
            }
            CashVoucher named = cash(book, 20240305, 999);
            named.bank = QStringLiteral("Riyad Bank");
            QTest::addRow("%s cash naming a bank (a cleared received cheque alike)", book) << named;
        }
        // The documents themselves: only their vouchers count.
        QTest::newRow("a cash sale's invoice") << CashVoucher{QStringLiteral("Sell_Computer")};
    }
    // The drawer is built once with 100 + 10 = 110, then the row's voucher is added and the same
    // window is built again. The voucher of 999 is dated after the receipt, so if it counted it
    // would add a line and change the total.
    void outOfTheDrawer() {
        QFETCH(CashVoucher, voucher);
        setDrawerOpening(1, 100.0);
        writeVoucher(cash("Receipt", 20240302, 10));
        ui.open();
        ui.build();
        const QStringList before = ui.column(3);
        const QString totalBefore = total();
        if (voucher.book == u"Sell_Computer")
            db().exec(QStringLiteral("INSERT INTO Sell_Computer (InvNo, DateofSale, DateofSaleNo, CustomerId, Pure_Amount) "
                                     "VALUES ('0000001', '2024-03-05', 20240305, 1, 999)"));
        else
            writeVoucher(voucher);
        ui.build();
        QCOMPARE(ui.column(3), before);
        QCOMPARE(total(), totalBefore);
        // Comparing with the earlier build alone would pass if both builds were wrong in the same
        // way, so the figure itself is checked too.
        QCOMPARE(total(), QStringLiteral("110.00"));
    }

    // A shop's years of every kind: the last running balance is the drawer's balance rule, to the
    // ten-thousandth, and the total shows it.
    void everyKindTogether() {
        setDrawerOpening(1, 1234.5678);
        // The fixed seed draws the same sequence of numbers on each run, so a failure can be
        // repeated.
        QRandomGenerator random(56);
        // The expected balance is summed in Currency rather than in double, because binary
        // fractions would drift over hundreds of additions and the comparison goes down to the
        // fourth decimal.
        Currency expected = Currency::fromDouble(1234.5678);
        for (int i = 0; i < 400; ++i) {
            const bool in = random.bounded(2) == 0;
            // The upper bound of bounded() is exclusive: the year runs from 2020 to 2023, the
            // month from 1 to 12 and the day from 2 to 28, which exists in every month. The
            // largest date is 20200101 + 30000 + 1100 + 27 = 20231228. The hour is padded to two
            // digits, so times compare correctly as text.
            CashVoucher v = cash(in ? "Receipt" : "Pays", 20200101 + 10000 * random.bounded(4) + 100 * random.bounded(12) +
                                                               random.bounded(1, 28),
                                 random.bounded(1, 100000) / 100.0 + random.bounded(100) / 10000.0,
                                 QStringLiteral("%1:00:00").arg(random.bounded(8, 20), 2, 10, QChar(u'0')));
            // The party kind varies but takes no part in the condition below: whom a voucher
            // belongs to doesn't matter to the drawer.
            v.custKind = random.bounded(1, 6);
            v.payKind = random.bounded(5) == 0 ? random.bounded(1, 5) : PayCash;
            if (random.bounded(6) == 0) v.bank = QStringLiteral("Riyad Bank");
            writeVoucher(v);
            // This is the drawer's rule written out once more, apart from the code under test: a
            // voucher counts only when its pay kind is cash and no bank is chosen. Receipts add
            // and payments subtract.
            if (v.payKind == PayCash && v.bank == kNoChoice)
                expected += in ? Currency::fromDouble(v.amount) : -Currency::fromDouble(v.amount);
        }
        ui.open();
        ui.build();
        const QString last = ui.cell(ui.rows() - 1, 3);
        QCOMPARE(last, PlainBalanceText(expected));
        QCOMPARE(CashDrawerBalance(db()), expected);
        QCOMPARE(total(), expected.toString());
        // Lines by date, then time.
        QStringList keys;
        // Row 0 is the opening, which has no date, so the loop starts at 1. The dates are shown as
        // yyyy/mm/dd, where text order equals date order. The order of times within one day is
        // checked by sameDayByTime().
        for (int r = 1; r < ui.rows(); ++r) keys << ui.cell(r, 5);
        QStringList sorted = keys;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(keys, sorted);
        // The same through a period: the previous line and the lines in it end on the same figure.
        ui.period(true, {2021, 7, 1}, {2024, 12, 31});
        ui.build();
        // The previous line is rounded to cents before the period's exact movements are added.
        // With 1,000.1234 before and 50.4321 within, the last line would be 1,000.12 + 50.4321 =
        // 1,050.5521, not 1,050.5555. The expected value repeats that rounding and would fail
        // without it.
        QCOMPARE(ui.cell(ui.rows() - 1, 3), PlainBalanceText(RoundedToCents(CashDrawerBalanceBefore(db(), 20210701)) +
                                                              (expected - CashDrawerBalanceBefore(db(), 20210701))));
    }

    // The vouchers are written out of order on purpose. Sorted, they give 1, then 1 - 3 = -2, then
    // -2 + 10 = 8; without an opening row the first voucher is also the first line.
    void sameDayByTime() {
        writeVoucher(cash("Receipt", 20240301, 10, QStringLiteral("15:00:00"), QStringLiteral("late")));
        writeVoucher(cash("Pays", 20240301, 3, QStringLiteral("09:00:00"), QStringLiteral("early")));
        writeVoucher(cash("Receipt", 20240228, 1, QStringLiteral("23:00:00"), QStringLiteral("day before")));
        ui.open();
        ui.build();
        QCOMPARE(ui.column(6), QStringList({"day before", "early", "late"}));
        QCOMPARE(ui.column(3), QStringList({"1", "-2", "8"}));
    }

    // The print shows the lines of the window's own build, under the period built, with the detail.
    void printsTheStatementBuilt() {
        partFigures();
        ui.open();
        ui.period(true, {2024, 3, 15}, {2024, 3, 31});
        ui.build();
        // Another statement's build or new vouchers after ours do not change what is printed.
        writeVoucher(cash("Receipt", 20240320, 5000));
        db().exec(QStringLiteral("DELETE FROM CustMove"));
        // The date boxes now disagree with the statement on screen. A title taken from the boxes
        // would lose the period or show 2023/01/02.
        ui.period(false, {2023, 1, 1}, {2023, 1, 2});
        QTest::mouseClick(ui.form->ownerButton7, Qt::LeftButton);
        QCOMPARE(tp->previews, 1);
        QCOMPARE(tableColumn("CustMoveRPT", "Move"), QStringList({"رصيد سابق", "سند قبض"}));
        QCOMPARE(tableColumn("CustMoveRPT", "M"), QStringList({"1200", "50"}));
        // The print table must hold the balance as a number, not as the text the grid shows;
        // SQLite's typeof tells the two apart.
        QCOMPARE(tableColumn("CustMoveRPT", "typeof(Rasid)"), QStringList({"real", "real"}));
        QCOMPARE(tableColumn("CustMoveRPT", "Rasid"), QStringList({"1200", "1250"}));
        QCOMPARE(tableColumn("CustMoveRPT", "MoveDate"), QStringList({"null", "2024-03-15"}));
        QCOMPARE(tableColumn("CustMoveRPT", "Detail"), QStringList({"null", "مبيعات"}));
        QCOMPARE(StatementTitle(CashDrawerStatementKind().summaryTitle, ui.form->statement()),
                 QStringLiteral("كشف حساب الخزنة   من الفترة  2024/03/15  إلى الفترة  2024/03/31"));
        const QString pdf = pdfText(tp->previewPdf);
        QVERIFY2(pdf.contains(QStringLiteral("كشف حساب الخزنة")) && pdf.contains(QStringLiteral("2024/03/15")) &&
                     pdf.contains(QStringLiteral("2024/03/31")) && !pdf.contains(QStringLiteral("2023/01/02")),
                 qPrintable(pdf));
        QVERIFY2(pdf.contains(QStringLiteral("البيان")) && pdf.contains(QStringLiteral("مبيعات")), qPrintable(pdf));
        QVERIFY2(pdf.contains(QStringLiteral("اجمالي الرصيد:")) && pdf.contains(QStringLiteral("1,250.00")) &&
                     !pdf.contains(QStringLiteral("اجمالي الحساب")),
                 qPrintable(pdf));
        QVERIFY2(pdf.contains(QStringLiteral("Tirvana Shop")) && pdf.contains(QStringLiteral("Tirvex")), qPrintable(pdf));
        QVERIFY2(!pdf.contains(QStringLiteral("6,250.00")), qPrintable(pdf));
    }

    // Without a period the first printed row carries the opening's name. The title has no dates
    // but keeps its trailing blank, which the comparison requires.
    void printWithoutAPeriod() {
        partFigures();
        ui.open();
        ui.build();
        QTest::mouseClick(ui.form->ownerButton7, Qt::LeftButton);
        QCOMPARE(tableColumn("CustMoveRPT", "Move").first(), QStringLiteral("رصيد أول المدة"));
        QCOMPARE(StatementTitle(CashDrawerStatementKind().summaryTitle, ui.form->statement()), QStringLiteral("كشف حساب الخزنة "));
    }

    // The summary, a fresh window and a change of view print and copy nothing.
    void nothingToPrint_data() {
        QTest::addColumn<QString>("state");
        QTest::newRow("fresh") << "fresh";
        QTest::newRow("summary built") << "summary";
        QTest::newRow("view changed") << "switched";
    }
    void nothingToPrint() {
        QFETCH(QString, state);
        partFigures();
        ui.open();
        if (state == u"summary") {
            summaryView();
            ui.build();
        } else if (state == u"switched") {
            // Changing the view drops the statement built, and returning to the detailed view
            // doesn't bring it back. Both buttons must then do nothing, as in a window that was
            // never built.
            ui.build();
            summaryView();
            detailedView();
        }
        QTest::mouseClick(ui.form->ownerButton7, Qt::LeftButton);
        QTest::mouseClick(ui.form->ownerButton8, Qt::LeftButton);
        QCOMPARE(tp->previews, 0);
        QVERIFY(tp->openedUrls.isEmpty());
    }

    void spreadsheetCopy() {
        partFigures();
        ui.open();
        ui.build();
        // The opening and three vouchers make four rows. With the headings the sheet has five rows
        // and seven columns, so G5 is its last cell, and H1 and A6 must not exist.
        QCOMPARE(ui.rows(), 4);
        QTest::mouseClick(ui.form->ownerButton8, Qt::LeftButton);
        QVERIFY(!tp->openedUrls.isEmpty());
        const QString workbook = tp->openedUrls.last().toLocalFile();
        // A workbook is a zip archive; unzip -p writes one member to standard output, so its XML
        // can be searched without unpacking it to disk. Text cells keep their words in
        // sharedStrings.xml, which is read separately below.
        const QByteArray sheet = runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), workbook,
                                                                   QStringLiteral("xl/worksheets/sheet1.xml")}).out;
        QVERIFY2(sheet.contains("r=\"A1\"") && sheet.contains("r=\"G5\"") && !sheet.contains("r=\"H1\"") &&
                     !sheet.contains("r=\"A6\""),
                 sheet.constData());
        const QByteArray strings = runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), workbook,
                                                                     QStringLiteral("xl/sharedStrings.xml")}).out;
        QVERIFY2(strings.contains(QStringLiteral("البيان").toUtf8()) && strings.contains(QStringLiteral("مبيعات").toUtf8()),
                 strings.constData());
    }

    void menuEntryOpensIt() {
        const MenuEntry* entry = findMenuEntry(QStringLiteral("MA19"));
        QVERIFY(entry);
        QCOMPARE(entry->right, QStringLiteral("Check7"));
        // The opener is only checked to be set; it isn't called here.
        QVERIFY(entry->opener);
    }
};

STATEMENT_TEST_MAIN(TestCashStatement)
#include "test_cash_statement.moc"
