#include "catalogue/InventoryReport.h"

#include "core/Amount.h"
#include "reports/FieldFormat.h"
#include "reports/LayoutFile.h"
#include "reports/LayoutParts.h"

namespace tirvex {

using namespace reports;

namespace {

const QString kLayout = QStringLiteral("Inventory_RPT");

}  // namespace

Layout InventoryLayout() { return loadLayout(kLayout); }

ReportPrint InventoryReport(const GridText& list, const InventoryTotals& totals, const QString& lastHeading) {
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
        if (!totals.title.isEmpty()) layout.setCaption(QStringLiteral("Label10"), totals.title);
        if (!totals.quantityCaption.isEmpty()) layout.setCaption(QStringLiteral("Label23"), totals.quantityCaption);
        if (totals.withoutPriceTotals) return;
        layout.setCaption(QStringLiteral("Label25"), shown(totals.buying));
        layout.setCaption(QStringLiteral("Label27"), shown(totals.selling));
        for (const char* shown : {"Label24", "Label25", "Label26", "Label27"}) layout.setVisible(QLatin1String(shown), true);
    };
    return print;
}

PrintOutcome PrintInventory(const GridText& list, const InventoryTotals& totals, const QString& lastHeading) {
    return printReport(kLayout, InventoryReport(list, totals, lastHeading));
}

}  // namespace tirvex
