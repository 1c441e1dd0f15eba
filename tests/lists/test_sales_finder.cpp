// The sales form's finder as a cashier works it: opened by the form's search button, freshly
// loaded each time, its two search modes, its profit rule, the profit shown to administrators
// only, and a click that loads the invoice into the form under it and closes the finder.
#include <QLabel>
#include <QTimer>

#include "SalesListFixture.h"
#include "lists/ListForms.h"
#include "lists/SalesSearchFrm.h"
#include "mainwindow/Commands.h"
#include "sales/SalesForms.h"
#include "sales/SellComputerFrmFixture.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {
// Drives the finder through real forms and a real database. For every test init builds a new
// folder and platform, seeds staff, two customers and one item, and opens the sales form. The
// tests add invoices with addSale, then hand their checks to whileFinderShown, which presses the
// form's button and runs them while the modal finder is up. What they read comes from the finder's
// grid and labels, or afterwards from the sales form and the session. The signed-in member has to
// be set before the finder opens, and invoices have to be stored before its search is pressed.
const QDate kToday(2024, 1, 31);
}

// QTest columns hold their values as QVariant, so the list type has to be known to the meta-type
// system. The macro specialises a Qt template and therefore stands outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<Sale>)

class TestSalesFinder : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    // Made after the folder and released before it. tp only borrows the object held here, so it is
    // valid from init to cleanup.
    std::unique_ptr<ScopedTestPlatform> platform;
    TestPlatform* tp = nullptr;
    SalesDriver sales;
    ListDriver<SalesSearchFrm> ui;
    // Row ids, assigned anew by init for each test. A _data function runs before init and cannot
    // use them.
    qint64 boss = 0, cashier = 0, omar = 0, sara = 0, laptop = 0;

    // Runs `steps` on the finder once the sales form's search button shows it; the steps close it.
    void whileFinderShown(const std::function<void()>& steps) {
        bool ran = false;
        // Queued before the press because the finder is modal: the event loop that runs while it
        // is up picks this callback up, and the statements after the press have to wait for it to
        // close.
        QTimer::singleShot(0, [&] {
            ran = true;
            ui.form = forms().loaded<SalesSearchFrm>();
            QVERIFY(ui.form);
            QVERIFY(ui.form->isVisible() && ui.form->isModal());
            steps();
            // A row click or a close within the steps has already unloaded the finder, and
            // pressing again would use a form that is gone. A check that fails inside the steps
            // returns from the steps only, so the finder is still closed here.
            if (forms().loaded<SalesSearchFrm>()) ui.press("ownerButton2");
        });
        sales.press("ownerButton13");
        // Keeps events running for a while if the press came back before the callback had its
        // turn.
        QTRY_VERIFY(ran);
        QVERIFY(!forms().loaded<SalesSearchFrm>());
        ui.form = nullptr;
    }
    // Stores the invoice with a single line of the laptop at 100 each, bought at 80. The caller
    // passes matching totals: quantity 2 goes with a net total of 200 and a buying value of 160.
    qint64 addInvoiceWithLine(const Sale& s, double quantity) {
        const qint64 id = addSale(s);
        db().exec(QStringLiteral("INSERT INTO Components (SellComputer_id, Component_id, Amount, Price, ReAmount, TotalSum, "
                                 "Buying_Price, ServicePro, addvaluetax) VALUES (?, ?, ?, 100, 0, ?, 80, 0, 0)"),
                  {id, laptop, quantity, 100 * quantity});
        return id;
    }

