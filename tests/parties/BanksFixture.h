#pragma once

// Shared by the bank tests: banks and vouchers written straight into the tables as the bank form
// and the voucher forms write them, and the ledger of one bank over eight days.

#include <QDate>
#include <QString>
#include <QVariant>

#include "CustomersFixture.h"
#include "database/Database.h"
#include "core/Session.h"
#include "parties/BankBalance.h"
#include "parties/BanksFrm.h"

namespace tirvex::test {

struct Bank {
    QString name;
    QVariant md = 1;
    QVariant rsd = 0.0;
    int active = 1;
    QString phone = QString();
    QString city = QString();
    QString contact = QString();
    QString vat = QString();
};

inline qint64 addBank(const Bank& b) {
    db().exec(QStringLiteral("INSERT INTO Banks (Name, ContactPerson, Address, City, PostCode, Country, Phone, Fax, "
                             "Mobile, Email, VatNo, Comment, Active, MD, RSD) "
                             "VALUES (?, ?, '', ?, '', '', ?, '', '', '', ?, '', ?, ?, ?)"),
              {b.name, b.contact, b.city, b.phone, b.vat, b.active, b.md, b.rsd});
    return db().lastInsertId();
}

struct BankVoucher {
    const char* table;  // "Receipt" or "Pays"
    int custKind;
    qint64 custId;
    int payKind;
    QString bank;
    double amount;
    QDate day;
    QString time = QStringLiteral("10:00:00");
};

// Numbers each table's vouchers in the order they are added, as the voucher forms do.
inline QString addBankVoucher(const BankVoucher& v) {
    const QString table = QString::fromLatin1(v.table);
    const QString timeColumn = table == QLatin1String("Receipt") ? QStringLiteral("RTime") : QStringLiteral("PTime");
    const qint64 count = db().scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toLongLong();
    const QString number = QString::number(count + 1).rightJustified(7, u'0');
    db().exec(QStringLiteral("INSERT INTO %1 (ReceNo, ReceDate, ReceDateNo, %2, CustKind, CustID, PayKind, CheckNo, "
                             "Bank, CheckDue, CheckDueNo, Amount, Detail, Employee_ID) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?, ?, '', 1)")
                  .arg(table, timeColumn),
              {number, v.day.toString(Qt::ISODate), v.day.toString(QStringLiteral("yyyyMMdd")).toInt(), v.time,
               v.custKind, v.custId, v.payKind, v.bank, v.day.toString(Qt::ISODate),
               v.day.toString(QStringLiteral("yyyyMMdd")).toInt(), v.amount});
    return number;
}

inline int dayNumber(const QDate& d) { return d.toString(QStringLiteral("yyyyMMdd")).toInt(); }

// Bank 3 with 300 on the debit side, and on eight successive days: a cheque paid to it as party,
// a receipt from it as party, a customer's bank deposit naming it, a customer's open cheque naming
// it, a supplier's payment of pay kind 4 and an electronic one naming it, a cash receipt of the
// drawer, and a payment to bank 5 as party that names bank 3.
struct BankLedger {
    qint64 bank3 = 0;
    qint64 bank5 = 0;
    QString name3 = QStringLiteral("بنك الراجحي");
    QString name5 = QStringLiteral("بنك الأهلي");
    QDate first = QDate(2026, 3, 1);
    QString chequeReceipt;  // the customer's cheque, which the clearing turns into pay kind 0

    QDate day(int n) const { return first.addDays(n - 1); }

    void write() {
        addBank({QStringLiteral("بنك أول")});
        addBank({QStringLiteral("بنك ثان"), 2, 40.0});
        bank3 = addBank({name3, 1, 300.0, 1, QStringLiteral("0112345678"), QStringLiteral("الرياض")});
        addBank({QStringLiteral("بنك رابع"), 1, 0.0, 0});
        bank5 = addBank({name5, 1, 0.0, 1, QString(), QStringLiteral("جدة")});
        addBankVoucher({"Pays", 4, bank3, 1, name5, 250.50, day(1)});
        addBankVoucher({"Receipt", 4, bank3, 0, kNoBankName, 100, day(2)});
        addBankVoucher({"Receipt", 1, 7, 3, name3, 1000, day(3)});
        chequeReceipt = addBankVoucher({"Receipt", 1, 8, 1, name3, 500, day(4)});
        addBankVoucher({"Pays", 2, 4, 4, name3, 200, day(5)});
        addBankVoucher({"Pays", 2, 4, 2, name3, 50, day(6)});
        addBankVoucher({"Receipt", 1, 9, 0, kNoBankName, 70, day(7)});
        addBankVoucher({"Pays", 4, bank5, 0, name3, 80, day(8)});
    }
    // What the due cheques window does to a cleared incoming cheque: cash, bank name kept.
    void clearCheque() const {
        db().exec(QStringLiteral("UPDATE Receipt SET PayKind = 0 WHERE ReceNo = ?"), {chequeReceipt});
    }
};

// Works the bank form by its controls' names.
class BanksDriver : public PartyDriver<BanksFrm> {
public:
    BanksDriver() { listName = "StaffFG"; }
    void open() { showAsWindow(); }

    // A disabled grid holds no banks, whatever its blank row shows.
    QStringList column(int c) const {
        if (!grid()->isEnabled()) return {};
        return PartyDriver::column(c);
    }
    // Clicks the listed row of that name.
    void clickBank(const QString& name) {
        const int row = int(column(0).indexOf(name)) + 1;
        QVERIFY2(row > 0, qPrintable(name));
        clickRow(row);
    }
};

}  // namespace tirvex::test
