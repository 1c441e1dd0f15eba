#pragma once

#include <QString>

namespace tirvex {

// The text forms the entry line's arithmetic passes its values through. Rounding happens where a
// value is written as an amount text and read back, exactly as the screen shows it.
namespace LineMaths {

// A number with at most 15 significant digits, no grouping and no trailing zeros: "2", "28.5",
// "13.04". Floating-point remainders (99.99 - 86.95) never show.
QString plainText(double value);
// "#,##0.00", halves away from zero.
QString amountText(double value);
// A text of either form turned into a number again, separators ignored.
double readBack(const QString& text);
// Two decimals; an exact half goes to the even cent (86.945 gives 86.94, 86.955 gives 86.96).
double roundHalfEven2(double value);
// The VAT a total that includes it contains at `rate` percent: the total less its net, the net
// rounded to cents as roundHalfEven2 does (220.00 at 15 gives 28.70, 99.99 gives 13.04).
double containedVat(double total, double rate);
// The number a quantity text begins with: an optional sign, digits and one decimal point, up to the
// first other character ("1,500" gives 1, "1.2.3" gives 1.2, "" gives 0).
double leadingNumber(const QString& text);

}  // namespace LineMaths

}  // namespace tirvex
