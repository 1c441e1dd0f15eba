#include "parties/CustomerBalance.h"

#include <iterator>

#include "core/Session.h"

namespace tirvex {

namespace {

struct BalanceSum {
    const char* sql;  // %1: the customer's id expression
    const char* dayColumn;  // the companion date number, for a bound "before this day"
    bool plus;
};

// The order in which the sums are added; each is one range of the party's covering index.
constexpr BalanceSum kBalanceSums[] = {
    {"(SELECT sum(Pure_Amount) FROM Sell_Computer WHERE CustomerId = %1%2)", "DateofSaleNo", false},
    {"(SELECT sum(Amount) FROM Maint WHERE CustomerId = %1%2)", "ReceiveDateno", false},
    {"(SELECT sum(Amount) FROM Pays WHERE CustKind = 1 AND CustID = %1%2)", "ReceDateNo", false},
    {"(SELECT sum(Amount) FROM Receipt WHERE CustKind = 1 AND CustID = %1%2)", "ReceDateNo", true},
    {"(SELECT sum(TotalSum) FROM ReSComp_in WHERE Company_id = %1%2)", "DateNo_of_Purchase", true},
};
static_assert(std::size(kBalanceSums) + 2 == kBalanceColumns);

// `before`: an expression of the first day not counted, or empty for every date.
QString balanceColumns(const QString& customer, const QString& id, const QString& before) {
    QString columns = QStringLiteral("%1.MD, %1.RSD").arg(customer);
    for (const BalanceSum& s : kBalanceSums) {
        const QString bound = before.isEmpty() ? QString()
                                               : QStringLiteral(" AND %1 < %2").arg(QLatin1String(s.dayColumn), before);
        columns += QStringLiteral(", ") + QString::fromLatin1(s.sql).arg(id, bound);
    }
    return columns;
}

Currency balanceOf(qint64 customerId, const QVariant& beforeDay) {
    const QString before = beforeDay.isValid() ? QStringLiteral("k.day") : QString();
    Query q = db().query(QStringLiteral("SELECT ") + balanceColumns(QStringLiteral("c"), QStringLiteral("k.id"), before) +
                         QStringLiteral(" FROM (SELECT ? AS id, ? AS day) AS k LEFT JOIN Customers AS c ON c.id = k.id"));
    q.bind(1, customerId);
    q.bind(2, beforeDay);
    return q.next() ? CustomerBalanceFrom(q, 0) : Currency();
}

}  // namespace

QString CustomerBalanceColumns(const QString& customer, const QString& id) {
    return balanceColumns(customer, id, QString());
}

Currency CustomerBalanceFrom(const Query& q, int first) {
    Currency plus, minus;
    // No Customers row (or no side) gives no opening amount; an empty amount counts as 0.
    if (!q.isNull(first)) {
        const Currency opening = Currency::fromDouble(q.isNull(first + 1) ? 0.0 : q.toDouble(first + 1));
        if (q.toInt(first) == 1) plus = opening;
        if (q.toInt(first) == 2) minus = opening;
    }
    int column = first + 2;
    for (const BalanceSum& s : kBalanceSums) {
        // A sum over no rows adds nothing.
        if (!q.isNull(column)) {
            const Currency amount = Currency::fromDouble(q.toDouble(column));
            if (s.plus) plus += amount; else minus += amount;
        }
        ++column;
    }
    return plus - minus;
}

Currency CustomerBalance(qint64 customerId) { return balanceOf(customerId, QVariant()); }

Currency CustomerBalanceBefore(qint64 customerId, int dayNo) { return balanceOf(customerId, QVariant(dayNo)); }

Currency TotalCustomersBalance(bool activeOnly) {
    // Per customer the sums are rounded to currency as the single-customer rule does.
    const QString who = activeOnly ? QStringLiteral("SELECT id FROM Customers WHERE Active = 1")
                                   : QStringLiteral("SELECT id FROM Customers");
    Currency total;
    {
        Query q = db().query(QStringLiteral("SELECT MD, RSD FROM Customers") +
                             (activeOnly ? QStringLiteral(" WHERE Active = 1") : QString()));
        while (q.next()) {
            if (q.isNull(0)) continue;
            const Currency opening = Currency::fromDouble(q.toDouble(1));
            if (q.toInt(0) == 1) total += opening;
            if (q.toInt(0) == 2) total -= opening;
        }
    }
    struct Source {
        const char* sql;
        bool plus;
    };
    const Source sources[] = {
        {"SELECT sum(Pure_Amount) FROM Sell_Computer WHERE CustomerId IN (%1) GROUP BY CustomerId", false},
        {"SELECT sum(Amount) FROM Maint WHERE CustomerId IN (%1) GROUP BY CustomerId", false},
        {"SELECT sum(Amount) FROM Pays WHERE CustKind = 1 AND CustID IN (%1) GROUP BY CustID", false},
        {"SELECT sum(Amount) FROM Receipt WHERE CustKind = 1 AND CustID IN (%1) GROUP BY CustID", true},
        {"SELECT sum(TotalSum) FROM ReSComp_in WHERE Company_id IN (%1) GROUP BY Company_id", true},
    };
    for (const Source& s : sources) {
        Query q = db().query(QString::fromLatin1(s.sql).arg(who));
        while (q.next()) {
            if (q.isNull(0)) continue;
            const Currency amount = Currency::fromDouble(q.toDouble(0));
            if (s.plus) total += amount; else total -= amount;
        }
    }
    return total;
}

}  // namespace tirvex
