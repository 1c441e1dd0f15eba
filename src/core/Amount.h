#pragma once

#include <QDate>
#include <QString>

namespace tirvex {

// Reads the number at the start of a typed or shown amount text: "," is removed,
// blanks are skipped, "." is always the decimal point. Refuses no text: no number gives 0.
double ParseAmount(const QString& text, bool zeroBelowOne = false);

// "#,##0.00" with halves rounded away from zero. A text that holds no number comes back unchanged.
QString FormatAmount(const QString& numberText);
QString FormatAmount(double value);

// The digits of a whole part grouped in threes with ",": "1234567" gives "1,234,567".
QString GroupThousands(const QString& digits);

// Days of the month of the given date (leap years of the Gregorian calendar).
int DaysInMonth(const QDate& date);

}  // namespace tirvex
