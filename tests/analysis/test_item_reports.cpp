// The item reports as a user meets them: one product's purchases since a day, banded by invoice,
// sorted, printed and exported.
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineSeries>
#include <QApplication>
#include <QLocale>
#include <QDateEdit>
#include <QGroupBox>
#include <QTimer>
#include <functional>

#include "QueryPlan.h"
#include "AnalysisFixture.h"
#include "Tools.h"
#include "analysis/AnalysisForms.h"
#include "analysis/ItemCharts.h"
#include "analysis/ItemReportStore.h"
#include "analysis/LastBuyFrm.h"
#include "analysis/ProMoveFrm.h"
#include "analysis/SalesCirclefrm.h"
#include "controls/BarChart.h"
#include "mainwindow/MenuEntries.h"
#include "mainwindow/Shortcuts.h"
#include "analysis/ReportGrid.h"
#include "lists/SalesListFixture.h"
#include "sales/SellComputerFrmFixture.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

// Rows are expected to alternate between these two in the order they are built, white first. Two
// lines of one invoice therefore already differ in colour.
const QColor kWhite(255, 255, 255);
const QColor kCream(255, 238, 192);

// The bar code is the first three characters of the name, "Pad" or "Cab" here, so names that begin
// alike share one. The id must be read straight after the insert, before another insert replaces
// it.
qint64 addProduct(const QString& name) {
    db().exec(QStringLiteral("INSERT INTO Products (Product, BarCode, Selling_Value, Buying_Value, Available) "
                             "VALUES (?, ?, 10, 1, 0)"),
              {name, name.left(3)});
    return db().lastInsertId();
}

qint64 addSupplier(const QString& name) {
    db().exec(QStringLiteral("INSERT INTO Company (Name) VALUES (?)"), {name});
    return db().lastInsertId();
}

// The day is stored twice, as ISO text and as a yyyyMMdd number: 2025-03-01 gives "2025-03-01" and
// 20250301. The number sorts and compares in date order, so both columns must come from the same
// `day`.
qint64 addPurchase(const QString& invNo, const QDate& day, qint64 supplier, int branch = 0) {
    db().exec(QStringLiteral("INSERT INTO Comp_in (InvNo, Company_id, BranchID, Date_of_Purchase, DateNo_of_Purchase) "
                             "VALUES (?, ?, ?, ?, ?)"),
              {invNo, supplier, branch, day.toString(Qt::ISODate), day.toString(QStringLiteral("yyyyMMdd")).toInt()});
    return db().lastInsertId();
}

// The stored total is the plain product, so 10 at 1250 gives 12500. `invoice` is the id returned
// by addPurchase, not the invoice number.
void addPurchaseLine(qint64 invoice, qint64 product, double amount, double price) {
    db().exec(QStringLiteral("INSERT INTO Comp_in_data (Comp_in_id, Component_id, Amount, Price, TotalSum) "
                             "VALUES (?, ?, ?, ?, ?)"),
              {invoice, product, amount, price, amount * price});
}

// A table name cannot be a bound value, so `lines` is written into the SQL text and must be a
// table name from the test itself. The four values stay bound.
void addDocumentLine(const char* lines, qint64 header, qint64 product, double amount, double price) {
    db().exec(QStringLiteral("INSERT INTO %1 (Comp_in_id, Component_id, Amount, Price) VALUES (?, ?, ?, ?)")
                  .arg(QLatin1String(lines)),
              {header, product, amount, price});
}

// `party` goes into Company_id whatever it stands for: the caller passes a supplier's id for
// ReComp_in and a customer's id for ReSComp_in. The day is kept in the same two forms as in
// addPurchase.
qint64 addDocument(const char* headers, const QString& invNo, const QDate& day, qint64 party) {
    db().exec(QStringLiteral("INSERT INTO %1 (InvNo, Company_id, Date_of_Purchase, DateNo_of_Purchase) VALUES (?, ?, ?, ?)")
                  .arg(QLatin1String(headers)),
              {invNo, party, day.toString(Qt::ISODate), day.toString(QStringLiteral("yyyyMMdd")).toInt()});
    return db().lastInsertId();
}

// The stored total leaves the discount out: 2 at 50 less 10 gives TotalSum 100. The 80 that
// movementBuilt expects for such a line therefore cannot have been read from TotalSum.
void addSaleLine(qint64 invoice, qint64 product, double amount, double price, double discount) {
    db().exec(QStringLiteral("INSERT INTO Components (SellComputer_id, Component_id, Amount, Price, ReAmount, TotalSum) "
                             "VALUES (?, ?, ?, ?, ?, ?)"),
              {invoice, product, amount, price, discount, amount * price});
}

// Runs `inspect` on the modal window of class T as soon as it shows, then closes it.
template <class T>
void whenShown(std::function<void(T&)> inspect) {
    // Call this before the press that opens the window, because a modal window holds that press
    // until it closes. The zero timer fires inside the window's own event loop, and the unload
    // lets the press return. `inspect` is copied into the timer because this function has returned
    // by then; whatever it captures by reference must live until the press is over.
    QTimer::singleShot(0, [inspect] {
        T* shown = forms().loaded<T>();
        // A failed check here leaves only the lambda, not the test function. Callers set a flag
        // inside `inspect` and check it afterwards, to be sure that the inspection ran.
        QVERIFY(shown);
        inspect(*shown);
        forms().unload(shown);
    });
}

