// The sales reports as a user meets them: the sold items of a period under the employee and group
// filters, with their totals, sorts, printout and exports; a year's monthly review with its chart
// and printout; the best-selling and stagnant items; and the indexes their queries run on.
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>

#include "QueryPlan.h"
#include "AnalysisFixture.h"
#include "Tools.h"
#include "analysis/AnalysisForms.h"
#include "analysis/LastSoldFRm.h"
#include "analysis/ReportGrid.h"
#include "analysis/MonthlyReview.h"
#include "core/Amount.h"
#include "analysis/SoldComponentsFrm.h"
#include "lists/SalesListFixture.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

const QColor kWhite(255, 255, 255);
const QColor kCream(255, 238, 192);

// The new row's id is read back at once, because a later insert would change what lastInsertId
// returns.
qint64 addGroup(const QString& name) {
    db().exec(QStringLiteral("INSERT INTO Products_Group (Groupt) VALUES (?)"), {name});
    return db().lastInsertId();
}

// Both last-sold columns come from one yyyymmdd number, so they can't disagree: 20250310 is stored
// as it is in LastSoldNo and as 2025-03-10 in LastSold. A null leaves both columns NULL, which is
// not the same as 0. Buying_Value is 1 for each product.
qint64 addProduct(const QString& name, const QString& barcode, qint64 group, double selling = 10,
                  QVariant lastSoldNo = QVariant(), double available = 0, int service = 0) {
    QVariant lastSold;
    if (!lastSoldNo.isNull()) {
        // Padding to eight digits keeps the cuts at 4 and 6 valid for short numbers, so 0 becomes
        // 00000000 and then 0000-00-00.
        const QString n = QString::number(lastSoldNo.toLongLong()).rightJustified(8, u'0');
        lastSold = n.left(4) + u'-' + n.mid(4, 2) + u'-' + n.mid(6, 2);
    }
    db().exec(QStringLiteral("INSERT INTO Products (Product, BarCode, Group_id, Selling_Value, Buying_Value, Available, "
                             "LastSold, LastSoldNo, schk) VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?)"),
              {name, barcode, group, selling, available, lastSold, lastSoldNo, service});
    return db().lastInsertId();
}

void addLine(qint64 invoice, qint64 product, double amount, double total) {
    db().exec(QStringLiteral("INSERT INTO Components (SellComputer_id, Component_id, Amount, Price, TotalSum) "
                             "VALUES (?, ?, ?, ?, ?)"),
              {invoice, product, amount, total / amount, total});
}

}  // namespace

// Each test fills the database opened by init, drives a real form through ListDriver and compares
// what the user would see with figures worked out by hand. Qt Test runs all the tests on one
// object, so the ids kept here outlive a test while its rows may not; a test has to set them again
// before it uses them. Messages, chosen file paths and the printed PDF are reached through tp.
class TestSalesReports : public QObject, AnalysisShop {
    Q_OBJECT
    qint64 boss = 0, omar = 0, groupA = 0, groupB = 0, groupNone = 0;

