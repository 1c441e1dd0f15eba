/*
 * Reads, writes and lists the rows of Banks, with each listed bank's balance computed in the same
 * query. insertNew, update and remove each open a transaction and run their check inside it,
 * returning before anything is written when the check refuses. A bank is tied to its vouchers both
 * by id and by name, which is why a rename has to reach into other tables and a delete has to look
 * for both links. list depends on the column order that listQuery builds.
 */
#include "parties/BankStore.h"

#include "database/Database.h"
#include "parties/BankBalance.h"
#include "parties/PartyCard.h"
#include "parties/PrefixSearch.h"

namespace tirvex {

namespace {

QString text(const Query& q, int c) { return q.isNull(c) ? QString() : q.toText(c); }

}  // namespace

std::optional<BankRecord> BankStore::read(qint64 id) {
    Query q = db_.query(PartyCardSelect(QStringLiteral("Banks")));
    q.bind(1, id);
    if (!q.next()) return std::nullopt;
    return PartyCardFrom<BankRecord>(q);
}

// With the default exceptId of 0 the second condition excludes no stored bank; update passes the
// bank's own id so that saving it under an unchanged name is not refused.
bool BankStore::nameTaken(const QString& name, qint64 exceptId) {
    return !db_.scalar(QStringLiteral("SELECT 1 FROM Banks WHERE Name = ? AND id <> ? LIMIT 1"), {name, exceptId})
                .isNull();
}

std::optional<qint64> BankStore::insertNew(const BankRecord& record) {
    Transaction t(db_);
    if (nameTaken(record.Name)) return std::nullopt;
    Query q = db_.query(PartyCardInsert(QStringLiteral("Banks")));
    q.bindAll(PartyCardValues(record)).exec();
    const qint64 id = db_.lastInsertId();
    t.commit();
    return id;
}

BankSaveOutcome BankStore::update(qint64 id, const BankRecord& record) {
    Transaction t(db_);
    if (nameTaken(record.Name, id)) return BankSaveOutcome::NameTaken;
    // Read before the update below overwrites it: afterwards the old name could no longer be
    // found, and the vouchers carrying it would be left behind.
    const QVariant oldName = db_.scalar(QStringLiteral("SELECT Name FROM Banks WHERE id = ?"), {id});
    Query q = db_.query(PartyCardUpdate(QStringLiteral("Banks")));
    std::vector<QVariant> values = PartyCardValues(record);
    // The id follows the card's values because bindAll fills the placeholders in order.
    values.push_back(id);
    q.bindAll(values).exec();
    // The vouchers of other parties and the cheques find the bank by its name, exactly as written.
    if (!oldName.isNull() && oldName.toString() != record.Name && oldName.toString() != kNoBankName) {
        for (const char* table : {"Receipt", "Pays", "IncomeCheck", "OutcomeCheck"})
            db_.exec(QStringLiteral("UPDATE %1 SET Bank = ? WHERE Bank = ?").arg(QLatin1String(table)),
                     {record.Name, oldName});
    }
    t.commit();
    return BankSaveOutcome::Saved;
}

// Wider than the balance on purpose of the check: PayKind is not looked at, so a voucher that
// names the bank but does not yet count in its balance still keeps the bank. An unknown id makes
// the inner SELECT null, which equals no Bank text.
bool BankStore::hasVouchers(qint64 id) {
    return db_.scalar(QStringLiteral(
               "SELECT EXISTS (SELECT 1 FROM Receipt WHERE CustKind = 4 AND CustID = ?1)"
               " OR EXISTS (SELECT 1 FROM Pays WHERE CustKind = 4 AND CustID = ?1)"
               " OR EXISTS (SELECT 1 FROM Receipt WHERE Bank = (SELECT Name FROM Banks WHERE id = ?1))"
               " OR EXISTS (SELECT 1 FROM Pays WHERE Bank = (SELECT Name FROM Banks WHERE id = ?1))"),
               {id})
               .toLongLong() != 0;
}

BankDeleteOutcome BankStore::remove(qint64 id) {
    Transaction t(db_);
    if (hasVouchers(id)) return BankDeleteOutcome::HasVouchers;
    db_.exec(QStringLiteral("DELETE FROM Banks WHERE id = ?"), {id});
    t.commit();
    return BankDeleteOutcome::Deleted;
}

std::pair<QString, std::vector<QVariant>> BankStore::listQuery(const BankFilter& filter) {
    // "WHERE 1" lets each condition below be appended with AND, whichever of them apply.
    QString sql = QStringLiteral("SELECT b.id, b.Name, b.Phone, b.City, ") +
                  BankBalanceColumns(QStringLiteral("b"), QStringLiteral("b.id")) +
                  QStringLiteral(" FROM Banks AS b WHERE 1");
    std::vector<QVariant> values;
    if (!filter.text.isEmpty()) {
        // A shop keeps a handful of banks: LIKE alone, with "%" and "_" typed as letters.
        sql += QStringLiteral(" AND b.%1 LIKE ? ESCAPE '\\'").arg(PartySearchColumn(filter.field));
        values.push_back(likePrefix(filter.text));
    }
    if (filter.activeOnly) sql += QStringLiteral(" AND b.Active = 1");
    sql += QStringLiteral(" ORDER BY b.Name, b.id");
    return {sql, values};
}

std::vector<ListedBank> BankStore::list(const BankFilter& filter) {
    const auto [sql, values] = listQuery(filter);
    Query q = db_.query(sql);
    q.bindAll(values);
    std::vector<ListedBank> rows;
    while (q.next()) {
        ListedBank b;
        b.id = q.toInt(0);
        b.name = text(q, 1);
        b.phone = text(q, 2);
        b.city = text(q, 3);
        // Columns 0 to 3 are the bank's own; the six balance inputs follow as 4 to 9. A column
        // added before them in listQuery must move this index too.
        b.balance = BankBalanceFrom(q, 4);
        rows.push_back(std::move(b));
    }
    return rows;
}

std::vector<std::pair<qint64, QString>> BankStore::names() {
    Query q = db_.query(QStringLiteral("SELECT id, Name FROM Banks ORDER BY Name, id"));
    std::vector<std::pair<qint64, QString>> rows;
    while (q.next()) rows.emplace_back(q.toInt(0), text(q, 1));
    return rows;
}

}  // namespace tirvex
