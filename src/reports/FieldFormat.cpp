/*
 * Turns report values into the text a control shows. formatValue is the way in: nulls give
 * nothing, an empty format goes to plainText, a format holding 0 or # is a number pattern, and the
 * rest are date patterns, first translated by qtDateTimeFormat. A value that does not suit its
 * pattern comes back as its own text, so a caption in a number column survives. The functions
 * share no state.
 */
#include "reports/FieldFormat.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>

#include "core/Amount.h"

namespace tirvex::reports {

namespace {

// Text and booleans are not in this list, so the number pattern reads them through their string
// form.
bool isNumeric(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

// A text that is one number and nothing else ("1,234.50", "-3", "1e5").
bool numberOfText(const QString& text, double& value) {
    QString s = text.trimmed();
    if (s.isEmpty()) return false;
    // Commas are dropped wherever they stand; their grouping is not checked.
    s.remove(u',');
    bool ok = false;
    value = s.toDouble(&ok);
    return ok && std::isfinite(value);
}

// Rounds to a whole count of the last decimal, then places the point by cutting the digit string.
// With two decimals 0.05 becomes 5, is padded to "005" and splits into "0" and "05". The padding
// ensures at least one digit before the point.
QString formatNumber(double value, int decimals, bool grouping, bool wholeZero) {
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(std::abs(value) * scale);  // halves away from zero
    QString digits = QString::number(rounded, 'f', 0);
    while (digits.size() <= decimals) digits.prepend(u'0');
    QString whole = digits.left(digits.size() - decimals);
    const QString fraction = digits.right(decimals);
    // A pattern without 0 before the point shows 0.05 as ".05"; with no decimals either, zero
    // becomes an empty text.
    if (whole == u"0" && !wholeZero) whole.clear();
    QString text = grouping ? GroupThousands(whole) : whole;
    if (decimals > 0) text += u'.' + fraction;
    // The sign depends on the rounded figure, so -0.001 at two decimals shows 0.00 and not -0.00.
    if (value < 0 && rounded != 0) text.prepend(u'-');
    return text;
}

// Needs at least one 0 or # in the format, which formatValue has checked. The first and last of
// them bound the pattern, and the text outside is kept literally: " #,##0.00" gives the prefix "
// ", the pattern "#,##0.00" and no suffix.
QString formatWithNumberPattern(const QVariant& value, const QString& format) {
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] == u'0' || format[i] == u'#') {
            if (first < 0) first = i;
            last = i;
        }
    }
    const QString prefix = format.left(first);
    const QString suffix = format.mid(last + 1);
    const QString pattern = format.mid(first, last - first + 1);
    const qsizetype point = pattern.indexOf(u'.');
    const QString wholePattern = point < 0 ? pattern : pattern.left(point);
    // 0 and # count alike after the point, so "0.##" still shows 5 as 5.00.
    const int decimals = point < 0 ? 0 : int(pattern.size() - point - 1 - pattern.mid(point + 1).count(u','));
    const bool grouping = wholePattern.contains(u',');
    const bool wholeZero = wholePattern.contains(u'0');

    double number = 0;
    const bool standardAmount = decimals == 2 && grouping && wholeZero;
    if (isNumeric(value)) {
        number = value.toDouble();
        if (standardAmount) return prefix + FormatAmount(number) + suffix;
    } else {
        const QString text = value.toString();
        // Text that is no number is returned bare, without prefix or suffix.
        if (!numberOfText(text, number)) return text;
        // The text's own digits, so no binary rounding creeps in.
        if (standardAmount) return prefix + FormatAmount(text) + suffix;
    }
    return prefix + formatNumber(number, decimals, grouping, wholeZero) + suffix;
}

// Expects Qt notation, where months are capital M, so a lower-case "mm" can only be minutes.
bool hasTimePart(const QString& qtFormat) {
    return qtFormat.contains(u'H') || qtFormat.contains(u'h') || qtFormat.contains(u's') ||
           qtFormat.contains(QStringLiteral("mm"));
}

