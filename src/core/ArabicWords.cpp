/*
 * Spells numbers in Arabic words and builds the total line of a printout. AmountInWords has
 * FormatAmount round the amount to text, cuts that at the point, spells the whole part through
 * wholeInWords and leaves the hundredths as digits. NumberInWords rounds down and uses the same
 * speller. The speller works on groups of three digits and calls itself for the count of each
 * higher group. An empty text stands for zero at every level, so joins can skip empty parts.
 */
#include "core/ArabicWords.h"

#include <QStringList>
#include <array>
#include <cmath>

#include "core/Amount.h"
#include "core/CompanySetup.h"
#include "core/Session.h"

namespace tirvex {

namespace {

// Exclusive bound: wholeInWords takes the billions modulo 1000, so digits above the twelfth would
// silently drop out.
constexpr qint64 kLimit = 1'000'000'000'000;  // twelve digits

// Indexed by the digit; 0 has no word. Spelled as the printouts have always spelled them.
const std::array<QString, 10> kUnits = {
    QString(), QStringLiteral("واحد"), QStringLiteral("اثنان"), QStringLiteral("ثلاثة"),
    QStringLiteral("اربعة"), QStringLiteral("خمسة"), QStringLiteral("ستة"), QStringLiteral("سبعة"),
    QStringLiteral("ثمانية"), QStringLiteral("تسعة")};
const std::array<QString, 10> kTens = {
    QString(), QStringLiteral("عشر"), QStringLiteral("عشرون"), QStringLiteral("ثلاثون"),
    QStringLiteral("اربعون"), QStringLiteral("خمسون"), QStringLiteral("ستون"), QStringLiteral("سبعون"),
    QStringLiteral("ثمانون"), QStringLiteral("تسعون")};

// No blank after the letter, because it is written attached to the word that follows.
const QString kAnd = QStringLiteral(" و");

struct GroupNames {
    QString one;
    QString two;
    QString fewSuffix;   // counts 3 to 10
    QString manySuffix;  // counts 11 to 999
};

const GroupNames kThousands{QStringLiteral("الف"), QStringLiteral("الفان"), QStringLiteral(" آلاف"),
                            QStringLiteral(" الف")};
const GroupNames kMillions{QStringLiteral("مليون"), QStringLiteral("مليونان"), QStringLiteral(" ملايين"),
                           QStringLiteral(" مليون")};
// Billions have no plural form.
const GroupNames kBillions{QStringLiteral("مليار"), QStringLiteral("ملياران"), QStringLiteral(" مليار"),
                           QStringLiteral(" مليار")};

QString wholeInWords(qint64 n);

// One and two are names of their own without a count; from 3 on the count is spelled before the
// suffix. The count is below 1000, so the nested wholeInWords call finds no higher groups and the
// recursion ends there.
QString groupInWords(int count, const GroupNames& names) {
    if (count == 0) return QString();
    if (count == 1) return names.one;
    if (count == 2) return names.two;
    return wholeInWords(count) + (count <= 10 ? names.fewSuffix : names.manySuffix);
}

// Joins a higher part to the lower one: either may be empty.
QString joined(const QString& higher, const QString& lower) {
    if (higher.isEmpty()) return lower;
    if (lower.isEmpty()) return higher;
    return higher + kAnd + lower;
}

QString wholeInWords(qint64 n) {
    const int billions = int(n / 1'000'000'000 % 1000);
    const int millions = int(n / 1'000'000 % 1000);
    const int thousands = int(n / 1000 % 1000);
    const int h = int(n / 100 % 10);
    const int t = int(n / 10 % 10);
    const int u = int(n % 10);

    const QString unit = kUnits[u];
    QString w = kTens[t];
    // Units come before tens: 25 gives "خمسة وعشرون".
    if (t >= 2 && !unit.isEmpty()) w = unit + kAnd + w;
    if (w.isEmpty()) w = unit;
    // 10 to 19 replace the plain ten: 10 gets an ending, 11 and 12 have fixed words, and 13 to 19
    // put the unit before the ten without "and".
    if (t == 1) {
        if (u == 0) w += QStringLiteral("ة");
        else if (u == 1) w = QStringLiteral("احدى عشر");
        else if (u == 2) w = QStringLiteral("اثنى عشر");
        else w = unit + u' ' + kTens[1];
    }

    QString hundreds;
    if (h == 1) hundreds = QStringLiteral("مائة");
    else if (h == 2) hundreds = QStringLiteral("مئتان");
    else if (h >= 3) hundreds = kUnits[h].chopped(1) + QStringLiteral("مائة");

    // Built from the lowest group up, each higher one put in front: 2025 gives "الفان وخمسة
    // وعشرون".
    QString words = joined(hundreds, w);
    words = joined(groupInWords(thousands, kThousands), words);
    words = joined(groupInWords(millions, kMillions), words);
    return joined(groupInWords(billions, kBillions), words);
}

struct CurrencyWords {
    QString unit;
    QString hundredth;
};

CurrencyWords currencyWords() {
    const CompanySetup setup = readCompanySetup();
    if (setup.found) return {u' ' + setup.om1 + u' ', u' ' + setup.om2 + u' '};
    return {QStringLiteral(" ريال سعودي"), QStringLiteral(" هللة ")};
}

}  // namespace

QString NumberInWords(double number) {
    if (!std::isfinite(number)) return QString();
    const double whole = std::floor(number);
    // Checked before the cast, since converting a double outside the range of qint64 is undefined.
    // -0.5 rounds down to -1 and is refused too.
    if (whole < 0 || whole >= double(kLimit)) return QString();
    return wholeInWords(qint64(whole));
}

QString AmountInWords(double amount) {
    // Rounding once, before the split, keeps 12.999 from reading as twelve with no hundredths.
    QString rounded = FormatAmount(amount);
    if (rounded.isEmpty() || rounded.startsWith(u'-')) return QString();
    rounded.remove(u',');
    const int point = rounded.lastIndexOf(u'.');
    const QString wholeDigits = rounded.left(point);
    const QString hundredths = rounded.mid(point + 1);
    // Counted after rounding and without the commas: 999,999,999,999.995 rounds up to thirteen
    // digits and is refused.
    if (wholeDigits.size() > 12) return QString();  // kLimit and beyond
    const qint64 whole = wholeDigits.toLongLong();

    const QString words = whole > 0 ? wholeInWords(whole) : QString();
    const bool anyHundredths = hundredths.toInt() > 0;
    if (words.isEmpty() && !anyHundredths) return QString();

    // Read only once there is something to print, so a zero amount returns without reading the
    // setup.
    const CurrencyWords names = currencyWords();
    const QString closing = QStringLiteral(" فقط لا غير...");
    if (words.isEmpty()) return hundredths + names.hundredth + closing;
    if (!anyHundredths) return words + names.unit + closing;
    return words + names.unit + QStringLiteral(" و ") + hundredths + names.hundredth + closing;
}

}  // namespace tirvex
