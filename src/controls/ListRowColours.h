#pragma once

// The colours every list grid bands its rows with: the first row white, the next cream (&HC0EEFF in
// the designs' blue-green-red order), and so on.

#include <QColor>

namespace tirvex {

inline const QColor kListRowWhite{255, 255, 255};
inline const QColor kListRowCream{255, 238, 192};

// The band of a data row, counted from 0.
inline const QColor& ListRowColour(int row) { return row % 2 == 0 ? kListRowWhite : kListRowCream; }

}  // namespace tirvex
