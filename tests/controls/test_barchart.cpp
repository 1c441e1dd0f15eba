// The bar chart on a real widget: its stored design, the drawing (bar heights, theme colours,
// legend entries) checked pixel by pixel, selection by mouse and by code, hot tracking, the
// context menu, copy and save, the sliding legend, the information label and the growth animation.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "TestForms.h"
#include "TestPlatform.h"
#include "controls/BarChart.h"

using namespace tirvex;

// Feeds an AnimatedChart a design and some items, drives it by mouse, menu actions, setters and
// hand-fired timer ticks, then reads back its getters, child widgets and drawn pixels. Tests that
// need a window call chart(), which takes its input from reportDesign() and item() and lets
// finishGrowth() bring the bars to full height, because the chart ignores presses while they grow.
// The growth tests pass grow = false and fire the ticks themselves. Stored margins and bar
// positions are in twips, 15 to a pixel, while mouse points and pixel checks are in pixels; many
// expected figures convert between the two. The window in host_ is the shared state, and cleanup()
// drops it after each test.
Q_DECLARE_METATYPE(Qt::LayoutDirection)

namespace {

// The values both report windows store.
QVariantMap reportDesign() {
    // The margins are twips: 750 is 50 px and 825 is 55 px. On a 9000 x 6000 twip chart (600 x 400
    // px) that leaves a plot 7350 wide and 4425 high with its base line at 6000 - 825 = 5175,
    // pixel row 345. Changing a margin here shifts nearly every pixel and slot figure checked
    // below.
    return {{"uTopMargin", 750},         {"uBottomMargin", 825},  {"uLeftMargin", 825},     {"uRightMargin", 825},
            {"uContentBorder", true},    {"uSelectable", true},   {"uHotTracking", false},  {"uSelectedColumn", -1},
            {"uChartTitle", "T"},        {"uChartSubTitle", "S"}, {"uDisplayXAxis", true},  {"uDisplayYAxis", true},
            {"uColorBars", true},        {"uIntersectMajor", 10}, {"uIntersectMinor", 2},   {"uMaxYValue", 100},
            {"uDisplayDescript", true},  {"uXAxisLabel", ""},     {"uYAxislabel", ""},      {"BackColor", -2147483643},
            {"ForeColor", 16777215},     {"ActiveTheme", 0}};
}

// Empty texts are replaced by "x<id>" and "item <id>", so a test can't use this helper to make an
// item with a blank description. The information label check in pressesOnTheBars() relies on the
// "x<id>" form. The item is shared, so a caller that keeps the reference can change it after the
// chart has it.
ChartItemRef item(int id, double value, const QString& x = QString(), const QString& legend = QString()) {
    auto i = std::make_shared<clsChartItem>();
    i->ItemID = QString::number(id);
    i->Value = value;
    i->XAxisDescription = x.isEmpty() ? QStringLiteral("x%1").arg(id) : x;
    i->SelectedDescription = legend.isEmpty() ? QStringLiteral("item %1").arg(id) : legend;
    return i;
}

// The buttons of the MouseDown events a chart raised.
struct Downs {
    QList<int> buttons;
    // The lambda holds this object's address, so a Downs must stay where it was made for as long
    // as presses are sent; it can't be copied or returned while connected. The chart is the
    // connection's context, which ends the connection when the chart is destroyed.
    explicit Downs(AnimatedChart* c) {
        QObject::connect(c, &AnimatedChart::MouseDown, c, [this](int& b, int&, float&, float&) { buttons.append(b); });
    }
    qsizetype size() const { return buttons.size(); }
};

// A pixel of the light-to-dark range of colour pair 0.
bool isPair0(QRgb p) { return qRed(p) >= 28 && qRed(p) <= 187 && qBlue(p) >= 228; }

}  // namespace

// One instance runs all the tests, so anything kept in a member would carry over from one data row
// to the next unless cleanup() drops it.
class TestBarChart : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> host_;

    // A 600 x 400 chart in a shown window, its bars grown to the end.
    AnimatedChart* chart(const QList<double>& values, const QVariantMap& design = reportDesign(),
                         Qt::LayoutDirection direction = Qt::LeftToRight, bool grow = true) {
        // Replacing host_ destroys the window of an earlier call together with its chart, so a
        // pointer from a previous chart() in the same test is dead after this line.
        host_ = std::make_unique<QWidget>();
        host_->setLayoutDirection(direction);
        host_->resize(640, 440);
        // The window owns the chart as its parent; tests use the returned pointer and must not
        // delete it.
        auto* c = new AnimatedChart(host_.get());
        c->setGeometry(0, 0, 600, 400);
        c->applyProperties(design);
        // ItemIDs count from 1 while columns count from 0: values[0] becomes item "1" in column 0.
        // Tests therefore expect ItemClick to report 2 for the bar that SelectedColumn() calls 1.
        for (int i = 0; i < values.size(); ++i) c->AddItem(item(i + 1, values[i]));
        host_->show();
        QCoreApplication::processEvents();
        // With grow = false the chart comes back with its start timer armed and no bars drawn, the
        // state the growth tests begin from.
        if (grow) finishGrowth(c);
        return c;
    }

    // Fires the timer handlers directly instead of waiting for them. No event loop runs in
    // between, so the real timers can't add ticks of their own. QVERIFY returns from the function
    // it stands in, which is why these checks sit in a void helper and not in chart(); a failure
    // here marks the test as failed, but the calling test still runs on.
    static void finishGrowth(AnimatedChart* c) {
        c->tmrStart_Timer();
        // The start tick draws the first step and 70 more ticks complete the growth, as growth()
        // counts out. The limit keeps a chart that never finishes from looping forever; the check
        // below then reports it.
        for (int t = 0; t < 70 && c->isAnimating(); ++t) c->tmrAnimate_Timer();
        QVERIFY(!c->isAnimating());
        QVERIFY(c->AnimationDone());
    }

