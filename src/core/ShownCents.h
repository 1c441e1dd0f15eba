#pragma once

// Long lists total their amounts as the cells show them ("#,##0.00", halves away from zero) without
// writing each cell's text.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace tirvex {

// The cents of an amount's "#,##0.00" text when the number alone decides them: away from a half
// cent, the rounding of the number and of its shortest text agree. None near a half, or for numbers
// too large for that (and for a number that is none): the text must then decide.
inline std::optional<std::int64_t> QuickShownCents(double value) {
    const double cents = value * 100;
    if (!(std::fabs(cents) < 1e13)) return std::nullopt;
    const double fraction = std::fabs(cents - std::trunc(cents));
    const double margin = std::max(1e-6, std::fabs(cents) * 1e-12);
    if (std::fabs(fraction - 0.5) <= margin) return std::nullopt;
    return std::llround(cents);
}

}  // namespace tirvex
