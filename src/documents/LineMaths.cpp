/*
 * Turns amounts into text and back and rounds them for the arithmetic of a document line, leaning
 * on the helpers of core/Amount.h. A result that must equal the shown figure goes out through
 * amountText and comes back through readBack, as containedVat does after roundHalfEven2.
 * leadingNumber is the scanner for typed quantities.
 */
#include "documents/LineMaths.h"

#include <cmath>

#include "core/Amount.h"

namespace tirvex::LineMaths {

QString plainText(double value) {
    return PlainDecimalText(value);
}

QString amountText(double value) { return FormatAmount(value); }

double readBack(const QString& text) { return ParseAmount(text); }

double roundHalfEven2(double value) {
    if (!std::isfinite(value)) return value;
    // The cents as the decimal text of the value shows them, so 86.945 counts as an exact half.
    const double scaled = std::stod(QString::number(value * 100, 'g', 15).toStdString());
    // For 86.945 scaled is 8694.5 and down is 8694, even, so it stays; 86.955 gives 8695, odd, so
    // it goes up to 8696.
    const double down = std::floor(scaled);
    const double fraction = scaled - down;
    double cents;
    if (std::fabs(fraction - 0.5) < 1e-9)
        cents = std::fmod(down, 2.0) == 0 ? down : down + 1;
    else
        cents = std::round(scaled);
    return cents / 100;
}

double containedVat(double total, double rate) {
    // At -100 the divisor below would be zero.
    if (rate == -100) return 0;
    return readBack(amountText(total - roundHalfEven2(total / (rate / 100 + 1))));
}

double leadingNumber(const QString& text) {
    const QString s = AsciiDigits(text);
    qsizetype i = 0;
    while (i < s.size() && s[i].isSpace()) ++i;
    const qsizetype start = i;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) ++i;
    bool point = false, digits = false;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c >= u'0' && c <= u'9') {
            digits = true;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return 0;
    QString number = s.mid(start, i - start);
    if (number.endsWith(u'.')) number.chop(1);
    // A text that starts at the point gets a zero before it: "-.5" becomes "-0.5".
    if (number.startsWith(u'.') || number.startsWith(QLatin1String("-.")) || number.startsWith(QLatin1String("+.")))
        number.insert(number.indexOf(u'.'), u'0');
    bool ok = false;
    const double v = number.toDouble(&ok);
    return ok ? v : 0;
}

}  // namespace tirvex::LineMaths
