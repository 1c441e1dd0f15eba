#pragma once

// Small pieces the printouts' rows are written with.

#include <QString>
#include <QVariant>

#include "core/Amount.h"

namespace tirvex::reports {

// The number a list cell shows, for a numeric report field; an empty cell stays empty.
inline QVariant shownNumber(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return QVariant();
    bool ok = false;
    const double plain = t.toDouble(&ok);
    return ok ? plain : ParseAmount(t);
}

}  // namespace tirvex::reports