    // Invoice A (seller 1: 100.00, 250.50, 1,250.00), B (seller 2: 30.00, 19.50), C before the period.
    void soldShop() {
        boss = addMember(QStringLiteral("Zaid"), QStringLiteral("Amin"), true);
        omar = addMember(QStringLiteral("Omar"), QStringLiteral("Saleh"));
        session().CurrentStaffId = boss;
        groupA = addGroup(QStringLiteral("Cables"));
        groupB = addGroup(QStringLiteral("Inks"));
        groupNone = addGroup(QStringLiteral("Empty"));
        // Two groups that differ only in case, to show that the form's group list drops one
        // spelling and keeps the other.
        addGroup(QStringLiteral("Other"));
        addGroup(QStringLiteral("other"));
        const qint64 mouse = addProduct(QStringLiteral("Mouse"), QStringLiteral("M1"), groupA);
        const qint64 cable = addProduct(QStringLiteral("Cable & <Plug>"), QStringLiteral("C1"), groupA);
        const qint64 screen = addProduct(QStringLiteral("Screen"), QStringLiteral("S1"), groupA);
        const qint64 ink = addProduct(QStringLiteral("Ink"), QStringLiteral("I1"), groupB);
        const qint64 a = addSale({"0000001", QDate(2025, 3, 1), {}, 0, 1600.5, 0, 0, boss});
        addLine(a, mouse, 1, 100);
        addLine(a, cable, 2.5, 250.5);
        addLine(a, screen, 3, 1250);
        const qint64 b = addSale({"0000002", QDate(2025, 3, 2), {}, 0, 49.5, 0, 0, omar});
        addLine(b, mouse, 1, 30);
        addLine(b, ink, 2, 19.5);
        const qint64 c = addSale({"0000003", QDate(2025, 2, 28), {}, 0, 99, 0, 0, boss});
        addLine(c, ink, 9, 99);
    }

private slots:
    void initTestCase() { registerAnalysisForms(); }
    // Runs before each test and again before each data row, so no row sees what another one
    // stored. Staff is emptied because the tests compare the whole employee list, which must hold
    // just the members they add. The date matches the item that shelfItems calls Today.
    void init() {
        openShop(QDate(2025, 3, 10));
        db().exec(QStringLiteral("DELETE FROM Staff"));
    }
    // Qt Test calls this after a failed test as well, so the shop is closed before the next init
    // opens one.
    void cleanup() { closeShop(); }

    // Entry 0 of the employee list is the placeholder and means no filter. Entry 1 is Omar, who
    // sorts before Zaid, so that row expects invoice B alone: 30.00 + 19.50 = 49.50 and 1 + 2 = 3
    // pieces. Without filters the pieces are 1 + 2.5 + 3 + 1 + 2 = 9.5. Inks has a second line of
    // 99.00 in invoice C, which the period leaves out.
    void soldItemsFilters_data() {
        QTest::addColumn<int>("employee");  // entry of the employee list
        QTest::addColumn<QString>("group");
        QTest::addColumn<QStringList>("totals");
        QTest::addColumn<int>("rows");
        QTest::newRow("none") << 0 << QString() << QStringList{"1,650.00", "9.5"} << 5;
        QTest::newRow("employee 2") << 1 << QString() << QStringList{"49.50", "3"} << 2;
        QTest::newRow("a group only B's 19.50 line has") << 0 << "Inks" << QStringList{"19.50", "2"} << 1;
        QTest::newRow("a group no line has") << 0 << "Empty" << QStringList{"0.00", "0"} << 0;
    }
    void soldItemsFilters() {
        QFETCH(int, employee);
        QFETCH(QString, group);
        QFETCH(QStringList, totals);
        QFETCH(int, rows);
        soldShop();
        ListDriver<SoldComponentsFrm> ui;
        ui.showAsWindow();
        // Every member by first name, "Other" left out only when spelt exactly so.
        QCOMPARE(ui.entries("CustNametxt1"), (QStringList{"-- اختر --", "Omar Saleh", "Zaid Amin"}));
        QCOMPARE(ui.entries("Grouptxt"), (QStringList{"-- اختر --", "Cables", "Empty", "Inks", "other"}));
        ui.period(QDate(2025, 3, 1), QDate(2025, 3, 2));
        ui.pick("CustNametxt1", employee);
        // The position is looked up by name because the list is sorted and not in the order the
        // groups were added.
        if (!group.isEmpty()) ui.pick("Grouptxt", ui.entries("Grouptxt").indexOf(group));
        ui.press("ownerButton1");
        // This holds for the group without lines too: a group filter that leaves no rows still
        // leaves the grid enabled, whereas a period without any sale disables it, as
        // soldItemsRefusals checks.
        QVERIFY(ui.grid()->isEnabled());
        QCOMPARE(ui.form->model()->dataRows(), rows);
        QCOMPARE((QStringList{ui.text("Totallbl"), ui.text("TProlbl")}), totals);
        // Only the unfiltered row has five lines, so the checks of cells, colours and sorting run
        // once. The third column is the line total, 250.50, and not the unit price of 100.20.
        if (rows == 5) {
            QCOMPARE(gridRows(ui.grid())[1],
                     (QStringList{"Cable & <Plug>", "2.5", "250.50", "C1", "0000001", "2025/03/01"}));
            for (int r = 0; r < 5; ++r) QCOMPARE(rowColour(ui.grid(), r), r % 2 ? kCream : kWhite);
            // The price entry sorts the line totals as text.
            ui.pick("Sortbytxt", 2);
            // In text order the comma sorts before the digits, so 1,250.00 comes ahead of 100.00,
            // and 250.50 ahead of 30.00 because only the first differing character counts.
            QCOMPARE(gridColumn(ui.grid(), 2), (QStringList{"1,250.00", "100.00", "19.50", "250.50", "30.00"}));
            QCOMPARE(rowColour(ui.grid(), 0), kWhite);
        }
    }