private slots:
    void initTestCase() {
        registerSalesForms();
        registerListForms();
    }
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        // The clock is fixed before the form opens, so the date pickers start on kToday and an
        // invoice of that day is found without touching them.
        tp->clock = QDateTime(kToday, QTime(10, 0));
        db().exec(QStringLiteral("DELETE FROM Staff"));
        boss = addMember(QStringLiteral("Zaid"), QStringLiteral("Amin"), true);
        cashier = addMember(QStringLiteral("Badr"), QStringLiteral("Nasser"));
        // Both members hold the same rights, which leaves the administrator flag as the difference
        // the profit test depends on.
        setRights(boss, grantAllBut({}));
        setRights(cashier, grantAllBut({}));
        session().CurrentStaffId = boss;
        setVatRate(15);
        omar = addCustomer(QStringLiteral("Omar"));
        sara = addCustomer(QStringLiteral("Sara"));
        laptop = addSaleItem({QStringLiteral("Laptop"), addProductGroup(QStringLiteral("Laptops")), QStringLiteral("5001"), 100, 80, 10});
        sales.open();
    }
    // Takes things down in the reverse order of init: the form goes while its platform and
    // database folder still exist.
    void cleanup() {
        sales.close();
        platform.reset();
        folder.reset();
    }

    void theSearchButtonOpensItFreshEachTime() {
        QVERIFY(sales.w<QWidget>("ownerButton13")->isEnabled());
        whileFinderShown([&] {
            QVERIFY(!ui.form->windowFlags().testFlag(Qt::FramelessWindowHint));
            QVERIFY(ui.form->windowFlags().testFlag(Qt::WindowTitleHint));
            QVERIFY(!ui.form->windowFlags().testFlag(Qt::WindowCloseButtonHint));
            QCOMPARE(ui.form->windowTitle(), QStringLiteral("بحث عن فاتورة مبيعات"));
            QVERIFY(ui.w<QRadioButton>("Option2")->isChecked());
            QCOMPARE(ui.w<QDateEdit>("DTFrom")->date(), kToday);
            // The last entry is not added by this test; it is there from the start and sorts after
            // the Latin names. The extra parentheses keep the commas of the braces from splitting
            // the macro's arguments.
            QCOMPARE(ui.entries("CustNametxt"), (QStringList{kChooseEntry, "Omar", "Sara", "عميل نقدي"}));
            QVERIFY(!ui.grid()->isEnabled());
            QCOMPARE(headings(ui.grid()),
                     (QStringList{"الموظف", "رقم الفاتورة", "التاريخ", "الدفع", "الإجمالي", "العميل", "باقي", "الربح"}));
            QVERIFY(ui.grid()->isColumnHidden(6));
            QCOMPARE(ui.text("Totallbl"), QStringLiteral("0.00"));
            QVERIFY(ui.w<OwnerButton>("ownerButton3")->isHidden());
            // Mode, period and customer are all moved away from their defaults, so the second
            // opening can tell a fresh load from a kept one.
            ui.choose("Option1");
            ui.period(QDate(2020, 1, 1), QDate(2020, 1, 2));
            ui.pick("CustNametxt", 1);
        });
        whileFinderShown([&] {
            QVERIFY(ui.w<QRadioButton>("Option2")->isChecked());
            QCOMPARE(ui.w<QDateEdit>("DTFrom")->date(), kToday);
            QCOMPARE(ui.text("CustNametxt"), kChooseEntry);
            QCOMPARE(ui.form->ChosenCustomerId, 0);
        });
    }

    // One profit rule with the inquiry: the net total less its VAT less its buying value.
    void profitAndItsTotal_data() {
        QTest::addColumn<QList<Sale>>("invoices");
        QTest::addColumn<QStringList>("profits");
        QTest::addColumn<QString>("total");
        // Customer and seller are 1 only in the table; the test overwrites both with real ids. The
        // profits are 1000 - 800 = 200 and 250.5 - 200 = 50.50.
        QTest::newRow("two invoices") << QList<Sale>{{"0000001", kToday, 1, 0, 1000.0, 0.0, 800.0, 1},
                                                     {"0000002", kToday, 1, 0, 250.5, 0.0, 200.0, 1}}
                                      << QStringList{"200.00", "50.50"} << "250.50";
        // 1150 - 150 VAT - 800 = 200.
        QTest::newRow("the VAT collected is no profit")
            << QList<Sale>{{"0000001", kToday, 1, 0, 1150.0, 150.0, 800.0, 1}} << QStringList{"200.00"} << "200.00";
        // A null buying value gives an empty cell and adds nothing, so the total is just 80 - 30 =
        // 50.
        QTest::newRow("no buying value, no profit")
            << QList<Sale>{{"0000001", kToday, 1, 0, 300.0, 0.0, QVariant(), 1}, {"0000002", kToday, 1, 0, 80.0, 0.0, 30.0, 1}}
            << QStringList{"", "50.00"} << "50.00";
    }
    void profitAndItsTotal() {
        QFETCH(QList<Sale>, invoices);
        QFETCH(QStringList, profits);
        QFETCH(QString, total);
        // Iterates over copies, because the customer and seller are filled in on each.
        for (Sale s : invoices) {
            s.customer = omar;
            s.seller = boss;
            addSale(s);
        }
        whileFinderShown([&] {
            // Right after opening: today's invoices of every customer.
            ui.press("ownerButton1");
            QVERIFY(ui.grid()->isEnabled());
            QCOMPARE(gridColumn(ui.grid(), 7), profits);
            QCOMPARE(gridColumn(ui.grid(), 6), QStringList(profits.size(), QStringLiteral("0.00")));
            QCOMPARE(ui.text("Totallbl"), total);
        });
    }

    void searchModes_data() {
        QTest::addColumn<bool>("byNumber");
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("customer");  // entry of the list, -1: a typed name
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("listed");
        const QDate jan1(2024, 1, 1), jan31(2024, 1, 31);
        // The typed 12 matches 0000012, so short numbers are padded to seven digits. That invoice
        // is dated January 15, outside the period given, which shows that this mode ignores the
        // dates.
        QTest::newRow("number") << true << "12" << 0 << jan1 << jan1 << QStringList{"0000012"};
        QTest::newRow("empty number") << true << "" << 0 << jan1 << jan1 << QStringList{};
        QTest::newRow("last seven characters") << true << "123456789" << 0 << jan1 << jan1 << QStringList{"3456789"};
        // The stored invoices of December 31 and February 1 lie one day outside either end and
        // have to stay out.
        QTest::newRow("both ends of the period") << false << "" << 0 << jan1 << jan31
                                                 << QStringList{"0000011", "0000012", "3456789"};
        QTest::newRow("from after to") << false << "" << 0 << jan31 << jan1 << QStringList{};
        QTest::newRow("one customer") << false << "" << 2 << jan1 << jan31 << QStringList{"0000012"};
        // Nothing chosen from the list yet: a typed name filters on no customer.
        QTest::newRow("a typed name") << false << "" << -1 << jan1 << jan31 << QStringList{};
    }
    void searchModes() {
        QFETCH(bool, byNumber);
        QFETCH(QString, number);
        QFETCH(int, customer);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, listed);
        addSale({"0000010", QDate(2023, 12, 31), omar, 0, 10.0, 0.0, 0.0, boss});
        addSale({"0000011", QDate(2024, 1, 1), omar, 0, 10.0, 0.0, 0.0, boss});
        addSale({"0000012", QDate(2024, 1, 15), sara, 1, 10.0, 0.0, 0.0, boss});
        addSale({"3456789", QDate(2024, 1, 31), omar, 2, 10.0, 0.0, 0.0, boss});
        addSale({"0000015", QDate(2024, 2, 1), omar, 0, 10.0, 0.0, 0.0, boss});
        whileFinderShown([&] {
            if (byNumber) ui.choose("Option1");
            ui.type("InvNotxt", number);
            if (customer >= 0)
                ui.pick("CustNametxt", customer);
            else
                ui.typeInList("CustNametxt", QStringLiteral("Omar"));
            ui.period(from, to);
            ui.press("ownerButton1");
            QVERIFY(tp->messages.isEmpty());
            QCOMPARE(ui.grid()->isEnabled(), !listed.isEmpty());
            // A search without a hit leaves one blank row in the disabled grid, hence a single
            // empty string and not an empty list.
            QCOMPARE(gridColumn(ui.grid(), 1), listed.isEmpty() ? QStringList{QString()} : listed);
        });
    }

    void aCashierSeesNoProfit() {
        session().CurrentStaffId = cashier;
        addSale({"0000001", kToday, omar, 0, 1000.0, 0.0, 800.0, boss});
        whileFinderShown([&] {
            ui.press("ownerButton1");
            QVERIFY(ui.grid()->isColumnHidden(7));
            // The column is hidden but still filled: 1000 - 800 = 200.
            QCOMPARE(gridColumn(ui.grid(), 7), QStringList{"200.00"});
            QVERIFY(ui.w<QLabel>("Totallbl")->isHidden());
            QVERIFY(ui.w<QLabel>("Label11")->isHidden());
        });
    }

    void aClickLoadsTheInvoiceIntoTheSalesFormAndCloses() {
        addInvoiceWithLine({"0000001", kToday, omar, 0, 200.0, 0.0, 160.0, boss}, 2);
        addInvoiceWithLine({"0000002", kToday, sara, 0, 300.0, 0.0, 240.0, boss}, 3);
        // A new invoice is being typed.
        sales.scan(QStringLiteral("5001"));
        sales.press("AddBut");
        QCOMPARE(sales.lineCount(), 1);
        whileFinderShown([&] {
            ui.press("ownerButton1");
            // Grid rows count from 0, so this is the second invoice, 0000002.
            clickRow(ui.grid(), 1);
        });
        QCOMPARE(sales.text("ReceNotxt"), QStringLiteral("0000002"));
        QVERIFY(sales.form->editingSaved());
        QCOMPARE(sales.lineCount(), 1);
        // The line count is 1 before and after, so the quantity is what proves that the stored
        // line replaced the typed one. Lines count from 1 here.
        QCOMPARE(sales.cell(1, SalesCol::Quantity), QStringLiteral("3"));
        QCOMPARE(sales.form->customerId(), sara);
        // The quotation form, which also opens the shared id, would start new.
        QCOMPARE(session().DocEditMode, 0);
    }

    void closingChangesNothing() {
        addInvoiceWithLine({"0000001", kToday, sara, 0, 200.0, 0.0, 160.0, boss}, 2);
        sales.typeInList("CustNametxt", QStringLiteral("Omar"));
        sales.scan(QStringLiteral("5001"));
        sales.press("AddBut");
        const qint64 customerBefore = sales.form->customerId();
        const qint64 partyBefore = session().SelectedPartyId;
        whileFinderShown([&] {
            ui.pick("CustNametxt", 2);  // Sara, in the finder only
            ui.press("ownerButton1");
            QVERIFY(ui.grid()->isEnabled());
            // Leaves by the close button with a customer picked and a list found, the state in
            // which a leak into the sales form would show.
            ui.press("ownerButton2");
        });
        QCOMPARE(sales.form->customerId(), customerBefore);
        QCOMPARE(customerBefore, omar);
        QCOMPARE(session().SelectedPartyId, partyBefore);
        QCOMPARE(sales.text("CustNametxt"), QStringLiteral("Omar"));
        QVERIFY(!sales.form->editingSaved());
        QCOMPARE(sales.lineCount(), 1);
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its moc output has to be included after it.
QTEST_MAIN(TestSalesFinder)
#include "test_sales_finder.moc"
