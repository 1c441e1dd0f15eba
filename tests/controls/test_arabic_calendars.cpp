// The drop-down calendar of a date box, as a user opens it from the box's arrow: Arabic month and
// day names, the week from Sunday on the right, read right to left, while the box itself keeps the
// text it showed. Nothing here asks for it: the application object brings it, as in the program.
#include <QCalendarWidget>
#include <QDateEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "DateBoxes.h"
#include "documents/DocumentFormParts.h"

using namespace tirvex;

namespace {

const QStringList kArabicDays = {QStringLiteral("الأحد"),    QStringLiteral("الاثنين"), QStringLiteral("الثلاثاء"),
                                 QStringLiteral("الأربعاء"), QStringLiteral("الخميس"), QStringLiteral("الجمعة"),
                                 QStringLiteral("السبت")};

// The date boxes the forms make: the documents' date box, a plain one with the locale's format,
// and one given a calendar of its own.
QDateEdit* makeBox(const QString& kind, QWidget* parent) {
    if (kind == u"document") return docform::datePicker(parent, "DTPurchase");
    auto* box = new QDateEdit(parent);
    box->setCalendarPopup(true);
    if (kind == u"own calendar") box->setCalendarWidget(new QCalendarWidget(box));
    return box;
}

}  // namespace

class TestArabicCalendars : public QObject {
    Q_OBJECT

private slots:
    void calendarSpeaksArabic_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Qt::LayoutDirection>("formDirection");
        QTest::newRow("document date box, right-to-left form") << "document" << Qt::RightToLeft;
        QTest::newRow("plain date box, right-to-left form") << "plain" << Qt::RightToLeft;
        QTest::newRow("plain date box, left-to-right window") << "plain" << Qt::LeftToRight;
        QTest::newRow("box with a calendar of its own") << "own calendar" << Qt::RightToLeft;
    }
    void calendarSpeaksArabic() {
        QFETCH(QString, kind);
        QFETCH(Qt::LayoutDirection, formDirection);
        QWidget form;
        form.setLayoutDirection(formDirection);
        QDateEdit* box = makeBox(kind, &form);
        box->setDate(QDate(2024, 12, 5));
        box->resize(160, box->sizeHint().height());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QString boxText = box->text();
        const QLocale boxLocale = box->locale();
        const Qt::LayoutDirection boxDirection = box->layoutDirection();

        QCalendarWidget* calendar = tirvex::test::dropDownCalendar(box);
        QTRY_VERIFY(calendar->isVisible());
        QCOMPARE(calendar->locale().language(), QLocale::Arabic);
        QVERIFY(calendar->isRightToLeft());
        auto* month = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
        auto* year = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton"));
        QVERIFY(month && year);
        QCOMPARE(month->text(), QStringLiteral("ديسمبر"));
        // The digits are the boxes' own.
        QCOMPARE(year->text(), QStringLiteral("2024"));

        // The row of day names (beside the week numbers, where they show): Sunday first, on the right.
        auto* days = calendar->findChild<QTableView*>();
        QVERIFY(days);
        QStringList shown;
        QList<int> columns;
        for (int column = 0; column < days->model()->columnCount(); ++column) {
            const QString name = days->model()->index(0, column).data().toString();
            if (name.isEmpty()) continue;
            shown << name;
            columns << column;
        }
        QCOMPARE(shown, kArabicDays);
        QVERIFY(days->visualRect(days->model()->index(0, columns.first())).x() >
                days->visualRect(days->model()->index(0, columns.last())).x());
        // The day shown is the box's, read in Western digits.
        QCOMPARE(days->currentIndex().data().toInt(), 5);
        QCOMPARE(calendar->locale().toString(25), QStringLiteral("25"));
        // Friday and Saturday are the shop's days off, Sunday a working day.
        QCOMPARE(calendar->weekdayTextFormat(Qt::Friday).foreground(), calendar->weekdayTextFormat(Qt::Saturday).foreground());
        QVERIFY(calendar->weekdayTextFormat(Qt::Sunday).foreground() != calendar->weekdayTextFormat(Qt::Saturday).foreground());
        QCOMPARE(calendar->weekdayTextFormat(Qt::Sunday).foreground(), calendar->weekdayTextFormat(Qt::Monday).foreground());

        // The box keeps its text, language and direction, open and closed.
        QCOMPARE(box->text(), boxText);
        QTest::keyClick(days, Qt::Key_Escape);
        QTRY_VERIFY(!calendar->isVisible());
        QCOMPARE(box->text(), boxText);
        QCOMPARE(box->locale(), boxLocale);
        QCOMPARE(box->layoutDirection(), boxDirection);
        if (kind == u"document") QCOMPARE(boxText, QStringLiteral("2024/12/05"));
    }

    // A calendar that stands on a window of its own, not in a date box, speaks Arabic too.
    void aCalendarOnItsOwn() {
        QCalendarWidget calendar;
        calendar.setSelectedDate(QDate(2025, 1, 9));
        calendar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&calendar));
        QCOMPARE(calendar.findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"))->text(), QStringLiteral("يناير"));
        QVERIFY(calendar.isRightToLeft());
        QCOMPARE(calendar.firstDayOfWeek(), Qt::Sunday);
    }
};

QTEST_MAIN(TestArabicCalendars)
#include "test_arabic_calendars.moc"
