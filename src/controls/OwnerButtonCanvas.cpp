/*
 * Drawing goes straight into the 32-bit pixels of an image held by reference, so results show
 * there at once. Rectangles, outlines, lines and bevel rings come down to clipped fills, with
 * single dots for slanted lines and corners. The oval is built row by row from spans that the
 * point test settles. Pictures take a separate route: they are first flattened to RGB32 over the
 * mask colour, then copied pixel by pixel with that same mask skipped, so both steps need the same
 * mask value.
 */
#include "controls/OwnerButtonCanvas.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tirvex {

namespace {

// The image must have 32 bits per pixel for this cast to hold. Non-const scanLine() detaches
// shared image data first, so writes don't reach other copies.
inline QRgb* row(QImage& img, int y) { return reinterpret_cast<QRgb*>(img.scanLine(y)); }

// i * d / n rounded to the nearest integer, halves away from zero.
inline int stepOffset(int i, int d, int n) {
    // Integer division truncates, so the sign is set aside to round both directions alike: i=1,
    // d=-1, n=2 gives (2+2)/4 = 1, returned as -1.
    const int magnitude = (2 * i * std::abs(d) + n) / (2 * n);
    return d < 0 ? -magnitude : magnitude;
}

}  // namespace

void ButtonCanvas::fill(int x, int y, int cx, int cy, OleColor c) {
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(width(), x + cx), y1 = std::min(height(), y + cy);
    if (x0 >= x1 || y0 >= y1) return;
    const QRgb v = toQRgb(c);
    for (int yy = y0; yy < y1; ++yy) std::fill(row(img_, yy) + x0, row(img_, yy) + x1, v);
}

void ButtonCanvas::frame(int x, int y, int cx, int cy, OleColor c) {
    // Without this, a zero width would still draw a right edge at x - 1.
    if (cx <= 0 || cy <= 0) return;
    fill(x, y, cx, 1, c);
    fill(x, y + cy - 1, cx, 1, c);
    fill(x, y, 1, cy, c);
    fill(x + cx - 1, y, 1, cy, c);
}

void ButtonCanvas::line(int x1, int y1, int x2, int y2, OleColor c) {
    const int dx = x2 - x1, dy = y2 - y1;
    if (dy == 0) {
        // The end point stays out in both directions: from 5 to 2 the fill starts at 3 and covers
        // 3, 4 and 5.
        if (dx > 0) fill(x1, y1, dx, 1, c);
        else if (dx < 0) fill(x2 + 1, y1, -dx, 1, c);
        return;
    }
    if (dx == 0) {
        if (dy > 0) fill(x1, y1, 1, dy, c);
        else fill(x1, y2 + 1, 1, -dy, c);
        return;
    }
    // Both differences are nonzero here, so n is at least 1. From (0,0) to (4,2), the rows are 0,
    // 1, 1, 2.
    const int n = std::max(std::abs(dx), std::abs(dy));
    for (int i = 0; i < n; ++i) dot(x1 + stepOffset(i, dx, n), y1 + stepOffset(i, dy, n), c);
}

void ButtonCanvas::dot(int x, int y, OleColor c) {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return;
    row(img_, y)[x] = toQRgb(c);
}

void ButtonCanvas::corners(OleColor c) {
    const int w = width(), h = height();
    dot(1, 1, c);
    dot(1, h - 2, c);
    dot(w - 2, 1, c);
    dot(w - 2, h - 2, c);
}

// The order of edges decides the corners: each line omits its end, which the next one draws, and
// the last overwrites the bottom-left pixel with the dark colour.
void ButtonCanvas::bevel(OleColor c1, OleColor c2, OleColor c3, OleColor c4, int k, bool outerOnly) {
    auto ring = [this](int k, OleColor light, OleColor dark) {
        const int r = width() - 1 - k, b = height() - 1 - k;
        line(k, b, k, k, light);      // left edge, upward
        line(k, k, r, k, light);      // top edge
        line(r, k, r, b, dark);       // right edge, downward
        line(r, b, k - 1, b, dark);   // bottom edge, back to the left corner
    };
    ring(k, c1, c2);
    if (!outerOnly) ring(k + 1, c3, c4);
}

void ButtonCanvas::focusRect(int left, int top, int right, int bottom, OleColor textColor) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, width());
    bottom = std::min(bottom, height());
    if (left >= right || top >= bottom) return;
    // Clearing the alpha bits keeps the XOR from touching alpha. Drawing the same frame twice
    // restores the pixels.
    const QRgb other = toQRgb(textColor) & 0x00FFFFFFu;
    auto invert = [&](int x, int y) {
        QRgb& p = row(img_, y)[x];
        p ^= ((x + y) % 2 == 0) ? 0x00FFFFFFu : other;
    };
    for (int x = left; x < right; ++x) {
        invert(x, top);
        // A one-pixel-high frame must not be inverted twice, as that would cancel it; the columns
        // below skip the corners for the same reason.
        if (bottom - 1 > top) invert(x, bottom - 1);
    }
    for (int y = top + 1; y < bottom - 1; ++y) {
        invert(left, y);
        if (right - 1 > left) invert(right - 1, y);
    }
}

