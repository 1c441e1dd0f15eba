// Quotations on bench shops. The form on 5,000, 50,000 and 200,000 products: its opening beside
// the bare engine running the opening's statements, the scanner's last character, an added line
// and the reopening of a 30-line quotation. The store, list and print on five years of
// quotations (60,000 to 1,000,000 lines): a 10-line save, a year's list and a number search, each
// beside the bare engine's cost of the same SQL, and a 30-line quotation printed to PDF.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <cstring>
#include <map>
#include <random>

#include <sqlcipher/sqlite3.h>

#include "BareEngine.h"
#include "BenchMain.h"
#include "FormScans.h"
#include "ShopGenerator.h"
#include "ShopInUse.h"
#include "database/Database.h"
#include "core/Forms.h"
#include "core/Platform.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"
#include "documents/EntryLine.h"
#include "documents/LineGrid.h"
#include "quotations/QQuSearchFrm.h"
#include "quotations/QuFrm.h"
#include "quotations/QuotationPrint.h"
#include "quotations/QuotationStore.h"
#include "reports/ReportEngine.h"
#include "sales/SalePrint.h"

using namespace tirvex;

namespace {

// Measures the quotation form, its store, its search window and its printout, each on a shop
// picked by product count and quotation lines. The form's benchmarks vary the products on shops
// without generated quotations; the others hold 5,000 products and vary the lines. For a bare
// engine figure the real operation runs once while its statements are recorded, then those
// statements alone are replayed on a second connection to the same file. The gap between such a
// pair is what the program adds to its SQL.
struct Shop : bench::KeptShop {
    qint64 thirtyLines = 0;
};

// Shops by (products, quotation lines).
Shop& useShop(int products, int quotationLines) {
    // Quotations are asked for by the line count over four, so 60,000 lines mean 15,000
    // quotations. Such shops get 2,000 sales invoices; with no quotation lines the default number
    // stays.
    const auto make = [=](Shop& shop) {
        Platform::install(std::make_unique<bench::QuietPlatform>(MsgAnswer::Yes));
        bench::ShopSize size;
        size.products = products;
        size.quotations = quotationLines / 4;
        size.salesInvoices = quotationLines ? 2000 : size.salesInvoices;
        Database& d = shop.make(size);
        d.exec(QStringLiteral("UPDATE Setup SET Company = 'Bench' WHERE id = 1"));
        // One quotation of 30 lines to reopen and print.
        d.exec(QStringLiteral("INSERT INTO QSell_Computer (InvNo, DateofSale, DateofSaleNo, CustomerId, PayKind, Amount, "
                              "Pure_Amount, Buying_Price, Employee_Name) VALUES ('9999998', '2026-11-30', 20261130, 3, 0, "
                              "3000, 3000, 2400, 1)"));
        // Read before the line inserts below, which move the last insert id on.
        shop.thirtyLines = d.lastInsertId();
        // The step of 97 gives 30 different products, the last being 1 + 29 x 97 = 2,814, which
        // exists even in the smallest shop. The lines add up to the header: 30 x 100 = 3,000 and
        // 30 x 80 = 2,400.
        for (int i = 0; i < 30; ++i)
            d.exec(QStringLiteral("INSERT INTO QComponents (SellComputer_id, Component_id, Amount, Price, ReAmount, "
                                  "TotalSum, Buying_Price) VALUES (?, ?, 1, 100, 0, 100, 80)"),
                   {shop.thirtyLines, 1 + (i * 97) % products});
    };
    // Both numbers form the key, so 5,000 products with no quotation lines and with 60,000 are
    // separate shops. The last argument unloads the search window, which listWindow would
    // otherwise go on using.
    return bench::keptShopOf<Shop>(std::pair{products, quotationLines}, make,
                                   [] { forms().unload(forms().loaded<QQuSearchFrm>()); });
}

// Thirteen digits, the number padded with zeros: 123 gives 6200000000123. The remainder keeps it
// below the product count.
QString barcodeOf(int i, int products) { return QStringLiteral("62%1").arg(i % products, 11, 10, QChar(u'0')); }

// The shop comes first, because the form reads from the session's database as it opens.
QuFrm& openForm(int products) {
    useShop(products, 0);
    return bench::shownForm<QuFrm>();
}

void productSizes(benchmark::internal::Benchmark* b) {
    for (int products : {5000, 50000, 200000}) b->Arg(products);
}
// Here range(0) counts quotation lines, while under productSizes it counts products.
void lineSizes(benchmark::internal::Benchmark* b) {
    for (int lines : {60000, 100000, 240000, 1000000}) b->Arg(lines);
}

// A bare connection to the same file: key, page size, cache and durability as ours.
struct Bare : bench::BareConnection {
    explicit Bare(const Shop& shop) : BareConnection(shop.path, shop.key, SQLITE_OPEN_READWRITE) {
        // With these two copied, a replayed commit waits for the disk in the same way as one of
        // the program's.
        copySettings({"synchronous", "journal_mode"});
    }
};

// The replay is declared after the connection it uses, so it is destroyed before it.
void bareRun(benchmark::State& state, const Shop& shop, const std::vector<QByteArray>& statements) {
    Bare connection(shop);
    bench::BareReplay floor(connection, statements);
    for (auto _ : state) floor.run();
    floor.count(state);
}

// ---- the form ----

void BM_QuoteFormOpen(benchmark::State& state) {
    useShop(int(state.range(0)), 0);
    for (auto _ : state) {
        state.PauseTiming();
        // The old form must be really gone before the clock restarts, or its destruction would be
        // timed or the form reused. Unloading can leave a deferred deletion, which processEvents
        // may not carry out, so it is sent explicitly.
        forms().unloadBusinessForms();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
        forms().show<QuFrm>(ShowMode::Window);
        // Paints at once, inside the timing, where an ordinary update would wait for the event
        // loop.
        forms().loaded<QuFrm>()->repaint();
    }
}
BENCHMARK(BM_QuoteFormOpen)->Apply(productSizes)->Unit(benchmark::kMillisecond);

void BM_BareQuoteOpening(benchmark::State& state) {
    Shop& shop = useShop(int(state.range(0)), 0);
    forms().unloadBusinessForms();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Recorded from a form created anew, since the one before was unloaded just above; a form
    // still loaded might not repeat all its opening reads.
    const std::vector<QByteArray> statements = bench::tracedStatements([] {
        forms().show<QuFrm>(ShowMode::Window);
        forms().loaded<QuFrm>()->repaint();
    });
    forms().unloadBusinessForms();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    bareRun(state, shop, statements);
}
BENCHMARK(BM_BareQuoteOpening)->Apply(productSizes)->Unit(benchmark::kMillisecond);

void BM_QuoteLastScannedCharacter(benchmark::State& state) {
    const int products = int(state.range(0));
    QuFrm& f = openForm(products);
    QLineEdit* box = f.BarCodetxt;
    // The fixed seed gives the same sequence of codes in every run, so results stay comparable.
    std::mt19937 random(7);
    const auto nextCode = [&] { return barcodeOf(int(random() % unsigned(products)), products); };
    // The helper gets the line's sum to look at after a scan; decltype(auto) passes on exactly
    // what sum() returns, a reference included.
    bench::lastScannedCharacter(state, box, nextCode, [&]() -> decltype(auto) { return f.entryLine().sum(); });
    // An amount of 1 shows that the last code found its product; otherwise the timing would be of
    // failed lookups.
    if (f.entryLine().amount() != u"1") state.SkipWithError("the scan did not fill the line");
}
BENCHMARK(BM_QuoteLastScannedCharacter)->Apply(productSizes)->Unit(benchmark::kMicrosecond);

// The add button on a scanned product, beside five lines already there; the grid painted.
void BM_QuoteAddLine(benchmark::State& state) {
    const int products = int(state.range(0));
    QuFrm& f = openForm(products);
    QLineEdit* box = f.BarCodetxt;
    std::mt19937 random(11);
    for (auto _ : state) {
        state.PauseTiming();
        while (f.grid().hasLines()) f.ClearBut_Click();
        // Rebuilt untimed for each pass, so the button always meets the same number of earlier
        // additions instead of an ever longer grid.
        for (int i = 0; i < 5; ++i) {
            bench::scanWhole(box, barcodeOf(int(random() % unsigned(products)), products));
            f.AddBut_Click();
        }
        // The sixth product is scanned before the clock restarts, leaving only the button and the
        // painting in the measured time.
        bench::scanWhole(box, barcodeOf(int(random() % unsigned(products)), products));
        state.ResumeTiming();
        f.AddBut_Click();
        f.grid().viewport()->repaint();
    }
    // The grid counts one row more than it has lines, which is also why 30 lines are checked as 31
    // rows below.
    state.counters["lines"] = f.grid().rows() - 1;
}
BENCHMARK(BM_QuoteAddLine)->Apply(productSizes)->Unit(benchmark::kMillisecond);

void BM_QuoteReopen30(benchmark::State& state) {
    QuFrm& f = openForm(int(state.range(0)));
    // The same key as in openForm, so this returns the shop already in use.
    const qint64 id = useShop(int(state.range(0)), 0).thirtyLines;
    // The lines an earlier case typed would be offered their save before another quotation opens.
    while (f.grid().hasLines()) f.ClearBut_Click();
    for (auto _ : state) {
        if (!f.openQuotation(id)) state.SkipWithError("the form stayed with the quotation on it");
        f.repaint();
    }
    if (f.grid().rows() != 31) state.SkipWithError("the quotation did not reopen");
}
BENCHMARK(BM_QuoteReopen30)->Apply(productSizes)->Unit(benchmark::kMillisecond);

// ---- store, list and print ----

Quotation tenLines(int products) {
    Quotation q;
    q.header.date = QDate(2026, 12, 1);
    q.header.checkDue = q.header.date;
    q.header.customerId = 3;
    // Each line is 2 x 150 = 300, less 5 percent = 285. Ten lines give the header's 2,850, and 10
    // x 200 its buying total of 2,000; change them together.
    for (int i = 0; i < 10; ++i) q.lines.push_back({1 + (i * 131) % products, QString(), 2, 150, 5, 285, 200});
    q.header.amount = 2850;
    q.header.net = 2850;
    q.header.buying = 2000;
    return q;
}

void BM_QuoteSave10(benchmark::State& state) {
    useShop(5000, int(state.range(0)));
    QuotationStore store(db());
    const Quotation q = tenLines(5000);
    for (auto _ : state) benchmark::DoNotOptimize(store.insert(q, 1));
}
// Every pass adds a quotation to the kept shop. The fixed 200 passes limit that to 2,000 lines and
// let the bare run do equally many saves.
BENCHMARK(BM_QuoteSave10)->Apply(lineSizes)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_BareQuoteSave10(benchmark::State& state) {
    Shop& shop = useShop(5000, int(state.range(0)));
    QuotationStore store(db());
    const Quotation q = tenLines(5000);
    // The same statements, each save its own transaction: the number's read, the header, its register
    // row and the lines, then the commit.
    Bare connection(shop);
    // The save runs once for real on the program's connection while it is recorded, and is
    // finished before the bare connection starts to write.
    bench::BareReplay floor(connection, bench::tracedStatements([&] { store.insert(q, 1); }));
    for (auto _ : state) floor.run();
    floor.count(state);
}
BENCHMARK(BM_BareQuoteSave10)->Apply(lineSizes)->Unit(benchmark::kMillisecond)->Iterations(200);

QQuSearchFrm& listWindow() {
    // A window already loaded is used again, so the searches may find the choices of an earlier
    // one still set.
    QQuSearchFrm* list = forms().loaded<QQuSearchFrm>();
    return list ? *list : forms().form<QQuSearchFrm>();
}

void runYear(QQuSearchFrm& list) {
    // Set on every run because the number search, which shares this window, chooses Option1.
    list.Option2->setChecked(true);
    list.DTFrom->setDate(QDate(2025, 1, 1));
    list.DTTo->setDate(QDate(2025, 12, 31));
    list.ownerButton1_Click();
}

void BM_QuoteListYear(benchmark::State& state) {
    useShop(5000, int(state.range(0)));
    QQuSearchFrm& list = listWindow();
    for (auto _ : state) runYear(list);
    state.counters["rows"] = list.model()->rowCount();
}
BENCHMARK(BM_QuoteListYear)->Apply(lineSizes)->Unit(benchmark::kMillisecond);

void BM_BareQuoteListYear(benchmark::State& state) {
    Shop& shop = useShop(5000, int(state.range(0)));
    QQuSearchFrm& list = listWindow();
    // The trace takes in the whole button click, but only its SQL is replayed; filling the list is
    // left to the form's own figure.
    bareRun(state, shop, bench::tracedStatements([&] { runYear(list); }));
}
BENCHMARK(BM_BareQuoteListYear)->Apply(lineSizes)->Unit(benchmark::kMillisecond);

void runNumber(QQuSearchFrm& list) {
    list.Option1->setChecked(true);
    list.InvNotxt->setText(QStringLiteral("0001234"));
    list.ownerButton1_Click();
}

void BM_QuoteNumberSearch(benchmark::State& state) {
    useShop(5000, int(state.range(0)));
    QQuSearchFrm& list = listWindow();
    for (auto _ : state) runNumber(list);
    // Exactly one row is expected, so a shop without this number, or with it twice, does not pass
    // as a result.
    if (list.model()->rowCount() != 1) state.SkipWithError("the number was not found");
}
BENCHMARK(BM_QuoteNumberSearch)->Apply(lineSizes)->Unit(benchmark::kMillisecond);

void BM_BareQuoteNumberSearch(benchmark::State& state) {
    Shop& shop = useShop(5000, int(state.range(0)));
    QQuSearchFrm& list = listWindow();
    bareRun(state, shop, bench::tracedStatements([&] { runNumber(list); }));
}
BENCHMARK(BM_BareQuoteNumberSearch)->Apply(lineSizes)->Unit(benchmark::kMillisecond);

void BM_QuotePrint30ToPdf(benchmark::State& state) {
    Shop& shop = useShop(5000, int(state.range(0)));
    const QString pdf = shop.dir.filePath(QStringLiteral("quotation.pdf"));
    for (auto _ : state) {
        // Quotations print on a sales layout. Building it, reading the quotation and preparing the
        // rows are all timed with the PDF, which goes to the same path each pass.
        reports::Layout layout = Sale1Layout();
        std::optional<reports::ReportPrint> print = QuotationReport(shop.thirtyLines);
        std::optional<reports::ReportRows> rows = reports::prepareReport(layout, *print);
        reports::renderPdf(layout, *rows, pdf);
    }
}
// One size is enough to show the print on a large shop, as the printed quotation has 30 lines
// whatever the shop holds.
BENCHMARK(BM_QuotePrint30ToPdf)->Arg(240000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
