/*
 * Works out the value axis of a bar chart and paints its bands and bars straight into a QImage.
 * GradientRect and FillTwipsBox write the scan lines and clip to the picture; DrawIntersect and
 * DrawBar stack calls to them, so a later call covers an earlier one and their order matters.
 * DrawIntersect converts twips to pixels first, while DrawBar takes pixels. Both writers treat a
 * pixel as one QRgb, so the target must have a 32-bit format. No state is kept between calls.
 */
#include "controls/BarChartPaint.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace tirvex {

int GetYTopLegend(int MaxChartValue) {
    const QString s = QString::number(MaxChartValue);
    // Zero, negative and one-digit values leave here, so below there are at least two digits and
    // the count of zeros cannot be negative.
    if (MaxChartValue <= 10) return 10;
    // The first two digits alone choose the head, and each later digit becomes a zero: 1234 gives
    // 12, hence "15" and "00". A high second digit carries into the tens: 96 gives "10" and "0",
    // so 100.
    const int b = s.left(2).toInt();
    const QString zeros(s.size() - 2, QLatin1Char('0'));
    const int tens = b / 10;
    QString head;
    if (b % 10 == 0)
        head = QString::number(b);
    else if (b % 10 <= 5)
        head = QString::number(tens) + QLatin1Char('5');
    else
        head = QString::number(tens + 1) + QLatin1Char('0');
    return (head + zeros).toInt();
}

QList<double> GridLineValues(int top) {
    QList<double> values;
    // Tops up to 5 round to a major of 0 (0.5 goes to the even 0). The test in the loop then skips
    // the modulo by zero, and the list stays empty.
    const long long major = RoundEven(top / 10.0);
    const double step = top * 0.1;
    // The values are running sums; a hair of tolerance keeps the top line that the sums of a
    // step such as 3.0000000000000004 would otherwise overshoot.
    for (double v = 0; v <= top * (1 + 1e-12); v += step) {
        // The unrounded sum is stored and only the test rounds. For a top of 15 the step is 1.5
        // and major is 2: 1.5 rounds to 2 and is kept, 3 is dropped, 4.5 rounds to 4 and is kept.
        if (major != 0 && RoundEven(v) % major == 0) values.append(v);
        // With a top of 0 the sum would never grow, so the loop must end after one pass.
        if (step <= 0) break;
    }
    return values;
}

QString LegendCaption(const QString& caption) {
    // An 18-character caption becomes 15 + 2 = 17, so no result is longer than the limit.
    return caption.size() > 17 ? caption.left(15) + QStringLiteral("..") : caption;
}

QPoint RotatePoint(QPoint Centre, QPoint Point, float Angle) {
    const float theta = 3.14159265358979f / 180.0f * Angle;
    const double dx = Point.x() - Centre.x();
    const double dy = Point.y() - Centre.y();
    const double s = std::sin(double(theta));
    const double c = std::cos(double(theta));
    // Screen rows grow downwards, hence the subtraction for y: at 90 degrees a point 10 to the
    // right of Centre lands 10 above it.
    return QPoint(int(RoundEven(dy * s + dx * c + Centre.x())), int(RoundEven(Centre.y() - (dx * s - dy * c))));
}

bool DrawRotatedText(QPainter& painter, const QString& Text, int X, int Y, float Angle) {
    QFont font = painter.font();
    font.setStyleStrategy(QFont::PreferAntialias);
    painter.save();
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const int cx = metrics.horizontalAdvance(Text);
    const int cy = metrics.height();
    // The top left corner of the unturned text box; turning it about (X, Y) gives the origin from
    // which the turned text is drawn.
    const QPoint start(int(RoundEven(X - cx / 2.0)), int(RoundEven(Y - cy / 2.0)));
    const QPoint turned = RotatePoint(QPoint(X, Y), start, Angle);
    painter.translate(turned);
    // QPainter turns clockwise for positive angles, so the sign is flipped to agree with
    // RotatePoint.
    painter.rotate(-Angle);
    // drawText expects the baseline, so the ascent moves the top of the text box onto the origin.
    painter.drawText(QPoint(0, metrics.ascent()), Text);
    painter.restore();
    return true;
}

namespace {

int blend16(int from, int to, long long i, long long n) {
    const long long a = from * 256LL, b = to * 256LL;
    // Requires n above 0. Since i stops at n - 1, the end colour is approached but not reached: 0
    // to 255 over 4 pixels gives 0, 63, 127, 191.
    return int((a + (b - a) * i / n) >> 8);
}

}  // namespace

