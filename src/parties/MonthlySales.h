#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <optional>
#include <vector>

#include "core/Currency.h"

namespace tirvex {

class Database;

// A customer's net sales per month for one to three years: the chart's data table.
struct MonthlySalesTable {
    std::array<QString, 12> months;             // column 0: the short month names of the system's locale
    QStringList years;                          // the column labels, as the year boxes show them
    std::vector<std::array<double, 12>> sales;  // column k: year k's months, January first
};

// The sales invoices of one month: their net amounts, the VAT and the buying totals saved with
// them, each summed in fixed point. Empty when no invoice of the month holds a value.
struct MonthSum {
    std::optional<Currency> sales;
    std::optional<Currency> vat;
    std::optional<Currency> buying;
};
// Keyed by year * 100 + month; a month without an invoice is not in the map.
using MonthSums = std::map<int, MonthSum>;

// The months from `from` to `to` (both days included), in one grouped pass over the invoices'
// date index; with a customer name, only the invoices of every customer of that name.
MonthSums SalesMonthSums(Database& db, const QDate& from, const QDate& to,
                         const std::optional<QString>& customerName = std::nullopt);

// Every customer of the name (the database's equality on Name) counts: two rows of one name add up.
// Nothing when no customer has the name. A month runs from its first day to its last, both included.
std::optional<MonthlySalesTable> CustomerMonthlySales(Database& db, const QString& name, const QStringList& years);

// "تقيم العميل في عام 2024 وعام 2025 ...".
QString MonthlySalesTitle(const QStringList& years);

}  // namespace tirvex
