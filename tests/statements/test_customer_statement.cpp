// The customer's account statement: every kind of movement on its side, the whole history and a
// period, the running balance and the total against the customer balance, the window's own
// customer and rows against the shared picker id and CustMove, the exports and both printouts.
#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "FormControls.h"
#include "QueryPlan.h"
#include "ModalCloser.h"
#include "StatementFixture.h"
#include "parties/CustomersFrm.h"
#include "Tools.h"
#include "mainwindow/Commands.h"
#include "core/Amount.h"
#include "parties/CustomerBalance.h"
#include "parties/SupplierBalance.h"
#include "reports/ListExport.h"
#include "statements/StatementBuilder.h"
#include "statements/StatementPrint.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

// The clock every test starts with. It lies after the newest movement everyKind() writes
// (2024-04-05), so nothing in that shop is dated in the future.
const QDate kToday(2024, 6, 1);

// The records of a statement XML file, each as column -> value.
QList<QMap<QString, QString>> xmlRecords(const QByteArray& bytes) {
    // Text is kept as the file has it, line breaks and indentation included, so callers trim the
    // values they compare. A column that holds nothing but white space still gets its key, which
    // is why a record's keys can be counted. Malformed XML ends the loop through atEnd(), and the
    // records completed before that point are returned.
    QList<QMap<QString, QString>> records;
    QXmlStreamReader xml(bytes);
    QMap<QString, QString> record;
    QString column;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"Record") {
                record.clear();
                column.clear();
            } else if (xml.name() != u"Customer_Account" && xml.name() != u"Supplyer_Account") {
                // Any element that is neither a record nor one of the two root names is taken as a
                // column. The roots have to be left out, or the white space after them would be
                // collected under their names.
                column = xml.name().toString();
            }
        } else if (xml.isCharacters() && !column.isEmpty()) {
            // Appended, not assigned: the reader may deliver one element's text in several pieces,
            // and each has to be kept.
            record[column] += xml.text().toString();
        } else if (xml.isEndElement()) {
            if (xml.name() == u"Record") records << record;
            // Forgetting the column here drops the line breaks between one column's end and the
            // next one's start. Otherwise they would be added to the column just closed.
            column.clear();
        }
    }
    return records;
}

}  // namespace

// Most tests follow one path: everyKind() fills a fresh database, ui types the customer's name and
// builds, and the checks read the grid, the CustMove tables or the PDF written by the preview. The
// expected figures all come from that one shop, so a changed amount or date in everyKind() shifts
// the expectations of many tests at once.
class TestCustomerStatement : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    // Owns the platform that tp points to. init() makes a new one for each test and cleanup()
    // destroys it, so tp may be used only between the two.
    std::unique_ptr<ScopedTestPlatform> platform;
    TestPlatform* tp = nullptr;
    // Lives as long as the test object, not one test, so a file written by one test is still there
    // in the next. This is why init() deletes the preview PDF.
    QTemporaryDir out;
    // Drives the statement window: ui.form is the window, ui.cell(row, column) and
    // ui.column(column) read its grid with both counted from 0. Column 3 holds the running
    // balance.
    StatementDriver<CustMoveFrm> ui;
    // Set by everyKind(), or by the test itself as in exactBalances(). Tests that do neither must
    // not read it, since it keeps the id from an earlier test's database.
    qint64 c = 0;
    // The row id of the cheque everyKind() writes, kept so that wholeHistoryOfEveryKind() can mark
    // it cleared.
    qint64 cheque = 0;

    // The shop of every kind: customer C, opening 500 on the debit side, and noise under C's id.
    void everyKind() {
        // By date the balance runs 500, then -1000 = -500, +400 = -100, -150 = -250, -50 = -300,
        // +200 = -100, +300 = 200, -99.99 = 100.01. Sales, maintenance cards and payments lower
        // it; receipts and returned sales raise it.
        c = addCustomer(QStringLiteral("Carim"), 1, 500);
        addCustomer(QStringLiteral("Other"));
        const qint64 mouse = addProduct(QStringLiteral("Mouse"));
        const qint64 cable = addProduct(QStringLiteral("Cable"));
        const qint64 disk = addProduct(QStringLiteral("Disk"));
        // The items add up to the invoice: 2 x 100 + 4 x 50 + 1 x 600 = 1000. The receipt below
        // has the same day and a time five minutes later, so the expected order of the two also
        // depends on the time.
        addSale(c, "0000001", {2024, 1, 10}, "10:00:00", 1000.00, {{mouse, 2, 100}, {cable, 4, 50}, {disk, 1, 600}});
        addVoucher("Receipt", 1, c, "0000011", {2024, 1, 10}, "10:05:00", 400.00);
        // Only the 150.00 moves the balance (-100 to -250); the 30 has no effect on it.
        addCard(c, "0000021", {2024, 2, 1}, "09:00:00", 150.00, 30);
        addVoucher("Pays", 1, c, "0000031", {2024, 2, 15}, "11:00:00", 50.00);
        // The 17 is what the statement shows in column 4 for this return, not the number 0000003.
        // The items make 1 x 100 + 2 x 50 = 200.
        addInward("ReSComp_in", 17, c, "0000003", {2024, 3, 1}, "12:00:00", 200.00, {{mouse, 1, 100}, {cable, 2, 50}});
        addVoucher("Receipt", 1, c, "0000012", {2024, 3, 10}, "13:00:00", 300.00, 1);
        db().exec(QStringLiteral("INSERT INTO IncomeCheck (CheckNo, Amount, Cleared) VALUES ('55501', 300, 0)"));
        cheque = db().lastInsertId();
        const qint64 s2 = addSale(c, "0000002", {2024, 4, 5}, "08:00:00", 99.99);
        // From here on the rows are the noise. These two vouchers carry C's id but the kinds 2 and
        // 4, and neither the 700 nor the 800 may show up in a statement or a balance.
        addVoucher("Pays", 2, c, "0000032", {2024, 2, 20}, "10:00:00", 700.00);
        addVoucher("Receipt", 4, c, "0000013", {2024, 2, 21}, "10:00:00", 800.00);
        // The second sale is also entered in maint_sales. It must still count once, as an ordinary
        // sale of 99.99.
        db().exec(QStringLiteral("INSERT INTO maint_sales (sellid, sellinv, maintid) VALUES (?, '0000002', 1)"), {s2});
        // A sale of 5000 under C's id in another table, which no expected figure includes.
        db().exec(QStringLiteral("INSERT INTO QSell_Computer (InvNo, DateofSale, DateofSaleNo, CustomerId, Pure_Amount) "
                                 "VALUES ('0000009', '2024-02-02', 20240202, ?, 5000)"),
                  {c});
    }
    // Opens the window and chooses the customer by typing the name. Nothing is built yet, so a
    // test can still set a period before ui.build().
    void openFor(const QString& name) {
        ui.open();
        ui.type(name);
    }

