#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

namespace tirvex {

// A date as the eight-digit number yyyymmdd that the ...No columns hold; 0 for an unset date.
int DayNumber(const QDate& date);

// A date as the tables keep it: ISO text and its yyyymmdd companion, null when unset.
QVariant StoredDate(const QDate& date);
QVariant StoredDayNo(const QDate& date);

// The ISO text of a date for the columns that have always held an empty text, not null, for no date.
QString StoredDateText(const QDate& date);

}  // namespace tirvex
