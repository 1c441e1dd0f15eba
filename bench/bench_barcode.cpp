// Drawing the document number's barcode picture, as a document form does at every load.
#include <benchmark/benchmark.h>

#include <QImage>

#include "BenchMain.h"
#include "core/Barcode.h"

using namespace tirvex;

namespace {

// Times the barcode drawing for two kinds and, separately, the Code 128 pattern built from a fixed
// text. Both drawing benchmarks share one loop that reuses a single image, so allocating it stays
// outside the timing, while the white fill and the number's formatting are inside.
void drawNumber(benchmark::State& state, const QString& kind) {
    QImage box(481, 121, QImage::Format_RGB32);
    int n = 0;
    for (auto _ : state) {
        box.fill(Qt::white);
        // Each pass draws a new seven-digit number: 1 gives "0000001", and the ten-millionth pass
        // wraps to "0000000".
        QString text = QString::number(++n % 10000000).rightJustified(7, u'0');
        benchmark::DoNotOptimize(DrawBarcode(kind, text, box, 2, 60, 20, 20));
    }
}

void BM_DrawCode39(benchmark::State& state) { drawNumber(state, QStringLiteral("39")); }
void BM_DrawCode128(benchmark::State& state) { drawNumber(state, QStringLiteral("128")); }
void BM_Code128Pattern(benchmark::State& state) {
    const QString text = QStringLiteral("Tirvex 0000012 ~ {}");
    for (auto _ : state) benchmark::DoNotOptimize(Code128Pattern(text));
}

BENCHMARK(BM_DrawCode39)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawCode128)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Code128Pattern)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
