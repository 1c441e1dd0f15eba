#include "parties/PartnerBalance.h"

#include "core/Session.h"

namespace tirvex {

namespace {

// %1: the condition on the account, %2: the condition on the day; each sum one range of the
// book's (CustKind, CustID, ReceDateNo, Amount) index.
QString sums(const QString& account, const QString& day) {
    return QStringLiteral("(SELECT sum(Amount) FROM Receipt WHERE CustKind = %3%1%2), "
                          "(SELECT sum(Amount) FROM Pays WHERE CustKind = %3%1%2)")
        .arg(account, day, QString::number(kPartnerCustKind));
}

}  // namespace

QString PartnerBalanceColumns(const QString& id) { return sums(QStringLiteral(" AND CustID = ") + id, QString()); }

Currency PartnerBalanceFrom(const Query& q, int first) {
    // A sum over no vouchers counts 0.
    const Currency received = q.isNull(first) ? Currency() : Currency::fromDouble(q.toDouble(first));
    const Currency paid = q.isNull(first + 1) ? Currency() : Currency::fromDouble(q.toDouble(first + 1));
    return received - paid;
}

Currency PartnerBalance(std::optional<qint64> accountId, std::optional<int> beforeDay) {
    const QString account = accountId ? QStringLiteral(" AND CustID = ?1") : QString();
    const QString day = beforeDay ? QStringLiteral(" AND ReceDateNo < ?2") : QString();
    Query q = db().query(QStringLiteral("SELECT ") + sums(account, day));
    if (accountId) q.bind(1, *accountId);
    if (beforeDay) q.bind(2, *beforeDay);
    return q.next() ? PartnerBalanceFrom(q, 0) : Currency();
}

}  // namespace tirvex
