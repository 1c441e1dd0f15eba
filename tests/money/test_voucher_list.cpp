// The receipt and payment lists as the user meets them: the window as it opens, the pay-kind
// and period filters, the kind words and names, the total of the shown amounts, the print with
// its title, a row click that opens the voucher and the list searching again after it, and the
// menu entries behind their rights.
#include <QHeaderView>
#include <QMdiSubWindow>

#include "Tools.h"
#include "VoucherListFixture.h"
#include "core/Amount.h"
#include "core/Currency.h"
#include "core/Rights.h"
#include "mainwindow/MainFrm.h"
#include "money/VoucherForms.h"
#include "money/VoucherList.h"
#include "money/VoucherListPrint.h"
#include "parties/CustomerPicker.h"

using namespace tirvex;
using namespace tirvex::test;

// Lets VoucherBook travel through QTest::addColumn and QFETCH as a column of the data tables. The
// macro specialises a Qt template, so it stands at global scope, outside the anonymous namespace,
// and gives the type its full name.
Q_DECLARE_METATYPE(tirvex::VoucherBook)

namespace {

const QString kNone = QStringLiteral("-- اختر --");
// The clock of the test platform is set to this day, so the date boxes must open on it. It lies
// outside the dates of addSpread: a period left at its opening values would match none of those
// vouchers.
const QDate kToday(2026, 3, 15);

}  // namespace

// Every test runs between init, which builds a fresh folder, platform and staff member, and
// cleanup, which takes them down again. A test first stores its vouchers, then calls open() and
// works the window through its controls by object name. The controls can be reached only after
// open(), since w() looks them up in `list`.
class TestVoucherList : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    // Declared after the folder, so that it would also be destroyed before it, the order that
    // cleanup follows by hand.
    std::unique_ptr<ScopedTestPlatform> platform;
    // Borrowed from `platform`; valid only from init until cleanup resets the platform.
    TestPlatform* tp = nullptr;
    // Lives as long as the test object, so its files outlast a single test; init removes the PDF
    // of the test before.
    QTemporaryDir out;
    qint64 clerk = 0;
    // Not owned: the form registry holds the window. open() sets it and cleanup clears it once the
    // forms are unloaded.
    VoucherListFrm* list = nullptr;

    // Shows the list of the given book through the form registry, as a plain window outside the
    // main window, and keeps it as the common base type. The tests can then treat receipts and
    // payments alike.
    void open(VoucherBook book) {
        if (book == VoucherBook::Receipt)
            forms().show<QReceFrm>(ShowMode::Window);
        else
            forms().show<QPayFrm>(ShowMode::Window);
        // Both branches are cast to the base, because the conditional operator needs one common
        // type for the two form classes.
        list = book == VoucherBook::Receipt ? static_cast<VoucherListFrm*>(forms().loaded<QReceFrm>())
                                            : static_cast<VoucherListFrm*>(forms().loaded<QPayFrm>());
        QVERIFY(list);
        list->activateWindow();
        // Keyboard focus exists only in an active window, so enterMovesOn could not read
        // QApplication::focusWidget() without this wait.
        QVERIFY(QTest::qWaitForWindowActive(list));
    }
    // Finds a control by object name and type together. A right name with the wrong T also finds
    // nothing, and qFatal then ends the whole run with the name in its message instead of letting
    // a null pointer be used.
    template <class T>
    T* w(const char* name) const {
        T* found = list->findChild<T*>(QLatin1String(name));
        if (!found) qFatal("no control %s", name);
        return found;
    }
    void press(const char* name) { QTest::mouseClick(w<OwnerButton>(name), Qt::LeftButton); }
    // A click on a radio button that is already on changes nothing, so this only makes a
    // difference for an option that is not yet chosen.
    void choose(const char* option) { QTest::mouseClick(w<QRadioButton>(option), Qt::LeftButton); }
    // Brings the period controls to a given state. The check box is clicked only if it differs
    // from `on`, since a second click would switch it back. The dates are set even when the period
    // is off, which lets a test show that they are then ignored.
    void period(bool on, const QDate& from, const QDate& to) {
        if (w<QCheckBox>("ChkFrom")->isChecked() != on) QTest::mouseClick(w<QCheckBox>("ChkFrom"), Qt::LeftButton);
        w<QDateEdit>("DTFrom")->setDate(from);
        w<QDateEdit>("DTTo")->setDate(to);
    }
    QTableView* grid() const { return w<QTableView>("FG"); }
    QString total() const { return w<QLabel>("TSlbl")->text(); }

    // Runs `steps` once the entry form of `book` shows modally after `open`; the steps close it.
    void whileEntryShown(VoucherBook book, const std::function<void(VoucherFrm*)>& steps, const std::function<void()>& open) {
        // Set by the timer's step, so that the helper can tell whether that step has run at all.
        bool ran = false;
        // Queued before open() is called: a modal form keeps open() from returning, so the steps
        // have to run from the event loop while the form is up. The lambda holds the locals by
        // reference, which is why the helper must not return before it has run.
        QTimer::singleShot(0, [&] {
            VoucherFrm* entry = book == VoucherBook::Receipt ? static_cast<VoucherFrm*>(forms().loaded<ReceFrm>())
                                                             : static_cast<VoucherFrm*>(forms().loaded<PayFrm>());
            // Set ahead of the checks, so that a missing form or a failed check ends the wait
            // below at once. A caller that must know its steps ran to the end keeps a flag of its
            // own.
            ran = true;
            if (!entry) return;
            QVERIFY(entry->isVisible() && entry->isModal());
            steps(entry);
            // Closes the form only if the steps left it open, else open() would not come back.
            // After a save that closed the form, the pointer is merely compared with the open ones
            // and not followed.
            if (forms().openForms().contains(entry)) entry->ownerButton2_Click();
        });
        open();
        // If no form came up, open() may return before the timer has fired; this lets the event
        // loop run until it has.
        QTRY_VERIFY(ran);
    }

    // One voucher of each pay kind, on and around the period 2026-02-01 .. 2026-02-28.
    void addSpread(VoucherBook book) {
        const qint64 nour = addCustomer(QStringLiteral("Nour"));
        // Pay kinds 0 to 3 answer to Option1 to Option4. Kinds 0 and 1 come twice, so those
        // filters must find more than one voucher; kind 4 belongs to none of the four and shows
        // only under Option5.
        const int kinds[] = {0, 1, 2, 3, 4, 0, 1};
        // Vouchers 2 and 4 lie on the two ends of February, 1 and 6 one day outside it. Voucher 7
        // is dated before 3, 4 and 5, so the order by number is not the order by date.
        const QDate dates[] = {QDate(2026, 1, 31), QDate(2026, 2, 1), QDate(2026, 2, 14), QDate(2026, 2, 28),
                               QDate(2026, 2, 20), QDate(2026, 3, 1), QDate(2026, 2, 10)};
        // Voucher n is numbered 000000n and carries n hundred, so all seven come to 2,800.00. The
        // number pattern holds for one digit only.
        for (int i = 0; i < 7; ++i)
            addVoucher(book, {QStringLiteral("000000%1").arg(i + 1), dates[i], 1, nour, kinds[i], 100.0 * (i + 1)});
    }

