/*
 * Reads and writes the device types in Devices and their models in Models. Each write commits its
 * own transaction. A delete first looks in the repair cards (Maint) and reports the use instead of
 * deleting.
 */
#include "repairs/DeviceStore.h"

#include "database/Database.h"

namespace tirvex {

namespace {
// Takes the id from column 0 and the name from column 1, so both queries must select them in this
// order. A NULL name becomes an empty one.
std::vector<NamedRow> entries(Query& q) {
    std::vector<NamedRow> list;
    while (q.next()) list.push_back({q.toInt(0), q.isNull(1) ? QString() : q.toText(1)});
    return list;
}
}  // namespace

std::vector<NamedRow> DeviceStore::types() {
    Query q = db_.query(QStringLiteral("SELECT id, Name FROM Devices ORDER BY id"));
    return entries(q);
}

std::vector<NamedRow> DeviceStore::models(qint64 deviceType) {
    Query q = db_.query(QStringLiteral("SELECT id, Name FROM Models WHERE Devid = ?"));
    q.bind(1, deviceType);
    return entries(q);
}

void DeviceStore::addType(const QString& name) {
    Transaction t(db_);
    db_.exec(QStringLiteral("INSERT INTO Devices (Name) VALUES (?)"), {name});
    t.commit();
}

// An id that is not stored matches no row: nothing changes and nothing is reported.
void DeviceStore::renameType(qint64 id, const QString& name) {
    Transaction t(db_);
    db_.exec(QStringLiteral("UPDATE Devices SET Name = ? WHERE id = ?"), {name, id});
    t.commit();
}

// The check and the delete share one transaction. When a card names the type, the method returns
// before the commit, having written nothing.
MasterDelete DeviceStore::removeType(qint64 id) {
    Transaction t(db_);
    if (db_.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM Maint WHERE Device = ?)"), {id}).toLongLong())
        return MasterDelete::UsedByCards;
    db_.exec(QStringLiteral("DELETE FROM Devices WHERE id = ?"), {id});
    t.commit();
    return MasterDelete::Deleted;
}

void DeviceStore::addModel(const QString& name, qint64 deviceType) {
    Transaction t(db_);
    db_.exec(QStringLiteral("INSERT INTO Models (Name, Devid) VALUES (?, ?)"), {name, deviceType});
    t.commit();
}

void DeviceStore::updateModel(qint64 id, const QString& name, qint64 deviceType) {
    Transaction t(db_);
    db_.exec(QStringLiteral("UPDATE Models SET Name = ?, Devid = ? WHERE id = ?"), {name, deviceType, id});
    t.commit();
}

// Works as removeType does, but looks at the cards' DevModel column.
MasterDelete DeviceStore::removeModel(qint64 id) {
    Transaction t(db_);
    if (db_.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM Maint WHERE DevModel = ?)"), {id}).toLongLong())
        return MasterDelete::UsedByCards;
    db_.exec(QStringLiteral("DELETE FROM Models WHERE id = ?"), {id});
    t.commit();
    return MasterDelete::Deleted;
}

}  // namespace tirvex
