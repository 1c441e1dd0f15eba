#pragma once

#include <QString>

#include "core/Currency.h"

namespace tirvex {

class Query;

// A supplier's balance, computed from the tables (it is never stored while trading): the opening
// pair plus purchases and receipts, minus payments and purchase returns. Positive means the shop
// owes the supplier. An id without a Company row still counts its documents and vouchers.
Currency MWBalance(qint64 supplierId);
// The same balance over the opening pair and the documents dated before `dayNo` (yyyymmdd): the
// balance a period statement starts from. A document without a date number is never before a day.
Currency MWBalanceBefore(qint64 supplierId, int dayNo);

// The inputs of the balance as select-list columns, so that a list of suppliers reads every
// balance in its own query with the very sums MWBalance takes: the opening pair of the Company
// row `supplier` (an alias) and the four sums of the id expression `id`. kSupplierBalanceColumns
// columns; SupplierBalanceFrom reads them back from column `first`.
QString SupplierBalanceColumns(const QString& supplier, const QString& id);
inline constexpr int kSupplierBalanceColumns = 6;
Currency SupplierBalanceFrom(const Query& q, int first);

// The same rule summed over every supplier of Company, in a few grouped queries: documents and
// vouchers of an id without a Company row are left out. Positive means the shop owes.
Currency TotalSuppliersBalance();

}  // namespace tirvex
