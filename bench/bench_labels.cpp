// The label designer's opening (its font list included) and label sheets written to PDF at 600 dpi:
// one page of 44 labels, a sheet of 200 and a sequence of 1,000. Beside the sheet of 200, a bare
// QPdfWriter draws the same 200 labels into the same cells, so the print's own cost shows apart
// from the drawing's.
#include <benchmark/benchmark.h>

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>

#include "BenchMain.h"
#include "ShopGenerator.h"
#include "core/Twips.h"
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

// Labels of 2 by 1 inches on Letter paper without margins: 4 across, 11 down.
SheetPrint sequenceSheet(const QString& end) {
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
    return print;
}

BarcodeLabel sheetLabel() {
    BarcodeLabel label;
    label.fontName = QStringLiteral("DejaVu Sans");
    return label;
}

void printSequence(benchmark::State& state, const QString& end) {
    installOnce();
    BarcodeLabel label = sheetLabel();
    const SheetPrint print = sequenceSheet(end);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    for (auto _ : state) {
        const QString failure = PrintLabelSheets(printer, label, print);
        if (!failure.isEmpty()) state.SkipWithError(failure.toStdString().c_str());
    }
}

void BM_SheetOf44(benchmark::State& state) { printSequence(state, QStringLiteral("44")); }
void BM_SheetOf200(benchmark::State& state) { printSequence(state, QStringLiteral("200")); }

// The floor of the sheet of 200: the texts read beforehand, a QPdfWriter at 600 dpi on Letter and
// each label drawn once into its cell, a page of 44 after another, the file closed.
void BM_BareSheetOf200(benchmark::State& state) {
    installOnce();
    const SheetPrint print = sequenceSheet(QStringLiteral("200"));
    QStringList texts{FirstLabelText(print.source())};
    for (QString t = NextLabelText(print.source()); !t.isEmpty(); t = NextLabelText(print.source())) texts << t;
    constexpr int dpi = 600, across = 4, down = 11;
    BarcodeLabel label = sheetLabel();
    label.fontSize *= double(kTwipsPerPixel) * dpi / kTwipsPerInch;  // the texts at the printer's pixels
    const QSize cell(2 * dpi, dpi);
    for (auto _ : state) {
        QPdfWriter pdf(scratch().filePath(QStringLiteral("bare.pdf")));
        pdf.setPageSize(QPageSize(QPageSize::Letter));
        pdf.setPageMargins(QMarginsF());
        pdf.setResolution(dpi);
        QPainter painter(&pdf);
        for (int i = 0; i < texts.size(); ++i) {
            if (i > 0 && i % (across * down) == 0) pdf.newPage();
            const int onPage = i % (across * down);
            label.text = texts[i];
            const QRect rect(QPoint(onPage % across * cell.width(), onPage / across * cell.height()), cell);
            if (label.draw(painter, rect, dpi) != BarcodeLabel::Fault::None) state.SkipWithError("a label did not fit");
        }
        painter.end();
    }
    state.counters["labels"] = double(texts.size());
}
void BM_Sequence1000(benchmark::State& state) { printSequence(state, QStringLiteral("1000")); }

BENCHMARK(BM_DesignerFirstOpen)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesignerOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SheetOf44)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SheetOf200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSheetOf200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sequence1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