// A point inside bar `column` of a drawn chart, in pixels.
QPoint onBar(const AnimatedChart* chart, int column) {
    // The margin is in pixels and the slot width in twips, so the margin is converted before the
    // two are added. Half a slot more lands in the middle of the column: column 0 lies 0.5 slots
    // right of the margin.
    const double x = chart->MarginLeft() * AnimatedChart::kTwips + chart->BarSlotWidth() * (column + 0.5);
    // Pixels count downwards, so adding 4 moves from the top edge into the bar. A bar less than
    // about 4 pixels high would be missed.
    return QPoint(int(x / AnimatedChart::kTwips), int(chart->BarTops().at(column) / AnimatedChart::kTwips) + 4);
}

}  // namespace

// Each test starts from a newly opened shop, writes its rows straight into the tables, drives a
// form by its control names and compares what the grid, files, charts and tables then hold. `pad`
// and `cable` are product ids that hold good only after the current test has filled its shop,
// through boughtShop, movedShop or its own inserts. QObject has to stay the first base, as moc
// requires.
class TestItemReports : public QObject, AnalysisShop {
    Q_OBJECT
    qint64 pad = 0, cable = 0;

    // Invoice A of 2025-03-01 holds the pad twice, B (after today, into a branch, its supplier
    // deleted) once, C of 2025-02-28 once; D holds only the cable.
    void boughtShop() {
        // init has emptied Staff, so the session's member has to be created here.
        session().CurrentStaffId = addMember(QStringLiteral("Zaid"), QStringLiteral("Amin"), true);
        pad = addProduct(QStringLiteral("Pad & <Mouse>"));
        cable = addProduct(QStringLiteral("Cable"));
        const qint64 nour = addSupplier(QStringLiteral("Nour Trading"));
        const qint64 gone = addSupplier(QStringLiteral("Gone Ltd"));
        const qint64 a = addPurchase("P1", QDate(2025, 3, 1), nour);
        // The figures serve the later checks: 1250, 950 and 5 sort differently as text and as
        // numbers, and the pad's purchases since March 1 add up to 10 + 9 + 2.5 = 21.5.
        addPurchaseLine(a, pad, 10, 1250);
        addPurchaseLine(a, cable, 1, 3);
        addPurchaseLine(a, pad, 9, 950);
        const qint64 b = addPurchase("P2", QDate(2025, 4, 2), gone, 2);
        addPurchaseLine(b, pad, 2.5, 5);
        // The supplier goes only after its invoice is stored, which leaves P2 pointing at no
        // company. The reports must still list P2, with an empty name, so a lookup that drops
        // unmatched rows would fail.
        db().exec(QStringLiteral("DELETE FROM Company WHERE id = ?"), {gone});
        const qint64 c = addPurchase("P3", QDate(2025, 2, 28), nour);
        addPurchaseLine(c, pad, 1, 1);
        const qint64 d = addPurchase("P4", QDate(2025, 3, 5), nour);
        addPurchaseLine(d, cable, 4, 2);
    }

private slots:
    void initTestCase() { registerAnalysisForms(); }
    void init() {
        // This day is what the forms' date boxes start with, as purchasesListed checks. The tests
        // move the box back to March 1 to reach the purchases.
        openShop(QDate(2025, 3, 10));
        db().exec(QStringLiteral("DELETE FROM Staff"));
    }
    void cleanup() { closeShop(); }

