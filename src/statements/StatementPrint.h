#pragma once

#include <QString>

#include "reports/ReportPrint.h"
#include "statements/StatementBuilder.h"
#include "statements/StatementGrid.h"

namespace tirvex {

// The printed title of a statement: the lead text, the party's name and, for a period, its two
// days, as the statement was built (not as the window's boxes stand now).
QString StatementTitle(const QString& lead, const Statement& statement);
// The same under another name: the lead, a blank, the name and, for a period, its two days.
QString StatementTitle(const QString& lead, const QString& name, const std::optional<StatementPeriod>& period);

// The summary printout: the grid's rows into CustMoveRPT (amounts and the balance as numbers,
// the date as a date), the layout CustMoveRPT with the company block, title, total, user and logo.
// What a kind's summary printout shows beyond the design. `total`, when given, is the footer's
// balance in place of the one of the build (a window that reckons its party's balance afresh at
// each print).
struct SummaryPrintOptions {
    bool detail = false;   // the grid's detail column into Detail, with "البيان" shown
    QString totalCaption;  // Label23's text; empty: as designed
    std::optional<Currency> total;
};
reports::PrintOutcome PrintStatementSummary(const StatementKind& kind, const Statement& statement,
                                            const StatementGridModel& grid, const SummaryPrintOptions& options = {});
reports::PrintOutcome PrintStatementSummary(const StatementKind& kind, const Statement& statement,
                                            const StatementGridModel& grid, const std::optional<Currency>& total);
// What the two printouts hand the report print pattern; the kind and statement must outlive it.
reports::ReportPrint StatementSummaryPrint(const StatementKind& kind, const Statement& statement,
                                          const StatementGridModel& grid, const QString& title,
                                          const SummaryPrintOptions& options = {});
reports::ReportPrint StatementDetailPrint(const StatementKind& kind, const Statement& statement, const QString& title);

// The same under a title of the window's own making.
reports::PrintOutcome PrintStatementSummary(const StatementKind& kind, const Statement& statement,
                                            const StatementGridModel& grid, const QString& title,
                                            const SummaryPrintOptions& options = {});

// The detailed printout: every row of the statement in the order written into CustMoveRPT1, the
// movement rows with their own running balance, the item lines with product, quantity, price and
// total; the layout CustMoveRPT2.
reports::PrintOutcome PrintStatementDetail(const StatementKind& kind, const Statement& statement);
reports::PrintOutcome PrintStatementDetail(const StatementKind& kind, const Statement& statement, const QString& title);

}  // namespace tirvex
