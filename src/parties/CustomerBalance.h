#pragma once

#include <QString>
#include <QVariant>
#include <span>

#include "core/Currency.h"

namespace tirvex {

class Query;

// What the customer, supplier and bank balances share: an opening pair (MD the side, RSD the
// amount: side 1 adds, side 2 takes away) and sums of the documents and vouchers, each a sub-query
// of its own sign. None is stored while trading.
struct PartyBalanceSum {
    const char* sql;        // the sum's sub-query (its placeholders are the balance's own)
    const char* dayColumn;  // the companion date number, for a bound "before this day"
    bool plus;
};

// The opening pair of the row `party` (an alias) then each sum with `%1` the party's id expression
// and `%2` the bound on its day column before the day expression `before` (empty: every date).
QString PartyBalanceColumns(const QString& party, const QString& id, const QString& before,
                            std::span<const PartyBalanceSum> sums);
// " AND <day column> < before", or nothing when `before` is empty.
QString PartyDayBound(const PartyBalanceSum& sum, const QString& before);
// The balance from the opening pair at `first` and the sums after it. No row (or no side) gives no
// opening amount and an empty amount counts as 0; a sum over no rows adds nothing; each is rounded
// to the currency as it is added.
Currency PartyBalanceFrom(const Query& q, int first, std::span<const PartyBalanceSum> sums);
// One party's balance from the table `parties` (a null `beforeDay` counts every date).
Currency PartyBalanceOf(const QString& parties, std::span<const PartyBalanceSum> sums, qint64 partyId,
                        const QVariant& beforeDay);

// A sum over every party, one row a party, each row rounded to the currency as the single-party
// rule rounds it.
struct PartyTotalSum {
    const char* sql;
    bool plus;
};
// The opening pairs read by `openingSql` (MD, RSD) and the rows of each sum, added up.
Currency PartyBalancesTotal(const QString& openingSql, std::span<const PartyTotalSum> sums, const QString& who);

// A customer's balance, computed from the tables (it is never stored while trading):
// opening pair, minus invoices, repair cards and payments; plus receipts and sales returns.
// Negative means the customer owes the shop.
Currency CustomerBalance(qint64 customerId);
// The same balance over the opening pair and the documents dated before `dayNo` (yyyymmdd): the
// balance a period statement starts from. A document without a date number is never before a day.
Currency CustomerBalanceBefore(qint64 customerId, int dayNo);

// The inputs of the balance as select-list columns, so that a list of customers reads every
// balance in its own query with the very sums CustomerBalance takes: the opening pair of the
// Customers row `customer` (an alias) and the five sums of the documents and vouchers of the id
// expression `id`. kBalanceColumns columns; CustomerBalanceFrom reads them back.
QString CustomerBalanceColumns(const QString& customer, const QString& id);
inline constexpr int kBalanceColumns = 7;
// The balance from the columns that start at `first`.
Currency CustomerBalanceFrom(const Query& q, int first);

// The same rule summed over every customer (or the active ones), in a few set queries.
Currency TotalCustomersBalance(bool activeOnly);

}  // namespace tirvex
