/*
 * Builds a fixed sample window: a chart with four items on the left, and a gradient panel above a
 * border panel on the right. All the work is done in the constructor, and the three public
 * pointers give access to the widgets afterwards. Those widgets are children of the window, which
 * deletes them, so a holder of the pointers must not.
 */
#include "controls/ControlsDemoWindow.h"

#include <QLabel>

#include "controls/BarChart.h"
#include "controls/BorderPanel.h"
#include "controls/GradientPanel.h"

namespace tirvex {

ControlsDemoWindow::ControlsDemoWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ControlsDemoWindow"));
    // Child widgets inherit this direction, but the explicit geometries are not mirrored, so the
    // chart stays at the left edge.
    setLayoutDirection(Qt::RightToLeft);
    resize(900, 520);

    chart = new AnimatedChart(this);
    chart->setGeometry(0, 0, 560, 520);
    // The values the sales reports' designs hold.
    chart->applyProperties({{"uTopMargin", 750},          {"uBottomMargin", 825},   {"uLeftMargin", 825},
                            {"uRightMargin", 825},        {"uContentBorder", true}, {"uSelectable", true},
                            {"uHotTracking", false},      {"uSelectedColumn", -1},  {"uDisplayXAxis", true},
                            {"uDisplayYAxis", true},      {"uColorBars", true},     {"uIntersectMajor", 10},
                            {"uIntersectMinor", 2},       {"uMaxYValue", 100},      {"uDisplayDescript", true},
                            {"BackColor", -2147483643},   {"ForeColor", 16777215},  {"ActiveTheme", 0}});
    chart->setChartTitle(QStringLiteral("استعلام عن دور صنف"));
    chart->setChartSubTitle(QStringLiteral("دورة صنف"));
    const QString kinds[4] = {QStringLiteral("المشتريات"), QStringLiteral("مرتجع المشتريات"), QStringLiteral("المبيعات"),
                              QStringLiteral("مرتجع المبيعات")};
    const QString quantities[4] = {QStringLiteral("الكمية بالمشتريات"), QStringLiteral("الكمية بمرتجع المشتريات"),
                                   QStringLiteral("الكمية بالمبيعات"), QStringLiteral("الكمية بمرتجع المبيعات")};
    const double values[4] = {120, 8, 95, 3};
    for (int i = 0; i < 4; ++i) {
        // A new item on each pass, because the chart is handed a shared pointer; reusing one
        // object would let later values overwrite earlier ones.
        auto item = std::make_shared<clsChartItem>();
        // Identifiers count from 1, while the arrays count from 0.
        item->ItemID = QString::number(i + 1);
        item->XAxisDescription = kinds[i];
        item->SelectedDescription = quantities[i];
        item->Value = values[i];
        chart->AddItem(item);
    }

    gradientPanel = new GradientPanel(this);
    gradientPanel->setGeometry(580, 10, 300, 260);
    gradientPanel->setCaption(QStringLiteral("نصائح هامة لك"));
    gradientPanel->setCaptionAlignment(1);
    auto* tip = new QLabel(QStringLiteral("حدد التاريخ و اضغط بحث"), gradientPanel);
    // Relative to the gradient panel: (10, 40) in it is (590, 50) in the window.
    tip->setGeometry(10, 40, 280, 20);

    borderPanel = new BorderPanel(this);
    // Starts 20 pixels below the gradient panel, which ends at row 270.
    borderPanel->setGeometry(580, 290, 300, 200);
}

}  // namespace tirvex
