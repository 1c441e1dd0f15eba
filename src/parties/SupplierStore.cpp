/*
 * Reads and writes suppliers in the Company table and builds the queries behind the supplier list
 * and the picker. Column names come from columns(), and values() and read() follow the same order
 * by position, so the three must change together. A write commits first and then tells
 * PartyChanges that the supplier list has changed. The searches take their prefix condition and
 * its bound values from the prefix search helpers.
 */
#include "parties/SupplierStore.h"

#include <QStringList>

#include "database/Database.h"
#include "parties/PartyLists.h"
#include "parties/PrefixSearch.h"
#include "parties/SupplierBalance.h"

namespace tirvex {

namespace {

// The search fields' columns; SQL names a column only from here.
QString columnOf(SupplierSearchField field) {
    // Name is also the fallback, so a value outside the cases still gives a real column. listQuery
    // returns before calling this for None.
    switch (field) {
    case SupplierSearchField::Code: return QStringLiteral("Code");
    case SupplierSearchField::City: return QStringLiteral("City");
    case SupplierSearchField::Country: return QStringLiteral("Country");
    case SupplierSearchField::Name:
    case SupplierSearchField::None: break;
    }
    return QStringLiteral("Name");
}

QString text(const Query& q, int c) { return q.isNull(c) ? QString() : q.toText(c); }

}  // namespace

const QStringList& SupplierStore::columns() {
    // The order is a contract: values() lists the fields in it, read() picks them by index, and
    // insertNew has sixteen placeholders for it. A new column needs a change in each of these
    // places.
    static const QStringList names = {"Code", "Name", "Address", "Address1", "Phone1", "Phone2", "Fax", "Mobile",
                                      "City", "Zip", "Country", "WebSite", "Email", "Notetxt", "MD", "RSD"};
    return names;
}

std::vector<QVariant> SupplierStore::values(const SupplierRecord& r) {
    return {r.Code, r.Name, r.Address, r.Address1, r.Phone1, r.Phone2, r.Fax, r.Mobile,
            r.City, r.Zip,  r.Country, r.WebSite,  r.Email,  r.Notetxt, r.MD, r.RSD};
}

std::optional<SupplierRecord> SupplierStore::read(qint64 id) {
    Query q = db_.query(QStringLiteral("SELECT ") + columns().join(QStringLiteral(", ")) +
                        QStringLiteral(" FROM Company WHERE id = ?"));
    q.bind(1, id);
    if (!q.next()) return std::nullopt;
    SupplierRecord r;
    // The first fourteen columns are text, and a pointer's place in this array is its column
    // index. MD and RSD follow as 14 and 15 and are read apart because they are numbers.
    QString* texts[] = {&r.Code, &r.Name, &r.Address, &r.Address1, &r.Phone1, &r.Phone2,  &r.Fax,
                        &r.Mobile, &r.City, &r.Zip, &r.Country, &r.WebSite, &r.Email, &r.Notetxt};
    for (int c = 0; c < int(std::size(texts)); ++c) *texts[c] = text(q, c);
    // A NULL becomes 0, not the 1 that a new SupplierRecord starts with, so a row without a value
    // is not taken for a debit.
    r.MD = q.isNull(14) ? 0 : int(q.toInt(14));
    r.RSD = q.isNull(15) ? 0.0 : q.toDouble(15);
    return r;
}

bool SupplierStore::codeExists(const QString& code) {
    return !db_.scalar(QStringLiteral("SELECT 1 FROM Company WHERE Code = ? LIMIT 1"), {code}).isNull();
}

std::optional<qint64> SupplierStore::insertNew(const SupplierRecord& record) {
    Transaction t(db_);
    if (codeExists(record.Code)) return std::nullopt;
    Query q = db_.query(QStringLiteral("INSERT INTO Company (") + columns().join(QStringLiteral(", ")) +
                        QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    q.bindAll(values(record)).exec();
    // Taken straight after the insert, before another insert through db_ could replace it.
    const qint64 id = db_.lastInsertId();
    t.commit();
    // Told after the commit, so a taken code, which returns earlier, announces no change.
    PartyChanges::saved(PartyList::Suppliers);
    return id;
}

void SupplierStore::update(qint64 id, const SupplierRecord& record) {
    Transaction t(db_);
    // The separator supplies the placeholders: the join gives "Code = ?, Name = ?, … RSD", and the
    // tail adds the last " = ?" before the WHERE. The id is then the seventeenth value, which is
    // why it is appended after the record's sixteen.
    Query q = db_.query(QStringLiteral("UPDATE Company SET ") + columns().join(QStringLiteral(" = ?, ")) +
                        QStringLiteral(" = ? WHERE id = ?"));
    std::vector<QVariant> v = values(record);
    v.push_back(id);
    q.bindAll(v).exec();
    t.commit();
    PartyChanges::saved(PartyList::Suppliers);
}

void SupplierStore::remove(qint64 id) {
    Transaction t(db_);
    db_.exec(QStringLiteral("DELETE FROM Company WHERE id = ?"), {id});
    t.commit();
    PartyChanges::saved(PartyList::Suppliers);
}

std::pair<QString, std::vector<QVariant>> SupplierStore::listQuery(const SupplierFilter& filter) {
    QString sql = QStringLiteral("SELECT c.id, c.Code, c.Name, c.City, c.Country, c.Phone1, c.Email, ") +
                  SupplierBalanceColumns(QStringLiteral("c"), QStringLiteral("c.id")) + QStringLiteral(" FROM Company AS c");
    std::vector<QVariant> values;
    if (filter.field == SupplierSearchField::None) return {sql + QStringLiteral(" ORDER BY c.id"), values};
    // The condition takes three values, bound in this order: the text, its ceiling and its LIKE
    // pattern. An empty text adds no condition at all, so rows whose column is NULL stay in the
    // list.
    if (!filter.text.isEmpty()) {
        sql += QStringLiteral(" WHERE ") + prefixCondition(QStringLiteral("c.") + columnOf(filter.field));
        values = {filter.text, prefixCeiling(filter.text), likePrefix(filter.text)};
    }
    // The id settles the order of suppliers with the same name, so repeated reads list them alike.
    sql += QStringLiteral(" ORDER BY c.Name, c.id");
    return {sql, values};
}

std::vector<ListedSupplier> SupplierStore::list(const SupplierFilter& filter) {
    const auto [sql, values] = listQuery(filter);
    Query q = db_.query(sql);
    q.bindAll(values);
    std::vector<ListedSupplier> rows;
    while (q.next()) {
        ListedSupplier s;
        s.id = q.toInt(0);
        s.code = text(q, 1);
        s.name = text(q, 2);
        s.city = text(q, 3);
        s.country = text(q, 4);
        s.phone1 = text(q, 5);
        s.email = text(q, 6);
        // The balance columns are appended after the seven plain ones, so they begin at index 7. A
        // column added to the SELECT before them moves this number.
        s.balance = SupplierBalanceFrom(q, 7);
        rows.push_back(std::move(s));
    }
    return rows;
}

// nullopt and an empty prefix differ: the first adds no condition and so includes suppliers
// without a name.
std::vector<std::pair<qint64, QString>> SupplierStore::names(const std::optional<QString>& prefix) {
    QString sql = QStringLiteral("SELECT id, Name FROM Company");
    std::vector<QVariant> values;
    if (prefix) {
        // An empty prefix matches every supplier that has a name.
        sql += QStringLiteral(" WHERE ") + prefixCondition(QStringLiteral("Name"));
        values = {*prefix, prefixCeiling(*prefix), likePrefix(*prefix)};
    }
    Query q = db_.query(sql + QStringLiteral(" ORDER BY Name, id"));
    q.bindAll(values);
    std::vector<std::pair<qint64, QString>> rows;
    while (q.next()) rows.emplace_back(q.toInt(0), text(q, 1));
    return rows;
}

}  // namespace tirvex
