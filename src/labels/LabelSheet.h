#pragma once

#include <QRect>
#include <QSizeF>
#include <QString>
#include <functional>

#include "labels/LabelSource.h"

class QPrinter;

namespace tirvex {

class BarcodeLabel;

inline constexpr double kTwipsPerInch = 1440;
inline constexpr double kTwipsPerCm = 567;

// The boxes of a sheet print as typed, in the unit chosen.
struct SheetBoxes {
    bool inches = true;
    QString labelWidth, labelHeight;                          // the designer's Text5, Text6
    QString labelLeft, labelRight, labelTop, labelBottom;     // frmPrint's Text1, Text2, Text4, Text5
    QString pageLeft, pageRight, pageTop, pageBottom;         // frmPrint's Text6 to Text9
};

// The grid of cells on a page, in twips.
struct SheetGeometry {
    double unit = kTwipsPerInch;
    double labelWidth = 0, labelHeight = 0;  // twips
    double pageLeft = 0, pageTop = 0;        // twips
    double CW = 0, CH = 0;                   // cell width and height
    int NC = 0, NR = 0;                      // columns and rows

    // Where the label of row r and column c is drawn, in whole device pixels (halves to even) of a
    // device of tx and ty twips to the pixel.
    QRect labelRect(int r, int c, double tx, double ty) const;
};

// A box that holds no number stops the print before it starts; the message names the box.
struct SheetError {
    QString message;
};

// Reads the boxes (the user's decimal separator, or "."; Arabic digits as typed on their keyboard)
// and lays the grid on paper of `paperTwips`. Throws SheetError for a box without a number.
SheetGeometry sheetGeometry(const SheetBoxes& boxes, const QSizeF& paperTwips);

// Whether a box holds a decimal number; its value then.
bool readSheetNumber(const QString& text, double& value);

// A print of label sheets: the texts come from the source, row by row and page by page, until it
// ends; the fixed text fills one page. Every label is checked before the job starts, and a
// refused label, a grid that takes no label or a box without a number print nothing. Returns
// the message of the failure, or nothing on success; `printerFailed`, when given, tells whether
// the failure was the printer's (it cannot be opened or refused a page), which the next print
// would meet again. The label's font size is enlarged for the printer while it prints and put back.
struct SheetPrint {
    SheetBoxes boxes;
    std::function<LabelSourceBoxes()> source;  // the designer's source boxes, read at every call
    bool hasTitle = false;
    int maxLabels = 100000;                    // a sequence beyond this is refused, not printed for ever
};
QString PrintLabelSheets(QPrinter& printer, BarcodeLabel& label, const SheetPrint& print, bool* printerFailed = nullptr);

}  // namespace tirvex
