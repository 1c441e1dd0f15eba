#include "catalogue/InventoryReport.h"

#include "core/Amount.h"
#include "reports/FieldFormat.h"
#include "reports/LayoutParts.h"

namespace tirvex {

using namespace reports;

namespace {

constexpr int kWidth = 9300;

constexpr Column kProduct{6001, 3299};
constexpr Column kAvailable{4901, 1100};
constexpr Column kBuying{3801, 1100};
constexpr Column kSelling{2701, 1100};
constexpr Column kBarcode{463, 2238};

const QString kMoney = QStringLiteral(" #,##0.00");

}  // namespace

Layout InventoryLayout() {
    Layout l;
    l.name = QStringLiteral("Inventory_RPT");
    l.title = QStringLiteral("المخزون بصالة المبيعات");
    l.paper = Paper::A4;
    l.width = kWidth;

    const TextStyle left = textStyle(9, false, Qt::AlignLeft | Qt::AlignVCenter);
    const TextStyle centre = textStyle(9, false, Qt::AlignHCenter | Qt::AlignVCenter);

    Section& header = l.reportHeader();
    header.height = 2000;
    // The design's own picture; none ships with this build.
    header.add(image(QStringLiteral("Image1"), QRect(3900, 0, 1500, 1000)));
    header.add(image(QStringLiteral("LogoImg"), QRect(0, 0, 1500, 1000)));
    header.add(label(QStringLiteral("Label1"), QString(), QRect(5300, 0, 4000, 330), textStyle(12, true)));
    header.add(label(QStringLiteral("Label9"), QString(), QRect(5300, 360, 4000, 300), textStyle(9)));
    header.add(label(QStringLiteral("Label19"), QString(), QRect(5300, 690, 4000, 300), textStyle(9)));
    header.add(label(QStringLiteral("Label10"), QStringLiteral("المخزون بصالة المبيعات"), QRect(0, 1120, kWidth, 450),
                     textStyle(16, true, Qt::AlignHCenter | Qt::AlignVCenter)));
    header.add(label(QStringLiteral("Label8"), QStringLiteral("Print date"), QRect(0, 1650, 1100, 280), left));
    header.add(special(QStringLiteral("Label5"), ControlKind::PrintDate, QRect(1150, 1650, 1200, 280), left,
                       QStringLiteral("yyyy/mm/dd")));
    header.add(special(QStringLiteral("Label7"), ControlKind::PrintTime, QRect(2400, 1650, 1100, 280), left,
                       QStringLiteral("hh:nn:ss")));

    Section& headings = l.pageHeader();
    headings.height = 400;
    headings.back = QColor(230, 230, 230);
    headings.add(label(QStringLiteral("Label6"), QStringLiteral("الصنف"), at(kProduct, 40, 320), textStyle(10, true)));
    headings.add(label(QStringLiteral("Label11"), QStringLiteral("الكمية"), at(kAvailable, 40, 320), textStyle(10, true)));
    headings.add(label(QStringLiteral("Label12"), QStringLiteral("سعر الشراء"), at(kBuying, 40, 320), textStyle(10, true)));
    headings.add(label(QStringLiteral("Label4"), QStringLiteral("سعر البيع"), at(kSelling, 40, 320), textStyle(10, true)));
    headings.add(label(QStringLiteral("Label2"), QStringLiteral("الباركــــــود"), at(kBarcode, 40, 320), textStyle(10, true)));

    Section& detail = l.detail();
    detail.height = 300;
    detail.add(field(QStringLiteral("Text5"), QStringLiteral("Product"), at(kProduct, 0, 300), QString(), textStyle(9)));
    detail.add(field(QStringLiteral("Text4"), QStringLiteral("Available"), at(kAvailable, 0, 300), QString(), textStyle(9)));
    detail.add(field(QStringLiteral("Text3"), QStringLiteral("Buying_Value"), at(kBuying, 0, 300), kMoney, textStyle(9)));
    detail.add(field(QStringLiteral("Text2"), QStringLiteral("Selling_Value"), at(kSelling, 0, 300), kMoney, textStyle(9)));
    detail.add(field(QStringLiteral("Text1"), QStringLiteral("Group"), at(kBarcode, 0, 300), QString(), textStyle(9)));

    Section& footer = l.pageFooter();
    addListPageFooter(footer, kWidth, {QStringLiteral("Label3"), QStringLiteral("Label21"), QStringLiteral("Label13"), QStringLiteral("Label14"), QStringLiteral("Label15"), QStringLiteral("Label16")});

    Section& totals = l.reportFooter();
    totals.height = 1100;
    totals.add(label(QStringLiteral("Label17"), QStringLiteral("التوقيع"), QRect(1800, 100, 1200, 300), textStyle(10, true)));
    totals.add(label(QStringLiteral("Label18"), QString(21, u'_'), QRect(0, 420, 3000, 300), left));
    totals.add(label(QStringLiteral("Label23"), QStringLiteral("اجمالي الكمية :"), QRect(7300, 100, 2000, 300), textStyle(10, true)));
    totals.add(label(QStringLiteral("TQlbl"), QString(), QRect(5400, 100, 1850, 300), textStyle(10)));
    totals.add(label(QStringLiteral("Label24"), QStringLiteral("اجمالي سعر الشراء :"), QRect(7300, 420, 2000, 300), textStyle(10, true)));
    totals.add(label(QStringLiteral("Label25"), QString(), QRect(5400, 420, 1850, 300), textStyle(10)));
    totals.add(label(QStringLiteral("Label26"), QStringLiteral("اجمالي سعر البيع :"), QRect(7300, 740, 2000, 300), textStyle(10, true)));
    totals.add(label(QStringLiteral("Label27"), QString(), QRect(5400, 740, 1850, 300), textStyle(10)));
    for (const char* hidden : {"Label24", "Label25", "Label26", "Label27"}) l.setVisible(QLatin1String(hidden), false);
    return l;
}

PrintOutcome PrintInventory(const GridText& list, const InventoryTotals& totals, const QString& lastHeading) {
    ReportPrint print;
    print.scratchTable = QStringLiteral("Products_RPT");
    // The barcode goes into Group: the layout prints that column under the barcode heading.
    print.columns = QStringList{QStringLiteral("Product"), QStringLiteral("Available"), QStringLiteral("Buying_Value"),
                                QStringLiteral("Selling_Value"), QStringLiteral("Group")};
    print.rows.reserve(size_t(std::max<qsizetype>(0, list.size() - 1)));
    for (qsizetype r = 1; r < list.size(); ++r) {
        const QStringList& cells = list[r];
        const auto cell = [&](int c) { return c < cells.size() ? cells[c] : QString(); };
        print.rows.push_back({cell(0), shownNumber(cell(1)), shownNumber(cell(2)), shownNumber(cell(3)), cell(4)});
    }
    // The totals are the list's, as its labels show them; they are not summed again from the rows.
    print.fill = [totals, lastHeading](Layout& layout, const ReportRows&) {
        if (!lastHeading.isEmpty()) layout.setCaption(QStringLiteral("Label2"), lastHeading);
        // A total beyond the currency range prints as the list shows it.
        const auto shown = [](const QString& total) {
            return total == OutOfRangeText() ? total : plainNumberText(ParseAmount(total));
        };
        layout.setCaption(QStringLiteral("TQlbl"), shown(totals.quantity));
        layout.setCaption(QStringLiteral("Label25"), shown(totals.buying));
        layout.setCaption(QStringLiteral("Label27"), shown(totals.selling));
        for (const char* shown : {"Label24", "Label25", "Label26", "Label27"}) layout.setVisible(QLatin1String(shown), true);
    };
    return printReport(InventoryLayout(), print);
}

}  // namespace tirvex
