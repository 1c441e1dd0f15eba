#pragma once

#include <QCalendarWidget>
#include <QDateEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

namespace tirvex::test {

// Drops the box's calendar down as a user does, by a click on its arrow; the calendar it shows.
inline QCalendarWidget* dropDownCalendar(QDateEdit* box) {
    QStyleOptionComboBox arrow;
    arrow.initFrom(box);
    arrow.editable = true;
    arrow.subControls = QStyle::SC_All;
    const QRect arrowRect = box->style()->subControlRect(QStyle::CC_ComboBox, &arrow, QStyle::SC_ComboBoxArrow, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, arrowRect.center());
    return box->calendarWidget();
}

}  // namespace tirvex::test
