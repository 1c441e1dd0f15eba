#pragma once

#include <QColor>
#include <QList>
#include <QStringList>
#include <vector>

class QTableWidget;
class QWidget;

namespace tirvex {

// The text grids of the partner windows: headings over data rows banded white and cream from the
// first. A reset leaves one empty row and disables the grid, which tells the prints and the
// spreadsheet copy that it holds no list.

// `leftToRightColumns` hold amounts, dates or numbers.
QTableWidget* makePartnerGrid(QWidget* parent, const char* name, const QList<int>& leftToRightColumns);
void resetPartnerGrid(QTableWidget* grid, const QStringList& headings, const QList<int>& widthsTwips);
// Writes the data rows and enables the grid.
void fillPartnerGrid(QTableWidget* grid, const std::vector<QStringList>& rows);
// The data rows' texts, in grid order.
std::vector<QStringList> partnerGridRows(const QTableWidget* grid);
// A cell's text; data rows counted from 1 as the grid's own rows (row 0 is the heading row).
QString partnerGridCell(const QTableWidget* grid, int gridRow, int column);

}  // namespace tirvex
