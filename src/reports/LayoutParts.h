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

// The page footer of the list reports: "User :" and the user, "Tirvex" in the middle, and
// "صفحة n من m" read right to left at the right edge. The names are each layout's own.
struct ListFooterNames {
    QString user, tirvex, page, pageNumber, of, pageCount;
};
inline void addListPageFooter(Section& footer, int width, const ListFooterNames& n) {
    const TextStyle left = textStyle(9, false, Qt::AlignLeft | Qt::AlignVCenter);
    const TextStyle centre = textStyle(9, false, Qt::AlignHCenter | Qt::AlignVCenter);
    footer.height = 360;
    footer.add(label(n.user, QStringLiteral("User :"), QRect(0, 40, 700, 300), left));
    footer.add(label(QStringLiteral("Userlbl"), QString(), QRect(750, 40, 2400, 300), left));
    footer.add(label(n.tirvex, QStringLiteral("Tirvex"), QRect((width - 1300) / 2, 40, 1300, 300), centre));
    footer.add(label(n.page, QStringLiteral("صفحة"), QRect(width - 700, 40, 700, 300), textStyle(9)));
    footer.add(special(n.pageNumber, ControlKind::PageNumber, QRect(width - 1200, 40, 450, 300), centre));
    footer.add(label(n.of, QStringLiteral("من"), QRect(width - 1700, 40, 450, 300), centre));
    footer.add(special(n.pageCount, ControlKind::PageCount, QRect(width - 2200, 40, 450, 300), centre));
}

}  // namespace tirvex::reports
