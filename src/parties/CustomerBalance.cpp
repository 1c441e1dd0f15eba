/*
 * Computes party balances from an opening pair and a table of SQL sums, each marked as added or
 * subtracted. PartyBalanceColumns writes the inputs into a select list and PartyBalanceFrom reads
 * them back by position, so both must be given the same sums in the same order. PartyBalanceOf
 * joins the two for one party, PartyBalancesTotal adds up many parties with grouped queries, and
 * the customer functions supply the customers' tables to them.
 */
#include "parties/CustomerBalance.h"

#include <iterator>

#include "core/Session.h"

namespace tirvex {

namespace {

// The order in which the sums are added; each is one range of the party's covering index.
constexpr PartyBalanceSum kBalanceSums[] = {
    {"(SELECT sum(Pure_Amount) FROM Sell_Computer WHERE CustomerId = %1%2)", "DateofSaleNo", false},
    {"(SELECT sum(Amount) FROM Maint WHERE CustomerId = %1%2)", "ReceiveDateno", false},
    {"(SELECT sum(Amount) FROM Pays WHERE CustKind = 1 AND CustID = %1%2)", "ReceDateNo", false},
    {"(SELECT sum(Amount) FROM Receipt WHERE CustKind = 1 AND CustID = %1%2)", "ReceDateNo", true},
    {"(SELECT sum(TotalSum) FROM ReSComp_in WHERE Company_id = %1%2)", "DateNo_of_Purchase", true},
};
// The 2 stands for the opening columns MD and RSD; adding a sum without raising kBalanceColumns
// stops the build.
static_assert(std::size(kBalanceSums) + 2 == kBalanceColumns);

}  // namespace

// `before` is put in as SQL text, not as a bound value: "k.day" on ReceDateNo gives " AND
// ReceDateNo < k.day". The day itself is excluded, and a row whose date number is null fails the
// comparison, so it counts only when there is no bound.
QString PartyDayBound(const PartyBalanceSum& sum, const QString& before) {
    return before.isEmpty() ? QString() : QStringLiteral(" AND %1 < %2").arg(QLatin1String(sum.dayColumn), before);
}

// In each sum %1 becomes the id expression and %2 the day bound. Both go in through one arg call,
// so a percent sign in the first is not taken for a marker of the second.
QString PartyBalanceColumns(const QString& party, const QString& id, const QString& before,
                            std::span<const PartyBalanceSum> sums) {
    QString columns = QStringLiteral("%1.MD, %1.RSD").arg(party);
    for (const PartyBalanceSum& s : sums)
        columns += QStringLiteral(", ") + QString::fromLatin1(s.sql).arg(id, PartyDayBound(s, before));
    return columns;
}

// Example for a customer: MD 1 with RSD 100, sales of 30 and receipts of 50 give plus 150, minus
// 30 and a balance of 120. With MD 2 the opening goes to minus instead, giving 50 - 130 = -80. Any
// other MD, or a null one, leaves the opening out.
Currency PartyBalanceFrom(const Query& q, int first, std::span<const PartyBalanceSum> sums) {
    Currency plus, minus;
    if (!q.isNull(first)) {
        const Currency amount = Currency::fromDouble(q.isNull(first + 1) ? 0.0 : q.toDouble(first + 1));
        if (q.toInt(first) == 1) plus = amount;
        if (q.toInt(first) == 2) minus = amount;
    }
    int column = first + 2;
    for (const PartyBalanceSum& s : sums) {
        if (!q.isNull(column)) {
            const Currency amount = Currency::fromDouble(q.toDouble(column));
            if (s.plus) plus += amount; else minus += amount;
        }
        // Advances for a null sum too (no matching rows), or the sums after it would be read from
        // the wrong column.
        ++column;
    }
    return plus - minus;
}

// The one-row subquery k always yields a row, and the left join keeps it when the party has no row
// of its own: the opening is then null and the sums still count by id. The day is bound in either
// case, but without a bound no sum refers to it.
Currency PartyBalanceOf(const QString& parties, std::span<const PartyBalanceSum> sums, qint64 partyId,
                        const QVariant& beforeDay) {
    const QString before = beforeDay.isValid() ? QStringLiteral("k.day") : QString();
    Query q = db().query(QStringLiteral("SELECT ") +
                         PartyBalanceColumns(QStringLiteral("c"), QStringLiteral("k.id"), before, sums) +
                         QStringLiteral(" FROM (SELECT ? AS id, ? AS day) AS k LEFT JOIN %1 AS c ON c.id = k.id").arg(parties));
    q.bind(1, partyId);
    q.bind(2, beforeDay);
    return q.next() ? PartyBalanceFrom(q, 0, sums) : Currency();
}

Currency PartyBalancesTotal(const QString& openingSql, std::span<const PartyTotalSum> sums, const QString& who) {
    Currency total;
    {
        Query q = db().query(openingSql);
        while (q.next()) {
            // Without a side (MD) the opening amount cannot be signed, so it adds nothing, as in
            // PartyBalanceFrom.
            if (q.isNull(0)) continue;
            const Currency amount = Currency::fromDouble(q.isNull(1) ? 0.0 : q.toDouble(1));
            if (q.toInt(0) == 1) total += amount;
            if (q.toInt(0) == 2) total -= amount;
        }
    }
    for (const PartyTotalSum& s : sums) {
        // `who` is a subselect of party ids, so only sums of those parties come back, one row for
        // each party that has any.
        Query q = db().query(QString::fromLatin1(s.sql).arg(who));
        while (q.next()) {
            if (q.isNull(0)) continue;
            const Currency amount = Currency::fromDouble(q.toDouble(0));
            if (s.plus) total += amount; else total -= amount;
        }
    }
    return total;
}

QString CustomerBalanceColumns(const QString& customer, const QString& id) {
    return PartyBalanceColumns(customer, id, QString(), kBalanceSums);
}

Currency CustomerBalanceFrom(const Query& q, int first) { return PartyBalanceFrom(q, first, kBalanceSums); }

Currency CustomerBalance(qint64 customerId) { return PartyBalanceOf(QStringLiteral("Customers"), kBalanceSums, customerId, QVariant()); }

Currency CustomerBalanceBefore(qint64 customerId, int dayNo) {
    return PartyBalanceOf(QStringLiteral("Customers"), kBalanceSums, customerId, QVariant(dayNo));
}

// The tables and signs must match kBalanceSums, or the total would differ from the customers'
// balances added one by one. The same active condition goes into the openings and the id list, so
// an inactive customer drops out of both.
Currency TotalCustomersBalance(bool activeOnly) {
    // Per customer the sums are rounded to currency as the single-customer rule does.
    static constexpr PartyTotalSum sums[] = {
        {"SELECT sum(Pure_Amount) FROM Sell_Computer WHERE CustomerId IN (%1) GROUP BY CustomerId", false},
        {"SELECT sum(Amount) FROM Maint WHERE CustomerId IN (%1) GROUP BY CustomerId", false},
        {"SELECT sum(Amount) FROM Pays WHERE CustKind = 1 AND CustID IN (%1) GROUP BY CustID", false},
        {"SELECT sum(Amount) FROM Receipt WHERE CustKind = 1 AND CustID IN (%1) GROUP BY CustID", true},
        {"SELECT sum(TotalSum) FROM ReSComp_in WHERE Company_id IN (%1) GROUP BY Company_id", true},
    };
    const QString active = activeOnly ? QStringLiteral(" WHERE Active = 1") : QString();
    return PartyBalancesTotal(QStringLiteral("SELECT MD, RSD FROM Customers") + active, sums,
                              QStringLiteral("SELECT id FROM Customers") + active);
}

}  // namespace tirvex