    void purchasesListed() {
        boughtShop();
        ListDriver<LastBuyFrm> ui;
        ui.showAsWindow();
        // The products come in name order after the placeholder, not in order of insertion, so
        // entry 1 is the cable and entry 2 the pad. The picks below depend on it.
        QCOMPARE(ui.entries("Producttxt"), (QStringList{"-- اختر --", "Cable", "Pad & <Mouse>"}));
        QCOMPARE(ui.w<QDateEdit>("DTFrom")->date(), QDate(2025, 3, 10));
        QVERIFY(!ui.grid()->isEnabled());
        ui.w<QDateEdit>("DTFrom")->setDate(QDate(2025, 3, 1));
        ui.pick("Producttxt", 2);
        ui.press("ownerButton1");
        QVERIFY(ui.grid()->isEnabled());
        // P3 is missing because it is dated one day before the chosen day, and P4 because it holds
        // no pad. P2 shows that days after the shop's own are not cut off.
        QCOMPARE(gridRows(ui.grid()), (QList<QStringList>{
                                          {"Pad & <Mouse>", "2025/03/01", "10", "1,250.00", "Nour Trading"},
                                          {"Pad & <Mouse>", "2025/03/01", "9", "950.00", "Nour Trading"},
                                          {"Pad & <Mouse>", "2025/04/02", "2.5", "5.00", ""},
                                      }));
        QCOMPARE((QList<QColor>{rowColour(ui.grid(), 0), rowColour(ui.grid(), 1), rowColour(ui.grid(), 2)}),
                 (QList<QColor>{kWhite, kCream, kWhite}));

        // The price sorts as text; each row keeps its colour.
        ui.pick("Sortbytxt", 2);
        // As text "1,250.00" comes before "5.00" and "5.00" before "950.00", since only the first
        // characters decide.
        QCOMPARE(gridColumn(ui.grid(), 3), (QStringList{"1,250.00", "5.00", "950.00"}));
        // The 5.00 row was built third, so it brings its white along and two white rows now touch.
        QCOMPARE((QList<QColor>{rowColour(ui.grid(), 0), rowColour(ui.grid(), 1), rowColour(ui.grid(), 2)}),
                 (QList<QColor>{kWhite, kWhite, kCream}));
        ui.pick("Sortbytxt", 3);
        QCOMPARE(gridColumn(ui.grid(), 1), (QStringList{"2025/03/01", "2025/03/01", "2025/04/02"}));

        // The XML takes the cells by position: the date in Quantity, the supplier in Sale_Date.
        const QString xml = out.filePath(QStringLiteral("bought.xml"));
        // Each queued path answers one save dialog. Queue it before the press that opens the
        // dialog; with none queued the dialog counts as cancelled, which the later check uses.
        tp->chosenPaths.push_back(xml);
        ui.press("ownerButton3");
        QVERIFY(ui.w<QGroupBox>("ExportFrm")->isVisible());
        ui.press("ownerButton4");
        QVERIFY(ui.w<QGroupBox>("ExportFrm")->isHidden());
        // The product name holds & and <, so the file is well formed only if the export escapes
        // them.
        QVERIFY2(runTool("xmllint", {"--noout", xml}).ok(), qPrintable(runTool("xmllint", {"--noout", xml}).text()));
        // Asking for the string value undoes the escaping and trims the white space, so the
        // results compare with the plain texts of the grid.
        auto xpath = [&](const QString& path) {
            return runTool("xmllint", {"--xpath", "normalize-space(" + path + ")", xml}).text().trimmed();
        };
        QCOMPARE(runTool("xmllint", {"--xpath", "count(/Sold_Components/Component)", xml}).text().trimmed(), "3");
        // The shift runs through the whole row: Price holds the quantity 10, and Invoice_No holds
        // the price 1,250.00.
        QCOMPARE((QStringList{xpath("/Sold_Components/Component[1]/Component"), xpath("/Sold_Components/Component[1]/Quantity"),
                              xpath("/Sold_Components/Component[1]/Price"), xpath("/Sold_Components/Component[1]/Invoice_No"),
                              xpath("/Sold_Components/Component[1]/Sale_Date")}),
                 (QStringList{"Pad & <Mouse>", "2025/03/01", "10", "1,250.00", "Nour Trading"}));

        const QString html = out.filePath(QStringLiteral("bought.html"));
        tp->chosenPaths.push_back(html);
        ui.press("ownerButton3");
        ui.press("ownerButton6");
        // The page is written in code page 1256, so it is converted to UTF-8 before the Arabic
        // heading can be searched for.
        const QString page = runTool("iconv", {"-f", "CP1256", "-t", "UTF-8", html}).text();
        QVERIFY2(page.contains("<TD>Pad &amp; &lt;Mouse&gt;</TD>") && page.contains("<TD>Nour Trading</TD>") &&
                     page.contains("<TD><B>المورد</B></TD>"),
                 qPrintable(page));

        // A cancelled dialog writes nothing.
        const QString cancelled = out.filePath(QStringLiteral("Sold_Components.xml"));
        // No path is queued this time, because both earlier ones were used up by the XML and the
        // HTML export.
        ui.press("ownerButton3");
        ui.press("ownerButton4");
        QVERIFY(!QFile::exists(cancelled));

        ui.press("ownerButton7");
        QVERIFY2(QFile::exists(tp->previewPdf), qPrintable(tp->last().text));
        const QString printed = pdfText(tp->previewPdf);
        // The printed list differs from the grid: the title names the first day, and the supplier
        // must not appear.
        QVERIFY2(printed.contains("قائمة بالأصناف المشتراه من الفترة 2025/03/01") && printed.contains("الكمية") &&
                     printed.contains("تاريخ الشراء") && !printed.contains("المخزون") && !printed.contains("Nour"),
                 qPrintable(printed));
        // The print table keeps numbers, parsed from the shown texts.
        QCOMPARE(db().scalar(QStringLiteral("SELECT typeof(Amount) FROM LastSold LIMIT 1")).toString(), "real");
        // Amount holds the prices, 1250 + 950 + 5 = 2205. The thousands comma in "1,250.00" has to
        // be understood for this sum to come out.
        QCOMPARE(db().scalar(QStringLiteral("SELECT SUM(Amount) FROM LastSold")).toDouble(), 2205.0);
        // Q holds the quantities, 10 + 9 + 2.5 = 21.5.
        QCOMPARE(db().scalar(QStringLiteral("SELECT SUM(Q) FROM LastSold")).toDouble(), 21.5);
    }

