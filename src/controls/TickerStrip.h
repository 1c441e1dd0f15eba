#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace tirvex {

// One coloured piece of the ticker line.
struct TickerPiece {
    QColor colour;
    QString text;        // with its trailing blanks
    bool arrow = false;  // the arrow picture and five blanks follow the text
};

// Which way the line scrolls; None stands still.
enum class TickerDirection { None, Left, Right };

// What the strip shows: the same pieces, background, direction and pace as the ticker page.
struct TickerLine {
    QColor background = QColor(0x50, 0x50, 0x50);
    TickerDirection direction = TickerDirection::None;
    int scrollDelayMs = 95;  // between two steps
    QList<TickerPiece> pieces;
};

// The 10 x 13 yellow arrow that separates the key figures.
QImage TickerArrow();

// The scrolling strip of the main window (in place of a browser showing the ticker page).
class TickerStrip : public QWidget {
    Q_OBJECT
public:
    explicit TickerStrip(QWidget* parent = nullptr);

    void showLine(const TickerLine& line);
    const TickerLine& line() const { return line_; }

    // One step of the scroll, as the strip's timer makes it.
    void advance();

    // Left edge of the line in the strip, and its width (pixels).
    int offset() const { return offset_; }
    int lineWidth() const { return lineWidth_; }
    // True when the line reads from right to left (its first piece is Arabic).
    bool rightToLeft() const { return rightToLeft_; }
    // Left edge of each piece's text within the line, in reading order.
    QList<int> pieceOffsets() const { return pieceX_; }

    QTimer scrollTimer;
    static constexpr int kStepPixels = 6;  // the marquee's step
    static constexpr int kTopMargin = 9;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutLine();
    void restart();
    QFont lineFont() const;

    TickerLine line_;
    QList<int> pieceX_;    // left of each text run
    QList<int> pieceW_;    // width of each text run
    QList<int> arrowX_;    // left of each arrow, or -1
    int lineWidth_ = 0;
    int offset_ = 0;
    bool moved_ = false;  // the line has stepped since it was shown
    bool rightToLeft_ = false;
};

// The picture at the end of the strip: a chart icon and the word ADVISORY; a click refreshes the figures.
class AdvisoryButton : public QWidget {
    Q_OBJECT
public:
    explicit AdvisoryButton(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {200, 31}; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

}  // namespace tirvex
