#pragma once

#include <QString>

namespace tirvex {

// The party lists' prefix search: `column >= ? AND column < ? AND column LIKE ? ESCAPE '\'`, so the
// column's index finds the prefix and LIKE keeps the exact rule. The columns are COLLATE NOCASE.

// A typed "%" or "_" is a letter of the prefix, not a wildcard.
inline QString likePrefix(const QString& text) {
    QString escaped = text;
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
    return escaped + u'%';
}

// Above every text that begins with `text`, in the case-insensitive order of the search columns.
inline QString prefixCeiling(const QString& text) {
    const char32_t last = 0x10FFFF;
    return text + QString::fromUcs4(&last, 1);
}

// The condition on `column` and its three values, as above.
inline QString prefixCondition(const QString& column) {
    return QStringLiteral("%1 >= ? AND %1 < ? AND %1 LIKE ? ESCAPE '\\'").arg(column);
}

}  // namespace tirvex
