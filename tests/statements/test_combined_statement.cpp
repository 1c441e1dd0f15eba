// The combined statement of one name that is a customer and a supplier: the party list and its two
// ids, the build's frame rows and invoice rows, the running balance, the two balances over both
// sides, the window's own rows against CustMove, and a build that fails.
#include <QApplication>
#include <QLineEdit>

#include <QMdiSubWindow>

#include "StaffRows.h"
#include "StatementFixture.h"
#include "core/Rights.h"
#include "mainwindow/MainFrm.h"
#include "parties/CustomerBalance.h"
#include "parties/SupplierBalance.h"
#include "statements/StatementBuilder.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

const QDate kToday(2025, 6, 1);
const QString kPlaceholder = QStringLiteral("-- اختر --");

}  // namespace

class TestCombinedStatement : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    TestPlatform* tp = nullptr;
    StatementDriver<CustMWMovefrm> ui;
    qint64 customer = 0, supplier = 0;
    qint64 gone = 0;

    // Dana: customer opening 500 owed by the shop, supplier opening 200, and vouchers that must
    // not count: other party kinds, and a supplier's kind under the customer's id.
    void shop() {
        addSupplier(QStringLiteral("Another supplier"));
        customer = addCustomer(QStringLiteral("Dana"), 2, 500);
        supplier = addSupplier(QStringLiteral("Dana"), 1, 200);
        QVERIFY(customer != supplier);
        const qint64 mouse = addProduct(QStringLiteral("Mouse"));
        gone = addProduct(QStringLiteral("Cable"));
        const qint64 disk = addProduct(QStringLiteral("Disk"));
        addVoucher("Pays", 2, supplier, "0000031", {2025, 2, 10}, "10:00:00", 100.00);
        addSale(customer, "0000001", {2025, 2, 28}, "09:00:00", 1000.00);
        addSale(customer, "0000002", {2025, 3, 1}, "11:00:00", 200.00,
                {{disk, 1, 120}, {gone, 2, 25}, {mouse, 1, 30}});
        addCard(customer, "0000021", {2025, 3, 5}, "12:00:00", 150.00);
        addVoucher("Receipt", 1, customer, "0000011", {2025, 3, 31}, "13:00:00", 1000.00);
        addInward("Comp_in", 0, supplier, "0000005", {2025, 4, 1}, "14:00:00", 300.00, {{mouse, 10, 30}});
        for (int kind : {3, 4, 5}) {
            addVoucher("Receipt", kind, customer, QStringLiteral("000005%1").arg(kind), {2025, 3, 2}, "10:00:00", 70.00);
            addVoucher("Pays", kind, supplier, QStringLiteral("000006%1").arg(kind), {2025, 3, 2}, "10:00:00", 80.00);
        }
        addVoucher("Pays", 2, customer, "0000043", {2025, 3, 3}, "10:00:00", 90.00);
    }
    void openFor(const QString& name) {
        ui.open();
        ui.type(name);
    }

