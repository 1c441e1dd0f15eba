/*
 * Turns the grids of the staff windows into printed reports. Each function names a scratch table
 * and its columns, has gridRows pick the matching cells from the grid text, and hands the result
 * to printReport with the report's name. Reports with a period also pass a fill callback that
 * writes captions into the layout.
 */
#include "staff/StaffPrint.h"

#include "reports/LayoutParts.h"

namespace tirvex {

using namespace reports;

namespace {

// An invalid date gives an empty string, which leaves a gap in the title.
QString slashDate(const QDate& d) { return d.toString(QStringLiteral("yyyy/MM/dd")); }

// The data rows of a grid, each cell through `take` (text or number by the column).
template <class F>
std::vector<QVariantList> gridRows(const GridText& grid, F take) {
    // take receives a whole grid row and returns its values in the order of print.columns.
    // Starting at 1 skips the headings, so a grid with headings alone, or none, gives no rows.
    std::vector<QVariantList> rows;
    for (qsizetype r = 1; r < grid.size(); ++r) rows.push_back(take(grid[r]));
    return rows;
}

}  // namespace

// Cells are matched to columns by position, so the third, the user name, goes into Designation. A
// missing cell becomes an empty string.
PrintOutcome PrintStaffList(const GridText& grid) {
    ReportPrint print;
    print.scratchTable = QStringLiteral("Staff_RPT");
    print.columns = {QStringLiteral("First_Name"),   QStringLiteral("Last_Name"),     QStringLiteral("Designation"),
                     QStringLiteral("Phone_Number"), QStringLiteral("Mobile_Number"), QStringLiteral("Email")};
    print.rows = gridRows(grid, [](const QStringList& c) {
        return QVariantList{c.value(0), c.value(1), c.value(2), c.value(3), c.value(4), c.value(5)};
    });
    return printReport(QStringLiteral("StaffRPT"), print);
}

// Uses cells 0 and 3 of the grid and leaves out the rest. The amount is display text, so
// shownNumber makes a number of it.
PrintOutcome PrintCommissions(const GridText& grid) {
    ReportPrint print;
    print.scratchTable = QStringLiteral("Payments_RPT");
    print.columns = {QStringLiteral("Doctor"), QStringLiteral("Amount")};
    print.rows = gridRows(grid, [](const QStringList& c) { return QVariantList{c.value(0), shownNumber(c.value(3))}; });
    return printReport(QStringLiteral("PaymentsRPT"), print);
}

// The period goes into the title alone; the rows are printed as the grid has them, not filtered by
// it. Cells 1 and 2 stay text, and 3 to 6 become numbers.
PrintOutcome PrintPayments(const GridText& grid, const QDate& from, const QDate& to) {
    ReportPrint print;
    print.scratchTable = QStringLiteral("Payments2_RPT");
    print.columns = {QStringLiteral("Doctor"), QStringLiteral("DateFrom"), QStringLiteral("DateTo"), QStringLiteral("Amount"),
                     QStringLiteral("Tribute"), QStringLiteral("Rebate"), QStringLiteral("Safi")};
    print.rows = gridRows(grid, [](const QStringList& c) {
        return QVariantList{c.value(0),
                            c.value(1),
                            c.value(2),
                            shownNumber(c.value(3)),
                            shownNumber(c.value(4)),
                            shownNumber(c.value(5)),
                            shownNumber(c.value(6))};
    });
    const QString title = QStringLiteral("المدفوعات في الفترة من ") + slashDate(from) + QStringLiteral(" إلى ") + slashDate(to);
    print.fill = [title](Layout& layout, const ReportRows&) { layout.setCaption(QStringLiteral("Label10"), title); };
    return printReport(QStringLiteral("Payments2RPT"), print);
}

// The totals arrive as finished text and aren't worked out from the rows, so the caller has to
// pass those belonging to this grid. This is the one report here that sets user to false.
PrintOutcome PrintLedger(const GridText& grid, const QDate& from, const QDate& to, const QString& totals) {
    ReportPrint print;
    print.scratchTable = QStringLiteral("ElMasrofat_RPT");
    print.columns = {QStringLiteral("MId"), QStringLiteral("Tribute"), QStringLiteral("Rebate"),
                     QStringLiteral("Description"), QStringLiteral("DT_Purchase")};
    print.rows = gridRows(grid, [](const QStringList& c) {
        return QVariantList{c.value(0), shownNumber(c.value(1)), shownNumber(c.value(2)), c.value(3), c.value(4)};
    });
    print.user = false;
    const QString title = QStringLiteral("كشف حساب الموظف الحوافز / الخصومات من ") + slashDate(from) +
                          QStringLiteral(" إلى ") + slashDate(to);
    // Both texts are captured by value, so the callback doesn't depend on the locals of this
    // function.
    print.fill = [title, totals](Layout& layout, const ReportRows&) {
        layout.setCaption(QStringLiteral("Label10"), title);
        layout.setCaption(QStringLiteral("Totallbl"), totals);
    };
    return printReport(QStringLiteral("MasrofatRPT"), print);
}

}  // namespace tirvex