    void purchasesRefusedOrEmpty_data() {
        QTest::addColumn<QString>("typed");  // empty: the entry is picked
        QTest::addColumn<int>("entry");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("enabled");
        // A disabled grid still has one row, so 1 goes with false below. An enabled grid counts
        // only results and may have 0.
        QTest::addColumn<int>("rows");  // rows shown
        QTest::newRow("placeholder") << QString() << 0 << QDate(2025, 3, 1) << "من فضلك اختر الصنف" << false << 1;
        // "Pad" is only the beginning of a product's name and is refused, while the full name
        // "Cable" in the next case works like a pick. The cable then has two rows, one from P1 and
        // one from P4.
        QTest::newRow("typed name of no product") << "Pad" << -1 << QDate(2025, 3, 1) << "من فضلك اختر الصنف" << false << 1;
        QTest::newRow("typed name of a product") << "Cable" << -1 << QDate(2025, 3, 1) << QString() << true << 2;
        // The two empty outcomes differ. With no invoice at all since the day the grid stays
        // disabled; with invoices that lack the product, as in the next case, it is enabled and
        // has no rows.
        QTest::newRow("no invoice since the day") << QString() << 1 << QDate(2025, 5, 1) << QString() << false << 1;
        QTest::newRow("invoices, none with the product") << QString() << 2 << QDate(2025, 3, 5) << QString() << true << 0;
    }
    void purchasesRefusedOrEmpty() {
        QFETCH(QString, typed);
        QFETCH(int, entry);
        QFETCH(QDate, from);
        QFETCH(QString, message);
        QFETCH(bool, enabled);
        QFETCH(int, rows);
        boughtShop();
        // Only the lines of P2 go and its header stays. From March 5 on there are still invoices,
        // P4 and P2, but none with the pad, which the last case needs.
        db().exec(QStringLiteral("DELETE FROM Comp_in_data WHERE Comp_in_id = (SELECT id FROM Comp_in WHERE InvNo = 'P2')"));
        ListDriver<LastBuyFrm> ui;
        ui.showAsWindow();
        ui.w<QDateEdit>("DTFrom")->setDate(from);
        if (typed.isEmpty())
            ui.pick("Producttxt", entry);
        else
            ui.typeInList("Producttxt", typed);
        ui.press("ownerButton1");
        if (message.isEmpty()) {
            QVERIFY2(tp->messages.isEmpty(), qPrintable(tp->last().text));
        } else {
            QCOMPARE(tp->messages.size(), 1);
            QCOMPARE(tp->last().text, message);
            QCOMPARE(tp->last().icon, MsgIcon::Critical);
            QVERIFY(ui.w<QComboBox>("Producttxt")->hasFocus());
        }
        QCOMPARE(ui.grid()->isEnabled(), enabled);
        QCOMPARE(ui.grid()->model()->rowCount(), rows);
        // Only the case that found rows ends here; the others go on to show that print and export
        // do nothing.
        if (rows > 0 && enabled) return;
        // Nothing to print, nothing to export: no file, no dialog, no message.
        tp->chosenPaths.push_back(out.filePath(QStringLiteral("empty.xml")));
        const int shown = int(tp->messages.size());
        ui.press("ownerButton7");
        ui.press("ownerButton3");
        if (enabled) ui.press("ownerButton4");
        QVERIFY(!QFile::exists(tp->previewPdf));
        QCOMPARE(int(tp->messages.size()), shown);
        if (enabled && rows == 0) QVERIFY(!QFile::exists(out.filePath(QStringLiteral("empty.xml"))));
        if (!enabled) QVERIFY(ui.w<QGroupBox>("ExportFrm")->isHidden());
    }

    // To the bought shop: a sale of 2 at 50.00 less 10.00 a unit to Hala, a purchase return of 3 and a
    // sales return of 1 whose Company_id is Hala's customer id (also a supplier's id), and a sale
    // before the day.
    qint64 movedShop() {
        boughtShop();
        // Hala takes over the id of Nour Trading, so one number names a supplier in Company and a
        // customer in Customers. A report that looked in the wrong table would show the wrong name
        // instead of none.
        const qint64 hala = db().scalar(QStringLiteral("SELECT id FROM Company WHERE Name = 'Nour Trading'")).toLongLong();
        // The next insert sets the id itself, so a customer already holding it has to go first.
        db().exec(QStringLiteral("DELETE FROM Customers WHERE id = ?"), {hala});
        db().exec(QStringLiteral("INSERT INTO Customers (id, Name, Active) VALUES (?, 'Hala', 1)"), {hala});
        // The header's 90.0 differs from the line's 2 x (50 - 10) = 80, so the 80 expected later
        // shows that the line is what the report values.
        const qint64 sale = addSale({"0000009", QDate(2025, 3, 2), hala, 0, 90.0});
        addSaleLine(sale, pad, 2, 50, 10);
        addSaleLine(addSale({"0000008", QDate(2025, 2, 27), hala, 0, 5.0}), pad, 5, 1, 0);
        // The supplier id 1 is written out and must be Nour Trading's, the first supplier added by
        // boughtShop; the expected row for R1 names it.
        addDocumentLine("ReComp_in_data", addDocument("ReComp_in", "R1", QDate(2025, 3, 3), 1), pad, 3, 7);
        addDocumentLine("ReSComp_in_data", addDocument("ReSComp_in", "S1", QDate(2025, 3, 4), hala), pad, 1, 20);
        // The sale's id is returned so that a test can add lines to it later and build again.
        return sale;
    }

