#pragma once

#include <QString>

namespace tirvex {

// Words of the whole part of a number (rounded down), the way the shop's printouts write them.
// Zero, negative numbers and numbers of a million million or more give the empty text.
QString NumberInWords(double number);

// The total line of a printout: the amount in words with the currency words of the settings
// (Setup row 1, Om1 and Om2; defaults when the row is missing), the hundredths in digits, and
// the closing words. The amount is rounded to the hundredth first (halves away from zero).
// Zero, negative amounts and amounts of a million million or more give the empty text.
// Reads the session's connection.
QString AmountInWords(double amount);

}  // namespace tirvex