private slots:
    // Qt Test calls this after every test function and every data row, also after a failed one, so
    // each row starts without a window.
    void cleanup() { host_.reset(); }

    // ---- properties and the stored design ------------------------------------------------------

    void newInstanceDefaults() {
        // Built without applyProperties(), so these are the values of a new chart and not of the
        // report design.
        AnimatedChart c;
        QCOMPARE(c.MarginTop(), 50.0);
        QCOMPARE(c.MarginBottom(), 55.0);
        QCOMPARE(c.SelectedColumn(), -1);
        QCOMPARE(c.ChartTitle(), QStringLiteral("AnimatedChart"));
        QCOMPARE(c.ChartSubTitle(), QStringLiteral("Animated Chart"));
        QCOMPARE(c.MaxY(), 100.0);
        QVERIFY(c.ContentBorder() && c.DisplayXAxis() && c.DisplayYAxis());
        QVERIFY(!c.Selectable() && !c.ColorBars() && !c.SelectionInformation());
        c.setMarginTop(50);
        // The setter takes pixels and the stored form is twips: 50 x 15 = 750. Reading the margin
        // back must give 50 again.
        QCOMPARE(c.storedProperties().value("uTopMargin").toDouble(), 750.0);
        QCOMPARE(c.MarginTop(), 50.0);
        QCOMPARE(AnimatedChart::storedKeys().size(), 22);
        // The stored spelling has a small l in "label", unlike "uXAxisLabel". Index 18 is also its
        // place in the order in which reportDesign() writes its 22 keys.
        QCOMPARE(AnimatedChart::storedKeys().at(18), QStringLiteral("uYAxislabel"));
        for (const QString& key : AnimatedChart::storedKeys()) QVERIFY2(c.storedProperties().contains(key), qPrintable(key));
    }

    void readsTheDesign() {
        AnimatedChart c;
        QVariantMap design = reportDesign();
        design.insert("uDisplayXAxis", false);
        design.insert("uYAxislabel", QStringLiteral("الكمية"));
        // QVariantMap keys are case-sensitive, so without this removal the map would hold both
        // spellings and the test couldn't tell which one was read. With only "UXAXISLABEL" left,
        // the label arrives only if the chart matches key names regardless of case.
        design.remove("uXAxisLabel");
        design.insert("UXAXISLABEL", QStringLiteral("النوع"));
        c.applyProperties(design);
        QCOMPARE(c.DisplayXAxis(), false);
        QCOMPARE(c.DisplayYAxis(), true);
        QCOMPARE(c.AxisLabelY(), QStringLiteral("الكمية"));
        QCOMPARE(c.AxisLabelX(), QStringLiteral("النوع"));
        QCOMPARE(c.MarginLeft(), 55.0);
        // The design stores -2147483643, the same 32 bits read as a signed number.
        QCOMPARE(c.BackColor(), OleColor(0x80000005));
        // Written back and read again, the design is the same.
        AnimatedChart again;
        again.applyProperties(c.storedProperties());
        QCOMPARE(again.storedProperties(), c.storedProperties());

        // A missing margin reads 0; a value of the wrong kind leaves its property and the rest is read.
        AnimatedChart odd;
        odd.applyProperties({{"uMaxYValue", "many"}, {"uDisplayDescript", true}, {"uSelectable", "yes please"}});
        QCOMPARE(odd.MarginTop(), 0.0);
        // MaxY reads 0 here, not the 100 of a new chart, whereas the title, which this design
        // lacks, keeps its default.
        QCOMPARE(odd.MaxY(), 0.0);
        QCOMPARE(odd.SelectionInformation(), true);
        QCOMPARE(odd.Selectable(), false);
        QCOMPARE(odd.ChartTitle(), QStringLiteral("AnimatedChart"));
        QCOMPARE(odd.DrawnColumn(), -1);
    }

    void drawingOverwritesItsFigures() {
        AnimatedChart* c = chart({1234});
        // Adding raised it to 1234; the drawing to the axis top.
        QCOMPARE(c->MaxY(), 1500.0);
        c->setIntersectMajor(7);
        // The 7 just assigned is gone: the redraw computes the step from the axis, 1500 / 10 =
        // 150, and writes it back to the property.
        QCOMPARE(c->IntersectMajor(), 150.0);
        c->setMaxY(100);
        // The assigned 100 serves for one drawing only. That pass labels the axis in steps of 10
        // and then puts MaxY back to the largest item value, 1234; the next Refresh() starts from
        // there and arrives at 150 and 1500 again.
        QCOMPARE(c->MaxY(), 1234.0);
        QCOMPARE(c->IntersectMajor(), 10.0);  // that pass labelled 0 to 100
        c->Refresh();
        QCOMPARE(c->IntersectMajor(), 150.0);
        QCOMPARE(c->MaxY(), 1500.0);
        c->setForeColor(0x00FFFFFF);
        // Attached after setForeColor(), so the single notice expected below belongs to the theme
        // change. ForeColor turns from white to 0 in the same call without a notice of its own.
        QSignalSpy notices(c, &AnimatedChart::PropertyChanged);
        c->setActiveTheme(1);
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.first().at(0).toString(), QStringLiteral("ActiveTheme"));
        QCOMPARE(c->ForeColor(), OleColor(0));
        c->setActiveTheme(3);
        QCOMPARE(c->ForeColor(), OleColor(0));
        QCOMPARE(c->GetThemeLineColor(), OleColor(0));
    }

    void addAndClear() {
        AnimatedChart* c = chart({50});
        // The reference is kept because the test changes this item's Value later, behind the
        // chart's back.
        auto big = item(2, 300);
        c->AddItem(big);
        QCOMPARE(c->MaxY(), 300.0);
        c->AddItem(item(3, 300));
        QCOMPARE(c->MaxY(), 300.0);
        // Added but not drawn yet: no slot for it.
        QCOMPARE(c->BarTops().size(), 1);
        c->Refresh();
        QCOMPARE(c->BarTops().size(), 3);
        // A field changed after AddItem shows at the next drawing.
        big->Value = 150;
        c->Refresh();
        // 5175 is the base line in twips (6000 - 825), and a bar's top lies Value x YScale above
        // it. The chart holds the same item object, so the new Value counts without adding the
        // item again.
        QCOMPARE(c->BarTops().at(1), 5175 - 150 * c->YScale());
        c->setSelectedColumn(1);
        QCOMPARE(c->SelectedColumn(), 1);
        c->Clear();
        QCOMPARE(c->Items().size(), 0);
        // Clear() empties the items but leaves MaxY and the selected column as they were, and one
        // legend entry stays in existence. Code that refills a chart can't count on those starting
        // afresh.
        QCOMPARE(c->MaxY(), 300.0);
        QCOMPARE(c->SelectedColumn(), 1);
        QCOMPARE(c->legendCount(), 1);
        QVERIFY(!c->LegendFilled());
    }

    void assigningTheSelection_data() {
        QTest::addColumn<int>("bars");
        QTest::addColumn<QList<int>>("assigned");
        QTest::addColumn<QList<int>>("readBack");
        QTest::addColumn<QList<int>>("clickedItems");  // ItemIDs raised by ItemClick
        QTest::newRow("outside the bars") << 3 << QList<int>{5} << QList<int>{-1} << QList<int>{};
        // Each assignment raises ItemClick, even when the column is already selected. A repeated
        // mouse press on the same bar doesn't, as pressesOnTheBars() shows.
        QTest::newRow("second bar, twice") << 3 << QList<int>{1, 1} << QList<int>{1, 1} << QList<int>{2, 2};
        QTest::newRow("none") << 3 << QList<int>{-1} << QList<int>{-1} << QList<int>{};
        QTest::newRow("no items") << 0 << QList<int>{0} << QList<int>{-1} << QList<int>{};
    }
    void assigningTheSelection() {
        QFETCH(int, bars);
        QFETCH(QList<int>, assigned);
        QFETCH(QList<int>, readBack);
        QFETCH(QList<int>, clickedItems);
        QList<double> values;
        for (int i = 0; i < bars; ++i) values.append(10 * (i + 1));
        AnimatedChart* c = chart(values);
        QList<int> raised;
        connect(c, &AnimatedChart::ItemClick, c, [&raised](clsChartItem* i) { raised.append(i->ItemID.toInt()); });
        for (int i = 0; i < assigned.size(); ++i) {
            c->setSelectedColumn(assigned[i]);
            // An index beyond the last bar reads back as -1: 5 with three bars, or 0 with none.
            QCOMPARE(c->SelectedColumn(), readBack[i]);
        }
        QCOMPARE(raised, clickedItems);
        // Assigning changes the selected column but not the drawn one; after a mouse press both
        // hold the same column.
        QCOMPARE(c->DrawnColumn(), -1);
    }

    // ---- what is drawn -------------------------------------------------------------------------

    // One item of 1234: axis top 1500, the bar reaches 1234 / 1500 of the plot (rows 102 to 344,
    // columns 57 to 544 on a 600 x 400 chart with margins 50, 55, 55, 55).
    void barHeightsFollowTheValues_data() {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("left to right") << Qt::LeftToRight;
        QTest::newRow("right to left") << Qt::RightToLeft;
    }
    void barHeightsFollowTheValues() {
        QFETCH(Qt::LayoutDirection, direction);
        // The largest value is 1234 in both directions, so the axis top is 1500 and one unit is
        // 4425 / 1500 = 2.95 twips. 1234 units are 3640 twips, which puts the top at (5175 - 3640)
        // / 15 = row 102; 617 units put it at row 224. The same columns are checked right to left,
        // so the chart must not mirror its bars.
        AnimatedChart* c = chart({1234, 617}, reportDesign(), direction);
        const QImage shown = c->grab().toImage();
        const QImage pic = c->picture();
        // Axis top 1500: 2.95 twips per unit.
        QCOMPARE(c->YScale(), (6000.0 - 1575) / 1500);
        // First bar: columns 57 .. 299, top row 102 (dark edge of pair 0); second: 302 .., top 224 (pair 1).
        for (const QImage& img : {shown, pic}) {
            // Column 170 lies inside the first bar and column 420 inside the second. The checks
            // take the edge row itself, the row above it, the bar's body, and a row under the base
            // line at 345.
            QCOMPARE(img.pixel(170, 102), qRgb(30, 155, 230));
            QVERIFY(!isPair0(img.pixel(170, 101)));
            QVERIFY(isPair0(img.pixel(170, 250)));
            QVERIFY(isPair0(img.pixel(170, 344)));
            QVERIFY(!isPair0(img.pixel(170, 346)));
            QCOMPARE(img.pixel(420, 224), qRgb(129, 0, 0));
            QVERIFY(img.pixel(420, 222) != qRgb(129, 0, 0));
        }
        // The bars stand on the base line, 2 pixels apart.
        QVERIFY(!isPair0(pic.pixel(300, 300)));
    }

    void themeColours_data() {
        QTest::addColumn<int>("theme");
        QTest::addColumn<QRgb>("top");
        QTest::addColumn<QRgb>("line");  // the value axis line left of the plot
        QTest::addColumn<QRgb>("legendTop");
        QTest::newRow("deep blue") << 0 << qRgb(0, 3, 102) << qRgb(0, 129, 199) << qRgb(0, 100, 202);
        QTest::newRow("light blue") << 1 << qRgb(158, 190, 230) << qRgb(141, 178, 227) << qRgb(185, 210, 239);
        QTest::newRow("black") << 2 << qRgb(0, 0, 0) << qRgb(40, 40, 40) << qRgb(75, 75, 75);
        QTest::newRow("no theme") << 3 << toQRgb(TranslateColor(0x80000005)) << qRgb(0, 0, 0)
                                  << toQRgb(TranslateColor(0x80000005));
    }
    void themeColours() {
        QFETCH(int, theme);
        QFETCH(QRgb, top);
        QFETCH(QRgb, line);
        QFETCH(QRgb, legendTop);
        QVariantMap design = reportDesign();
        design.insert("ActiveTheme", theme);
        AnimatedChart* c = chart({40}, design);
        const QImage pic = c->picture();
        // Column 2 of row 0 lies outside the plot, so only the background is sampled there.
        QCOMPARE(pic.pixel(2, 0), top);
        // The axis line: one pixel just left of the plot, from the top margin down to the base line.
        QCOMPARE(pic.pixel(54, 200), line);
        QCOMPARE(c->picLegend->image.pixel(3, 0), legendTop);
        // Without a theme the background is one flat colour, so the bottom row has to equal the
        // top one.
        if (theme == 3) QCOMPARE(pic.pixel(2, 399), top);
    }

    // Eleven lines of axis top 100: the spaces above lines 2, 4, 6, 8 and 10 are shaded; the
    // space above line 1 is not (theme 0: bands RGB(0, 54, 144) .. RGB(0, 59, 149)).
    void shadedBands() {
        // With no items MaxY stays at the design's 100, which gives steps of 10 and eleven lines.
        AnimatedChart* c = chart({});
        const QImage pic = c->picture();
        // Lines every 4425 / 10 twips = 29.5 px up from the base line at row 345.
        auto band = [&pic](int row) {
            const QRgb p = pic.pixel(300, row);
            return qRed(p) == 0 && qGreen(p) >= 54 && qGreen(p) <= 59 && qBlue(p) >= 144 && qBlue(p) <= 149;
        };
        QVERIFY(!band(330));  // between lines 1 and 2
        QVERIFY(band(300));   // between lines 2 and 3
        QVERIFY(!band(270));  // between lines 3 and 4
        QVERIFY(band(241));   // between lines 4 and 5
        QVERIFY(band(64));    // between lines 10 and 11
    }

    // The band above line 2 (rows 285 to 315) in each theme's gradients, from its lower edge up.
    void bandColours_data() {
        QTest::addColumn<int>("theme");
        QTest::addColumn<int>("row");
        QTest::addColumn<QColor>("low");
        QTest::addColumn<QColor>("high");
        // Each row is chosen to land in one part of its theme's gradient: the band spans rows 286
        // to 315, so 310 is near its lower edge and 287 near its upper one.
        QTest::newRow("0") << 0 << 300 << QColor(0, 54, 144) << QColor(0, 59, 149);
        QTest::newRow("1 lower half") << 1 << 310 << QColor(201, 224, 255) << QColor(227, 239, 255);
        QTest::newRow("1 upper half") << 1 << 292 << QColor(183, 214, 255) << QColor(190, 218, 255);
        QTest::newRow("2 lower part") << 2 << 310 << QColor(58, 61, 69) << QColor(66, 70, 81);
        QTest::newRow("2 middle part") << 2 << 295 << QColor(46, 47, 47) << QColor(59, 59, 59);
        QTest::newRow("2 upper part") << 2 << 287 << QColor(68, 68, 68) << QColor(75, 75, 75);
    }
    void bandColours() {
        QFETCH(int, theme);
        QFETCH(int, row);
        QFETCH(QColor, low);
        QFETCH(QColor, high);
        QVariantMap design = reportDesign();
        design.insert("ActiveTheme", theme);
        const QRgb p = chart({}, design)->picture().pixel(300, row);
        // Every channel is tested against its own limits, so low must not exceed high in red,
        // green or blue. The message prints the colour found.
        QVERIFY2(qRed(p) >= low.red() && qRed(p) <= high.red() && qGreen(p) >= low.green() &&
                     qGreen(p) <= high.green() && qBlue(p) >= low.blue() && qBlue(p) <= high.blue(),
                 qPrintable(QStringLiteral("%1,%2,%3").arg(qRed(p)).arg(qGreen(p)).arg(qBlue(p))));
    }

    void legendEntries_data() {
        QTest::addColumn<bool>("colorBars");
        QTest::addColumn<QRgb>("barDark");
        QTest::addColumn<QRgb>("boxDark");
        QTest::newRow("own colours") << true << qRgb(30, 155, 230) << qRgb(30, 155, 230);
        // With uColorBars off the bars turn green, but the legend boxes don't: they take the dark
        // shade that the second bar has in barHeightsFollowTheValues().
        QTest::newRow("all green") << false << qRgb(0, 122, 0) << qRgb(129, 0, 0);
    }
    void legendEntries() {
        QFETCH(bool, colorBars);
        QFETCH(QRgb, barDark);
        QFETCH(QRgb, boxDark);
        QVariantMap design = reportDesign();
        design.insert("uColorBars", colorBars);
        AnimatedChart* c = chart({100}, design);
        // Drops the item that chart() added, because this test needs its own ids and captions.
        c->Clear();
        c->AddItem(item(1, 100, QStringLiteral("2026"), QStringLiteral("مبيعات عام 2026")));
        c->AddItem(item(11, 50, QStringLiteral("2025"), QStringLiteral("a caption of eighteen")));
        c->Refresh();
        QCOMPARE(c->legendCount(), 2);
        QCOMPARE(c->lblDescription(0)->text(), QStringLiteral("مبيعات عام 2026"));
        // The 21-character caption is cut to its first 15 characters plus two dots, and the tool
        // tip keeps it whole. The Arabic caption above is exactly 15 characters long and stays
        // uncut.
        QCOMPARE(c->lblDescription(1)->text(), QStringLiteral("a caption of ei.."));
        QCOMPARE(c->lblDescription(1)->toolTip(), QStringLiteral("a caption of eighteen"));
        QCOMPARE(c->Box(0)->image.pixel(8, 0), boxDark);
        // "11" takes pair 0 like "1".
        QCOMPARE(c->Box(1)->image.pixel(8, 0), boxDark);
        QCOMPARE(c->picture().pixel(170, 50), barDark);
        QCOMPARE(c->Box(1)->y(), c->Box(0)->y() + 26);
        // Two entries: (16 + 10) px x 2 - 1 twip + 10 px.
        QCOMPARE(c->picContainer->height(), 62);
        QVERIFY(c->vsbContainer->isHidden());
    }

    // ---- mouse ---------------------------------------------------------------------------------

    void pressesOnTheBars_data() {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<QList<QPoint>>("presses");
        QTest::addColumn<QList<int>>("clicked");
        QTest::addColumn<int>("mouseDowns");
        QTest::addColumn<int>("selected");
        // Both directions expect the same results at the same points, so hit testing must not be
        // mirrored in a right-to-left window.
        for (Qt::LayoutDirection d : {Qt::LeftToRight, Qt::RightToLeft}) {
            const char* dir = d == Qt::LeftToRight ? "ltr" : "rtl";
            // Bars of 100, 50 and 80 in slots of 2450 twips from x = 825; tops at rows 50, 197, 109.
            QTest::addRow("%s above the second bar", dir) << d << QList<QPoint>{{300, 100}} << QList<int>{} << 1 << -1;
            // Pixel 300 is 4500 twips, and (4500 - 825) / 2450 = 1.5, which is column 1 and so
            // item 2. Row 300 is below that bar's top at row 197, so the press hits the bar.
            QTest::addRow("%s on the second bar", dir) << d << QList<QPoint>{{300, 300}} << QList<int>{2} << 1 << 1;
            // The slots end at 825 + 3 x 2450 = 8175 twips, pixel 545. A press to the right of
            // that raises nothing at all, not even MouseDown.
            QTest::addRow("%s right of the last slot", dir) << d << QList<QPoint>{{552, 300}} << QList<int>{} << 0 << -1;
            // A press left of the plot counts for the first bar, unlike one to the right of the
            // last slot.
            QTest::addRow("%s left of the plot", dir) << d << QList<QPoint>{{40, 300}} << QList<int>{1} << 1 << 0;
            QTest::addRow("%s below the base line", dir) << d << QList<QPoint>{{300, 350}} << QList<int>{} << 1 << -1;
            // The second press raises MouseDown again but no second ItemClick, since the bar is
            // already selected.
            QTest::addRow("%s same bar twice", dir) << d << QList<QPoint>{{450, 300}, {460, 320}} << QList<int>{3} << 2 << 2;
            QTest::addRow("%s two bars", dir) << d << QList<QPoint>{{450, 300}, {100, 320}} << QList<int>{3, 1} << 2 << 0;
        }
    }
    void pressesOnTheBars() {
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(QList<QPoint>, presses);
        QFETCH(QList<int>, clicked);
        QFETCH(int, mouseDowns);
        QFETCH(int, selected);
        AnimatedChart* c = chart({100, 50, 80}, reportDesign(), direction);
        QList<int> raised;
        connect(c, &AnimatedChart::ItemClick, c, [&raised](clsChartItem* i) { raised.append(i->ItemID.toInt()); });
        Downs downs(c);
        for (const QPoint& at : presses) QTest::mouseClick(c, Qt::LeftButton, {}, at);
        QCOMPARE(raised, clicked);
        QCOMPARE(downs.size(), mouseDowns);
        QCOMPARE(c->SelectedColumn(), selected);
        if (selected >= 0) {
            QCOMPARE(c->DrawnColumn(), selected);
            // The selected bar in the selection colours, its information label centred under it.
            const double left = selected * 2450 + 825 + 30;
            // For the second bar: left is 2450 + 825 + 30 = 3305 twips, pixel 220, and 20 more
            // pixels land inside the bar. Its top, 2962.5 twips, gives row 198 after rounding.
            QCOMPARE(c->picture().pixel(int(left / 15) + 20, int(c->BarTops().at(selected) / 15 + 0.5)), qRgb(244, 192, 51));
            QVERIFY(c->lblInfo->isVisible());
            QCOMPARE(c->lblInfo->y(), 346);
            // The bar is 2420 twips wide, the slot less 30, so the second bar's centre is (3305 +
            // 1210) / 15 = pixel 301.
            QCOMPARE(c->lblInfo->x() + c->lblInfo->width() / 2, qRound((left + 2420 / 2.0) / 15));
            QVERIFY(c->lblInfo->text().startsWith(QStringLiteral("Item: x%1\nValue: ").arg(selected + 1)));
        }
    }

    void hotTracking() {
        QVariantMap design = reportDesign();
        design.insert("uHotTracking", true);
        AnimatedChart* c = chart({100, 50, 80}, design);
        QSignalSpy clicks(c, &AnimatedChart::ItemClick);
        QTest::mouseMove(c, QPoint(100, 300));
        // Waits for the value because the move may be delivered through the event loop and not
        // within the call.
        QTRY_COMPARE(c->SelectedColumn(), 0);
        QTest::mouseMove(c, QPoint(450, 300));
        QTRY_COMPARE(c->SelectedColumn(), 2);
        QCOMPARE(c->DrawnColumn(), 2);
        QTest::mouseMove(c, QPoint(450, 60));  // above the third bar
        QTRY_COMPARE(c->SelectedColumn(), -1);
        QCOMPARE(c->DrawnColumn(), -1);
        // Selects the third bar again, so that the sideways move that follows has a selection to
        // keep.
        QTest::mouseMove(c, QPoint(450, 300));
        QTRY_COMPARE(c->SelectedColumn(), 2);
        QTest::mouseMove(c, QPoint(560, 300));  // sideways past the last slot
        // Leaving a bar upwards clears the selection, but leaving past the last slot keeps it.
        QCOMPARE(c->SelectedColumn(), 2);
        QCOMPARE(clicks.size(), 0);
    }

    void contextMenu_data() {
        QTest::addColumn<bool>("selectable");
        QTest::newRow("selectable") << true;
        QTest::newRow("not selectable") << false;
    }
    void contextMenu() {
        QFETCH(bool, selectable);
        QVariantMap design = reportDesign();
        design.insert("uSelectable", selectable);
        AnimatedChart* c = chart({100}, design);
        Downs downs(c);
        QTest::mousePress(c, Qt::RightButton, {}, QPoint(200, 200));
        // The press has to return while the menu is open, so the menu must not block; a blocking
        // one would hold the test at the line above.
        QTRY_VERIFY(c->mnuMain->isVisible());
        QCOMPARE(c->mnuSelectionInfo->isVisible(), selectable);
        QStringList captions;
        for (QAction* a : c->mnuMain->actions())
            if (a->isVisible()) captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
        // The expected list is built in menu order. Only the selection entry depends on
        // uSelectable, and hidden actions are skipped when the captions are collected.
        QStringList expected{"Save &As", "&Copy", "-"};
        if (selectable) expected << "Selection &Information";
        expected << "Auto &Move Information" << "&Display Legend";
        QCOMPARE(captions, expected);
        c->mnuMain->hide();
        QTest::mouseRelease(c, Qt::RightButton, {}, QPoint(200, 200));
        QCOMPARE(downs.size(), 1);
        QCOMPARE(downs.buttons, QList<int>{2});

        // "Selection Information" turns the label's property off and on.
        c->mnuSelectionInfo->trigger();
        QCOMPARE(c->SelectionInformation(), false);
        c->mnuSelectionInfo->trigger();
        QCOMPARE(c->SelectionInformation(), true);
    }

    // ---- copy and save -------------------------------------------------------------------------

    void editCopy() {
        AnimatedChart* c = chart({100, 60});
        // Emptied first, so an image left by an earlier test can't satisfy the comparison.
        QApplication::clipboard()->clear();
        c->mnuEditCopy->trigger();
        const QImage copied = QApplication::clipboard()->image();
        QCOMPARE(copied.size(), QSize(600, 400));
        // Images of different formats never compare equal, so both are brought to one format and
        // only the picture decides.
        QCOMPARE(copied.convertToFormat(QImage::Format_RGB32), c->picture().convertToFormat(QImage::Format_RGB32));
    }

    void saveAs_data() {
        QTest::addColumn<QString>("chosen");  // relative to a fresh folder; empty: cancelled
        QTest::addColumn<QString>("written");
        QTest::newRow("named") << "chart.bmp" << "chart.bmp";
        QTest::newRow("without extension") << "chart" << "chart.bmp";
        QTest::newRow("cancelled") << "" << "";
    }
    void saveAs() {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        test::ScopedTestPlatform platform;
        QTemporaryDir dir;
        AnimatedChart* c = chart({100, 60});
        // No path is queued for the cancelled row, which is how the test platform is told that the
        // dialog was dismissed. The other rows queue the one path that the dialog will return.
        if (!chosen.isEmpty()) platform->chosenPaths.push_back(dir.filePath(chosen));
        c->mnuSaveAs->trigger();
        QCOMPARE(platform->dialogs.size(), 1);
        QCOMPARE(platform->dialogs.first().proposedName, QStringLiteral("ActiveChart.bmp"));
        QVERIFY(platform->dialogs.first().filter.contains(QStringLiteral("*.bmp")));
        if (written.isEmpty()) {
            // The dialog was still asked for once, as checked above, but nothing may be written to
            // the folder.
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 0);
            return;
        }
        QImage back(dir.filePath(written), "BMP");
        QCOMPARE(back.size(), QSize(600, 400));
        QCOMPARE(back.pixel(170, 200), c->picture().pixel(170, 200));
        QVERIFY(platform->messages.isEmpty());
    }

    void saveIntoAMissingFolderSaysSo() {
        test::ScopedTestPlatform platform;
        QTemporaryDir dir;
        AnimatedChart* c = chart({100});
        // The folder "gone" is never created, so writing has to fail. The user gets exactly one
        // message, and neither folder nor file may appear.
        platform->chosenPaths.push_back(dir.filePath(QStringLiteral("gone/chart.bmp")));
        c->mnuSaveAs->trigger();
        QCOMPARE(platform->messages.size(), 1);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("gone/chart.bmp"))));
    }

    // ---- the legend panel ----------------------------------------------------------------------

    void slidingLegend() {
        AnimatedChart* c = chart({100, 50});
        QCOMPARE(c->picLegend->x(), 594);
        QCOMPARE(c->lblSlider->text(), QString(QChar(171)));
        QTest::mouseClick(c->lblSlider, Qt::LeftButton);
        QVERIFY(c->LegendVisible());
        QVERIFY(c->mnuViewLegend->isChecked());
        // The open panel takes 142 px, and the right margin grows by the same amount so that the
        // bars make room for it.
        QCOMPARE(c->MarginRight(), 55.0 + 142);
        QCOMPARE(c->picLegend->x(), 600 - 142 + 1);
        QCOMPARE(c->lblSlider->text(), QString(QChar(187)));
        QVERIFY(c->picContainer->isVisible());
        // The plot is narrower by the panel: two slots of (600 - 55 - 197) px.
        QCOMPARE(c->BarSlotWidth(), (9000.0 - 825 - 825 - 2130) / 2);
        QTest::mousePress(c->picLegend, Qt::RightButton, {}, QPoint(60, 300));
        QTRY_VERIFY(c->mnuLegend->isVisible());
        c->mnuLegend->hide();
        QTest::mouseRelease(c->picLegend, Qt::RightButton, {}, QPoint(60, 300));
        // Hiding by the panel's own menu must undo all that opening did: flag, margin and
        // position. The chart menu's entry then opens it again, so the three controls work on one
        // state.
        c->mnuLegendHide->trigger();
        QVERIFY(!c->LegendVisible());
        QCOMPARE(c->MarginRight(), 55.0);
        QCOMPARE(c->picLegend->x(), 594);
        c->mnuViewLegend->trigger();
        QVERIFY(c->LegendVisible());
        QCOMPARE(c->MarginRight(), 55.0 + 142);
    }

    void scrollingLegendAndEntryClicks() {
        QList<double> values;
        for (int i = 0; i < 20; ++i) values.append(5 + i);
        AnimatedChart* c = chart(values);
        QSignalSpy clicks(c, &AnimatedChart::ItemClick);
        QTest::mouseClick(c->lblSlider, Qt::LeftButton);
        // 20 entries: (26 px x 20 x 15 - 1 + 150) twips = 530 px in a panel of 400.
        QCOMPARE(c->picContainer->height(), 530);
        QVERIFY(c->vsbContainer->isVisible());
        // The container is 530 px high and the panel 400, so the range is the 130 px that don't
        // fit, and scrolling moves the container up by the bar's value.
        QCOMPARE(c->vsbContainer->maximum(), 130);
        c->vsbContainer->setValue(130);
        QCOMPARE(c->picContainer->y(), -130);
        c->vsbContainer->setValue(50);
        QTest::mouseClick(c->lblDescription(15), Qt::LeftButton);
        QCOMPARE(c->SelectedColumn(), 15);
        QCOMPARE(c->DrawnColumn(), 15);
        // Selecting from the legend must not scroll the list away under the mouse, and it raises
        // no ItemClick, unlike a press on the bar.
        QCOMPARE(c->vsbContainer->value(), 50);
        QCOMPARE(clicks.size(), 0);
        QCOMPARE(c->Box(15)->image.pixel(8, 0), qRgb(250, 197, 12));  // pair 9
        // The selected entry is framed in white.
        QCOMPARE(c->picContainer->image.pixel(0, c->Box(15)->y()), qRgb(255, 255, 255));
        // A resize keeps the entries and the scroll bar.
        c->resize(620, 380);
        QCOMPARE(c->legendCount(), 20);
        QVERIFY(c->vsbContainer->isVisible());

        // With selection turned off, a legend click is ignored and the earlier selection stays.
        c->setSelectable(false);
        QTest::mouseClick(c->lblDescription(3), Qt::LeftButton);
        QCOMPARE(c->SelectedColumn(), 15);
    }

    // ---- the information label -----------------------------------------------------------------

    void draggingTheInformationLabel() {
        AnimatedChart* c = chart({100, 50, 80});
        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(300, 300));
        QVERIFY(c->lblInfo->isVisible());
        const QPoint automatic = c->lblInfo->pos();
        // The press alone already fixes the label and unchecks the automatic placing, before any
        // movement.
        QTest::mousePress(c->lblInfo, Qt::LeftButton, {}, QPoint(5, 6));
        QCOMPARE(c->infoTag(), QStringLiteral("Fix"));
        QVERIFY(!c->mnuAutoMoveInfo->isChecked());
        // mouseRelease() wants a point inside the label, so the chart point (200, 150) is mapped
        // first. The label keeps the grip point under the mouse: 200 - 5 = 195 and 150 - 6 = 144.
        QTest::mouseRelease(c->lblInfo, Qt::LeftButton, {}, c->lblInfo->mapFrom(c, QPoint(200, 150)));
        QCOMPARE(c->lblInfo->pos(), QPoint(195, 144));
        c->Refresh();
        QCOMPARE(c->lblInfo->pos(), QPoint(195, 144));
        // A double click hides the label and clears the "Fix" mark; the next drawing shows it
        // again at the automatic place.
        QTest::mouseDClick(c->lblInfo, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(c->lblInfo->isHidden());
        QCOMPARE(c->infoTag(), QString());
        c->Refresh();
        QVERIFY(c->lblInfo->isVisible());
        QCOMPARE(c->lblInfo->pos(), automatic);
        // Unchecking "Auto Move Information" fixes it as well.
        c->mnuAutoMoveInfo->setChecked(true);
        c->mnuAutoMoveInfo->trigger();
        QCOMPARE(c->infoTag(), QStringLiteral("Fix"));
    }

    // ---- the growth animation ------------------------------------------------------------------

    void growth() {
        AnimatedChart* c = chart({1234}, reportDesign(), Qt::LeftToRight, false);
        QVERIFY(c->tmrStart.isActive());
        QCOMPARE(c->tmrStart.interval(), 100);
        QCOMPARE(c->tmrAnimate.interval(), 10);
        // The test drives the start tick and the growth's ticks itself.
        c->tmrStart_Timer();
        // Stopped because the simulated clicks below may run the event loop, and stray ticks would
        // upset the count of steps.
        c->tmrAnimate.stop();
        QVERIFY(c->isAnimating());
        QVERIFY(!c->AnimationDone());
        QCOMPARE(c->BarFrames().size(), 1);
        // There is one text per bar, with its fields joined by '|'; the code that steps the growth
        // and this check must agree on six of them.
        QCOMPARE(c->BarFrames().first().split('|').size(), 6);
        // Step 1: 24 of the bar's 243 rows, standing on the base line.
        QVERIFY(isPair0(c->picture().pixel(300, 330)));
        QVERIFY(!isPair0(c->picture().pixel(300, 310)));
        // Input is ignored while the bars grow.
        Downs downs(c);
        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(300, 330));
        QCOMPARE(downs.size(), 0);
        QCOMPARE(c->SelectedColumn(), -1);
        // 7 ticks here, 62 below and one last make 70. After 69 the bar is nearly full but still
        // counts as growing; the 70th ends the animation.
        for (int t = 0; t < 7; ++t) c->tmrAnimate_Timer();
        QVERIFY(isPair0(c->picture().pixel(300, 300)));
        QVERIFY(!isPair0(c->picture().pixel(300, 290)));
        for (int t = 0; t < 62; ++t) c->tmrAnimate_Timer();
        QVERIFY(c->isAnimating());
        QVERIFY(isPair0(c->picture().pixel(300, 104)));
        c->tmrAnimate_Timer();
        QVERIFY(!c->isAnimating());
        QVERIFY(c->AnimationDone());
        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(300, 330));
        QCOMPARE(downs.size(), 1);
        QCOMPARE(c->SelectedColumn(), 0);
        // Shown again, the chart arms its start timer again and the bars grow once more.
        c->hide();
        // The chart arms its timer on every show, so hiding a window and showing it again replays
        // the growth and ignores input meanwhile.
        c->show();
        QVERIFY(c->tmrStart.isActive());
        c->tmrStart_Timer();
        QVERIFY(c->isAnimating());
    }

    void growthRunsOnItsTimers() {
        AnimatedChart* c = chart({1234}, reportDesign(), Qt::LeftToRight, false);
        QTRY_VERIFY(c->isAnimating());
        // At the set intervals the growth takes about 100 + 70 x 10 = 800 ms, well within the five
        // seconds QTRY_VERIFY waits by default.
        QTRY_VERIFY(c->AnimationDone());
        QVERIFY(!c->isAnimating());
        QCOMPARE(c->grab().toImage().pixel(300, 102), qRgb(30, 155, 230));
    }

    void growthWithoutBarsEndsAtOnce() {
        AnimatedChart* c = chart({}, reportDesign(), Qt::LeftToRight, false);
        // With no bars to raise, the start tick itself has to mark the animation as done;
        // otherwise input would stay ignored on an empty chart.
        c->tmrStart_Timer();
        QVERIFY(!c->isAnimating());
        QVERIFY(c->AnimationDone());
    }

    void resizeBeforeTheGrowthOnlyMovesTheLegend() {
        AnimatedChart* c = chart({100}, reportDesign(), Qt::LeftToRight, false);
        c->resize(500, 300);
        // The closed panel keeps 6 px in view at the right edge: 500 - 6 = 494, as 600 - 6 = 594
        // at the usual size. No bar tops may exist before the start tick.
        QCOMPARE(c->picLegend->x(), 494);
        QCOMPARE(c->picLegend->height(), 300);
        QVERIFY(!c->barTopsExist());
    }
};

// Creates the QApplication that widgets and the clipboard need. The moc output is included after
// it because a class with Q_OBJECT in a .cpp file needs its generated code in the same unit.
QTEST_MAIN(TestBarChart)
#include "test_barchart.moc"
