#include "parties/CustomerBalance.h"

#include <iterator>

#include "core/Session.h"

namespace tirvex {

namespace {

struct BalanceSum {
    const char* sql;  // %1: the customer's id expression
    bool plus;
};

// The order in which the sums are added; each is an index seek on the party's column.
constexpr BalanceSum kBalanceSums[] = {
    {"(SELECT sum(Pure_Amount) FROM Sell_Computer WHERE CustomerId = %1)", false},
    {"(SELECT sum(Amount) FROM Maint WHERE CustomerId = %1)", false},
    {"(SELECT sum(Amount) FROM Pays WHERE CustKind = 1 AND CustID = %1)", false},
    {"(SELECT sum(Amount) FROM Receipt WHERE CustKind = 1 AND CustID = %1)", true},
    {"(SELECT sum(TotalSum) FROM ReSComp_in WHERE Company_id = %1)", true},
};
static_assert(std::size(kBalanceSums) + 2 == kBalanceColumns);

}  // namespace

QString CustomerBalanceColumns(const QString& customer, const QString& id) {
    QString columns = QStringLiteral("%1.MD, %1.RSD").arg(customer);
    for (const BalanceSum& s : kBalanceSums) columns += QStringLiteral(", ") + QString::fromLatin1(s.sql).arg(id);
    return columns;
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

Currency CustomerBalance(qint64 customerId) {
    Query q = db().query(QStringLiteral("SELECT ") + CustomerBalanceColumns(QStringLiteral("c"), QStringLiteral("k.id")) +
                         QStringLiteral(" FROM (SELECT ? AS id) AS k LEFT JOIN Customers AS c ON c.id = k.id"));
    q.bind(1, customerId);
    return q.next() ? CustomerBalanceFrom(q, 0) : Currency();
}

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
