#include "core/Amount.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace tirvex {

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

double parseRadix(const QString& text, int start, int radix) {
    double value = 0;
    for (int i = start; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isBlank(c)) continue;
        const int digit = QString(c).toInt(nullptr, radix);
        const bool valid = radix == 16 ? QStringLiteral("0123456789abcdefABCDEF").contains(c)
                                       : (c >= u'0' && c <= u'7');
        if (!valid) break;
        value = value * radix + digit;
    }
    return value;
}


// Splits a plain decimal text (no exponent) into sign, whole and fraction digits.
struct DecimalText {
    bool negative = false;
    QString whole;
    QString fraction;
};

// Accepts an optional sign, digits with any "," and an optional "." with digits.
// Returns false when the text is not such a number.
bool readDecimal(const QString& trimmed, DecimalText& out, bool& hasExponent) {
    hasExponent = false;
    int i = 0;
    const int n = trimmed.size();
    if (i < n && (trimmed[i] == u'+' || trimmed[i] == u'-')) {
        out.negative = trimmed[i] == u'-';
        ++i;
    }
    bool anyDigit = false;
    bool inFraction = false;
    for (; i < n; ++i) {
        const QChar c = trimmed[i];
        if (isDigit(c)) {
            (inFraction ? out.fraction : out.whole).append(c);
            anyDigit = true;
        } else if (c == u',' && !inFraction) {
            continue;
        } else if (c == u'.' && !inFraction) {
            inFraction = true;
        } else if ((c == u'e' || c == u'E') && anyDigit) {
            int j = i + 1;
            if (j < n && (trimmed[j] == u'+' || trimmed[j] == u'-')) ++j;
            if (j >= n) return false;
            for (; j < n; ++j)
                if (!isDigit(trimmed[j])) return false;
            hasExponent = true;
            return true;
        } else {
            return false;
        }
    }
    return anyDigit;
}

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

// ParseAmount's reading; `tooLarge` tells a number beyond a double from no number.
double readAmount(const QString& text, bool& tooLarge) {
    tooLarge = false;
    if (text.isEmpty()) return 0;
    QString s = AsciiDigits(text);
    s.remove(u',');

    int i = 0;
    while (i < s.size() && isBlank(s[i])) ++i;
    double result = 0;
    if (i + 1 < s.size() && s[i] == u'&' && (s[i + 1] == u'H' || s[i + 1] == u'h')) {
        result = parseRadix(s, i + 2, 16);
    } else if (i + 1 < s.size() && s[i] == u'&' && (s[i + 1] == u'O' || s[i + 1] == u'o')) {
        result = parseRadix(s, i + 2, 8);
    } else {
        std::string number;
        bool digits = false, point = false;
        for (; i < s.size(); ++i) {
            const QChar c = s[i];
            if (isBlank(c)) continue;
            if (number.empty() && (c == u'+' || c == u'-')) {
                number.push_back(char(c.unicode()));
            } else if (isDigit(c)) {
                number.push_back(char(c.unicode()));
                digits = true;
            } else if (c == u'.' && !point) {
                number.push_back('.');
                point = true;
            } else if ((c == u'e' || c == u'E') && digits) {
                // The exponent counts only when digits follow it.
                std::string exponent = "e";
                int j = i + 1;
                while (j < s.size() && isBlank(s[j])) ++j;
                if (j < s.size() && (s[j] == u'+' || s[j] == u'-')) exponent.push_back(char(s[j++].unicode()));
                bool expDigits = false;
                for (; j < s.size(); ++j) {
                    if (isBlank(s[j])) continue;
                    if (!isDigit(s[j])) break;
                    exponent.push_back(char(s[j].unicode()));
                    expDigits = true;
                }
                if (expDigits) number += exponent;
                break;
            } else {
                break;
            }
        }
        // from_chars, not strtod: the C locale follows the desktop's, and a decimal comma there
        // would cut "12.5" to 12. It takes no leading plus sign.
        if (digits) {
            const char* first = number.data();
            if (*first == '+') ++first;
            const auto read = std::from_chars(first, number.data() + number.size(), result);
            if (read.ec == std::errc::result_out_of_range) tooLarge = beyondDouble(number);
        }
    }
    if (!std::isfinite(result)) {
        tooLarge = true;
        result = 0;
    }
    return result;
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
    bool tooLarge = false;
    const double result = readAmount(text, tooLarge);
    if (zeroBelowOne && result < 1) return 0;
    return result;
}

std::optional<double> ParseCurrencyAmount(const QString& text) {
    bool tooLarge = false;
    const double result = readAmount(text, tooLarge);
    if (tooLarge || !InCurrencyRange(result)) return std::nullopt;
    return result;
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
    const QString trimmed = AsciiDigits(numberText).trimmed();
    DecimalText d;
    bool hasExponent = false;
    if (trimmed.isEmpty() || !readDecimal(trimmed, d, hasExponent)) return numberText;
    if (hasExponent) {
        QString plain = trimmed;
        plain.remove(u',');
        bool ok = false;
        const double value = plain.toDouble(&ok);
        if (!ok || !std::isfinite(value)) return numberText;
        return FormatAmount(value);
    }
    return formatDecimal(d);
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