private slots:
    void initTestCase() { registerStatementForms(); }
    // Qt Test runs this before every test function and every data row, so each starts with its own
    // database folder and platform. The folder comes first because the statements below already
    // need the database.
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        tp->clock = QDateTime(kToday, QTime(9, 0));
        // The preview is written to this file, which the tests read back with pdfText(). An old
        // copy is removed so that a test cannot pass on the PDF of the one before it.
        tp->previewPdf = out.filePath(QStringLiteral("statement.pdf"));
        QFile::remove(tp->previewPdf);
        // Company details for the printouts: wholeHistoryOfEveryKind() looks for the name in the
        // detailed PDF and printedSummary() for the telephone number in the summary.
        db().exec(QStringLiteral("UPDATE Setup SET Company = 'Tirvana Shop', Address = 'King Road', Tel = '0114567'"));
    }
    void cleanup() {
        // The windows go first, while the platform and the database folder they were opened on
        // still exist; the reset order is the reverse of init().
        unloadAllForms();
        platform.reset();
        folder.reset();
    }

    void wholeHistoryOfEveryKind() {
        everyKind();
        openFor(QStringLiteral("Carim"));
        QCOMPARE(ui.form->partyId(), c);
        ui.build();
        QVERIFY(ui.form->FG->isEnabled());
        // One row per movement, oldest first, although the tables were filled in another order.
        // The noise rows would show here as extra entries and shift every balance after them.
        QCOMPARE(ui.column(3), QStringList({"500", "-500", "-100", "-250", "-300", "-100", "200", "100.01"}));
        QCOMPARE(ui.column(0), QStringList({"رصيد أول المدة", "مبيعات", "سند قبض", "صيانة", "سند صرف", "مرتجع مبيعات",
                                            "سند قبض", "مبيعات"}));
        // Columns 1 and 2 hold the two sides as grouped text with two decimals: what raises the
        // balance in column 1, what lowers it in column 2. The balance in column 3 is plain, "500"
        // and not "500.00".
        QCOMPARE(ui.cell(0, 1), QStringLiteral("500.00"));
        QCOMPARE(ui.cell(1, 2), QStringLiteral("1,000.00"));
        // The opening row is no document, so its number is the fixed text 000 and its date is
        // empty.
        QCOMPARE(ui.cell(0, 4), QStringLiteral("000"));
        QCOMPARE(ui.cell(0, 5), QString());
        QCOMPARE(ui.cell(5, 4), QStringLiteral("17"));
        QCOMPARE(ui.cell(3, 5), QStringLiteral("2024/02/01"));
        QCOMPARE(ui.form->TotalBalancelbl->text(), QStringLiteral("100.01"));
        QCOMPARE(ui.form->TotalBalancelbl->text(), CustomerBalance(c).toString());
        // Rows alternate white and light orange.
        QCOMPARE(ui.form->FG->model()->index(0, 3).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 255));
        QCOMPARE(ui.form->FG->model()->index(1, 5).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 238, 192));
        // Written order: each document with its item lines, the sources in their order.
        QCOMPARE(tableColumn("CustMove", "Move"),
                 QStringList({"رصيد أول المدة", "مبيعات", "-", "-", "-", "مبيعات", "صيانة", "مرتجع مبيعات", "-", "-",
                              "سند صرف", "سند قبض", "سند قبض"}));
        // Item lines stand directly after their document, marked with "-" as their move: three for
        // the first sale, two for the return.
        QCOMPARE(tableColumn("CustMove", "Product", "WHERE Move = '-'"), QStringList({"Mouse", "Cable", "Disk", "Mouse", "Cable"}));
        // Item lines carry no money of their own on either side. If they did, a sale would be
        // counted once as a document and again through its items.
        QCOMPARE(tableColumn("CustMove", "M + D", "WHERE Move = '-'"), QStringList({"0", "0", "0", "0", "0"}));

        // Clearing the cheque changes nothing here.
        db().exec(QStringLiteral("UPDATE IncomeCheck SET Cleared = 1 WHERE id = ?"), {cheque});
        ui.build();
        QCOMPARE(ui.cell(7, 3), QStringLiteral("100.01"));

        // The detailed printout in written order, its own balance, the item lines without one.
        ui.press(ui.form->ownerButton9);
        QCOMPARE(tp->previews, 1);
        // The balance is summed again in written order, so its steps differ from the grid's: 500 -
        // 1000 = -500, - 99.99 = -599.99, - 150 = -749.99, + 200 = -549.99, - 50 = -599.99, + 400
        // = -199.99, + 300 = 100.01. Only the first two steps and the end agree with the grid.
        QCOMPARE(tableColumn("CustMoveRPT1", "Rasid", "WHERE Move IS NOT NULL"),
                 QStringList({"500", "-500", "-599.99", "-749.99", "-549.99", "-599.99", "-199.99", "100.01"}));
        QCOMPARE(tableColumn("CustMoveRPT1", "Rasid", "WHERE Product IS NOT NULL"), QStringList(5, "null"));
        QCOMPARE(tableColumn("CustMoveRPT1", "TotalSum", "WHERE Product = 'Disk'"), QStringList({"600"}));
        const QString pdf = pdfText(tp->previewPdf);
        QVERIFY2(pdf.contains(QStringLiteral("كشف حساب تفصيلي العميل")) && pdf.contains(QStringLiteral("Carim")), qPrintable(pdf));
        QVERIFY2(pdf.contains(QStringLiteral("Disk")) && pdf.contains(QStringLiteral("100.01")), qPrintable(pdf));
        QVERIFY2(pdf.contains(QStringLiteral("Tirvana Shop")), qPrintable(pdf));
    }

    // Both ends of the period belong to it: the card of 2024-02-01 and the receipt of 2024-03-10
    // are listed. All that came before is folded into one first row, 500 - 1000 + 400 = -100.
    void period() {
        everyKind();
        openFor(QStringLiteral("Carim"));
        ui.period(true, {2024, 2, 1}, {2024, 3, 10});
        ui.build();
        QCOMPARE(ui.column(0), QStringList({"رصيد سابق", "صيانة", "سند صرف", "مرتجع مبيعات", "سند قبض"}));
        // A negative previous balance goes to column 2 as a positive amount, with 0.00 in column
        // 1.
        QCOMPARE(ui.cell(0, 1), QStringLiteral("0.00"));
        QCOMPARE(ui.cell(0, 2), QStringLiteral("100.00"));
        QCOMPARE(ui.column(3), QStringList({"-100", "-250", "-300", "-100", "200"}));
        QCOMPARE(ui.form->Label3->text(), QStringLiteral("-100.00"));
        // S2 after the period counts only in the total.
        QCOMPARE(ui.form->TotalBalancelbl->text(), QStringLiteral("100.01"));
        // In a period the opening balance is already part of the previous balance, so CustMove
        // must not hold its row as well.
        QCOMPARE(tableColumn("CustMove", "Move", "WHERE Move = 'رصيد أول المدة'"), QStringList());
    }

    // The period decides what a missing customer gives. The whole history leaves one blank row and
    // a disabled grid; a period still has its previous balance row, 0, and stays enabled. With the
    // dates reversed only that row remains, taken before the start 2024-03-02: 500 - 1000 + 400 -
    // 150 - 50 + 200 = -100.
    void badInput_data() {
        QTest::addColumn<bool>("chooseCustomer");
        QTest::addColumn<bool>("inPeriod");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("balances");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("no customer, whole history") << false << false << QDate() << QDate() << QStringList{""} << false;
        QTest::newRow("no customer, period") << false << true << QDate(2024, 1, 1) << QDate(2024, 12, 31) << QStringList{"0"} << true;
        QTest::newRow("start after end") << true << true << QDate(2024, 3, 2) << QDate(2024, 3, 1) << QStringList{"-100"} << true;
    }
    void badInput() {
        QFETCH(bool, chooseCustomer);
        QFETCH(bool, inPeriod);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, balances);
        QFETCH(bool, enabled);
        everyKind();
        // The window is opened without typing a name, unlike openFor(), so that the rows without a
        // customer build with nothing chosen.
        ui.open();
        if (chooseCustomer) ui.type(QStringLiteral("Carim"));
        ui.period(inPeriod, from, to);
        ui.build();
        QCOMPARE(ui.column(3), balances);
        QCOMPARE(ui.form->FG->isEnabled(), enabled);
        if (inPeriod) QCOMPARE(ui.cell(0, 0), QStringLiteral("رصيد سابق"));
        // A disabled grid prints and exports nothing.
        ui.press(ui.form->ownerButton7);
        QCOMPARE(tp->previews, enabled ? 1 : 0);
    }

    // A sold product may later be deleted from Products. Its item lines have to stay, with a null
    // name but with quantity, price and total, so that the items still add up to their document.
    void goneProductKeepsItsLine() {
        everyKind();
        db().exec(QStringLiteral("DELETE FROM Products WHERE Product = 'Cable'"));
        openFor(QStringLiteral("Carim"));
        ui.build();
        QCOMPARE(tableColumn("CustMove", "coalesce(Product, '') || '|' || Amount || '|' || Price || '|' || TotalSum",
                             "WHERE Move = '-'"),
                 QStringList({"Mouse|2.0|100.0|200.0", "|4.0|50.0|200.0", "Disk|1.0|600.0|600.0", "Mouse|1.0|100.0|100.0",
                              "|2.0|50.0|100.0"}));
    }

    // No float tails: the balance is summed in currency and shown as its exact decimal.
    void exactBalances_data() {
        // With doubles 0.1 + 0.2 gives 0.30000000000000004, and ten thousand additions of 0.01
        // drift away from 100. The expected texts leave no room for either.
        QTest::addColumn<QList<double>>("receipts");
        QTest::addColumn<QString>("last");
        QTest::newRow("0.1 + 0.2") << QList<double>{0.10, 0.20} << "0.3";
        QTest::newRow("10,000 cents") << QList<double>(10000, 0.01) << "100";
        QTest::newRow("thousands without grouping") << QList<double>{1234.5} << "1234.5";
    }
    void exactBalances() {
        QFETCH(QList<double>, receipts);
        QFETCH(QString, last);
        c = addCustomer(QStringLiteral("Carim"));
        {
            // One transaction around all the inserts: the second data row writes 10,000 receipts,
            // and SQLite would otherwise commit each one separately.
            Transaction tx(db());
            int n = 0;
            for (double amount : receipts)
                addVoucher("Receipt", 1, c, QStringLiteral("R%1").arg(++n), {2024, 1, 1}, "10:00:00", amount);
            tx.commit();
        }
        openFor(QStringLiteral("Carim"));
        ui.build();
        // All receipts share one date and time, so only the last row is checked; it holds the full
        // sum whatever their order.
        QCOMPARE(ui.cell(ui.rows() - 1, 3), last);
        QCOMPARE(ui.form->model()->balances().back(), CustomerBalance(c));
    }

    // The grid's amounts are made from the currency's digits: they read as FormatAmount reads them.
    void amountTexts_data() {
        QTest::addColumn<double>("value");
        // Chosen for the edges of formatting: zero, both signs, grouping at a thousand and at a
        // million, and more decimals than are shown. 1.005 and -2.675 lie at half a cent, and
        // 999999.995 would carry through every digit if rounded up.
        for (double v : {0.0, 1000.0, -1000.0, 1234.5, 0.125, 1.005, -0.5, 999999.995, 12345678.9, -2.675, 100.01})
            QTest::newRow(qPrintable(QString::number(v, 'g', 12))) << v;
    }
    void amountTexts() {
        QFETCH(double, value);
        QCOMPARE(GroupedAmountText(Currency::fromDouble(value)), FormatAmount(value));
    }

    // For every customer of a generated shop the statement ends at the balance function, and a
    // period's rows run from the balance before it to the balance at its end.
    void closingBalanceIsTheBalance() {
        // A fixed seed, so a failing customer can be met again on the next run.
        QRandomGenerator rng(20240601);
        std::vector<qint64> customers;
        {
            Transaction tx(db());
            // Opening kinds run from 0 to 3, and about one customer in three has a null opening
            // amount. Both the statement and the balance function must read these cases alike.
            for (int i = 0; i < 12; ++i)
                customers.push_back(addCustomer(QStringLiteral("C%1").arg(i), int(rng.bounded(4)),
                                                rng.bounded(3) ? QVariant(rng.bounded(100000) / 100.0) : QVariant()));
            const qint64 product = addProduct(QStringLiteral("P"));
            const auto cents = [&] { return rng.bounded(5000000) / 100.0; };
            // Days run from 2023-01-01 to 2024-11-30, so movements fall before, inside and after
            // the period tested below.
            const auto day = [&] { return QDate(2023, 1, 1).addDays(rng.bounded(700)); };
            for (int n = 0; n < 400; ++n) {
                const qint64 who = customers[rng.bounded(int(customers.size()))];
                const QString no = QString::number(n).rightJustified(7, u'0');
                const QString time = QTime(8, 0).addSecs(rng.bounded(36000)).toString("HH:mm:ss");
                switch (rng.bounded(7)) {
                case 0: addSale(who, no, day(), time, cents(), {{product, 1, 10}}); break;
                case 1: addCard(who, no, day(), time, cents()); break;
                case 2: addInward("ReSComp_in", 0, who, no, day(), time, cents(), {{product, 1, 10}}); break;
                case 3: addVoucher("Pays", 1, who, no, day(), time, cents()); break;
                case 4: addVoucher("Receipt", 1, who, no, day(), time, cents()); break;
                // This case and the default write vouchers of kinds 2 and 3 under the customer's
                // id. The statement and the balance function have to agree on whether such kinds
                // count.
                case 5: addVoucher("Receipt", 2, who, no, day(), time, cents()); break;
                default: addVoucher("Pays", 3, who, no, day(), time, cents()); break;
                }
            }
            tx.commit();
        }
        const StatementKind& kind = CustomerStatementKind();
        const StatementPeriod p{QDate(2023, 5, 1), QDate(2023, 11, 30)};
        for (qint64 id : customers) {
            const Statement all = BuildStatement(db(), kind, id, std::nullopt);
            Currency sum;
            // shown holds indices into rows, so the sum follows the rows of the grid and not
            // everything that was built.
            for (int i : all.shown) sum += all.rows[size_t(i)].change();
            QCOMPARE(sum.units(), CustomerBalance(id).units());
            QCOMPARE(all.total.units(), CustomerBalance(id).units());
            const Statement part = BuildStatement(db(), kind, id, p);
            // The day number is the date written as yyyymmdd, and the function stops before that
            // day. The balance at the end of 2023-11-30 is therefore asked for as the balance
            // before 20231201.
            QCOMPARE(part.previous.units(), CustomerBalanceBefore(id, 20230501).units());
            Currency end = RoundedToCents(part.previous);
            // Starts at 1 because the first shown row is the previous balance, which end already
            // contains.
            for (size_t k = 1; k < part.shown.size(); ++k) end += part.rows[size_t(part.shown[k])].change();
            // Only the starting balance is rounded to cents; the movements of the period are added
            // unrounded. The expected value is put together the same way, as rounding the closing
            // balance directly could differ by a fraction of a cent.
            QCOMPARE(end.units(), (RoundedToCents(CustomerBalanceBefore(id, 20230501)) +
                                   (CustomerBalanceBefore(id, 20231201) - CustomerBalanceBefore(id, 20230501)))
                                      .units());
        }
    }

    // Another window's statement built in between changes nothing of what this one exports and prints.
    // Two customers of one name: the one picked from the list after another customer (the pick
    // changes the box's text) is the one built; the name typed takes the one listed last.
    void aPickedNamesakeIsTheOneBuilt_data() {
        QTest::addColumn<bool>("firstOne");
        QTest::newRow("the first") << true;
        QTest::newRow("the last") << false;
    }
    void aPickedNamesakeIsTheOneBuilt() {
        QFETCH(bool, firstOne);
        const qint64 other = addCustomer(QStringLiteral("Other"));
        // The openings 100 and 250 are all that tells the two apart, so the total shows which one
        // was built.
        const qint64 twins[] = {addCustomer(QStringLiteral("Twin"), 1, 100), addCustomer(QStringLiteral("Twin"), 1, 250)};
        const qint64 chosen = twins[firstOne ? 0 : 1];
        ui.open();
        QComboBox* box = ui.form->CustNametxt;
        // Entries are looked up by id, since a search for the text "Twin" could not say which of
        // the two it found. Choosing "Other" first makes sure the next pick really changes the
        // text.
        clickListEntry(box, box->findData(other));
        QCOMPARE(ui.form->partyId(), other);
        clickListEntry(box, box->findData(chosen));
        QCOMPARE(ui.form->partyId(), chosen);
        QCOMPARE(session().SelectedPartyId, chosen);
        ui.build();
        QCOMPARE(ui.form->TotalBalancelbl->text(), CustomerBalance(chosen).toString());
        QCOMPARE(ui.form->TotalBalancelbl->text(), firstOne ? QStringLiteral("100.00") : QStringLiteral("250.00"));
        ui.type(QStringLiteral("Twin"));
        QCOMPARE(ui.form->partyId(), twins[1]);
    }

    void keepsItsOwnCustomerAndRows() {
        everyKind();
        const qint64 supplier = addSupplier(QStringLiteral("Supplier"), 1, 900);
        openFor(QStringLiteral("Carim"));
        ui.build();
        // Does what a second window would do: puts another party in the shared id and refills
        // CustMove, which is then left with the supplier's opening row alone.
        session().SelectedPartyId = supplier;
        BuildStatement(db(), SupplierStatementKind(), supplier, std::nullopt);
        QCOMPARE(tableColumn("CustMove", "Move"), QStringList({"رصيد أول المدة"}));

        tp->chosenPaths.push_back(out.filePath(QStringLiteral("own.xml")));
        QCOMPARE(ui.form->exportPanel()->exportXml(), reports::ExportOutcome::Written);
        const auto records = xmlRecords(readFile(out.filePath(QStringLiteral("own.xml"))));
        // The eight movements without the five item lines, in the order of the grid: the last one
        // is the sale of April. Reading CustMove at this point would give one record.
        QCOMPARE(records.size(), 8);
        QCOMPARE(records.last().value("Move").trimmed(), QStringLiteral("مبيعات"));

        ui.press(ui.form->ownerButton9);
        // The detailed printout writes its own table from the rows the window kept: 8 movements
        // and 5 item lines make 13.
        QCOMPARE(tableColumn("CustMoveRPT1", "count(*)").value(0), QStringLiteral("13"));
        ui.build();  // the build uses the window's own customer, not the id another window set
        QCOMPARE(ui.cell(7, 3), QStringLiteral("100.01"));
    }

    void exports() {
        everyKind();
        // A document number with characters that XML reserves, to show that the export escapes
        // them.
        db().exec(QStringLiteral("UPDATE Receipt SET ReceNo = 'R&<1' WHERE ReceNo = '0000011'"));
        openFor(QStringLiteral("Carim"));
        ui.build();
        // The panel's toggle shows while a statement is shown.
        QVERIFY(ui.form->ownerButton3->isVisibleTo(ui.form));
        ui.press(ui.form->ownerButton3);
        QVERIFY(ui.form->ExportFrm->isVisible());

        const QString xmlPath = out.filePath(QStringLiteral("Customer_Account.xml"));
        // Each file dialog takes its answer from this list. When no path is waiting the dialog
        // counts as cancelled, which the second export below relies on.
        tp->chosenPaths.push_back(xmlPath);
        ui.press(ui.form->ownerButton4);
        QVERIFY(!ui.form->ExportFrm->isVisible());
        QCOMPARE(tp->dialogs.last().proposedName, QStringLiteral("Customer_Account.xml"));
        const QByteArray xml = readFile(xmlPath);
        const ToolRun lint = runTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), xmlPath});
        QVERIFY2(lint.ok(), qPrintable(lint.text()));
        QVERIFY(xml.contains("<Customer_Account>\r\n"));
        QVERIFY(xml.contains("R&amp;&lt;1"));
        // The opening row has no date, yet its element is written, with just white space inside.
        // That keeps all twelve columns in each record.
        QVERIFY(xml.contains("          <MoveDate>\r\n               \r\n          </MoveDate>"));
        const auto records = xmlRecords(xml);
        QCOMPARE(records.size(), ui.rows());
        QCOMPARE(records.first().value("Move").trimmed(), QStringLiteral("رصيد أول المدة"));
        for (const auto& r : records) QVERIFY(r.value("Move").trimmed() != QStringLiteral("-"));
        QCOMPARE(records.first().keys().size(), 12);

        // A cancelled dialog writes nothing; a file that cannot be written is reported.
        QFile::remove(xmlPath);
        // An export hides the panel again, so the toggle has to be pressed before every button on
        // it.
        ui.press(ui.form->ownerButton3);
        ui.press(ui.form->ownerButton4);
        QVERIFY(!QFile::exists(xmlPath));
        tp->chosenPaths.push_back(out.filePath(QStringLiteral("no/such/folder/x.xml")));
        tp->messages.clear();
        ui.press(ui.form->ownerButton3);
        ui.press(ui.form->ownerButton4);
        QCOMPARE(tp->messages.size(), 1);
        QCOMPARE(tp->last().icon, MsgIcon::Critical);

        const QString htmlPath = out.filePath(QStringLiteral("Customer_Account.html"));
        tp->chosenPaths.push_back(htmlPath);
        ui.press(ui.form->ownerButton3);
        ui.press(ui.form->ownerButton6);
        const QByteArray html = readFile(htmlPath);
        // One table row for each row of the grid and one for the headings, 8 + 1 = 9.
        QCOMPARE(html.count("<TR>"), ui.rows() + 1);
        // The page is written in Windows-1256, so the Arabic heading has to be encoded the same
        // way before its bytes can be found.
        QVERIFY(html.contains(reports::encodeWindows1256(QStringLiteral("<TD><B>نوع الحركة</B></TD>"))));
        QVERIFY(html.contains("<TD>1,000.00</TD>"));

        // The spreadsheet: the headings in row 1, the six columns A to F.
        ui.press(ui.form->ownerButton8);
        QVERIFY(!tp->openedUrls.isEmpty());
        const QString workbook = tp->openedUrls.last().toLocalFile();
        const QByteArray sheet = runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), workbook,
                                                                   QStringLiteral("xl/worksheets/sheet1.xml")}).out;
        // Eight movements below the headings end in row 9 and six columns end at F. F9 must
        // therefore exist, while G1 and A10 must not.
        QVERIFY2(sheet.contains("r=\"A1\"") && sheet.contains("r=\"F9\"") && !sheet.contains("r=\"G1\"") &&
                     !sheet.contains("r=\"A10\""),
                 sheet.constData());
    }

    // The printout belongs to the statement that was built, with its customer and period, and not
    // to what the window's boxes say when the button is pressed.
    void printedSummary() {
        everyKind();
        openFor(QStringLiteral("Carim"));
        ui.period(true, {2024, 2, 1}, {2024, 3, 10});
        ui.build();
        // What the boxes say after the build does not rename the printed statement.
        ui.type(QStringLiteral("Other"));
        ui.period(false);
        ui.press(ui.form->ownerButton7);
        QCOMPARE(tp->previews, 1);
        QCOMPARE(tableColumn("CustMoveRPT", "Rasid"), QStringList({"-100", "-250", "-300", "-100", "200"}));
        // The amounts that lower the balance: the previous balance of -100 as 100, then the card
        // and the payment. The return and the receipt are on the other side and give 0.
        QCOMPARE(tableColumn("CustMoveRPT", "D"), QStringList({"100", "150", "50", "0", "0"}));
        QCOMPARE(tableColumn("CustMoveRPT", "MoveDate"),
                 QStringList({"null", "2024-02-01", "2024-02-15", "2024-03-01", "2024-03-10"}));
        const QString pdf = pdfText(tp->previewPdf);
        QCOMPARE(StatementTitle(CustomerStatementKind().summaryTitle, ui.form->statement()),
                 QStringLiteral("كشف حساب العميل /  Carim  من الفترة  2024/02/01  إلى الفترة  2024/03/10"));
        QVERIFY2(pdf.contains(QStringLiteral("كشف حساب العميل")) && pdf.contains(QStringLiteral("Carim")) &&
                     pdf.contains(QStringLiteral("2024/03/10")) && !pdf.contains(QStringLiteral("Other")),
                 qPrintable(pdf));
        // The listed rows end at 200, so 100.01 can only come from the total, which includes the
        // sale after the period.
        QVERIFY2(pdf.contains(QStringLiteral("100.01")) && pdf.contains(QStringLiteral("0114567")), qPrintable(pdf));
    }

    // Without the company row the customer's detailed printout stops with the message; the summary prints.
    void detailWithoutCompanyRow() {
        everyKind();
        db().exec(QStringLiteral("DELETE FROM Setup"));
        openFor(QStringLiteral("Carim"));
        ui.build();
        ui.press(ui.form->ownerButton9);
        QCOMPARE(tp->previews, 0);
        QCOMPARE(tp->messages.size(), 1);
        QCOMPARE(tp->last().icon, MsgIcon::Critical);
        ui.press(ui.form->ownerButton7);
        QCOMPARE(tp->previews, 1);
    }

    // The sales form's link names the customer; the window loads and chooses him.
    void openedByNameFromTheSalesForm() {
        everyKind();
        // The command opens the window by its registered name, so it relies on initTestCase()
        // having registered the statement forms.
        QVERIFY(runNamedCommand(QStringLiteral("CustMoveFrm"), QStringLiteral("Carim")));
        auto* form = forms().loaded<CustMoveFrm>();
        QVERIFY(form);
        QCOMPARE(form->partyId(), c);
        QCOMPARE(session().SelectedPartyId, c);
    }

    // The picker may choose a customer the list leaves out: his name shows and his statement builds.
    void pickerChoosesAnInactiveCustomer() {
        everyKind();
        // Opening kind 2 puts the 75 on the other side from kind 1, so this customer's statement
        // starts and ends at -75.
        const qint64 gone = addCustomer(QStringLiteral("Retired"), 2, 75, 0);
        ui.open();
        QCOMPARE(ui.form->CustNametxt->findText(QStringLiteral("Retired")), -1);
        ModalCloser<CustomersFrm> picker;
        picker.inspect = [gone](CustomersFrm& dialog) {
            // Runs from the dialog's own event loop, once inspect has returned, so the clicks
            // reach a dialog that is already up. The press on ownerButton5 below starts it all, so
            // the picker has to be prepared first.
            QTimer::singleShot(0, &dialog, [&dialog, gone] {
                // Every customer, the inactive too, then the one chosen.
                dialog.Activeonlycheck->setChecked(false);
                dialog.ownerButton9_Click();
                // Entry 0 of rowIds() belongs to no customer row, so ids start at 1 and entry r is
                // row r - 1 of the grid's model.
                for (size_t r = 1; r < dialog.rowIds().size(); ++r)
                    if (dialog.rowIds()[r] == gone) dialog.StaffFG_Click(dialog.StaffFG->model()->index(int(r) - 1, 0));
                dialog.ownerButton2_Click();
            });
        };
        ui.press(ui.form->ownerButton5);
        QTRY_COMPARE(ui.form->CustNametxt->currentText(), QStringLiteral("Retired"));
        QCOMPARE(ui.form->partyId(), gone);
        QCOMPARE(session().PickerCaller, QStringLiteral("CustMove"));
        ui.build();
        QCOMPARE(ui.column(3), QStringList({"-75"}));
    }

    // Each source and each balance is one range of its index, never a scan of its table.
    void queryPlans() {
        // Returns SQLite's query plan as text. SEARCH in it means an index or key lookup and SCAN
        // a walk through the rows, so the checks below look for words in that text.
        const auto plan = [](const QString& select) { return queryPlan(select, {1}).join(u'\n'); };
        for (bool inPeriod : {false, true}) {
            std::vector<StatementSource> sources = CustomerStatementKind().sources;
            for (const StatementSource& s : SupplierStatementKind().sources) sources.push_back(s);
            for (const StatementSource& s : CombinedStatementKind().sources) sources.push_back(s);
            for (const StatementSource& s : sources) {
                QString sql = SourceInsertSql(s, inPeriod);
                // Cuts off the INSERT part, so that the plan is of the SELECT that reads the
                // source.
                sql = sql.mid(sql.indexOf(QStringLiteral("SELECT")));
                const QString p = plan(sql);
                QVERIFY2(!p.contains(QStringLiteral("SCAN h")) && !p.contains(QStringLiteral("SCAN l")) &&
                             !p.contains(QStringLiteral("SCAN p")),
                         qPrintable(s.table + u'\n' + p));
                // A period is one range of the party's index over the day numbers.
                if (inPeriod)
                    QVERIFY2(p.contains(QStringLiteral("%1>? AND %1<?)").arg(s.dayNo)), qPrintable(s.table + u'\n' + p));
            }
        }
        // The inner SELECT gives exactly one row for the id, and the LEFT JOIN keeps it even if no
        // such customer exists.
        const QString balance = plan(QStringLiteral("SELECT ") + CustomerBalanceColumns("c", "k.id") +
                                     QStringLiteral(" FROM (SELECT ? AS id) AS k LEFT JOIN Customers AS c ON c.id = k.id"));
        const QString supplier = plan(QStringLiteral("SELECT ") + SupplierBalanceColumns("c", "k.id") +
                                      QStringLiteral(" FROM (SELECT ? AS id) AS k LEFT JOIN Company AS c ON c.id = k.id"));
        // One index per table that feeds the balance: sales, maintenance, receipts, payments and
        // returns for a customer, one table fewer for a supplier. A covering index answers from
        // the index alone, without reading the table's rows, so a column added to a balance may
        // also have to be added to its index.
        QCOMPARE(balance.count(QStringLiteral("USING COVERING INDEX")), 5);
        QCOMPARE(supplier.count(QStringLiteral("USING COVERING INDEX")), 4);
        QVERIFY2(!supplier.contains(QStringLiteral("SCAN Comp_in")) && !supplier.contains(QStringLiteral("SCAN ReComp_in")) &&
                     !supplier.contains(QStringLiteral("SCAN Receipt")) && !supplier.contains(QStringLiteral("SCAN Pays")),
                 qPrintable(supplier));
        QVERIFY2(!balance.contains(QStringLiteral("SCAN Sell_Computer")) && !balance.contains(QStringLiteral("SCAN Maint")) &&
                     !balance.contains(QStringLiteral("SCAN Receipt")) && !balance.contains(QStringLiteral("SCAN Pays")) &&
                     !balance.contains(QStringLiteral("SCAN ReSComp_in")),
                 qPrintable(balance));
    }
};

STATEMENT_TEST_MAIN(TestCustomerStatement)
#include "test_customer_statement.moc"
