// The purchase inquiry and the purchase finder as a storekeeper meets them: the window behind its
// right, the period and due searches with their cells, colours and total, the serial tracing, a
// row that opens the purchase on the purchase form, the finder's number and period searches, the
// XML and HTML files of the lists, the printed list, and the indexes the searches run on.
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include "ModalCloser.h"
#include "PrintedAmounts.h"
#include "QueryPlan.h"
#include "SalesListFixture.h"
#include "Tools.h"
#include "core/Rights.h"
#include "core/Twips.h"
#include "documents/DocumentList.h"
#include "lists/ListForms.h"
#include "lists/PurchaseLists.h"
#include "lists/PurchaseListStore.h"
#include "lists/PurchaseSearchFrm.h"
#include "lists/ViewCompinFrm.h"
#include "mainwindow/Commands.h"
#include "mainwindow/MainFrm.h"
#include "purchases/CompinFrm.h"
#include "purchases/PurchaseForms.h"
#include "reports/LayoutFile.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

// init() sets the platform clock to this day, which the date pickers then show by default.
const QDate kToday(2025, 3, 20);
// Grid stripes: white for rows 0, 2, 4 and cream for the rows between them.
const QColor kWhite(255, 255, 255);
const QColor kCream(255, 238, 192);

// Filled by position in the tests, so the order of the fields is part of those calls. {"0000001",
// date, gulf, 0, 30, 10.0, boss} is an unpaid purchase with 30 days and, by the default of the
// last field, on credit. The QVariant fields can hold a null, which is stored as NULL.
struct Purchase {
    QString invNo;
    QDate date;
    QVariant supplier;  // Company.id, or null
    QVariant payed = 1;
    int days = 0;       // CheckDueNo
    QVariant total = 100.0;
    QVariant employee;  // Staff.id
    QVariant payKind = 1;  // credit; 0 cash
};

// The date is written as ISO text and as a number, 2025-03-01 as 20250301. The payment days go
// into CheckDueNo; CheckNo is a constant '0' here.
qint64 addPurchase(const Purchase& p) {
    db().exec(QStringLiteral("INSERT INTO Comp_in (InvNo, Company_id, BranchID, Date_of_Purchase, DateNo_of_Purchase, "
                             "Payed, PayKind, CheckNo, CheckDueNo, TotalSum, Employee_ID) VALUES (?, ?, 0, ?, ?, ?, ?, '0', ?, ?, ?)"),
              {p.invNo, p.supplier, p.date.toString(Qt::ISODate), p.date.toString(QStringLiteral("yyyyMMdd")).toLongLong(),
               p.payed, p.payKind, p.days, p.total, p.employee});
    return db().lastInsertId();
}

qint64 addSupplier(const QString& name) {
    db().exec(QStringLiteral("INSERT INTO Company (Name, MD, RSD) VALUES (?, 1, 0)"), {name});
    return db().lastInsertId();
}

// Writes one unit to the serial register. PicStatus follows from the sale: 1 when a sale id is
// given, 0 otherwise. A null purchase makes a unit that is known from its sale alone.
void addUnit(const QVariant& purchase, const QString& serial, const QVariant& sale = QVariant()) {
    db().exec(QStringLiteral("INSERT INTO Serial_Table (Comp_in_id, product_id, serial, PicStatus, Sell_id) VALUES (?, 1, ?, ?, ?)"),
              {purchase, serial, sale.isNull() ? 0 : 1, sale});
}

