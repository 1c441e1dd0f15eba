// The sales printouts of a 30-line invoice, from the stored invoice to the PDF file: the buffer
// refilled, the labels set, the QR code and barcode built and written, the pages painted.
// Targets: A4 under 300 ms, the thermal receipt under 100 ms.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "BenchMain.h"
#include "ShopGenerator.h"
#include "database/Database.h"
#include "core/Platform.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"
#include "sales/SalePrint.h"
#include "sales/ThermalReceipt.h"
#include "reports/ReportEngine.h"

using namespace tirvex;
using namespace tirvex::reports;

namespace {

// A shop of a few years' trade, and one more invoice of `lines` lines, each with a sold serial.
struct Shop {
    // Deleted with everything in it when the shop is destroyed; the PDF of the benchmarks is
    // written here too, beside the generated shop.
    QTemporaryDir dir;
    qint64 invoice = 0;
    explicit Shop(int lines) {
        Platform::install(std::make_unique<bench::QuietPlatform>());
        bench::ShopSize size;
        size.products = 3000;
        size.customers = 500;
        size.salesInvoices = 5000;
        size.purchases = 200;
        size.receipts = 500;
        bench::makeShopFolder(dir.path(), size);
        session().DbConnection = Database::open(databasePath(), databaseKey().value());
        Database& d = db();
        d.exec(QStringLiteral("UPDATE Setup SET Company = 'مؤسسة تيرفانا للحاسبات', TaxNo = '300000000000003', Tax_add = 15"));
        const qint64 customer = d.scalar(QStringLiteral("SELECT min(id) FROM Customers WHERE id > 2")).toLongLong();
        // The header amounts follow from the line count, at 100 a line and 15 percent tax: 30
        // lines give an amount of 3000, a tax of 450 and a net of 3450.
        d.exec(QStringLiteral(
                   "INSERT INTO Sell_Computer (InvNo, DateofSale, DateofSaleNo, STime, CustomerId, PayKind, Bank, Amount, "
                   "Rebate_Chk, Rebate, Tribute_Chk, Tribute, Rem_Amount, Pure_Amount, Employee_Name) "
                   "VALUES ('0099999', '2024-11-06', 20241106, '09:05:03', ?, 0, 0, ?, 0, 0, 1, 15, ?, ?, 1)"),
               {customer, 100.0 * lines, 15.0 * lines, 115.0 * lines});
        // Read before the inserts below, since each of them moves the connection's last row id on
        // to its own row.
        invoice = d.lastInsertId();
        // Each line takes a different product, lowest ids first. The table must hold at least
        // `lines` products, or the invoice gets fewer lines than its header amounts count.
        Query products = d.query(QStringLiteral("SELECT id FROM Products ORDER BY id LIMIT ?"));
        products.bind(1, lines);
        while (products.next()) {
            // One unit at 100 with 15 of tax, so the lines add up to the header; change these
            // figures together with those above.
            d.exec(QStringLiteral("INSERT INTO Components (SellComputer_id, Component_id, Amount, Price, ReAmount, TotalSum, "
                                  "Buying_Price, ServicePro, addvaluetax) VALUES (?, ?, 1, 100, 0, 100, 70, 0, 15)"),
                   {invoice, products.toInt(0)});
            d.exec(QStringLiteral("INSERT INTO Serial_Table (product_id, serial, PicStatus, Sell_id) VALUES (?, ?, 1, ?)"),
                   {products.toInt(0), QStringLiteral("SN%1").arg(products.toInt(0)), invoice});
        }
    }
};

// Built on the first call and kept until the program ends, so the benchmarks share one shop and
// one invoice.
Shop& shop() {
    static Shop s(30);
    return s;
}

void toPdf(benchmark::State& state, const std::function<std::pair<Layout, std::optional<ReportPrint>>()>& make) {
    // This call to shop() comes before the timed loop, which keeps the building of the shop out of
    // the measurement even for the benchmark that runs first.
    const QString path = shop().dir.filePath(QStringLiteral("sale.pdf"));
    for (auto _ : state) {
        // The report is made anew in each pass, so its making counts in the time along with the
        // preparing and painting. Each pass writes to the same path.
        auto [layout, print] = make();
        const std::optional<ReportRows> rows = prepareReport(layout, *print);
        renderPdf(layout, *rows, path);
        benchmark::DoNotOptimize(rows->size());
    }
}

void BM_SaleA4ToPdf(benchmark::State& state) {
    SalePrintChoices choices;
    choices.pictures = true;
    // The lambda holds `choices` by reference, which is sound because toPdf finishes calling it
    // before this function returns.
    toPdf(state, [&] {
        return std::make_pair(Sale1Layout(), SaleInvoiceReport(shop().invoice, SalePaper::A4, {}, choices));
    });
}

void BM_SaleA5ToPdf(benchmark::State& state) {
    toPdf(state, [] { return std::make_pair(Sale2Layout(), SaleInvoiceReport(shop().invoice, SalePaper::A5, {}, {})); });
}

void BM_ThermalReceiptToPdf(benchmark::State& state) {
    toPdf(state, [] { return std::make_pair(MiniLayout(), ThermalReceiptReport(shop().invoice, {})); });
}

}  // namespace

BENCHMARK(BM_SaleA4ToPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaleA5ToPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThermalReceiptToPdf)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return tirvex::bench::runBenchmarks(argc, argv); }
