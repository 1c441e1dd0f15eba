/*
 * Stores a label's longest text as a dynamic property, measures it in the label's font and widens
 * the label where it is too narrow. The list form picks its widest text and hands it to the single
 * form; declaredLongestText() reads the property back.
 */
#include "controls/LongestText.h"

#include <QLabel>
#include <QStyle>
#include <QVariant>
#include <algorithm>

namespace tirvex {

namespace {
const char* const kLongestTextProperty = "tirvexLongestText";
}  // namespace

void holdLongestText(QLabel* label, const QString& longest) {
    label->setProperty(kLongestTextProperty, longest);
    // A wrapping label records its text but keeps its size.
    if (label->wordWrap()) return;
    const QMargins m = label->contentsMargins();
    const int needed = label->fontMetrics().size(0, longest).width() + m.left() + m.right() + 2 * label->margin();
    if (label->width() < needed) {
        QRect box = label->geometry();
        const int grow = needed - box.width();
        const Qt::Alignment side = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
        // An odd growth of 5 moves the left edge by 2 and the right by 3.
        if (side & Qt::AlignHCenter) box.adjust(-grow / 2, 0, grow - grow / 2, 0);
        else if (side & Qt::AlignRight) box.setLeft(box.left() - grow);
        else box.setRight(box.right() + grow);
        // Raised before setGeometry(), which would clamp the box to the old maximum.
        label->setMaximumWidth(std::max(label->maximumWidth(), needed));
        label->setGeometry(box);
    }
    // A layout that places the label later gives it no less.
    label->setMinimumWidth(needed);
}

void holdLongestText(QLabel* label, const QStringList& texts) {
    QString widest;
    for (const QString& text : texts)
        if (label->fontMetrics().horizontalAdvance(text) > label->fontMetrics().horizontalAdvance(widest)) widest = text;
    holdLongestText(label, widest);
}

QString declaredLongestText(const QWidget* label) { return label->property(kLongestTextProperty).toString(); }

}  // namespace tirvex
