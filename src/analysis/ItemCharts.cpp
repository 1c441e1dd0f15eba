/*
 * Builds two bar chart windows on one shared chart setup: the movement totals of an item, and the
 * net sales of three years. Each constructor shapes the window and creates the chart; Form_Load
 * then reads the database and adds the titles and bars. The movement chart takes its bars from the
 * ProMove table, so that table has to be built beforehand, while the yearly chart computes its
 * sums directly from sales and sales returns.
 */
#include "analysis/ItemCharts.h"

#include "analysis/ItemReportStore.h"
#include "analysis/ProMoveFrm.h"
#include "controls/BarChart.h"
#include "controls/FormBehaviour.h"
#include "controls/FormParts.h"
#include "core/Currency.h"
#include "database/Database.h"
#include "core/Guarded.h"
#include "core/Session.h"
#include "core/Platform.h"
#include "documents/DocumentList.h"

#include <QComboBox>
#include <QDateEdit>

namespace tirvex {

namespace {

// The designed settings both chart windows keep (margins in twips: 750 top, 825 elsewhere).
AnimatedChart* MakeReportChart(QWidget* window) {
    auto* chart = new AnimatedChart(window);
    chart->setObjectName(QStringLiteral("ActiveChart1"));
    chart->setMarginTop(750 / AnimatedChart::kTwips);
    chart->setMarginBottom(825 / AnimatedChart::kTwips);
    chart->setMarginLeft(825 / AnimatedChart::kTwips);
    chart->setMarginRight(825 / AnimatedChart::kTwips);
    chart->setContentBorder(true);
    chart->setSelectable(true);
    chart->setHotTracking(false);
    chart->setSelectedColumn(-1);
    chart->setDisplayXAxis(true);
    chart->setDisplayYAxis(true);
    chart->setColorBars(true);
    chart->setIntersectMajor(10);
    chart->setIntersectMinor(2);
    chart->setMaxY(100);
    chart->setSelectionInformation(true);
    chart->setAxisLabelX(QString());
    chart->setAxisLabelY(QString());
    chart->setBackColor(systemColor(5));  // window background
    chart->setForeColor(oleRgb(255, 255, 255));
    chart->setActiveTheme(0);
    // The chart takes the window's size at this moment, so shapeChartWindow has to run first.
    // Later changes of size are followed in resizeEvent.
    chart->setGeometry(window->rect());
    return chart;
}

// The selected text describes the bar when it is picked, while the axis text labels it on the X
// axis. The chart gets a shared pointer, so the item can outlive this call.
void addBar(AnimatedChart* chart, int id, double value, const QString& selected, const QString& axis) {
    auto item = std::make_shared<clsChartItem>();
    item->ItemID = QString::number(id);
    item->Value = value;
    item->SelectedDescription = selected;
    item->XAxisDescription = axis;
    chart->AddItem(item);
}

void shapeChartWindow(QWidget* window, const char* name, const QString& caption, int width, int height) {
    window->setObjectName(QLatin1String(name));
    window->setWindowTitle(caption);
    window->setLayoutDirection(Qt::RightToLeft);
    window->resize(twips(width), twips(height));
}

}  // namespace

// Returns count in the year they were made, not in the year of the sale, so a year with more
// returns than sales gives a negative result. TOTAL yields 0 rather than NULL over no rows, so a
// year without documents gives 0.
double YearNetSales(Database& db, int year) {
    // Day numbers are written as yyyymmdd: for 2024 the bounds are 20240101 and 20241231, both
    // included by BETWEEN.
    const int from = year * 10000 + 101;
    const int to = year * 10000 + 1231;
    // Each amount to the currency's four decimals before the sum, so the sums are exact.
    const Currency sales = Currency::fromUnits(
        db.scalar(QStringLiteral("SELECT TOTAL(CAST(ROUND(Pure_Amount * 10000) AS INTEGER)) AS TotalYearSales "
                                 "FROM Sell_Computer WHERE DateofSaleNo BETWEEN ? AND ?"),
                  {from, to})
            .toLongLong());
    const Currency returns = Currency::fromUnits(
        db.scalar(QStringLiteral("SELECT TOTAL(CAST(ROUND(TotalSum * 10000) AS INTEGER)) AS TotalInv "
                                 "FROM ReSComp_in WHERE DateNo_of_Purchase BETWEEN ? AND ?"),
                  {from, to})
            .toLongLong());
    return (sales - returns).toDouble();
}

// The window is resized before ActiveChart1 is set, yet resizeEvent uses that pointer unchecked.
// This works because Qt holds back the resize event of a hidden widget until it is about to be
// shown, so the window must not be shown before the chart exists.
frmTest::frmTest() {
    shapeChartWindow(this, "frmTest", QStringLiteral("مخطط بياني لدورة صنف"), 9840, 7800);
    ActiveChart1 = MakeReportChart(this);
    applyFormRules(this, {.closeUnloads = true});
}

void frmTest::Form_Load() {
    guarded([&] {
        QString item;
        QDate from;
        // Without a loaded ProMoveFrm the item and the date stay empty in the titles, but the bars
        // are still drawn from ProMove.
        if (auto* owner = forms().loaded<ProMoveFrm>()) {
            item = owner->Producttxt->currentText();
            from = owner->DTFrom->date();
        }
        ActiveChart1->setChartTitle(QStringLiteral("مخطط بياني لدورة الصنف : ") + item);
        ActiveChart1->setChartSubTitle(QStringLiteral("من تاريخ ") + from.toString(QStringLiteral("yyyy/MM/dd")));
        const MovementTotals totals = ReadMovementTotals(db());
        addBar(ActiveChart1, 1, totals.purchases, QStringLiteral("الكمية بالمشتريات"), QStringLiteral("المشتريات"));
        addBar(ActiveChart1, 2, totals.purchaseReturns, QStringLiteral("الكمية بمرتجع المشتريات"),
               QStringLiteral("مرتجع المشتريات"));
        addBar(ActiveChart1, 3, totals.sales, QStringLiteral("الكمية بالمبيعات"), QStringLiteral("المبيعات"));
        addBar(ActiveChart1, 4, totals.salesReturns, QStringLiteral("الكمية بمرتجع المبيعات"),
               QStringLiteral("مرتجع المبيعات"));
    });
}

// The chart is in no layout, so its geometry has to follow the window by hand.
void frmTest::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ActiveChart1->setGeometry(rect());
}