bool GradientRect(QImage& target, OleColor colour1, OleColor colour2, int mode, int x, int y, int w, int h) {
    if (target.isNull()) return false;
    const int left = std::min(x, x + w), right = std::max(x, x + w);
    const int top = std::min(y, y + h), bottom = std::max(y, y + h);
    // An empty span counts as success, and leaving here keeps n from being 0 in the division of
    // blend16.
    if (left == right || top == bottom) return true;
    // The colour at the low edge of the span is the colour of the corner that lies there.
    const bool along = mode == 0 ? w > 0 : h > 0;
    const OleColor from = along ? colour1 : colour2;
    const OleColor to = along ? colour2 : colour1;
    // The length comes from the unclipped rectangle, and colourAt counts from its unclipped edge,
    // so a part cut off by the picture's border does not shift the colours of the rest.
    const int n = mode == 0 ? right - left : bottom - top;
    const int x0 = std::max(left, 0), x1 = std::min(right, target.width());
    const int y0 = std::max(top, 0), y1 = std::min(bottom, target.height());
    auto colourAt = [&](int i) {
        return qRgb(blend16(oleRed(from), oleRed(to), i, n), blend16(oleGreen(from), oleGreen(to), i, n),
                    blend16(oleBlue(from), oleBlue(to), i, n));
    };
    if (mode == 0) {
        // A rectangle wholly beside the picture can have x1 below x0; the clamp makes the line
        // empty instead of giving it a negative size.
        QList<QRgb> line(std::max(x1 - x0, 0));
        for (int c = x0; c < x1; ++c) line[c - x0] = colourAt(c - left);
        for (int r = y0; r < y1; ++r)
            std::copy(line.begin(), line.end(), reinterpret_cast<QRgb*>(target.scanLine(r)) + x0);
    } else {
        for (int r = y0; r < y1; ++r) {
            const QRgb colour = colourAt(r - top);
            QRgb* row = reinterpret_cast<QRgb*>(target.scanLine(r));
            std::fill(row + x0, row + std::max(x1, x0), colour);
        }
    }
    return true;
}

BarColorTable LoadBarColors() {
    // The braces zero the table, so the pairs after the ten filled below hold 0 in both shades.
    BarColorTable t{};
    const int pairs[10][6] = {{185, 239, 255, 30, 155, 230}, {255, 125, 79, 129, 0, 0},  {0, 254, 0, 0, 122, 0},
                              {233, 131, 255, 214, 23, 255}, {95, 206, 255, 0, 116, 210}, {255, 193, 66, 185, 0, 0},
                              {215, 255, 168, 99, 163, 23},  {201, 61, 154, 153, 13, 106}, {0, 0, 254, 0, 0, 122},
                              {255, 255, 160, 250, 197, 12}};
    for (int k = 0; k < 10; ++k) {
        t[k][0] = oleRgb(pairs[k][0], pairs[k][1], pairs[k][2]);
        t[k][1] = oleRgb(pairs[k][3], pairs[k][4], pairs[k][5]);
    }
    return t;
}

// The values are matched to the ChartTheme fields by position, so reordering the struct would mix
// up the colours. In each known theme the legend gradient is the background gradient reversed.
ChartTheme ChartThemeColors(int theme) {
    switch (theme) {
    case 0:
        return {true, oleRgb(0, 3, 102), oleRgb(0, 100, 202), oleRgb(0, 100, 202), oleRgb(0, 3, 102),
                oleRgb(0, 129, 199), 0x00400000, 0x00FFFFFF, 0x00FFFFFF, true};
    case 1:
        return {true, oleRgb(158, 190, 230), oleRgb(185, 210, 239), oleRgb(185, 210, 239), oleRgb(158, 190, 230),
                oleRgb(141, 178, 227), oleRgb(158, 190, 230), 0, 0, false};
    case 2:
        return {true, oleRgb(0, 0, 0), oleRgb(75, 75, 75), oleRgb(75, 75, 75), oleRgb(0, 0, 0),
                oleRgb(40, 40, 40), 0, 0x00FFFFFF, 0x00FFFFFF, false};
    default:
        return {};
    }
}

