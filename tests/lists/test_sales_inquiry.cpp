// The sales inquiry as a user meets it: the window as it opens, the eight search modes, the grid's
// cells and colours, the totals with the split by pay kind and the net after returns, the profit
// shown to administrators only, the resets, a row click that opens the invoice in the sales form,
// the printed list, the menu entries behind their right, and the indexes the searches run on.
#include <QGroupBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QRegularExpression>

#include "QueryPlan.h"
#include "SalesListFixture.h"
#include "Tools.h"
#include "core/Rights.h"
#include "core/Twips.h"
#include "documents/DocumentList.h"
#include "documents/LineGrid.h"
#include "lists/ListForms.h"
#include "lists/MainMenuFrm.h"
#include "lists/SalesListStore.h"
#include "mainwindow/Commands.h"
#include "mainwindow/MainFrm.h"
#include "sales/SalesForms.h"
#include "sales/SellComputerFrm.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

// Works the inquiry window on a freshly seeded database for each test. A test stores sales and
// returns, opens the window, picks a mode with an option button, presses search, and reads the
// result back through numbers(), gridRows and figures(). The member signed in is set before the
// window opens, and the mode is chosen before any text is typed, since some options clear the
// inputs. The last tests leave this path: one goes through the main window's menu and bar, the
// other asks SalesListStore for its statements and inspects their query plans. Named commands
// outlast a test, so tests that set one clear it.
const QDate kToday(2024, 3, 20);
// The split text after a search that found nothing. It differs from the bare 000 of a window not
// yet searched, and its electronic part is a plain 0 without decimals.
const QString kZeroSplit = QStringLiteral("(مبيعات نقدية : 0.00  مبيعات آجلة : 0.00  مبيعات الدفع الإلكتروني : 0 )");

// Takes amounts that are already formatted, because the three parts differ: cash and credit come
// with separators and two decimals, as in 1,200.25, the electronic part as a plain number, as in
// 1300.5. The three values go in with one arg call, so a substituted text is not scanned for place
// markers again.
QString split(const QString& cash, const QString& credit, const QString& electronic) {
    return QStringLiteral("(مبيعات نقدية : %1  مبيعات آجلة : %2  مبيعات الدفع الإلكتروني : %3 )").arg(cash, credit, electronic);
}

// Holds the label texts and not numbers, so the formats are tested too: sales, profit and net
// sales read like 1,000.00, while VAT and a computed net profit read like 150 or 170. The rows of
// totals_data and figures() fill it by position, so the field order must not change without them.
struct Figures {
    QString sales, vat, profit, netSales, netProfit, split;
};

}  // namespace

// Needed for QFETCH and addColumn on these types, and placed at global scope because the macro
// specialises a Qt template.
Q_DECLARE_METATYPE(Figures)
Q_DECLARE_METATYPE(QList<Sale>)
Q_DECLARE_METATYPE(QList<Return>)

class TestSalesInquiry : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    // Depends on the folder made before it, so cleanup releases this one first; tp points into it
    // and is renewed by init.
    std::unique_ptr<ScopedTestPlatform> platform;
    TestPlatform* tp = nullptr;
    // Lives for the whole run, unlike the per-test folder, so the preview file has the same path
    // in every test.
    QTemporaryDir out;
    ListDriver<MainMenuFrm> ui;
    qint64 boss = 0, cashier = 0, omar = 0, sara = 0;

    void open() {
        ui.showAsWindow();
    }
    void search() { ui.press("ownerButton1"); }
    // Reads the text whether or not the label is shown, which lets the cashier test check figures
    // that are hidden.
    QString label(const char* name) const { return ui.w<QLabel>(name)->text(); }
    Figures figures() const {
        return {label("TSlbl"), label("Tax_addlbl"), label("Totallbl"), label("SafySaleslbl"), label("safi_profitlbl"),
                label("Label8")};
    }
    // Column 1 is the invoice number. After a reset the grid keeps one blank row, so this returns
    // one empty string and not an empty list.
    QStringList numbers() const { return gridColumn(ui.grid(), 1); }

