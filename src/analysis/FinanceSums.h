#pragma once

// The period sums the financial analyses read: each a sum of one column over the documents or
// vouchers whose day number lies in the period, both days included, on a covering index.

#include <QDate>
#include <optional>

#include "core/Currency.h"

namespace tirvex {

enum class PeriodSource {
    Sales,            // Sell_Computer.Pure_Amount
    SalesVat,         // Sell_Computer.Rem_Amount
    Repairs,          // Maint.Amount
    Revenues,         // Receipt.Amount of party kind 3
    Expenses,         // Pays.Amount of party kind 3
    Salaries,         // Pays.Amount of party kind 6
    Purchases,        // Comp_in.TotalSum
    PurchaseReturns,  // ReComp_in.TotalSum
    SalesReturns,     // ReSComp_in.TotalSum
};

// The sum in currency, each row rounded to the currency as it is added; nothing when no row of the
// period holds a value. A first day after the last finds nothing. Throws DbError.
std::optional<Currency> PeriodSum(PeriodSource source, const QDate& from, const QDate& to);

// The text a two-grid window shows for a sum: the amount, or "0" for a sum over no rows.
QString FigureText(const std::optional<Currency>& sum);

// The party kinds these sums name (Receipt and Pays `CustKind`).
enum class VoucherParty { Customer = 1, Supplier = 2, Unnamed = 3, Bank = 4, Partner = 5, Salaries = 6 };

}  // namespace tirvex
