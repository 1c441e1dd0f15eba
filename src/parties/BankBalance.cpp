#include "parties/BankBalance.h"

#include <iterator>

#include "core/Session.h"
#include "parties/CustomerBalance.h"

namespace tirvex {

namespace {

// Each sum is one range of a covering index: (CustKind, CustID, ReceDateNo, Amount) for the bank's
// own vouchers, (Bank, ReceDateNo, PayKind, CustKind, Amount) for the vouchers naming it. {id} is
// the bank's id expression, {name} its name expression, {day} the day bound; a deposit adds.
constexpr PartyBalanceSum kBalanceSums[] = {
    {"(SELECT sum(Amount) FROM Pays WHERE CustKind = 4 AND CustID = {id}{day})", "ReceDateNo", true},
    {"(SELECT sum(Amount) FROM Receipt WHERE Bank = {name} AND PayKind <> 1 AND CustKind <> 4{day})", "ReceDateNo", true},
    {"(SELECT sum(Amount) FROM Receipt WHERE CustKind = 4 AND CustID = {id}{day})", "ReceDateNo", false},
    {"(SELECT sum(Amount) FROM Pays WHERE Bank = {name} AND PayKind <> 1 AND CustKind <> 4{day})", "ReceDateNo", false},
};
static_assert(std::size(kBalanceSums) + 2 == kBankBalanceColumns);

// The placeholder names no bank, even if a bank was given that name: its vouchers are the drawer's.
QString nameExpression(const QString& name) {
    return QStringLiteral("NULLIF(%1, '%2')").arg(name, kNoBankName);
}

// `before`: an expression of the first day not counted, or empty for every date.
QString balanceColumns(const QString& bank, const QString& id, const QString& name, const QString& before) {
    QString columns = QStringLiteral("%1.MD, %1.RSD").arg(bank);
    for (const PartyBalanceSum& s : kBalanceSums)
        columns += QStringLiteral(", ") + QString::fromLatin1(s.sql)
                                              .replace(QLatin1String("{id}"), id)
                                              .replace(QLatin1String("{name}"), nameExpression(name))
                                              .replace(QLatin1String("{day}"), PartyDayBound(s, before));
    return columns;
}

// A null name reads the stored one.
Currency balanceOf(qint64 bankId, const QVariant& name, const QVariant& beforeDay) {
    const QString before = beforeDay.isValid() ? QStringLiteral("k.day") : QString();
    Query q = db().query(QStringLiteral("SELECT ") +
                         balanceColumns(QStringLiteral("b"), QStringLiteral("k.id"),
                                        QStringLiteral("coalesce(k.name, b.Name)"), before) +
                         QStringLiteral(" FROM (SELECT ? AS id, ? AS name, ? AS day) AS k "
                                        "LEFT JOIN Banks AS b ON b.id = k.id"));
    q.bind(1, bankId);
    q.bind(2, name);
    q.bind(3, beforeDay);
    return q.next() ? BankBalanceFrom(q, 0) : Currency();
}

// A given name, even an empty one, is never the stored one: an empty name counts no voucher by name.
QVariant givenName(const QString& name) { return QVariant(name.isNull() ? QStringLiteral("") : name); }

}  // namespace

QString BankBalanceColumns(const QString& bank, const QString& id) {
    return balanceColumns(bank, id, bank + QStringLiteral(".Name"), QString());
}

Currency BankBalanceFrom(const Query& q, int first) { return PartyBalanceFrom(q, first, kBalanceSums); }

Currency BankBalance(qint64 bankId, const QString& bankName) {
    return balanceOf(bankId, givenName(bankName), QVariant());
}
Currency BankBalance(qint64 bankId) { return balanceOf(bankId, QVariant(), QVariant()); }

Currency BankBalanceBefore(qint64 bankId, const QString& bankName, int dayNo) {
    return balanceOf(bankId, givenName(bankName), QVariant(dayNo));
}
Currency BankBalanceBefore(qint64 bankId, int dayNo) { return balanceOf(bankId, QVariant(), QVariant(dayNo)); }

Currency TotalBanksBalance() {
    Currency total;
    Query q = db().query(QStringLiteral("SELECT ") + BankBalanceColumns(QStringLiteral("b"), QStringLiteral("b.id")) +
                         QStringLiteral(" FROM Banks AS b"));
    while (q.next()) total += BankBalanceFrom(q, 0);
    return total;
}

}  // namespace tirvex
