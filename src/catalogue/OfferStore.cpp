/*
 * Keeps bundles as a name row in Computer_System with component rows in Systems_Components, and
 * supplies what the offers window shows in its rows. Both save methods write the name row first
 * and pass the components to writeComponents inside the same transaction, so a failure part way
 * leaves no half-written bundle. rowSources and offerRowFor share one numbering, in which a
 * group's id is also its row number.
 */
#include "catalogue/OfferStore.h"

#include "catalogue/SmallFrm.h"
#include "core/Amount.h"
#include "database/Database.h"

namespace tirvex {

QString offerCaption(const QString& groupName, const OfferRow& row) {
    // The value is the price after discount: at 100 each, quantity 2 and 10 percent off, it is 200
    // - 20 = 180.
    return groupName + u'(' + DoubleText(row.qty) + u',' + FormatAmount(row.value()) + u')';
}

QString discountText(double discount) {
    return discount == 0 ? QStringLiteral("R%") : QStringLiteral("R% ") + DoubleText(discount);
}

int offerRowFor(qint64 groupId, const std::function<bool(int row)>& canTake) {
    // The range is tested before the call, so canTake never sees a number outside 1 to 56 and the
    // cast to int loses nothing. Group 3 with its row occupied goes on to try 51, 52 and so on.
    if (groupId >= 1 && groupId <= kOfferRows && canTake(int(groupId))) return int(groupId);
    for (int row = kFirstFreeRow; row <= kOfferRows; ++row)
        if (canTake(row)) return row;
    return 0;
}

std::vector<ListEntry> OfferStore::bundles() {
    std::vector<ListEntry> list;
    Query q = db_.query(QStringLiteral("SELECT id, System_Name FROM Computer_System ORDER BY id"));
    while (q.next()) list.push_back({q.toText(1), q.toInt(0)});
    return list;
}

std::vector<OfferComponent> OfferStore::components(qint64 bundleId) {
    std::vector<OfferComponent> list;
    // Sorting by rowid normally returns the components in the order writeComponents inserted them.
    Query q = db_.query(QStringLiteral("SELECT Component_id, Component_No, ReAmount FROM Systems_Components "
                                       "WHERE ComputerSystem_id = ? ORDER BY rowid"));
    q.bind(1, bundleId);
    while (q.next()) list.push_back({q.toInt(0), q.toDouble(1), q.toDouble(2)});
    return list;
}

std::optional<OfferProduct> OfferStore::product(qint64 id) {
    Query q = db_.query(QStringLiteral("SELECT id, Product, Group_id, Available, Selling_Value, Buying_Value "
                                       "FROM Products WHERE id = ?"));
    q.bind(1, id);
    if (!q.next()) return std::nullopt;
    return OfferProduct{q.toInt(0), q.toText(1), q.toInt(2), q.value(3), q.toDouble(4), q.toDouble(5)};
}

std::array<OfferRowSource, kOfferRows + 1> OfferStore::rowSources() {
    std::array<OfferRowSource, kOfferRows + 1> rows;
    bool anyGroup = false;
    {
        Query q = db_.query(QStringLiteral("SELECT id, Groupt FROM Products_Group WHERE id BETWEEN 1 AND ? ORDER BY id"));
        // The upper bound also protects the array: each id read below is used directly as an index
        // into rows.
        q.bind(1, kOfferRows);
        while (q.next()) {
            OfferRowSource& row = rows[size_t(q.toInt(0))];
            row.exists = true;
            row.groupName = q.toText(1);
        }
        // This asks for a group of any id, not just 1 to 56. A table holding only group 80 still
        // opens the free rows.
        anyGroup = !db_.scalar(QStringLiteral("SELECT 1 FROM Products_Group LIMIT 1")).isNull();
    }
    if (!anyGroup) return rows;
    for (int k = kFirstFreeRow; k <= kOfferRows; ++k) rows[size_t(k)].exists = true;

    // One pass over the catalogue fills every row, in the table's order.
    std::vector<ListEntry> all;
    Query q = db_.query(QStringLiteral("SELECT id, Product, Group_id FROM Products ORDER BY id"));
    while (q.next()) {
        const ListEntry entry{q.toText(1), q.toInt(0)};
        const qint64 group = q.toInt(2);
        // Groups 51 to 56 are left out here because their rows receive the whole catalogue after
        // the loop. A product with any other group, or none, is still added to all.
        if (group >= 1 && group <= kOwnGroupRows && rows[size_t(group)].exists) rows[size_t(group)].products.push_back(entry);
        all.push_back(entry);
    }
    for (int k = kFirstFreeRow; k <= kOfferRows; ++k) rows[size_t(k)].products = all;
    return rows;
}

void OfferStore::writeComponents(qint64 bundleId, const std::vector<OfferComponent>& components) {
    Query insert = db_.query(QStringLiteral("INSERT INTO Systems_Components (ComputerSystem_id, Component_id, "
                                            "Component_No, ReAmount) VALUES (?, ?, ?, ?)"));
    for (const OfferComponent& c : components) {
        insert.bindAll({bundleId, c.productId, c.qty, c.discount});
        insert.exec();
    }
}

qint64 OfferStore::saveNew(const QString& name, const std::vector<OfferComponent>& components) {
    Transaction tx(db_);
    db_.exec(QStringLiteral("INSERT INTO Computer_System (System_Name) VALUES (?)"), {name});
    // The id must be read before writeComponents runs, since its inserts would replace the last
    // insert id.
    const qint64 id = db_.lastInsertId();
    writeComponents(id, components);
    tx.commit();
    return id;
}

void OfferStore::saveChanges(qint64 bundleId, const QString& name, const std::vector<OfferComponent>& components) {
    Transaction tx(db_);
    db_.exec(QStringLiteral("UPDATE Computer_System SET System_Name = ? WHERE id = ?"), {name, bundleId});
    // The stored components are replaced as a whole, so the caller passes the complete list. An
    // empty list leaves a bundle without components.
    db_.exec(QStringLiteral("DELETE FROM Systems_Components WHERE ComputerSystem_id = ?"), {bundleId});
    writeComponents(bundleId, components);
    tx.commit();
}

void OfferStore::remove(qint64 bundleId) {
    Transaction tx(db_);
    db_.exec(QStringLiteral("DELETE FROM Computer_System WHERE id = ?"), {bundleId});
    db_.exec(QStringLiteral("DELETE FROM Systems_Components WHERE ComputerSystem_id = ?"), {bundleId});
    tx.commit();
}

}  // namespace tirvex
