#include "settings/PeriodClose.h"

#include <stdexcept>

#include "core/Currency.h"
#include "database/Database.h"
#include "core/Platform.h"
#include "documents/SerialUnits.h"
#include "money/CashDrawer.h"
#include "money/VoucherStore.h"
#include "parties/BankBalance.h"
#include "parties/CustomerBalance.h"
#include "parties/PartnerBalance.h"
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

// A party table and the very columns its screens read its balance from.
struct PartyTable {
    QString table;
    QString columns;
    Currency (*balanceFrom)(const Query&, int);
};

const PartyTable& customersTable() {
    static const PartyTable t{QStringLiteral("Customers"),
                              CustomerBalanceColumns(QStringLiteral("p"), QStringLiteral("p.id")), CustomerBalanceFrom};
    return t;
}
const PartyTable& suppliersTable() {
    static const PartyTable t{QStringLiteral("Company"),
                              SupplierBalanceColumns(QStringLiteral("p"), QStringLiteral("p.id")), SupplierBalanceFrom};
    return t;
}
const PartyTable& banksTable() {
    static const PartyTable t{QStringLiteral("Banks"), BankBalanceColumns(QStringLiteral("p"), QStringLiteral("p.id")),
                              BankBalanceFrom};
    return t;
}

std::vector<std::pair<qint64, Currency>> balancesOf(Database& db, const PartyTable& t) {
    std::vector<std::pair<qint64, Currency>> balances;
    Query q = db.query(QStringLiteral("SELECT p.id, %1 FROM %2 p ORDER BY p.id").arg(t.columns, t.table));
    while (q.next()) balances.emplace_back(q.toInt(0), t.balanceFrom(q, 1));
    return balances;
}

// Each partner account's receipts less its payments, every sum taken in currency as the partner
// screens take it; vouchers saved without an account under their own (empty) key.
std::map<std::optional<qint64>, Currency> partnerBalances(Database& db) {
    std::map<std::optional<qint64>, Currency> balances;
    for (const auto& [table, sign] : {std::pair{QStringLiteral("Receipt"), 1}, std::pair{QStringLiteral("Pays"), -1}}) {
        Query q = db.query(QStringLiteral("SELECT CustID, sum(Amount) FROM %1 WHERE CustKind = ? GROUP BY CustID").arg(table));
        q.bind(1, kPartnerCustKind);
        while (q.next()) {
            if (q.isNull(1)) continue;
            const std::optional<qint64> account = q.isNull(0) ? std::nullopt : std::optional<qint64>(q.toInt(0));
            const Currency sum = Currency::fromDouble(q.toDouble(1));
            balances[account] += sign > 0 ? sum : -sum;
        }
    }
    return balances;
}

// The vouchers of a book whose cheque is still open, matched to their cheque row as its clearing
// matches them: by their own row, or, for a row that no voucher links to, by its number.
QString openChequeVoucher(VoucherBook book) {
    const VoucherTables& t = voucherTables(book);
    return QStringLiteral(
               "coalesce(PayKind = %3 AND (ChequeId IN (SELECT id FROM %2 WHERE Cleared = 0) OR "
               "(NOT EXISTS (SELECT 1 FROM %2 AS c WHERE c.id = %1.ChequeId) AND CheckNo <> '' AND "
               "CheckNo IN (SELECT CheckNo FROM %2 WHERE Cleared = 0))), 0)")
        .arg(t.vouchers, t.cheques)
        .arg(int(PayCheque));
}

// A card still in the shop, as the card list's "لم يتم التسليم".
const QString kCardInShop = QStringLiteral("DelChk = 0");

void deleteClosedPeriod(Database& db) {
    for (const QString& table : periodCloseTables()) {
        if (table == QStringLiteral("Serial_Table")) {
            SerialUnits::closePeriod(db);
            continue;
        }
        if (table == QStringLiteral("Maint")) {
            db.exec(QStringLiteral("DELETE FROM Maint WHERE NOT coalesce(%1, 0)").arg(kCardInShop));
            continue;
        }
        if (table == QStringLiteral("Receipt") || table == QStringLiteral("Pays")) {
            const VoucherBook book = table == QStringLiteral("Receipt") ? VoucherBook::Receipt : VoucherBook::Payment;
            db.exec(QStringLiteral("DELETE FROM %1 WHERE NOT %2").arg(table, openChequeVoucher(book)));
            continue;
        }
        db.exec(QStringLiteral("DELETE FROM ") + table);
    }
}

