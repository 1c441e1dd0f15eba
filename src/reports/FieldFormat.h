#pragma once

#include <QString>
#include <QVariant>

namespace tirvex::reports {

// A number in its plain text form: no grouping, no fixed decimals (150, 12.5, -0.25).
QString plainNumberText(double value);

// A value in its default text form: numbers plain, dates "yyyy/MM/dd", null as nothing.
QString plainText(const QVariant& value);

// A value shown through a designer display format:
// number formats such as "#,##0.00", " #,##0.00" (a literal blank before), "0.00", "#,##0";
// date and time formats such as "yyyy/mm/dd", "hh:nn:ss" (mm is the month, nn the minutes).
// A text that is not a number or date of the format's kind is shown unchanged; null shows nothing.
QString formatValue(const QVariant& value, const QString& format);

// The date and time formats of the designer in Qt's notation ("yyyy/mm/dd" -> "yyyy/MM/dd").
QString qtDateTimeFormat(const QString& designerFormat);

}  // namespace tirvex::reports
