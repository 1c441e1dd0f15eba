// The web exchange download on a large products file: the reader alone, and the reader with the
// download grid shown through its model, beside the same rows put into a widget item per cell
// (how the grid was filled before). Counters: rows, file size in MB, heap the shown grid holds.
#include <benchmark/benchmark.h>

#include <QTableView>
#include <QTableWidget>
#include <malloc.h>

#include "BenchMain.h"
#include "core/WebExchange.h"

using namespace tirvex;

namespace {

// A products file of `n` records with every element the reader takes, as another shop writes it.
QByteArray productsFile(int n) {
    QList<ExchangeRecord> records;
    records.reserve(n);
    for (int i = 1; i <= n; ++i)
        records.append({{"id", i}, {"Group_id", 1 + i % 40}, {"Product", QStringLiteral("شاشة حاسب %1 بوصة").arg(i)},
                        {"Available", i % 97}, {"ExactQ", 0}, {"Buying_Value", 100.25 + i % 500},
                        {"Selling_Value", 130.5 + i % 500}, {"ReAmount", 2}, {"Manuf_id", 1 + i % 25},
                        {"BarCode", QString::number(6281000000000LL + i)}, {"ExpChk", 0}, {"ExpDate", QVariant()},
                        {"ExpDateNo", 0}, {"LastSold", QStringLiteral("2026-01-05")}, {"LastSoldNo", 20260105},
                        {"OrderLimit", 5}, {"schk", 0}});
    return buildExchangeFile(ExchangeKind::Products, records);
}

const QByteArray& file(int n) {
    static QMap<int, QByteArray> files;
    if (!files.contains(n)) files.insert(n, productsFile(n));
    return files[n];
}

double heapMB() { return double(mallinfo2().uordblks) / 1e6; }

void counters(benchmark::State& state, qsizetype rows, qsizetype bytes, double heldMB) {
    state.counters["rows"] = double(rows);
    state.counters["file_MB"] = double(bytes) / 1e6;
    state.counters["held_MB"] = heldMB;
}

void BM_ReadProductsFile(benchmark::State& state) {
    const QByteArray& body = file(int(state.range(0)));
    qsizetype rows = 0;
    double held = 0;
    for (auto _ : state) {
        const double before = heapMB();
        const ExchangeDownload d = parseExchangeFile(ExchangeKind::Products, body);
        held = heapMB() - before;
        rows = d.rows.size();
    }
    counters(state, rows, body.size(), held);
}

void BM_DownloadGridModel(benchmark::State& state) {
    const QByteArray& body = file(int(state.range(0)));
    qsizetype rows = 0;
    double held = 0;
    for (auto _ : state) {
        const double before = heapMB();
        QTableView view;
        auto* model = new ExchangeRowsModel(18, &view);
        view.setModel(model);
        model->setRows(parseExchangeFile(ExchangeKind::Products, body).rows);
        view.show();
        QCoreApplication::processEvents();
        rows = model->rowCount();
        held = heapMB() - before;
    }
    counters(state, rows, body.size(), held);
}

void BM_DownloadGridWidgetItems(benchmark::State& state) {
    const QByteArray& body = file(int(state.range(0)));
    qsizetype rows = 0;
    double held = 0;
    for (auto _ : state) {
        const double before = heapMB();
        QTableWidget grid(0, 18);
        for (const QStringList& row : parseExchangeFile(ExchangeKind::Products, body).rows) {
            const int r = grid.rowCount();
            grid.insertRow(r);
            for (int c = 0; c < row.size(); ++c) grid.setItem(r, c, new QTableWidgetItem(row[c]));
        }
        grid.show();
        QCoreApplication::processEvents();
        rows = grid.rowCount();
        held = heapMB() - before;
    }
    counters(state, rows, body.size(), held);
}

// 40,000 products of this shape fill about 28 MB, near the download's limit.
BENCHMARK(BM_ReadProductsFile)->Arg(5000)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DownloadGridModel)->Arg(5000)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DownloadGridWidgetItems)->Arg(5000)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return tirvex::bench::runBenchmarks(argc, argv); }
