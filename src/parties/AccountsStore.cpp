/*
 * Reads and writes the partners' accounts in the AccountsName table. The reading functions differ
 * in how much they fetch: the list with balances, the bare names, or one name by id. Each writing
 * function runs in its own transaction, which it commits as its last database step.
 */
#include "parties/AccountsStore.h"

#include "database/Database.h"
#include "parties/PartnerBalance.h"

namespace tirvex {

namespace {

QString nameOf(const Query& q, int c) { return q.isNull(c) ? QString() : q.toText(c); }

}  // namespace

// The first marker takes the balance columns and the second the search condition, which is left
// out for an empty prefix. A prefix "Ab" is bound as "Ab%".
std::vector<PartnerAccount> ListPartnerAccounts(Database& db, const QString& prefix) {
    const bool search = !prefix.isEmpty();
    Query q = db.query(QStringLiteral("SELECT a.id, a.AccountName, %1 FROM AccountsName AS a%2 ORDER BY a.AccountName")
                           .arg(PartnerBalanceColumns(QStringLiteral("a.id")),
                                search ? QStringLiteral(" WHERE a.AccountName LIKE ?") : QString()));
    if (search) q.bind(1, prefix + u'%');
    std::vector<PartnerAccount> accounts;
    while (q.next()) accounts.push_back({q.toInt(0), nameOf(q, 1), PartnerBalanceFrom(q, 2)});
    return accounts;
}

// The balance stays at its default here and says nothing about the account.
std::vector<PartnerAccount> PartnerAccountNames(Database& db) {
    Query q = db.query(QStringLiteral("SELECT id, AccountName FROM AccountsName"));
    std::vector<PartnerAccount> accounts;
    while (q.next()) accounts.push_back({q.toInt(0), nameOf(q, 1), Currency()});
    return accounts;
}

// None means that no such row exists; a row with a null name gives an empty string.
std::optional<QString> PartnerAccountName(Database& db, qint64 id) {
    Query q = db.query(QStringLiteral("SELECT AccountName FROM AccountsName WHERE id = ?"));
    q.bind(1, id);
    if (!q.next()) return std::nullopt;
    return nameOf(q, 0);
}

AccountAddResult AddPartnerAccount(Database& db, const QString& name) {
    Transaction tx(db);
    // EXISTS yields 1 or 0, so the scalar has a value even when the table is empty.
    if (db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM AccountsName WHERE AccountName = ?)"), {name}).toLongLong() != 0)
        return AccountAddResult::NameTaken;
    db.exec(QStringLiteral("INSERT INTO AccountsName (AccountName) VALUES (?)"), {name});
    tx.commit();
    return AccountAddResult::Added;
}

// An id with no row changes nothing, and the caller is not told.
void RenamePartnerAccount(Database& db, qint64 id, const QString& name) {
    Transaction tx(db);
    db.exec(QStringLiteral("UPDATE AccountsName SET AccountName = ? WHERE id = ?"), {name, id});
    tx.commit();
}

void DeletePartnerAccount(Database& db, qint64 id) {
    Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM AccountsName WHERE id = ?"), {id});
    tx.commit();
}

}  // namespace tirvex
