/*
 * Sums the sales invoices by month and shapes the sums into the table a yearly chart draws.
 * CustomerMonthlySales checks the name, then calls SalesMonthSums once for each year and spreads
 * the resulting map over twelve slots. Both rely on the same month key, year * 100 + month.
 */
#include "parties/MonthlySales.h"

#include <QDate>
#include <QLocale>

#include "core/Amount.h"
#include "core/Currency.h"
#include "database/Database.h"
#include "core/StoredDates.h"

namespace tirvex {

// Integer division of the yyyymmdd day number drops the day: 20240315 / 100 is 202403, the key of
// March 2024.
MonthSums SalesMonthSums(Database& db, const QDate& from, const QDate& to, const std::optional<QString>& customerName) {
    // Each amount is brought to the currency's four decimals before it is summed, so the sums are
    // exact whatever the number of invoices.
    QString sql = QStringLiteral(
        "SELECT DateofSaleNo / 100, SUM(CAST(ROUND(Pure_Amount * 10000) AS INTEGER)), "
        "SUM(CAST(ROUND(Buying_Price * 10000) AS INTEGER)), SUM(CAST(ROUND(Rem_Amount * 10000) AS INTEGER)) "
        "FROM Sell_Computer WHERE ");
    if (customerName) sql += QStringLiteral("CustomerId IN (SELECT id FROM Customers WHERE Name = ?) AND ");
    sql += QStringLiteral("DateofSaleNo BETWEEN ? AND ? GROUP BY DateofSaleNo / 100");
    Query q = db.query(sql);
    // The placeholders are numbered by position, so the name, when given, must be bound before the
    // two days.
    int k = 1;
    if (customerName) q.bind(k++, *customerName);
    q.bind(k++, DayNumber(from));
    q.bind(k++, DayNumber(to));
    MonthSums sums;
    while (q.next()) {
        // The entry is created for each month returned; a sum that is NULL leaves its field empty
        // rather than zero. The units are ten-thousandths, so 125000 stands for 12.5.
        MonthSum& m = sums[q.value(0).toInt()];
        if (!q.value(1).isNull()) m.sales = Currency::fromUnits(q.value(1).toLongLong());
        if (!q.value(2).isNull()) m.buying = Currency::fromUnits(q.value(2).toLongLong());
        if (!q.value(3).isNull()) m.vat = Currency::fromUnits(q.value(3).toLongLong());
    }
    return sums;
}

std::optional<MonthlySalesTable> CustomerMonthlySales(Database& db, const QString& name, const QStringList& years) {
    {
        // Tells an unknown name, which gives nothing, from a known customer without invoices, who
        // gets a table of zeros.
        Query q = db.query(QStringLiteral("SELECT 1 FROM Customers WHERE Name = ? LIMIT 1"));
        q.bind(1, name);
        if (!q.next()) return std::nullopt;
    }

    MonthlySalesTable table;
    table.years = years;
    const QLocale locale = QLocale::system();
    for (int m = 1; m <= 12; ++m) table.months[size_t(m - 1)] = locale.monthName(m, QLocale::ShortFormat);

    for (const QString& yearText : years) {
        const int year = yearText.toInt();
        const MonthSums sums = SalesMonthSums(db, QDate(year, 1, 1), QDate(year, 12, 31), name);
        // Starts at zero, so months that are not in the map or hold no valid sum are drawn as 0.
        std::array<double, 12> months{};
        for (int m = 1; m <= 12; ++m) {
            const auto it = sums.find(year * 100 + m);
            if (it != sums.end() && it->second.sales && it->second.sales->isValid())
                months[size_t(m - 1)] = it->second.sales->toDouble();
        }
        table.sales.push_back(months);
    }
    return table;
}

// The first year follows the opening words and each further one is joined by its own word; an
// empty list leaves just the opening words.
QString MonthlySalesTitle(const QStringList& years) {
    QString title = QStringLiteral("تقيم العميل في عام ") + years.value(0);
    for (int k = 1; k < years.size(); ++k) title += QStringLiteral(" وعام ") + years[k];
    return title;
}

}  // namespace tirvex
