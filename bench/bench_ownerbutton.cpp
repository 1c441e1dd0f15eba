// One repaint of the owner-drawn button: the forms' main style at rest, hovered (custom colours
// take the hover back colour) and pressed, the other styles, and the widget's own paint pass.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>

#include "BenchMain.h"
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

// A pointer move, without a mouse button held, to the middle of a default-sized button.
QMouseEvent moveToMiddle(const OwnerButton* button) {
    return QMouseEvent(QEvent::MouseMove, QPointF(75, 16), button->mapToGlobal(QPointF(75, 16)), Qt::NoButton,
                       Qt::NoButton, {});
}

void repaintLoop(benchmark::State& state, const Form& form, int drawState = 0) {
    for (auto _ : state) {
        form.button->DrawButton(drawState, true);
        benchmark::DoNotOptimize(form.button->buttonImage().constBits());
    }
}

void BM_RoundedGradientRest(benchmark::State& state) {
    Form form(3);
    repaintLoop(state, form);
}
BENCHMARK(BM_RoundedGradientRest)->Unit(benchmark::kMicrosecond);

void BM_RoundedGradientHovered(benchmark::State& state) {
    Form form(3);
    QMouseEvent move = moveToMiddle(form.button);
    QApplication::sendEvent(form.button, &move);
    if (!form.button->isOver()) state.SkipWithError("not hovered");
    repaintLoop(state, form);
}
BENCHMARK(BM_RoundedGradientHovered)->Unit(benchmark::kMicrosecond);

void BM_RoundedGradientPressed(benchmark::State& state) {
    Form form(3);
    repaintLoop(state, form, 2);
}
BENCHMARK(BM_RoundedGradientPressed)->Unit(benchmark::kMicrosecond);

void BM_EveryStyle(benchmark::State& state) {
    Form form(int(state.range(0)));
    repaintLoop(state, form);
}
BENCHMARK(BM_EveryStyle)->DenseRange(1, 14)->Unit(benchmark::kMicrosecond);

// A large button: the oval's pixel test and the gradient rows grow with the size.
void BM_LargeEllipse(benchmark::State& state) {
    Form form(13, 300, 80);
    repaintLoop(state, form);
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
    QMouseEvent move = moveToMiddle(form.button);
    QApplication::sendEvent(form.button, &move);
    for (auto _ : state) QApplication::sendEvent(form.button, &move);
}
BENCHMARK(BM_MoveOverHovered)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv);
}
