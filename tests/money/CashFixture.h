#pragma once

// Shared by the cash drawer and cheque tests: vouchers and cheques written straight into their
// tables, as every form that writes them leaves them.

#include <QDate>
#include <QString>
#include <QVariant>

#include "database/Database.h"
#include "core/Session.h"
#include "money/VoucherStore.h"

namespace tirvex::test {

struct CashVoucher {
    QString book = QStringLiteral("Receipt");  // Receipt or Pays
    int day = 20240101;                          // yyyymmdd
    double amount = 0;
    int payKind = PayCash;
    QString bank = kNoChoice;
    int custKind = 1;
    qint64 custId = 1;
    QString time = QStringLiteral("10:00:00");
    QString detail;
    QString checkNo;
    QVariant chequeId;
};

// Writes the voucher under the book's next number; returns that number.
inline QString writeVoucher(const CashVoucher& v) {
    Database& d = db();
    const QString table = v.book;
    const QString number = QString::number(d.scalar(QStringLiteral("SELECT count(*) + 1 FROM %1").arg(table)).toLongLong())
                               .rightJustified(7, u'0');
    const QDate date = QDate::fromString(QString::number(v.day), QStringLiteral("yyyyMMdd"));
    const QString timeColumn = table == QLatin1String("Receipt") ? QStringLiteral("RTime") : QStringLiteral("PTime");
    d.exec(QStringLiteral("INSERT INTO %1 (ReceNo, ReceDate, ReceDateNo, %2, CustKind, CustID, PayKind, CheckNo, Bank, "
                          "Amount, Detail, ChequeId) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
               .arg(table, timeColumn),
           {number, date.toString(QStringLiteral("yyyy-MM-dd")), v.day, v.time, v.custKind, v.custId, v.payKind,
            v.checkNo, v.bank, v.amount, v.detail, v.chequeId});
    return number;
}

inline void setDrawerOpening(const QVariant& md, const QVariant& rsd, qint64 id = 1) {
    db().exec(QStringLiteral("DELETE FROM CashDrawer"));
    db().exec(QStringLiteral("INSERT INTO CashDrawer (id, MD, RSD) VALUES (?, ?, ?)"), {id, md, rsd});
}

}  // namespace tirvex::test
