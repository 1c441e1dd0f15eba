/*
 * Judges typed tax and address details and returns a ready message, empty text meaning sound.
 * Typed digits pass through trimmed() and AsciiDigits before they are tested, but the converted
 * text is not handed back, so a caller that stores the value still holds what was typed.
 * AddressProblem runs the single-field checks in turn and stops at the first problem.
 */
#include "core/TaxDetails.h"

#include <QRegularExpression>

#include "core/Amount.h"

namespace tirvex {

namespace {

// Compares with the ASCII range because QChar::isDigit would also accept digits of other scripts,
// so callers convert with AsciiDigits first. With a count of 4, 0123 passes and 123 does not.
bool allDigits(const QString& text, int count) {
    if (text.size() != count) return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

QString digitsProblem(const QString& value, int count, const QString& what) {
    if (allDigits(AsciiDigits(value.trimmed()), count)) return {};
    return QStringLiteral("%1 يتكون من %2 أرقام").arg(what).arg(count);
}

}  // namespace

QString VatNumberProblem(const QString& vatNumber) {
    const QString digits = AsciiDigits(vatNumber.trimmed());
    if (allDigits(digits, 15) && digits.startsWith(u'3') && digits.endsWith(u'3')) return {};
    return QStringLiteral("الرقم الضريبي يتكون من 15 رقماً، أوله 3 وآخره 3");
}

const QStringList& SellerIdSchemes() {
    static const QStringList schemes{QStringLiteral("CRN"), QStringLiteral("MOM"), QStringLiteral("MLS"),
                                     QStringLiteral("SAG"), QStringLiteral("OTH"), QStringLiteral("700")};
    return schemes;
}

QString SellerIdProblem(const QString& id, const QString& scheme) {
    const QString value = AsciiDigits(id.trimmed());
    // A scheme without an id passes the next test and fails at the pattern, whose + wants at least
    // one character; an id without a scheme fails the scheme test, since the list has no empty
    // entry.
    if (value.isEmpty() && scheme.isEmpty()) return {};
    if (!SellerIdSchemes().contains(scheme))
        return QStringLiteral("اختر نوع رقم تعريف البائع: %1").arg(SellerIdSchemes().join(QStringLiteral("، ")));
    static const QRegularExpression alphanumeric(QStringLiteral("^[A-Za-z0-9]+$"));
    if (!alphanumeric.match(value).hasMatch()) return QStringLiteral("رقم تعريف البائع حروف لاتينية وأرقام فقط");
    return {};
}

QString BuildingNumberProblem(const QString& number) { return digitsProblem(number, 4, QStringLiteral("رقم المبنى")); }

QString PostalCodeProblem(const QString& code) { return digitsProblem(code, 5, QStringLiteral("الرمز البريدي")); }

QString AdditionalNumberProblem(const QString& number) {
    return number.trimmed().isEmpty() ? QString() : digitsProblem(number, 4, QStringLiteral("الرقم الإضافي"));
}

QString AddressProblem(const AddressParts& a, bool whole) {
    if (whole) {
        if (a.street.trimmed().isEmpty()) return QStringLiteral("أدخل اسم الشارع");
        if (a.buildingNumber.trimmed().isEmpty()) return QStringLiteral("أدخل رقم المبنى");
        if (a.district.trimmed().isEmpty()) return QStringLiteral("أدخل اسم الحي");
        if (a.city.trimmed().isEmpty()) return QStringLiteral("أدخل اسم المدينة");
        if (a.postalCode.trimmed().isEmpty()) return QStringLiteral("أدخل الرمز البريدي");
    }
    // Blank parts are skipped here because the format check would refuse an empty text: 0
    // characters are not 4.
    if (!a.buildingNumber.trimmed().isEmpty()) {
        if (QString p = BuildingNumberProblem(a.buildingNumber); !p.isEmpty()) return p;
    }
    if (!a.postalCode.trimmed().isEmpty()) {
        if (QString p = PostalCodeProblem(a.postalCode); !p.isEmpty()) return p;
    }
    return AdditionalNumberProblem(a.additionalNumber);
}

}  // namespace tirvex