private slots:
    void initTestCase() { registerStatementForms(); }
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        tp->clock = QDateTime(kToday, QTime(9, 0));
    }
    void cleanup() {
        unloadAllForms();
        platform.reset();
        folder.reset();
    }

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
        QCOMPARE(ui.rows(), 5);
        QCOMPARE(ui.column(3).mid(1), QStringList({"-300", "-1300", "-1500", "-1200"}));
        QVERIFY(ui.cell(0, 3) == QStringLiteral("-500") || ui.cell(0, 3) == QStringLiteral("200"));
        QCOMPARE(ui.column(0).mid(2), QStringList({"مبيعات", "مبيعات", "مشتريات"}));
        QCOMPARE(QSet<QString>({ui.cell(0, 0), ui.cell(1, 0)}),
                 QSet<QString>({"رصيد أول المدة(عميل)", "رصيد أول المدة(مورد)"}));
        QCOMPARE(ui.column(4), QStringList({"000", "000", "0000001", "0000002", "0000005"}));
        QCOMPARE(ui.column(5).mid(2), QStringList({"2025/02/28", "2025/03/01", "2025/04/01"}));
        QCOMPARE(ui.cell(2, 2), QStringLiteral("1,000.00"));
        QCOMPARE(ui.cell(4, 1), QStringLiteral("300.00"));
        QCOMPARE(ui.form->FG->currentIndex().row(), 4);
        QCOMPARE(ui.form->FG->currentIndex().column(), 5);
        QCOMPARE(ui.form->FG->model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("مدين (مشتريات-م.مبيعات-سند قبض)"));

        // Behind the three-line sale its item rows in line order, D 0, none of them in the grid.
        QCOMPARE(tableColumn("CustMove", "Move || '|' || coalesce(Product, '')", "WHERE InvNo IS NOT '000'"),
                 QStringList({"مبيعات|", "مبيعات|", "-|Disk", "-|Cable", "-|Mouse", "مشتريات|", "-|Mouse"}));
        QCOMPARE(tableColumn("CustMove", "count(*)", "WHERE Move = '-' AND D = 0 AND InvNo IS NULL AND MoveDate IS NULL"),
                 QStringList({"4"}));
    }

    void period_data() {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("moves");
        QTest::addColumn<QStringList>("balances");
        QTest::newRow("march") << QDate(2025, 3, 1) << QDate(2025, 3, 31) << QStringList({"رصيد سابق", "مبيعات"})
                               << QStringList({"-1400", "-1600"});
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
        QCOMPARE(box->count(), 3);
        QCOMPARE(box->itemText(0), kPlaceholder);
        for (int i : {1, 2}) {
            QCOMPARE(box->itemText(i), QStringLiteral("Twin"));
            box->setCurrentIndex(i);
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
        db().exec(QStringLiteral("INSERT INTO CustMove (Move) VALUES ('kept')"));
        ui.build();
        QCOMPARE(tp->last().text, QStringLiteral("من فضلك قم باختيار العميل/المورد"));
        QCOMPARE(tp->last().icon, MsgIcon::Critical);
        QCOMPARE(tableColumn("CustMove", "Move"), QStringList({"kept"}));
        QVERIFY(!ui.form->FG->isEnabled());
        QCOMPARE(ui.form->TotalBalancelbl->text(), QStringLiteral("0.00"));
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
        ui.type(QStringLiteral("Lin"));
        ui.build();
        QCOMPARE(ui.column(3), QStringList({"40"}));
    }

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

    void goneProductKeepsItsLine() {
        shop();
        db().exec(QStringLiteral("DELETE FROM Products WHERE id = ?"), {gone});
        openFor(QStringLiteral("Dana"));
        ui.build();
        QCOMPARE(ui.rows(), 5);
        QCOMPARE(tableColumn("CustMove", "coalesce(Product, '') || '|' || Amount", "WHERE Move = '-'"),
                 QStringList({"Disk|1.0", "|2.0", "Mouse|1.0", "Mouse|10.0"}));
    }

    // The summary build writes the same movement rows without item rows.
    void summaryBuild() {
        shop();
        openFor(QStringLiteral("Dana"));
        ui.build();
        const QStringList detailed = ui.column(3);
        ui.form->Command2_Click();
        QCOMPARE(ui.column(3), detailed);
        QCOMPARE(tableColumn("CustMove", "count(*)", "WHERE Move = '-'"), QStringList({"0"}));
    }

    // Another statement's build in between: this window prints its own rows; a failing build leaves
    // the grid and CustMove as they stood and shows the engine's message.
    void ownRowsAndFailure() {
        shop();
        openFor(QStringLiteral("Dana"));
        ui.build();
        const QStringList shown = ui.column(3);
        BuildStatement(db(), CustomerStatementKind(), customer, std::nullopt);
        const QStringList others = tableColumn("CustMove", "Move");
        ui.press(ui.form->ownerButton11);
        QCOMPARE(tableColumn("CustMoveRPT1", "count(*)"), QStringList({"9"}));

        db().exec(QStringLiteral("DROP TABLE Comp_in_data"));
        const int before = tp->messages.size();
        ui.build();
        QCOMPARE(tp->messages.size(), before + 1);
        QVERIFY2(tp->last().text.contains(QStringLiteral("Comp_in_data")), qPrintable(tp->last().text));
        QCOMPARE(ui.column(3), shown);
        QVERIFY(ui.form->FG->isEnabled());
        QCOMPARE(tableColumn("CustMove", "Move"), others);
    }

    // The main menu's entry asks for its right and opens one maximized child window.
    void openedFromTheMenu() {
        shop();
        const qint64 clerk = addStaff(QStringLiteral("clerk"));
        session().CurrentStaffId = clerk;
        MainFrm& main = forms().form<MainFrm>();
        main.show();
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
        QTRY_VERIFY(sub->isMaximized());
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
