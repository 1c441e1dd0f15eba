#include "core/Amount.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace tirvex {

namespace {

// Skipped wherever it stands, by both readers alike: blanks of every kind (the non-breaking and
// thin spaces of a figure copied from elsewhere, tabs, line ends) and the invisible direction
// marks that Arabic text carries.
bool isBlank(QChar c) { return c.isSpace() || c.category() == QChar::Other_Format; }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Splits a plain decimal text (no exponent) into sign, whole and fraction digits.
struct DecimalText {
    bool negative = false;
    QString whole;
    QString fraction;
};

QString formatDecimal(DecimalText d) {
    QString whole = d.whole;
    QString frac = d.fraction;
    while (frac.size() < 3) frac.append(u'0');
    const bool roundUp = frac.at(2) >= u'5';
    frac.truncate(2);
    QString digits = (whole.isEmpty() ? QStringLiteral("0") : whole) + frac;
    if (roundUp) {
        int k = digits.size() - 1;
        while (k >= 0) {
            if (digits[k] == u'9') {
                digits[k] = u'0';
                --k;
            } else {
                digits[k] = QChar(digits[k].unicode() + 1);
                break;
            }
        }
        if (k < 0) digits.prepend(u'1');
    }
    QString wholeDigits = digits.left(digits.size() - 2);
    const QString fracDigits = digits.right(2);
    int lead = 0;
    while (lead < wholeDigits.size() - 1 && wholeDigits[lead] == u'0') ++lead;
    wholeDigits = wholeDigits.mid(lead);
    const bool isZero = wholeDigits == u"0" && fracDigits == u"00";
    QString text = GroupThousands(wholeDigits) + u'.' + fracDigits;
    if (d.negative && !isZero) text.prepend(u'-');
    return text;
}

QString shortestFixed(double value) {
    char buffer[512];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc()) return QString::number(value, 'f', 6);
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

// Whether a decimal text that the double parser found out of range is too large (rather than
// too small, which reads as 0): the position of its first significant digit plus its exponent.
bool beyondDouble(const std::string& number) {
    size_t i = 0;
    if (i < number.size() && (number[i] == '+' || number[i] == '-')) ++i;
    long long magnitude = 0;
    bool significant = false, fraction = false;
    for (; i < number.size() && number[i] != 'e'; ++i) {
        const char c = number[i];
        if (c == '.') {
            fraction = true;
        } else if (!significant) {
            if (c != '0') {
                significant = true;
                if (!fraction) ++magnitude;
            } else if (fraction) {
                --magnitude;
            }
        } else if (!fraction) {
            ++magnitude;
        }
    }
    if (!significant) return false;
    long long exponent = 0;
    bool negativeExponent = false;
    if (i < number.size()) {
        ++i;
        if (i < number.size() && (number[i] == '+' || number[i] == '-')) negativeExponent = number[i++] == '-';
        for (; i < number.size(); ++i) exponent = std::min<long long>(exponent * 10 + (number[i] - '0'), 1000000);
    }
    return magnitude + (negativeExponent ? -exponent : exponent) > 0;
}

// What one reading of an amount text found. ParseAmount takes the value of the number at the
// start; FormatAmount formats it only when the text holds nothing else.
struct AmountReading {
    double value = 0;
    bool digits = false;       // a number was found
    bool wholeText = false;    // nothing but blanks follows it
    bool tooLarge = false;     // beyond a double
    bool notFinite = false;    // the text names a value that is no number ("NaN", "inf")
    bool plainDecimal = false; // no exponent, not hexadecimal or octal: `decimal` holds its digits
    DecimalText decimal;
};

// The rest of the text holds only blanks.
bool onlyBlanksFrom(const QString& s, int i) {
    for (; i < s.size(); ++i)
        if (!isBlank(s[i])) return false;
    return true;
}

void readRadix(const QString& s, int start, int radix, AmountReading& r) {
    int i = start;
    for (; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (isBlank(c)) continue;
        const bool valid = radix == 16 ? QStringLiteral("0123456789abcdefABCDEF").contains(c) : (c >= u'0' && c <= u'7');
        if (!valid) break;
        r.value = r.value * radix + QString(c).toInt(nullptr, radix);
        r.digits = true;
    }
    r.wholeText = onlyBlanksFrom(s, i);
}

// "NaN", "inf" or "infinity", in any case, with blanks anywhere.
bool namesNonFinite(const QString& s, int i) {
    QString word;
    for (; i < s.size(); ++i)
        if (!isBlank(s[i])) word.append(s[i].toLower());
    return word == u"nan" || word == u"inf" || word == u"infinity";
}

AmountReading readAmount(const QString& text) {
    AmountReading r;
    if (text.isEmpty()) return r;
    QString s = AsciiDigits(text);
    s.remove(u',');

    int i = 0;
    while (i < s.size() && isBlank(s[i])) ++i;
    if (i + 1 < s.size() && s[i] == u'&' && (s[i + 1] == u'H' || s[i + 1] == u'h')) {
        readRadix(s, i + 2, 16, r);
    } else if (i + 1 < s.size() && s[i] == u'&' && (s[i + 1] == u'O' || s[i + 1] == u'o')) {
        readRadix(s, i + 2, 8, r);
    } else {
        std::string number;
        bool point = false, exponent = false;
        for (; i < s.size(); ++i) {
            const QChar c = s[i];
            if (isBlank(c)) continue;
            if (number.empty() && (c == u'+' || c == u'-')) {
                number.push_back(char(c.unicode()));
                r.decimal.negative = c == u'-';
            } else if (isDigit(c)) {
                number.push_back(char(c.unicode()));
                (point ? r.decimal.fraction : r.decimal.whole).append(c);
                r.digits = true;
            } else if (c == u'.' && !point) {
                number.push_back('.');
                point = true;
            } else if ((c == u'e' || c == u'E') && r.digits) {
                // The exponent counts only when digits follow it.
                std::string digits = "e";
                int j = i + 1;
                while (j < s.size() && isBlank(s[j])) ++j;
                if (j < s.size() && (s[j] == u'+' || s[j] == u'-')) digits.push_back(char(s[j++].unicode()));
                bool expDigits = false;
                for (; j < s.size(); ++j) {
                    if (isBlank(s[j])) continue;
                    if (!isDigit(s[j])) break;
                    digits.push_back(char(s[j].unicode()));
                    expDigits = true;
                }
                if (expDigits) {
                    number += digits;
                    exponent = true;
                    i = j;
                }
                break;
            } else {
                break;
            }
        }
        r.wholeText = r.digits && onlyBlanksFrom(s, i);
        r.plainDecimal = !exponent;
        if (!r.digits) r.notFinite = namesNonFinite(s, i);
        // from_chars, not strtod: the C locale follows the desktop's, and a decimal comma there
        // would cut "12.5" to 12. It takes no leading plus sign.
        if (r.digits) {
            const char* first = number.data();
            if (*first == '+') ++first;
            const auto read = std::from_chars(first, number.data() + number.size(), r.value);
            if (read.ec == std::errc::result_out_of_range) r.tooLarge = beyondDouble(number);
        }
    }
    if (!std::isfinite(r.value)) r.tooLarge = true;
    if (r.tooLarge) r.value = 0;
    return r;
}

}  // namespace

