#include "purchases/PurchaseStore.h"

#include <QLoggingCategory>

#include "core/Database.h"

Q_LOGGING_CATEGORY(lcPurchaseStore, "tirvex.purchases.store")

namespace tirvex {

PurchaseStore::PurchaseStore(Database& db) : db_(db) {}

QString PurchaseStore::purchaseNumberFor(qint64 registerCount) {
    return (QStringLiteral("0000000") + QString::number(registerCount + 1)).right(7);
}

qint64 PurchaseStore::registerCount() {
    // The register only grows (the period close empties it whole, which restarts the engine's row
    // numbers at 1), so its last row number is its count, found without reading every row.
    return db_.scalar(QStringLiteral("SELECT max(rowid) FROM PInvNo")).toLongLong();
}

QString PurchaseStore::nextPurchaseNumber() { return purchaseNumberFor(registerCount()); }

std::vector<ListEntry> PurchaseStore::suppliers() {
    std::vector<ListEntry> list;
    // The table's own order: as the rows were added.
    Query q = db_.query(QStringLiteral("SELECT id, Name FROM Company ORDER BY id"));
    while (q.next()) list.push_back({q.toText(1), q.toInt(0)});
    return list;
}

std::vector<ListEntry> PurchaseStore::stores() {
    std::vector<ListEntry> list;
    Query q = db_.query(QStringLiteral("SELECT id, Name FROM Branches ORDER BY Code"));
    while (q.next()) list.push_back({q.toText(1), q.toInt(0)});
    return list;
}

}  // namespace tirvex
