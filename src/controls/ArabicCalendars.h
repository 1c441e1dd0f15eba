#pragma once

#include <QLocale>
#include <QString>

class QCalendarWidget;
class QDateTimeEdit;

namespace tirvex {

// The language of every calendar the program shows (the drop-downs of the date boxes): Arabic month
// and day names with the Western digits the date boxes and every other number of the program show.
QLocale calendarLocale();

// Makes a calendar Arabic and right to left, with the shop's week: from Sunday, Friday and Saturday off.
void speakArabic(QCalendarWidget* calendar);

// A date and a time as the shop's windows and lists write them.
inline const QString kShopDateFormat = QStringLiteral("yyyy/MM/dd");
inline const QString kShopTimeFormat = QStringLiteral("HH:mm:ss");

// Makes a date, time or date-and-time box show the shop's format, left to right inside a
// right-to-left window ("11:01:17", not "17:01:11").
void showShopDate(QDateTimeEdit* box);

// Every calendar the application shows speaks Arabic from its first showing on, and every date and
// time box shows the shop's format. Runs by itself when the application object is made, in the
// program and in every test; a second call does nothing.
void useArabicCalendars();

}  // namespace tirvex
