#include "parties/CustomerBalance.h"

#include "core/Session.h"

namespace tirvex {

namespace {

// A sum over no rows adds nothing.
Currency sumOf(const QString& sql, qint64 id) {
    const QVariant v = db().scalar(sql, {id});
    return v.isNull() ? Currency() : Currency::fromDouble(v.toDouble());
}

}  // namespace

Currency CustomerBalance(qint64 customerId) {
    Currency plus, minus;
    {
        Query q = db().query(QStringLiteral("SELECT MD, RSD FROM Customers WHERE id = ?"));
        q.bind(1, customerId);
        if (q.next() && !q.isNull(0)) {
            const Currency opening = Currency::fromDouble(q.toDouble(1));
            if (q.toInt(0) == 1) plus = opening;
            if (q.toInt(0) == 2) minus = opening;
        }
    }
    minus += sumOf(QStringLiteral("SELECT sum(Pure_Amount) FROM Sell_Computer WHERE CustomerId = ?"), customerId);
    minus += sumOf(QStringLiteral("SELECT sum(Amount) FROM Maint WHERE CustomerId = ?"), customerId);
    minus += sumOf(QStringLiteral("SELECT sum(Amount) FROM Pays WHERE CustKind = 1 AND CustID = ?"), customerId);
    plus += sumOf(QStringLiteral("SELECT sum(Amount) FROM Receipt WHERE CustKind = 1 AND CustID = ?"), customerId);
    plus += sumOf(QStringLiteral("SELECT sum(TotalSum) FROM ReSComp_in WHERE Company_id = ?"), customerId);
    return plus - minus;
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
