/*
 * Reads, writes, deletes and lists rows of the Customers table. The card's own columns go through
 * SQL and value lists shared with the party card, while the four address parts are read and
 * written by a second statement keyed by the same id. Inserting, updating and removing each open a
 * transaction, commit it and only then tell PartyChanges, so a refused write announces nothing.
 * The list runs the statement built by listQuery and reads its columns back by position, so the
 * two must change together.
 */
#include "parties/CustomerStore.h"

#include "core/Amount.h"
#include "database/Database.h"
#include "parties/CustomerBalance.h"
#include "parties/PartyCard.h"
#include "parties/PartyLists.h"
#include "parties/PrefixSearch.h"

namespace tirvex {

std::optional<CustomerRecord> CustomerStore::read(qint64 id) {
    Query q = db_.query(PartyCardSelect(QStringLiteral("Customers")));
    q.bind(1, id);
    if (!q.next()) return std::nullopt;
    CustomerRecord r = PartyCardFrom<CustomerRecord>(q);
    Query parts = db_.query(QStringLiteral("SELECT Street, BuildingNo, District, AdditionalNo FROM Customers WHERE id = ?"));
    parts.bind(1, id);
    if (parts.next()) {
        // The pointers stand in the SELECT's column order, because column c goes into texts[c]. A
        // NULL part becomes an empty string.
        QString* texts[] = {&r.Street, &r.BuildingNo, &r.District, &r.AdditionalNo};
        for (int c = 0; c < 4; ++c) *texts[c] = parts.isNull(c) ? QString() : parts.toText(c);
    }
    return r;
}

namespace {

// The address's parts, digits as ASCII, in the card's own transaction.
void writeAddressParts(Database& db, qint64 id, const CustomerRecord& r) {
    db.exec(QStringLiteral("UPDATE Customers SET Street = ?, BuildingNo = ?, District = ?, AdditionalNo = ? WHERE id = ?"),
            {r.Street.trimmed(), AsciiDigits(r.BuildingNo).trimmed(), r.District.trimmed(),
             AsciiDigits(r.AdditionalNo).trimmed(), id});
}

}  // namespace

bool CustomerStore::nameExists(const QString& name) {
    return !db_.scalar(QStringLiteral("SELECT 1 FROM Customers WHERE Name = ? LIMIT 1"), {name}).isNull();
}

bool CustomerStore::mobileExists(const QString& mobile) {
    return !db_.scalar(QStringLiteral("SELECT 1 FROM Customers WHERE Mobile = ? LIMIT 1"), {mobile}).isNull();
}

std::optional<qint64> CustomerStore::insertNew(const CustomerRecord& record) {
    Transaction t(db_);
    // Leaving here commits nothing and announces nothing; the empty result tells the caller that
    // the name is taken.
    if (nameExists(record.Name)) return std::nullopt;
    Query q = db_.query(PartyCardInsert(QStringLiteral("Customers")));
    q.bindAll(PartyCardValues(record)).exec();
    const qint64 id = db_.lastInsertId();
    writeAddressParts(db_, id, record);
    t.commit();
    PartyChanges::saved(PartyList::Customers);
    return id;
}

void CustomerStore::update(qint64 id, const CustomerRecord& record) {
    Transaction t(db_);
    Query q = db_.query(PartyCardUpdate(QStringLiteral("Customers")));
    std::vector<QVariant> values = PartyCardValues(record);
    // The id goes after the card's values, so the shared update statement has to take it as its
    // last parameter.
    values.push_back(id);
    q.bindAll(values).exec();
    writeAddressParts(db_, id, record);
    t.commit();
    PartyChanges::saved(PartyList::Customers);
}

// Each table is probed with EXISTS, and ?1 is reused so that one bound id serves them all. Receipt
// and Pays count only rows with CustKind 1; the same CustID under another kind does not block a
// delete.
bool CustomerStore::hasDocuments(qint64 id) {
    return db_.scalar(QStringLiteral(
               "SELECT EXISTS (SELECT 1 FROM Sell_Computer WHERE CustomerId = ?1)"
               " OR EXISTS (SELECT 1 FROM Receipt WHERE CustKind = 1 AND CustID = ?1)"
               " OR EXISTS (SELECT 1 FROM Pays WHERE CustKind = 1 AND CustID = ?1)"
               " OR EXISTS (SELECT 1 FROM ReSComp_in WHERE Company_id = ?1)"
               " OR EXISTS (SELECT 1 FROM Maint WHERE CustomerId = ?1)"),
               {id})
               .toLongLong() != 0;
}

DeleteOutcome CustomerStore::remove(qint64 id) {
    if (id == kCashCustomerId) return DeleteOutcome::CashCustomer;
    Transaction t(db_);
    // Checked in the transaction that deletes, whatever the caller found out earlier.
    if (hasDocuments(id)) return DeleteOutcome::HasDocuments;
    db_.exec(QStringLiteral("DELETE FROM Customers WHERE id = ?"), {id});
    t.commit();
    PartyChanges::saved(PartyList::Customers);
    return DeleteOutcome::Deleted;
}

std::pair<QString, std::vector<QVariant>> CustomerStore::listQuery(const CustomerFilter& filter) {
    // The constant WHERE 1 lets each optional condition be appended with AND, whichever of them
    // apply.
    QString sql = QStringLiteral("SELECT c.id, c.Name, c.Phone, c.City, ") +
                  CustomerBalanceColumns(QStringLiteral("c"), QStringLiteral("c.id")) +
                  QStringLiteral(" FROM Customers AS c WHERE 1");
    std::vector<QVariant> values;
    if (!filter.text.isEmpty()) {
        // The range lets the field's index find the prefix; LIKE keeps the exact rule.
        const QString column = QStringLiteral("c.") + PartySearchColumn(filter.field);
        sql += QStringLiteral(" AND ") + prefixCondition(column);
        // One value for each placeholder of the prefix condition, in order: lower bound, upper
        // bound, LIKE pattern. The active condition binds nothing.
        values = {filter.text, prefixCeiling(filter.text), likePrefix(filter.text)};
    }
    // Most customers are active: the prefix (or the name order) narrows far better than Active does,
    // so the unary plus keeps the planner off the Active index.
    if (filter.activeOnly) sql += QStringLiteral(" AND +c.Active = 1");
    // The id settles the order of customers who share a name.
    sql += QStringLiteral(" ORDER BY c.Name, c.id");
    return {sql, values};
}

std::vector<ListedCustomer> CustomerStore::list(const CustomerFilter& filter) {
    const auto [sql, values] = listQuery(filter);
    Query q = db_.query(sql);
    q.bindAll(values);
    std::vector<ListedCustomer> rows;
    while (q.next()) {
        ListedCustomer c;
        c.id = q.toInt(0);
        c.name = q.isNull(1) ? QString() : q.toText(1);
        c.phone = q.isNull(2) ? QString() : q.toText(2);
        c.city = q.isNull(3) ? QString() : q.toText(3);
        // The balance columns start at 4, right after id, name, phone and city at 0 to 3.
        c.balance = CustomerBalanceFrom(q, 4);
        rows.push_back(std::move(c));
    }
    return rows;
}

}  // namespace tirvex