bool insideEllipse(int x, int y, int w, int h, int inset) {
    const double a = w / 2.0 - inset, b = h / 2.0 - inset;
    if (a <= 0 || b <= 0) return false;
    // The pixel's centre is tested: in a 4 by 4 oval, (0,0) gives 1.125 and is outside, while
    // (1,0) gives 0.625 and is inside.
    const double dx = (x + 0.5 - w / 2.0) / a, dy = (y + 0.5 - h / 2.0) / b;
    return dx * dx + dy * dy <= 1.0;
}

bool ellipseSpan(int y, int w, int h, int inset, int& x0, int& x1) {
    const double a = w / 2.0 - inset, b = h / 2.0 - inset;
    if (a <= 0 || b <= 0) return false;
    const double dy = (y + 0.5 - h / 2.0) / b;
    const double rest = 1.0 - dy * dy;
    if (rest < 0) return false;
    // Estimate the ends, then settle them with the pixel test itself so both always agree.
    const double half = a * std::sqrt(rest);
    // For row 0 of a 4 by 4 oval the estimate is 0 to 3, which the loops narrow to 1 to 2.
    x0 = std::clamp(int(std::floor(w / 2.0 - half - 0.5)), 0, w - 1);
    x1 = std::clamp(int(std::ceil(w / 2.0 + half - 0.5)), 0, w - 1);
    while (x0 <= x1 && !insideEllipse(x0, y, w, h, inset)) ++x0;
    while (x1 >= x0 && !insideEllipse(x1, y, w, h, inset)) --x1;
    while (x0 > 0 && insideEllipse(x0 - 1, y, w, h, inset)) --x0;
    while (x1 < w - 1 && insideEllipse(x1 + 1, y, w, h, inset)) ++x1;
    return x0 <= x1;
}

void ButtonCanvas::ellipse(OleColor pen, OleColor brush) {
    const int w = width(), h = height();
    for (int y = 0; y < h; ++y) {
        int o0, o1, i0, i1;
        if (!ellipseSpan(y, w, h, 0, o0, o1)) continue;
        fill(o0, y, o1 - o0 + 1, 1, pen);
        // The brush covers the middle of the pen span. With a width or height of 4 or less there
        // is no inner oval, so everything stays pen.
        if (ellipseSpan(y, w, h, 2, i0, i1)) fill(i0, y, i1 - i0 + 1, 1, brush);
    }
}

int GreyOf(int red, int green, int blue) {
    // Rounding to nearest with halves to even, inner term first, as the original computed it.
    const double g = std::nearbyint(0.59 * green + std::nearbyint(0.3 * red) + 0.11 * blue);
    return std::clamp(int(g), 0, 255);
}

QImage PreparePicture(const QImage& picture, OleColor mask) {
    if (picture.isNull()) return {};
    if (!picture.hasAlphaChannel()) return picture.convertToFormat(QImage::Format_RGB32);
    QImage out(picture.size(), QImage::Format_RGB32);
    // Partly transparent pixels blend with the mask colour, so they usually differ from it and are
    // still drawn.
    out.fill(toQRgb(mask));
    QPainter p(&out);
    p.drawImage(0, 0, picture);
    return out;
}

void TransparentBlit(QImage& target, int x, int y, const QImage& picture, const BlitOptions& o) {
    const int cx = picture.width(), cy = picture.height();
    if (cx == 0 || cy == 0) return;
    const QRgb mask = toQRgb(o.mask) & 0x00FFFFFFu;
    const QRgb colour = o.colour >= 0 ? toQRgb(OleColor(o.colour)) : 0;
    for (int j = 0; j < cy; ++j) {
        const int ty = y + j;
        if (ty < 0 || ty >= target.height()) continue;
        const QRgb* src = reinterpret_cast<const QRgb*>(picture.constScanLine(j));
        QRgb* dst = row(target, ty);
        for (int i = 0; i < cx; ++i) {
            const int tx = x + i;
            if (tx < 0 || tx >= target.width()) continue;
            const QRgb p = src[i] & 0x00FFFFFFu;
            // The mask test precedes every mode, so silhouettes leave masked pixels alone too. A
            // silhouette colour then wins over grey, and grey over fade.
            if (o.useMask && p == mask) continue;
            QRgb& b = dst[tx];
            if (o.colour >= 0) {
                // With silhouetteDark, (128,128,128) sums to 384 and is painted; anything brighter
                // leaves the target as it was.
                if (!o.silhouetteDark || qRed(p) + qGreen(p) + qBlue(p) <= 384) b = colour;
            } else if (o.grey) {
                const int g = GreyOf(qRed(p), qGreen(p), qBlue(p));
                b = qRgb(g, g, g);
            } else if (o.fade) {
                // Two parts picture to one part target: 90 over 30 gives 70.
                b = qRgb((2 * qRed(p) + qRed(b)) / 3, (2 * qGreen(p) + qGreen(b)) / 3, (2 * qBlue(p) + qBlue(b)) / 3);
            } else {
                b = 0xFF000000u | p;
            }
        }
    }
}

}  // namespace tirvex
