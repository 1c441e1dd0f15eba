#pragma once

#include <optional>

#include "core/Currency.h"
#include "statements/StatementBuilder.h"

namespace tirvex {

class Database;

// The cash drawer's statement as one kind of account statement: its "party" is CashDrawer row 1,
// its movements the cash payments ("سند صرف", credit) and cash receipts ("سند قبض", debit) with
// no bank chosen, each with its detail.
const StatementKind& CashDrawerStatementKind();

// The detailed statement: the opening row (whole history) or the previous balance (period),
// then the drawer's vouchers, by date and time.
Statement BuildCashDrawerStatement(Database& db, const std::optional<StatementPeriod>& period);

// The summary's three figures. Without a period the drawer's all-time sides; with one, the
// balance before it (rounded to the cent, as the statement's previous row carries it) on its own
// side, plus the period's receipts and payments.
struct CashDrawerSummary {
    Currency total;   // the drawer's all-time balance
    Currency debit;
    Currency credit;
    Currency balance() const { return debit - credit; }
};
// Empties CustMove, as every build does, and sums the figures.
CashDrawerSummary BuildCashDrawerSummary(Database& db, const std::optional<StatementPeriod>& period);

}  // namespace tirvex
