#pragma once

#include <QString>
#include <algorithm>
#include <cstddef>

namespace tirvex {

// "?, ?, ..., ?": a mark for each value a statement binds in a list (a set of ids read or left out at
// once), so that the values stay bound and the text never holds them.
inline QString ValueMarks(std::size_t count) {
    QString marks;
    marks.reserve(int(count) * 3);
    for (std::size_t k = 0; k < count; ++k) marks += k == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    return marks;
}

// The most values one statement binds in such a list, well within what the engine takes.
constexpr std::size_t kValuesAtOnce = 400;

// Calls `read(first, count)` for each run of at most kValuesAtOnce of `size` values, in order.
template <typename Read>
void InBatches(std::size_t size, Read&& read) {
    for (std::size_t first = 0; first < size; first += kValuesAtOnce) read(first, std::min(kValuesAtOnce, size - first));
}

}  // namespace tirvex
