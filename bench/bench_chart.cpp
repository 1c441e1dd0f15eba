// One redraw of the bar chart with 500 items (legend shown and hidden) and one redraw of a
// 640 x 640 gradient container, as a frame budget of 16 ms must hold them.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "BenchMain.h"
#include "controls/BarChart.h"
#include "controls/ControlsDemoWindow.h"
#include "controls/GradientPanel.h"

using namespace tirvex;

namespace {

// Times redraws of a filled bar chart, of a gradient panel and of the whole controls demo window.
// Each benchmark builds and shows its window, then lets Qt handle pending events before the timed
// loop, so setup is not measured. The chart is a child of the window member, which deletes it.
struct ChartWindow {
    QWidget window;
    AnimatedChart* chart;
    explicit ChartWindow(int items, bool legend) {
        window.resize(1300, 700);
        chart = new AnimatedChart(&window);
        chart->setGeometry(0, 0, 1280, 680);
        chart->applyProperties({{"uTopMargin", 750}, {"uBottomMargin", 825}, {"uLeftMargin", 825},
                                {"uRightMargin", 825}, {"uContentBorder", true}, {"uSelectable", true},
                                {"uColorBars", true}, {"uDisplayXAxis", true}, {"uDisplayYAxis", true},
                                {"uDisplayDescript", true}, {"uMaxYValue", 100}, {"ForeColor", 16777215}});
        for (int i = 0; i < items; ++i) {
            auto item = std::make_shared<clsChartItem>();
            item->ItemID = QString::number(i + 1);
            // Spreads the bar heights over 100 to 999: item 0 gets 100, item 1 gets 137, and item
            // 25 wraps to 125.
            item->Value = 100 + (i * 37) % 900;
            item->XAxisDescription = QString::number(2000 + i);
            item->SelectedDescription = QStringLiteral("مبيعات عام %1").arg(2000 + i);
            chart->AddItem(item);
        }
        window.show();
        QCoreApplication::processEvents();
        // Steps the animation by hand to its end, so the timed redraws all show the same finished
        // bars.
        chart->tmrStart_Timer();
        while (chart->isAnimating()) chart->tmrAnimate_Timer();
        if (legend) chart->ShowLegend(false);
        chart->setSelectedColumn(250);
    }
};

void BM_Chart500(benchmark::State& state) {
    ChartWindow w(500, state.range(0) != 0);
    for (auto _ : state) {
        w.chart->Refresh();
        benchmark::DoNotOptimize(w.chart->picture().constBits());
    }
}
// Argument 0 leaves out the ShowLegend call and 1 makes it.
BENCHMARK(BM_Chart500)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Panel640(benchmark::State& state) {
    QWidget window;
    window.resize(700, 700);
    auto* panel = new GradientPanel(&window);
    panel->setGeometry(0, 0, 640, 640);
    panel->setCaption(QStringLiteral("جدول المصروفات"));
    panel->setCurveTopLeft(10);
    window.show();
    QCoreApplication::processEvents();
    float angle = 0;
    for (auto _ : state) {
        // Each write redraws the whole panel.
        panel->setBackAngle(angle);
        // A new angle on every pass keeps each write a real change. The angle climbs by 7 to 357,
        // then 364, and restarts at 0.
        angle = angle >= 359 ? 0 : angle + 7;
        benchmark::DoNotOptimize(panel->hDC().constBits());
    }
}
BENCHMARK(BM_Panel640)->Unit(benchmark::kMillisecond);

void BM_DemoWindowPaint(benchmark::State& state) {
    ControlsDemoWindow demo;
    demo.show();
    QCoreApplication::processEvents();
    // grab() renders the window and its children into a new pixmap, so that allocation is timed
    // too.
    for (auto _ : state) benchmark::DoNotOptimize(demo.grab());
}
BENCHMARK(BM_DemoWindowPaint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return tirvex::bench::runBenchmarks(argc, argv); }
