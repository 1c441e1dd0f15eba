#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace tirvex {

class Database;

// A customer's net sales per month for one to three years: the chart's data table.
struct MonthlySalesTable {
    std::array<QString, 12> months;             // column 0: the short month names of the system's locale
    QStringList years;                          // the column labels, as the year boxes show them
    std::vector<std::array<double, 12>> sales;  // column k: year k's months, January first
};

// Every customer of the name (the database's equality on Name) counts: two rows of one name add up.
// Nothing when no customer has the name. A month runs from its first day to its last, both included.
std::optional<MonthlySalesTable> CustomerMonthlySales(Database& db, const QString& name, const QStringList& years);

// "تقيم العميل في عام 2024 وعام 2025 ...".
QString MonthlySalesTitle(const QStringList& years);

}  // namespace tirvex
