#pragma once

#include <QString>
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

}  // namespace tirvex