    void movementBuilt() {
        const qint64 sale = movedShop();
        ListDriver<ProMoveFrm> ui;
        ui.showAsWindow();
        QCOMPARE(ui.entries("Sortbytxt"), (QStringList{"-- اختر --", "الصنف", "السعر", "تاريخ الشراء"}));
        // No chart, print or export before a result.
        ui.press("ownerButton5");
        // The chart and print buttons must also cope with a form on which nothing has been built
        // yet.
        ui.press("ownerButton7");
        QVERIFY(!forms().loaded<frmTest>());
        QVERIFY(!QFile::exists(tp->previewPdf));
        ui.w<QDateEdit>("DTFrom")->setDate(QDate(2025, 3, 1));
        ui.pick("Producttxt", 2);
        ui.press("ownerButton1");
        QVERIFY(ui.grid()->isEnabled());
        // The four kinds of document are merged in date order. Purchases and returns show the unit
        // price, the sale shows 2 x (50 - 10) = 80, and the prices have no thousands comma, unlike
        // on the purchases report.
        const QList<QStringList> expected{
            {"مشتريات", "P1", "2025/03/01", "10", "1250", "Nour Trading"},
            {"مشتريات", "P1", "2025/03/01", "9", "950", "Nour Trading"},
            {"مبيعات", "0000009", "2025/03/02", "2", "80", "Hala"},
            {"مرتجع مشتريات", "R1", "2025/03/03", "3", "7", "Nour Trading"},
            {"مرتجع مبيعات", "S1", "2025/03/04", "1", "20", "Hala"},
            {"مشتريات", "P2", "2025/04/02", "2.5", "5", ""},
        };
        QCOMPARE(gridRows(ui.grid()), expected);
        for (int r = 0; r < 6; ++r) QCOMPARE(rowColour(ui.grid(), r), r % 2 ? kCream : kWhite);
        // The build is also stored in ProMove, one row for each grid row.
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM ProMove")).toInt(), 6);
        QCOMPARE(db().scalar(QStringLiteral("SELECT typeof(Price) || typeof(Q) FROM ProMove WHERE InvNo = '0000009'")).toString(),
                 "realreal");

        // "السعر" sorts the quantity as text.
        ui.pick("Sortbytxt", 2);
        // Compared as text, "10" comes before "2" and "2.5" before "3". This leaves the sales
        // return S1, with quantity 1, as the first row for the export below.
        QCOMPARE(gridColumn(ui.grid(), 3), (QStringList{"1", "10", "2", "2.5", "3", "9"}));

        // The XML: the number in Quantity, the price in Sale_Date, no party.
        const QString xml = out.filePath(QStringLiteral("moved.xml"));
        tp->chosenPaths.push_back(xml);
        ui.press("ownerButton3");
        ui.press("ownerButton4");
        QVERIFY2(runTool("xmllint", {"--noout", xml}).ok(), qPrintable(runTool("xmllint", {"--noout", xml}).text()));
        const QString first = runTool("xmllint", {"--xpath", "/Sold_Components/Component[1]", xml}).text();
        QCOMPARE(runTool("xmllint", {"--xpath", "normalize-space(/Sold_Components/Component[1]/Quantity)", xml}).text().trimmed(),
                 "S1");
        QCOMPARE(runTool("xmllint", {"--xpath", "normalize-space(/Sold_Components/Component[1]/Sale_Date)", xml}).text().trimmed(),
                 "20");
        // S1 belongs to Hala, so her name would be in this element if the XML carried the party.
        // The HTML page below does carry it.
        QVERIFY(!first.contains("Hala"));
        const QString html = out.filePath(QStringLiteral("moved.html"));
        tp->chosenPaths.push_back(html);
        ui.press("ownerButton3");
        ui.press("ownerButton6");
        const QString page = runTool("iconv", {"-f", "CP1256", "-t", "UTF-8", html}).text();
        QVERIFY2(page.contains("<TD>Hala</TD>") && page.contains("<TD><B>المورد / العميل</B></TD>"), qPrintable(page));

        // The print reads the last build, titled with the box as it is now.
        ui.press("ownerButton7");
        QVERIFY2(QFile::exists(tp->previewPdf), qPrintable(tp->last().text));
        const QString printed = pdfText(tp->previewPdf);
        QVERIFY2(printed.contains("Pad &") && printed.contains("Mouse") && printed.contains("80.00") && printed.contains("1,250.00") &&
                     printed.contains("2025/03/04") && printed.contains("Hala"),
                 qPrintable(printed));

        // The chart: quantities per kind since the day; under 100 the scale keeps 100.
        bool charted = false;
        // This is armed before the chart button is pressed, since that press returns only once the
        // window has closed.
        whenShown<frmTest>([&](frmTest& chart) {
            charted = true;
            QList<double> values;
            QStringList axis;
            for (const ChartItemRef& item : chart.ActiveChart1->Items()) {
                values << item->Value;
                axis << item->XAxisDescription;
            }
            // The purchases are 10 + 9 + 2.5 = 21.5. The sales are 2 and not 7, because the sale
            // of 5 on February 27 lies before the chosen day.
            QCOMPARE(values, (QList<double>{21.5, 3, 2, 1}));
            QCOMPARE(axis, (QStringList{"المشتريات", "مرتجع المشتريات", "المبيعات", "مرتجع المبيعات"}));
            QCOMPARE(chart.ActiveChart1->ChartTitle(), QStringLiteral("مخطط بياني لدورة الصنف : Pad & <Mouse>"));
            QCOMPARE(chart.ActiveChart1->ChartSubTitle(), QStringLiteral("من تاريخ 2025/03/01"));
        });
        ui.press("ownerButton5");
        QVERIFY(charted);
        // The scale as the bars leave it, before the drawing rounds it up.
        auto loadedScale = [] {
            // The form is loaded without being shown, so nothing has been drawn when MaxY is read.
            // It is unloaded again so that the next chart starts from a new form.
            frmTest& loaded = forms().form<frmTest>();
            const double top = loaded.ActiveChart1->MaxY();
            forms().unload(&loaded);
            return top;
        };
        QCOMPARE(loadedScale(), 100.0);

        // A bigger sale raises the scale at the next build; changing the item without a build
        // renames the title only.
        addSaleLine(sale, pad, 248, 1, 0);
        // The sale now has 2 + 248 = 250 units. The item is changed only after this build, so the
        // bars still belong to the pad while the title already names the cable.
        ui.press("ownerButton1");
        ui.pick("Producttxt", 1);
        charted = false;
        whenShown<frmTest>([&](frmTest& chart) {
            charted = true;
            QCOMPARE(chart.ActiveChart1->Items().at(2)->Value, 250.0);
            QCOMPARE(chart.ActiveChart1->ChartTitle(), QStringLiteral("مخطط بياني لدورة الصنف : Cable"));
        });
        ui.press("ownerButton5");
        QVERIFY(charted);
        // With 250 the largest bar exceeds 100, and the scale follows it.
        QCOMPARE(loadedScale(), 250.0);
    }