Last3Yearsfrm::Last3Yearsfrm() {
    shapeChartWindow(this, "Last3Yearsfrm", QStringLiteral("مخطط بياني للمبيعات في آخر ثلاث سنوات"), 9840, 7800);
    ActiveChart1 = MakeReportChart(this);
    applyFormRules(this, {.closeUnloads = true});
}

void Last3Yearsfrm::Form_Load() {
    guarded([&] {
        // The year comes from Platform, so the bars and the subtitle rest on the same date.
        const int year = Platform::instance().today().year();
        ActiveChart1->setChartTitle(QStringLiteral("مخطط بياني للمبيعات في آخر ثلاث سنوات"));
        ActiveChart1->setChartSubTitle(QStringLiteral("%1 , %2 , %3").arg(year).arg(year - 1).arg(year - 2));
        for (int b = 1; b <= 3; ++b) {
            // Bars run from the newest year back: in 2024, bars 1, 2 and 3 stand for 2024, 2023
            // and 2022. The current year's bar covers what has been entered so far.
            const int x = year - (b - 1);
            addBar(ActiveChart1, b, YearNetSales(db(), x), QStringLiteral("مبيعات عام ") + QString::number(x),
                   QString::number(x));
        }
    });
}

void Last3Yearsfrm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ActiveChart1->setGeometry(rect());
}

}  // namespace tirvex
