/*
 * Reads and writes the Manuf table through one borrowed Database. The reads run directly, while
 * each change opens its own Transaction and commits it as the last step. add and rename do not
 * look for an equal name themselves, so a caller that wants to refuse duplicates has to ask exists
 * first.
 */
#include "catalogue/ManufStore.h"

#include "database/Database.h"

namespace tirvex {

std::vector<ListEntry> ManufStore::listed() {
    std::vector<ListEntry> list;
    Query q = db_.query(QStringLiteral("SELECT id, Manuf FROM Manuf ORDER BY Manuf"));
    while (q.next()) list.push_back({q.toText(1), q.toInt(0)});
    // ListEntry takes the text first and the id second, the reverse of the SELECT's column order.
    return list;
}

std::optional<QString> ManufStore::name(qint64 id) {
    Query q = db_.query(QStringLiteral("SELECT Manuf FROM Manuf WHERE id = ?"));
    q.bind(1, id);
    if (!q.next()) return std::nullopt;
    return q.toText(0);
}

bool ManufStore::exists(const QString& name) {
    // The column's collation ignores letter case.
    return !db_.scalar(QStringLiteral("SELECT 1 FROM Manuf WHERE Manuf = ? LIMIT 1"), {name}).isNull();
}

qint64 ManufStore::add(const QString& name) {
    Transaction tx(db_);
    db_.exec(QStringLiteral("INSERT INTO Manuf (Manuf) VALUES (?)"), {name});
    const qint64 id = db_.lastInsertId();
    tx.commit();
    return id;
}

void ManufStore::rename(qint64 id, const QString& name) {
    Transaction tx(db_);
    db_.exec(QStringLiteral("UPDATE Manuf SET Manuf = ? WHERE id = ?"), {name, id});
    tx.commit();
}

void ManufStore::remove(qint64 id) {
    Transaction tx(db_);
    db_.exec(QStringLiteral("DELETE FROM Manuf WHERE id = ?"), {id});
    tx.commit();
}

}  // namespace tirvex
