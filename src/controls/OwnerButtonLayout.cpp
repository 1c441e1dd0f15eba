/*
 * Places a button's caption and picture and prepares the caption text for drawing. CalcLayout
 * reserves room for the picture, has the measure callback wrap the caption into what is left,
 * centres the result and sets the picture beside it. In CaptionText, setText and setFont only mark
 * the layout as out of date, so layout must run before draw shows a change. AccessKeyOf works on
 * the raw caption, with its prefixes still in place.
 */
#include "controls/OwnerButtonLayout.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextOption>
#include <QtMath>

namespace tirvex {

namespace {

// Only spaces count, as the original's trimming did.
bool blankCaption(const QString& caption) {
    for (QChar c : caption)
        if (c != u' ') return false;
    return true;
}

}  // namespace

LayoutResult CalcLayout(const LayoutInput& in) {
    const int w = in.w, h = in.h, pw = in.pw, ph = in.ph;
    PixelBox box;
    switch (in.picturePosition) {
    case 0: box = {pw + 1, 1, w - 2, h - 2}; break;
    case 1: box = {1, 1, w - 2 - pw, h - 2}; break;
    case 2: box = {1, ph + 1, w - 2, h - 2}; break;
    case 3: box = {1, 1, w - 2, h - 2 - ph}; break;
    default: box = {1, 1, w - 2, h - 2}; break;
    }
    const QSize measured = in.measure ? in.measure(box) : QSize();
    // The trial box only gave the wrap limits; from here on it has the measured size, so that the
    // real text is centred.
    box.right = box.left + measured.width();
    box.bottom = box.top + measured.height();

    // At position 0 the picture's width is already part of box.left, so only position 1 subtracts
    // it. With w 100, pw 16, position 0 and a caption 40 wide, the box is 17..57, dx is 21, the
    // caption lands at 38..78 and the picture at 18.
    const int dx = in.picturePosition == 1 ? (w - box.right - pw - 4) / 2 : (w - box.right) / 2;
    const int dy = in.picturePosition == 3 ? (h - box.bottom - ph - 4) / 2 : (h - box.bottom) / 2;

    LayoutResult out;
    out.captionRect = box.moved(dx, dy);
    out.pressedCaptionRect = out.captionRect.moved(1, 1);
    out.pictureX = in.pictureX;
    out.pictureY = in.pictureY;
    if (in.placePicture) {
        const PixelBox& c = out.captionRect;
        if (!blankCaption(in.caption) && in.picturePosition != 4) {
            switch (in.picturePosition) {
            case 0: out.pictureX = c.left - pw - 4; out.pictureY = (h - ph) / 2; break;
            case 1: out.pictureX = c.right + 4; out.pictureY = (h - ph) / 2; break;
            case 2: out.pictureX = (w - pw) / 2; out.pictureY = c.top - ph - 2; break;
            case 3: out.pictureX = (w - pw) / 2; out.pictureY = c.bottom + 2; break;
            default: out.pictureX = (w - pw) / 2; out.pictureY = (h - ph) / 2; break;
            }
        } else {
            out.pictureX = (w - pw) / 2;
            out.pictureY = (h - ph) / 2;
        }
    }
    return out;
}

QChar AccessKeyOf(const QString& caption) {
    if (caption.size() < 2) return {};
    qsizetype at = caption.indexOf(u'&');
    if (at < 0 || at == caption.size() - 1) return {};
    // A doubled ampersand is a literal one, so the search goes on behind it: "A&&B&Cd" gives c.
    if (caption[at + 1] == u'&') {
        at = caption.indexOf(u'&', at + 2);
        if (at < 0) return {};
        if (at + 1 < caption.size() && caption[at + 1] == u'&') return {};
    }
    if (at + 1 >= caption.size()) return {};
    return caption[at + 1].toLower();
}

void CaptionText::setText(const QString& caption) {
    QString display;
    QList<int> underlined;
    display.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        QChar c = caption[i];
        if (c == u'&') {
            if (i + 1 >= caption.size()) break;  // a trailing prefix shows nothing
            c = caption[++i];
            // Positions count in the display text, without the removed prefixes: "&Save" gives
            // "Save" with position 0.
            if (c != u'&') underlined.append(int(display.size()));
        }
        if (c == u'\r' && i + 1 < caption.size() && caption[i + 1] == u'\n') ++i;
        // QTextLayout breaks lines at the line separator character, not at a newline.
        if (c == u'\r' || c == u'\n') c = QChar::LineSeparator;
        display.append(c);
    }
    // Both are compared because "&Save" and "S&ave" display the same letters with different
    // underlines.
    if (display == display_ && underlined == underlined_) return;
    display_ = display;
    underlined_ = underlined;
    dirty_ = true;
}

void CaptionText::setFont(const QFont& font) {
    if (font == font_ && font.resolveMask() == font_.resolveMask()) return;
    font_ = font;
    dirty_ = true;
}

QSize CaptionText::layout(int wrapWidth) {
    wrapWidth = qMax(0, wrapWidth);
    if (!dirty_ && wrapWidth == wrapWidth_) return size_;
    dirty_ = false;
    wrapWidth_ = wrapWidth;
    layout_.reset();
    size_ = QSize();
    // With no layout object left, draw paints nothing for an empty caption.
    if (display_.isEmpty()) return size_;

    layout_ = std::make_unique<QTextLayout>(display_, font_);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    layout_->setTextOption(option);
    layout_->setCacheEnabled(true);
    QList<QTextLayout::FormatRange> formats;
    for (int at : underlined_) {
        QTextLayout::FormatRange range;
        range.start = at;
        range.length = 1;
        range.format.setFontUnderline(true);
        formats.append(range);
    }
    layout_->setFormats(formats);

    const int lineHeight = QFontMetrics(font_).height();
    QList<int> widths;
    layout_->beginLayout();
    for (;;) {
        QTextLine line = layout_->createLine();
        if (!line.isValid()) break;
        line.setLineWidth(wrapWidth);
        // The small tolerance keeps a width of 40.00001 from being rounded up to 41.
        widths.append(qCeil(line.naturalTextWidth() - 1e-4));
    }
    layout_->endLayout();
    int widest = 0;
    for (int w : widths) widest = qMax(widest, w);
    for (int i = 0; i < layout_->lineCount(); ++i) {
        QTextLine line = layout_->lineAt(i);
        // Lines can be centred only once the widest is known. Integer division keeps them on whole
        // pixels: a 40 wide line in 61 starts at 10.
        line.setPosition(QPointF((widest - widths[i]) / 2, i * lineHeight));
    }
    size_ = QSize(widest, int(widths.size()) * lineHeight);
    return size_;
}

void CaptionText::draw(QPainter& painter, int x, int y, const QColor& colour) const {
    if (!layout_) return;
    painter.setPen(colour);
    layout_->draw(&painter, QPointF(x, y));
}

}  // namespace tirvex
