// The combined statement of one name that is a customer and a supplier: the party list and its two
// ids, the build's frame rows and the rows of every source, the running balance, the two balances
// over both sides, the lines panel, both printouts and the exports, the window's own rows against
// CustMove, and a build that fails.
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include "QueryPlan.h"
#include "StaffRows.h"
#include "StatementFixture.h"
#include "Tools.h"
#include "core/Rights.h"
#include "mainwindow/MainFrm.h"
#include "parties/CustomerBalance.h"
#include "parties/SupplierBalance.h"
#include "reports/LayoutFile.h"
#include "reports/ListExport.h"
#include "statements/StatementBuilder.h"
#include "statements/StatementPrint.h"
#include "database/FailureTexts.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

const QDate kToday(2025, 6, 1);
const QString kPlaceholder = QStringLiteral("-- اختر --");
const QString kOpeningCustomer = QStringLiteral("رصيد أول المدة(عميل)");
const QString kOpeningSupplier = QStringLiteral("رصيد أول المدة(مورد)");

// A cell without an item reads as an empty string, so a grid in its empty layout can be read
// without touching a null pointer.
QStringList fg2Column(QTableWidget* grid, int c) {
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r) out << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
    return out;
}

}  // namespace

// The tests share two sets of rows, shop() for Dana and returnsShop() for Rami. Both store the ids
// they create in the members below. The expected balances throughout are sums over those rows, so
// a changed amount there changes figures in many tests.
class TestCombinedStatement : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    TestPlatform* tp = nullptr;
    StatementDriver<CustMWMovefrm> ui;
    QTemporaryDir out;
    qint64 customer = 0, supplier = 0;
    // The Cable product of shop(), which goneProductKeepsItsLine() deletes after a sale has used
    // it.
    qint64 gone = 0;
    // The id of Rami's sale, which linesPanel() needs to delete that invoice and not the other
    // customer's with the same number.
    qint64 ramiSale = 0;

    // Dana: customer opening 500 owed by the shop, supplier opening 200, and vouchers that must
    // not count: other party kinds, and a supplier's kind under the customer's id.
    void shop() {
        // This row comes first so that Dana's supplier id differs from her customer id. With equal
        // ids, a query that used the wrong one would still find the right rows.
        addSupplier(QStringLiteral("Another supplier"));
        // Side 2 makes the customer's opening -500 and side 1 makes the supplier's +200. In date
        // order the rows then give -500, -300, -400, -1,400, -1,600, -1,750, -750 and -450.
        customer = addCustomer(QStringLiteral("Dana"), 2, 500);
        supplier = addSupplier(QStringLiteral("Dana"), 1, 200);
        // A failed QVERIFY leaves only this helper, not the test that called it; the test goes on
        // with the rows written so far and the failure already recorded.
        QVERIFY(customer != supplier);
        const qint64 mouse = addProduct(QStringLiteral("Mouse"));
        gone = addProduct(QStringLiteral("Cable"));
        const qint64 disk = addProduct(QStringLiteral("Disk"));
        addVoucher("Pays", 2, supplier, "0000031", {2025, 2, 10}, "10:00:00", 100.00);
        addSale(customer, "0000001", {2025, 2, 28}, "09:00:00", 1000.00);
        // An item is a product, a quantity and a unit price: 1 x 120 + 2 x 25 + 1 x 30 = 200, the
        // sale's total. The sale before it has no items and so shows a sale without item rows.
        addSale(customer, "0000002", {2025, 3, 1}, "11:00:00", 200.00,
                {{disk, 1, 120}, {gone, 2, 25}, {mouse, 1, 30}});
        addCard(customer, "0000021", {2025, 3, 5}, "12:00:00", 150.00);
        addVoucher("Receipt", 1, customer, "0000011", {2025, 3, 31}, "13:00:00", 1000.00);
        addInward("Comp_in", 0, supplier, "0000005", {2025, 4, 1}, "14:00:00", 300.00, {{mouse, 10, 30}});
        // These party kinds must stay out even though the ids are Dana's own. If one were counted,
        // the balance would move by 70 or 80.
        for (int kind : {3, 4, 5}) {
            addVoucher("Receipt", kind, customer, QStringLiteral("000005%1").arg(kind), {2025, 3, 2}, "10:00:00", 70.00);
            addVoucher("Pays", kind, supplier, QStringLiteral("000006%1").arg(kind), {2025, 3, 2}, "10:00:00", 80.00);
        }
        // Kind 2 is read with the supplier's id, so this voucher belongs to whichever supplier has
        // the number of Dana's customer id.
        addVoucher("Pays", 2, customer, "0000043", {2025, 3, 3}, "10:00:00", 90.00);
    }
    void openFor(const QString& name) {
        ui.open();
        ui.type(name);
    }

    // Rami: returns on both sides with numbers that differ from their ids, a sale of three lines
    // whose number another customer's earlier sale also carries, one voucher of each side, and
    // returns under the other side's id that must not count.
    void returnsShop() {
        // Created before Rami for the same reason as the extra supplier in shop(): Rami's two ids
        // must differ. Here the added row is on the customer side.
        const qint64 other = addCustomer(QStringLiteral("Other"));
        customer = addCustomer(QStringLiteral("Rami"));
        supplier = addSupplier(QStringLiteral("Rami"));
        QVERIFY(customer != supplier);
        const qint64 mouse = addProduct(QStringLiteral("Mouse"));
        const qint64 cable = addProduct(QStringLiteral("Cable"));
        const qint64 disk = addProduct(QStringLiteral("Disk"));
        // It has the same number as Rami's sale and an earlier date. A search for lines by invoice
        // number could find this single Disk line instead of Rami's three.
        addSale(other, "0000002", {2025, 2, 1}, "09:00:00", 10.00, {{disk, 1, 10}});
        ramiSale = addSale(customer, "0000002", {2025, 3, 1}, "09:00:00", 450.00,
                           {{mouse, 1, 100}, {cable, 2, 150}, {disk, 1, 50}});
        // The return's id is 57 and its number is 0000001. They differ so that a test can tell
        // which of them the grid shows and which the lines panel uses.
        addInward("ReSComp_in", 57, customer, "0000001", {2025, 3, 10}, "10:00:00", 300.00, {{cable, 2, 150}});
        // Under the supplier's id, which is some other customer's.
        addInward("ReSComp_in", 58, supplier, "0000002", {2025, 3, 10}, "10:00:00", 999.00, {{cable, 1, 999}});
        addInward("ReComp_in", 0, supplier, "0000001", {2025, 3, 11}, "11:00:00", 80.00, {{disk, 1, 80}});
        addInward("ReComp_in", 0, customer, "0000002", {2025, 3, 11}, "11:00:00", 777.00, {{disk, 1, 777}});
        addVoucher("Receipt", 1, customer, "0000011", {2025, 3, 12}, "12:00:00", 40.00);
        addVoucher("Pays", 2, supplier, "0000031", {2025, 3, 13}, "13:00:00", 20.00, 1);
        addVoucher("Receipt", 2, customer, "0000012", {2025, 3, 14}, "13:00:00", 5.00);
    }
    // The row is scrolled into view first, because visualRect() gives a usable point for the mouse
    // only when the row lies inside the viewport.
    void pressCommand1(int row) {
        QTableView* fg = ui.form->FG;
        const QModelIndex index = fg->model()->index(row, 0);
        fg->scrollTo(index);
        // A double click: the first click, then the second that the system reports as a double click.
        const QPoint at = fg->visualRect(index).center();
        QTest::mouseClick(fg->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(fg->viewport(), Qt::LeftButton, {}, at);
    }

private slots:
    void initTestCase() { registerStatementForms(); }
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        tp->clock = QDateTime(kToday, QTime(9, 0));
    }
    // The session outlives a single test, so the staff id set by printouts() or
    // openedFromTheMenu() is put back to 0. The windows are unloaded before the platform and the
    // folder go.
    void cleanup() {
        unloadAllForms();
        session().CurrentStaffId = 0;
        platform.reset();
        folder.reset();
    }

    // The balance before 1 March is -500 + 200 - 100 - 1,000 = -1,400. The given day itself is
    // excluded, otherwise the sale of 200 on 1 March would make it -1,600.
    void balancesOverBothSides() {
        shop();
        const StatementKind& kind = CombinedStatementKind();
        QCOMPARE(kind.balance(customer, supplier).toString(), QStringLiteral("-450.00"));
        QCOMPARE(kind.balanceBefore(customer, supplier, 20250301).toString(), QStringLiteral("-1,400.00"));
        // Each side as its own balance counts it.
        QCOMPARE(kind.balance(customer, supplier).units(), (CustomerBalance(customer) + MWBalance(supplier)).units());
        openFor(QStringLiteral("Dana"));
        ui.period(true, {2025, 3, 1}, {2025, 3, 31});
        ui.build();
        // The total isn't limited by the period. The March lines end at -750, but the total
        // includes the April purchase of 300 and stays at -450.
        QCOMPARE(ui.form->TotalBalancelbl->text(), QStringLiteral("-450.00"));
        QCOMPARE(ui.form->Label3->text(), QStringLiteral("-1,400.00"));
    }

    void wholeHistory() {
        shop();
        openFor(QStringLiteral("Dana"));
        QCOMPARE(ui.form->partyId(), customer);
        QCOMPARE(ui.form->supplierPartyId(), supplier);
        ui.build();
        QVERIFY(ui.form->FG->isEnabled());
        QCOMPARE(ui.column(3), QStringList({"-500", "-300", "-400", "-1400", "-1600", "-1750", "-750", "-450"}));
        QCOMPARE(ui.column(0), QStringList({kOpeningCustomer, kOpeningSupplier, "سند صرف", "مبيعات", "مبيعات", "صيانة",
                                            "سند قبض", "مشتريات"}));
        QCOMPARE(ui.column(4),
                 QStringList({"000", "000", "0000031", "0000001", "0000002", "0000021", "0000011", "0000005"}));
        // The two opening rows have no date, so mid(2) starts at the first voucher.
        QCOMPARE(ui.column(5).mid(2), QStringList({"2025/02/10", "2025/02/28", "2025/03/01", "2025/03/05", "2025/03/31",
                                                   "2025/04/01"}));
        QCOMPARE(ui.cell(3, 2), QStringLiteral("1,000.00"));
        QCOMPARE(ui.cell(5, 2), QStringLiteral("150.00"));
        QCOMPARE(ui.cell(6, 1), QStringLiteral("1,000.00"));
        QCOMPARE(ui.cell(7, 1), QStringLiteral("300.00"));
        // After a build the current cell is in the last row, so the newest movement is the one
        // selected.
        QCOMPARE(ui.form->FG->currentIndex().row(), 7);
        QCOMPARE(ui.form->FG->currentIndex().column(), 5);
        QCOMPARE(ui.form->FG->model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("مدين (مشتريات-م.مبيعات-سند قبض)"));

        // The sources in their order, the three-line sale's item rows behind it with D 0, the card
        // with none; vouchers of other kinds and of the other side's id never enter.
        QCOMPARE(tableColumn("CustMove", "Move || '|' || coalesce(Product, '')", "WHERE InvNo IS NOT '000'"),
                 QStringList({"مبيعات|", "مبيعات|", "-|Disk", "-|Cable", "-|Mouse", "صيانة|", "سند قبض|", "مشتريات|",
                              "-|Mouse", "سند صرف|"}));
        // Three items of the sale and one of the purchase make four. Their zero amounts and
        // missing number and date keep them from adding to a sum or standing as movements.
        QCOMPARE(tableColumn("CustMove", "count(*)", "WHERE Move = '-' AND D = 0 AND InvNo IS NULL AND MoveDate IS NULL"),
                 QStringList({"4"}));
        QCOMPARE(tableColumn("CustMove", "MoveTime", "WHERE Move IN ('صيانة', 'سند قبض', 'سند صرف')"),
                 QStringList({"12:00:00", "13:00:00", "10:00:00"}));
    }

    // Returns by their numbers: the sales return shows its id, the purchase return its number; the
    // item rows of both put 0 in M and D; the other side's ids bring nothing in.
    void returnsAndVouchers() {
        returnsShop();
        openFor(QStringLiteral("Rami"));
        ui.build();
        QCOMPARE(ui.column(0), QStringList({"مبيعات", "مرتجع مبيعات", "مرتجع مشتريات", "سند قبض", "سند صرف"}));
        QCOMPARE(ui.column(4), QStringList({"0000002", "57", "0000001", "0000011", "0000031"}));
        QCOMPARE(ui.column(1), QStringList({"0.00", "300.00", "0.00", "40.00", "0.00"}));
        QCOMPARE(ui.column(2), QStringList({"450.00", "0.00", "80.00", "0.00", "20.00"}));
        QCOMPARE(ui.column(3), QStringList({"-450", "-150", "-230", "-190", "-210"}));
        QCOMPARE(ui.form->TotalBalancelbl->text(), QStringLiteral("-210.00"));
        QCOMPARE(tableColumn("CustMove", "Move || '|' || coalesce(Product, '') || '|' || M || '|' || D"),
                 QStringList({"مبيعات||0.0|450.0", "-|Mouse|0.0|0.0", "-|Cable|0.0|0.0", "-|Disk|0.0|0.0",
                              "مرتجع مبيعات||300.0|0.0", "-|Cable|0.0|0.0", "سند قبض||40.0|0.0",
                              "مرتجع مشتريات||0.0|80.0", "-|Disk|0.0|0.0", "سند صرف||0.0|20.0"}));
        // Rami has no repair card, so the summary build must show the same movements as the
        // detailed one. What it leaves out is the item rows, as the count below shows.
        ui.form->Command2_Click();
        QCOMPARE(ui.column(4), QStringList({"0000002", "57", "0000001", "0000011", "0000031"}));
        QCOMPARE(tableColumn("CustMove", "count(*)", "WHERE Move = '-'"), QStringList({"0"}));
    }

    void period_data() {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("moves");
        QTest::addColumn<QStringList>("balances");
        QTest::newRow("march") << QDate(2025, 3, 1) << QDate(2025, 3, 31)
                               << QStringList({"رصيد سابق", "مبيعات", "صيانة", "سند قبض"})
                               << QStringList({"-1400", "-1600", "-1750", "-750"});
        // Both ends of the period are included: the payment of 10 February is a line, and only the
        // openings, -500 + 200 = -300, lie before it.
        QTest::newRow("one day") << QDate(2025, 2, 10) << QDate(2025, 2, 10) << QStringList({"رصيد سابق", "سند صرف"})
                                 << QStringList({"-300", "-400"});
        // The previous balance takes all that comes before the start date, here 2 April, so it
        // includes the purchase of 1 April and reaches -450. No date can fall in the period, and
        // the previous row stands alone.
        QTest::newRow("start after end") << QDate(2025, 4, 2) << QDate(2025, 3, 1) << QStringList({"رصيد سابق"})
                                         << QStringList({"-450"});
    }
    void period() {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, moves);
        QFETCH(QStringList, balances);
        shop();
        openFor(QStringLiteral("Dana"));
        ui.period(true, from, to);
        ui.build();
        QCOMPARE(ui.column(0), moves);
        QCOMPARE(ui.column(3), balances);
        QCOMPARE(ui.cell(0, 4), QStringLiteral("000"));
        QCOMPARE(ui.cell(0, 5), QString());
    }

    // The previous row adds both openings: 1,000 + 234.50 = 1,234.50 in the debit column. A
    // negative sum goes into the credit column without its sign, and zero leaves both columns at
    // 0.00.
    void previousBalanceRow_data() {
        QTest::addColumn<int>("customerMd");
        QTest::addColumn<double>("customerRsd");
        QTest::addColumn<int>("supplierMd");
        QTest::addColumn<double>("supplierRsd");
        QTest::addColumn<QString>("m");
        QTest::addColumn<QString>("d");
        QTest::newRow("debit") << 1 << 1000.0 << 1 << 234.5 << "1,234.50" << "0.00";
        QTest::newRow("credit") << 2 << 250.25 << 0 << 0.0 << "0.00" << "250.25";
        QTest::newRow("zero") << 0 << 0.0 << 0 << 0.0 << "0.00" << "0.00";
    }
    void previousBalanceRow() {
        QFETCH(int, customerMd);
        QFETCH(double, customerRsd);
        QFETCH(int, supplierMd);
        QFETCH(double, supplierRsd);
        QFETCH(QString, m);
        QFETCH(QString, d);
        addCustomer(QStringLiteral("Sami"), customerMd, customerRsd);
        addSupplier(QStringLiteral("Sami"), supplierMd, supplierRsd);
        openFor(QStringLiteral("Sami"));
        // There are no vouchers and the period is today alone, so the previous balance consists of
        // the two openings and nothing else.
        ui.period(true, kToday, kToday);
        ui.build();
        QCOMPARE(ui.rows(), 1);
        QCOMPARE(ui.cell(0, 0), QStringLiteral("رصيد سابق"));
        QCOMPARE(ui.cell(0, 1), m);
        QCOMPARE(ui.cell(0, 2), d);
        // The row stands on one side only.
        QCOMPARE(tableColumn("CustMove", "(M > 0) + (D > 0) <= 1"), QStringList({"1"}));
    }

    // Two customers and one supplier of one name stand twice, both entries the first rows' ids.
    void namesakesAndTyping() {
        const qint64 first = addCustomer(QStringLiteral("Twin"));
        addCustomer(QStringLiteral("Twin"));
        addSupplier(QStringLiteral("Other"));
        const qint64 twinSupplier = addSupplier(QStringLiteral("Twin"));
        addCustomer(QStringLiteral("Alone"));
        ui.open();
        QComboBox* box = ui.form->CustNametxt;
        // The placeholder and two entries for Twin: each of the two customers is paired with the
        // one supplier of that name. Other and Alone exist on one side only and aren't listed.
        QCOMPARE(box->count(), 3);
        QCOMPARE(box->itemText(0), kPlaceholder);
        for (int i : {1, 2}) {
            QCOMPARE(box->itemText(i), QStringLiteral("Twin"));
            box->setCurrentIndex(i);
            // setCurrentIndex() doesn't emit activated(), the signal of a user's choice, so the
            // test emits it to make the window take the ids.
            emit box->activated(i);
            QCOMPARE(ui.form->partyId(), first);
            QCOMPARE(ui.form->supplierPartyId(), twinSupplier);
        }
        // Another letter case, a prefix or the placeholder chooses nothing: the ids stay.
        for (const QString& typed : {QStringLiteral("twin"), QStringLiteral("Twi"), kPlaceholder}) {
            ui.type(typed);
            QCOMPARE(ui.form->partyId(), first);
            QCOMPARE(ui.form->supplierPartyId(), twinSupplier);
        }
    }

    void placeholderRefuses() {
        shop();
        ui.open();
        // A row put there by hand shows whether the refused build touches the table: it must stop
        // before clearing CustMove.
        db().exec(QStringLiteral("INSERT INTO CustMove (Move) VALUES ('kept')"));
        ui.build();
        QCOMPARE(tp->last().text, QStringLiteral("من فضلك قم باختيار العميل/المورد"));
        QCOMPARE(tp->last().icon, MsgIcon::Critical);
        QCOMPARE(tableColumn("CustMove", "Move"), QStringList({"kept"}));
        QVERIFY(!ui.form->FG->isEnabled());
        QCOMPARE(ui.form->TotalBalancelbl->text(), QStringLiteral("0.00"));
        // The box is editable, so the focus may be reported on the box or on the line edit inside
        // it; either is accepted.
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus == ui.form->CustNametxt || focus == ui.form->CustNametxt->lineEdit());
    }

    // A choice changes the ids, not the statement shown; a name that matches nothing builds for the
    // last choice.
    void choiceLeavesTheStatement() {
        shop();
        addCustomer(QStringLiteral("Lina"), 1, 40);
        addSupplier(QStringLiteral("Lina"));
        openFor(QStringLiteral("Dana"));
        ui.build();
        const QStringList shown = ui.column(3);
        ui.type(QStringLiteral("Lina"));
        QCOMPARE(ui.column(3), shown);
        QCOMPARE(ui.form->TotalBalancelbl->text(), QStringLiteral("-450.00"));
        // "Lin" matches no entry, so the ids of Lina remain. The build that follows gives her
        // opening of 40 and not Dana's -500.
        ui.type(QStringLiteral("Lin"));
        ui.build();
        QCOMPARE(ui.cell(0, 0), kOpeningCustomer);
        QCOMPARE(ui.cell(0, 3), QStringLiteral("40"));
    }

    // The name holds an apostrophe, double quotes and a per cent sign, which would break a query
    // put together as text or act as a wildcard in LIKE. The second supplier starts alike and must
    // not be taken. The openings give 10 + 5 = 15.
    void quotedNameIsBound() {
        const QString name = QStringLiteral("O'Neil 100% \"Co\"");
        const qint64 c = addCustomer(name, 1, 10);
        const qint64 s = addSupplier(name, 1, 5);
        addSupplier(QStringLiteral("O'Neil 100%x"));
        openFor(name);
        QCOMPARE(ui.form->partyId(), c);
        QCOMPARE(ui.form->supplierPartyId(), s);
        ui.build();
        QCOMPARE(ui.column(3).last(), QStringLiteral("15"));
    }

    // The sale's item row must survive the deletion of its product: the name becomes empty but the
    // quantity 2 stays. An inner join with Products would lose the row.
    void goneProductKeepsItsLine() {
        shop();
        db().exec(QStringLiteral("DELETE FROM Products WHERE id = ?"), {gone});
        openFor(QStringLiteral("Dana"));
        ui.build();
        QCOMPARE(ui.rows(), 8);
        QCOMPARE(tableColumn("CustMove", "coalesce(Product, '') || '|' || Amount", "WHERE Move = '-'"),
                 QStringList({"Disk|1.0", "|2.0", "Mouse|1.0", "Mouse|10.0"}));
    }

    // The summary build writes the same movement rows less the repair card and without item rows;
    // its balance figure still counts the card.
    void summaryBuild() {
        shop();
        openFor(QStringLiteral("Dana"));
        // The detailed build runs first so that the expected list can be derived from it by taking
        // the card out, rather than written a second time.
        ui.build();
        QStringList detailed = ui.column(0);
        ui.form->Command2_Click();
        detailed.removeAll(QStringLiteral("صيانة"));
        QCOMPARE(ui.column(0), detailed);
        // Without the card of 150 the lines go from -1,600 to -600 and end at -300. The total
        // below stays at -450, so in this build the last line and the total differ by exactly the
        // card.
        QCOMPARE(ui.column(3), QStringList({"-500", "-300", "-400", "-1400", "-1600", "-600", "-300"}));
        QCOMPARE(ui.form->TotalBalancelbl->text(), QStringLiteral("-450.00"));
        QCOMPARE(tableColumn("CustMove", "count(*)", "WHERE Move = '-' OR Move = 'صيانة'"), QStringList({"0"}));
    }

    // The lines panel opens on a double click of a sale or a sales return row, by the document's
    // id; another row closes it; a deleted invoice leaves the empty layout; "X" closes it.
    void linesPanel() {
        returnsShop();
        openFor(QStringLiteral("Rami"));
        ui.build();
        QFrame* panel = ui.form->Frame3;
        QTableWidget* lines = ui.form->FG2;
        QVERIFY(!panel->isVisible());
        QCOMPARE(lines->columnCount(), 5);
        QCOMPARE(lines->horizontalHeaderItem(4)->text(), QStringLiteral("الإجمالي"));

        QTest::mouseClick(ui.form->FG->viewport(), Qt::LeftButton, {},
                          ui.form->FG->visualRect(ui.form->FG->model()->index(0, 0)).center());
        QVERIFY(!panel->isVisible());  // a single click only moves the current row
        // Row 0 is Rami's sale. Its three items tell it from the other customer's sale of the same
        // number, which has a single Disk line.
        pressCommand1(0);
        QVERIFY(panel->isVisible());
        QVERIFY(lines->isEnabled());
        QCOMPARE(fg2Column(lines, 0), QStringList({"1", "2", "3"}));
        QCOMPARE(fg2Column(lines, 1), QStringList({"Mouse", "Cable", "Disk"}));
        // The line total is computed from the quantity and the price, 2 x 150 = 300.00. The
        // quantity and price are shown without decimals when they are whole.
        QCOMPARE(QStringList({lines->item(1, 2)->text(), lines->item(1, 3)->text(), lines->item(1, 4)->text()}),
                 QStringList({"2", "150", "300.00"}));
        QCOMPARE(lines->item(2, 4)->background().color(), QColor(0, 255, 255));

        pressCommand1(3);  // a voucher row
        QVERIFY(!panel->isVisible());
        // The expected 300.00 belongs to return 57. The other sales return also lists a Cable, but
        // at 999, so the amount shows which document was read.
        pressCommand1(1);  // the sales return's own lines, by its id
        QVERIFY(panel->isVisible());
        QCOMPARE(fg2Column(lines, 1), QStringList({"Cable"}));
        QCOMPARE(fg2Column(lines, 4), QStringList({"300.00"}));
        pressCommand1(2);  // a purchase return
        QVERIFY(!panel->isVisible());

        pressCommand1(0);
        db().exec(QStringLiteral("DELETE FROM Sell_Computer WHERE id = ?"), {ramiSale});
        // The handler is called directly, since the panel is already open on row 0 and the row
        // stays current. The grid still shows the sale, but its invoice has just been deleted.
        ui.form->Command1_Click();
        QVERIFY(panel->isVisible());
        QCOMPARE(lines->rowCount(), 1);
        // The one remaining row has no items at all, so item() returns null; reading its text
        // would crash.
        QVERIFY(!lines->item(0, 1));
        QVERIFY(!lines->isEnabled());
        ui.press(ui.form->ownerButton9);
        QVERIFY(!panel->isVisible());
        QVERIFY(!ui.form->Command1->isVisible());
    }

    // Both printouts to PDF: the rows, the footer's total, the user and the title blank for blank;
    // the detailed one's balance in the order written, item rows without one; the summary one's
    // numbers stored as numbers.
    void printouts() {
        shop();
        session().CurrentStaffId = addStaff(QStringLiteral("clerk"));
        db().exec(QStringLiteral("UPDATE Setup SET Company = 'Tirvana Shop', Address = 'King Road', Tel = '0114567'"));
        tp->previewPdf = out.filePath(QStringLiteral("statement.pdf"));
        openFor(QStringLiteral("Dana"));
        // All three buttons are pressed before any build. None may preview or open anything, as
        // there is no statement to take rows from.
        ui.press(ui.form->ownerButton7);
        ui.press(ui.form->ownerButton11);
        ui.press(ui.form->ownerButton8);
        QCOMPARE(tp->previews, 0);  // nothing built yet
        QVERIFY(tp->openedUrls.isEmpty());

        ui.build();
        QFile::remove(tp->previewPdf);
        ui.press(ui.form->ownerButton11);
        QCOMPARE(tp->previews, 1);
        // The balance runs in the order the rows were written: -300 - 1,000 = -1,300, -200 =
        // -1,500, the card -1,650, the receipt -650, the purchase -350 and at last the payment,
        // -450. The grid, sorted by date, has other steps but ends on the same figure.
        QCOMPARE(tableColumn("CustMoveRPT1", "Rasid"),
                 QStringList({"-500", "-300", "-1300", "-1500", "null", "null", "null", "-1650", "-650", "-350", "null",
                              "-450"}));
        // Item rows are marked '-' in CustMove but have no Move in the print table, which is what
        // the condition selects on. TotalSum is quantity times price: 2 x 25 = 50 for the Cable
        // and 10 x 30 = 300 for the bought Mouse.
        QCOMPARE(tableColumn("CustMoveRPT1", "coalesce(Move, '') || '|' || coalesce(M, '') || '|' || coalesce(InvNo, '') || "
                                             "'|' || coalesce(Product, '') || '|' || coalesce(TotalSum, '')",
                             "WHERE Move IS NULL"),
                 QStringList({"|||Disk|120.0", "|||Cable|50.0", "|||Mouse|30.0", "|||Mouse|300.0"}));
        QString pdf = pdfText(tp->previewPdf);
        // The figure -1,650.00 occurs only in the written order; by date the card's balance is
        // -1,750. Finding it shows that the PDF took its balances from the print table.
        for (const QString& s : {QStringLiteral("-1,650.00"), QStringLiteral("Disk"), QStringLiteral("-450.00"),
                                 QStringLiteral("clerk"), QStringLiteral("Tirvana Shop"), QStringLiteral("0000021")})
            QVERIFY2(pdf.contains(s), qPrintable(s + u'\n' + pdf));

        ui.period(true, {2025, 3, 1}, {2025, 3, 31});
        ui.build();
        // The name as the box shows it now, over the period of the rows built.
        ui.type(QStringLiteral("Dana Co"));
        ui.period(false);
        QFile::remove(tp->previewPdf);
        ui.press(ui.form->ownerButton7);
        QCOMPARE(tp->previews, 2);
        QCOMPARE(tableColumn("CustMoveRPT", "Move || '|' || M || '|' || D || '|' || Rasid || '|' || coalesce(MoveDate, '')"),
                 QStringList({"رصيد سابق|0.0|1400.0|-1400.0|", "مبيعات|0.0|200.0|-1600.0|2025-03-01",
                              "صيانة|0.0|150.0|-1750.0|2025-03-05", "سند قبض|1000.0|0.0|-750.0|2025-03-31"}));
        // Both amounts must be stored as real numbers. Text would look alike in the comparison
        // above, which joins the values into strings anyway.
        QCOMPARE(tableColumn("CustMoveRPT", "typeof(M) || typeof(Rasid)").value(0), QStringLiteral("realreal"));
        pdf = pdfText(tp->previewPdf);
        for (const QString& s : {QStringLiteral("-1,750.00"), QStringLiteral("-450.00"), QStringLiteral("clerk"),
                                 QStringLiteral("Dana Co"), QStringLiteral("2025/03/31")})
            QVERIFY2(pdf.contains(s), qPrintable(s + u'\n' + pdf));

        const QString expected = QStringLiteral("كشف حساب العميل*مورد /  Dana Co  من الفترة  2025/03/01  إلى الفترة  2025/03/31");
        // The captions are checked on a prepared layout, where the title can be compared blank for
        // blank; text taken out of a PDF wouldn't keep its spacing reliably.
        reports::Layout layout = reports::loadLayout(QStringLiteral("CustMoveRPT"));
        const StatementKind& kind = CombinedStatementKind();
        QVERIFY(reports::prepareReport(layout, StatementSummaryPrint(kind, ui.form->statement(), *ui.form->model(),
                                                                     ui.form->printTitle(kind.summaryTitle))));
        QCOMPARE(layout.caption(QStringLiteral("Label10")), expected);
        QCOMPARE(layout.caption(QStringLiteral("TotalBalancelbl")), QStringLiteral("-450.00"));
        QCOMPARE(layout.caption(QStringLiteral("Userlbl")), QStringLiteral("clerk"));
        // The detailed printout uses the layout CustMoveRPT2, although its rows are in the table
        // CustMoveRPT1. The two names must not be taken for each other.
        reports::Layout detail = reports::loadLayout(QStringLiteral("CustMoveRPT2"));
        QVERIFY(reports::prepareReport(detail, StatementDetailPrint(kind, ui.form->statement(),
                                                                    ui.form->printTitle(kind.detailTitle))));
        QCOMPARE(detail.caption(QStringLiteral("Label10")),
                 QStringLiteral("كشف حساب تفصيلي العميل /  Dana Co  من الفترة  2025/03/01  إلى الفترة  2025/03/31"));

        // Without the company row the detailed printout stops with the message; the summary prints.
        db().exec(QStringLiteral("DELETE FROM Setup"));
        tp->messages.clear();
        // The preview count stays at 2 and one message appears. The summary printout after it
        // raises the count to 3, so it doesn't depend on the Setup row.
        ui.press(ui.form->ownerButton11);
        QCOMPARE(tp->previews, 2);
        QCOMPARE(tp->messages.size(), 1);
        QCOMPARE(tp->last().icon, MsgIcon::Critical);
        ui.press(ui.form->ownerButton7);
        QCOMPARE(tp->previews, 3);
    }

    // XML through the shared panel (movement rows by date), HTML of the grid, the spreadsheet; a
    // cancelled dialog writes nothing; markup and control characters keep the file well-formed.
    void exports() {
        const qint64 c = addCustomer(QStringLiteral("Three"), 1, 100);
        const qint64 s = addSupplier(QStringLiteral("Three"));
        addSale(c, "0000001", {2025, 3, 1}, "09:00:00", 60.00);
        // The number holds two characters that need escaping in markup, a control character that
        // XML 1.0 forbids, and a check mark, U+2713, which windows-1256 lacks and which must be
        // written as &#10003;.
        addVoucher("Pays", 2, s, QStringLiteral("P&<1\x01\u2713"), {2025, 3, 2}, "09:00:00", 10.00);
        openFor(QStringLiteral("Three"));
        ui.build();
        QCOMPARE(ui.rows(), 3);
        QVERIFY(!ui.form->ownerButton3->isVisible());

        const QString xmlPath = out.filePath(QStringLiteral("Customer_Account.xml"));
        QFile::remove(xmlPath);
        // No path has been queued, so the dialog counts as cancelled. Each path pushed to
        // chosenPaths serves one dialog, which is why the HTML export further down is cancelled
        // again until it gets its own.
        QCOMPARE(ui.form->exportPanel()->exportXml(), reports::ExportOutcome::Cancelled);
        QVERIFY(!QFile::exists(xmlPath));
        QCOMPARE(tp->dialogs.last().proposedName, QStringLiteral("Customer_Account.xml"));
        tp->chosenPaths.push_back(xmlPath);
        QCOMPARE(ui.form->exportPanel()->exportXml(), reports::ExportOutcome::Written);
        const ToolRun lint = runTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), xmlPath});
        QVERIFY2(lint.ok(), qPrintable(lint.text()));
        // The file is encoded in windows-1256, so it is converted before Arabic text is searched.
        // The conversion also fails on bytes which that encoding can't hold.
        const ToolRun iconv = runTool(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("CP1256"),
                                                                QStringLiteral("-t"), QStringLiteral("UTF-8"), xmlPath});
        QVERIFY2(iconv.ok(), qPrintable(iconv.text()));
        const QString xml = QString::fromUtf8(iconv.out);
        QCOMPARE(xml.count(QStringLiteral("<Record>")), 3);
        // A character windows-1256 lacks stays as its reference; the control character is dropped.
        QVERIFY(xml.contains(QStringLiteral("P&amp;&lt;1&#10003;\r\n")));
        // Values are written with leading blanks and a line break after them, so the search
        // includes both.
        QVERIFY(xml.contains(QStringLiteral("               رصيد أول المدة(عميل)\r\n")));

        const QString htmlPath = out.filePath(QStringLiteral("Customer_Account.html"));
        QFile::remove(htmlPath);
        QCOMPARE(ui.form->exportPanel()->exportHtml(), reports::ExportOutcome::Cancelled);
        QVERIFY(!QFile::exists(htmlPath));
        QCOMPARE(tp->dialogs.last().proposedName, QStringLiteral("Customer_Account.html"));
        tp->chosenPaths.push_back(htmlPath);
        QCOMPARE(ui.form->exportPanel()->exportHtml(), reports::ExportOutcome::Written);
        const QByteArray html = readFile(htmlPath);
        // One heading row and three statement rows.
        QCOMPARE(html.count("<TR>"), 4);
        QVERIFY(html.contains(reports::encodeWindows1256(QStringLiteral("<TD><B>نوع الحركة</B></TD>"))));
        QVERIFY(html.contains("<TD>P&amp;&lt;1&#10003;</TD>"));

        // A file that cannot be written is reported.
        tp->chosenPaths.push_back(out.filePath(QStringLiteral("no/such/folder/x.xml")));
        tp->messages.clear();
        QCOMPARE(ui.form->exportPanel()->exportXml(), reports::ExportOutcome::Failed);
        QCOMPARE(tp->messages.size(), 1);

        ui.press(ui.form->ownerButton8);
        QVERIFY(!tp->openedUrls.isEmpty());
        const QByteArray sheet = runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), tp->openedUrls.last().toLocalFile(),
                                                                   QStringLiteral("xl/sharedStrings.xml")}).out;
        QVERIFY2(sheet.contains("0000001"), sheet.constData());
        const QByteArray cells = runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), tp->openedUrls.last().toLocalFile(),
                                                                   QStringLiteral("xl/worksheets/sheet1.xml")}).out;
        // The document number stays text; the amount is a number.
        QVERIFY2(!sheet.contains(">40<") && cells.contains("<v>40</v>"), cells.constData());
        // Three rows and the headings over six columns end at F4; one column or row more would
        // give G1 or A5.
        QVERIFY2(cells.contains("r=\"F4\"") && !cells.contains("r=\"G1\"") && !cells.contains("r=\"A5\""),
                 cells.constData());
    }

    // A statement window that does not keep its own rows exports CustMove only while it still holds
    // the statement the grid shows: another party's rows of the same count are refused.
    void foreignRowsOfEqualCount() {
        const qint64 a = addCustomer(QStringLiteral("A"), 1, 100);
        const qint64 b = addCustomer(QStringLiteral("B"), 1, 250);
        StatementGridModel model(CustomerStatementKind().headings);
        // The model keeps A's statement, and the build has also filled CustMove with it. The next
        // build replaces only the table, so the grid and the table then hold different parties
        // with one row each.
        model.fill(std::make_shared<const Statement>(BuildStatement(db(), CustomerStatementKind(), a, std::nullopt)));
        reports::ListExportSource source;
        const reports::GridText grid = reports::gridText(model);
        source.grid = [&] { return grid; };
        const reports::ListExportWindow& row = reports::listExportWindow(QStringLiteral("BoxMoveFrm"));
        const QString path = out.filePath(QStringLiteral("foreign.xml"));
        QFile::remove(path);
        BuildStatement(db(), CustomerStatementKind(), b, std::nullopt);
        // One path is queued for two exports. The refused one must stop before it asks for a file;
        // otherwise the path would be used up and the second export would be cancelled.
        tp->chosenPaths.push_back(path);
        QCOMPARE(reports::exportListXml(row, source), reports::ExportOutcome::Failed);
        QVERIFY(!QFile::exists(path));
        QCOMPARE(tp->messages.size(), 1);
        BuildStatement(db(), CustomerStatementKind(), a, std::nullopt);
        QCOMPARE(reports::exportListXml(row, source), reports::ExportOutcome::Written);
        QVERIFY(readFile(path).contains("               100\r\n"));
    }

    // Another statement's build in between: this window prints, exports and opens lines from its
    // own rows; a failing build leaves the grid and CustMove as they stood and shows the message.
    void ownRowsAndFailure() {
        shop();
        openFor(QStringLiteral("Dana"));
        ui.build();
        const QStringList shown = ui.column(3);
        const qint64 other = addCustomer(QStringLiteral("Eight rows"), 1, 1);
        // One opening and seven sales make eight rows, as many as Dana's statement. A check by row
        // count alone couldn't tell the two apart.
        for (int n = 0; n < 7; ++n) addSale(other, QStringLiteral("000010%1").arg(n), {2025, 1, 1 + n}, "09:00:00", 1.00);
        BuildStatement(db(), CustomerStatementKind(), other, std::nullopt);
        const QStringList others = tableColumn("CustMove", "Move");
        QCOMPARE(others.size(), ui.rows());
        ui.press(ui.form->ownerButton11);
        // Dana's eight movements and four item rows. The other customer's sales have no items, so
        // rows read from CustMove would number only eight.
        QCOMPARE(tableColumn("CustMoveRPT1", "count(*)"), QStringList({"12"}));
        QCOMPARE(tableColumn("CustMoveRPT1", "Rasid", "WHERE Rasid IS NOT NULL").last(), QStringLiteral("-450"));
        ui.press(ui.form->ownerButton7);
        QCOMPARE(tableColumn("CustMoveRPT", "Rasid"), shown);
        const QString xmlPath = out.filePath(QStringLiteral("own.xml"));
        tp->chosenPaths.push_back(xmlPath);
        QCOMPARE(ui.form->exportPanel()->exportXml(), reports::ExportOutcome::Written);
        QVERIFY(QString::fromLatin1(readFile(xmlPath)).contains(QStringLiteral("0000021")));
        // Row 4 is Dana's sale of three items. The panel has to find it through the ids kept with
        // this window's own rows, since the table now holds another customer's sales.
        pressCommand1(4);
        QCOMPARE(fg2Column(ui.form->FG2, 1), QStringList({"Disk", "Cable", "Mouse"}));

        // The build reads this table for the items of purchases, so it fails after other sources
        // have been read. The later checks require that nothing of the partial work remains in the
        // grid or in CustMove.
        db().exec(QStringLiteral("DROP TABLE Comp_in_data"));
        const int before = tp->messages.size();
        ui.build();
        QCOMPARE(tp->messages.size(), before + 1);
        QCOMPARE(tp->last().text, kDatabaseFailedText);
        QCOMPARE(ui.column(3), shown);
        QVERIFY(ui.form->FG->isEnabled());
        // The table still holds the other customer's rows, neither emptied nor half filled, so a
        // failed build must undo its own clearing too.
        QCOMPARE(tableColumn("CustMove", "Move"), others);
    }

    // The ids the lines panel keeps are read on the party's index, as the rows themselves.
    void keptIdsOnTheIndex() {
        for (const StatementSource& s : CombinedStatementKind().sources) {
            if (!s.keepsIds) continue;
            for (bool inPeriod : {false, true}) {
                // Both forms of the query are examined, with and without a period, because the
                // added date condition could lead SQLite to another plan. A covering index answers
                // the query without reading the table, and "SCAN h" would mean reading all of it.
                const QString p = queryPlan(SourceIdsSql(s, inPeriod), {1}).join(u'\n');
                QVERIFY2(p.contains(QStringLiteral("USING COVERING INDEX")) && !p.contains(QStringLiteral("SCAN h")),
                         qPrintable(s.table + u'\n' + p));
            }
        }
    }

    // The main menu's entry asks for its right and opens one maximized child window.
    void openedFromTheMenu() {
        shop();
        const qint64 clerk = addStaff(QStringLiteral("clerk"));
        session().CurrentStaffId = clerk;
        MainFrm& main = forms().form<MainFrm>();
        main.show();
        // Every right except the one asked for is granted first, then only that one. Together the
        // two cases show that Check7 alone decides, and a refusal must not even load the window.
        setRights(clerk, grantAllBut({QStringLiteral("Check7")}));
        main.runEntry(QStringLiteral("MA24"));
        QCOMPARE(tp->last().text, kRefusedText);
        QVERIFY(!forms().loaded<CustMWMovefrm>());
        setRights(clerk, grantOnly({QStringLiteral("Check7")}));
        main.runEntry(QStringLiteral("MA24"));
        CustMWMovefrm* form = forms().loaded<CustMWMovefrm>();
        QVERIFY(form);
        auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
        QVERIFY(sub);
        // The window state may change only after events have been handled, so the check is
        // repeated for a while instead of being made once.
        QTRY_VERIFY(sub->isMaximized());
        // The tick marks this window. It survives the second run of the entry only if the loaded
        // window is shown again, not replaced or set back.
        form->ChkFrom->setChecked(true);
        main.runEntry(QStringLiteral("MA24"));
        QCOMPARE(forms().loaded<CustMWMovefrm>(), form);
        QVERIFY(form->ChkFrom->isChecked());
    }

    void reopenStartsAfresh() {
        shop();
        openFor(QStringLiteral("Dana"));
        ui.period(true, {2025, 3, 1}, {2025, 3, 31});
        ui.build();
        // Unloading discards the window, so the next opening creates a new one. The name, the
        // period and the total chosen before must not carry over, and both dates return to the
        // platform's clock.
        unloadAllForms();
        ui.open();
        QCOMPARE(ui.form->CustNametxt->currentIndex(), 0);
        QVERIFY(!ui.form->ChkFrom->isChecked());
        QCOMPARE(ui.form->DTFrom->date(), kToday);
        QCOMPARE(ui.form->DTTo->date(), kToday);
        QVERIFY(!ui.form->FG->isEnabled());
        QCOMPARE(ui.form->TotalBalancelbl->text(), QStringLiteral("0.00"));
        QCOMPARE(ui.form->windowTitle(), QStringLiteral("كشف حساب مجمع - عميل/ مورد"));
        QVERIFY(!ui.form->ownerButton5->isVisible());
    }
};

STATEMENT_TEST_MAIN(TestCombinedStatement)
#include "test_combined_statement.moc"