    // A sale typed on the sales form, 2 at 50.00 less 10.00 a unit, is worth its line's 80.00 on
    // the report.
    void movementPricesASaleAsTheFormStoredIt() {
        session().CurrentStaffId = addMember(QStringLiteral("Zaid"), QStringLiteral("Amin"), true);
        setRights(session().CurrentStaffId, grantAllBut({}));
        // Without VAT the line's total is the discounted price alone, which keeps the expected 80
        // simple.
        setVatRate(0);
        addSaleItem({QStringLiteral("Pen"), addProductGroup(QStringLiteral("Pens")), QStringLiteral("4001"), 50, 20, 10});
        addCustomer(QStringLiteral("Hala"));
        {
            // The block closes the sales form and destroys its driver before the report is opened.
            SalesDriver sale;
            sale.open();
            sale.w<QDateEdit>("DTPurchase")->setDate(QDate(2025, 3, 2));
            sale.typeInList("CustNametxt", QStringLiteral("Hala"));
            sale.scan(QStringLiteral("4001"));
            sale.type("Amounttxt", QStringLiteral("2"));
            sale.type("Rtxt", QStringLiteral("10"));
            sale.press("AddBut");
            sale.press("SaveBut");
            sale.close();
        }
        // The form stores the discount per unit and a total already reduced by it, 2 x (50 - 10) =
        // 80. Lines from addSaleLine hold the unreduced total instead, and the report must give 80
        // for both.
        QCOMPARE(db().scalar(QStringLiteral("SELECT Price || ' ' || ReAmount || ' ' || TotalSum FROM Components")).toString(),
                 QStringLiteral("50.0 10.0 80.0"));
        ListDriver<ProMoveFrm> ui;
        ui.showAsWindow();
        ui.w<QDateEdit>("DTFrom")->setDate(QDate(2025, 3, 1));
        ui.pick("Producttxt", 1);
        ui.press("ownerButton1");
        QCOMPARE(gridRows(ui.grid()), (QList<QStringList>{{"مبيعات", "0000001", "2025/03/02", "2", "80", "Hala"}}));
    }