    // The period is the single day of invoice B, so every output below is built from its two
    // lines, Mouse and Ink. The steps share one form and depend on their order: the refusals come
    // before the search, and the columns are hidden before the exports.
    void soldItemsOutputs() {
        soldShop();
        ListDriver<SoldComponentsFrm> ui;
        ui.showAsWindow();
        ui.period(QDate(2025, 3, 2), QDate(2025, 3, 2));
        // Before a result neither the print nor the panel does anything.
        ui.press("ownerButton7");
        QVERIFY(!QFile::exists(tp->previewPdf));
        ui.press("ownerButton3");
        QVERIFY(ui.w<QGroupBox>("ExportFrm")->isHidden());
        ui.press("ownerButton1");

        // The invoice columns hide on the second click and stay in the page.
        auto* bill = ui.w<QCheckBox>("BillChk");
        QTest::mouseClick(bill, Qt::LeftButton);
        QVERIFY(!ui.grid()->isColumnHidden(4));
        QTest::mouseClick(bill, Qt::LeftButton);
        // Columns 4 and 5 are the invoice number and the sale date. They stay hidden from here on,
        // so the exports below also show that hiding a column on screen does not take it out of
        // the files.
        QVERIFY(ui.grid()->isColumnHidden(4) && ui.grid()->isColumnHidden(5));

        const QString xml = out.filePath(QStringLiteral("sold.xml"));
        // The path has to be queued before the export button is pressed, since it stands for the
        // user's answer to the save dialog.
        tp->chosenPaths.push_back(xml);
        ui.press("ownerButton3");
        QVERIFY(ui.w<QGroupBox>("ExportFrm")->isVisible());
        ui.press("ownerButton4");
        QVERIFY(ui.w<QGroupBox>("ExportFrm")->isHidden());
        QVERIFY2(runTool("xmllint", {"--noout", xml}).ok(), qPrintable(runTool("xmllint", {"--noout", xml}).text()));
        QCOMPARE(runTool("xmllint", {"--xpath", "count(/Sold_Components/Component)", xml}).text().trimmed(), "2");
        // Five elements for each component, although the grid has six columns. XPath counts from
        // 1, so Component[2] below is the Ink line.
        QCOMPARE(runTool("xmllint", {"--xpath", "count(/Sold_Components/Component[1]/*)", xml}).text().trimmed(), "5");
        QCOMPARE(runTool("xmllint", {"--xpath", "normalize-space(/Sold_Components/Component[2]/Invoice_No)", xml}).text().trimmed(),
                 "0000002");
        QCOMPARE(runTool("xmllint", {"--xpath", "normalize-space(/Sold_Components/Component[2]/Sale_Date)", xml}).text().trimmed(),
                 "2025/03/02");

        const QString html = out.filePath(QStringLiteral("sold.html"));
        tp->chosenPaths.push_back(html);
        ui.press("ownerButton3");
        ui.press("ownerButton6");
        QVERIFY2(QFile::exists(html), qPrintable(tp->last().text + QString::number(tp->dialogs.size())));
        // The page is written in CP1256, so it is converted to UTF-8 before its text is searched.
        const QString page = runTool("iconv", {"-f", "CP1256", "-t", "UTF-8", html}).text();
        QVERIFY2(page.contains("<TD>0000002</TD>") && page.contains("<TD>2025/03/02</TD>"), qPrintable(page));

        // A cancelled dialog writes nothing.
        const QString cancelled = out.filePath(QStringLiteral("none.xml"));
        ui.press("ownerButton3");
        ui.press("ownerButton4");
        QVERIFY(!QFile::exists(cancelled));

        // The period is widened without a new search, so the pickers and the rows in the grid now
        // differ on purpose.
        ui.period(QDate(2025, 3, 1), QDate(2025, 3, 2));
        ui.press("ownerButton7");
        QVERIFY(QFile::exists(tp->previewPdf));
        const QString printed = pdfText(tp->previewPdf);
        // The title carries the pickers' dates at the print, over the rows of the search.
        QVERIFY2(printed.contains("2025/03/01") && printed.contains("49.50") && printed.contains("19.50"),
                 qPrintable(printed));
        QCOMPARE(db().scalar(QStringLiteral("SELECT typeof(Selling_Value) FROM Products_RPT LIMIT 1")).toString(), "real");
        // Printing fills Products_RPT, and its amounts add up to 1 + 2 = 3, those of invoice B. A
        // print that had searched the wider period again would give 9.5. The type check above it
        // makes sure that prices are stored as numbers and not as formatted text.
        QCOMPARE(db().scalar(QStringLiteral("SELECT SUM(Available) FROM Products_RPT")).toDouble(), 3.0);
    }

