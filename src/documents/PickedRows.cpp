/*
 * Stops a save that would name a deleted party or product. StoodInStored first reads what the
 * stored document already names; RefuseGoneParty and PickedProducts then let those ids pass and
 * look up the others by id. A missing row throws a DocumentRefusal whose text names the row as the
 * form showed it. StoodInStored has to run before the save rewrites the lines, or it would read
 * the new ones.
 */
#include "documents/PickedRows.h"

#include "database/Database.h"
#include "database/FailureTexts.h"
#include "documents/DocumentStore.h"

namespace tirvex {

namespace {

// The queries select a constant 1, so a null result can only mean that no row matched.
bool stored(Database& db, const QString& sql, qint64 id) { return !db.scalar(sql, {id}).isNull(); }

}  // namespace

QString GonePartyText(PickedParty kind, const QString& shownName) {
    return (kind == PickedParty::Customer ? QStringLiteral("العميل %1 حُذف بعد اختياره، اختر عميلاً آخر ثم احفظ")
                                          : QStringLiteral("المورد %1 حُذف بعد اختياره، اختر مورداً آخر ثم احفظ"))
        .arg(isolated(shownName));
}

QString StoredGonePartyName(PickedParty kind, qint64 id) {
    return (kind == PickedParty::Customer ? QStringLiteral("عميل محذوف (%1)") : QStringLiteral("مورد محذوف (%1)")).arg(id);
}

QString GoneProductText(int line, const QString& shownName) {
    if (shownName.trimmed().isEmpty())
        return QStringLiteral("صنف السطر %1 غير مسجل بالأصناف، احذف السطر ثم احفظ").arg(line);
    return QStringLiteral("الصنف %1 في السطر %2 حُذف من الأصناف، احذف السطر أو اختر صنفاً آخر ثم احفظ")
        .arg(isolated(shownName))
        .arg(line);
}

StoodRows StoodInStored(Database& db, const DocumentRows& rows, qint64 documentId) {
    StoodRows stood;
    if (documentId == 0) return stood;
    if (!rows.partyColumn.isEmpty())
        stood.partyId = db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE id = ?").arg(rows.partyColumn, rows.header),
                                  {documentId})
                            .toLongLong();
    if (!rows.lines.isEmpty()) {
        Query q = db.query(QStringLiteral("SELECT DISTINCT Component_id FROM %1 WHERE %2 = ?").arg(rows.lines, rows.lineDocument));
        q.bind(1, documentId);
        while (q.next()) stood.products.insert(q.toInt(0));
    }
    return stood;
}

void RefuseGoneParty(Database& db, PickedParty kind, qint64 id, const QString& shownName, const StoodRows& stood) {
    if (id == 0 || id == stood.partyId) return;
    const QString sql = kind == PickedParty::Customer ? QStringLiteral("SELECT 1 FROM Customers WHERE id = ?")
                                                      : QStringLiteral("SELECT 1 FROM Company WHERE id = ?");
    if (!stored(db, sql, id)) throw DocumentRefusal(GonePartyText(kind, shownName));
}

void PickedProducts::refuseGone(int line, qint64 productId, const QString& shownName) {
    // An id of 0 or below is never excused by the stored document; it falls through to the
    // refusal.
    if (found_.contains(productId) || (productId > 0 && stood_.products.contains(productId))) return;
    if (productId <= 0 || !stored(db_, QStringLiteral("SELECT 1 FROM Products WHERE id = ?"), productId))
        throw DocumentRefusal(GoneProductText(line, shownName));
    // Reached only when the row exists, so a product repeated on later lines costs no further
    // query.
    found_.insert(productId);
}

}  // namespace tirvex
