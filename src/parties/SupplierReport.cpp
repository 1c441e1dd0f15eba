/*
 * Turns a supplier grid into rows for the CompaniesRPT layout and prints it. PrintSupplierList
 * fills a ReportPrint with the scratch table, its columns, the rows and a callback that writes the
 * total, then leaves the work to printReport. Cells and column names are matched by position.
 */
#include "parties/SupplierReport.h"

#include "core/Amount.h"
#include "core/Currency.h"
#include "reports/LayoutFile.h"
#include "reports/LayoutParts.h"

namespace tirvex {

using namespace reports;

namespace {

const QString kLayout = QStringLiteral("CompaniesRPT");

}  // namespace

Layout CompaniesLayout() { return loadLayout(kLayout); }

PrintOutcome PrintSupplierList(const GridText& list) {
    ReportPrint print;
    print.scratchTable = QStringLiteral("Company_RPT");
    print.columns = QStringList{QStringLiteral("Code"),   QStringLiteral("Name"),  QStringLiteral("City"),
                                QStringLiteral("Country"), QStringLiteral("Phone1"), QStringLiteral("Email"),
                                QStringLiteral("Balance")};
    // An empty list would give -1, which as size_t is a huge reservation; the lower bound of 0
    // prevents that.
    print.rows.reserve(size_t(std::max<qsizetype>(0, list.size() - 1)));
    for (qsizetype r = 1; r < list.size(); ++r) {
        const QStringList& cells = list[r];
        // A row with fewer than seven cells yields empty strings for the missing ones instead of
        // reading out of range.
        const auto cell = [&](int c) { return cells.value(c); };
        print.rows.push_back({cell(0), cell(1), cell(2), cell(3), cell(4), cell(5), shownNumber(cell(6))});
    }
    print.fill = [](Layout& layout, const ReportRows& rows) {
        // Summed in the currency type, as the balances were computed; no balance at all: no total.
        Currency total;
        bool any = false;
        for (int r = 0; r < rows.size(); ++r) {
            const QVariant v = rows.value(r, QStringLiteral("Balance"));
            if (v.isNull()) continue;
            total += Currency::fromDouble(v.toDouble());
            any = true;
        }
        layout.setCaption(QStringLiteral("Totallbl"), any ? total.toString() : QString());
    };
    return printReport(kLayout, print);
}

}  // namespace tirvex
