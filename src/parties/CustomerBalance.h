#pragma once

#include "core/Currency.h"

namespace tirvex {

// A customer's balance, computed from the tables (it is never stored while trading):
// opening pair, minus invoices, repair cards and payments; plus receipts and sales returns.
// Negative means the customer owes the shop.
Currency CustomerBalance(qint64 customerId);

// The same rule summed over every customer (or the active ones), in a few set queries.
Currency TotalCustomersBalance(bool activeOnly);

}  // namespace tirvex
