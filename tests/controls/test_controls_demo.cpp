// The demonstration window holds the chart and both containers as a host window will.
#include <QLabel>
#include <QTest>

#include "controls/BarChart.h"
#include "controls/BorderPanel.h"
#include "controls/ControlsDemoWindow.h"
#include "controls/GradientPanel.h"

using namespace tirvex;

class TestControlsDemo : public QObject {
    Q_OBJECT

private slots:
    void hostsTheControls() {
        ControlsDemoWindow w;
        w.show();
        // The titles' redraws ran before any item was added; the bars grow after the start tick.
        QVERIFY(w.chart->tmrStart.isActive());
        QTRY_VERIFY(!w.chart->tmrStart.isActive());
        QTRY_VERIFY(w.chart->AnimationDone());
        QCOMPARE(w.chart->Items().size(), 4);
        QCOMPARE(w.chart->legendCount(), 4);
        QCOMPARE(w.chart->lblDescription(1)->text(), QStringLiteral("الكمية بمرتجع ا.."));
        QCOMPARE(w.chart->ChartTitle(), QStringLiteral("استعلام عن دور صنف"));
        // The largest item, 120, is drawn on an axis of 150.
        QCOMPARE(w.chart->IntersectMajor(), 15.0);
        QCOMPARE(w.gradientPanel->Caption(), QStringLiteral("نصائح هامة لك"));
        w.gradientPanel->CollapseContainer();
        QCOMPARE(w.gradientPanel->height(), 25);
        QCOMPARE(w.borderPanel->bri2(), QRect(3, 3, 294, 194));
    }
};

QTEST_MAIN(TestControlsDemo)
#include "test_controls_demo.moc"
