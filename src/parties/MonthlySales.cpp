#include "parties/MonthlySales.h"

#include <QDate>
#include <QLocale>

#include "core/Amount.h"
#include "core/Currency.h"
#include "core/Database.h"

namespace tirvex {

namespace {

qint64 dayNumber(const QDate& d) { return qint64(d.year()) * 10000 + d.month() * 100 + d.day(); }

}  // namespace

std::optional<MonthlySalesTable> CustomerMonthlySales(Database& db, const QString& name, const QStringList& years) {
    std::vector<qint64> ids;
    {
        Query q = db.query(QStringLiteral("SELECT id FROM Customers WHERE Name = ? ORDER BY id"));
        q.bind(1, name);
        while (q.next()) ids.push_back(q.value(0).toLongLong());
    }
    if (ids.empty()) return std::nullopt;

    MonthlySalesTable table;
    table.years = years;
    const QLocale locale = QLocale::system();
    for (int m = 1; m <= 12; ++m) table.months[size_t(m - 1)] = locale.monthName(m, QLocale::ShortFormat);

    Query q = db.query(
        QStringLiteral("SELECT Pure_Amount FROM Sell_Computer WHERE CustomerId = ? AND DateofSaleNo BETWEEN ? AND ?"));
    for (const QString& yearText : years) {
        const int year = yearText.toInt();
        std::array<double, 12> months{};
        for (int m = 1; m <= 12; ++m) {
            const QDate first(year, m, 1);
            const QDate last(year, m, DaysInMonth(first));
            Currency amount;
            for (qint64 id : ids) {
                q.bind(1, id);
                q.bind(2, dayNumber(first));
                q.bind(3, dayNumber(last));
                while (q.next()) amount += Currency::fromDouble(q.value(0).toDouble());
            }
            months[size_t(m - 1)] = amount.isValid() ? amount.toDouble() : 0;
        }
        table.sales.push_back(months);
    }
    return table;
}

QString MonthlySalesTitle(const QStringList& years) {
    QString title = QStringLiteral("تقيم العميل في عام ") + years.value(0);
    for (int k = 1; k < years.size(); ++k) title += QStringLiteral(" وعام ") + years[k];
    return title;
}

}  // namespace tirvex
