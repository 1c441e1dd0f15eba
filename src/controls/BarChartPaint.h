#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>
#include <array>
#include <cmath>

#include "controls/OwnerButtonColors.h"

class QPainter;

namespace tirvex {

// Nearest whole number, halves to the even neighbour (the rounding of the chart's arithmetic).
inline long long RoundEven(double v) { return std::llrint(v); }

// The round top of the value axis: 7 -> 10, 1234 -> 1500, 1780 -> 2000, 2501 -> 2500.
int GetYTopLegend(int MaxChartValue);

// The values of the grid lines that the value axis draws for an axis top: the steps of a tenth of
// the top whose rounded value is a multiple of the rounded step.
QList<double> GridLineValues(int top);

// The text of a legend entry: a caption longer than 17 characters shows its first 15 and "..".
QString LegendCaption(const QString& caption);

// Turns Point about Centre by Angle degrees, counter-clockwise as seen on the screen.
QPoint RotatePoint(QPoint Centre, QPoint Point, float Angle);

// Draws Text turned by Angle degrees (counter-clockwise), centred on (X, Y), in the painter's
// font and pen. False when the text could not be measured.
bool DrawRotatedText(QPainter& painter, const QString& Text, int X, int Y, float Angle);

// A two-colour gradient over the rectangle between (x, y) and (x + w, y + h), whichever way round:
// mode 0 runs from colour1 at column x to colour2 at column x + w, mode 1 from row y to row y + h.
// Channels are blended as 16-bit values whose high byte is kept.
bool GradientRect(QImage& target, OleColor colour1, OleColor colour2, int mode, int x, int y, int w, int h);

// The light (shade 0) and dark (shade 1) colour of each of the sixteen bar colour pairs.
using BarColorTable = std::array<std::array<OleColor, 2>, 16>;
BarColorTable LoadBarColors();

// The selected bar's colours.
inline constexpr OleColor kSelectedLight = oleRgb(252, 233, 179);
inline constexpr OleColor kSelectedDark = oleRgb(244, 192, 51);

// The colours of one chart theme; `known` is false for a value other than 0, 1 or 2.
struct ChartTheme {
    bool known = false;
    OleColor backTop = 0, backBottom = 0;
    OleColor legendTop = 0, legendBottom = 0;
    OleColor line = 0;
    OleColor sliderBack = 0, sliderText = 0;
    OleColor text = 0;
    bool verticalBars = false;
};
ChartTheme ChartThemeColors(int theme);

// A filled box between two corners in twips (15 to a pixel); it covers at least one pixel.
void FillTwipsBox(QImage& target, double x1, double y1, double x2, double y2, OleColor colour);

// Paints one shaded band between grid lines (all arguments twips, on 15 twips per pixel).
void DrawIntersect(QImage& target, int theme, int X1, int Y1, int X2, int LastLine);

// A bar in the theme's style (pixels).
void DrawBar(QImage& target, int theme, OleColor light, OleColor dark, int x, int y, int w, int h);

}  // namespace tirvex
