#include "controls/ArabicCalendars.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTextCharFormat>

namespace tirvex {

namespace {

// A date box makes its calendar only when it first drops it down: the calendar is caught when Qt
// polishes it, just before it is first shown, wherever it was made. A date box is caught then and
// again as it shows, after any format its window gave it once polished.
class CalendarLanguage : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Polish)
            if (auto* calendar = qobject_cast<QCalendarWidget*>(watched)) speakArabic(calendar);
        if (event->type() == QEvent::Polish || event->type() == QEvent::Show)
            if (auto* box = qobject_cast<QDateTimeEdit*>(watched)) showShopDate(box);
        return false;
    }
};

void installCalendarLanguage() { useArabicCalendars(); }

// Also without main(): the tests build their windows on an application of their own.
Q_COREAPP_STARTUP_FUNCTION(installCalendarLanguage)

}  // namespace

QLocale calendarLocale() {
    // The Emirates' Arabic names the months as the Saudi one does (يناير ... ديسمبر) but writes
    // its numbers in Western digits, as the date boxes beside the calendars do.
    return QLocale(QLocale::Arabic, QLocale::UnitedArabEmirates);
}

void speakArabic(QCalendarWidget* calendar) {
    calendar->setLocale(calendarLocale());
    calendar->setLayoutDirection(Qt::RightToLeft);
    calendar->setFirstDayOfWeek(Qt::Sunday);
    // Qt marks Saturday and Sunday; the shop rests on Friday and Saturday.
    const QTextCharFormat weekend = calendar->weekdayTextFormat(Qt::Saturday);
    calendar->setWeekdayTextFormat(Qt::Sunday, calendar->weekdayTextFormat(Qt::Monday));
    calendar->setWeekdayTextFormat(Qt::Friday, weekend);
}

void showShopDate(QDateTimeEdit* box) {
    const QDateTimeEdit::Sections sections = box->displayedSections();
    const bool date = sections & QDateTimeEdit::DateSections_Mask;
    const bool time = sections & QDateTimeEdit::TimeSections_Mask;
    const QString format = date && time ? kShopDateFormat + u' ' + kShopTimeFormat : time ? kShopTimeFormat : kShopDateFormat;
    // Right to left, a box turns its format's sections round ("17:01:11" at 11:01:17). The direction
    // goes first, as changing it puts the locale's format back.
    if (box->layoutDirection() == Qt::RightToLeft) box->setLayoutDirection(Qt::LeftToRight);
    if (box->displayFormat() != format) box->setDisplayFormat(format);
}

void useArabicCalendars() {
    // Held by the application: a later application object gets its own.
    static QPointer<CalendarLanguage> installed;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || installed) return;
    installed = new CalendarLanguage(app);
    app->installEventFilter(installed);
}

}  // namespace tirvex
