// The report engine and the list export on a 1,000-row list: a printed list to PDF (A4 pages
// and one receipt roll), the whole print pattern from a shop's invoices, and the XML and HTML files.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QTemporaryDir>

#include "BenchMain.h"
#include "ShopGenerator.h"
#include "core/Amount.h"
#include "database/Database.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"
#include "reports/ListExport.h"
#include "reports/ReportEngine.h"
#include "reports/ReportPrint.h"

using namespace tirvex;
using namespace tirvex::reports;

namespace {

QTemporaryDir& outDir() {
    static QTemporaryDir dir;
    return dir;
}

TextStyle aligned(Qt::Alignment a) {
    TextStyle s;
    s.align = a;
    return s;
}

// The shape of the printed sales list: company block, column heads, six fields a line, page numbers, totals.
Layout salesList(Paper paper) {
    Layout l;
    l.name = "SalesQ";
    l.paper = paper;
    l.width = 10000;
    Section& h = l.reportHeader();
    h.height = 1800;
    h.add(label("Label1", "مؤسسة تيرفانا للحاسبات", QRect(5000, 0, 5000, 350)));
    h.add(label("Label9", "جدة - حي الروضة", QRect(5000, 360, 5000, 300)));
    h.add(label("Label19", "0126543210", QRect(5000, 680, 5000, 300)));
    h.add(special("Label5", ControlKind::PrintDate, QRect(0, 1000, 1500, 300)));
    h.add(label("Label10", "استعلام عن المبيعات", QRect(0, 1350, 10000, 400), aligned(Qt::AlignCenter)));
    Section& ph = l.pageHeader();
    ph.height = 330;
    const QStringList heads{"الموظف", "رقم الفاتورة", "التاريخ", "الاجمالي", "العميل", "الربح"};
    for (int i = 0; i < heads.size(); ++i) {
        TextStyle grey = aligned(Qt::AlignCenter);
        grey.back = QColor(224, 224, 224);
        // Columns run from right to left: the first starts at 10000 - 1650 = 8350, the sixth at
        // 10000 - 6 * 1650 = 100. A width of 1600 in a step of 1650 leaves a gap of 50. The detail
        // fields use the same sum, so change both together or the heads leave their columns.
        ph.add(label(QStringLiteral("Head%1").arg(i), heads[i], QRect(10000 - (i + 1) * 1650, 0, 1600, 320), grey));
    }
    Section& d = l.detail();
    d.height = 280;
    // These names tie the fields to the data: they must match the columns of the rows given with
    // this layout, in listRows and in BM_PrintPatternToPdf. heads and formats are matched to them
    // by position.
    const QStringList columns{"Employee", "InvNo", "Sales_Date", "Sum", "Customer", "Profit"};
    const QStringList formats{"", "", "yyyy/mm/dd", " #,##0.00", "", " #,##0.00"};
    for (int i = 0; i < columns.size(); ++i)
        d.add(field(QStringLiteral("Text%1").arg(i), columns[i], QRect(10000 - (i + 1) * 1650, 0, 1600, 280), formats[i]));
    Section& pf = l.pageFooter();
    pf.height = 320;
    pf.add(label("Label14", "صفحة", QRect(9200, 0, 800, 300)));
    pf.add(special("Label15", ControlKind::PageNumber, QRect(8700, 0, 450, 300)));
    pf.add(label("Label16", "من", QRect(8300, 0, 350, 300)));
    pf.add(special("Label17", ControlKind::PageCount, QRect(7800, 0, 450, 300)));
    pf.add(label("Userlbl", "admin", QRect(0, 0, 2000, 300)));
    Section& f = l.reportFooter();
    f.height = 900;
    f.add(label("Label22", "اجمالي المبيعات :", QRect(6000, 0, 4000, 300)));
    // A fixed text, not a sum of the rows, so it stays the same for any row count.
    f.add(label("Saleslbl", "1,234,567.00", QRect(3000, 0, 2900, 300)));
    return l;
}

// Builds the same rows for the same n, so runs can be compared. Row 1 has the number 0000001, the
// date 2024/03/02 and the amounts 1001.25 and 0.4 before formatting. The day is 1 + i % 28, from 1
// to 28, so the date exists for any i; i = 28 gives 01.
ReportRows listRows(int n) {
    ReportRows rows;
    rows.columns = QStringList{"Employee", "InvNo", "Sales_Date", "Sum", "Customer", "Profit"};
    for (int i = 1; i <= n; ++i)
        rows.rows.push_back({QStringLiteral("أحمد محمود"), QStringLiteral("%1").arg(i, 7, 10, QChar(u'0')),
                             QStringLiteral("2024/03/%1").arg(1 + i % 28, 2, 10, QChar(u'0')),
                             FormatAmount(1000.0 + i * 1.25), QStringLiteral("عميل رقم %1").arg(i), FormatAmount(i * 0.4)});
    return rows;
}

void BM_ListToPdf(benchmark::State& state) {
    const Paper paper = Paper(state.range(1));
    const Layout layout = salesList(paper);
    const ReportRows rows = listRows(int(state.range(0)));
    const QString path = outDir().filePath(QStringLiteral("list.pdf"));
    for (auto _ : state) renderPdf(layout, rows, path);
    // Paginated once more after the timed loop, only to report the page count.
    Report report(layout, rows);
    report.paginate();
    state.counters["pages"] = report.pageCount();
}
BENCHMARK(BM_ListToPdf)->Args({1000, int(Paper::A4)})->Args({1000, int(Paper::Roll80)})->Unit(benchmark::kMillisecond);

// A shop with its invoices, for the print pattern.
struct Shop {
    QTemporaryDir dir;
    Shop() {
        bench::ShopSize size;
        size.products = 2000;
        size.customers = 500;
        size.salesInvoices = 3000;
        size.purchases = 200;
        size.receipts = 500;
        bench::makeShopFolder(dir.path(), size);
        // The shop folder has to be made by now, because databasePath() is asked without naming a
        // folder.
        session().DbConnection = Database::open(databasePath(), databaseKey().value());
        session().CurrentStaffId = 1;
    }
};

Shop& shop() {
    static Shop s;
    return s;
}

// The list as a window's grid would hold it: 1,000 invoices with seller and customer names.
std::vector<QVariantList> invoiceLines(Database& d) {
    std::vector<QVariantList> lines;
    // The selected columns follow the order of print.columns: seller, number, date, sum, customer,
    // profit, the last being Pure_Amount less Buying_Price. LEFT JOIN keeps an invoice with no
    // matching seller or customer, whose name is then null.
    Query q = d.query(QStringLiteral(
        "SELECT s.First_Name || ' ' || s.Last_Name, i.InvNo, i.DateofSale, i.Pure_Amount, c.Name, "
        "i.Pure_Amount - i.Buying_Price FROM Sell_Computer i LEFT JOIN Staff s ON s.id = i.Employee_Name "
        "LEFT JOIN Customers c ON c.id = i.CustomerId ORDER BY i.id LIMIT 1000"));
    // 2024-03-05 becomes 2024/03/05; a text that is no ISO date gives an empty cell, as an invalid
    // QDate prints as nothing.
    while (q.next())
        lines.push_back({q.toText(0), q.toText(1), QDate::fromString(q.toText(2), Qt::ISODate).toString("yyyy/MM/dd"),
                         FormatAmount(q.toDouble(3)), q.toText(4), FormatAmount(q.toDouble(5))});
    return lines;
}

void BM_PrintPatternToPdf(benchmark::State& state) {
    // Called for its effect: it makes the shop and opens the session's connection, which must
    // happen before db() and outside the loop.
    shop();
    Database& d = db();
    const std::vector<QVariantList> lines = invoiceLines(d);
    ReportPrint print;
    print.scratchTable = QStringLiteral("Sales_XML");
    print.columns = QStringList{"Employee", "InvNo", "Sales_Date", "Sum", "Customer", "Profit"};
    print.rows = lines;
    const QString path = outDir().filePath(QStringLiteral("pattern.pdf"));
    for (auto _ : state) {
        // Laid out inside the loop, so every pass starts from a fresh layout and its building is
        // part of the time.
        Layout layout = salesList(Paper::A4);
        layout.parts.logo.clear();
        const std::optional<ReportRows> rows = prepareReport(layout, print);
        renderPdf(layout, *rows, path);
    }
    state.counters["rows"] = double(lines.size());
}
BENCHMARK(BM_PrintPatternToPdf)->Unit(benchmark::kMillisecond);

void BM_ListXmlAndHtml(benchmark::State& state) {
    const ReportRows rows = listRows(1000);
    // The first line of the grid is the heads, so 1,000 rows make 1,001 lines. The texts are made
    // before the loop, leaving only the two exports timed.
    GridText grid{rows.columns};
    for (const QVariantList& r : rows.rows) {
        QStringList cells;
        for (const QVariant& v : r) cells << v.toString();
        grid << cells;
    }
    for (auto _ : state) {
        // Both exports run in one pass, so the reported time is their sum.
        benchmark::DoNotOptimize(listXml(QStringLiteral("Sales_Data"), QStringLiteral("Invoice"), rows));
        benchmark::DoNotOptimize(listHtml(grid));
    }
}
BENCHMARK(BM_ListXmlAndHtml)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
