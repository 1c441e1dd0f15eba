#pragma once

#include <QWidget>

namespace tirvex {

class AnimatedChart;
class BorderPanel;
class GradientPanel;

// A window that shows the chart and the two containers as a report window would hold them.
// Only the tests and the benchmarks open it, until a host window is built.
class ControlsDemoWindow : public QWidget {
    Q_OBJECT
public:
    explicit ControlsDemoWindow(QWidget* parent = nullptr);

    AnimatedChart* chart = nullptr;
    GradientPanel* gradientPanel = nullptr;
    BorderPanel* borderPanel = nullptr;
};

}  // namespace tirvex
