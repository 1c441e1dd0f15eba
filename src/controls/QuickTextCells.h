#pragma once

// Cells of a grid painted from laid-out texts kept between paints. A grid repaints every visible cell
// whenever a row is added, and laying the same Arabic texts out again each time (shaping, eliding)
// costs most of a scan at the till. The cell looks as the style draws a plain text cell: its
// background or the selection, the text inside the style's margins with its alignment, elided at
// the right, the focus frame on the current cell.

#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>

namespace tirvex {

class QuickTextCells : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    struct Key {
        QString text;
        int width = 0;
        Qt::LayoutDirection direction = Qt::RightToLeft;
        bool operator==(const Key& other) const = default;
    };
    friend size_t qHash(const Key& key, size_t seed) { return qHashMulti(seed, key.text, key.width, int(key.direction)); }

    const QStaticText& laidOut(const QString& text, const QFont& font, int width, Qt::LayoutDirection direction) const;

    mutable QHash<Key, QStaticText> kept_;
    mutable QFont keptFont_;
};

}  // namespace tirvex