    void soldItemsRefusals() {
        soldShop();
        ListDriver<SoldComponentsFrm> ui;
        ui.showAsWindow();
        ui.period(QDate(2025, 3, 1), QDate(2025, 3, 2));
        ui.press("ownerButton1");
        // A typed employee that names no one is refused; the list stays.
        ui.typeInList("CustNametxt1", QStringLiteral("Nobody"));
        ui.press("ownerButton1");
        // The count covers the whole test, so it also shows that the first search raised no
        // message. The five rows are those of that search.
        QCOMPARE(tp->messages.size(), 1);
        QCOMPARE(ui.form->model()->dataRows(), 5);
        // A period whose first day is after its last finds nothing.
        ui.pick("CustNametxt1", 1);
        ui.pick("CustNametxt1", 0);
        ui.period(QDate(2025, 3, 2), QDate(2025, 3, 1));
        ui.press("ownerButton1");
        QVERIFY(!ui.grid()->isEnabled());
        // The total must fall back from the 1,650.00 of the first search and not keep the old
        // figure.
        QCOMPARE(ui.text("Totallbl"), "0.00");
    }

    // The last three values of a sale before the employee are net, VAT and buying value. January
    // earns (400 - 250) + (600 - 350) = 400. March has no buying value stored, so its profit
    // counts as 0 and not as the full 2,500.50. The sales on 31 January, 1 March and 31 March sit
    // on the edges of their months, and the one on 1 April must stay out.
    void monthlyReview() {
        boss = addMember(QStringLiteral("Zaid"), QStringLiteral("Amin"), true);
        session().CurrentStaffId = boss;
        addSale({"0000001", QDate(2025, 1, 5), {}, 0, 400.0, 0, 250.0, boss});
        addSale({"0000002", QDate(2025, 1, 31), {}, 0, 600.0, 0, 350.0, boss});
        addSale({"0000003", QDate(2025, 3, 1), {}, 0, 2000.0, 0, QVariant(), boss});
        addSale({"0000004", QDate(2025, 3, 31), {}, 0, 500.5, 0, QVariant(), boss});
        addSale({"0000005", QDate(2025, 4, 1), {}, 0, 7.0, 0, 1.0, boss});
        ListDriver<MonthlyReview> ui;
        ui.showAsWindow();
        QCOMPARE(ui.entries("Yeartxt").first(), "-- اختر --");
        QCOMPARE(ui.entries("Yeartxt").mid(1, 1), QStringList{"2016"});
        QCOMPARE(ui.entries("Yeartxt").last(), "2025");
        QCOMPARE(ui.entries("FromMonth").mid(9, 1), QStringList{"سبتمر"});

        // The checks, in order: the year, then the months.
        const QStringList expected = {"من فضلك قم باختيار السنة المراد البحث فيها", "من فضلك قم باختيار الشهر",
                                      "من فضلك قم باختيار الشهر"};
        const char* lists[] = {"Yeartxt", "FromMonth", "ToMonth"};
        // The years start with 2016 at entry 1, so entry 10 is 2025. The months are their own
        // entry numbers: 1 is January and 3 is March.
        const int entries[] = {10, 1, 3};
        // On pass k only the lists before k are filled in, so the search must stop at list k, show
        // its message and move the focus there. The pass then fills that list, and after the third
        // one the search can run.
        for (int k = 0; k < 3; ++k) {
            ui.press("ownerButton1");
            QCOMPARE(tp->last().text, expected[k]);
            QCOMPARE(QApplication::focusWidget(), ui.w<QComboBox>(lists[k]));
            ui.pick(lists[k], entries[k]);
        }
        ui.press("ownerButton1");
        // February had no sales and gets no row in the grid, but it does get a bar of 0 in the
        // chart below.
        QCOMPARE(gridRows(ui.grid()), (QList<QStringList>{{"يناير", "1,000.00", "400.00"}, {"مارس", "2,500.50", "0.00"}}));
        QCOMPARE(ui.text("Totallbl"), "400.00");
        QChart* chart = ui.w<QChartView>("MSChart1")->chart();
        auto* series = qobject_cast<QBarSeries*>(chart->series().value(0));
        QVERIFY(series);
        QList<double> bars;
        // Each month is a bar set of its own holding a single value, which is why index 0 is read
        // from every set. The bars show profit and not sales.
        for (QBarSet* set : series->barSets()) bars << set->at(0);
        QCOMPARE(bars, (QList<double>{400, 0, 0}));
        QCOMPARE(series->barSets()[1]->label(), "فبراير");
        QVERIFY(!chart->legend()->isVisible());
        QCOMPARE(chart->titleFont().pointSize(), 14);
        QCOMPARE(chart->title(), "حجم المبيعات في الفترة من شهر يناير إلى شهر مارس لعام 2025");

        // The chart takes the grid's place, and back.
        QTest::mouseClick(ui.w<QCheckBox>("Check1"), Qt::LeftButton);
        QVERIFY(ui.w<QFrame>("ChartFrm")->isVisible() && ui.w<QFrame>("Frame2")->isHidden());
        QTest::mouseClick(ui.w<QCheckBox>("Check1"), Qt::LeftButton);
        QVERIFY(ui.w<QFrame>("Frame2")->isVisible());

        // A buying price raised after the sale changes nothing: the invoice keeps its own.
        db().exec(QStringLiteral("UPDATE Products SET Buying_Value = 9999"));
        ui.press("ownerButton7");
        QVERIFY2(QFile::exists(tp->previewPdf), qPrintable(tp->last().text));
        const QString printed = pdfText(tp->previewPdf);
        // The print also carries the sales of the whole period, 1,000.00 + 2,500.50 = 3,500.50,
        // while the total label on the form shows the profit.
        QVERIFY2(printed.contains("3,500.50") && printed.contains("400.00"), qPrintable(printed));
        QCOMPARE(db().scalar(QStringLiteral("SELECT typeof(TheSum) FROM Ehsa LIMIT 1")).toString(), "real");

        // An end month before the start month is the empty review, without an error box.
        const int shown = tp->messages.size();
        ui.pick("FromMonth", 5);
        ui.press("ownerButton1");
        QCOMPARE(tp->messages.size(), shown);
        QVERIFY(!ui.grid()->isEnabled());
        QCOMPARE(ui.text("Totallbl"), "0.00");
    }

