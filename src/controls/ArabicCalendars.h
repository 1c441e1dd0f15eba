#pragma once

#include <QLocale>

class QCalendarWidget;

namespace tirvex {

// The language of every calendar the program shows (the drop-downs of the date boxes): Arabic month
// and day names with the Western digits the date boxes and every other number of the program show.
QLocale calendarLocale();

// Makes a calendar Arabic and right to left, with the shop's week: from Sunday, Friday and Saturday off.
void speakArabic(QCalendarWidget* calendar);

// Every calendar the application shows speaks Arabic from its first showing on. Runs by itself when
// the application object is made, in the program and in every test; a second call does nothing.
void useArabicCalendars();

}  // namespace tirvex