// Brings dates, times and text to one QDateTime before formatting. Text is tried against several
// forms in turn, and the first valid reading wins.
QString formatWithDatePattern(const QVariant& value, const QString& format) {
    const QString qt = qtDateTimeFormat(format);
    QDateTime moment;
    switch (value.typeId()) {
    case QMetaType::QDate: moment = QDateTime(value.toDate(), QTime(0, 0)); break;
    case QMetaType::QDateTime: moment = value.toDateTime(); break;
    // A bare time needs some date to form a QDateTime; this one is day zero of OLE Automation
    // dates.
    case QMetaType::QTime: moment = QDateTime(QDate(1899, 12, 30), value.toTime()); break;
    default: {
        const QString text = value.toString().trimmed();
        if (const QDate d = QDate::fromString(text, Qt::ISODate); d.isValid()) {
            moment = QDateTime(d, QTime(0, 0));
        } else if (const QDateTime dt = QDateTime::fromString(text, Qt::ISODate); dt.isValid()) {
            moment = dt;
        } else if (const QDate d2 = QDate::fromString(text, QStringLiteral("yyyy/MM/dd")); d2.isValid()) {
            moment = QDateTime(d2, QTime(0, 0));
        } else if (const QDateTime dt2 = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                   dt2.isValid()) {
            moment = dt2;
        } else if (const QTime t = QTime::fromString(text, QStringLiteral("HH:mm:ss")); t.isValid()) {
            moment = QDateTime(QDate(1899, 12, 30), t);
        } else if (const QTime t2 = QTime::fromString(text, QStringLiteral("HH:mm")); t2.isValid()) {
            moment = QDateTime(QDate(1899, 12, 30), t2);
        } else {
            // The untrimmed original is returned, since trimming served only the parsing.
            return value.toString();
        }
    }
    }
    // A variant of a date type can still hold an invalid date.
    if (!moment.isValid()) return value.toString();
    return hasTimePart(qt) ? moment.toString(qt) : moment.date().toString(qt);
}

}  // namespace

QString plainNumberText(double value) {
    if (!std::isfinite(value)) return QString();
    if (value == 0) return QStringLiteral("0");
    // The bound keeps the cast well inside the range of qint64.
    if (std::abs(value) < 1e15 && value == std::trunc(value)) return QString::number(qint64(value));
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 shows as 0.3.
    return QString::number(value, 'g', 15);
}

QString plainText(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return QString();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return plainNumberText(value.toDouble());
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("yyyy/MM/dd"));
    case QMetaType::QDateTime: return value.toDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    case QMetaType::QTime: return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    default: return value.toString();
    }
}

QString formatValue(const QVariant& value, const QString& format) {
    if (!value.isValid() || value.isNull()) return QString();
    if (format.isEmpty()) return plainText(value);
    // A single 0 or # anywhere decides for a number, so a date format must contain neither.
    if (format.contains(u'0') || format.contains(u'#')) return formatWithNumberPattern(value, format);
    return formatWithDatePattern(value, format);
}

// Walks the format in runs of one letter, ignoring case. In "hh:mm" the h sets afterHour, the
// colon leaves it set, and "mm" stays minutes; in "yyyy/mm/dd" it is unset and "mm" becomes "MM".
QString qtDateTimeFormat(const QString& f) {
    QString out;
    bool afterHour = false;  // "mm" after an hour means minutes
    qsizetype i = 0;
    auto run = [&](QChar c) {
        qsizetype n = 0;
        while (i + n < f.size() && f[i + n].toLower() == c) ++n;
        // At least 1, because c comes from the character at i, so the main loop always advances.
        return n;
    };
    while (i < f.size()) {
        const QChar c = f[i].toLower();
        const qsizetype n = run(c);
        if (c == u'y') {
            out += n >= 3 ? QStringLiteral("yyyy") : QStringLiteral("yy");
        } else if (c == u'd') {
            out += QString(n > 4 ? 4 : n, u'd');
        } else if (c == u'm') {
            out += afterHour ? QString(n >= 2 ? 2 : 1, u'm') : QString(n > 4 ? 4 : n, u'M');
            // One hour claims only one run of m; a later run is a month again.
            afterHour = false;
        } else if (c == u'n') {
            out += QString(n >= 2 ? 2 : 1, u'm');
        } else if (c == u'h') {
            out += QString(n >= 2 ? 2 : 1, u'H');
            afterHour = true;
        } else if (c == u's') {
            out += QString(n >= 2 ? 2 : 1, u's');
        } else if (f[i].isLetter()) {
            // Quoted so that Qt prints the letters as they are and does not read them as format
            // codes.
            out += u'\'' + f.mid(i, n) + u'\'';
        } else {
            out += f.mid(i, n);
        }
        // A year or day part ends the time, so an m after it is a month. Seconds and separators
        // leave the flag alone.
        if (c == u'y' || c == u'd') afterHour = false;
        i += n;
    }
    return out;
}

}  // namespace tirvex::reports