private slots:
    void initTestCase() { registerVoucherForms(); }
    // Order matters: the folder and platform come first, then the clock, because a form takes its
    // opening dates from it. The staff member needs the database of the new folder.
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        tp->clock = QDateTime(kToday, QTime(10, 0));
        tp->previewPdf = out.filePath(QStringLiteral("list.pdf"));
        // Each test writes to the same path; without this, a test whose print failed could read
        // the PDF of an earlier one.
        QFile::remove(tp->previewPdf);
        clerk = addStaff(QStringLiteral("clerk"));
        // The signed-in staff member decides the rights in the menu and row click tests, and the
        // name appears on the print.
        session().CurrentStaffId = clerk;
        // The print puts these three texts in its heading; the print test looks for each of them
        // in the PDF.
        db().exec(QStringLiteral("UPDATE Setup SET Company = 'Tirvana Shop', Address = 'King Road', Tel = '0114567'"));
    }
    // The reverse of init: the forms go first, while the platform and the folder they work with
    // still exist, then the platform, then the folder.
    void cleanup() {
        unloadAllForms();
        list = nullptr;
        platform.reset();
        folder.reset();
    }

    void opensEmptyOnAllKinds_data() {
        QTest::addColumn<VoucherBook>("book");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("option4");
        QTest::newRow("receipts") << VoucherBook::Receipt << "استعلام عن سندات القبض" << "إيداع بنكي";
        QTest::newRow("payments") << VoucherBook::Payment << "استعلام عن سندات الصرف" << "سحب بنكي";
    }
    void opensEmptyOnAllKinds() {
        QFETCH(VoucherBook, book);
        QFETCH(QString, title);
        QFETCH(QString, option4);
        // Stored before the window opens, so that an empty grid proves that nothing was searched,
        // not that there was nothing to find.
        addSpread(book);
        open(book);
        QCOMPARE(list->windowTitle(), title);
        QCOMPARE(w<QRadioButton>("Option4")->text(), option4);
        QVERIFY(w<QRadioButton>("Option5")->isChecked());
        QVERIFY(!w<QCheckBox>("ChkFrom")->isChecked());
        QCOMPARE(w<QDateEdit>("DTFrom")->date(), kToday);
        QCOMPARE(w<QDateEdit>("DTTo")->date(), kToday);
        QVERIFY(!grid()->isEnabled());
        // An empty list is a single row of blank cells in a disabled grid, not a grid without
        // rows. Other tests rely on the same shape.
        QCOMPARE(gridRows(grid()), (QList<QStringList>{{"", "", "", "", ""}}));
        QCOMPARE(total(), QStringLiteral("0.00"));
        // isHidden() asks whether the box itself was hidden; !isVisible() would also hold if only
        // a parent were not shown.
        QVERIFY(w<QLineEdit>("CustNametxt")->isHidden());
        // Nothing to print yet: nothing happens, nothing is said.
        press("ownerButton7");
        QCOMPARE(tp->previews, 0);
        QVERIFY(tp->messages.isEmpty());
        // Headings, and a grid that says where it stands.
        QStringList headings;
        for (int c = 0; c < 5; ++c) headings << grid()->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headings, (QStringList{"رقم السند", "التاريخ", "النوع", "الاسم", "القيمة"}));
    }

    void enterMovesOn() {
        open(VoucherBook::Receipt);
        w<QRadioButton>("Option5")->setFocus();
        QTest::keyClick(w<QRadioButton>("Option5"), Qt::Key_Return);
        // The option group is one stop, as Tab makes it.
        QCOMPARE(QApplication::focusWidget(), w<QCheckBox>("ChkFrom"));
        w<QCheckBox>("ChkFrom")->setFocus();
        QTest::keyClick(w<QCheckBox>("ChkFrom"), Qt::Key_Return);
        // A date box may keep the focus itself or pass it to a child such as its line editor;
        // either counts as having arrived.
        QVERIFY(w<QDateEdit>("DTFrom")->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == w<QDateEdit>("DTFrom"));
    }

    void filtersByPayKindAndPeriod_data() {
        QTest::addColumn<VoucherBook>("book");
        QTest::addColumn<QString>("option");
        QTest::addColumn<bool>("period");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("numbers");
        const QDate feb1(2026, 2, 1), feb28(2026, 2, 28);
        for (VoucherBook book : {VoucherBook::Receipt, VoucherBook::Payment}) {
            const char* b = book == VoucherBook::Receipt ? "receipts" : "payments";
            // Returns the row by reference so that the caller can go on streaming its columns. The
            // book is part of the name, which keeps the rows of the two books apart.
            auto row = [&](const char* name) -> QTestData& { return QTest::addRow("%s, %s", b, name); };
            // With the period off, the one-day range of 1 February must have no effect: all seven
            // vouchers are expected, though only voucher 2 lies on that day.
            row("all") << book << "Option5" << false << feb1 << feb1
                       << QStringList{"0000001", "0000002", "0000003", "0000004", "0000005", "0000006", "0000007"};
            row("cash") << book << "Option1" << false << feb1 << feb1 << QStringList{"0000001", "0000006"};
            row("cheque") << book << "Option2" << false << feb1 << feb1 << QStringList{"0000002", "0000007"};
            row("electronic") << book << "Option3" << false << feb1 << feb1 << QStringList{"0000003"};
            row("bank") << book << "Option4" << false << feb1 << feb1 << QStringList{"0000004"};
            // Both ends of the period are in it; the day before and the day after are not.
            row("all in February") << book << "Option5" << true << feb1 << feb28
                                   << QStringList{"0000002", "0000003", "0000004", "0000005", "0000007"};
            row("cheques in February") << book << "Option2" << true << feb1 << feb28 << QStringList{"0000002", "0000007"};
            row("one day") << book << "Option5" << true << feb28 << feb28 << QStringList{"0000004"};
            // A reversed period finds nothing, and the test also expects no message about it.
            row("from after to") << book << "Option5" << true << feb28 << feb1 << QStringList{};
        }
    }
    void filtersByPayKindAndPeriod() {
        QFETCH(VoucherBook, book);
        QFETCH(QString, option);
        QFETCH(bool, period);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, numbers);
        addSpread(book);
        open(book);
        // Option5 is on when the window opens, so that case runs with the choice left untouched.
        if (option != QLatin1String("Option5")) choose(qPrintable(option));
        // Written with this-> because the fetched bool `period` hides the method of that name.
        this->period(period, from, to);
        press("ownerButton1");
        QVERIFY(tp->messages.isEmpty());
        if (numbers.isEmpty()) {
            QVERIFY(!grid()->isEnabled());
            QCOMPARE(gridNumbers(grid()), QStringList{QString()});
            QCOMPARE(total(), QStringLiteral("0.00"));
            return;
        }
        QVERIFY(grid()->isEnabled());
        QStringList shown = gridNumbers(grid());
        // The list does not run by voucher number: voucher 7 of 10 February has an earlier date
        // than voucher 3 of the 14th. This test asks only which vouchers are shown.
        shown.sort();
        QCOMPARE(shown, numbers);
        // Vouchers n carry n hundred.
        int sum = 0;
        // For cash, 0000001 and 0000006 give 100 + 600, so the label must read 700.00. toInt()
        // reads in base ten, so the leading zeros do no harm.
        for (const QString& n : numbers) sum += 100 * n.toInt();
        QCOMPARE(total(), FormatAmount(double(sum)));
    }

    void choosingAnotherKindEmptiesTheGrid() {
        addSpread(VoucherBook::Receipt);
        open(VoucherBook::Receipt);
        press("ownerButton1");
        QVERIFY(grid()->isEnabled());
        // The choice alone must clear the result; the search button is not pressed in between.
        choose("Option2");
        QVERIFY(!grid()->isEnabled());
        QCOMPARE(gridRows(grid()).size(), 1);
        QCOMPARE(total(), QStringLiteral("0.00"));
        // Changing the period alone leaves the result.
        press("ownerButton1");
        // No voucher lies in these two days, so a search set off by the change would leave the
        // grid empty instead of keeping the two cheques.
        period(true, QDate(2000, 1, 1), QDate(2000, 1, 2));
        QCOMPARE(gridNumbers(grid()), (QStringList{"0000002", "0000007"}));
    }

    // Each search shows its own vouchers only, with their own names, also when it refills the room
    // of the list before it.
    void searchingAgainShowsTheNewListOnly() {
        addSpread(VoucherBook::Receipt);
        const qint64 lina = addCustomer(QStringLiteral("Lina"));
        // A cash voucher of a second customer, dated between the two other cash vouchers. It has
        // to come second in the cash list, and a name carried over from a neighbouring row would
        // show.
        addVoucher(VoucherBook::Receipt, {QStringLiteral("0000008"), QDate(2026, 2, 2), 1, lina, 0, 55.5});
        open(VoucherBook::Receipt);
        press("ownerButton1");
        const QList<QStringList> all = gridRows(grid());
        QCOMPARE(all.size(), 8);
        QList<QStringList> cash;
        // The expected cash rows are taken from the full list, in its order, so the filtered
        // search must give the same cells in the same sequence.
        for (const QStringList& row : all)
            if (row[0] == "0000001" || row[0] == "0000006" || row[0] == "0000008") cash << row;
        QCOMPARE(cash.size(), 3);
        QCOMPARE(cash[1], (QStringList{"0000008", "2026/02/02", "عميل", "Lina", "55.50"}));
        // Each round shrinks the list from eight rows to three and grows it back, so leftovers of
        // either search would show. The totals are 100 + 600 + 55.50 = 755.50 and 2,800 + 55.50 =
        // 2,855.50.
        for (int round = 0; round < 3; ++round) {
            choose("Option1");
            press("ownerButton1");
            QCOMPARE(gridRows(grid()), cash);
            QCOMPARE(total(), QStringLiteral("755.50"));
            choose("Option5");
            press("ownerButton1");
            QCOMPARE(gridRows(grid()), all);
            QCOMPARE(total(), QStringLiteral("2,855.50"));
        }
    }

    void kindWordsAndNames_data() {
        QTest::addColumn<VoucherBook>("book");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("party");  // the name of the row the voucher names; empty: no row
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("name");
        const auto R = VoucherBook::Receipt, P = VoucherBook::Payment;
        QTest::newRow("receipt customer") << R << 1 << "Nour" << "عميل" << "Nour";
        QTest::newRow("receipt supplier") << R << 2 << "Comp" << "مورد" << "Comp";
        // Revenue has no party to look up, so its word stands in the name column as well. An
        // expense on the payment side shows the name of its item instead.
        QTest::newRow("receipt revenue") << R << 3 << "" << "إيراد" << "إيراد";
        QTest::newRow("receipt bank") << R << 4 << "Rajhi" << "بنك" << "Rajhi";
        // Kind 5 gets neither word nor name, even though the account the voucher points to exists.
        QTest::newRow("receipt partner") << R << 5 << "Partner" << "" << "";
        QTest::newRow("receipt customer gone") << R << 1 << "" << "عميل" << "";
        QTest::newRow("payment customer") << P << 1 << "Nour" << "عميل" << "Nour";
        QTest::newRow("payment supplier") << P << 2 << "Comp" << "مورد" << "Comp";
        QTest::newRow("payment expense") << P << 3 << "Rent" << "مصروف" << "Rent";
        QTest::newRow("payment expense gone") << P << 3 << "" << "مصروف" << "";
        QTest::newRow("payment bank") << P << 4 << "Rajhi" << "بنك" << "Rajhi";
        QTest::newRow("payment partner") << P << 5 << "Partner" << "" << "";
        QTest::newRow("payment unknown kind") << P << 9 << "" << "" << "";
    }
    void kindWordsAndNames() {
        QFETCH(VoucherBook, book);
        QFETCH(int, kind);
        QFETCH(QString, party);
        QFETCH(QString, word);
        QFETCH(QString, name);
        // A row of every table first, so ids alone could not give the right name.
        addCustomer(QStringLiteral("x")), addCompany(QStringLiteral("y")), addBank(QStringLiteral("z")),
            addExpenseItem(QStringLiteral("w")), addAccount(QStringLiteral("v"));
        // Names no row in these small tables. It stays in place when `party` is empty, which
        // covers a party that is gone, an unknown kind and revenue.
        qint64 id = 77;
        if (!party.isEmpty()) {
            switch (kind) {
            case 1: id = addCustomer(party); break;
            case 2: id = addCompany(party); break;
            case 3: id = addExpenseItem(party); break;
            case 4: id = addBank(party); break;
            case 5: id = addAccount(party); break;
            }
        }
        addVoucher(book, {QStringLiteral("0000001"), QDate(2026, 2, 7), kind, id, 0, 1234.5});
        open(book);
        press("ownerButton1");
        QCOMPARE(gridRows(grid()), (QList<QStringList>{{"0000001", "2026/02/07", word, name, "1,234.50"}}));
        // A voucher without a party still counts.
        QCOMPARE(total(), QStringLiteral("1,234.50"));
    }

    void totalAddsTheShownAmounts() {
        // Each cell is rounded before it is added: 1.004 shows as 1.00, so the first two rows
        // bring 2.00 and not 2.01. 1234567.125 is held exactly by a double, a true half, and must
        // round up to .13. Together that makes 1,234,569.13.
        addVoucher(VoucherBook::Payment, {QStringLiteral("0000001"), kToday, 1, 0, 0, 1.004});
        addVoucher(VoucherBook::Payment, {QStringLiteral("0000002"), kToday, 1, 0, 0, 1.004});
        addVoucher(VoucherBook::Payment, {QStringLiteral("0000003"), kToday, 1, 0, 0, 1234567.125});
        open(VoucherBook::Payment);
        press("ownerButton1");
        const QList<QStringList> rows = gridRows(grid());
        QCOMPARE(rows[0][4], QStringLiteral("1.00"));
        QCOMPARE(rows[1][4], QStringLiteral("1.00"));
        QCOMPARE(rows[2][4], QStringLiteral("1,234,567.13"));
        QCOMPARE(total(), QStringLiteral("1,234,569.13"));
        // Rows banded white, light yellow, white.
        auto back = [&](int r) { return grid()->model()->index(r, 3).data(Qt::BackgroundRole).value<QColor>(); };
        QCOMPARE(back(0), QColor(255, 255, 255));
        QCOMPARE(back(1), QColor(255, 238, 192));
        QCOMPARE(back(2), QColor(255, 255, 255));
    }

    // The total is the sum of the amounts as their cells show them, also where a number lies on a
    // half cent or its shortest text rounds otherwise than the number itself.
    void totalIsTheSumOfTheShownCells_data() {
        QTest::addColumn<QList<double>>("amounts");
        // A double cannot hold 2.675; the stored value is slightly below it, so rounding the
        // number and rounding its written form can give different cents. The test does not say
        // which is right, only that cells and total agree.
        QTest::newRow("halves that doubles hold below the half") << QList<double>{2.675, 1.005, 0.015, 8.345};
        // Negative amounts must round alike in cell and total; -0.125 is an exact half.
        QTest::newRow("negative halves") << QList<double>{-2.675, -0.125, -1.005, 5};
        QTest::newRow("large amounts") << QList<double>{999999999.995, 123456789012.345, 0.004};
        QTest::newRow("plain amounts") << QList<double>{123.456, 0.1, 0.2, 1e-7, 0};
    }
    void totalIsTheSumOfTheShownCells() {
        QFETCH(QList<double>, amounts);
        for (int i = 0; i < amounts.size(); ++i)
            addVoucher(VoucherBook::Receipt, {QStringLiteral("%1").arg(i + 1, 7, 10, QChar(u'0')), kToday, 1, 0, 0, amounts[i]});
        open(VoucherBook::Receipt);
        press("ownerButton1");
        const QList<QStringList> rows = gridRows(grid());
        QCOMPARE(rows.size(), amounts.size());
        // The expected total is built from the cell texts as they stand in the grid, not from the
        // stored doubles, whose unrounded sum could end on another cent.
        Currency shown;
        for (const QStringList& row : rows) shown += Currency::fromDouble(ParseAmount(row[4]));
        QCOMPARE(total(), shown.toString());
        // Ties the first cell to the stored amount, since the sum above would also agree if every
        // cell were wrong in the same way.
        QCOMPARE(rows[0][4], FormatAmount(amounts[0]));
    }

    // Stored values that are missing or not what they should be leave their cells empty; a day's
    // vouchers whose stored dates differ each show their own.
    void cellsOfIncompleteVouchers() {
        // Written by SQL so that single columns can be NULL or malformed. ReceDateNo is the same
        // in all rows, whatever ReceDate says, and CustID is NULL, so no party name can be found.
        const auto add = [](const QVariant& number, const QVariant& date, const QVariant& kind, const QVariant& amount) {
            db().exec(QStringLiteral("INSERT INTO Receipt (ReceNo, ReceDate, ReceDateNo, CustKind, CustID, Amount) "
                                     "VALUES (?, ?, 20260315, ?, NULL, ?)"),
                      {number, date, kind, amount});
        };
        add(QStringLiteral("0000001"), QStringLiteral("2026-03-15"), 3, 10.0);
        add(QVariant(), QStringLiteral("2026-03-15"), 1, 20.0);
        // An empty number and a missing date and kind leave four blank cells, yet the amount is
        // shown and counted.
        add(QString(""), QVariant(), QVariant(), 30.0);
        // 30 February does not exist, so the date cell stays blank. The missing amount leaves its
        // cell blank too, rather than 0.00, and adds nothing to the total.
        add(QStringLiteral("0000004"), QStringLiteral("2026-02-30"), 4, QVariant());
        // A different date between rows of the 15th: a date text reused from the row before would
        // show here or in the next row.
        add(QStringLiteral("0000005"), QStringLiteral("2026-03-16"), 2, 40.0);
        add(QStringLiteral("0000006"), QStringLiteral("2026-03-15"), 1, 50.0);
        open(VoucherBook::Receipt);
        press("ownerButton1");
        QCOMPARE(gridRows(grid()), (QList<QStringList>{{"0000001", "2026/03/15", "إيراد", "إيراد", "10.00"},
                                                       {"", "2026/03/15", "عميل", "", "20.00"},
                                                       {"", "", "", "", "30.00"},
                                                       {"0000004", "", "بنك", "", ""},
                                                       {"0000005", "2026/03/16", "مورد", "", "40.00"},
                                                       {"0000006", "2026/03/15", "عميل", "", "50.00"}}));
        // 10 + 20 + 30 + 40 + 50; the voucher without an amount takes no part.
        QCOMPARE(total(), QStringLiteral("150.00"));
    }

    void printShowsTheGridUnderItsTitle_data() {
        QTest::addColumn<VoucherBook>("book");
        QTest::addColumn<bool>("period");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("title");
        const QString r = QStringLiteral("استعلام عن سندات القبض"), p = QStringLiteral("استعلام عن سندات الصرف");
        QTest::newRow("receipts") << VoucherBook::Receipt << false << "" << r;
        QTest::newRow("payments") << VoucherBook::Payment << false << "" << p;
        // Three blanks between the caption and the period's first words, two between the later pieces.
        QTest::newRow("receipts over a period")
            << VoucherBook::Receipt << true << "" << r + "   من الفترة  2026/02/01  إلى الفترة  2026/02/28";
        QTest::newRow("payments over a period, a customer picked")
            << VoucherBook::Payment << true << "Nour" << p + " Nour  من الفترة  2026/02/01  إلى الفترة  2026/02/28";
    }
    void printShowsTheGridUnderItsTitle() {
        QFETCH(VoucherBook, book);
        QFETCH(bool, period);
        QFETCH(QString, picked);
        QFETCH(QString, title);
        addSpread(book);
        open(book);
        this->period(period, QDate(2026, 2, 1), QDate(2026, 2, 28));
        // The name box is hidden in this window, so the name is handed over in code. It must be
        // there before printing, as the title places it between the caption and the period.
        if (!picked.isEmpty()) HandOverCustomer(list->formName(), 2, picked);
        press("ownerButton1");
        press("ownerButton7");
        QCOMPARE(tp->previews, 1);
        QVERIFY(tp->messages.isEmpty());
        // The scratch rows are the grid's cells, in its order.
        QList<QStringList> sanad;
        // Reading by rowid gives the rows in the order they were written, which is what makes the
        // comparison with the grid one of sequence as well as content.
        Query q = db().query(QStringLiteral("SELECT ReceNo, Sanad_Date, CustKind, Name, Amount FROM Sanad ORDER BY rowid"));
        while (q.next()) sanad << QStringList{q.toText(0), q.toText(1), q.toText(2), q.toText(3), q.toText(4)};
        QCOMPARE(sanad, gridRows(grid()));

        const QString text = pdfText(tp->previewPdf);
        // The text tool moves blanks around mixed-direction text: the words are compared without them.
        const QRegularExpression blanks(QStringLiteral("\\s+"));
        // Both sides lose their blanks, so this proves the words and their order only; the number
        // of blanks is checked on `built` further down.
        QVERIFY2(QString(text).remove(blanks).contains(QString(title).remove(blanks)), qPrintable(text));
        for (const QString& s : {QStringLiteral("Tirvana Shop"), QStringLiteral("King Road"), QStringLiteral("0114567"),
                                 QStringLiteral("clerk"), QStringLiteral("الاجمالي :"), QStringLiteral("التوقيع"),
                                 sanad[0][0], sanad[0][1], sanad[0][4], total()})
            QVERIFY2(text.contains(s), qPrintable(s + u'\n' + text));
        // The title the form built, blank for blank, and the labels of the filled design.
        const QString built = period ? SanadPeriodTitle(list->caption(), picked, QDate(2026, 2, 1), QDate(2026, 2, 28))
                                     : list->caption();
        QCOMPARE(built, title);
        // Fills the report a second time without printing it, so that the labels can be read by
        // name. One row is enough, as only the captions are looked at. No user is set here: the
        // expected one is the staff member of the session.
        SanadPrint print;
        print.title = built;
        print.total = total();
        print.rows = {VoucherListRow{sanad[0][0], sanad[0][1], sanad[0][2], sanad[0][3], sanad[0][4]}};
        reports::Layout layout = SanadLayout();
        QVERIFY(reports::prepareReport(layout, SanadReport(print)));
        QCOMPARE(layout.caption(QStringLiteral("Label10")), title);
        QCOMPARE(layout.caption(QStringLiteral("Totallbl")), total());
        QCOMPARE(layout.caption(QStringLiteral("Label2")), QStringLiteral("الاسم"));
        QCOMPARE(layout.caption(QStringLiteral("Userlbl")), QStringLiteral("clerk"));
    }

    void printTakesTheTitleAsItStandsNow() {
        addSpread(VoucherBook::Receipt);
        open(VoucherBook::Receipt);
        press("ownerButton1");
        // Changed after the search and without a new one, so the boxes and the rows now disagree
        // on purpose.
        period(true, QDate(2025, 5, 1), QDate(2025, 6, 30));
        press("ownerButton7");
        const QString text = pdfText(tp->previewPdf);
        // The rows of the search, the period of the boxes.
        QVERIFY2(text.contains(QStringLiteral("2025/05/01")) && text.contains(QStringLiteral("2026/03/01")), qPrintable(text));
        // All seven rows are printed although none of them falls in the period of the title.
        QCOMPARE(scalarInt(QStringLiteral("SELECT COUNT(*) FROM Sanad")), 7);
    }

    void printWithoutCompanyRowSaysSo() {
        addSpread(VoucherBook::Payment);
        open(VoucherBook::Payment);
        press("ownerButton1");
        // Removed only after the search, so that the print alone runs into the missing row.
        db().exec(QStringLiteral("DELETE FROM Setup"));
        press("ownerButton7");
        QCOMPARE(tp->previews, 0);
        QCOMPARE(tp->messages.size(), 1);
        QCOMPARE(tp->last().icon, MsgIcon::Critical);
        QCOMPARE(tp->last().title, QStringLiteral("Tirvana - Tirvex"));
    }

    void rowClickOpensTheVoucherThenSearchesAgain_data() {
        QTest::addColumn<VoucherBook>("book");
        QTest::newRow("receipt") << VoucherBook::Receipt;
        QTest::newRow("payment") << VoucherBook::Payment;
    }
    void rowClickOpensTheVoucherThenSearchesAgain() {
        QFETCH(VoucherBook, book);
        // Only these two rights are granted, and the save at the end still has to go through with
        // them.
        setRights(clerk, grantOnly({QStringLiteral("CheckRece_2"), QStringLiteral("CheckPay_2")}));
        const qint64 nour = addCustomer(QStringLiteral("Nour"));
        const qint64 rajhi = addBank(QStringLiteral("Rajhi"));
        addVoucher(book, {QStringLiteral("0000001"), QDate(2026, 2, 1), 1, nour, 0, 100});
        addVoucher(book, {QStringLiteral("0000002"), QDate(2026, 2, 5), 1, nour, 1, 250, QStringLiteral("CH-9"),
                          QStringLiteral("Rajhi"), QStringLiteral("second")});
        // The table name is put in with arg(), since an SQL placeholder can stand for a value but
        // not for a table.
        db().exec(QStringLiteral("INSERT INTO %1 (CheckNo, Bank, Amount) VALUES ('CH-9', 'Rajhi', 250)")
                      .arg(voucherTables(book).cheques));
        // Links the second voucher to the cheque just inserted. The id is read before this UPDATE
        // runs; another insert in between would give the wrong one.
        db().exec(QStringLiteral("UPDATE %1 SET ChequeId = ? WHERE ReceNo = '0000002'").arg(voucherTables(book).vouchers),
                  {db().lastInsertId()});
        Q_UNUSED(rajhi);
        open(book);
        press("ownerButton1");
        // The heading row and a disabled grid open nothing.
        QTest::mouseClick(grid()->horizontalHeader()->viewport(), Qt::LeftButton);
        QVERIFY(!forms().loaded<ReceFrm>() && !forms().loaded<PayFrm>());

        bool checked = false;
        // Row 1 is the voucher of 5 February, the second by date. The click on it opens the entry
        // form, and these steps run while that form is up.
        whileEntryShown(book, [&](VoucherFrm* entry) {
            QCOMPARE(entry->ReceNotxt->text(), QStringLiteral("0000002"));
            QCOMPARE(entry->Custkindtxt->currentIndex(), 1);
            QCOMPARE(entry->CustNametxt->currentText(), QStringLiteral("Nour"));
            QCOMPARE(session().SelectedPartyId, nour);
            QCOMPARE(entry->Paymenttxt->currentIndex(), 1);
            QCOMPARE(entry->Numbertxt->text(), QStringLiteral("CH-9"));
            QCOMPARE(session().OldChequeNo, QStringLiteral("CH-9"));
            QCOMPARE(entry->Banktxt->currentText(), QStringLiteral("Rajhi"));
            QCOMPARE(entry->Amounttxt->text(), QStringLiteral("250.00"));
            QCOMPARE(entry->Detailtxt->toPlainText(), QStringLiteral("second"));
            QCOMPARE(session().VoucherEditMode, -1);
            QVERIFY(entry->PrintBut->isEnabled() && entry->SaveBut->isEnabled());
            // The user changes the amount and saves; the form closes itself.
            entry->Amounttxt->setFocus();
            // Typing then replaces the 250.00 in the box instead of adding digits to it.
            entry->Amounttxt->selectAll();
            QTest::keyClicks(entry->Amounttxt, QStringLiteral("975"));
            QTest::mouseClick(entry->SaveBut, Qt::LeftButton);
            // Reached only if every check above passed, because a failed QCOMPARE leaves the
            // lambda early.
            checked = true;
        }, [&] { clickCell(grid(), 1, 2); });
        QVERIFY(checked);
        QCOMPARE(tp->texts(), QStringList{QStringLiteral("تم تعديل البيانات")});
        // Rewritten, not added; the list shows it without another search.
        QCOMPARE(scalarInt(QStringLiteral("SELECT COUNT(*) FROM %1").arg(voucherTables(book).vouchers)), 2);
        QVERIFY(grid()->isEnabled());
        QCOMPARE(gridRows(grid())[1][4], QStringLiteral("975.00"));
        // 100 + 975: the total follows the new search as well as the cell does.
        QCOMPARE(total(), QStringLiteral("1,075.00"));
    }

    void clickOnAVoucherGoneMeanwhileOpensNothing() {
        addVoucher(VoucherBook::Receipt, {QStringLiteral("0000001"), kToday, 3, 0, 0, 10});
        open(VoucherBook::Receipt);
        press("ownerButton1");
        // Deleted behind the list's back: the grid still shows the row, but a lookup of the
        // voucher finds nothing.
        db().exec(QStringLiteral("DELETE FROM Receipt"));
        clickCell(grid(), 0, 0);
        QVERIFY(!forms().loaded<ReceFrm>());
        // Nor does it search again: the row stays until the user searches.
        QCOMPARE(gridNumbers(grid()), QStringList{QStringLiteral("0000001")});
    }

    void menuEntriesAskTheirRights_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("form");
        QTest::newRow("receipt list") << "MA151" << "CheckRece" << "QReceFrm";
        QTest::newRow("payment list") << "MA161" << "CheckPay" << "QPayFrm";
        QTest::newRow("expenses statement") << "MA20" << "Check7" << "ExMoveFrm";
    }
    void menuEntriesAskTheirRights() {
        QFETCH(QString, entry);
        QFETCH(QString, right);
        QFETCH(QString, form);
        MainFrm& main = forms().form<MainFrm>();
        // Searches the open forms by object name, so one test can cover forms of different
        // classes. The cast on the null result gives both returns the same type, which the deduced
        // return type of the lambda requires.
        auto opened = [&] {
            for (QWidget* f : forms().openForms())
                if (f->objectName() == form) return f;
            return static_cast<QWidget*>(nullptr);
        };
        // First every right but this one, then this one alone. The refusal shows that the right is
        // needed, the opening that no other is.
        setRights(clerk, grantAllBut({right}));
        main.runEntry(entry);
        QCOMPARE(tp->texts(), QStringList{kRefusedText});
        QVERIFY(!opened());
        setRights(clerk, grantOnly({right}));
        // Drops the refusal of the first try, which would otherwise fail the check for no
        // messages.
        tp->clear();
        main.runEntry(entry);
        QVERIFY(tp->messages.isEmpty());
        QWidget* f = opened();
        QVERIFY(f);
        // A child window of the main window, not modal.
        QVERIFY(qobject_cast<QMdiSubWindow*>(f->parentWidget()));
        QVERIFY(!f->isModal());
    }
};

// Supplies main() with an application object for the widgets. The moc output is included after it
// because a Q_OBJECT class defined in a .cpp file needs its generated code in the same file.
QTEST_MAIN(TestVoucherList)
#include "test_voucher_list.moc"