// Latin-1 turns each byte into one character, so reading a windows-1256 file this way cannot fail
// and its ASCII parts compare directly. Arabic words do not, and are checked through iconv
// instead. The line break at the end of the file leaves no empty entry.
QStringList lines(const QString& path) {
    return QString::fromLatin1(readFile(path)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

}  // namespace

class TestPurchaseLists : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    // tp below points into this object, so it is valid from init() until cleanup() resets the
    // platform.
    std::unique_ptr<ScopedTestPlatform> platform;
    TestPlatform* tp = nullptr;
    QTemporaryDir out;
    ListDriver<ViewCompinFrm> ui;
    qint64 boss = 0, clerk = 0, gulf = 0, nile = 0;

    void search() { ui.press("ownerButton1"); }
    QString total() const { return ui.w<QLabel>("Totallbl")->text(); }
    QStringList numbers() const { return gridColumn(ui.grid(), 0); }
    // Puts the serial into its box without key events, so the exact characters of a case arrive
    // there, direction marks and no-break spaces included.
    void trace(const QString& serial) {
        ui.w<QLineEdit>("BySerialtxt")->setText(serial);
        ui.press("SaveBut");
    }

private slots:
    void initTestCase() {
        registerListForms();
        registerPurchaseForms();
    }
    // Runs before each data row as well. The tests rely on starting without purchases: they insert
    // the same invoice numbers again and compare whole lists and totals.
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        tp->clock = QDateTime(kToday, QTime(10, 0));
        tp->previewPdf = out.filePath(QStringLiteral("list.pdf"));
        // The output folder lives as long as the test object, so an old PDF has to go, or a test
        // could read the list printed by an earlier one.
        QFile::remove(tp->previewPdf);
        // Leaves boss and clerk as the only staff, so the names in the grid are known.
        db().exec(QStringLiteral("DELETE FROM Staff"));
        boss = addMember(QStringLiteral("Zaid"), QStringLiteral("Amin"), true);
        clerk = addMember(QStringLiteral("Badr"), QStringLiteral("Nasser"));
        setRights(boss, grantAllBut({}));
        session().CurrentStaffId = boss;
        // The supplier list shows the choose entry at 0, then Gulf & Sons at 1 and Nile at 2;
        // tests pick by these numbers. The ampersand is there to show that the XML and HTML files
        // escape it.
        gulf = addSupplier(QStringLiteral("Gulf & Sons"));
        nile = addSupplier(QStringLiteral("Nile"));
        db().exec(QStringLiteral("UPDATE Setup SET Company = 'Tirvana Shop', Address = 'King Road', Tel = '0114567'"));
    }
    void cleanup() {
        // The window goes first, while the platform and the folder it was opened with still exist.
        ui.close();
        platform.reset();
        folder.reset();
    }

    void opensFromTheMenuBehindItsRight() {
        // The user has every right except Check0 here and no right except Check0 further down.
        // Together the two halves show that this one right is both needed and enough.
        setRights(boss, grantAllBut({QStringLiteral("Check0")}));
        MainFrm& main = forms().form<MainFrm>();
        main.runEntry(QStringLiteral("MB2"));
        QCOMPARE(tp->texts(), QStringList{kRefusedText});
        // The refusal has to come before the window is made, not just before it is shown.
        QVERIFY(!forms().loaded<ViewCompinFrm>());
        setRights(boss, grantOnly({QStringLiteral("Check0")}));
        tp->clear();
        main.runEntry(QStringLiteral("MB2"));
        QVERIFY(tp->messages.isEmpty());
        ViewCompinFrm* inquiry = forms().loaded<ViewCompinFrm>();
        QVERIFY(inquiry);
        // An MDI sub-window as parent shows that the inquiry opened inside the main window.
        QVERIFY(qobject_cast<QMdiSubWindow*>(inquiry->parentWidget()));
        QCOMPARE(inquiry->windowTitle(), QStringLiteral("استعلام عن المشتريات"));
        QCOMPARE(inquiry->size(), QSize(twips(12000), twips(7755)));
        ui.form = inquiry;
        QVERIFY(ui.w<QRadioButton>("Option1")->isChecked());
        QCOMPARE(ui.w<QDateEdit>("DTFrom")->date(), kToday);
        QCOMPARE(ui.entries("Companytxt"), (QStringList{kChooseEntry, "Gulf & Sons", "Nile"}));
        // This is the reset state that other tests compare with: the grid is disabled and has one
        // blank row of seven cells. A search without hits may instead leave an enabled grid with
        // no rows at all.
        QVERIFY(!ui.grid()->isEnabled());
        QCOMPARE(gridRows(ui.grid()), (QList<QStringList>{QStringList(7, QString())}));
        QCOMPARE(headings(ui.grid()), (QStringList{"رقم الفاتورة", "الموظف", "تاريخ الشراء", "المورد", "الدفع",
                                                   "فترة السداد باليوم", "الإجمالي"}));
        QCOMPARE(total(), QStringLiteral("0.00"));
        QCOMPARE(ui.w<QLabel>("Label11")->text(), QStringLiteral("اجمالي المشتريات :"));
        QCOMPARE(ui.w<QGroupBox>("Frame1")->title(), QStringLiteral("Serial no. tracing"));
        // The menu entry brings the open window to the front as it stands.
        inquiry->DTFrom->setDate(QDate(2020, 1, 1));
        main.runEntry(QStringLiteral("MB2"));
        QCOMPARE(forms().loaded<ViewCompinFrm>(), inquiry);
        QCOMPARE(inquiry->DTFrom->date(), QDate(2020, 1, 1));
    }

    void periodSearch_data() {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<int>("supplier");  // entry of Companytxt
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<QString>("total");
        // The total adds the amounts as rounded for display. Two purchases of 33.335 show 33.34
        // each and give 66.68, not 66.67; with the 100.00 of the fourth the list comes to 166.68.
        // The third has no total and adds nothing.
        QTest::newRow("both ends included") << QDate(2025, 3, 1) << QDate(2025, 3, 31) << 0
                                            << QStringList{"0000001", "0000002", "0000003", "0000004"} << "166.68";
        QTest::newRow("one supplier") << QDate(2025, 3, 1) << QDate(2025, 3, 31) << 1
                                      << QStringList{"0000001", "0000002"} << "66.68";
        QTest::newRow("one day") << QDate(2025, 3, 31) << QDate(2025, 3, 31) << 0 << QStringList{"0000003", "0000004"}
                                 << "100.00";
        // A reversed period brings no message; it ends in the reset grid.
        QTest::newRow("from after to") << QDate(2025, 3, 31) << QDate(2025, 3, 1) << 0 << QStringList() << "0.00";
    }
    void periodSearch() {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(int, supplier);
        QFETCH(QStringList, found);
        QFETCH(QString, total);
        // The fourth value is the payment flag. On these credit purchases 0 reads "آجل" and 1
        // reads "نقدي"; the 2 of the third purchase has no word and leaves its cell blank.
        addPurchase({"0000001", QDate(2025, 3, 1), gulf, 0, 30, 33.335, boss});
        addPurchase({"0000002", QDate(2025, 3, 2), gulf, 1, 0, 33.335, clerk});
        // A supplier and an employee gone, a total missing, a payment flag the list cannot name.
        addPurchase({"0000003", QDate(2025, 3, 31), 999, 2, 0, QVariant(), 998});
        addPurchase({"0000004", QDate(2025, 3, 31), nile, 1, 0, 100.0, boss});
        // One day after the end of the longest period tested, so it shows that the upper end is
        // not passed.
        addPurchase({"0000005", QDate(2025, 4, 1), gulf, 1, 0, 5.0, boss});
        ui.showAsWindow();
        ui.period(from, to);
        ui.pick("Companytxt", supplier);
        search();
        QVERIFY(tp->messages.isEmpty());
        QCOMPARE(ui.w<QLabel>("Totallbl")->text(), total);
        if (found.isEmpty()) {
            QVERIFY(!ui.grid()->isEnabled());
            QCOMPARE(gridRows(ui.grid()), (QList<QStringList>{QStringList(7, QString())}));
            return;
        }
        QVERIFY(ui.grid()->isEnabled());
        QCOMPARE(numbers(), found);
        const QList<QStringList> rows = gridRows(ui.grid());
        for (int r = 0; r < rows.size(); ++r) QCOMPARE(rowColour(ui.grid(), r), r % 2 == 0 ? kWhite : kCream);
        if (found.first() == "0000001") {
            QCOMPARE(rows[0], (QStringList{"0000001", "Zaid Amin", "2025/03/01", "Gulf & Sons", "آجل", "30", "33.34"}));
            QCOMPARE(rows[1].mid(4), (QStringList{"نقدي", "0", "33.34"}));
        }
        const int gone = numbers().indexOf(QStringLiteral("0000003"));
        if (gone >= 0) {
            // Supplier 999 and employee 998 are in no table. The purchase must still be listed,
            // with blank names, so the search may not drop rows whose names cannot be found.
            QCOMPARE(rows[gone], (QStringList{"0000003", "", "2025/03/31", "", "", "0", ""}));
            // The payment cell without a word has no background of its own, whereas the blank
            // supplier cell beside it is still coloured.
            QVERIFY(!ui.grid()->model()->index(gone, 4).data(Qt::BackgroundRole).isValid());
            QVERIFY(ui.grid()->model()->index(gone, 3).data(Qt::BackgroundRole).isValid());
        }
    }

    // Unpaid purchases whose payment period ends in March 2025, whatever their supplier.
    void dueInvoices() {
        addPurchase({"0000001", QDate(2025, 2, 1), gulf, 0, 30, 10.0, boss});    // due 03-03
        // The due date is the purchase date plus the days: 2024-03-01 plus 365 is 2025-03-01, the
        // first day of the period. This row therefore tests the lower end.
        addPurchase({"0000002", QDate(2024, 3, 1), nile, 0, 365, 20.0, boss});   // due 03-01
        addPurchase({"0000003", QDate(2024, 3, 10), gulf, 0, 365, 30.0, boss});  // due 03-10
        addPurchase({"0000004", QDate(2025, 1, 1), gulf, 0, 30, 40.0, boss});    // due 01-31
        // 366 days would end on 2025-03-06, inside the searched month, so the date does not
        // explain why the row is left out. The length does: 365 days still count, as the two rows
        // above show, and 366 do not.
        addPurchase({"0000005", QDate(2024, 3, 5), gulf, 0, 366, 50.0, boss});   // never due
        // Its period ends on 03-03 like that of the first purchase; the payment flag alone keeps
        // it out.
        addPurchase({"0000006", QDate(2025, 2, 1), gulf, 1, 30, 60.0, boss});    // paid
        ui.showAsWindow();
        ui.choose("Option8");
        ui.period(QDate(2025, 3, 1), QDate(2025, 3, 31));
        // Entry 0 chooses no supplier and entry 2 is Nile, which has just one of the three
        // purchases. The result stays the same, as the due search ignores the box.
        for (int supplier : {0, 2}) {
            ui.pick("Companytxt", supplier);
            search();
            // Sorted by purchase date: 2024-03-01, 2024-03-10, 2025-02-01. By due date 0000001
            // would come second, and by number first.
            QCOMPARE(numbers(), (QStringList{"0000002", "0000003", "0000001"}));
            QCOMPARE(total(), QStringLiteral("60.00"));
            QCOMPARE(gridColumn(ui.grid(), 4), (QStringList{"آجل", "آجل", "آجل"}));
            QCOMPARE(rowColour(ui.grid(), 1), kCream);
        }
        // Unpaid purchases, none due in the period: the heading row alone, enabled.
        ui.period(QDate(2026, 6, 1), QDate(2026, 6, 30));
        search();
        // The grid stays enabled because unpaid purchases exist, though none falls due in June
        // 2026. Without them it would be reset, as the last row of cashPurchaseIsPaid shows.
        QVERIFY(ui.grid()->isEnabled());
        QCOMPARE(ui.grid()->model()->rowCount(), 0);
        QCOMPARE(total(), QStringLiteral("0.00"));
    }

    // A cash purchase is stored with its settled tick off (the form shows the tick for credit only)
    // and keeps the days typed before the kind was changed: it is paid all the same, "نقدي" in the
    // list, and neither the due search nor the unsettled purchases behind it count it.
    void cashPurchaseIsPaid_data() {
        QTest::addColumn<bool>("due");
        QTest::addColumn<bool>("credit");  // an unpaid credit purchase beside it
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<QStringList>("pay");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("period") << false << true << QDate(2025, 2, 1) << QStringList{"0000001", "0000002", "0000003"}
                                << QStringList{"نقدي", "نقدي", "آجل"} << true;
        QTest::newRow("due") << true << true << QDate(2025, 3, 1) << QStringList{"0000003"} << QStringList{"آجل"} << true;
        // The credit purchase is due on 2025-03-03, outside June 2026. It still counts as
        // unsettled, so the grid is enabled with no rows.
        QTest::newRow("none due, one unsettled") << true << true << QDate(2026, 6, 1) << QStringList() << QStringList() << true;
        // With the credit purchase left out, just the two cash ones remain. Were either taken for
        // unsettled, the grid would be enabled here.
        QTest::newRow("none unsettled") << true << false << QDate(2025, 3, 1) << QStringList() << QStringList() << false;
    }
    void cashPurchaseIsPaid() {
        QFETCH(bool, due);
        QFETCH(bool, credit);
        QFETCH(QDate, from);
        QFETCH(QStringList, found);
        QFETCH(QStringList, pay);
        QFETCH(bool, enabled);
        // The last value is the payment kind, 0 for cash. Flag and days are those of an unpaid
        // credit purchase due in March, so the kind alone has to keep it out of the due search.
        addPurchase({"0000001", QDate(2025, 2, 1), gulf, 0, 30, 10.0, boss, 0});  // due 03-03, were it on credit
        addPurchase({"0000002", QDate(2025, 2, 1), nile, 1, 0, 20.0, boss, 0});   // cash, ticked in the file
        // The payment kind is not given and stays at its default of 1, credit.
        if (credit) addPurchase({"0000003", QDate(2025, 2, 1), gulf, 0, 30, 30.0, boss});
        ui.showAsWindow();
        if (due) ui.choose("Option8");
        // Gives the last day of the month that from begins: 2025-02-01 leads to 2025-03-01 and
        // then back to 2025-02-28.
        ui.period(from, from.addMonths(1).addDays(-1));
        search();
        QCOMPARE(ui.grid()->isEnabled(), enabled);
        if (!enabled) {
            QCOMPARE(gridRows(ui.grid()), (QList<QStringList>{QStringList(7, QString())}));
            return;
        }
        QCOMPARE(numbers(), found);
        QCOMPARE(gridColumn(ui.grid(), PurchaseInquiryCol::Pay), pay);
    }

    void serialTracing_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");  // empty: the heading row; "reset": the empty grid
        QTest::newRow("bought") << "SN-1" << QStringList{"0000007"};
        QTest::newRow("sold since") << "SN-2" << QStringList{"0000007"};
        QTest::newRow("case folded") << "sn-1" << QStringList{"0000007"};
        QTest::newRow("leading blank") << " SN-1" << QStringList{"0000007"};
        QTest::newRow("scanner's trailing blank") << "SN-1 " << QStringList{"0000007"};
        // A right-to-left mark cannot be seen in the box but would make the comparison fail, so it
        // has to be removed before the search.
        QTest::newRow("direction mark before it") << QStringLiteral("\u200FSN-1") << QStringList{"0000007"};
        // Once the ordinary and the no-break spaces are trimmed nothing is left, and the trace
        // acts as it does for an empty box. It must not find the unit stored below with an empty
        // serial.
        QTest::newRow("blanks only") << " \u00A0 " << QStringList{"reset"};
        QTest::newRow("empty box") << "" << QStringList{"reset"};
        // The register knows this serial but has no purchase for it: the grid is enabled with no
        // rows. A serial that is not in the register at all resets the grid.
        QTest::newRow("sold only") << "SN-3" << QStringList();
        // Two purchases have a unit with this serial. One row comes back, for the unit that was
        // registered first.
        QTest::newRow("two purchases") << "SN-4" << QStringList{"0000008"};
        QTest::newRow("purchase deleted") << "SN-5" << QStringList{"reset"};
        // The whole text is compared as one serial, quotes included. It equals none in the
        // register, so the trace finds nothing.
        QTest::newRow("apostrophe") << "SN-1' OR '1'='1" << QStringList{"reset"};
        QTest::newRow("very long") << QString(10000, u'S') << QStringList{"reset"};
    }
    void serialTracing() {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        const qint64 a = addPurchase({"0000007", QDate(2025, 1, 5), gulf, 0, 45, 1234.5, boss});
        const qint64 b = addPurchase({"0000008", QDate(2025, 2, 5), nile, 1, 0, 10.0, boss});
        const qint64 c = addPurchase({"0000009", QDate(2025, 2, 6), nile, 1, 0, 10.0, boss});
        addUnit(a, QStringLiteral("SN-1"));
        // 44 is a sale id, which marks the unit as sold. Its purchase must be found all the same.
        addUnit(a, QStringLiteral("SN-2"), 44);
        addUnit(QVariant(), QStringLiteral("SN-3"), 45);
        addUnit(b, QStringLiteral("SN-4"));
        addUnit(c, QStringLiteral("SN-4"));
        addUnit(a, QString());  // a unit whose serial was never typed
        // A deleted purchase takes its register rows with it.
        const qint64 d = addPurchase({"0000010", QDate(2025, 2, 7), nile, 1, 0, 10.0, boss});
        addUnit(d, QStringLiteral("SN-5"));
        db().exec(QStringLiteral("DELETE FROM Serial_Table WHERE Comp_in_id = ?"), {d});
        db().exec(QStringLiteral("DELETE FROM Comp_in WHERE id = ?"), {d});

        ui.showAsWindow();
        search();  // earlier results, which the trace replaces
        ui.period(QDate(2025, 1, 1), QDate(2025, 12, 31));
        search();
        // Three rows are on show before the trace, so the results compared below cannot be left
        // over from the search.
        QCOMPARE(ui.grid()->model()->rowCount(), 3);
        trace(typed);
        QVERIFY(tp->messages.isEmpty());
        if (found == QStringList{"reset"}) {
            QVERIFY(!ui.grid()->isEnabled());
            QCOMPARE(gridRows(ui.grid()), (QList<QStringList>{QStringList(7, QString())}));
            QCOMPARE(total(), QStringLiteral("0.00"));
            return;
        }
        QVERIFY(ui.grid()->isEnabled());
        QCOMPARE(numbers(), found);
        if (found.isEmpty()) {
            QCOMPARE(total(), QStringLiteral("0.00"));
            return;
        }
        if (found.first() == "0000007") {
            QCOMPARE(gridRows(ui.grid()).first(),
                     (QStringList{"0000007", "Zaid Amin", "2025/01/05", "Gulf & Sons", "آجل", "45", "1,234.50"}));
            // The total is that of the traced purchase, no longer the sum of the earlier search.
            QCOMPARE(total(), QStringLiteral("1,234.50"));
            QCOMPARE(rowColour(ui.grid(), 0), kWhite);
        }
    }

    // A row opens its purchase on the purchase form, also when the form shows another one; the
    // heading row and a reset grid open nothing.
    void rowClickOpensThePurchase() {
        const qint64 a = addPurchase({"0000007", QDate(2025, 3, 5), gulf, 1, 0, 50.0, boss});
        const qint64 b = addPurchase({"0000008", QDate(2025, 3, 6), nile, 1, 0, 60.0, boss});
        db().exec(QStringLiteral("INSERT INTO Products (Product, Available) VALUES ('Mouse', 0)"));
        // The lines agree with the totals of the purchases: 2 at 25 make 50, and 3 at 20 make 60.
        // Component 1 is the product inserted just before.
        db().exec(QStringLiteral("INSERT INTO Comp_in_data (Comp_in_id, Component_id, Amount, Price, Cost, TotalSum) "
                                 "VALUES (?, 1, 2, 25, 0, 50), (?, 1, 3, 20, 0, 60)"),
                  {a, b});
        addUnit(b, QStringLiteral("SN-8"));
        ui.showAsWindow();
        // No search has run yet, so this click lands on the blank row of the reset grid.
        clickRow(ui.grid(), 0);
        QVERIFY(!forms().loaded<CompinFrm>());
        // The traced row opens like a searched one.
        trace(QStringLiteral("SN-8"));
        QCOMPARE(numbers(), QStringList{"0000008"});
        clickRow(ui.grid(), 0);
        CompinFrm* form = forms().loaded<CompinFrm>();
        QVERIFY(form);
        QCOMPARE(form->openedCompinId(), b);
        QCOMPARE(form->ReceNotxt->text(), QStringLiteral("0000008"));
        QCOMPARE(session().DocEditMode, 0);
        // Another row replaces what the open form shows.
        // The user moves the purchase form aside and goes back to the inquiry.
        form->window()->move(ui.form->frameGeometry().right() + 100, 0);
        ui.form->activateWindow();
        // The window system answers an activation later, so the test waits for it before it works
        // the controls again.
        QVERIFY(QTest::qWaitForWindowActive(ui.form));
        ui.period(QDate(2025, 3, 1), QDate(2025, 3, 31));
        search();
        QCOMPARE(numbers(), (QStringList{"0000007", "0000008"}));
        clickRow(ui.grid(), 0);
        // The form that is already open is used again: the pointer is the same and the purchase in
        // it changes from b to a.
        QCOMPARE(forms().loaded<CompinFrm>(), form);
        QCOMPARE(form->openedCompinId(), a);
        QCOMPARE(form->ReceNotxt->text(), QStringLiteral("0000007"));
        QCOMPARE(session().DocEditMode, 0);
    }

    void finder() {
        const qint64 a = addPurchase({"0000012", QDate(2025, 3, 2), gulf, 0, 10, 75.5, clerk});
        addPurchase({"0000013", QDate(2025, 3, 2), nile, 1, 0, 10.0, boss});
        db().exec(QStringLiteral("INSERT INTO Products (Product, Available) VALUES ('Mouse', 0)"));
        db().exec(QStringLiteral("INSERT INTO Comp_in_data (Comp_in_id, Component_id, Amount, Price, Cost, TotalSum) "
                                 "VALUES (?, 1, 1, 75.5, 0, 75.5)"),
                  {a});
        FormControls<CompinFrm> purchase;
        purchase.showAsWindow();
        auto* search = purchase.w<OwnerButton>("ownerButton5");
        QVERIFY(search->isEnabled());
        // Kept to show that leaving the finder with its own button does not change the purchase on
        // the form.
        const qint64 before = purchase.form->openedCompinId();

        // Closing with its own button changes nothing; every opening starts from the defaults.
        for (int round = 0; round < 2; ++round) {
            bool ran = false;
            // The callback has to be set up before the click further down, because that click
            // returns after the finder has closed again. What is done in the finder must therefore
            // happen in here.
            whenShown<PurchaseSearchFrm>([&](PurchaseSearchFrm* f) {
                ListDriver<PurchaseSearchFrm> finder;
                finder.form = f;
                QVERIFY(f->Option2->isChecked());
                QVERIFY(f->InvNotxt->text().isEmpty());
                QCOMPARE(f->Companytxt->currentIndex(), 0);
                QVERIFY(!f->FG->isEnabled());
                QCOMPARE(headings(f->FG), (QStringList{"رقم الفاتورة", "الموظف", "تاريخ الشراء", "الشركة", "الدفع",
                                                       "الإجمالي"}));
                // Leaves a text behind, so the second round shows that a newly opened finder
                // starts with an empty box.
                f->InvNotxt->setText(QStringLiteral("dirty"));
                finder.press("ownerButton2");
                // Set at the very end. A failed check leaves just the lambda, so ran would stay
                // false and the test outside would notice.
                ran = true;
            });
            QTest::mouseClick(search, Qt::LeftButton);
            QVERIFY(ran);
            QVERIFY(!forms().loaded<PurchaseSearchFrm>());
            QCOMPARE(purchase.form->openedCompinId(), before);
        }

        bool ran = false;
        whenShown<PurchaseSearchFrm>([&](PurchaseSearchFrm* f) {
            ListDriver<PurchaseSearchFrm> finder;
            finder.form = f;
            finder.choose("Option1");
            // Part of a number finds nothing: "12" does not match 0000012, and the grid stays
            // reset. The whole number has to be typed, zeros included.
            finder.type("InvNotxt", QStringLiteral("12"));
            finder.press("ownerButton1");
            QVERIFY(!f->FG->isEnabled());
            finder.type("InvNotxt", QStringLiteral("0000012"));
            finder.press("ownerButton1");
            // The finder has six columns, without the payment period, and writes the year with two
            // digits, where the inquiry shows 2025/03/02.
            QCOMPARE(gridRows(f->FG), (QList<QStringList>{{"0000012", "Badr Nasser", "25/03/02", "Gulf & Sons", "آجل", "75.50"}}));
            // The period search ignores the typed number.
            finder.choose("Option2");
            finder.period(QDate(2025, 3, 2), QDate(2025, 3, 2));
            // Both purchases are of the same day, so the supplier, Nile, is what narrows the list
            // to 0000013.
            finder.pick("Companytxt", 2);
            finder.press("ownerButton1");
            QCOMPARE(gridColumn(f->FG, 0), QStringList{"0000013"});
            // The number typed earlier is still in its box, so going back to the number search
            // finds 0000012 again.
            finder.choose("Option1");
            finder.press("ownerButton1");
            // Set before the click on the row, since that click hands the purchase over and closes
            // the finder.
            ran = true;
            clickRow(f->FG, 0);
        });
        QTest::mouseClick(search, Qt::LeftButton);
        QVERIFY(ran);
        QVERIFY(!forms().loaded<PurchaseSearchFrm>());
        QCOMPARE(purchase.form->openedCompinId(), a);
        QCOMPARE(purchase.form->ReceNotxt->text(), QStringLiteral("0000012"));
        QCOMPARE(session().DocEditMode, 0);
    }

    void xmlAndHtmlFiles_data() {
        QTest::addColumn<bool>("inquiry");
        QTest::newRow("inquiry") << true;
        QTest::newRow("finder") << false;
    }
    void xmlAndHtmlFiles() {
        QFETCH(bool, inquiry);
        addPurchase({"0000001", QDate(2025, 3, 1), gulf, 0, 30, 1500.0, boss});
        addPurchase({"0000002", QDate(2025, 3, 2), nile, 1, 0, 20.0, boss});
        // The last character is the Arabic-Indic digit one, U+0661. windows-1256 has no place for
        // it, so both files must write it as a character reference; hexadecimal 661 is 1633.
        db().exec(QStringLiteral("UPDATE Company SET Name = 'Gulf & Sons ١' WHERE id = ?"), {gulf});
        const QString xml = out.filePath(QStringLiteral("Purchase_data.xml"));
        const QString html = out.filePath(QStringLiteral("Purchase_View.html"));
        // Serves the inquiry and the finder alike, because the buttons used have the same names in
        // both. The search is passed in, as each window sets its period in its own way.
        const auto exportBoth = [&](QWidget* window, const std::function<void()>& search) {
            ListDriver<QWidget> w;
            w.form = window;
            search();
            w.press("ownerButton3");
            QVERIFY(w.w<QWidget>("ExportFrm")->isVisible());
            // The path is queued before the press, because the file question is answered from this
            // list while the click is being handled.
            tp->chosenPaths.push_back(xml);
            w.press("ownerButton4");
            QVERIFY(!w.w<QWidget>("ExportFrm")->isVisible());
            // Writing the XML file hid the export panel, so it has to be opened again for the HTML
            // file.
            w.press("ownerButton3");
            tp->chosenPaths.push_back(html);
            w.press("ownerButton6");
        };
        if (inquiry) {
            ui.showAsWindow();
            ui.period(QDate(2025, 3, 1), QDate(2025, 3, 31));
            exportBoth(ui.form, [&] { search(); });
        } else {
            FormControls<CompinFrm> purchase;
            purchase.showAsWindow();
            whenShown<PurchaseSearchFrm>([&](PurchaseSearchFrm* f) {
                exportBoth(f, [&] {
                    f->DTFrom->setDate(QDate(2025, 3, 1));
                    f->DTTo->setDate(QDate(2025, 3, 31));
                    QTest::mouseClick(f->ownerButton1, Qt::LeftButton);
                });
                // Closes the finder. Without this the click that opened it would not return.
                QTest::mouseClick(f->ownerButton2, Qt::LeftButton);
            });
            QTest::mouseClick(purchase.w<OwnerButton>("ownerButton5"), Qt::LeftButton);
        }
        QVERIFY2(tp->messages.isEmpty(), qPrintable(tp->texts().join(u'|')));
        const QStringList x = lines(xml);
        // The first line, the opening and the closing root tag make 3. An invoice takes 23: its
        // own two tags, and seven fields of three lines each, opening tag, value and closing tag.
        QCOMPARE(x.size(), 3 + 23 * 2);
        QCOMPARE(x.first(), QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1256\" ?>"));
        QCOMPARE(x[1], QStringLiteral("<Purchase_data>"));
        QCOMPARE(x[2], QStringLiteral("     <Invoice>"));
        QCOMPARE(x[3], QStringLiteral("          <Invoice_No>"));
        QCOMPARE(x[4], QStringLiteral("               0000001"));
        // Pay_Date, the sixth field: the payment period from the inquiry only; then the total.
        QCOMPARE(x[3 + 15 + 1], inquiry ? QStringLiteral("               30") : QStringLiteral("               "));
        QCOMPARE(x[3 + 18 + 1], QStringLiteral("               1,500.00"));
        QVERIFY(x.contains(QStringLiteral("               Gulf &amp; Sons &#1633;")));
        // An outside parser shows that the file is well formed, with the escaped names and the
        // declared encoding.
        const ToolRun lint = runTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), xml});
        QVERIFY2(lint.ok(), qPrintable(lint.text()));
        const ToolRun iconv = runTool(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("CP1256"),
                                                               QStringLiteral("-t"), QStringLiteral("UTF-8"), xml});
        QVERIFY2(iconv.ok(), qPrintable(iconv.text()));
        // The letters themselves are stored in the code page; character references are for what it
        // does not hold.
        QVERIFY(QString::fromUtf8(iconv.out).contains(QStringLiteral("               آجل")));
        const QString page = QString::fromUtf8(runTool(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("CP1256"),
                                                                                 QStringLiteral("-t"), QStringLiteral("UTF-8"), html})
                                                   .out);
        QVERIFY(page.contains(QStringLiteral("<TD>Gulf &amp; Sons &#1633;</TD>")));
        // The heading row and one row for each of the two purchases.
        QCOMPARE(page.count(QStringLiteral("<TR>")), 3);
        QVERIFY(page.contains(inquiry ? QStringLiteral("<TD><B>فترة السداد باليوم</B></TD>")
                                      : QStringLiteral("<TD><B>الشركة</B></TD>")));
    }

    // A searched list that holds no row: the page has its heading row alone.
    void headerOnlyPage() {
        // Unpaid, but due on 2024-03-31, long before the dates the pickers start with. The due
        // search thus leaves the grid enabled and empty, the state this test needs.
        addPurchase({"0000001", QDate(2024, 3, 1), gulf, 0, 30, 10.0, boss});
        ui.showAsWindow();
        ui.choose("Option8");
        search();
        QVERIFY(ui.grid()->isEnabled());
        ui.press("ownerButton3");
        const QString html = out.filePath(QStringLiteral("empty.html"));
        tp->chosenPaths.push_back(html);
        ui.press("ownerButton6");
        const QByteArray page = readFile(html);
        QCOMPARE(page.count("<TR>"), 1);
        QVERIFY(page.contains("</TABLE>"));
    }

    void printedList() {
        addPurchase({"0000001", QDate(2025, 3, 1), gulf, 0, 30, 1500.0, boss});
        addPurchase({"0000002", QDate(2025, 3, 2), nile, 1, 0, 20.25, clerk});
        const qint64 c = addPurchase({"0000003", QDate(2025, 3, 3), nile, 1, 0, 7.0, boss});
        addUnit(c, QStringLiteral("SN-9"));
        ui.showAsWindow();
        // Nothing to print before a search.
        ui.press("ownerButton7");
        QCOMPARE(tp->previews, 0);
        ui.period(QDate(2025, 3, 1), QDate(2025, 3, 31));
        search();
        // The dates are changed without a new search. The printed rows stay those of the March
        // search, while the title takes the pickers' dates, so 2025/04/30 is expected below.
        ui.period(QDate(2025, 3, 1), QDate(2025, 4, 30));
        ui.press("ownerButton7");
        QVERIFY2(tp->messages.isEmpty(), qPrintable(tp->texts().join(u'|')));
        QCOMPARE(tp->previews, 1);
        const QString text = pdfText(tp->previewPdf);
        const QStringList pdf = text.split(u'\n');
        const auto lineOf = [&](const QString& s) {
            for (int i = 0; i < pdf.size(); ++i)
                if (pdf[i].contains(s)) return i;
            return -1;
        };
        const int a = lineOf("0000001"), b = lineOf("0000002"), d = lineOf("0000003");
        // The text of the PDF comes line by line, so the order of these line numbers is the order
        // of the rows on the page.
        QVERIFY2(a >= 0 && a < b && b < d, qPrintable(text));
        QVERIFY2(pdf[a].contains("1,500.00") && pdf[a].contains("Gulf & Sons") && pdf[a].contains("2025/03/01") &&
                     pdf[a].contains("Zaid Amin"),
                 qPrintable(pdf[a]));
        // 1,500.00 + 20.25 + 7.00 = 1,527.25, the total of the list.
        for (const QString& s : {QStringLiteral("Tirvana Shop"), QStringLiteral("2025/04/30"), QStringLiteral("1,527.25"),
                                 QStringLiteral("Tirvex")})
            QVERIFY2(text.contains(s), qPrintable(s + u'\n' + text));
        // The payment and its period are not printed.
        QVERIFY2(!pdf[a].contains(QStringLiteral("آجل")), qPrintable(pdf[a]));
        // Printing leaves its rows in Purchase_XML. coalesce is needed because joining a NULL with
        // || would make the whole row NULL, and group_concat would then skip it. Nothing after the
        // last bar means that payment and period are empty.
        QCOMPARE(db().scalar(QStringLiteral("SELECT group_concat(Invoice_No || '|' || Sum || '|' || coalesce(Pay, '') || "
                                            "coalesce(Pay_Date, ''), ';') FROM Purchase_XML"))
                     .toString(),
                 QStringLiteral("0000001|1,500.00|;0000002|20.25|;0000003|7.00|"));

        // After a trace the title still names the pickers' dates.
        trace(QStringLiteral("SN-9"));
        // February does not contain the traced purchase of 3 March, yet it is printed, because the
        // dates go into the title and do not filter the rows.
        ui.period(QDate(2025, 2, 1), QDate(2025, 2, 28));
        ui.press("ownerButton7");
        QCOMPARE(tp->previews, 2);
        const QString traced = pdfText(tp->previewPdf);
        QVERIFY2(traced.contains("2025/02/01") && traced.contains("2025/02/28") && traced.contains("0000003") &&
                     !traced.contains("0000001"),
                 qPrintable(traced));
    }

    // The largest total of a purchase prints whole in its column at the column's own size, beside
    // the supplier and the date; the list's total too.
    void printedListHoldsTheLargestTotal() {
        // The print data is filled in directly, so neither a window nor rows in the database are
        // needed. Two rows of 9,999,999.99 make the total of 19,999,999.98.
        PurQPrint list;
        for (const char* no : {"0000001", "0000002"})
            list.rows.push_back({0, {QLatin1String(no), QStringLiteral("Zaid Amin"), QStringLiteral("2025/03/01"),
                                     QStringLiteral("Gulf & Sons"), QStringLiteral("آجل"), QStringLiteral("30"),
                                     QStringLiteral("9,999,999.99")}});
        list.from = QDate(2025, 3, 1);
        list.to = QDate(2025, 3, 31);
        list.total = QStringLiteral("19,999,999.98");
        const QStringList boxes{"Text2= 9,999,999.99", "Text3=2025/03/01", "Saleslbl=19,999,999.98"};
        const reports::Layout layout = reports::loadLayout(QStringLiteral("PurQ"));
        // The two checks belong together: an amount that fits just because it is drawn smaller
        // would pass the first. An empty list means that neither found a box to name.
        const QStringList cut = amountsCut(layout, PurQReport(list), boxes) + amountsDrawnSmaller(layout, boxes);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    }

    // Each search reads one index range; the names come from joins on their keys.
    void searchesRunOnTheIndexes_data() {
        // The mode travels as an int, so the enum needs no metatype declaration; the test turns it
        // back.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QVariant>("supplier");
        QTest::addColumn<QString>("index");
        QTest::newRow("period") << int(PurchaseListMode::Period) << QVariant() << "ix_Comp_in_DateNo_of_Purchase";
        QTest::newRow("supplier") << int(PurchaseListMode::Period) << QVariant(5) << "ix_Comp_in_Company_id";
        QTest::newRow("number") << int(PurchaseListMode::Number) << QVariant() << "ix_Comp_in_InvNo";
        // A supplier is given here too, but the due search ignores it and must stay on its own
        // index.
        QTest::newRow("due") << int(PurchaseListMode::Due) << QVariant(5) << "ix_Comp_in_Due";
    }
    void searchesRunOnTheIndexes() {
        QFETCH(int, mode);
        QFETCH(QVariant, supplier);
        QFETCH(QString, index);
        PurchaseListFilter f;
        f.mode = PurchaseListMode(mode);
        f.number = QStringLiteral("0000012");
        // Left unset for a null variant, which is how the rows without a supplier ask for all of
        // them.
        if (supplier.isValid()) f.supplierId = supplier.toLongLong();
        f.from = QDate(2024, 1, 1);
        f.to = QDate(2024, 12, 31);
        const auto plan = [](const QString& sql, const std::vector<QVariant>& values) {
            return queryPlan(sql, values).join(u'\n');
        };
        const PurchaseListStore::Statement st = PurchaseListStore::searchStatement(f);
        const QString p = plan(st.sql, st.values);
        // SQLite words the same plan with or without "TABLE", and "COVERING" depends on the
        // columns read, so both are optional here. The bracket after the name keeps an index with
        // a longer name from matching.
        QVERIFY2(p.contains(QRegularExpression(QStringLiteral("SEARCH (TABLE )?Comp_in AS c USING (COVERING )?INDEX %1 \\(").arg(index))),
                 qPrintable(p));
        QVERIFY2(p.contains(QRegularExpression(QStringLiteral("SEARCH (TABLE )?Staff AS st USING INTEGER PRIMARY KEY"))), qPrintable(p));
        QVERIFY2(p.contains(QRegularExpression(QStringLiteral("SEARCH (TABLE )?Company AS co USING INTEGER PRIMARY KEY"))), qPrintable(p));
        // A scan would read a whole table or index, and its cost would grow with the number of
        // purchases.
        QVERIFY2(!p.contains(QStringLiteral("SCAN")), qPrintable(p));
        // The two plans below do not depend on the search mode, so checking them in one data row
        // is enough.
        if (index != "ix_Comp_in_Company_id") return;
        // The supplier balance still reads the supplier's purchases from the index alone.
        const QString balance = plan(QStringLiteral("SELECT total(TotalSum) FROM Comp_in WHERE Company_id = ?"), {QVariant(5)});
        // COVERING means that TotalSum is read from the index as well. If the index lost that
        // column, the sum would still be right but each purchase would have to be fetched from the
        // table.
        QVERIFY2(balance.contains(QStringLiteral("COVERING INDEX ix_Comp_in_Company_id")), qPrintable(balance));
        // Ordering by id and taking one row picks the unit registered first, in line with SN-4 in
        // serialTracing.
        const QString serial = plan(QStringLiteral("SELECT product_id, COALESCE(Comp_in_id, 0), COALESCE(Sell_id, 0) FROM "
                                                   "Serial_Table WHERE serial = ?1 ORDER BY id LIMIT 1"),
                                    {QVariant(QStringLiteral("SN-1"))});
        QVERIFY2(serial.contains(QStringLiteral("INDEX ix_Serial_Table_serial")), qPrintable(serial));
    }
};

// The tests open real widgets, so this main creates a full QApplication.
QTEST_MAIN(TestPurchaseLists)
#include "test_purchase_lists.moc"