    void movementRefusedOrEmpty_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<bool>("refused");
        QTest::newRow("placeholder") << QString() << 0 << QDate(2025, 3, 1) << true;
        QTest::newRow("typed name of no product") << "Pad" << -1 << QDate(2025, 3, 1) << true;
        // April 3 is one day after P2, the last movement of the pad.
        QTest::newRow("nothing since the day") << QString() << 2 << QDate(2025, 4, 3) << false;
    }
    void movementRefusedOrEmpty() {
        QFETCH(QString, typed);
        QFETCH(int, entry);
        QFETCH(QDate, from);
        QFETCH(bool, refused);
        movedShop();
        // This row stands for an earlier build, so the count below can tell a table left alone
        // from one that was emptied.
        db().exec(QStringLiteral("INSERT INTO ProMove (Move, InvNo) VALUES ('x', 'kept')"));
        ListDriver<ProMoveFrm> ui;
        ui.showAsWindow();
        ui.w<QDateEdit>("DTFrom")->setDate(from);
        if (typed.isEmpty())
            ui.pick("Producttxt", entry);
        else
            ui.typeInList("Producttxt", typed);
        ui.press("ownerButton1");
        QCOMPARE(tp->messages.size(), refused ? 1 : 0);
        if (refused) QCOMPARE(tp->last().text, QStringLiteral("من فضلك اختر الصنف"));
        // A refusal keeps the last build; an empty build empties it.
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM ProMove")).toInt(), refused ? 1 : 0);
        // A refused and an empty build look the same on the grid: disabled, with its one row.
        // Chart, print and export must then do nothing.
        QVERIFY(!ui.grid()->isEnabled());
        QCOMPARE(ui.grid()->model()->rowCount(), 1);
        ui.press("ownerButton5");
        ui.press("ownerButton7");
        ui.press("ownerButton3");
        QVERIFY(!forms().loaded<frmTest>());
        QVERIFY(!QFile::exists(tp->previewPdf));
        QVERIFY(ui.w<QGroupBox>("ExportFrm")->isHidden());
    }

    void threeYears() {
        // The clock is moved before the form is created, because the three years are counted back
        // from it: 2026, 2025 and 2024.
        tp->clock = QDateTime(QDate(2026, 6, 1), QTime(9, 0));
        addSale({"0000001", QDate(2026, 1, 1), {}, 0, 12000.0});
        // This sale is dated after the clock's day but within its year, and still counts: 12000 +
        // 345.4 = 12345.4.
        addSale({"0000002", QDate(2026, 12, 31), {}, 1, 345.4});
        addSale({"0000003", QDate(2025, 5, 5), {}, 0, 1000.0});
        // Returns are subtracted and may outweigh the sales: 1000 - 1200 = -200, a negative bar.
        addReturn({QDate(2025, 7, 1), {}, {}, 1200});
        // The last day of 2023 is just outside the three years. Had this sale or the return below
        // been counted, the 2024 bar would not be 0.
        addSale({"0000004", QDate(2023, 12, 31), {}, 0, 5000.0});
        addReturn({QDate(2023, 12, 31), {}, {}, 70});
        Last3Yearsfrm* w = &forms().form<Last3Yearsfrm>();
        AnimatedChart* chart = w->ActiveChart1;
        // The scale as the bars leave it, before the drawing rounds it up.
        QCOMPARE(chart->MaxY(), 12345.4);
        QCOMPARE(chart->ChartTitle(), QStringLiteral("مخطط بياني للمبيعات في آخر ثلاث سنوات"));
        QCOMPARE(chart->ChartSubTitle(), QStringLiteral("2026 , 2025 , 2024"));
        QStringList bars;
        for (const ChartItemRef& item : chart->Items())
            bars << QStringLiteral("%1 %2 %3 %4").arg(item->ItemID, item->XAxisDescription, item->SelectedDescription).arg(item->Value);
        QCOMPARE(bars, (QStringList{"1 2026 مبيعات عام 2026 12345.4", "2 2025 مبيعات عام 2025 -200",
                                    "3 2024 مبيعات عام 2024 0"}));
        forms().show<Last3Yearsfrm>(ShowMode::Window);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // The click is aimed at the top of the bar, so it waits until the bars have stopped
        // moving.
        QTRY_VERIFY(chart->AnimationDone());
        QTest::mouseClick(chart, Qt::LeftButton, {}, onBar(chart, 0));
        QCOMPARE(chart->SelectedColumn(), 0);
        // The info label rounds to whole numbers and groups them: 12345.4 becomes 12,345.
        QVERIFY2(chart->lblInfo->text().contains(QStringLiteral("Value: 12,345\n")), qPrintable(chart->lblInfo->text()));
    }

    void monthlyItemChart_data() {
        QTest::addColumn<QStringList>("years");  // the lists' years, ticked from the first
        QTest::addColumn<QString>("title");
        QTest::newRow("one year") << QStringList{"2024"} << "دورة مبيعات صنف في عام 2024";
        QTest::newRow("two years") << QStringList{"2024", "2025"} << "دورة مبيعات صنف في عام 2024 وعام 2025";
        QTest::newRow("the same year twice") << QStringList{"2024", "2024"} << "دورة مبيعات صنف في عام 2024 وعام 2024";
    }
    void monthlyItemChart() {
        QFETCH(QStringList, years);
        QFETCH(QString, title);
        tp->clock = QDateTime(QDate(2026, 6, 1), QTime(9, 0));
        pad = addProduct(QStringLiteral("Pad & <Mouse>"));
        cable = addProduct(QStringLiteral("Cable"));
        // The days sit on the edges of months and years. January gets 1.5 + 2 = 3.5 from its first
        // and last day, the leap day counts for February, and the last day of 2023 must stay out
        // of 2024.
        const std::pair<QDate, double> sold[] = {{QDate(2024, 2, 29), 4},  {QDate(2024, 1, 1), 1.5}, {QDate(2024, 1, 31), 2},
                                                 {QDate(2024, 3, 1), 1},   {QDate(2023, 12, 31), 9}, {QDate(2025, 12, 31), 1234.6}};
        for (const auto& [day, amount] : sold) {
            const qint64 sale = addSale({"0000001", day, {}, 2, 10.0});
            addSaleLine(sale, pad, amount, 1, 0);
            // Every sale also carries 100 cables, so a chart that mixed up the products would be
            // far off.
            addSaleLine(sale, cable, 100, 1, 0);
        }
        ListDriver<SalesCirclefrm> ui;
        ui.showAsWindow();
        SalesCirclefrm* w = ui.form;
        QCOMPARE(ui.entries("Producttxt"), (QStringList{"-- اختر --", "Cable", "Pad & <Mouse>"}));
        // Entry 0 is the placeholder and entries 1 to 10 are the years 2017 to 2026, ending with
        // the clock's year. Taking everything from entry 10 on also proves that nothing follows
        // 2026.
        QCOMPARE(ui.entries("Yeartxt").mid(1, 1) + ui.entries("Yeartxt").mid(10), (QStringList{"2017", "2026"}));

        // Refusals: no product, then no year ticked, then a ticked year left on its placeholder.
        ui.press("ownerButton1");
        QCOMPARE(tp->last().text, QStringLiteral("من فضلك قم باختيار الصنف"));
        ui.pick("Producttxt", 2);
        ui.press("ownerButton1");
        QCOMPARE(tp->last().text, QStringLiteral("من فضلك قم باختيار السنة المراد البحث فيها"));
        QVERIFY(ui.w<QComboBox>("Yeartxt")->hasFocus());
        const char* checks[] = {"Check1", "Check2", "Check3"};
        const char* lists[] = {"Yeartxt", "Yeartxt2", "Yeartxt3"};
        // Only one box is clicked, the one for the last year wanted. The check below expects the
        // boxes before it to be ticked along with it and those after it to stay clear.
        QTest::mouseClick(ui.w<QCheckBox>(checks[years.size() - 1]), Qt::LeftButton);
        for (int k = 0; k < 3; ++k) QCOMPARE(ui.w<QCheckBox>(checks[k])->isChecked(), k < years.size());
        // With the first list set and the second still on its placeholder, the refusal must lead
        // the user to the second list.
        if (years.size() > 1) {
            ui.pick("Yeartxt", ui.entries("Yeartxt").indexOf(years[0]));
            ui.press("ownerButton1");
            QVERIFY(ui.w<QComboBox>("Yeartxt2")->hasFocus());
        }
        const int refusals = int(tp->messages.size());
        for (int k = 0; k < years.size(); ++k) ui.pick(lists[k], ui.entries(lists[k]).indexOf(years[k]));
        ui.press("ownerButton1");
        QCOMPARE(int(tp->messages.size()), refusals);

        QChart* chart = w->MSChart1->chart();
        QCOMPARE(chart->title(), title);
        // The same year chosen twice still gives two lines.
        QCOMPARE(chart->series().size(), years.size());
        // The x value is the month counted from 0. Months without sales are points at 0, not gaps,
        // so a line always has twelve points.
        const QList<QPointF> expected{{0, 3.5}, {1, 4}, {2, 1}, {3, 0}, {4, 0},  {5, 0},
                                      {6, 0},   {7, 0}, {8, 0}, {9, 0}, {10, 0}, {11, 0}};
        for (int k = 0; k < years.size(); ++k) {
            auto* line = qobject_cast<QLineSeries*>(chart->series().at(k));
            QCOMPARE(line->name(), years[k]);
            if (years[k] == "2024") QCOMPARE(line->points(), expected);
        }
        // The table counts months from 0 and QLocale from 1, so both sides mean February. The name
        // is taken from the system locale, which keeps the test independent of the machine's
        // language.
        QCOMPARE(w->dataTable()->months[1], QLocale::system().monthName(2, QLocale::ShortFormat));

        // The point tip: the value rounded, grouped by thousands.
        auto* line = qobject_cast<QLineSeries*>(chart->series().first());
        // The signal is emitted by hand, so no mouse has to hit the point. The second emit, with
        // false, stands for leaving it and must clear the tip.
        emit line->hovered(QPointF(11, 1234.6), true);
        QCOMPARE(w->MSChart1->toolTip(), QStringLiteral("1,235  click to zoom chart"));
        emit line->hovered(QPointF(11, 1234.6), false);
        QCOMPARE(w->MSChart1->toolTip(), QString());

        // A typed name of no product stops silently and keeps the lines.
        ui.typeInList("Producttxt", QStringLiteral("Pad"));
        ui.press("ownerButton1");
        QCOMPARE(int(tp->messages.size()), refusals);
        QCOMPARE(chart->series().size(), years.size());
        QCOMPARE(chart->title(), title);
    }

    // The main window's entries and the shortcut open the windows, modal where the menu says.
    void openers_data() {
        QTest::addColumn<QString>("entry");  // a menu entry, or "key:" and a shortcut key
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("modal");
        QTest::newRow("purchases") << "MB3" << "LastBuyFrm" << false;
        QTest::newRow("movement") << "MS21" << "ProMoveFrm" << true;
        // The same window is modal from the menu and not from the shortcut, so modality belongs to
        // the opener and not to the form.
        QTest::newRow("movement shortcut") << "key:ProMove" << "ProMoveFrm" << false;
        QTest::newRow("three years") << "M110" << "Last3Yearsfrm" << true;
        QTest::newRow("monthly item sales") << "M10" << "SalesCirclefrm" << false;
    }
    void openers() {
        QFETCH(QString, entry);
        QFETCH(QString, window);
        QFETCH(bool, modal);
        std::function<void()> open;
        if (entry.startsWith("key:")) {
            // The four characters of "key:" are cut off, which leaves the shortcut's own key.
            const ShortcutCommand* command = findShortcut(entry.mid(4));
            QVERIFY(command);
            open = command->opener;
        } else {
            const MenuEntry* menu = findMenuEntry(entry);
            QVERIFY(menu);
            open = menu->opener;
        }
        QVERIFY(open);
        auto shown = [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == window && w->isVisible()) return w;
            return static_cast<QWidget*>(nullptr);
        };
        bool wasModal = false;
        // A modal opener returns only after its window has closed, so the check is queued first
        // and runs while the window is up. Capturing by reference works because this function is
        // still waiting in open() at that time.
        if (modal)
            QTimer::singleShot(0, [&] {
                QWidget* w = shown();
                QVERIFY(w);
                // The result is kept in a variable because the window is gone by the time open()
                // returns.
                wasModal = w->isModal();
                forms().unload(w);
            });
        open();
        if (modal) {
            QVERIFY(wasModal);
        } else {
            QVERIFY(shown());
            QVERIFY(!shown()->isModal());
        }
    }

    // Each item read is one joined pass driven by the product's lines.
    void itemQueryPlans_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("index");
        QTest::addColumn<int>("binds");
        QTest::newRow("purchases") << PurchaseLinesSql() << "ix_Comp_in_data_Component_id" << 2;
        const QStringList movement = ItemMovementSql();
        // The order must match that of ItemMovementSql: purchases, purchase returns, sales
        // returns, sales. The chart shows its bars in a different order.
        const char* lines[] = {"ix_Comp_in_data_Component_id", "ix_ReComp_in_data_Component_id",
                               "ix_ReSComp_in_data_Component_id", "ix_Components_Component_id"};
        for (int i = 0; i < movement.size(); ++i)
            QTest::addRow("movement source %d", i + 1) << movement[i] << lines[i] << 3;
        QTest::newRow("monthly sales") << ItemMonthlySql() << "ix_Components_Component_id" << 3;
    }
    void itemQueryPlans() {
        QFETCH(QString, sql);
        QFETCH(QString, index);
        QFETCH(int, binds);
        // The plan needs one value for each placeholder, but the values themselves play no part in
        // the check, so each is 1.
        const QStringList plan = queryPlan(sql, std::vector<QVariant>(size_t(binds), 1));
        const QString text = plan.join('\n');
        // SQLite reports a walk through a whole table or index as SCAN and a keyed lookup as
        // SEARCH. One SCAN anywhere in the plan fails the test, even if the expected index is used
        // as well.
        QVERIFY2(text.contains(index) && !text.contains("SCAN"), qPrintable(text));
    }
};

// The class is declared in a .cpp file, so the moc output has to be included below for its slots
// to be found and linked.
QTEST_MAIN(TestItemReports)
#include "test_item_reports.moc"
