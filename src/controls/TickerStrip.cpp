/*
 * Scrolls a line of coloured texts and arrows, and paints a separate button that reports clicks.
 * Pieces are measured once per line, in coordinates of the line itself; scrolling then changes a
 * single offset, which painting adds to each position. A new line is laid out first, then put at
 * its start, then given its timer, because the start position needs the measured width and reading
 * direction.
 */
#include "controls/TickerStrip.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

namespace tirvex {

namespace {
// Never drawn: only its width counts, as the space after an arrow.
const QString kArrowGap = QString(5, QChar::Nbsp);
}

QImage TickerArrow() {
    QImage image(10, 13, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 215, 0));
    p.drawPolygon(QPolygon({QPoint(9, 0), QPoint(9, 12), QPoint(0, 6)}));
    return image;
}

TickerStrip::TickerStrip(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("webAdvisory"));
    // Qt no longer erases the strip before painting, so paintEvent() must go on filling the whole
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumHeight(30);
    connect(&scrollTimer, &QTimer::timeout, this, &TickerStrip::advance);
}

QFont TickerStrip::lineFont() const {
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(13);  // the page's font size 2
    f.setBold(true);
    return f;
}

void TickerStrip::showLine(const TickerLine& line) {
    line_ = line;
    layoutLine();
    restart();
    // Stopped first, so a still or empty line does not run on with the timer of the line before
    // it.
    scrollTimer.stop();
    if (line_.direction != TickerDirection::None && !line_.pieces.isEmpty()) {
        scrollTimer.setInterval(line_.scrollDelayMs);
        scrollTimer.start();
    }
    update();
}

void TickerStrip::layoutLine() {
    const QFontMetrics fm(lineFont());
    const int arrowWidth = 10 + fm.horizontalAdvance(kArrowGap);
    // The first piece decides for the whole line; a line without pieces counts as left-to-right.
    rightToLeft_ = !line_.pieces.isEmpty() && line_.pieces.first().text.isRightToLeft();
    pieceX_.clear();
    pieceW_.clear();
    arrowX_.clear();
    lineWidth_ = 0;
    for (const TickerPiece& piece : line_.pieces) {
        pieceW_ << fm.horizontalAdvance(piece.text);
        lineWidth_ += pieceW_.last() + (piece.arrow ? arrowWidth : 0);
    }
    // Pieces follow each other in reading order: from the right edge of the line for Arabic.
    int pos = rightToLeft_ ? lineWidth_ : 0;
    // Take texts of 40 and 30 pixels, an arrow after the first, and 30 for arrow and gap: the line
    // is 100 wide. Right-to-left, the texts start at 60 and 0 and the arrow at 50; left-to-right,
    // at 0 and 70 with the arrow at 40.
    for (int i = 0; i < line_.pieces.size(); ++i) {
        const TickerPiece& piece = line_.pieces[i];
        const int textWidth = pieceW_[i];
        const int total = textWidth + (piece.arrow ? arrowWidth : 0);
        if (rightToLeft_) {
            pieceX_ << pos - textWidth;
            arrowX_ << (piece.arrow ? pos - textWidth - 10 : -1);
            pos -= total;
        } else {
            pieceX_ << pos;
            arrowX_ << (piece.arrow ? pos + textWidth : -1);
            pos += total;
        }
    }
}

void TickerStrip::restart() {
    moved_ = false;
    switch (line_.direction) {
    // A scrolling line starts just out of sight on the side it comes from. A still one rests at
    // its reading edge: 300 pixels of Arabic in an 800 pixel strip start at 500.
    case TickerDirection::Left: offset_ = width(); break;
    case TickerDirection::Right: offset_ = -lineWidth_; break;
    case TickerDirection::None: offset_ = rightToLeft_ ? width() - lineWidth_ : 0; break;
    }
}

void TickerStrip::advance() {
    moved_ = true;
    switch (line_.direction) {
    case TickerDirection::Left:
        offset_ -= kStepPixels;
        // Wraps once the line has fully left. In an 800 pixel strip a 300 pixel line reaches -298
        // after 183 steps, and the next step sends it back to 800.
        if (offset_ + lineWidth_ <= 0) offset_ = width();
        break;
    case TickerDirection::Right:
        offset_ += kStepPixels;
        if (offset_ >= width()) offset_ = -lineWidth_;
        break;
    case TickerDirection::None: return;
    }
    update();
}

void TickerStrip::resizeEvent(QResizeEvent*) {
    // A line shown before the window had its size starts again from the real edge.
    if (line_.direction == TickerDirection::None || !moved_) restart();
}

void TickerStrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), line_.background);
    const QFont font = lineFont();
    const QFontMetrics fm(font);
    p.setFont(font);
    p.setLayoutDirection(rightToLeft_ ? Qt::RightToLeft : Qt::LeftToRight);
    static const QImage arrow = TickerArrow();
    for (int i = 0; i < line_.pieces.size(); ++i) {
        const int x = offset_ + pieceX_[i];
        if (x + pieceW_[i] >= 0 && x <= width()) {
            p.setPen(line_.pieces[i].colour);
            // The positions are already absolute; without AlignAbsolute the right-to-left painter
            // would turn left into right.
            p.drawText(QRect(x, kTopMargin, pieceW_[i], fm.height()), Qt::AlignVCenter | Qt::AlignAbsolute |
                                                                           Qt::AlignLeft | Qt::TextSingleLine,
                       line_.pieces[i].text);
        }
        // The arrow's bottom edge rests on the text's baseline: with an ascent of 13 its top is at
        // 9.
        if (arrowX_[i] >= 0) p.drawImage(offset_ + arrowX_[i], kTopMargin + fm.ascent() - arrow.height(), arrow);
    }
}

AdvisoryButton::AdvisoryButton(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("picAd"));
    setFixedSize(200, 31);
    setCursor(Qt::PointingHandCursor);
}

void AdvisoryButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(64, 64, 64));
    // A small bar chart.
    const QColor bars[] = {QColor(128, 191, 28), QColor(255, 147, 31), QColor(255, 126, 94)};
    for (int i = 0; i < 3; ++i) {
        // Heights of 8, 13 and 18 with a common foot, so the tops are at 16, 11 and 6.
        const int h = 8 + 5 * i;
        p.fillRect(QRect(10 + i * 7, 24 - h, 5, h), bars[i]);
    }
    p.setPen(QColor(220, 220, 220));
    p.drawLine(8, 25, 32, 25);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(15);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(40, 0, width() - 40, height()), Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("ADVISORY"));
}

void AdvisoryButton::mousePressEvent(QMouseEvent* event) { pressed_ = event->button() == Qt::LeftButton; }

void AdvisoryButton::mouseReleaseEvent(QMouseEvent* event) {
    const bool inside = rect().contains(event->position().toPoint());
    // A release outside cancels the click. pressed_ is written after the signal, so a slot must
    // not delete the button directly.
    if (pressed_ && event->button() == Qt::LeftButton && inside) emit clicked();
    pressed_ = false;
}

}  // namespace tirvex
