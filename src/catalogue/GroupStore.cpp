/*
 * Reads and writes the Products_Group table and builds the tree that joins it with Products. Each
 * write runs in a Transaction; add and rename test the name inside it with nameTaken and leave
 * without a commit when it is in use. importNames instead accepts an existing name and respells
 * that group. Whether two names are equal is decided by the database, not by C++ code.
 */
#include "catalogue/GroupStore.h"

#include <QHash>

#include "database/Database.h"
#include "core/DownloadCells.h"

namespace tirvex {

std::vector<ListEntry> GroupStore::listed() {
    // A NULL name fails the <> test as well, so such a group is missing here although tree()
    // includes it.
    std::vector<ListEntry> list;
    // The column's collation ignores letter case, so "other" stays hidden too.
    Query q = db_.query(QStringLiteral("SELECT id, Groupt FROM Products_Group WHERE Groupt <> 'Other' ORDER BY Groupt"));
    while (q.next()) list.push_back({q.toText(1), q.toInt(0)});
    return list;
}

// If group 5 is "Tea", rename(5, "TEA") passes because row 5 is excluded, while add("tea") finds
// it and is refused.
bool GroupStore::nameTaken(const QString& name, qint64 exceptId) {
    return !db_.scalar(QStringLiteral("SELECT 1 FROM Products_Group WHERE Groupt = ? AND id <> ? LIMIT 1"), {name, exceptId})
                .isNull();
}

std::optional<qint64> GroupStore::add(const QString& name) {
    Transaction tx(db_);
    if (nameTaken(name)) return std::nullopt;
    db_.exec(QStringLiteral("INSERT INTO Products_Group (Groupt) VALUES (?)"), {name});
    const qint64 id = db_.lastInsertId();
    tx.commit();
    return id;
}

// True means that the name was free: an id matching no row updates nothing and still gives true.
bool GroupStore::rename(qint64 id, const QString& name) {
    Transaction tx(db_);
    if (nameTaken(name, id)) return false;
    db_.exec(QStringLiteral("UPDATE Products_Group SET Groupt = ? WHERE id = ?"), {name, id});
    tx.commit();
    return true;
}

void GroupStore::remove(qint64 id) {
    Transaction tx(db_);
    db_.exec(QStringLiteral("DELETE FROM Products_Group WHERE id = ?"), {id});
    tx.commit();
}

ExchangeMergeResult GroupStore::importNames(const QList<QString>& names) {
    ExchangeMergeResult result;
    for (int r = 0; r < names.size(); ++r) {
        if (names[r].trimmed().isEmpty()) {
            result.error = downloadedRowWithoutNameText(r + 1);
            return result;
        }
        // The group card's box stores no control character: "قائم\0X" is no second group "قائم".
        if (hasControlCharacter(names[r])) {
            result.error = downloadedControlCharacterText(r + 1, QStringLiteral("اسم المجموعة"), QStringLiteral("المجموعات"));
            return result;
        }
    }
    try {
        Transaction tx(db_);
        Query find = db_.query(QStringLiteral("SELECT id FROM Products_Group WHERE Groupt = ? ORDER BY id LIMIT 1"));
        // Each lookup sees the writes made earlier in the loop. With no such group yet, {"Tea",
        // "TEA"} inserts the first and then respells it: inserted 1, updated 1.
        for (const QString& name : names) {
            find.bind(1, name);
            if (find.next()) {
                const qint64 id = find.toInt(0);
                db_.exec(QStringLiteral("UPDATE Products_Group SET Groupt = ? WHERE id = ?"), {name, id});
                ++result.updated;
            } else {
                db_.exec(QStringLiteral("INSERT INTO Products_Group (Groupt) VALUES (?)"), {name});
                ++result.inserted;
            }
        }
        tx.commit();
    } catch (const DbError& e) {
        // The transaction ended without a commit, so the counts gathered so far no longer hold and
        // are dropped.
        result = ExchangeMergeResult();
        result.error = e.message();
        return result;
    }
    result.ok = true;
    return result;
}

std::vector<TreeGroup> GroupStore::tree() {
    std::vector<TreeGroup> groups;
    // Holds positions rather than pointers, since the vector may move its elements as it grows.
    QHash<qint64, size_t> indexOfGroup;
    {
        Query q = db_.query(QStringLiteral("SELECT id, Groupt FROM Products_Group ORDER BY id"));
        while (q.next()) {
            indexOfGroup.insert(q.toInt(0), groups.size());
            groups.push_back({QStringLiteral("Side%1 ").arg(groups.size() + 1), q.toText(1), {}});
        }
    }
    // One pass over the catalogue; each group keeps its products in the table's order.
    std::vector<std::vector<QString>> names(groups.size());
    Query q = db_.query(QStringLiteral("SELECT Group_id, Product FROM Products ORDER BY id"));
    while (q.next()) {
        // A product with no group, or whose Group_id matches none, appears nowhere in the tree.
        if (q.isNull(0)) continue;
        const auto it = indexOfGroup.constFind(q.toInt(0));
        if (it != indexOfGroup.constEnd()) names[*it].push_back(q.toText(1));
    }
    // Product numbers run on over the whole tree, group after group.
    qint64 productNo = 0;
    // Numbering waits until the products are sorted by group: groups with 2 and 1 products get
    // ProK1 and ProK2, then ProK3.
    for (size_t g = 0; g < groups.size(); ++g) {
        groups[g].products.reserve(names[g].size());
        for (QString& name : names[g])
            groups[g].products.emplace_back(QStringLiteral("ProK%1 ").arg(++productNo), std::move(name));
    }
    return groups;
}

}  // namespace tirvex
