#pragma once

// The printouts of the financial analyses: the two lists of a profit and loss or return on
// investment statement side by side, the capital statement and the VAT declaration.

#include <QDate>
#include <QString>
#include <vector>

#include "analysis/ProfitLoss.h"
#include "reports/ReportPrint.h"

namespace tirvex {

// What a two-grid window shows, as the print reads it.
struct BudgetPrintSource {
    bool paymentsShown = false;  // FG enabled
    bool receiptsShown = false;  // FG1 enabled
    std::vector<ShownFigure> payments, receipts;
    QDate from, to;
    QString paymentsTotal, receiptsTotal, title, result;
    bool returnOnInvestment = false;  // its own title and four captions
};

// The source as a two-grid window shows it; both windows name their grids, dates and totals alike.
template <class Window>
BudgetPrintSource BudgetPrintSourceOf(const Window& w) {
    BudgetPrintSource source;
    source.paymentsShown = w.FG->shown();
    source.receiptsShown = w.FG1->shown();
    source.payments = w.FG->figures();
    source.receipts = w.FG1->figures();
    source.from = w.DateFrom->date();
    source.to = w.DateTo->date();
    source.paymentsTotal = w.TotalSlbl->text();
    source.receiptsTotal = w.TotalMlbl->text();
    source.title = w.Titlelbl->text();
    source.result = w.Resultlbl->text();
    return source;
}

// The rows of Budget_RPT: one per data row of the longer grid; past the shorter one's end its two
// columns stay empty. The amounts go in as numbers ("0" as 0).
std::vector<QVariantList> BudgetRows(const BudgetPrintSource& source);
QString BudgetPeriodLine(const QDate& from, const QDate& to);
// Nothing happens while neither grid holds a figure.
reports::PrintOutcome PrintBudget(const BudgetPrintSource& source);

// Label name → the figure as the window shows it, printed parsed and formatted again.
using PrintedFigures = std::vector<std::pair<QString, QString>>;
reports::PrintOutcome PrintCapital(const PrintedFigures& figures, const QDate& today);
reports::PrintOutcome PrintVatDeclaration(const PrintedFigures& figures, const QDate& from, const QDate& to);

}  // namespace tirvex
