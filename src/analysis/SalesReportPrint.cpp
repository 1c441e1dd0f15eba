/*
 * Turns report grids into print jobs: a scratch table with its columns and rows, and a callback
 * that sets the captions on the layout. The functions that take a grid copy its cells at once
 * through gridRows, with number cells turned back into numbers; the item movement report prints
 * what its table already holds. The callbacks capture their texts by value, so they don't depend
 * on the grid or on the caller's strings.
 */
#include "analysis/SalesReportPrint.h"

#include "analysis/ReportGrid.h"
#include "core/Amount.h"
#include "core/Currency.h"
#include "reports/FieldFormat.h"

namespace tirvex {

using namespace reports;

namespace {

// A shown number back as a number for a REAL column; an empty cell stays empty.
QVariant numberOf(const QString& shown) {
    // ParseAmount yields a number, so an empty cell has to leave before it; the invalid QVariant
    // keeps a missing quantity apart from a quantity of 0.
    if (shown.isEmpty()) return QVariant();
    return ParseAmount(shown);
}

// Calls row once for each data row, from 0 upwards, and is done with it on return.
// PrintMonthlyReview relies on this, because its callback also adds up the sales.
std::vector<QVariantList> gridRows(const ReportGridModel& grid, const std::function<QVariantList(int)>& row) {
    std::vector<QVariantList> rows;
    rows.reserve(size_t(grid.dataRows()));
    for (int r = 0; r < grid.dataRows(); ++r) rows.push_back(row(r));
    return rows;
}

const QString kDay = QStringLiteral("yyyy/MM/dd");

}  // namespace

QString SoldItemsTitle(const QDate& from, const QDate& to) {
    return QStringLiteral("قائمة بالأصناف المباعة من الفترة ") + from.toString(kDay) + QStringLiteral(" إلى الفترة ") +
           to.toString(kDay);
}

PrintOutcome PrintSoldItems(const ReportGridModel& grid, const QDate& from, const QDate& to, const QString& totalShown,
                            const QString& quantityShown) {
    ReportPrint print;
    print.scratchTable = QStringLiteral("Products_RPT");
    // The column names are the table's, the cells are those of the sold list: Available takes the
    // quantity, Selling_Value the line total, Group the invoice number and ExpDate the sale date.
    // The values of a row below must keep this order.
    print.columns = {QStringLiteral("Product"), QStringLiteral("Available"), QStringLiteral("Selling_Value"),
                     QStringLiteral("BarCode"), QStringLiteral("Group"),     QStringLiteral("ExpDate")};
    print.rows = gridRows(grid, [&](int r) {
        return QVariantList{grid.cell(r, 0), numberOf(grid.cell(r, 1)), numberOf(grid.cell(r, 2)),
                            grid.cell(r, 3), grid.cell(r, 4),           grid.cell(r, 5)};
    });
    const QString title = SoldItemsTitle(from, to);
    print.fill = [=](Layout& layout, const ReportRows&) {
        layout.setCaption(QStringLiteral("Label10"), title);
        layout.setCaption(QStringLiteral("Profitslbl"), FormatAmount(totalShown));
        // The quantity arrives as text and is parsed so that it prints as a plain number, not in
        // the form of an amount.
        layout.setCaption(QStringLiteral("TProlbl"), plainNumberText(ParseAmount(quantityShown)));
    };
    return printReport(QStringLiteral("Sold"), print);
}

PrintOutcome PrintMonthlyReview(const ReportGridModel& grid, const QString& title, const QString& profitShown) {
    ReportPrint print;
    print.scratchTable = QStringLiteral("Ehsa");
    print.columns = {QStringLiteral("TheMonth"), QStringLiteral("TheSum"), QStringLiteral("TheProfit")};
    Currency sales;
    print.rows = gridRows(grid, [&](int r) {
        // Summed as Currency, which counts in whole units, so 0.10 and 0.20 give exactly 0.30
        // where doubles would leave a small remainder.
        sales += Currency::fromDouble(ParseAmount(grid.cell(r, 1)));
        return QVariantList{grid.cell(r, 0), numberOf(grid.cell(r, 1)), numberOf(grid.cell(r, 2))};
    });
    // Has to be made after gridRows has run: the lambda copies sales at this point, and an earlier
    // copy would hold the sum before any row was added.
    print.fill = [=](Layout& layout, const ReportRows&) {
        layout.setCaption(QStringLiteral("Label10"), title);
        layout.setCaption(QStringLiteral("Saleslbl"), sales.toString());
        layout.setCaption(QStringLiteral("Profitslbl"), FormatAmount(profitShown));
    };
    return printReport(QStringLiteral("Ehsa"), print);
}

QString ShelfItemsTitle(bool bestSelling, const QDate& day) {
    // The flag picks the wording alone; which products are listed was settled when the grid was
    // filled.
    return (bestSelling ? QStringLiteral("قائمة بالأصناف الأكثر رواجاً من الفترة ")
                        : QStringLiteral("قائمة بالأصناف الراكدة من الفترة ")) +
           day.toString(kDay);
}

PrintOutcome PrintShelfItems(const ReportGridModel& grid, bool bestSelling, const QDate& day) {
    ReportPrint print;
    print.scratchTable = QStringLiteral("LastSold");
    print.columns = {QStringLiteral("Product"), QStringLiteral("Q"), QStringLiteral("Amount"), QStringLiteral("LastSold")};
    print.rows = gridRows(grid, [&](int r) {
        return QVariantList{grid.cell(r, 0), numberOf(grid.cell(r, 1)), numberOf(grid.cell(r, 2)), grid.cell(r, 3)};
    });
    const QString title = ShelfItemsTitle(bestSelling, day);
    print.fill = [=](Layout& layout, const ReportRows&) { layout.setCaption(QStringLiteral("Label10"), title); };
    return printReport(QStringLiteral("LastSold"), print);
}

QString ItemPurchasesTitle(const QDate& from) {
    return QStringLiteral("قائمة بالأصناف المشتراه من الفترة ") + from.toString(kDay);
}

PrintOutcome PrintItemPurchases(const ReportGridModel& grid, const QDate& from) {
    ReportPrint print;
    print.scratchTable = QStringLiteral("LastSold");
    print.columns = {QStringLiteral("Product"), QStringLiteral("Q"), QStringLiteral("Amount"), QStringLiteral("LastSold")};
    print.rows = gridRows(grid, [&](int r) {
        // This grid has the purchase day in column 1, while the table wants the day last. A row of
        // item, day, 5, 20.00 is therefore stored as item, 5, 20, day.
        return QVariantList{grid.cell(r, 0), numberOf(grid.cell(r, 2)), numberOf(grid.cell(r, 3)), grid.cell(r, 1)};
    });
    const QString title = ItemPurchasesTitle(from);
    print.fill = [=](Layout& layout, const ReportRows&) {
        layout.setCaption(QStringLiteral("Label10"), title);
        // The layout also serves the shelf list, so these two headings are set to quantity and
        // purchase date to suit the purchases.
        layout.setCaption(QStringLiteral("Label8"), QStringLiteral("الكمية"));
        layout.setCaption(QStringLiteral("Label5"), QStringLiteral("تاريخ الشراء"));
    };
    return printReport(QStringLiteral("LastSold"), print);
}

QString ItemMovementTitle(const QString& item, const QDate& from) {
    return QStringLiteral(" دورة الصنف '") + item + QStringLiteral("' من تاريخ ") + from.toString(kDay);
}

PrintOutcome PrintItemMovement(const QString& item, const QDate& from) {
    ReportPrint print;
    print.scratchTable = QStringLiteral("ProMove");
    // print.rows stays empty here, so the table must not be filled again from it: the movement
    // rows written earlier are the ones to print.
    print.refill = false;
    // Movements of the same day are told apart by rowid, which gives them a fixed order.
    print.orderBy = {QStringLiteral("InvDate"), QStringLiteral("rowid")};
    const QString title = ItemMovementTitle(item, from);
    print.fill = [=](Layout& layout, const ReportRows&) { layout.setCaption(QStringLiteral("Label10"), title); };
    return printReport(QStringLiteral("ProMoveRPT"), print);
}

}  // namespace tirvex
