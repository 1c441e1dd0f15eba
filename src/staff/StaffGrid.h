#pragma once

#include <QColor>
#include <QList>
#include <QStringList>
#include <vector>

class QLineEdit;
class QString;
class QTableWidget;
class QWidget;

namespace tirvex {

// The text grids of the staff windows: headings over the data rows, which are banded white and
// light yellow from the first. A reset leaves one empty row and greys the grid, which tells the
// window's prints and exports that it holds no list.

QTableWidget* makeStaffGrid(QWidget* parent, const char* name);
void resetGrid(QTableWidget* grid, const QStringList& headings, const QList<int>& widthsTwips);
// Fills the data rows and enables the grid.
void fillGrid(QTableWidget* grid, const std::vector<QStringList>& rows);
// A cell's text, data rows counted from 0.
QString gridCell(const QTableWidget* grid, int row, int column);

// An amount box takes the digits and "." only: Arabic digits become ASCII, anything else typed or
// pasted (a minus sign, letters, ",") is dropped. What the program writes stays as written.
void keepAmountKeys(QLineEdit* box);

// A staff window's set-up: its name and title, right to left in Tahoma 8.25, its fixed client size.
void shapeStaffWindow(QWidget* window, const char* name, const QString& title, int clientWidthTwips,
                      int clientHeightTwips);

}  // namespace tirvex
