/*
 * Turns figures already shown in the analysis windows into print jobs. Each job is a ReportPrint
 * with a scratch table, its rows and a fill callback that sets the captions; printReport gets it
 * with the name of the layout. The budget printout builds real rows from two lists, while the
 * capital and VAT printouts carry one placeholder row and put their figures into labels. Amounts
 * arrive as display text and are parsed back to numbers on the way.
 */
#include "analysis/FinancePrint.h"

#include "core/Amount.h"
#include "core/Session.h"

namespace tirvex {

using namespace reports;

namespace {

const QString kDay = QStringLiteral("yyyy/MM/dd");

// Numbers for the REAL amount columns; a cell past a grid's end stays empty.
QVariant amountOf(const std::vector<ShownFigure>& grid, size_t row) {
    return row < grid.size() ? QVariant(ParseAmount(grid[row].value)) : QVariant();
}
QVariant captionOf(const std::vector<ShownFigure>& grid, size_t row) {
    return row < grid.size() ? QVariant(grid[row].caption) : QVariant();
}

// A layout of labels only is bound to one placeholder row, which it does not print.
ReportPrint placeholderPrint() {
    ReportPrint print;
    print.scratchTable = QStringLiteral("Components_RPT");
    print.columns = {QStringLiteral("M"),      QStringLiteral("Product"),  QStringLiteral("Price"),
                     QStringLiteral("Amount"), QStringLiteral("ReAmount"), QStringLiteral("TotalSum")};
    // The six values match the six columns above by position, so a change to one list needs the
    // same change in the other.
    print.rows = {{1, QStringLiteral("Text"), 10, 1, 0, 10}};
    return print;
}

void setFigures(Layout& layout, const PrintedFigures& figures) {
    // Parsing first and formatting again gives each figure the form of FormatAmount, whatever form
    // the window's text had.
    for (const auto& [label, shown] : figures) layout.setCaption(label, FormatAmount(ParseAmount(shown)));
}

}  // namespace

// A grid that is not shown counts as having no rows, even if its list holds figures. With 3
// payments and 1 receipt the result has 3 rows, and the receipt cells of the last two are null.
std::vector<QVariantList> BudgetRows(const BudgetPrintSource& s) {
    const size_t payments = s.paymentsShown ? s.payments.size() : 0;
    const size_t receipts = s.receiptsShown ? s.receipts.size() : 0;
    std::vector<QVariantList> rows;
    for (size_t i = 0; i < std::max(payments, receipts); ++i)
        rows.push_back({i < payments ? captionOf(s.payments, i) : QVariant(), i < payments ? amountOf(s.payments, i) : QVariant(),
                        i < receipts ? captionOf(s.receipts, i) : QVariant(),
                        i < receipts ? amountOf(s.receipts, i) : QVariant()});
    return rows;
}

QString BudgetPeriodLine(const QDate& from, const QDate& to) {
    return QStringLiteral("في الفترة من ") + from.toString(kDay) + QStringLiteral("  إلى  ") + to.toString(kDay);
}

PrintOutcome PrintBudget(const BudgetPrintSource& source) {
    if (!source.paymentsShown && !source.receiptsShown) return PrintOutcome::NoRows;
    ReportPrint print;
    print.scratchTable = QStringLiteral("Budget_RPT");
    // The order is the one BudgetRows fills: payment caption, payment amount, receipt caption,
    // receipt amount.
    print.columns = {QStringLiteral("SName"), QStringLiteral("TotalS"), QStringLiteral("MName"), QStringLiteral("TotalM")};
    print.rows = BudgetRows(source);
    print.user = false;  // this printout names no user
    const BudgetPrintSource s = source;
    // The callback holds its own copy of the source, so it does not depend on the caller's object
    // still existing when the layout is filled.
    print.fill = [s](Layout& layout, const ReportRows&) {
        layout.setCaption(QStringLiteral("Label10"), s.returnOnInvestment ? QStringLiteral("العائد على الإستثمار")
                                                                          : QStringLiteral("الأرباح و الخسائر"));
        layout.setCaption(QStringLiteral("Label22"), BudgetPeriodLine(s.from, s.to));
        layout.setCaption(QStringLiteral("TotalSlbl"), s.paymentsTotal);
        layout.setCaption(QStringLiteral("TotalMlbl"), s.receiptsTotal);
        layout.setCaption(QStringLiteral("Titlelbl"), s.title);
        layout.setCaption(QStringLiteral("Resultlbl"), s.result);
        // For profit and loss these four labels are left as the layout has them; only a return on
        // investment statement renames them.
        if (s.returnOnInvestment) {
            layout.setCaption(QStringLiteral("Balancelbl"), QStringLiteral("إجمالي المصروفات"));
            layout.setCaption(QStringLiteral("Label11"), QStringLiteral("إجمالي الإيرادات"));
            layout.setCaption(QStringLiteral("Label5"), QStringLiteral("المصروفات"));
            layout.setCaption(QStringLiteral("Label7"), QStringLiteral("الإيرادات"));
        }
    };
    return printReport(QStringLiteral("BudgetRPT"), print);
}

PrintOutcome PrintCapital(const PrintedFigures& figures, const QDate& today) {
    ReportPrint print = placeholderPrint();
    const QString title = QStringLiteral("رأس المال في ") + today.toString(kDay) + QStringLiteral(" م ");
    // Title and figures are captured by value, because both are locals or references of this call.
    print.fill = [=](Layout& layout, const ReportRows&) {
        layout.setCaption(QStringLiteral("Label10"), title);
        setFigures(layout, figures);
    };
    return printReport(QStringLiteral("CapitalRPT"), print);
}

PrintOutcome PrintVatDeclaration(const PrintedFigures& figures, const QDate& from, const QDate& to) {
    ReportPrint print = placeholderPrint();
    const QString period = QStringLiteral("من تاريخ ' ") + from.toString(kDay) + QStringLiteral(" ' إلى تاريخ ' ") +
                           to.toString(kDay) + QStringLiteral(" ' ");
    print.fill = [=](Layout& layout, const ReportRows&) {
        layout.setCaption(QStringLiteral("Label2"), period);
        setFigures(layout, figures);
    };
    return printReport(QStringLiteral("Tavrelrpt"), print);
}

}  // namespace tirvex