void FillTwipsBox(QImage& target, double x1, double y1, double x2, double y2, OleColor colour) {
    int left = int(RoundEven(std::min(x1, x2) / 15.0)), right = int(RoundEven(std::max(x1, x2) / 15.0));
    int top = int(RoundEven(std::min(y1, y2) / 15.0)), bottom = int(RoundEven(std::max(y1, y2) / 15.0));
    // A box always covers the pixel of its first corner.
    if (right == left) ++right;
    // Widening has to come before clipping. After it, a box beyond the right or bottom border,
    // clamped to equal edges, would be widened to a pixel outside the picture.
    if (bottom == top) ++bottom;
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, target.width());
    bottom = std::min(bottom, target.height());
    const QRgb value = toQRgb(colour);
    // Written straight into the picture, so that it may be called while a painter draws the text.
    for (int r = top; r < bottom && left < right; ++r) {
        QRgb* row = reinterpret_cast<QRgb*>(target.scanLine(r));
        std::fill(row + left, row + right, value);
    }
}

void DrawIntersect(QImage& target, int theme, int X1, int Y1, int X2, int LastLine) {
    // The distance between the two lines less one row. With Y1 = 900 and LastLine = 600 the height
    // is 20 - 1 = 19 and the band starts at row 61, so it fills rows 61 to 79 and leaves row 60 to
    // the line.
    const double hd = (Y1 - LastLine) / 15.0 - 1;
    const int h = int(RoundEven(hd));
    const int w = int(RoundEven((X2 - X1) / 15.0 + 1));
    const int x = int(RoundEven(X1 / 15.0));
    const int y = int(RoundEven(Y1 / 15.0 + 1));
    switch (theme) {
    case 0:
        GradientRect(target, oleRgb(0, 54, 144), oleRgb(0, 59, 149), 1, x, y, w, h);
        // 30 twips are two rows, the row of Y1 and the first row of the band, so this must follow
        // the gradient that would cover the second.
        FillTwipsBox(target, X1, Y1, X2 + 1, Y1 + 30, oleRgb(0, 129, 199));
        break;
    case 1:
        GradientRect(target, oleRgb(227, 239, 255), oleRgb(201, 224, 255), 1, x, y, w, int(RoundEven(h / 2.0)));
        GradientRect(target, oleRgb(183, 214, 255), oleRgb(190, 218, 255), 1, x, y + int(RoundEven(h / 2.0)), w,
                     int(RoundEven(h - h / 2.0 + 1)));
        break;
    case 2:
        // Three stacked parts of about 3/8, 4/8 and 1/8. For h = 16 they take 6 rows from y, 8
        // from y + 6 and 3 from y + 13; the last overlaps the middle one by a row and wins there.
        GradientRect(target, oleRgb(66, 70, 81), oleRgb(58, 61, 69), 1, x, y, w, int(RoundEven(h / 8.0 * 3)));
        GradientRect(target, oleRgb(46, 47, 47), oleRgb(59, 59, 59), 1, x, int(RoundEven(h / 8.0 * 3 + y)), w,
                     int(RoundEven(h / 8.0 * 4)));
        GradientRect(target, oleRgb(68, 68, 68), oleRgb(75, 75, 75), 1, x, int(RoundEven(h / 8.0 * 7 + y - 1)), w,
                     int(RoundEven(h - h / 8.0 * 7 + 1)));
        break;
    default:
        break;
    }
}

void DrawBar(QImage& target, int theme, OleColor light, OleColor dark, int x, int y, int w, int h) {
    // A bar below the base line (a negative value) keeps its look; a bar too narrow for its
    // slot, or of height 0, is not drawn, and an inset that would turn inside out is left out.
    if (h < 0) {
        // Moves the start to the upper edge: y = 100 with h = -20 becomes y = 80 with h = 20. A
        // negative height would make GradientRect swap the colours and the insets below grow
        // outwards.
        y += h;
        h = -h;
    }
    if (w <= 0 || h == 0) return;
    if (theme == 0) {
        GradientRect(target, dark, light, 1, x, y, w, h);
        // The reversed gradient inside leaves a rim two pixels wide, which needs more than 4
        // pixels each way.
        if (w > 4 && h > 4) GradientRect(target, light, dark, 1, x + 2, y + 2, w - 4, h - 4);
        return;
    }
    GradientRect(target, dark, light, 0, x, y, w, h);
    if (h <= 4) return;
    // The inside is split at about two thirds of the width. For w = 30 the first part takes 16
    // columns from x + 2 and the second 9 from x + 18, so they meet without a gap.
    const int firstWidth = int(RoundEven(w / 3.0 * 2 - 4));
    if (firstWidth > 0) GradientRect(target, light, dark, 0, x + 2, y + 2, firstWidth, h - 4);
    const int secondWidth = int(RoundEven(w / 3.0 - 1));
    if (secondWidth > 0)
        GradientRect(target, dark, light, 0, int(RoundEven(w / 3.0 * 2 + x - 2)), y + 2, secondWidth, h - 4);
}

}  // namespace tirvex
