#include "settings/PeriodClose.h"

#include <stdexcept>

#include "core/Currency.h"
#include "core/Database.h"
#include "documents/SerialUnits.h"
#include "money/CashDrawer.h"
#include "parties/BankBalance.h"
#include "parties/CustomerBalance.h"
#include "parties/SupplierBalance.h"

namespace tirvex {

namespace {

// The opening pair of a carried balance: debit for zero or more, credit otherwise, never negative.
struct OpeningPair {
    int md;
    double rsd;
};

OpeningPair pairOf(const Currency& balance, const QString& party) {
    if (!balance.isValid())
        throw std::runtime_error(QStringLiteral("رصيد %1 خارج حدود المبالغ، لم يتم ترحيل البيانات").arg(party).toStdString());
    if (balance >= Currency()) return {1, balance.toDouble()};
    return {2, (-balance).toDouble()};
}

// One pass over a party table: each row's balance from the very columns its screens read, then
// its opening pair rewritten by id.
template <class BalanceFrom>
void carry(Database& db, const QString& table, const QString& columns, BalanceFrom balanceFrom) {
    std::vector<std::pair<qint64, Currency>> balances;
    {
        Query q = db.query(QStringLiteral("SELECT p.id, %1 FROM %2 p ORDER BY p.id").arg(columns, table));
        while (q.next()) balances.emplace_back(q.toInt(0), balanceFrom(q, 1));
    }
    Query update = db.query(QStringLiteral("UPDATE %1 SET MD = ?, RSD = ? WHERE id = ?").arg(table));
    for (const auto& [id, balance] : balances) {
        const OpeningPair p = pairOf(balance, table + u' ' + QString::number(id));
        update.bindAll({p.md, p.rsd, id}).exec();
    }
}

}  // namespace

const QStringList& periodCloseTables() {
    static const QStringList tables{
        QStringLiteral("Sell_Computer"), QStringLiteral("Components"),      QStringLiteral("InvNo"),
        QStringLiteral("Maint"),         QStringLiteral("Comp_in"),         QStringLiteral("Comp_in_data"),
        QStringLiteral("PInvNo"),        QStringLiteral("Serial_Table"),    QStringLiteral("ReSComp_in"),
        QStringLiteral("ReSComp_in_data"), QStringLiteral("RSInvNo"),       QStringLiteral("ReComp_in"),
        QStringLiteral("ReComp_in_data"), QStringLiteral("RPInvNo"),        QStringLiteral("Pays"),
        QStringLiteral("Receipt")};
    return tables;
}

void CarryBalances(Database& db) {
    carry(db, QStringLiteral("Customers"), CustomerBalanceColumns(QStringLiteral("p"), QStringLiteral("p.id")),
          CustomerBalanceFrom);
    carry(db, QStringLiteral("Company"), SupplierBalanceColumns(QStringLiteral("p"), QStringLiteral("p.id")),
          SupplierBalanceFrom);
    carry(db, QStringLiteral("Banks"), BankBalanceColumns(QStringLiteral("p"), QStringLiteral("p.id")), BankBalanceFrom);
    // The drawer is carried only where its opening row stands, as every reader asks for row 1.
    if (ReadCashDrawerOpening(db).exists) {
        const OpeningPair p = pairOf(CashDrawerBalance(db), QStringLiteral("CashDrawer"));
        db.exec(QStringLiteral("UPDATE CashDrawer SET MD = ?, RSD = ? WHERE id = ?"), {p.md, p.rsd, kCashDrawerRow});
    }
}

void ClosePeriod(Database& db) {
    Transaction tx(db);
    CarryBalances(db);
    for (const QString& table : periodCloseTables()) {
        if (table == QStringLiteral("Serial_Table")) {
            SerialUnits::closePeriod(db);
            continue;
        }
        db.exec(QStringLiteral("DELETE FROM ") + table);
    }
    tx.commit();
}

}  // namespace tirvex
