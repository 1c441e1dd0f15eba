#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace tirvex {

// Reads the number at the start of a typed or shown amount text: "," is removed,
// blanks of every kind (the non-breaking space included) and direction marks are skipped wherever
// they stand, "." is always the decimal point. Refuses no text: no number gives 0.
// Arabic digits and separators are read as their ASCII forms (see AsciiDigits).
double ParseAmount(const QString& text, bool zeroBelowOne = false);

// The same reading, refusing a text that holds no finite number in the currency range: beyond
// about 922,337,203,685,477 either way, beyond a double ("1e309"), or naming no number at all
// ("NaN", "inf"): nullopt then, never a wrapped value or a 0.
std::optional<double> ParseCurrencyAmount(const QString& text);

// Whether a value fits the fixed-point currency type (ten-thousandths in 64 bits).
inline bool InCurrencyRange(double value) {
    const double scaled = value * 10000;
    return scaled > -0x1p63 && scaled < 0x1p63;  // false for NaN and infinities too
}

// What a total shows when it left the currency range.
QString OutOfRangeText();
// The refusal of a typed amount outside the currency range.
QString AmountOutOfRangeMessage();

// Arabic-Indic (U+0660..U+0669) and Eastern Arabic-Indic (U+06F0..U+06F9) digits become "0".."9",
// the Arabic decimal separator U+066B becomes "." and the Arabic thousands separator U+066C ",":
// what an Arabic keyboard types is read as the ASCII number it shows.
QString AsciiDigits(const QString& text);
// One character's ASCII form, or the character itself.
QChar AsciiDigit(QChar c);

// "#,##0.00" with halves rounded away from zero, of the number ParseAmount reads in the text. A
// text that holds anything besides that number, or no number, comes back unchanged.
QString FormatAmount(const QString& numberText);
QString FormatAmount(double value);

// A number as the program writes it into files and stored text: plain decimal digits (no grouping,
// no exponent, no trailing zeros), to 15 significant digits, so 0.00001 is "0.00001" and a
// million "1000000"; every reader of ours takes it back. "0" for zero, NaN or an infinity.
QString PlainDecimalText(double value);

// The digits of a whole part grouped in threes with ",": "1234567" gives "1,234,567".
QString GroupThousands(const QString& digits);

// Days of the month of the given date (leap years of the Gregorian calendar).
int DaysInMonth(const QDate& date);

}  // namespace tirvex
