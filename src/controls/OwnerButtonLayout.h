#pragma once

#include <QFont>
#include <QSize>
#include <QString>
#include <QTextLayout>
#include <functional>
#include <memory>

class QPainter;

namespace tirvex {

// A rectangle with exclusive right and bottom, as the button's geometry is written.
struct PixelBox {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    PixelBox moved(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    bool operator==(const PixelBox&) const = default;
};

enum class PicturePos : int { Left = 0, Right = 1, Top = 2, Bottom = 3, Behind = 4 };

struct LayoutInput {
    int w = 0, h = 0;                 // client size
    int pw = 0, ph = 0;               // picture size (0 without PictureNormal)
    int picturePosition = 0;
    bool placePicture = false;        // PictureNormal or PictureOver set
    QString caption;
    int pictureX = 0, pictureY = 0;   // kept when no picture is placed
    // Size of the caption wrapped inside the given box.
    std::function<QSize(const PixelBox& box)> measure;
};

struct LayoutResult {
    PixelBox captionRect;
    PixelBox pressedCaptionRect;
    int pictureX = 0, pictureY = 0;
};

LayoutResult CalcLayout(const LayoutInput& in);

// The access-key letter of a caption in lower case, or a null QChar when it has none.
QChar AccessKeyOf(const QString& caption);

// A caption prepared for drawing: "&" prefixes removed (their letter underlined), "&&" shown as
// one ampersand, lines broken between words at the wrap width and centred in the caption box.
// The paragraph direction is left to right whatever the widget's direction, so a caption looks
// the same on left-to-right and right-to-left forms.
class CaptionText {
public:
    void setText(const QString& caption);
    void setFont(const QFont& font);
    // Lays the text out for a box of this width and returns the wrapped size.
    QSize layout(int wrapWidth);
    QSize size() const { return size_; }
    // Draws the laid-out text with its top-left at (x, y), each line centred in the measured width.
    void draw(QPainter& painter, int x, int y, const QColor& colour) const;
    bool isEmpty() const { return display_.isEmpty(); }

private:
    QString display_;
    QList<int> underlined_;
    QFont font_;
    int wrapWidth_ = -1;
    QSize size_;
    std::unique_ptr<QTextLayout> layout_;
    bool dirty_ = true;
};

}  // namespace tirvex
