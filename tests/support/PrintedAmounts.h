#pragma once

// The figures of a printout against their boxes: a figure cut by its box still reads whole through
// pdftotext, so each one is also measured in the font the report draws it in.

#include <QString>
#include <QStringList>

#include "Tools.h"

#include "reports/Layout.h"
#include "reports/ReportPrint.h"

class QFont;

namespace tirvex::test {

// What keeps a box's figure from printing whole, one line a box. `boxes` holds "control=figure"
// entries, the figure as printed (" 9,999,999.99"). A box is at fault when it does not print that
// figure (a label as its caption, a field on one of the rows in its format); when the figure is
// wider than the box in the font the report draws it in, measured at the printer's resolution;
// when it is drawn smaller than the box's own size though it fits at that size, or at a size too
// small to read; and when the PDF's text (`pdfText`, folded) does not read it as one figure.
// Empty when every figure prints whole in its box.
QStringList amountsCut(const reports::Layout& layout, const reports::ReportRows& rows, const QStringList& boxes,
                       const QString& pdfText);

// The same for a printout as its print pattern fills `layout` (no row is a fault), written to a PDF
// and read back; the page's text follows the faults.
QStringList amountsCut(reports::Layout layout, const reports::ReportPrint& print, const QStringList& boxes);

// The boxes whose figure is drawn smaller than the box's own size: a column too narrow for it.
// `boxes` as above.
QStringList amountsDrawnSmaller(const reports::Layout& layout, const QStringList& boxes);

// A product name of `letters` characters: Arabic words one after another, as a shop names a
// printer with all it does.
QString longProductName(int letters);

// The size in points a word of a PDF is printed in, from the height pdftotext gives its box (the
// ascent and descent of its font at that size); `font` is of the family and weight it is drawn in.
// 0 for a word with a letter the family lacks (another font drew it).
double printedPoints(const PdfWord& word, const QFont& font);

}  // namespace tirvex::test
