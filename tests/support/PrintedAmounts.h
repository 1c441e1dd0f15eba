#pragma once

// The figures of a printout against their boxes: a figure cut by its box still reads whole through
// pdftotext, so each one is also measured in the font the report draws it in.

#include <QList>
#include <QString>
#include <QStringList>

#include "reports/Layout.h"

namespace tirvex::test {

// A text control of a layout and the figure it prints there, as printed (" 9,999,999.99").
struct AmountBox {
    QString control;
    QString shown;
};

// What keeps a box's figure from printing whole, one line a box: wider than the box in the font
// the report draws it in, measured at the printer's resolution; drawn smaller than the box's own
// size where it would fit at that size; drawn at an unreadable size; not read back from the PDF
// (`pdfText`, folded) as one figure. Empty when every figure prints whole in its box.
QStringList amountsCut(const reports::Layout& layout, const QList<AmountBox>& boxes, const QString& pdfText);

}  // namespace tirvex::test