    // The review's profit is the sales inquiry's: the net less its VAT less the buying value, in
    // the grid, the total, the chart and the print alike.
    void monthlyReviewProfitLeavesOutTheVat_data() {
        QTest::addColumn<QVariant>("vat");
        QTest::addColumn<QVariant>("buying");
        QTest::addColumn<QString>("profit");
        QTest::newRow("VAT on the invoice") << QVariant(150.0) << QVariant(800.0) << "200.00";
        QTest::newRow("no VAT stored") << QVariant() << QVariant(800.0) << "350.00";
        QTest::newRow("no buying value") << QVariant(150.0) << QVariant() << "0.00";
    }
    void monthlyReviewProfitLeavesOutTheVat() {
        QFETCH(QVariant, vat);
        QFETCH(QVariant, buying);
        QFETCH(QString, profit);
        boss = addMember(QStringLiteral("Zaid"), QStringLiteral("Amin"), true);
        session().CurrentStaffId = boss;
        // One sale in one month, so the row, the total and the bar must all show the same figure.
        addSale({"0000001", QDate(2025, 2, 10), {}, 0, 1150.0, vat, buying, boss});
        ListDriver<MonthlyReview> ui;
        ui.showAsWindow();
        ui.pick("Yeartxt", 10);
        ui.pick("FromMonth", 2);
        ui.pick("ToMonth", 2);
        ui.press("ownerButton1");
        QCOMPARE(gridRows(ui.grid()), (QList<QStringList>{{"فبراير", "1,150.00", profit}}));
        QCOMPARE(ui.text("Totallbl"), profit);
        auto* series = qobject_cast<QBarSeries*>(ui.w<QChartView>("MSChart1")->chart()->series().value(0));
        QVERIFY(series);
        QCOMPARE(series->barSets().value(0)->at(0), ParseAmount(profit));
        ui.press("ownerButton7");
        const QString printed = pdfText(tp->previewPdf);
        // The figure is expected at least twice on paper, in the month's row and in the total.
        QVERIFY2(printed.count(profit) >= 2, qPrintable(printed));
    }

