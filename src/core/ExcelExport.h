#pragma once

#include <QDate>
#include <QTime>
#include <QString>

class QAbstractItemModel;
class QAbstractItemView;

namespace tirvex {

// Where a grid keeps its heading row.
enum class GridHeader {
    HeaderLabels,  // the view's horizontal header labels; model row r is grid row r + 1
    FirstRow,      // model row 0 holds the headings, as a grid with one fixed row
};

// What a grid's shown text becomes in a sheet: an amount or quantity a number, shown with the
// grid's decimals and thousands separators; a date, a date and time or a time of day a date
// value in the grid's shape; everything else text, never a formula.
struct SheetCell {
    enum Kind { Text, Number, DateTime } kind = Text;
    double number = 0;
    QDate date;        // a time alone: none
    QTime time;        // a date alone: none
    QString format;    // the spreadsheet's number format
};
SheetCell sheetCellOf(const QString& shown);

// Copies every cell of the grid, heading row and every column (hidden ones too) included, into
// A1… of the first sheet of a new .xlsx workbook in the temporary folder, set right to left, each
// cell as `sheetCellOf` says (a text that starts with "=" stays text), and opens it with the
// desktop's associated program.
// Grid row r, column c goes to sheet row r + 1, column c + 1. `title` is not used (callers pass
// "Export of Data"). Returns the workbook's path, empty when it could not be written; a workbook
// that cannot be written or opened is reported to the user.
QString ExportGridToExcel(const QAbstractItemModel& grid, const QString& title,
                          GridHeader header = GridHeader::HeaderLabels);

// The same for a view's model; afterwards the view's current cell is its bottom-right cell.
QString ExportGridToExcel(QAbstractItemView* grid, const QString& title,
                          GridHeader header = GridHeader::HeaderLabels);

}  // namespace tirvex
