#include "documents/PickedRows.h"

#include "core/Database.h"
#include "core/FailureTexts.h"
#include "documents/DocumentStore.h"

namespace tirvex {

namespace {

bool stored(Database& db, const QString& sql, qint64 id) { return !db.scalar(sql, {id}).isNull(); }

}  // namespace

QString GonePartyText(PickedParty kind, const QString& shownName) {
    return (kind == PickedParty::Customer ? QStringLiteral("العميل %1 حُذف بعد اختياره، اختر عميلاً آخر ثم احفظ")
                                          : QStringLiteral("المورد %1 حُذف بعد اختياره، اختر مورداً آخر ثم احفظ"))
        .arg(isolated(shownName));
}

QString GoneProductText(int line, const QString& shownName) {
    if (shownName.trimmed().isEmpty())
        return QStringLiteral("صنف السطر %1 غير مسجل بالأصناف، احذف السطر ثم احفظ").arg(line);
    return QStringLiteral("الصنف %1 في السطر %2 حُذف من الأصناف، احذف السطر أو اختر صنفاً آخر ثم احفظ")
        .arg(isolated(shownName))
        .arg(line);
}

void RefuseGoneParty(Database& db, PickedParty kind, qint64 id, const QString& shownName) {
    if (id == 0) return;
    const QString sql = kind == PickedParty::Customer ? QStringLiteral("SELECT 1 FROM Customers WHERE id = ?")
                                                      : QStringLiteral("SELECT 1 FROM Company WHERE id = ?");
    if (!stored(db, sql, id)) throw DocumentRefusal(GonePartyText(kind, shownName));
}

void PickedProducts::refuseGone(int line, qint64 productId, const QString& shownName) {
    if (found_.contains(productId)) return;
    if (productId <= 0 || !stored(db_, QStringLiteral("SELECT 1 FROM Products WHERE id = ?"), productId))
        throw DocumentRefusal(GoneProductText(line, shownName));
    found_.insert(productId);
}

}  // namespace tirvex
