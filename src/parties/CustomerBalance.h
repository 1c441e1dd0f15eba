#pragma once

#include <QString>

#include "core/Currency.h"

namespace tirvex {

class Query;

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
