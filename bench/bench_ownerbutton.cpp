// One repaint of the owner-drawn button: the forms' main style at rest, hovered (its colours are
// recomputed twice per repaint) and pressed, the other styles, and the widget's own paint pass.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <memory>

#include "controls/OwnerButton.h"

using namespace tirvex;

namespace {

QImage icon16() {
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setBrush(QColor(40, 160, 40));
    p.drawEllipse(1, 1, 14, 14);
    return icon;
}

struct Form {
    QWidget window;
    OwnerButton* button;
    explicit Form(int type, int w = 150, int h = 33) {
        window.resize(300, 100);
        button = new OwnerButton(&window);
        button->setGeometry(10, 10, w, h);
        QFont font(QStringLiteral("Tahoma"));
        font.setPointSizeF(8.25);
        button->applyProperties({{"BTYPE", type}, {"TX", QString::fromUtf8("حفظ الفاتورة")}, {"COLTYPE", 2},
                                 {"BCOL", 0x80FFFF}, {"BCOLO", 0xFFFF}, {"FONT", font}, {"PICN", icon16()}});
        window.show();
        QCoreApplication::processEvents();
    }
};

void BM_RoundedGradientRest(benchmark::State& state) {
    Form form(3);
    for (auto _ : state) {
        form.button->DrawButton(0, true);
        benchmark::DoNotOptimize(form.button->buttonImage().constBits());
    }
}
BENCHMARK(BM_RoundedGradientRest)->Unit(benchmark::kMicrosecond);

void BM_RoundedGradientHovered(benchmark::State& state) {
    Form form(3);
    QMouseEvent move(QEvent::MouseMove, QPointF(75, 16), form.button->mapToGlobal(QPointF(75, 16)), Qt::NoButton,
                     Qt::NoButton, {});
    QApplication::sendEvent(form.button, &move);
    if (!form.button->isOver()) state.SkipWithError("not hovered");
    for (auto _ : state) {
        form.button->DrawButton(0, true);
        benchmark::DoNotOptimize(form.button->buttonImage().constBits());
    }
}
BENCHMARK(BM_RoundedGradientHovered)->Unit(benchmark::kMicrosecond);

void BM_RoundedGradientPressed(benchmark::State& state) {
    Form form(3);
    for (auto _ : state) {
        form.button->DrawButton(2, true);
        benchmark::DoNotOptimize(form.button->buttonImage().constBits());
    }
}
BENCHMARK(BM_RoundedGradientPressed)->Unit(benchmark::kMicrosecond);

void BM_EveryStyle(benchmark::State& state) {
    Form form(int(state.range(0)));
    for (auto _ : state) {
        form.button->DrawButton(0, true);
        benchmark::DoNotOptimize(form.button->buttonImage().constBits());
    }
}
BENCHMARK(BM_EveryStyle)->DenseRange(1, 14)->Unit(benchmark::kMicrosecond);

// A large button: the oval's pixel test and the gradient rows grow with the size.
void BM_LargeEllipse(benchmark::State& state) {
    Form form(13, 300, 80);
    for (auto _ : state) {
        form.button->DrawButton(0, true);
        benchmark::DoNotOptimize(form.button->buttonImage().constBits());
    }
}
BENCHMARK(BM_LargeEllipse)->Unit(benchmark::kMicrosecond);

// The repaint and the widget's paint event that puts the image on screen.
void BM_RepaintAndGrab(benchmark::State& state) {
    Form form(3);
    for (auto _ : state) {
        form.button->DrawButton(0, true);
        const QPixmap shot = form.button->grab();
        benchmark::DoNotOptimize(shot.cacheKey());
    }
}
BENCHMARK(BM_RepaintAndGrab)->Unit(benchmark::kMicrosecond);

// A pointer move over a hovered button draws nothing.
void BM_MoveOverHovered(benchmark::State& state) {
    Form form(3);
    QMouseEvent move(QEvent::MouseMove, QPointF(75, 16), form.button->mapToGlobal(QPointF(75, 16)), Qt::NoButton,
                     Qt::NoButton, {});
    QApplication::sendEvent(form.button, &move);
    for (auto _ : state) QApplication::sendEvent(form.button, &move);
}
BENCHMARK(BM_MoveOverHovered)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
