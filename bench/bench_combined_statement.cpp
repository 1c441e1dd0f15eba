// The combined statement of a name that is both customer and supplier, on shops of 5,000, 50,000
// and 200,000 sales invoices: the party has 10,000 documents (5,000 sales and 5,000 purchases) with
// 50,000 lines over five years. The build button over the whole history and over one year, the
// window's opening with 50,000 customers and 5,000 suppliers, the balances over both sides before
// and after a day; beside them the bare engine running the same SQL. Then the printouts and the XML
// export of a statement of about 10,000 rows (ten months, item rows included), beside the report
// engine's and the XML writer's own cost for the same rows.
#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <malloc.h>
#include <map>
#include <sqlcipher/sqlite3.h>

#include "BareEngine.h"
#include "BenchMain.h"
#include "ShopGenerator.h"
#include "ShopInUse.h"
#include "database/Database.h"
#include "core/Forms.h"
#include "core/Platform.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"
#include "documents/DocumentList.h"
#include "reports/LayoutFile.h"
#include "reports/ListExport.h"
#include "reports/ReportEngine.h"
#include "reports/ReportPrint.h"
#include "controls/OwnerButton.h"
#include "statements/StatementPrint.h"
#include "statements/StatementWindow.h"

using namespace tirvex;

namespace {

QDate dayOf(int n, int count) { return QDate(2021, 1, 1).addDays(int(qint64(n) * 1825 / count)); }
int dayNo(const QDate& d) { return d.year() * 10000 + d.month() * 100 + d.day(); }

void addBothSides(Database& d, qint64 customer, qint64 supplier) {
    Transaction tx(d);
    const qint64 products = d.scalar(QStringLiteral("SELECT max(id) FROM Products")).toLongLong();
    const auto time = [](int n) { return QTime(8, 0).addSecs((n * 37) % 36000).toString(QStringLiteral("HH:mm:ss")); };
    const auto lines = [&](const char* table, const char* key, qint64 id, int n) {
        Query q = d.query(QStringLiteral("INSERT INTO %1 (%2, Component_id, Amount, Price, TotalSum) VALUES (?, ?, 1, 10.5, 10.5)")
                              .arg(QLatin1String(table), QLatin1String(key)));
        for (int k = 0; k < 5; ++k) q.bindAll({id, 1 + (n * 7 + k) % products}).exec();
    };
    for (int n = 0; n < 5000; ++n) {
        const QDate day = dayOf(n, 5000);
        d.exec(QStringLiteral("INSERT INTO Sell_Computer (InvNo, DateofSale, DateofSaleNo, STime, CustomerId, Pure_Amount) "
                              "VALUES (?, ?, ?, ?, ?, 52.5)"),
               {QString::number(900000 + n), day.toString(Qt::ISODate), dayNo(day), time(n), customer});
        lines("Components", "SellComputer_id", d.lastInsertId(), n);
        d.exec(QStringLiteral("INSERT INTO Comp_in (InvNo, Company_id, Date_of_Purchase, DateNo_of_Purchase, PTime, TotalSum) "
                              "VALUES (?, ?, ?, ?, ?, 42)"),
               {QString::number(900000 + n), supplier, day.toString(Qt::ISODate), dayNo(day), time(n)});
        lines("Comp_in_data", "Comp_in_id", d.lastInsertId(), n);
    }
    tx.commit();
}

bench::ShopSize shopSize(int invoices) {
    bench::ShopSize size;
    size.products = 20000;
    size.customers = 50000;
    size.suppliers = 5000;
    size.salesInvoices = invoices;
    size.linesPerInvoice = 4;
    size.purchases = invoices / 10;
    size.receipts = invoices / 4;
    return size;
}

struct Shop : bench::ShopFile {
    qint64 customer = 0, supplier = 0;
    explicit Shop(int invoices) : ShopFile(shopSize(invoices)) {
        auto d = Database::open(path, key);
        d->exec(QStringLiteral("INSERT INTO Customers (Name, Active, MD, RSD) VALUES ('Both sides', 1, 1, 500)"));
        customer = d->lastInsertId();
        d->exec(QStringLiteral("INSERT INTO Company (Name, MD, RSD) VALUES ('Both sides', 2, 800)"));
        supplier = d->lastInsertId();
        addBothSides(*d, customer, supplier);
        d->execScript(QStringLiteral("ANALYZE"));
        malloc_trim(0);
    }
};

Shop& useShop(int invoices) {
    return bench::useShopOf<Shop>(invoices);
}

CustMWMovefrm& openWindow() {
    forms().show<CustMWMovefrm>(ShowMode::Window);
    return *forms().loaded<CustMWMovefrm>();
}

// The window on the party over the whole history or over 2024.
CustMWMovefrm& buildWindow(bool year) {
    CustMWMovefrm& form = openWindow();
    form.writePartyName(QStringLiteral("Both sides"));
    form.ChkFrom->setChecked(year);
    form.DTFrom->setDate(QDate(2024, 1, 1));
    form.DTTo->setDate(QDate(2024, 12, 31));
    return form;
}

// The build button: both balances, CustMove emptied and written, read back, the grid filled.
void BM_CombinedBuild(benchmark::State& state) {
    useShop(int(state.range(0)));
    const bool year = state.range(1) == 1;
    CustMWMovefrm& form = buildWindow(year);
    for (auto _ : state) form.ownerButton1_Click();
    state.counters["rows"] = double(form.statement().rows.size());
    state.counters["shown"] = double(form.statement().shown.size());
    state.SetLabel(year ? "one year" : "whole history");
    forms().unload<CustMWMovefrm>();
}

// The window opened: the party list of the names in both tables.
void BM_CombinedOpen(benchmark::State& state) {
    useShop(int(state.range(0)));
    for (auto _ : state) {
        openWindow();
        forms().unload<CustMWMovefrm>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void BM_CombinedBalances(benchmark::State& state) {
    Shop& shop = useShop(int(state.range(0)));
    const StatementKind& kind = CombinedStatementKind();
    const bool before = state.range(1) == 1;
    for (auto _ : state) {
        if (before) benchmark::DoNotOptimize(kind.balanceBefore(shop.customer, shop.supplier, 20240101));
        else benchmark::DoNotOptimize(kind.balance(shop.customer, shop.supplier));
    }
    state.SetLabel(before ? "before a day" : "all time");
}

// The bare engine on its own connection running every statement the path hands ours, to the same
// end: the build's balances of both sides, CustMove emptied and written, committed and read back
// (whole history 0, one year 1), and the opening's party list (2).
void BM_CombinedBareEngine(benchmark::State& state) {
    Shop& shop = useShop(int(state.range(0)));
    const int what = int(state.range(1));
    std::vector<QByteArray> traced;
    if (what == 2) {
        traced = bench::tracedStatements([] { openWindow(); });
    } else {
        CustMWMovefrm& form = buildWindow(what == 1);
        form.ownerButton1_Click();
        traced = bench::tracedStatements([&] { form.ownerButton1_Click(); });
    }
    forms().unload<CustMWMovefrm>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    bench::BareConnection connection(shop.path, shop.key, SQLITE_OPEN_READWRITE);
    connection.copySettings({"synchronous", "foreign_keys"});
    bench::BareReplay replay(connection, std::move(traced));
    for (auto _ : state) replay.run();
    replay.count(state);
    static const char* labels[] = {"whole history", "one year", "party list"};
    state.SetLabel(labels[what]);
}

// Writes each preview as a PDF and answers each save dialog with one file, as a user who prints
// and saves at once.
class FilePlatform : public bench::QuietPlatform {
public:
    QString pdf, saved;
    void printPreview(QPrinter& printer, const std::function<void(QPrinter*)>& paint) override {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        paint(&printer);
    }
    QString saveFileName(const FileDialogRequest&) override { return saved; }
};

// The window with the ten-month statement built: 1,670 documents and their 8,350 item rows.
CustMWMovefrm& tenMonths(QTemporaryDir& out) {
    auto platform = std::make_unique<FilePlatform>();
    platform->pdf = out.filePath(QStringLiteral("statement.pdf"));
    platform->saved = out.filePath(QStringLiteral("Customer_Account.xml"));
    Platform::install(std::move(platform));
    CustMWMovefrm& form = openWindow();
    form.writePartyName(QStringLiteral("Both sides"));
    form.ChkFrom->setChecked(true);
    form.DTFrom->setDate(QDate(2024, 1, 1));
    form.DTTo->setDate(QDate(2024, 10, 31));
    form.ownerButton1_Click();
    return form;
}

void leave(benchmark::State& state, CustMWMovefrm& form) {
    state.counters["rows"] = double(form.statement().rows.size());
    state.counters["shown"] = double(form.statement().shown.size());
    forms().unload<CustMWMovefrm>();
    Platform::install(std::make_unique<bench::QuietPlatform>());
}

// The printouts to PDF from the button: the print table refilled and read back, the layout
// filled, every page drawn (0 detailed, 1 summary); beside them the engine drawing the same rows (2).
void BM_CombinedPrint(benchmark::State& state) {
    useShop(int(state.range(0)));
    QTemporaryDir out;
    CustMWMovefrm& form = tenMonths(out);
    const int what = int(state.range(1));
    const StatementKind& kind = CombinedStatementKind();
    reports::Layout layout = reports::loadLayout(QStringLiteral("CustMoveRPT2"));
    std::optional<reports::ReportRows> rows;
    if (what == 2) rows = reports::prepareReport(layout, StatementDetailPrint(kind, form.statement(), QStringLiteral("t")));
    for (auto _ : state) {
        if (what == 0) form.ownerButton11->click();
        else if (what == 1) form.ownerButton7->click();
        else reports::renderPdf(layout, *rows, out.filePath(QStringLiteral("engine.pdf")));
    }
    static const char* labels[] = {"detailed print", "summary print", "engine alone, detailed rows"};
    state.SetLabel(labels[what]);
    leave(state, form);
}

// The XML export of the panel (0), beside the writer alone on the same rows (1).
void BM_CombinedXml(benchmark::State& state) {
    useShop(int(state.range(0)));
    QTemporaryDir out;
    CustMWMovefrm& form = tenMonths(out);
    const bool writer = state.range(1) == 1;
    const reports::ListExportWindow& row = reports::listExportWindow(QStringLiteral("CustMWMovefrm"));
    // The rows the panel hands the writer: the movement rows by date.
    const reports::ReportRows rows = [&] {
        reports::ReportRows r;
        const Statement& st = form.statement();
        r.columns = QStringList{QStringLiteral("id"), QStringLiteral("Move"), QStringLiteral("M"), QStringLiteral("D"),
                                QStringLiteral("InvNo"), QStringLiteral("MoveDate"), QStringLiteral("MoveTime"),
                                QStringLiteral("Detail"), QStringLiteral("Product"), QStringLiteral("Amount"),
                                QStringLiteral("Price"), QStringLiteral("TotalSum")};
        for (int i : st.shown) {
            const StatementRow& x = st.rows[size_t(i)];
            r.rows.push_back({x.id, x.move, x.m(), x.d(), x.invNo, x.moveDate, x.moveTime, QVariant(), QVariant(),
                              QVariant(), QVariant(), QVariant()});
        }
        return r;
    }();
    for (auto _ : state) {
        if (writer) benchmark::DoNotOptimize(reports::listXml(row.root, row.record, rows));
        else form.exportPanel()->exportXml();
    }
    state.SetLabel(writer ? "writer alone" : "XML export");
    leave(state, form);
}

const std::vector<int64_t> kShops = {5000, 50000, 200000};

}  // namespace

BENCHMARK(BM_CombinedBuild)->ArgsProduct({kShops, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CombinedOpen)->ArgsProduct({kShops})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CombinedBalances)->ArgsProduct({kShops, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CombinedPrint)->ArgsProduct({kShops, {0, 1, 2}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CombinedXml)->ArgsProduct({kShops, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CombinedBareEngine)->ArgsProduct({kShops, {0, 1, 2}})->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return tirvex::bench::runBenchmarks(argc, argv); }
