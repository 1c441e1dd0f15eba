#pragma once

#include <QString>
#include <QStringList>

#include "sales/SaleInvoice.h"

namespace tirvex {

// The sales form's texts of its values, and its one reading of its own texts into values. The
// form reads its boxes and grid rows here, once, when it saves; it shows an opened or imported
// invoice in these texts. The stores see only the values.

// A number as the grid and the boxes show a plain value: 2, 1.5, 1000000, 0; never an exponent.
QString SalePlainText(double value);
// An amount as "#,##0.00".
QString SaleAmountText(Currency amount);

// A grid row of the line: `number` in column 0, the amounts of columns 4, 6 and 7 as amount texts,
// the quantity, discount, service flag and VAT plain.
QStringList SaleLineCells(const SaleLine& line, int number);

// A grid row read back as the save stores it: each amount as the number it shows (grouped or
// plain), the id and the service flag as whole numbers, the serial key as the line's group. An
// amount that is not a finite number in the currency range comes back out of range, so that the
// save refuses it. The serials are the caller's to add.
SaleLine SaleLineFromCells(const QStringList& cells);

// A box or caption read as an amount, out of range when it holds no finite number in the range.
Currency SaleAmountFromText(const QString& text);
// The same for a value that is no money (a quantity, a rate): not a number when refused.
double SaleNumberFromText(const QString& text);

}  // namespace tirvex
