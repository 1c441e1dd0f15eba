#pragma once

// Small pieces the report layouts are written with.

#include <QRect>
#include <QString>
#include <QVariant>

#include "core/Amount.h"
#include "reports/Layout.h"

namespace tirvex::reports {

inline TextStyle textStyle(double size, bool bold = false, Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter) {
    TextStyle s;
    s.pointSize = size;
    s.bold = bold;
    s.align = align;
    return s;
}

// A column that the headings and the detail share: its left edge and width, in twips.
struct Column {
    int left, width;
};
inline QRect at(const Column& c, int top, int height) { return QRect(c.left, top, c.width, height); }

// The number a list cell shows, for a numeric report field; an empty cell stays empty.
inline QVariant shownNumber(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return QVariant();
    bool ok = false;
    const double plain = t.toDouble(&ok);
    return ok ? plain : ParseAmount(t);
}

}  // namespace tirvex::reports