    // The products stand around the shop's day, 10 March. The first option takes those last sold
    // on that day or later, whether or not they are services or in stock; the second takes those
    // sold before it.
    void shelfItems() {
        boss = addMember(QStringLiteral("Zaid"), QStringLiteral("Amin"), true);
        session().CurrentStaffId = boss;
        const qint64 g = addGroup(QStringLiteral("Cables"));
        addProduct(QStringLiteral("Today"), "T", g, 1250, 20250310, 4);
        addProduct(QStringLiteral("Service"), "V", g, 950, 20250311, 0, 1);
        addProduct(QStringLiteral("Yesterday"), "Y", g, 5, 20250309, 0);
        // Never has NULL in LastSoldNo and Zero has 0. In SQL a comparison with NULL is not true,
        // so Never appears in neither list, while Zero counts as sold before any real day and is
        // listed as stagnant.
        addProduct(QStringLiteral("Never"), "N", g, 5, QVariant(), 3);
        addProduct(QStringLiteral("Zero"), "Z", g, 5, 0, 1);
        ListDriver<LastSoldFRm> ui;
        ui.showAsWindow();
        QVERIFY(ui.w<QRadioButton>("Option1")->isChecked());
        QVERIFY(!ui.grid()->isEnabled());
        ui.press("ownerButton1");
        QCOMPARE(gridColumn(ui.grid(), 0), (QStringList{"Today", "Service"}));
        ui.pick("Sortbytxt", 2);
        // This sort works on the text as well: 1,250.00 comes before 950.00 because 1 sorts before
        // 9.
        QCOMPARE(gridColumn(ui.grid(), 2), (QStringList{"1,250.00", "950.00"}));
        QCOMPARE(gridRows(ui.grid())[0], (QStringList{"Today", "4", "1,250.00", "2025/03/10"}));

        const QString xml = out.filePath(QStringLiteral("shelf.xml"));
        tp->chosenPaths.push_back(xml);
        ui.press("ownerButton3");
        ui.press("ownerButton4");
        // The export uses the element names of the sold items export. The day last sold is
        // expected under Invoice_No, and Sale_Date has no text.
        QCOMPARE(runTool("xmllint", {"--xpath", "normalize-space(/Sold_Components/Component[1]/Invoice_No)", xml}).text().trimmed(),
                 "2025/03/10");
        QCOMPARE(runTool("xmllint", {"--xpath", "normalize-space(/Sold_Components/Component[1]/Sale_Date)", xml}).text().trimmed(), "");

        // The other option empties the grid; its search lists the stagnant ones, 0 among them.
        ui.choose("Option2");
        QVERIFY(!ui.grid()->isEnabled());
        ui.press("ownerButton1");
        // By the day last sold, as the index gives them.
        QCOMPARE(gridColumn(ui.grid(), 0), (QStringList{"Zero", "Yesterday"}));
        ui.press("ownerButton7");
        QVERIFY2(pdfText(tp->previewPdf).contains("قائمة بالأصناف الراكدة من الفترة 2025/03/10"),
                 qPrintable(pdfText(tp->previewPdf)));
    }

