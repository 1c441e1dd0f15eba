/*
 * Converts dates to their stored forms, testing validity first except in DayNumber, where an
 * invalid QDate already reads as year, month and day 0.
 */
#include "core/StoredDates.h"

namespace tirvex {

int DayNumber(const QDate& d) { return d.year() * 10000 + d.month() * 100 + d.day(); }

QVariant StoredDate(const QDate& date) { return date.isValid() ? QVariant(date.toString(Qt::ISODate)) : QVariant(); }

QVariant StoredDayNo(const QDate& date) { return date.isValid() ? QVariant(DayNumber(date)) : QVariant(); }

QString StoredDateText(const QDate& date) { return date.isValid() ? date.toString(Qt::ISODate) : QString(); }

}  // namespace tirvex
