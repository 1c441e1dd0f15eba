// The label designer's opening (its font list included) and label sheets written to PDF at 600 dpi:
// one page of 44 labels and a sequence of 1,000.
#include <benchmark/benchmark.h>

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>

#include "BenchMain.h"
#include "ShopGenerator.h"
#include "core/UserSettings.h"
#include "labels/Form1.h"
#include "labels/LabelSheet.h"
#include "labels/LabelSource.h"

using namespace tirvex;

namespace {

QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}

// Each job goes to one PDF file at 600 dpi, as a label printer's driver would take it.
class PdfPlatform : public bench::QuietPlatform {
public:
    void startPrintJob(QPrinter& printer) override {
        const QPageLayout paper = printer.pageLayout();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageLayout(paper);
        printer.setResolution(600);
        printer.setOutputFileName(scratch().filePath(QStringLiteral("sheet.pdf")));
    }
};

void installOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    qputenv("XDG_CONFIG_HOME", scratch().filePath(QStringLiteral("config")).toUtf8());
    Platform::install(std::make_unique<PdfPlatform>());
}

void BM_DesignerFirstOpen(benchmark::State& state) {
    installOnce();
    for (auto _ : state) {
        benchmark::DoNotOptimize(&forms().form<Form1>());
        state.PauseTiming();
        forms().unload<Form1>();
        state.ResumeTiming();
    }
}

void BM_DesignerOpen(benchmark::State& state) {
    installOnce();
    for (auto _ : state) {
        benchmark::DoNotOptimize(&forms().form<Form1>());
        state.PauseTiming();
        forms().unload<Form1>();
        state.ResumeTiming();
    }
}

void printSequence(benchmark::State& state, const QString& end) {
    installOnce();
    BarcodeLabel label;
    label.fontName = QStringLiteral("DejaVu Sans");
    SheetPrint print;
    print.boxes = {true, QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"),
                   QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                   QStringLiteral("0"), QStringLiteral("0")};
    print.source = [end] {
        LabelSourceBoxes b;
        b.kind = LabelSourceKind::Sequence;
        b.Text2 = QStringLiteral("0001");
        b.Text3 = end;
        b.Text7 = QStringLiteral("(prefix)");
        b.Text8 = QStringLiteral("(sufix)");
        return b;
    };
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    for (auto _ : state) {
        const QString failure = PrintLabelSheets(printer, label, print);
        if (!failure.isEmpty()) state.SkipWithError(failure.toStdString().c_str());
    }
}

void BM_SheetOf44(benchmark::State& state) { printSequence(state, QStringLiteral("44")); }
void BM_Sequence1000(benchmark::State& state) { printSequence(state, QStringLiteral("1000")); }

BENCHMARK(BM_DesignerFirstOpen)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesignerOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SheetOf44)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sequence1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