QChar AsciiDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= 0x0660 && u <= 0x0669) return QChar(u'0' + (u - 0x0660));
    if (u >= 0x06F0 && u <= 0x06F9) return QChar(u'0' + (u - 0x06F0));
    if (u == 0x066B) return u'.';
    if (u == 0x066C) return u',';
    return c;
}

QString AsciiDigits(const QString& text) {
    QString out = text;
    for (QChar& c : out) c = AsciiDigit(c);
    return out;
}

double ParseAmount(const QString& text, bool zeroBelowOne) {
    const double result = readAmount(text).value;
    if (zeroBelowOne && result < 1) return 0;
    return result;
}

std::optional<double> ParseCurrencyAmount(const QString& text) {
    const AmountReading r = readAmount(text);
    if (r.tooLarge || r.notFinite || !InCurrencyRange(r.value)) return std::nullopt;
    return r.value;
}

QString OutOfRangeText() { return QStringLiteral("خارج النطاق"); }

QString AmountOutOfRangeMessage() { return QStringLiteral("القيمة المدخلة خارج النطاق المسموح به"); }

QString GroupThousands(const QString& digits) {
    QString out;
    const int n = digits.size();
    out.reserve(n + n / 3);
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out.append(u',');
        out.append(digits.at(i));
    }
    return out;
}

QString FormatAmount(const QString& numberText) {
    // The number ParseAmount reads, when the text holds nothing else; any other text unchanged.
    const AmountReading r = readAmount(numberText);
    if (!r.digits || !r.wholeText || r.tooLarge) return numberText;
    if (r.plainDecimal) return formatDecimal(r.decimal);
    return FormatAmount(r.value);
}

QString PlainDecimalText(double value) {
    if (value == 0 || !std::isfinite(value)) return QStringLiteral("0");
    // The 15 digits a double holds surely, then written out in full without an exponent.
    const double rounded = QString::number(value, 'g', 15).toDouble();
    const QString text = shortestFixed(rounded);
    return text == u"-0" ? QStringLiteral("0") : text;
}

QString FormatAmount(double value) {
    if (!std::isfinite(value)) return QString();
    return FormatAmount(shortestFixed(value));
}

int DaysInMonth(const QDate& date) {
    switch (date.month()) {
    case 4: case 6: case 9: case 11:
        return 30;
    case 2: {
        const int y = date.year();
        const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
        return leap ? 29 : 28;
    }
    default:
        return 31;
    }
}

}  // namespace tirvex
