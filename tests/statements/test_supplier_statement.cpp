// The supplier's account statement: purchases and returns with their item lines, vouchers of
// suppliers only, the whole history and a period against the supplier balance, the namesakes of
// the picker, the window's fixed size, its exports and both printouts under the supplier's titles.
#include <QFile>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "ModalCloser.h"
#include "StatementFixture.h"
#include "Tools.h"
#include "parties/SupplierBalance.h"
#include "parties/SupplierPicker.h"
#include "reports/ListExport.h"
#include "statements/StatementBuilder.h"
#include "statements/StatementPrint.h"

using namespace tirvex;
using namespace tirvex::test;

// Drives the supplier statement window through stored rows, on-screen columns, exports and
// previews, and checks each result against figures worked out by hand or against the balance
// functions. Before a test, a new folder and platform are set up; the test then inserts its rows,
// opens the window, types a supplier, sets a period if it wants one, and builds before it reads
// anything. Several tests share one set of documents, so a changed amount there moves the expected
// columns in all of them. One test skips the window and compares built statements with the
// balances over random data.
class TestSupplierStatement : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    // Held by pointer so that cleanup can end it before the folder, the reverse of the order in
    // which init creates the two.
    std::unique_ptr<ScopedTestPlatform> platform;
    // Borrowed from platform, so it is valid only between init and cleanup; init fetches it again
    // for each test.
    TestPlatform* tp = nullptr;
    // Lives as long as the test object, so files written here by one test are still present when
    // the next one starts.
    QTemporaryDir out;
    StatementDriver<MWMoveFrm> ui;
    // Supplier of the running test. everyKind sets it, as do the tests that add a single supplier
    // of their own; the random and namesake tests leave it alone.
    qint64 s = 0;

    // Stores one supplier with an opening 500 on side 1 and five documents that count: 500 + 1000
    // + 250 - 600 + 100 - 50 = 1200. The documents are not inserted in date order, so the
    // statement has to sort the receipt dated 2024-03-01 ahead of the return dated 2024-03-15 by
    // itself.
    void everyKind() {
        s = addSupplier(QStringLiteral("Sahara Trading"), 1, 500);
        const qint64 ram = addProduct(QStringLiteral("RAM"));
        const qint64 fan = addProduct(QStringLiteral("Fan"));
        const qint64 psu = addProduct(QStringLiteral("PSU"));
        // The item lines add up to the document amount: 4 x 100 + 10 x 20 + 2 x 200 = 1000. Keep
        // both in step when changing either.
        addInward("Comp_in", 0, s, "0000001", {2024, 1, 5}, "10:00:00", 1000.00, {{ram, 4, 100}, {fan, 10, 20}, {psu, 2, 200}});
        addInward("Comp_in", 0, s, "0000002", {2024, 2, 10}, "10:00:00", 250.00, {{fan, 12.5, 20}});
        addVoucher("Pays", 2, s, "0000041", {2024, 2, 20}, "11:00:00", 600.00, 1);
        addVoucher("Receipt", 2, s, "0000051", {2024, 3, 1}, "09:00:00", 100.00);
        // The return also matches its lines, 1 x 20 + 0.3 x 100 = 50, and its fractional quantity
        // is checked again in the detailed printout.
        addInward("ReComp_in", 0, s, "0000004", {2024, 3, 15}, "12:00:00", 50.00, {{fan, 1, 20}, {ram, 0.3, 100}});
        // The next two vouchers carry the same party number but kinds 1 and 4 instead of 2. They
        // must stay out of the statement: counting this receipt alone would raise the closing
        // balance from 1200 to 2100.
        addVoucher("Receipt", 1, s, "0000052", {2024, 2, 11}, "09:00:00", 900.00);
        addVoucher("Pays", 4, s, "0000042", {2024, 2, 12}, "09:00:00", 300.00);
    }

