#pragma once

#include <QDate>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/Currency.h"
#include "statements/StatementBuilder.h"

namespace tirvex {

class Database;

// The partner statement: the receipt and payment vouchers of party kind 5 through CustMove, with
// no opening row, a previous-balance row in a period, and the side a row does not fill empty.
// Payments are written before receipts. One account, or every partner voucher (none chosen).
const StatementKind& PartnerStatementKind();
const StatementKind& AllPartnersStatementKind();

// Builds the statement of the account (0: every partner voucher, with or without an account).
Statement BuildPartnerStatement(Database& db, qint64 accountId, const std::optional<StatementPeriod>& period);

// The five cells of the partner window's grid for each shown row of the statement: date
// "yyyy/MM/dd", detail, debit (M), credit (D), voucher number; an empty side an empty cell.
std::vector<QStringList> PartnerStatementRows(const Statement& statement);

// The account's active movements of AccountsMove dated from `from` to `to` (both included) by
// date: date, description, debit, credit, and the recorder's first and last name (empty when he
// is no longer in Staff).
std::vector<QStringList> PartnerMovementRows(Database& db, qint64 accountId, const QDate& from, const QDate& to);

// The statement's balance from the exact amounts of its rows, as every other statement sums them:
// the balance before the period (in a period), plus its receipts, less its payments.
Currency PartnerStatementBalance(const Statement& statement);

// The balance of the grid's rows: the total of column 2 less that of column 3, as the cells show
// them (an empty cell counts 0), in currency.
Currency PartnerGridBalance(const std::vector<QStringList>& rows);

}  // namespace tirvex
