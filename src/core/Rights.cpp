/*
 * Decides what a staff member may do by reading a single flag from the database on each call, with
 * no cache here. CheckRight puts the session's current member through HasRight and shows the
 * refusal itself. IsAdmin reads a different table, and HasRight never consults it, so the
 * administrator flag grants no column right here.
 */
#include "core/Rights.h"

#include <stdexcept>

#include "core/Platform.h"
#include "core/Session.h"

namespace tirvex {

bool isRightColumn(const QString& column) {
    for (std::string_view name : kRightColumns)
        if (column == QLatin1String(name.data(), qsizetype(name.size()))) return true;
    return false;
}

bool HasRight(qint64 staffId, const QString& column) {
    // A column name cannot be a bound parameter and goes into the SQL text, so this check must
    // stay first.
    if (!isRightColumn(column))
        throw std::invalid_argument("unknown right column: " + column.toStdString());
    // The column name comes from the fixed list checked above.
    Query q = db().query(QStringLiteral("SELECT \"%1\" FROM Staff_Permission WHERE Staff_id = ?").arg(column));
    q.bind(1, staffId);
    if (!q.next() || q.isNull(0)) return false;
    const QVariant v = q.value(0);
    // The stored type counts too: integer 1 and real 1.0 grant, while 2 or the text "1" refuse.
    return v.metaType().id() == QMetaType::LongLong ? v.toLongLong() == 1
                                                     : (v.metaType().id() == QMetaType::Double && v.toDouble() == 1.0);
}

bool CheckRight(const QString& column, const QString& title, const QString& text) {
    if (HasRight(session().CurrentStaffId, column)) return true;
    Platform::instance().message(text.isEmpty() ? kRefusedText : text, title.isEmpty() ? kDefaultTitle : title,
                                 MsgIcon::Critical);
    return false;
}

bool IsAdmin(qint64 staffId) {
    Query q = db().query(QStringLiteral("SELECT Admin FROM Staff WHERE id = ?"));
    q.bind(1, staffId);
    if (!q.next() || q.isNull(0)) return false;
    const QVariant v = q.value(0);
    return v.metaType().id() == QMetaType::LongLong ? v.toLongLong() == 1
                                                     : (v.metaType().id() == QMetaType::Double && v.toDouble() == 1.0);
}

// "Check11" with Delete gives "Check11_3"; "CheckRece" with Delete gives "CheckRece_3", which is
// not in kRightColumns, so HasRight would throw.
QString companionRight(const QString& area, DocAction action) {
    switch (action) {
    case DocAction::SaveNew: return area + QStringLiteral("_1");
    case DocAction::SaveChanges: return area + QStringLiteral("_2");
    case DocAction::Delete: return area + QStringLiteral("_3");
    }
    return area;
}

}  // namespace tirvex