// The party's new pair: its balance before the close less what still counts in it after.
void writeOpenings(Database& db, const PartyTable& t, const std::vector<std::pair<qint64, Currency>>& before) {
    db.exec(QStringLiteral("UPDATE %1 SET MD = 1, RSD = 0").arg(t.table));
    std::map<qint64, Currency> kept;
    for (const auto& [id, balance] : balancesOf(db, t)) kept[id] = balance;
    Query update = db.query(QStringLiteral("UPDATE %1 SET MD = ?, RSD = ? WHERE id = ?").arg(t.table));
    for (const auto& [id, balance] : before) {
        const auto k = kept.find(id);
        const Currency carried = k == kept.end() ? balance : balance - k->second;
        const OpeningPair p = pairOf(carried, t.table + u' ' + QString::number(id));
        update.bindAll({p.md, p.rsd, id}).exec();
    }
}

void writeDrawerOpening(Database& db, const Currency& before) {
    // Every reader asks for row 1: a shop that never typed an opening balance gets it now.
    db.exec(QStringLiteral("INSERT OR REPLACE INTO CashDrawer (id, MD, RSD) VALUES (?, 1, 0)"), {kCashDrawerRow});
    const OpeningPair p = pairOf(before - CashDrawerBalance(db), QStringLiteral("CashDrawer"));
    db.exec(QStringLiteral("UPDATE CashDrawer SET MD = ?, RSD = ? WHERE id = ?"), {p.md, p.rsd, kCashDrawerRow});
}

// A partner account has no opening pair: its balance crosses as one voucher of its own, paid
// through a bank with no bank named, so that it counts in the account and in no drawer or bank;
// the voucher form keeps it so on an edit.
void carryPartners(Database& db, const std::map<std::optional<qint64>, Currency>& before) {
    const std::map<std::optional<qint64>, Currency> kept = partnerBalances(db);
    const QDateTime now = Platform::instance().now();
    for (const auto& [account, balance] : before) {
        const auto k = kept.find(account);
        const Currency carried = k == kept.end() ? balance : balance - k->second;
        if (!carried.isValid())
            throw std::runtime_error(QStringLiteral("رصيد حساب الشريك خارج حدود المبالغ، لم يتم ترحيل البيانات").toStdString());
        if (carried == Currency()) continue;
        const VoucherBook book = carried > Currency() ? VoucherBook::Receipt : VoucherBook::Payment;
        const VoucherTables& t = voucherTables(book);
        db.exec(QStringLiteral("INSERT INTO %1 (ReceNo, ReceDate, ReceDateNo, %2, CustKind, CustID, PayKind, CheckNo, Bank, "
                               "Amount, Detail) VALUES (?, ?, ?, ?, ?, ?, ?, '', NULL, ?, ?)")
                    .arg(t.vouchers, t.timeColumn),
                {NextVoucherNumber(db, book), now.date().toString(QStringLiteral("yyyy-MM-dd")),
                 now.date().toString(QStringLiteral("yyyyMMdd")).toLongLong(), now.time().toString(QStringLiteral("HH:mm:ss")),
                 kPartnerCustKind, account ? QVariant(*account) : QVariant(), int(PayBank),
                 (carried > Currency() ? carried : -carried).toDouble(), CarriedPartnerDetail()});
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

QString CarriedPartnerDetail() { return kCarriedBalanceDetail; }

PeriodBalances ReadPeriodBalances(Database& db) {
    PeriodBalances b;
    b.customers = balancesOf(db, customersTable());
    b.suppliers = balancesOf(db, suppliersTable());
    b.banks = balancesOf(db, banksTable());
    b.drawer = CashDrawerBalance(db);
    b.partners = partnerBalances(db);
    return b;
}

void ClosePeriod(Database& db) {
    Transaction tx(db);
    const PeriodBalances before = ReadPeriodBalances(db);
    deleteClosedPeriod(db);
    writeOpenings(db, customersTable(), before.customers);
    writeOpenings(db, suppliersTable(), before.suppliers);
    writeOpenings(db, banksTable(), before.banks);
    writeDrawerOpening(db, before.drawer);
    carryPartners(db, before.partners);
    tx.commit();
}

}  // namespace tirvex
