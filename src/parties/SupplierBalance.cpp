#include "parties/SupplierBalance.h"

#include <iterator>

#include "core/Session.h"

namespace tirvex {

namespace {

struct BalanceSum {
    const char* sql;  // %1: the supplier's id expression
    const char* dayColumn;  // the companion date number, for a bound "before this day"
    bool debit;
};

// The order in which the sums are added; each is one range of the party's covering index.
constexpr BalanceSum kBalanceSums[] = {
    {"(SELECT sum(TotalSum) FROM Comp_in WHERE Company_id = %1%2)", "DateNo_of_Purchase", true},
    {"(SELECT sum(Amount) FROM Pays WHERE CustKind = 2 AND CustID = %1%2)", "ReceDateNo", false},
    {"(SELECT sum(Amount) FROM Receipt WHERE CustKind = 2 AND CustID = %1%2)", "ReceDateNo", true},
    {"(SELECT sum(TotalSum) FROM ReComp_in WHERE Company_id = %1%2)", "DateNo_of_Purchase", false},
};
static_assert(std::size(kBalanceSums) + 2 == kSupplierBalanceColumns);

// `before`: an expression of the first day not counted, or empty for every date.
QString balanceColumns(const QString& supplier, const QString& id, const QString& before) {
    QString columns = QStringLiteral("%1.MD, %1.RSD").arg(supplier);
    for (const BalanceSum& s : kBalanceSums) {
        const QString bound = before.isEmpty() ? QString()
                                               : QStringLiteral(" AND %1 < %2").arg(QLatin1String(s.dayColumn), before);
        columns += QStringLiteral(", ") + QString::fromLatin1(s.sql).arg(id, bound);
    }
    return columns;
}

Currency balanceOf(qint64 supplierId, const QVariant& beforeDay) {
    const QString before = beforeDay.isValid() ? QStringLiteral("k.day") : QString();
    Query q = db().query(QStringLiteral("SELECT ") + balanceColumns(QStringLiteral("c"), QStringLiteral("k.id"), before) +
                         QStringLiteral(" FROM (SELECT ? AS id, ? AS day) AS k LEFT JOIN Company AS c ON c.id = k.id"));
    q.bind(1, supplierId);
    q.bind(2, beforeDay);
    return q.next() ? SupplierBalanceFrom(q, 0) : Currency();
}

}  // namespace

QString SupplierBalanceColumns(const QString& supplier, const QString& id) {
    return balanceColumns(supplier, id, QString());
}

Currency SupplierBalanceFrom(const Query& q, int first) {
    Currency debit, credit;
    // No row, no side or a side other than 1 and 2 gives no opening amount; an empty amount is 0.
    if (!q.isNull(first)) {
        const Currency opening = Currency::fromDouble(q.isNull(first + 1) ? 0.0 : q.toDouble(first + 1));
        if (q.toInt(first) == 1) debit = opening;
        if (q.toInt(first) == 2) credit = opening;
    }
    int column = first + 2;
    for (const BalanceSum& s : kBalanceSums) {
        // A sum over no rows adds nothing; each sum is rounded to the currency as it is added.
        if (!q.isNull(column)) {
            const Currency amount = Currency::fromDouble(q.toDouble(column));
            if (s.debit) debit += amount; else credit += amount;
        }
        ++column;
    }
    return debit - credit;
}

Currency MWBalance(qint64 supplierId) { return balanceOf(supplierId, QVariant()); }

Currency MWBalanceBefore(qint64 supplierId, int dayNo) { return balanceOf(supplierId, QVariant(dayNo)); }

Currency TotalSuppliersBalance() {
    Currency total;
    {
        Query q = db().query(QStringLiteral("SELECT MD, RSD FROM Company"));
        while (q.next()) {
            if (q.isNull(0)) continue;
            const Currency opening = Currency::fromDouble(q.isNull(1) ? 0.0 : q.toDouble(1));
            if (q.toInt(0) == 1) total += opening;
            if (q.toInt(0) == 2) total -= opening;
        }
    }
    // One row per supplier, each sum rounded to the currency as the single-supplier rule rounds it.
    struct Source {
        const char* sql;
        bool debit;
    };
    const Source sources[] = {
        {"SELECT sum(TotalSum) FROM Comp_in WHERE Company_id IN (SELECT id FROM Company) GROUP BY Company_id", true},
        {"SELECT sum(Amount) FROM Pays WHERE CustKind = 2 AND CustID IN (SELECT id FROM Company) GROUP BY CustID", false},
        {"SELECT sum(Amount) FROM Receipt WHERE CustKind = 2 AND CustID IN (SELECT id FROM Company) GROUP BY CustID", true},
        {"SELECT sum(TotalSum) FROM ReComp_in WHERE Company_id IN (SELECT id FROM Company) GROUP BY Company_id", false},
    };
    for (const Source& s : sources) {
        Query q = db().query(QString::fromLatin1(s.sql));
        while (q.next()) {
            if (q.isNull(0)) continue;
            const Currency amount = Currency::fromDouble(q.toDouble(0));
            if (s.debit) total += amount; else total -= amount;
        }
    }
    return total;
}

}  // namespace tirvex
