/*
 * Paints a cell in layers: background, selection, text, focus frame. The text comes from a table
 * of prepared layouts keyed by text, width and direction, so a repeated paint costs a hash lookup
 * instead of shaping and eliding. The table serves one font at a time and is changed from const
 * methods, so painting must stay on one thread.
 */
#include "controls/QuickTextCells.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QTextOption>

namespace tirvex {

namespace {
// Enough for the texts of a few screens of lines; past it the kept texts start again.
constexpr int kKeptTexts = 4000;
}  // namespace

const QStaticText& QuickTextCells::laidOut(const QString& text, const QFont& font, int width,
                                           Qt::LayoutDirection direction) const {
    // The key holds no font, so layouts of another font must go before the lookup. The size is
    // tested before the insert, so the table can reach 4001 texts before it is emptied.
    if (!(font == keptFont_) || kept_.size() > kKeptTexts) {
        kept_.clear();
        keptFont_ = font;
    }
    const Key key{text, width, direction};
    auto at = kept_.find(key);
    if (at != kept_.end()) return *at;
    QString shown = text;
    shown.replace(u'\n', QChar::LineSeparator);
    QTextOption option;
    option.setTextDirection(direction);
    option.setWrapMode(QTextOption::NoWrap);
    const auto layOut = [&](const QString& t) {
        QStaticText laid(t);
        laid.setTextFormat(Qt::PlainText);
        laid.setTextOption(option);
        // Shaping happens here, with the font the cell is later drawn in, so size() below measures
        // that font and drawing can reuse the work.
        laid.prepare(QTransform(), font);
        return laid;
    };
    QStaticText laid = layOut(shown);
    // Most texts fit: they are laid out once; a text too long is cut short and laid out again.
    if (laid.size().width() > width) laid = layOut(QFontMetrics(font).elidedText(shown, Qt::ElideRight, width));
    // The reference points into the table and holds only until the next call, which may insert or
    // clear.
    return *kept_.insert(key, laid);
}

void QuickTextCells::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QWidget* widget = cell.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();

    const bool enabled = cell.state & QStyle::State_Enabled;
    const QPalette::ColorGroup group =
        !enabled ? QPalette::Disabled : (cell.state & QStyle::State_Active ? QPalette::Normal : QPalette::Inactive);
    const bool selected = cell.state & QStyle::State_Selected;

    // The row's own background, then the selection over it, as the style's item panel does.
    if (cell.backgroundBrush.style() != Qt::NoBrush) painter->fillRect(cell.rect, cell.backgroundBrush);
    if (selected) painter->fillRect(cell.rect, cell.palette.brush(group, QPalette::Highlight));

    if (!cell.text.isEmpty()) {
        // With a frame margin of 2 the text keeps 3 pixels free on each side, so a 100 pixel cell
        // lays out its text in 94.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect room = cell.rect.adjusted(margin, 0, -margin, 0);
        const QStaticText& laid = laidOut(cell.text, cell.font, room.width(), cell.direction);
        // Bounded to the room so that a text taller than the row starts at its top edge instead of
        // being centred beyond it. In a right-to-left cell, left alignment comes out as right.
        const QRect place =
            QStyle::alignedRect(cell.direction, cell.displayAlignment, laid.size().toSize().boundedTo(room.size()), room);
        painter->save();
        // Keeps tall text off the neighbouring rows; restore() then lifts the clip for the next
        // cell.
        painter->setClipRect(cell.rect);
        painter->setFont(cell.font);
        painter->setPen(cell.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawStaticText(place.topLeft(), laid);
        painter->restore();
    }

    if (cell.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        // Copies only the base part of the option: state, rectangle, direction and palette.
        focus.QStyleOption::operator=(cell);
        focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &cell, widget);
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        focus.backgroundColor = cell.palette.color(group, selected ? QPalette::Highlight : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
}

}  // namespace tirvex
