#pragma once

#include <QSize>

class QWidget;

namespace tirvex {

// A form drawn for `design` (its client size) whose `grid` takes what the window has more or less
// than that: the grid grows and shrinks, the controls above it keep their distance from the right
// edge, and those under it also keep their distance from the bottom edge. So a window made smaller
// to fit a small screen still shows the totals under its grid. Call it once the controls are placed.
void StretchGridWithWindow(QWidget* form, QWidget* grid, QSize design);

}  // namespace tirvex
