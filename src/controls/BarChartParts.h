#pragma once

// What the chart's pieces share: the legend panel's design in pixels and how numbers are written.
#include <QString>
#include <cmath>

#include "controls/BarChart.h"

namespace tirvex::chart_parts {


// The legend panel as designed, in pixels.
constexpr int kLegendWidth = 142;      // 2130 twips
constexpr int kSliderLeft = 1, kSliderWidth = 6;
constexpr int kContainerLeft = 10, kContainerWidth = 114;
constexpr int kScrollLeft = 127, kScrollWidth = 15;
constexpr int kBoxLeft = 3, kBoxTop = 9, kBoxSize = 16;
constexpr int kDescLeft = 21, kDescWidth = 86, kDescHeight = 15;
constexpr int kEntryGap = 10;
constexpr int kInfoWidth = 172, kInfoHeight = 30;  // 2580 x 450 twips

inline int px(double twips) { return int(RoundEven(twips / AnimatedChart::kTwips)); }

// Whole numbers with "," between thousands.
inline QString groupedWhole(double v) {
    const long long n = std::llround(v);
    QString digits = QString::number(n < 0 ? -n : n);
    for (int i = int(digits.size()) - 3; i > 0; i -= 3) digits.insert(i, QLatin1Char(','));
    return n < 0 ? QLatin1Char('-') + digits : digits;
}

// A number as the chart prints it: up to 15 significant digits, decimals only when it has them.
inline QString numberText(double v) { return QString::number(v, 'g', 15); }

}  // namespace tirvex::chart_parts