    // The queries read their indexes: no scan of the invoices, lines or products.
    void queryPlans_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("index");
        QTest::newRow("review") << "SELECT DateofSaleNo / 100, SUM(Pure_Amount), SUM(Buying_Price) FROM Sell_Computer "
                                   "WHERE DateofSaleNo BETWEEN 1 AND 2 GROUP BY DateofSaleNo / 100"
                                << "COVERING INDEX ix_Sell_Computer_DateofSaleNo";
        QTest::newRow("lines") << "SELECT c.Component_id, c.Amount, c.TotalSum FROM Sell_Computer s JOIN Components c "
                                  "ON c.SellComputer_id = s.id WHERE s.DateofSaleNo BETWEEN 1 AND 2 "
                                  "ORDER BY s.DateofSaleNo, s.id, c.rowid"
                               << "COVERING INDEX ix_Components_SellComputer_id";
        QTest::newRow("staff") << "SELECT id FROM Sell_Computer WHERE DateofSaleNo BETWEEN 1 AND 2 AND Employee_Name = 3"
                               << "INDEX ix_Sell_Computer_Employee_Name";
        QTest::newRow("shelf") << "SELECT Product FROM Products WHERE LastSoldNo < 3" << "INDEX ix_Products_LastSoldNo";
    }
    void queryPlans() {
        QFETCH(QString, sql);
        QFETCH(QString, index);
        const QStringList plan = queryPlan(sql);
        QVERIFY2(plan.join('\n').contains(index), qPrintable(plan.join('\n')));
        // The index name alone is not enough, because SQLite can also walk an entire index and
        // names it in a SCAN step. Lookups by key or range are reported as SEARCH, and sorting
        // steps have their own wording, so both pass.
        for (const QString& step : plan) QVERIFY2(!step.startsWith("SCAN "), qPrintable(plan.join('\n')));
    }
};

// The forms are widgets and need the application object that this macro creates. The moc file is
// included after it because a class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(TestSalesReports)
#include "test_sales_reports.moc"
