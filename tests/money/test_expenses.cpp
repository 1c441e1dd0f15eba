// The expenses statement: payments against expense items, for every item or the one picked, over
// a period or not; the item kept by the window against the shared picker id; the total of the
// shown amounts; the print under its own title; the spreadsheet copy.
#include <QXmlStreamReader>

#include "Tools.h"
#include "VoucherListFixture.h"
#include "money/ExMoveFrm.h"
#include "money/VoucherForms.h"
#include "money/VoucherListPrint.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

// The clock's day for each test. It lies after the February period used below, so a period taken
// from today cannot pass for one that was entered.
const QDate kToday(2026, 3, 15);

// The shared strings of a workbook: every text cell's text, in the file's order.
QStringList workbookStrings(const QString& workbook) {
    QStringList strings;
    // unzip -p writes the one named part of the workbook to standard output, so nothing is
    // unpacked to disk.
    QXmlStreamReader xml(runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), workbook, QStringLiteral("xl/sharedStrings.xml")}).out);
    // atEnd() also turns true on a parse error, so broken or empty input ends the loop with the
    // strings read so far.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"t") strings << xml.readElementText();
    }
    return strings;
}

}  // namespace

class TestExpenses : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    TestPlatform* tp = nullptr;
    QTemporaryDir out;
    // Set by open() and owned by the form registry; cleanup() unloads the form before it clears
    // this pointer.
    ExMoveFrm* form = nullptr;
    qint64 rent = 0, power = 0;
    qint64 pickerAnswer = 0;  // what the stand-in picker chooses; 0: closed without a choice
    int pickerRuns = 0;
    QString pickerCaller;  // PickerCaller as the picker found it

    // Shows the window through the registry, as the program does, and waits until it is active so
    // that the clicks that follow reach it.
    void open() {
        forms().show<ExMoveFrm>(ShowMode::Window);
        form = forms().loaded<ExMoveFrm>();
        QVERIFY(form);
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
    }
    void press(OwnerButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    void pick(qint64 item) {
        pickerAnswer = item;
        press(form->ownerButton5);
    }
    void period(bool on, const QDate& from, const QDate& to) {
        // A click toggles the box, so it is made only when the state has to change. The dates are
        // set even with the period off, which lets a test show that they are then ignored.
        if (form->ChkFrom->isChecked() != on) QTest::mouseClick(form->ChkFrom, Qt::LeftButton);
        form->DTFrom->setDate(from);
        form->DTTo->setDate(to);
    }
    // Sorted, so the comparison is about which vouchers are listed; rowsShowTheItem() checks their
    // order.
    QStringList listed() const {
        QStringList n = gridNumbers(form->FG);
        n.sort();
        return n;
    }

private slots:
    void initTestCase() { registerVoucherForms(); }
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        tp->clock = QDateTime(kToday, QTime(10, 0));
        tp->previewPdf = out.filePath(QStringLiteral("expenses.pdf"));
        QFile::remove(tp->previewPdf);
        session().CurrentStaffId = addStaff(QStringLiteral("clerk"));
        db().exec(QStringLiteral("UPDATE Setup SET Company = 'Tirvana Shop', Address = 'King Road', Tel = '0114567'"));
        rent = addExpenseItem(QStringLiteral("Rent"));
        power = addExpenseItem(QStringLiteral("Power"));
        pickerRuns = 0;
        // The expense-item window as the staff module gives it: the id chosen, set as the shared id too.
        VoucherFrm::pickers().expenseItem = [this]() -> qint64 {
            ++pickerRuns;
            pickerCaller = session().PickerCaller;
            // Closing without a choice leaves the shared id as it was, so the window has to go by
            // the returned 0.
            if (pickerAnswer) session().SelectedPartyId = pickerAnswer;
            return pickerAnswer;
        };
        const qint64 nour = addCustomer(QStringLiteral("Nour"));
        // Expense payments of both items on and around February, and other payments beside them.
        addVoucher(VoucherBook::Payment, {QStringLiteral("0000001"), QDate(2026, 1, 31), 3, rent, 0, 100});
        // Each amount is 100 times the voucher number, which lets filtersByItemAndPeriod() work
        // out its total from the numbers alone. This voucher and the next lie on the first and
        // last day of February, to test both ends of the period.
        addVoucher(VoucherBook::Payment, {QStringLiteral("0000002"), QDate(2026, 2, 1), 3, rent, 1, 200});
        addVoucher(VoucherBook::Payment, {QStringLiteral("0000003"), QDate(2026, 2, 28), 3, power, 0, 300});
        addVoucher(VoucherBook::Payment, {QStringLiteral("0000004"), QDate(2026, 3, 1), 3, power, 4, 400});
        // A payment to a customer, kind 1 where the expense payments have 3, so the statement must
        // leave it out.
        addVoucher(VoucherBook::Payment, {QStringLiteral("0000005"), QDate(2026, 2, 10), 1, nour, 0, 500});
        // An expense payment whose item id has no row: it belongs to the list for every item, with
        // an empty name.
        addVoucher(VoucherBook::Payment, {QStringLiteral("0000006"), QDate(2026, 2, 11), 3, 999, 0, 600});
        // Names the rent item but stands in the receipts book, so it must not be listed.
        addVoucher(VoucherBook::Receipt, {QStringLiteral("0000007"), QDate(2026, 2, 12), 3, rent, 0, 700});
    }
    void cleanup() {
        // The forms go first, while the database and the platform they use still exist.
        unloadAllForms();
        form = nullptr;
        VoucherFrm::pickers() = {};
        platform.reset();
        folder.reset();
    }

    void opensReset() {
        // An id left over from another window; opening the statement must set it back to 0.
        session().SelectedPartyId = 42;
        open();
        QCOMPARE(form->windowTitle(), QStringLiteral("كشف حساب المصروفات"));
        QCOMPARE(session().SelectedPartyId, 0);
        QVERIFY(form->CustNametxt->text().isEmpty() && form->CustNametxt->isReadOnly());
        QVERIFY(!form->ChkFrom->isChecked());
        QCOMPARE(form->DTFrom->date(), kToday);
        QCOMPARE(form->DTTo->date(), kToday);
        QVERIFY(!form->FG->isEnabled());
        QCOMPARE(form->TSlbl->text(), QStringLiteral("0.00"));
        // Print and export before a search do nothing.
        press(form->ownerButton7);
        press(form->ownerButton8);
        QCOMPARE(tp->previews, 0);
        QVERIFY(tp->openedUrls.isEmpty() && tp->messages.isEmpty());
    }

    void filtersByItemAndPeriod_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("period");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("numbers");
        const QDate feb1(2026, 2, 1), feb28(2026, 2, 28);
        // With the period off, both dates are 1 February. If they were applied all the same, just
        // 0000002 would remain.
        QTest::newRow("every item, any date") << "" << false << feb1 << feb1
                                              << QStringList{"0000001", "0000002", "0000003", "0000004", "0000006"};
        // Both ends count: 0000002 of 1 February and 0000003 of 28 February are in, 0000001 of 31
        // January and 0000004 of 1 March are out.
        QTest::newRow("every item, February") << "" << true << feb1 << feb28 << QStringList{"0000002", "0000003", "0000006"};
        QTest::newRow("rent, any date") << "rent" << false << feb1 << feb1 << QStringList{"0000001", "0000002"};
        QTest::newRow("power, February") << "power" << true << feb1 << feb28 << QStringList{"0000003"};
        QTest::newRow("rent, last day only") << "rent" << true << feb28 << feb28 << QStringList{};
        // Reversed dates give an empty list; they are not swapped.
        QTest::newRow("from after to") << "" << true << feb28 << feb1 << QStringList{};
    }
    void filtersByItemAndPeriod() {
        QFETCH(QString, item);
        QFETCH(bool, period);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, numbers);
        open();
        if (!item.isEmpty()) pick(item == QLatin1String("rent") ? rent : power);
        // this-> is needed because the fetched bool of the same name hides the method.
        this->period(period, from, to);
        press(form->ownerButton1);
        QVERIFY(tp->messages.isEmpty());
        if (numbers.isEmpty()) {
            QVERIFY(!form->FG->isEnabled());
            QCOMPARE(form->TSlbl->text(), QStringLiteral("0.00"));
            // An empty result leaves one blank row in the disabled grid, not zero rows.
            QCOMPARE(gridRows(form->FG).size(), 1);
            return;
        }
        QVERIFY(form->FG->isEnabled());
        QCOMPARE(listed(), numbers);
        int sum = 0;
        // The numbers 0000002, 0000003 and 0000006, for example, give 200 + 300 + 600 = 1100.
        for (const QString& n : numbers) sum += 100 * n.toInt();
        QCOMPARE(form->TSlbl->text(), FormatAmount(double(sum)));
    }

    void rowsShowTheItem() {
        open();
        press(form->ownerButton1);
        const QList<QStringList> rows = gridRows(form->FG);
        QCOMPARE(rows[0], (QStringList{"0000001", "2026/01/31", "مصروف", "Rent", "100.00"}));
        // By date. An item row that is gone leaves the name empty; the amount still counts.
        QCOMPARE(rows[2], (QStringList{"0000006", "2026/02/11", "مصروف", "", "600.00"}));
        // 100 + 200 + 300 + 400 + 600, so the payment without an item row is included.
        QCOMPARE(form->TSlbl->text(), QStringLiteral("1,600.00"));
    }

    void theWindowKeepsItsOwnItem() {
        open();
        pick(rent);
        QCOMPARE(form->CustNametxt->text(), QStringLiteral("Rent"));
        QCOMPARE(form->itemId(), rent);
        // Another window's picker changes the shared id before the search.
        session().SelectedPartyId = power;
        press(form->ownerButton1);
        // These are the rent vouchers; following the shared id would have listed 0000003 and
        // 0000004 of the power item.
        QCOMPARE(listed(), (QStringList{"0000001", "0000002"}));
    }

    void pickerClosedWithoutChoiceMeansEveryItem() {
        open();
        pick(rent);
        // The second, empty answer must also drop the item picked before it, so the search goes
        // back to all five expense payments.
        pick(0);
        QCOMPARE(pickerRuns, 2);
        QCOMPARE(pickerCaller, QStringLiteral("QPayFrm"));
        QVERIFY(form->CustNametxt->text().isEmpty());
        press(form->ownerButton1);
        QCOMPARE(listed().size(), 5);
    }

    void pickerNotInstalledGreysTheButton() {
        // Comes before open(), so the window finds no picker when it is opened.
        VoucherFrm::pickers() = {};
        open();
        QVERIFY(!form->ownerButton5->isEnabled());
    }

    void totalAddsTheShownAmounts() {
        // Removes the payments from init(), so the total comes from the two rows below alone.
        db().exec(QStringLiteral("DELETE FROM Pays"));
        addVoucher(VoucherBook::Payment, {QStringLiteral("0000001"), kToday, 3, rent, 0, 1.004});
        addVoucher(VoucherBook::Payment, {QStringLiteral("0000002"), kToday, 3, rent, 0, 1.004});
        open();
        press(form->ownerButton1);
        QCOMPARE(gridRows(form->FG)[0][4], QStringLiteral("1.00"));
        QCOMPARE(gridRows(form->FG)[1][4], QStringLiteral("1.00"));
        // Each 1.004 is shown as 1.00. Adding the stored amounts would give 2.008 and show 2.01,
        // which does not match the rows on screen.
        QCOMPARE(form->TSlbl->text(), QStringLiteral("2.00"));
    }

    // Without a period the title is the same with or without an item. With one it names both dates
    // and, if an item is picked, that item before them.
    void printCarriesTheStatementTitle_data() {
        QTest::addColumn<bool>("period");
        QTest::addColumn<bool>("item");
        QTest::addColumn<QString>("title");
        QTest::newRow("any date") << false << false << "كشف حساب المصروفات";
        QTest::newRow("any date, one item") << false << true << "كشف حساب المصروفات";
        QTest::newRow("a period") << true << false
                                  << "استعلام عن سندات الصرف   من الفترة  2026/01/01  إلى الفترة  2026/03/31";
        QTest::newRow("a period, one item") << true << true
                                            << "استعلام عن سندات الصرف Rent  من الفترة  2026/01/01  إلى الفترة  2026/03/31";
    }
    void printCarriesTheStatementTitle() {
        QFETCH(bool, period);
        QFETCH(bool, item);
        QFETCH(QString, title);
        open();
        if (item) pick(rent);
        // The period spans the dates of all the vouchers, so switching it on changes the title and
        // not the rows.
        this->period(period, QDate(2026, 1, 1), QDate(2026, 3, 31));
        press(form->ownerButton1);
        press(form->ownerButton7);
        QCOMPARE(tp->previews, 1);
        QVERIFY(tp->messages.isEmpty());
        // The print fills Sanad with one row for each row of the grid.
        QCOMPARE(scalarInt(QStringLiteral("SELECT COUNT(*) FROM Sanad")), qint64(gridRows(form->FG).size()));
        QCOMPARE(db().scalar(QStringLiteral("SELECT CustKind FROM Sanad LIMIT 1")).toString(), QStringLiteral("مصروف"));
        const QString text = pdfText(tp->previewPdf);
        // The text tool moves blanks around mixed-direction text: the words are compared without them.
        const QRegularExpression blanks(QStringLiteral("\\s+"));
        // The blanks are removed from copies, since remove() changes the string it is called on
        // and the original text is still needed below.
        QVERIFY2(QString(text).remove(blanks).contains(QString(title).remove(blanks)), qPrintable(text));
        // The name column is headed by the item; the total is the window's.
        QVERIFY2(text.contains(QStringLiteral("البند")) && !text.contains(QStringLiteral("الاسم")), qPrintable(text));
        QVERIFY2(text.contains(form->TSlbl->text()) && text.contains(QStringLiteral("Rent")), qPrintable(text));
        if (period) {
            // Blank for blank, as the print builds it.
            QCOMPARE(SanadPeriodTitle(QStringLiteral("استعلام عن سندات الصرف"), form->CustNametxt->text(),
                                      form->DTFrom->date(), form->DTTo->date()),
                     title);
        }
        // Unticking after the search changes the title of the next print, not its rows.
        if (period) {
            this->period(false, QDate(2026, 1, 1), QDate(2026, 3, 31));
            // No new search is made before this press: the title follows the box as it stands now,
            // while the rows are those already listed.
            press(form->ownerButton7);
            QVERIFY(pdfText(tp->previewPdf).contains(QStringLiteral("كشف حساب المصروفات")));
        }
    }

    void spreadsheetCopyOfTheStatement() {
        open();
        pick(power);
        press(form->ownerButton1);
        press(form->ownerButton8);
        QCOMPARE(tp->openedUrls.size(), 1);
        const QString workbook = tp->openedUrls[0].toLocalFile();
        QVERIFY(workbook.endsWith(QLatin1String(".xlsx")));
        const QStringList strings = workbookStrings(workbook);
        // Read before the workbook is deleted on the next line.
        const QByteArray sheet = runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), workbook, QStringLiteral("xl/worksheets/sheet1.xml")}).out;
        QFile::remove(workbook);
        for (const QString& s : {QStringLiteral("رقم السند"), QStringLiteral("القيمة"), QStringLiteral("0000003"),
                                 QStringLiteral("0000004"), QStringLiteral("Power")})
            QVERIFY2(strings.contains(s), qPrintable(s + u'\n' + strings.join(u'|')));
        // The amount a number and the date a date (day 46082 of the sheet's calendar), not texts.
        QVERIFY2(!strings.contains(QStringLiteral("400.00")) && !strings.contains(QStringLiteral("2026/03/01")),
                 qPrintable(strings.join(u'|')));
        // Voucher 0000004 supplies both values: its amount of 400 and its date, 1 March 2026,
        // which is day 46082.
        QVERIFY2(sheet.contains("<v>400</v>") && sheet.contains("<v>46082</v>"), sheet.constData());
        // The power item was picked, so the rent rows must not reach the workbook.
        QVERIFY(!strings.contains(QStringLiteral("Rent")));
    }
};

QTEST_MAIN(TestExpenses)
#include "test_expenses.moc"