private slots:
    // Registers the list forms only; the test that opens an invoice in the sales form registers
    // the sales forms itself.
    void initTestCase() { registerListForms(); }
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        tp->clock = QDateTime(kToday, QTime(10, 0));
        tp->previewPdf = out.filePath(QStringLiteral("list.pdf"));
        // Removes the PDF of an earlier test, so a print that writes nothing cannot pass on old
        // contents.
        QFile::remove(tp->previewPdf);
        // The members present at the start are dropped, so the employee list holds exactly those
        // the tests add.
        db().exec(QStringLiteral("DELETE FROM Staff"));
        boss = addMember(QStringLiteral("Zaid"), QStringLiteral("Amin"), true);
        cashier = addMember(QStringLiteral("Badr"), QStringLiteral("Nasser"));
        session().CurrentStaffId = boss;
        omar = addCustomer(QStringLiteral("Omar"));
        sara = addCustomer(QStringLiteral("Sara"));
        // The shop name set here is looked for in the printed list.
        db().exec(QStringLiteral("UPDATE Setup SET Company = 'Tirvana Shop', Address = 'King Road', Tel = '0114567'"));
    }
    // The window closes first, while the platform and the database it works on are still there.
    void cleanup() {
        ui.close();
        platform.reset();
        folder.reset();
    }

    // Checks the state before any search. The customer and the employee added with a last argument
    // of 0 are inactive, and the two lists treat them differently.
    void opensOnTodayWithEveryCustomerAndEmployee() {
        addCustomer(QStringLiteral("Adel"));
        addCustomer(QStringLiteral("Gone"), 0);
        addMember(QStringLiteral("Hana"), QStringLiteral("Old"), false, 0);
        open();
        QCOMPARE(ui.form->windowTitle(), QStringLiteral("استعلام عن المبيعات"));
        QVERIFY(ui.w<QRadioButton>("Option2")->isChecked());
        QCOMPARE(ui.w<QDateEdit>("DTFrom")->date(), kToday);
        QCOMPARE(ui.w<QDateEdit>("DTTo")->date(), kToday);
        // Active customers by name; every employee by first name, the inactive one too.
        QCOMPARE(ui.entries("CustNametxt"), (QStringList{kChooseEntry, "Adel", "Omar", "Sara", "عميل نقدي"}));
        QCOMPARE(ui.entries("CustNametxt1"), (QStringList{kChooseEntry, "Badr Nasser", "Hana Old", "Zaid Amin"}));
        QCOMPARE(ui.text("CustNametxt"), kChooseEntry);
        QCOMPARE(ui.form->ChosenCustomerId, 0);
        QVERIFY(!ui.grid()->isEnabled());
        // The empty grid is not without rows: it has one row of nine blank cells and is disabled.
        // Other tests recognise a reset by the same shape.
        QCOMPARE(gridRows(ui.grid()), (QList<QStringList>{QStringList(9, QString())}));
        QCOMPARE(headings(ui.grid()),
                 (QStringList{"بواسطة الموظف", "رقم الفاتورة", "التاريخ", "الدفع", "الإجمالي", "العميل",
                              "فترة السداد باليوم", "الربح", "الضريبة المضافة"}));
        QCOMPARE(figures().sales, QStringLiteral("0.00"));
        QCOMPARE(figures().vat, QStringLiteral("0"));
        // Three zeros without any words, which only a window not yet searched shows; a search that
        // finds nothing writes kZeroSplit instead.
        QCOMPARE(figures().split, QStringLiteral("000"));
        // The export stays out of reach on this window, whatever the grid holds.
        QVERIFY(ui.w<OwnerButton>("ownerButton3")->isHidden());
        QVERIFY(ui.w<QGroupBox>("ExportFrm")->isHidden());
        // Nothing to print yet: nothing happens, nothing is said, the print table is untouched.
        db().exec(QStringLiteral("INSERT INTO Sales_XML (InvNo) VALUES ('kept')"));
        ui.press("ownerButton7");
        QCOMPARE(tp->previews, 0);
        QVERIFY(tp->messages.isEmpty());
        // The marker row is still there, so the print button left the table alone and did not
        // clear it first.
        QCOMPARE(db().scalar(QStringLiteral("SELECT group_concat(InvNo) FROM Sales_XML")).toString(), QStringLiteral("kept"));
    }

    void cellsOfAnInvoice() {
        // This member sells one invoice and is then deleted, leaving a seller id that has no row
        // in Staff.
        const qint64 gone = addMember(QStringLiteral("Gone"), QStringLiteral("Seller"));
        addSale({"0000001", kToday, omar, 0, 1150.0, 150.0, 800.0, boss, 0});
        // Customer 99 does not exist either, yet the invoice has to be listed. Its profit is 200 -
        // 12.5 - 100 = 87.50.
        addSale({"0000002", kToday, 99, 1, 200.0, 12.5, 100.0, gone, 30});
        addSale({"0000003", kToday, sara, 2, QVariant(), 0.0, 10.0, cashier, 0});
        // Pay kind 7 is outside 0, 1 and 2, which stand for cash, credit and electronic.
        addSale({"0000004", kToday, sara, 7, 40.0, 0.0, 25.0, cashier, 0});
        db().exec(QStringLiteral("DELETE FROM Staff WHERE id = ?"), {gone});
        open();
        search();
        QVERIFY(ui.grid()->isEnabled());
        QCOMPARE(gridRows(ui.grid()),
                 (QList<QStringList>{
                     {"Zaid Amin", "0000001", "2024/03/20", "نقدي", "1,150.00", "Omar", "0", "200.00", "150"},
                     // Seller and customer rows gone: empty cells.
                     {"", "0000002", "2024/03/20", "آجل", "200.00", "", "30", "87.50", "12.5"},
                     // No net total: no total and no profit, and they add nothing.
                     {"Badr Nasser", "0000003", "2024/03/20", "الدفع الإلكتروني", "", "Sara", "0", "", "0"},
                     // A pay kind of none of the three words.
                     {"Badr Nasser", "0000004", "2024/03/20", "", "40.00", "Sara", "0", "15.00", "0"},
                 }));
        // 1150 + 200 + 40; the invoice with a null total adds nothing.
        QCOMPARE(figures().sales, QStringLiteral("1,390.00"));
        // 200 + 87.50 + 15. The invoice without a net total has a buying value of 10, which must
        // not be taken off.
        QCOMPARE(figures().profit, QStringLiteral("302.50"));
        QCOMPARE(figures().vat, QStringLiteral("162.5"));
        // The parts come to 1,350.00 against sales of 1,390.00: the 40.00 of pay kind 7 belongs to
        // none of them.
        QCOMPARE(figures().split, split("1,150.00", "200.00", "0"));
        // The rows alternate, the first one white.
        QCOMPARE(rowColour(ui.grid(), 0), kListRowWhite);
        QCOMPARE(rowColour(ui.grid(), 1), kListRowBand);
        QCOMPARE(rowColour(ui.grid(), 2), kListRowWhite);
    }

    // Each search shows its own invoices only, with their own names and days, also when a search
    // refills the room of the lists before it.
    void searchingAgainShowsTheNewListOnly() {
        addSale({"0000001", kToday.addDays(-1), omar, 0, 10.0, 0.0, 5.0, boss});
        addSale({"0000002", kToday, sara, 1, 20.0, 0.0, 5.0, cashier, 15});
        addSale({"0000003", kToday, omar, 0, 30.0, 0.0, 5.0, cashier});
        open();
        ui.w<QDateEdit>("DTFrom")->setDate(kToday.addDays(-1));
        // The expected rows differ in seller, day, pay kind, customer and days to pay, so a cell
        // left over from another list would show.
        const QList<QStringList> all = {
            {"Zaid Amin", "0000001", "2024/03/19", "نقدي", "10.00", "Omar", "0", "5.00", "0"},
            {"Badr Nasser", "0000002", "2024/03/20", "آجل", "20.00", "Sara", "15", "15.00", "0"},
            {"Badr Nasser", "0000003", "2024/03/20", "نقدي", "30.00", "Omar", "0", "25.00", "0"},
        };
        const QList<QStringList> sarasOnly = {all[1]};
        // Goes back and forth between three rows and one row, so every later search refills a list
        // of a different length.
        for (int round = 0; round < 3; ++round) {
            ui.pick("CustNametxt", 0);
            search();
            QCOMPARE(gridRows(ui.grid()), all);
            QCOMPARE(figures().sales, QStringLiteral("60.00"));
            ui.pick("CustNametxt", 2);  // Sara
            search();
            QCOMPARE(gridRows(ui.grid()), sarasOnly);
            QCOMPARE(figures().sales, QStringLiteral("20.00"));
        }
        // A search that finds nothing leaves no row of the last one behind.
        ui.w<QDateEdit>("DTFrom")->setDate(kToday.addDays(1));
        // Both ends now lie on tomorrow, where no sale is stored.
        ui.w<QDateEdit>("DTTo")->setDate(kToday.addDays(1));
        search();
        QCOMPARE(gridRows(ui.grid()), (QList<QStringList>{QStringList(9, QString())}));
    }

    // In each sale the last two amounts before the seller are VAT and buying value; a return gives
    // its total, its VAT as text and its buying value. The customer and seller ids in the rows are
    // overwritten by the test.
    void totals_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QList<Sale>>("sales");
        QTest::addColumn<QList<Return>>("returns");
        QTest::addColumn<Figures>("expected");
        const QDate d = kToday;
        // Option7 computes no net figures, so both stay at 0.00 although there are sales. The
        // profit is 200 + 50.50.
        QTest::newRow("two cash sales") << "Option7"
            << QList<Sale>{{"0000001", d, 1, 0, 1000.0, 0.0, 800.0, 1}, {"0000002", d, 1, 0, 250.5, 0.0, 200.0, 1}}
            << QList<Return>{}
            << Figures{"1,250.50", "0", "250.50", "0.00", "0.00", split("1,250.50", "0.00", "0")};
        // Sales come to 300 and the split to 100 in cash. The profit counts both invoices: 50 +
        // 150 = 200.
        QTest::newRow("a pay kind 5 counts in the sales only") << "Option7"
            << QList<Sale>{{"0000001", d, 1, 0, 100.0, 0.0, 50.0, 1}, {"0000002", d, 1, 5, 200.0, 0.0, 50.0, 1}}
            << QList<Return>{}
            << Figures{"300.00", "0", "200.00", "0.00", "0.00", split("100.00", "0.00", "0")};
        // 100 + 1200.25 + 1300.5 = 2600.75. With no buying values the profit is that less the VAT
        // of 150, 2,450.75.
        QTest::newRow("the three kinds") << "Option7"
            << QList<Sale>{{"0000001", d, 1, 0, 100.0, 0.0, 0.0, 1}, {"0000002", d, 1, 1, 1200.25, 0.0, 0.0, 1},
                           {"0000003", d, 1, 2, 1300.5, 150.0, 0.0, 1}}
            << QList<Return>{}
            << Figures{"2,600.75", "150", "2,450.75", "0.00", "0.00", split("100.00", "1,200.25", "1300.5")};
        // The customer mode takes the period's returns off.
        QTest::newRow("a return without VAT") << "Option2"
            << QList<Sale>{{"0000001", d, 1, 0, 1000.0, 0.0, 800.0, 1}}
            << QList<Return>{{d, 1, 1, 100.0, "0", 70.0}}
            << Figures{"1,000.00", "0", "200.00", "900.00", "170", split("1,000.00", "0.00", "0")};
        // Net sales lose the full return, 1000 - 115 = 885. The profit loses only the return's
        // margin, 115 - 15 - 70 = 30, which leaves 170 as for a return of 100 without VAT.
        QTest::newRow("a return with VAT: its VAT is no margin") << "Option2"
            << QList<Sale>{{"0000001", d, 1, 0, 1000.0, 0.0, 800.0, 1}}
            << QList<Return>{{d, 1, 1, 115.0, "15", 70.0}}
            << Figures{"1,000.00", "0", "200.00", "885.00", "170", split("1,000.00", "0.00", "0")};
        // The returns lie one day before and one day after the period, so they test both of its
        // ends.
        QTest::newRow("returns outside the period count nothing") << "Option2"
            << QList<Sale>{{"0000001", d, 1, 0, 1000.0, 0.0, 800.0, 1}}
            << QList<Return>{{d.addDays(1), 1, 1, 100.0, "0", 70.0}, {d.addDays(-1), 1, 1, 50.0, "0", 20.0}}
            << Figures{"1,000.00", "0", "200.00", "1,000.00", "200", split("1,000.00", "0.00", "0")};
        // The null buying value makes the return's margin count as nothing: net sales drop to 900
        // while the profit stays at 200. This row runs in the employee mode with no employee
        // chosen, so both modes with net figures are covered.
        QTest::newRow("a return without buying value takes no margin") << "Option3"
            << QList<Sale>{{"0000001", d, 1, 0, 1000.0, 0.0, 800.0, 1}}
            << QList<Return>{{d, 1, 1, 100.0, "0", QVariant()}}
            << Figures{"1,000.00", "0", "200.00", "900.00", "200", split("1,000.00", "0.00", "0")};
        // The other modes leave the net figures at nothing.
        QTest::newRow("the cash mode shows no net") << "Option4"
            << QList<Sale>{{"0000001", d, 1, 0, 1000.0, 0.0, 800.0, 1}}
            << QList<Return>{{d, 1, 1, 100.0, "0", 70.0}}
            << Figures{"1,000.00", "0", "200.00", "0.00", "0.00", split("1,000.00", "0.00", "0")};
    }
    void totals() {
        QFETCH(QString, option);
        QFETCH(QList<Sale>, sales);
        QFETCH(QList<Return>, returns);
        QFETCH(Figures, expected);
        // Copies each row to put in the real ids, which did not exist yet when the table was
        // built.
        for (Sale s : sales) {
            s.customer = omar;
            s.seller = boss;
            addSale(s);
        }
        for (Return r : returns) {
            r.customer = omar;
            r.seller = boss;
            addReturn(r);
        }
        open();
        // Option2 is already checked when the window opens.
        if (option != QLatin1String("Option2")) ui.choose(qPrintable(option));
        search();
        QVERIFY(tp->messages.isEmpty());
        // The fields are compared one by one, so a failure names the figure that is wrong.
        const Figures got = figures();
        QCOMPARE(got.sales, expected.sales);
        QCOMPARE(got.vat, expected.vat);
        QCOMPARE(got.profit, expected.profit);
        QCOMPARE(got.netSales, expected.netSales);
        QCOMPARE(got.netProfit, expected.netProfit);
        QCOMPARE(got.split, expected.split);
    }

    void searchModes_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("listed");
        const QDate jan1(2024, 1, 1), jan31(2024, 1, 31);
        // 12 is padded to 0000012. The invoice is from January 15 while the period is January 1
        // alone, so the dates cannot be what finds it.
        QTest::newRow("number") << "Option1" << "12" << jan1 << jan1 << QStringList{"0000012"};
        // The Arabic-Indic digits have to be turned into 12 before the padding, as the stored
        // numbers use Latin digits.
        QTest::newRow("number in Arabic digits") << "Option1" << "١٢" << jan1 << jan1 << QStringList{"0000012"};
        // Nine characters are typed and the first two dropped: 123456789 becomes 3456789.
        QTest::newRow("the last seven characters count") << "Option1" << "123456789" << jan1 << jan1 << QStringList{"3456789"};
        QTest::newRow("an empty number finds nothing") << "Option1" << "" << jan1 << jan1 << QStringList{};
        QTest::newRow("letters find nothing") << "Option1" << "ab" << jan1 << jan1 << QStringList{};
        // The number mode looks at no date.
        QTest::newRow("number outside the period") << "Option1" << "0000015" << jan1 << jan1 << QStringList{"0000015"};
        // Invoices 0000010 and 0000015 are dated one day before and one day after the period and
        // must be missing.
        QTest::newRow("both ends of the period") << "Option2" << "" << jan1 << jan31
                                                 << QStringList{"0000011", "0000012", "0000013", "3456789"};
        // A reversed period counts as an empty one: it gives no message and is not swapped round.
        QTest::newRow("from after to") << "Option2" << "" << jan31 << jan1 << QStringList{};
        QTest::newRow("cash") << "Option4" << "" << jan1 << jan31 << QStringList{"0000011", "3456789"};
        QTest::newRow("credit") << "Option5" << "" << jan1 << jan31 << QStringList{"0000012"};
        QTest::newRow("electronic") << "Option6" << "" << jan1 << jan31 << QStringList{"0000013"};
        // Both ends are the same day, which still has to list the sales of that day.
        QTest::newRow("all of a day") << "Option7" << "" << jan31 << jan31 << QStringList{"0000013", "3456789"};
    }
    void searchModes() {
        QFETCH(QString, option);
        QFETCH(QString, number);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, listed);
        addSale({"0000010", QDate(2023, 12, 31), omar, 0, 10.0});
        addSale({"0000011", QDate(2024, 1, 1), omar, 0, 10.0});
        addSale({"0000012", QDate(2024, 1, 15), sara, 1, 10.0});
        addSale({"0000013", QDate(2024, 1, 31), omar, 2, 10.0});
        addSale({"3456789", QDate(2024, 1, 31), omar, 0, 10.0});
        addSale({"0000015", QDate(2024, 2, 1), omar, 0, 10.0});
        open();
        if (option != QLatin1String("Option2")) ui.choose(qPrintable(option));
        // Typed after the mode is chosen, because the first three options empty this box.
        ui.type("InvNotxt", number);
        ui.period(from, to);
        search();
        QVERIFY(tp->messages.isEmpty());
        // Without a hit the grid is disabled and keeps its single blank row.
        if (listed.isEmpty()) {
            QVERIFY(!ui.grid()->isEnabled());
            QCOMPARE(numbers(), QStringList{QString()});
            return;
        }
        QVERIFY(ui.grid()->isEnabled());
        QCOMPARE(numbers(), listed);
    }

    void customerChosenFromTheList() {
        addSale({"0000001", kToday, omar, 0, 10.0});
        addSale({"0000002", kToday, sara, 0, 20.0});
        // 77 is an arbitrary mark in the shared session value; the last check shows that picking
        // customers here never wrote to it.
        const qint64 before = session().SelectedPartyId = 77;
        open();
        ui.pick("CustNametxt", 2);  // Sara
        // Entry 0 is the prompt, so 2 is the second customer by name.
        QCOMPARE(ui.form->ChosenCustomerId, sara);
        search();
        QCOMPARE(numbers(), QStringList{"0000002"});
        // A name typed without choosing it filters on the customer last chosen.
        ui.typeInList("CustNametxt", QStringLiteral("Omar"));
        QTest::keyClick(ui.w<QComboBox>("CustNametxt")->lineEdit(), Qt::Key_Return);
        // Neither the typing nor the Return key changes the id, which is set by picking an entry.
        // The search therefore still lists Sara's invoice although the box reads Omar.
        QCOMPARE(ui.form->ChosenCustomerId, sara);
        search();
        QCOMPARE(numbers(), QStringList{"0000002"});
        // Picking the prompt entry is the way back to every customer: it sets the id to 0.
        ui.pick("CustNametxt", 0);
        QCOMPARE(ui.form->ChosenCustomerId, 0);
        search();
        QCOMPARE(numbers(), (QStringList{"0000001", "0000002"}));
        // The window keeps its choice to itself.
        QCOMPARE(session().SelectedPartyId, before);
    }

    void employeeModeFiltersInvoicesAndReturnsByTheStaffId() {
        addSale({"0000001", kToday, omar, 0, 1000.0, 0.0, 800.0, boss});
        addSale({"0000002", kToday, omar, 0, 500.0, 0.0, 300.0, cashier});
        addReturn({kToday, omar, boss, 100.0, "0", 70.0});
        addReturn({kToday, omar, cashier, 60.0, "0", 50.0});
        open();
        // Chosen before the employee is picked, because this option sets the employee list back to
        // its prompt.
        ui.choose("Option3");
        ui.pick("CustNametxt1", 1);  // Badr Nasser
        search();
        QCOMPARE(numbers(), QStringList{"0000002"});
        // Only the cashier's rows count: 500 - 60 = 440.
        QCOMPARE(figures().netSales, QStringLiteral("440.00"));
        // The profit is 500 - 300 = 200, less the margin of the cashier's return, 60 - 50 = 10.
        QCOMPARE(figures().netProfit, QStringLiteral("190"));
        ui.pick("CustNametxt1", 0);
        search();
        QCOMPARE(numbers(), (QStringList{"0000001", "0000002"}));
        // Both employees together: 1500 - 160 = 1340.
        QCOMPARE(figures().netSales, QStringLiteral("1,340.00"));
        // The profits of 200 and 200, less the return margins of 30 and 10.
        QCOMPARE(figures().netProfit, QStringLiteral("360"));
    }

    // March 2024: credit invoices unpaid, by the day they fall due.
    void dueInvoicesOfThePeriod() {
        // The last two values are the days to pay and the paid mark. The due day is the sale day
        // plus the days: March 1 + 30 = March 31, the last day of the period and still in it.
        addSale({"0000001", QDate(2024, 3, 1), omar, 1, 100.0, 0.0, 0.0, boss, 30, 0});    // due 03-31
        // The 365 days cross February 29, 2024, so the due day is March 14 and not March 15. The
        // next two invoices use the same shift to fall just before and exactly on the first day of
        // the period.
        addSale({"0000002", QDate(2023, 3, 15), omar, 1, 100.0, 0.0, 0.0, boss, 365, 0});  // due 2024-03-14
        addSale({"0000003", QDate(2023, 3, 1), omar, 1, 100.0, 0.0, 0.0, boss, 365, 0});   // due 2024-02-29
        addSale({"0000004", QDate(2023, 3, 2), omar, 1, 100.0, 0.0, 0.0, boss, 365, 0});   // due 2024-03-01
        addSale({"0000005", QDate(2024, 2, 1), omar, 1, 100.0, 0.0, 0.0, boss, 400, 0});   // too long a period
        addSale({"0000006", QDate(2024, 3, 1), omar, 1, 100.0, 0.0, 0.0, boss, 10, 1});    // paid
        addSale({"0000007", QDate(2024, 3, 5), omar, 0, 100.0, 0.0, 0.0, boss, 0, 0});     // cash
        addSale({"0000008", QDate(2024, 2, 20), omar, 1, 100.0, 0.0, 0.0, boss, 20, 0});   // due 03-11
        // Cash and electronic sales are stored unticked, with the days typed before the kind changed.
        addSale({"0000009", QDate(2024, 3, 1), omar, 0, 100.0, 0.0, 0.0, boss, 30, 0});
        addSale({"0000010", QDate(2024, 3, 1), omar, 2, 100.0, 0.0, 0.0, boss, 30, 0});
        open();
        ui.choose("Option8");
        ui.period(QDate(2024, 3, 1), QDate(2024, 3, 31));
        search();
        // The order is that of the sale days, not of the due days: 0000002 was sold in 2023 and
        // comes before 0000008, although it falls due three days later.
        QCOMPARE(numbers(), (QStringList{"0000004", "0000002", "0000008", "0000001"}));
        // The rows alternate over the rows listed.
        for (int r = 0; r < 4; ++r) QCOMPARE(rowColour(ui.grid(), r), r % 2 ? kListRowBand : kListRowWhite);
        // Four invoices of 100 each; those left out must not be summed.
        QCOMPARE(figures().sales, QStringLiteral("400.00"));

        // Unpaid credit invoices, none falling due: the list stands searched and empty.
        ui.period(QDate(2025, 6, 1), QDate(2025, 6, 30));
        search();
        // In this mode an empty result differs from the other modes: the grid stays enabled and
        // has no rows at all, where a reset would leave one blank row.
        QVERIFY(ui.grid()->isEnabled());
        QCOMPARE(ui.grid()->model()->rowCount(), 0);
        QCOMPARE(figures().sales, QStringLiteral("0.00"));
        QCOMPARE(figures().split, kZeroSplit);
        // Its print empties the print table, finds no row and shows nothing.
        ui.press("ownerButton7");
        QCOMPARE(tp->previews, 0);
        QVERIFY(tp->messages.isEmpty());
        // Printing goes further here than on a reset grid: the table is cleared even though no
        // preview follows.
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM Sales_XML")).toInt(), 0);
    }

    void aSearchThatFindsNothingResetsEveryFigure() {
        addSale({"0000001", kToday, omar, 0, 1000.0, 0.0, 800.0, boss});
        addReturn({kToday, omar, boss, 100.0, "0", 70.0});
        open();
        search();
        // Makes sure the figures were filled by a first search, so the zeros below are the work of
        // the second one.
        QCOMPARE(figures().split, split("1,000.00", "0.00", "0"));
        ui.period(kToday.addDays(1), kToday.addDays(1));
        search();
        QVERIFY(!ui.grid()->isEnabled());
        QCOMPARE(gridRows(ui.grid()), (QList<QStringList>{QStringList(9, QString())}));
        const Figures got = figures();
        QCOMPARE((QStringList{got.sales, got.vat, got.profit, got.netSales, got.netProfit, got.split}),
                 (QStringList{"0.00", "0", "0.00", "0.00", "0.00", kZeroSplit}));
        // A click on the reset grid opens nothing.
        registerNamedCommand(QStringLiteral("SellComputerFrm"), [](const QVariant&) { QFAIL("opened"); });
        // The blank row can be clicked but has no invoice behind it; the handler registered above
        // fails the test if the command is run.
        clickRow(ui.grid(), 0);
        // Takes the failing handler away again, since the command registry is not rebuilt by init.
        registerNamedCommand(QStringLiteral("SellComputerFrm"), {});
    }

    // Fills every input and runs a search, then changes options twice: to a payment option, which
    // must keep everything, and to the employee option, which must clear the inputs and the grid.
    void theFirstThreeOptionsStartAgainThePaymentOptionsDoNot() {
        addSale({"0000001", kToday, omar, 0, 10.0});
        open();
        ui.pick("CustNametxt", 1);
        ui.type("InvNotxt", QStringLiteral("77"));
        ui.pick("CustNametxt1", 1);
        ui.choose("Option7");
        search();
        ui.choose("Option5");
        // The list of the earlier search is still shown, although the option now checked is
        // another one.
        QVERIFY(ui.grid()->isEnabled());
        QCOMPARE(ui.text("InvNotxt"), QStringLiteral("77"));
        QCOMPARE(ui.form->ChosenCustomerId, omar);
        ui.choose("Option3");
        QVERIFY(!ui.grid()->isEnabled());
        QCOMPARE(numbers(), QStringList{QString()});
        QCOMPARE(ui.text("InvNotxt"), QString());
        QCOMPARE(ui.text("CustNametxt"), kChooseEntry);
        QCOMPARE(ui.text("CustNametxt1"), kChooseEntry);
        QCOMPARE(ui.form->ChosenCustomerId, 0);
    }

    void aCashierSeesNoProfitButItIsStillSummed() {
        // Set before the window opens, so it loads with a cashier signed in.
        session().CurrentStaffId = cashier;
        addSale({"0000001", kToday, omar, 0, 1000.0, 0.0, 800.0, boss});
        addReturn({kToday, omar, boss, 100.0, "0", 70.0});
        open();
        search();
        QVERIFY(ui.grid()->isColumnHidden(7));
        // The column is hidden and also has width 0, while its cells keep their text.
        QCOMPARE(ui.grid()->columnWidth(7), 0);
        QCOMPARE(gridColumn(ui.grid(), 7), QStringList{"200.00"});
        for (const char* hidden : {"Label11", "Totallbl", "Label14", "safi_profitlbl"})
            QVERIFY2(ui.w<QLabel>(hidden)->isHidden(), hidden);
        QCOMPARE(figures().profit, QStringLiteral("200.00"));
        // The net profit is worked out behind the hidden label as well: 200 less the return's
        // margin of 30.
        QCOMPARE(figures().netProfit, QStringLiteral("170"));
        session().CurrentStaffId = boss;
        // Changing the signed-in member does not touch the open window by itself; choosing an
        // option is the step after which the profit column and its labels are expected back.
        ui.choose("Option1");
        QVERIFY(!ui.grid()->isColumnHidden(7));
        QCOMPARE(ui.grid()->columnWidth(7), twips(2000));
        // isVisibleTo asks whether the label would show along with its form, so the result does
        // not depend on the window being on screen.
        QVERIFY(ui.w<QLabel>("Totallbl")->isVisibleTo(ui.form));
    }

    // The inquiry opens the invoice through the sales form's own opener: shown when closed,
    // loaded again when open, and the shared flag left at new for the next document form.
    void aRowClickOpensTheInvoiceInTheSalesForm() {
        // Needed here because a row click opens the sales form, which initTestCase does not
        // register.
        registerSalesForms();
        db().exec(QStringLiteral("DELETE FROM Setup"));
        db().exec(QStringLiteral("INSERT INTO Setup (id, Company, Tax_add) VALUES (1, 'Shop', 15)"));
        db().exec(QStringLiteral("INSERT INTO Products (Product, Available, Buying_Value, Selling_Value) VALUES ('Laptop', 5, 800, 1000)"));
        // Has to follow the insert into Products directly, before another insert changes the last
        // id.
        const qint64 laptop = db().lastInsertId();
        const qint64 first = addSale({"0000001", kToday, omar, 0, 1000.0, 0.0, 800.0, boss});
        const qint64 second = addSale({"0000002", kToday, sara, 0, 2000.0, 0.0, 1600.0, boss});
        // Each invoice gets one line that agrees with its totals: one laptop at 1000, or two for
        // 2000 bought at 2 x 800 = 1600.
        for (const qint64 id : {first, second})
            db().exec(QStringLiteral("INSERT INTO Components (SellComputer_id, Component_id, Amount, Price, ReAmount, TotalSum, "
                                     "Buying_Price, ServicePro, addvaluetax) VALUES (?, ?, ?, 1000, 0, ?, 800, 0, 0)"),
                      {id, laptop, id == first ? 1 : 2, id == first ? 1000 : 2000});
        open();
        search();
        // Shows that the sales form found below was loaded by the click and was not there before.
        QVERIFY(!forms().loaded<SellComputerFrm>());
        clickRow(ui.grid(), 1);
        SellComputerFrm* sales = forms().loaded<SellComputerFrm>();
        QVERIFY(sales);
        QVERIFY(sales->isVisible());
        QCOMPARE(sales->ReceNotxt->text(), QStringLiteral("0000002"));
        QVERIFY(sales->editingSaved());
        QCOMPARE(session().DocEditMode, 0);
        QVERIFY(forms().loaded<MainMenuFrm>());

        // The form holding a new invoice being typed shows the clicked one in edit mode.
        sales->NewBut_Click();
        QVERIFY(!sales->editingSaved());
        clickRow(ui.grid(), 0);
        // The same object as before: the open form is loaded again and no second one is made.
        QCOMPARE(forms().loaded<SellComputerFrm>(), sales);
        QCOMPARE(sales->ReceNotxt->text(), QStringLiteral("0000001"));
        QVERIFY(sales->editingSaved());
        // Only the stored line is in the form, with nothing left of the new invoice.
        QCOMPARE(sales->grid().model()->rowCount(), 1);
        // The next document form that reads the shared values starts new.
        QCOMPARE(session().DocEditMode, 0);
        // Leaves no handler under this name for the tests that follow.
        registerNamedCommand(QStringLiteral("SellComputerFrm"), {});
    }

    void printsTheListAsShown_data() {
        QTest::addColumn<bool>("admin");
        QTest::newRow("administrator") << true;
        QTest::newRow("cashier") << false;
    }
    void printsTheListAsShown() {
        QFETCH(bool, admin);
        session().CurrentStaffId = admin ? boss : cashier;
        // Stored in the order 3, 1, 2 while the days run 1, 3, 2, so the order checked below, by
        // day, can come neither from the numbers nor from the order of storing.
        addSale({"0000003", QDate(2024, 3, 2), omar, 0, 1150.0, 150.0, 800.0, boss});
        addSale({"0000001", QDate(2024, 3, 1), sara, 1, 2000.0, 0.0, 1234.0, cashier, 30});
        addSale({"0000002", QDate(2024, 3, 3), omar, 2, 99.5, 0.0, 9.0, boss});
        addReturn({QDate(2024, 3, 2), omar, boss, 100.0, "0", 70.0});
        open();
        ui.period(QDate(2024, 3, 1), QDate(2024, 3, 31));
        search();
        // The title carries the pickers as they stand when the button is pressed.
        ui.period(QDate(2024, 3, 1), QDate(2024, 4, 30));
        ui.press("ownerButton7");
        QVERIFY2(tp->messages.isEmpty(), qPrintable(tp->texts().join(u'|')));
        QCOMPARE(tp->previews, 1);
        const QString text = pdfText(tp->previewPdf);
        const QStringList lines = text.split(u'\n');
        // Gives the index of the first line that contains the text, or -1 when there is none.
        auto lineOf = [&](const QString& s) {
            for (int i = 0; i < lines.size(); ++i)
                if (lines[i].contains(s)) return i;
            return -1;
        };
        // Three rows in grid order.
        const int a = lineOf(QStringLiteral("0000001")), b = lineOf(QStringLiteral("0000003")), c = lineOf(QStringLiteral("0000002"));
        // Since a is at least 0 and the three must rise, a missing second or third invoice, found
        // at -1, fails as well.
        QVERIFY2(a >= 0 && a < b && b < c, qPrintable(text));
        // Contains both ends of the title's period, the second one moved after the search, and the
        // total 1150 + 2000 + 99.5 = 3,249.50.
        for (const QString& s : {QStringLiteral("Tirvana Shop"), QStringLiteral("2024/03/01"), QStringLiteral("2024/04/30"),
                                 QStringLiteral("1,150.00"), QStringLiteral("3,249.50"), QStringLiteral("Omar"),
                                 QStringLiteral("Zaid Amin"), QStringLiteral("PLKZ")})
            QVERIFY2(text.contains(s), qPrintable(s + u'\n' + text));
        // The VAT line as the window shows it: a plain number.
        const QString vatLine = lines.value(lineOf(QStringLiteral("قيمة الضريبة المضافة")));
        // The number has to stand alone between spaces or line ends, so the 150 inside 1,150.00
        // does not match. If the heading is missing, value(-1) gives an empty string and the check
        // fails.
        QVERIFY2(vatLine.contains(QRegularExpression(QStringLiteral("(^|\\s)150(\\s|$)"))), qPrintable(vatLine));
        // Profit: 200.00, 766.00 and 90.50 on the rows, 1,056.50 in all, 1,026.50 after the return.
        for (const QString& s : {QStringLiteral("766.00"), QStringLiteral("1,056.50"), QStringLiteral("1,026.50"),
                                 QStringLiteral("الربح")})
            QVERIFY2(text.contains(s) == admin, qPrintable(s + u'\n' + text));
        // The print table holds the rows as the grid shows them, Pay and Outstanding empty.
        QCOMPARE(db().scalar(QStringLiteral("SELECT group_concat(InvNo || '|' || Sum || '|' || Profit || '|' || "
                                            "coalesce(Pay, '') || coalesce(Outstanding, ''), ';') FROM Sales_XML"))
                     .toString(),
                 QStringLiteral("0000001|2,000.00|766.00|;0000003|1,150.00|200.00|;0000002|99.50|90.50|"));
    }

    void menuEntryAndBarButtonBehindTheRight() {
        // Everything but this one right is granted, so the refusal can only be due to it. The
        // later grant is the reverse: this right alone has to be enough.
        setRights(boss, grantAllBut({QStringLiteral("Check10")}));
        MainFrm& main = forms().form<MainFrm>();
        main.runEntry(QStringLiteral("M12"));
        QCOMPARE(tp->texts(), QStringList{kRefusedText});
        QVERIFY(!forms().loaded<MainMenuFrm>());
        setRights(boss, grantOnly({QStringLiteral("Check10")}));
        // Drops the refusal just recorded, so the check for no messages covers the second attempt
        // only.
        tp->clear();
        main.runEntry(QStringLiteral("M12"));
        QVERIFY(tp->messages.isEmpty());
        MainMenuFrm* inquiry = forms().loaded<MainMenuFrm>();
        QVERIFY(inquiry);
        // The inquiry opens as a child window inside the main window and not as a dialog.
        QVERIFY(qobject_cast<QMdiSubWindow*>(inquiry->parentWidget()));
        QVERIFY(!inquiry->isModal());
        // The menu entry brings an open window to the front as it stands.
        inquiry->DTFrom->setDate(QDate(2020, 1, 1));
        main.runEntry(QStringLiteral("M12"));
        // The same object with the changed date shows that the menu entry neither reloads the
        // window nor opens a second one.
        QCOMPARE(forms().loaded<MainMenuFrm>(), inquiry);
        QCOMPARE(inquiry->DTFrom->date(), QDate(2020, 1, 1));
        // The bar button first closes it and shows it freshly loaded.
        main.Picture1->show();
        main.barButton(QStringLiteral("ownerButton6"))->click();
        // Carries out pending deferred deletions, so the lookup that follows does not meet a
        // window still waiting to be deleted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        inquiry = forms().loaded<MainMenuFrm>();
        QVERIFY(inquiry);
        // Today's date in place of the 2020 one proves a fresh load.
        QCOMPARE(inquiry->DTFrom->date(), kToday);
    }

    // Each search reads one index range; the names come from joins on their keys.
    void searchesRunOnTheIndexes_data() {
        // The mode travels as an int and is cast back in the test, so the enum needs no meta-type
        // declaration.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QVariant>("customer");
        QTest::addColumn<QVariant>("employee");
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("returnsIndex");
        const QVariant none;
        // An empty last column means that the mode takes no returns off; the test then ends after
        // the sales statement. Only the customer and the employee modes name an index for returns.
        QTest::newRow("number") << int(SalesListMode::InvoiceNumber) << none << none << "ix_Sell_Computer_InvNo" << "";
        QTest::newRow("every customer") << int(SalesListMode::Customer) << none << none << "ix_Sell_Computer_DateofSaleNo"
                                        << "ix_ReSComp_in_DateNo_of_Purchase";
        // Naming a customer has to move both statements from the date index to the customer index.
        QTest::newRow("one customer") << int(SalesListMode::Customer) << QVariant(5) << none << "ix_Sell_Computer_CustomerId"
                                      << "ix_ReSComp_in_Company_id";
        QTest::newRow("one employee") << int(SalesListMode::Employee) << none << QVariant(2)
                                      << "ix_Sell_Computer_Employee_Name" << "ix_ReSComp_in_Employee_ID";
        QTest::newRow("cash") << int(SalesListMode::Cash) << none << none << "ix_Sell_Computer_DateofSaleNo" << "";
        QTest::newRow("all") << int(SalesListMode::All) << none << none << "ix_Sell_Computer_DateofSaleNo" << "";
        // Due invoices have an index of their own, because they are sought by due day and not by
        // sale day.
        QTest::newRow("due") << int(SalesListMode::Due) << none << none << "ix_Sell_Computer_DueCredit" << "";
    }
    void searchesRunOnTheIndexes() {
        QFETCH(int, mode);
        QFETCH(QVariant, customer);
        QFETCH(QVariant, employee);
        QFETCH(QString, index);
        QFETCH(QString, returnsIndex);
        SalesListFilter f;
        f.mode = SalesListMode(mode);
        f.invoiceNumber = QStringLiteral("12");
        // The id is set only when the row gives one; left unset it stands for every customer, and
        // likewise for the employee.
        if (customer.isValid()) f.customerId = customer.toLongLong();
        if (employee.isValid()) f.employeeId = employee.toLongLong();
        f.from = QDate(2024, 1, 1);
        f.to = QDate(2024, 12, 31);
        // Asks for the plan with the statement's own bound values and joins its steps into one
        // text for the patterns below.
        auto plan = [](const SalesListStore::Statement& st) { return queryPlan(st.sql, st.values).join(u'\n'); };
        const QString sales = plan(SalesListStore::searchStatement(f));
        // The word TABLE is optional because SQLite releases word their plans differently, and
        // COVERING appears when the index alone answers the query. The bracket after the name
        // keeps a longer index name with the same beginning from matching.
        QVERIFY2(sales.contains(QRegularExpression(QStringLiteral("SEARCH (TABLE )?Sell_Computer AS s USING (COVERING )?INDEX %1 \\(").arg(index))),
                 qPrintable(sales));
        QVERIFY2(sales.contains(QRegularExpression(QStringLiteral("SEARCH (TABLE )?Staff AS st USING INTEGER PRIMARY KEY"))), qPrintable(sales));
        QVERIFY2(sales.contains(QRegularExpression(QStringLiteral("SEARCH (TABLE )?Customers AS c USING INTEGER PRIMARY KEY"))), qPrintable(sales));
        // A single SCAN would mean that some table is read from end to end, so that the search
        // slows down as the data grows.
        QVERIFY2(!sales.contains(QStringLiteral("SCAN")), qPrintable(sales));
        if (returnsIndex.isEmpty()) return;
        // Built from the same filter as the sales statement, so both have to be narrowed by the
        // same customer or employee.
        const QString returns = plan(SalesListStore::returnsStatement(f));
        QVERIFY2(returns.contains(QRegularExpression(QStringLiteral("SEARCH (TABLE )?ReSComp_in USING (COVERING )?INDEX %1 \\(").arg(returnsIndex))),
                 qPrintable(returns));
    }
};

// Supplies main() and runs the private slots; the moc output follows because the class is defined
// in this .cpp.
QTEST_MAIN(TestSalesInquiry)
#include "test_sales_inquiry.moc"
