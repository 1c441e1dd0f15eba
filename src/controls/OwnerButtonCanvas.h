#pragma once

#include <QImage>

#include "controls/OwnerButtonColors.h"

namespace tirvex {

// Pixel-exact drawing on the button's 32-bit image, clipped to the image. Rectangles are
// given as left, top, width, height with the right and bottom edges exclusive.
class ButtonCanvas {
public:
    explicit ButtonCanvas(QImage& image) : img_(image) {}

    int width() const { return img_.width(); }
    int height() const { return img_.height(); }

    void fill(int x, int y, int cx, int cy, OleColor c);
    // One-pixel outline of the rectangle.
    void frame(int x, int y, int cx, int cy, OleColor c);
    // A one-pixel line from (x1, y1) toward (x2, y2), leaving out the end point.
    void line(int x1, int y1, int x2, int y2, OleColor c);
    void dot(int x, int y, OleColor c);
    // The four dots one pixel in from each corner.
    void corners(OleColor c);
    // A raised or sunken ring at inset k: c1 for left and top (owning the top-left corner),
    // c2 for right and bottom; unless outerOnly, a second ring inside it in c3 and c4.
    void bevel(OleColor c1, OleColor c2, OleColor c3, OleColor c4, int k, bool outerOnly = false);
    // The dotted focus frame, drawn by inverting every other pixel of the outline; the pixels in
    // between are combined with the text colour (unchanged for black text).
    void focusRect(int left, int top, int right, int bottom, OleColor textColor);
    // An oval inscribed in the image: a two-pixel outline in pen, the inside in brush.
    void ellipse(OleColor pen, OleColor brush);

private:
    QImage& img_;
};

// Whether pixel (x, y) belongs to the oval inscribed in a w by h rectangle, inset by `inset`.
bool insideEllipse(int x, int y, int w, int h, int inset = 0);
// The first and last pixel of row y inside that oval; false when the row has none.
bool ellipseSpan(int y, int w, int h, int inset, int& x0, int& x1);

struct BlitOptions {
    OleColor mask = 0x00C0C0C0;
    bool useMask = true;
    qint64 colour = -1;   // >= 0: draw a silhouette in this colour
    bool silhouetteDark = false;
    bool grey = false;
    bool fade = false;
};

// Draws a prepared picture (32-bit, no alpha) at (x, y) pixel by pixel.
void TransparentBlit(QImage& target, int x, int y, const QImage& picture, const BlitOptions& options);

// A picture with an alpha channel (an icon) is laid over the mask colour so that its transparent
// parts take that colour and are skipped when drawn; a plain bitmap is used unchanged.
QImage PreparePicture(const QImage& picture, OleColor mask);

// The grey of one pixel.
int GreyOf(int red, int green, int blue);

}  // namespace tirvex