private slots:
    void initTestCase() { registerStatementForms(); }
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        tp->clock = QDateTime(QDate(2024, 6, 1), QTime(9, 0));
        tp->previewPdf = out.filePath(QStringLiteral("statement.pdf"));
        // The path is the same for every test, so an older PDF is removed; otherwise a preview
        // that wrote nothing could be checked against the previous test's text.
        QFile::remove(tp->previewPdf);
        db().exec(QStringLiteral("UPDATE Setup SET Company = 'Tirvana Shop', Address = 'King Road', Tel = '0114567'"));
    }
    // The forms go first, while the platform and the folder they were opened under still exist.
    void cleanup() {
        unloadAllForms();
        platform.reset();
        folder.reset();
    }

    void thePartsExample() {
        s = addSupplier(QStringLiteral("Nile"), 1, 500);
        addInward("Comp_in", 0, s, "0000001", {2024, 1, 5}, "10:00:00", 1000.00);
        addVoucher("Pays", 2, s, "0000041", {2024, 2, 20}, "11:00:00", 600.00);
        ui.open();
        QCOMPARE(ui.form->size(), QSize(792, 462));
        QCOMPARE(ui.form->FG->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("مدين"));
        ui.type(QStringLiteral("Nile"));
        ui.build();
        // Column 3 is the running balance as a plain number: 500, then 500 + 1000 = 1500, then
        // 1500 - 600 = 900. Column 1 is the debit side with two decimals, so the payment shows
        // 0.00 there.
        QCOMPARE(ui.column(3), QStringList({"500", "1500", "900"}));
        QCOMPARE(ui.column(1), QStringList({"500.00", "1,000.00", "0.00"}));
        QCOMPARE(ui.form->TotalBalancelbl->text(), QStringLiteral("900.00"));
    }

    void wholeHistoryOfEveryKind() {
        everyKind();
        ui.open();
        ui.type(QStringLiteral("Sahara Trading"));
        ui.build();
        // Documents run by date: 500 + 1000 = 1500, + 250 = 1750, - 600 = 1150, + 100 = 1250, - 50
        // = 1200. Purchases and receipts raise the balance, payments and returns lower it.
        QCOMPARE(ui.column(3), QStringList({"500", "1500", "1750", "1150", "1250", "1200"}));
        QCOMPARE(ui.column(0), QStringList({"رصيد أول المدة", "مشتريات", "مشتريات", "سند صرف", "سند قبض", "مرتجع مشتريات"}));
        QCOMPARE(ui.cell(5, 4), QStringLiteral("0000004"));
        QCOMPARE(ui.form->TotalBalancelbl->text(), QStringLiteral("1,200.00"));
        // The label must agree with the balance computed separately from the same rows, not just
        // with the literal above.
        QCOMPARE(ui.form->TotalBalancelbl->text(), MWBalance(s).toString());
        // The work table has 12 rows: six for the opening and the documents, and six item lines
        // marked "-", namely 3, 1 and 2 after their documents. It goes by kind, with the return
        // ahead of both vouchers, unlike the window's date order.
        QCOMPARE(tableColumn("CustMove", "Move"),
                 QStringList({"رصيد أول المدة", "مشتريات", "-", "-", "-", "مشتريات", "-", "مرتجع مشتريات", "-", "-",
                              "سند صرف", "سند قبض"}));

        ui.press(ui.form->ownerButton9);
        QCOMPARE(tp->previews, 1);
        // The detailed printout keeps the order by kind, so its running balance differs on the
        // way: 1750 - 50 = 1700, - 600 = 1100, + 100 = 1200. Both orders must close on the same
        // figure. The filter leaves only rows that name a move.
        QCOMPARE(tableColumn("CustMoveRPT1", "Rasid", "WHERE Move IS NOT NULL"),
                 QStringList({"500", "1500", "1750", "1700", "1100", "1200"}));
        QCOMPARE(tableColumn("CustMoveRPT1", "Amount", "WHERE Product = 'RAM'"), QStringList({"4", "0.3"}));
        const QString pdf = pdfText(tp->previewPdf);
        QVERIFY2(pdf.contains(QStringLiteral("كشف حساب تفصيلي المورد")) && pdf.contains(QStringLiteral("PSU")) &&
                     pdf.contains(QStringLiteral("1,200.00")),
                 qPrintable(pdf));
    }

    void period() {
        everyKind();
        ui.open();
        ui.type(QStringLiteral("Sahara Trading"));
        // Both ends are included: the purchase of 2024-02-10 and the receipt of 2024-03-01 are
        // each listed.
        ui.period(true, {2024, 2, 10}, {2024, 3, 1});
        ui.build();
        QCOMPARE(ui.column(0), QStringList({"رصيد سابق", "مشتريات", "سند صرف", "سند قبض"}));
        // The previous balance is the opening 500 plus the January purchase of 1000.
        QCOMPARE(ui.cell(0, 1), QStringLiteral("1,500.00"));
        QCOMPARE(ui.column(3), QStringList({"1500", "1750", "1150", "1250"}));
        // The total label ignores the period. The rows end at 1250, but the return of 50 dated
        // after the period still counts here.
        QCOMPARE(ui.form->TotalBalancelbl->text(), QStringLiteral("1,200.00"));
    }

    void openingCreditBeforeAPeriod() {
        // Side 2 is the credit side: the amount appears in column 2 without a sign and enters the
        // balance as a negative. With a period set, the first row is titled as a previous balance
        // even though no document precedes it.
        s = addSupplier(QStringLiteral("Delta"), 2, 1234.50);
        ui.open();
        ui.type(QStringLiteral("Delta"));
        ui.period(true, {2024, 1, 1}, {2024, 1, 31});
        ui.build();
        QCOMPARE(ui.cell(0, 0), QStringLiteral("رصيد سابق"));
        QCOMPARE(ui.cell(0, 2), QStringLiteral("1,234.50"));
        QCOMPARE(ui.form->Label3->text(), QStringLiteral("-1,234.50"));
        QCOMPARE(ui.cell(0, 3), QStringLiteral("-1234.5"));
    }

    // An empty opening amount on a side counts 0, in the row and in the balance alike.
    void emptyOpeningAmount() {
        // The null QVariant leaves the amount empty while side 1 is still chosen; the opening row
        // must appear all the same.
        s = addSupplier(QStringLiteral("Blank"), 1, QVariant());
        ui.open();
        ui.type(QStringLiteral("Blank"));
        ui.build();
        QCOMPARE(ui.column(3), QStringList({"0"}));
        QCOMPARE(ui.form->TotalBalancelbl->text(), QStringLiteral("0.00"));
    }

    void closingBalanceIsTheBalance() {
        // The fixed seed repeats the same draws on each run, so a failure can be reproduced. No
        // expected figure is written out; both sides of each comparison are read from the same
        // stored rows.
        QRandomGenerator rng(7);
        std::vector<qint64> suppliers;
        {
            Transaction tx(db());
            for (int i = 0; i < 10; ++i)
                suppliers.push_back(addSupplier(QStringLiteral("S%1").arg(i), int(rng.bounded(4)), rng.bounded(100000) / 100.0));
            const qint64 product = addProduct(QStringLiteral("P"));
            const auto cents = [&] { return rng.bounded(5000000) / 100.0; };
            // Days fall between 2023-01-01 and 2024-11-30, which leaves room for documents before,
            // inside and after the period tested below.
            const auto day = [&] { return QDate(2023, 1, 1).addDays(rng.bounded(700)); };
            for (int n = 0; n < 300; ++n) {
                const qint64 who = suppliers[rng.bounded(int(suppliers.size()))];
                const QString no = QString::number(n).rightJustified(7, u'0');
                // Cases 0 to 3 are documents that move a supplier's balance. Case 4 and the
                // default give vouchers of other kinds the same party numbers, and these must
                // change neither the statement nor the balance.
                switch (rng.bounded(6)) {
                case 0: addInward("Comp_in", 0, who, no, day(), "10:00:00", cents(), {{product, 2, 5}}); break;
                case 1: addInward("ReComp_in", 0, who, no, day(), "10:00:00", cents(), {{product, 1, 5}}); break;
                case 2: addVoucher("Pays", 2, who, no, day(), "10:00:00", cents()); break;
                case 3: addVoucher("Receipt", 2, who, no, day(), "10:00:00", cents()); break;
                case 4: addVoucher("Receipt", 1, who, no, day(), "10:00:00", cents()); break;
                default: addVoucher("Pays", 5, who, no, day(), "10:00:00", cents()); break;
                }
            }
            tx.commit();
        }
        const StatementPeriod p{QDate(2023, 7, 1), QDate(2024, 2, 29)};
        for (qint64 id : suppliers) {
            const Statement all = BuildStatement(db(), SupplierStatementKind(), id, std::nullopt);
            Currency sum;
            // shown holds indexes into rows, so the sum covers the displayed rows only. The
            // opening row is among them, which is why the sum equals the whole balance.
            for (int i : all.shown) sum += all.rows[size_t(i)].change();
            QCOMPARE(sum.units(), MWBalance(id).units());
            const Statement part = BuildStatement(db(), SupplierStatementKind(), id, p);
            Currency moved;
            // Starts at 1 because the first shown row is the previous balance, already held in
            // part.previous; from 0 it would count twice.
            for (size_t k = 1; k < part.shown.size(); ++k) moved += part.rows[size_t(part.shown[k])].change();
            QCOMPARE(part.previous.units(), MWBalanceBefore(id, 20230701).units());
            // The function leaves out the day it is given, so the balance at the end of 2024-02-29
            // is asked for with the following day, 20240301.
            QCOMPARE((part.previous + moved).units(), MWBalanceBefore(id, 20240301).units());
        }
    }

    // Two suppliers of one name: the picker's choice is the one built, not the namesake listed last.
    void namesakesInThePicker() {
        // The test relies on ids 1 to 9 following the order of insertion: the namesakes are 4 and
        // 9, and those numbers are used directly below.
        for (int i = 1; i <= 9; ++i) addSupplier(i == 4 || i == 9 ? QStringLiteral("مؤسسة النور") : QStringLiteral("S%1").arg(i));
        addInward("Comp_in", 0, 4, "0000001", {2024, 1, 5}, "10:00:00", 40.00);
        addInward("Comp_in", 0, 9, "0000002", {2024, 1, 5}, "10:00:00", 90.00);
        ui.open();
        ModalCloser<MWFrm> picker;
        // Must be set before the button is pressed, since it acts on the dialog while that is
        // open.
        picker.inspect = [](MWFrm& dialog) {
            for (size_t r = 1; r < dialog.rowIds().size(); ++r)
                if (dialog.rowIds()[r] == 4) {
                    // The ids are offset by one from the model: entry r of rowIds belongs to model
                    // row r - 1, and the loop therefore skips entry 0.
                    const QModelIndex cell = dialog.FG->model()->index(int(r) - 1, 0);
                    // The click waits for the next turn of the event loop instead of running
                    // inside the inspection. The dialog is the timer's context, so the click is
                    // dropped if the dialog is destroyed first.
                    QTimer::singleShot(0, &dialog, [&dialog, cell] { dialog.FG_Click(cell); });
                }
        };
        ui.press(ui.form->ownerButton5);
        QTRY_COMPARE(ui.form->CustNametxt->currentText(), QStringLiteral("مؤسسة النور"));
        QCOMPARE(ui.form->partyId(), qint64(4));
        QCOMPARE(ui.form->CustNametxt->currentData().toLongLong(), qint64(4));
        ui.build();
        QCOMPARE(ui.column(3), QStringList({"40"}));
        // Typing the name chooses the one listed last; a name matching no entry keeps the choice.
        ui.type(QStringLiteral("مؤسسة النور"));
        QCOMPARE(ui.form->partyId(), qint64(9));
        // The trailing blank makes this text match no entry, so 9 stays chosen and the build below
        // uses it.
        ui.type(QStringLiteral("مؤسسة النور "));
        QCOMPARE(ui.form->partyId(), qint64(9));
        ui.build();
        QCOMPARE(ui.column(3), QStringList({"90"}));
    }

    void exportsAndSummary() {
        everyKind();
        ui.open();
        ui.type(QStringLiteral("Sahara Trading"));
        ui.build();
        const QString xmlPath = out.filePath(QStringLiteral("Supplyer_Account.xml"));
        // The path is queued before the presses because the save dialog takes its answer from this
        // list.
        tp->chosenPaths.push_back(xmlPath);
        ui.press(ui.form->ownerButton3);
        ui.press(ui.form->ownerButton4);
        QCOMPARE(tp->dialogs.last().proposedName, QStringLiteral("Supplyer_Account.xml"));
        const ToolRun lint = runTool(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), QStringLiteral("count(/Supplyer_Account/Record)"), xmlPath});
        QVERIFY2(lint.ok(), qPrintable(lint.text()));
        QCOMPARE(lint.text().trimmed(), QString::number(ui.rows()));
        // Item lines must not reach the export: no record may have "-" as its move.
        QVERIFY(!readFile(xmlPath).contains("<Move>\r\n               -\r\n"));

        const QString htmlPath = out.filePath(QStringLiteral("Supplyer_Account.html"));
        tp->chosenPaths.push_back(htmlPath);
        ui.press(ui.form->ownerButton3);
        ui.press(ui.form->ownerButton6);
        QCOMPARE(tp->dialogs.last().proposedName, QStringLiteral("Supplyer_Account.html"));
        // One more row tag than the statement has rows.
        QCOMPARE(readFile(htmlPath).count("<TR>"), ui.rows() + 1);

        ui.press(ui.form->ownerButton7);
        QCOMPARE(tp->previews, 1);
        // The summary keeps the window's date order, so this column equals the one on screen,
        // unlike the detailed printout.
        QCOMPARE(tableColumn("CustMoveRPT", "Rasid"), QStringList({"500", "1500", "1750", "1150", "1250", "1200"}));
        QCOMPARE(StatementTitle(SupplierStatementKind().summaryTitle, ui.form->statement()),
                 QStringLiteral("كشف حساب المورد /  Sahara Trading"));
        const QString pdf = pdfText(tp->previewPdf);
        QVERIFY2(pdf.contains(QStringLiteral("كشف حساب المورد")) && pdf.contains(QStringLiteral("Sahara Trading")), qPrintable(pdf));
    }

    // Without the company row the supplier's detailed printout still prints.
    void detailWithoutCompanyRow() {
        everyKind();
        // Removes the row that init filled with the company's name, address and telephone number.
        db().exec(QStringLiteral("DELETE FROM Setup"));
        ui.open();
        ui.type(QStringLiteral("Sahara Trading"));
        ui.build();
        ui.press(ui.form->ownerButton9);
        QCOMPARE(tp->previews, 1);
        // The preview must open without any message to the user.
        QVERIFY(tp->messages.isEmpty());
    }
};

STATEMENT_TEST_MAIN(TestSupplierStatement)
#include "test_supplier_statement.moc"
