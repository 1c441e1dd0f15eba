/*
 * Adds up the VAT of one kind of document over a period. Sales go straight to PeriodSum; the other
 * three sources read the text column CheckNo of their own table row by row, pass it through
 * ReadVatText and add the figures as Currency. One text that is no number stops the whole sum with
 * VatTextError, so a partial total never reaches the caller.
 */
#include "analysis/VatDeclaration.h"

#include <QLocale>
#include <cmath>

#include "analysis/FinanceSums.h"
#include "core/Amount.h"
#include "core/Session.h"
#include "documents/DocumentList.h"

namespace tirvex {

std::optional<double> ReadVatText(const QString& text, bool* ok) {
    QString t = AsciiDigits(text).trimmed();
    // Commas go wherever they stand: "1,234.50" reads as 1234.5, but "1,5" reads as 15.
    t.remove(u',');
    *ok = true;
    if (t.isEmpty()) return std::nullopt;
    bool read = false;
    const double v = QLocale::c().toDouble(t, &read);
    // The finite test also turns away readings such as "nan" or "inf", which would spoil every
    // later addition.
    if (!read || !std::isfinite(v)) {
        *ok = false;
        return std::nullopt;
    }
    return v;
}

Currency VatSum(VatSource source, const QDate& from, const QDate& to) {
    if (source == VatSource::Sales) return PeriodSum(PeriodSource::SalesVat, from, to).value_or(Currency());
    const char* table = source == VatSource::Purchases         ? "Comp_in"
                        : source == VatSource::PurchaseReturns ? "ReComp_in"
                                                               : "ReSComp_in";
    const QString kind = source == VatSource::Purchases         ? QStringLiteral("فاتورة المشتريات")
                         : source == VatSource::PurchaseReturns ? QStringLiteral("مرتجع المشتريات")
                                                                : QStringLiteral("مرتجع المبيعات");
    // The texts are read here, not cast by the engine, which would count a wrong text as 0.
    Query q = db().query(QStringLiteral("SELECT CheckNo, id FROM %1 WHERE DateNo_of_Purchase >= ? AND "
                                        "DateNo_of_Purchase <= ? AND CheckNo IS NOT NULL AND CheckNo <> ''")
                             .arg(QLatin1String(table)));
    // Both end days belong to the period.
    q.bindAll({DayNumber(from), DayNumber(to)});
    Currency sum;
    while (q.next()) {
        bool ok = false;
        const std::optional<double> vat = ReadVatText(q.toText(0), &ok);
        if (!ok) {
            const QString number = db().scalar(QStringLiteral("SELECT InvNo FROM %1 WHERE id = ?").arg(QLatin1String(table)),
                                               {q.toInt(1)}).toString();
            throw VatTextError(QStringLiteral("قيمة الضريبة المسجلة في %1 رقم %2 ليست رقماً (\"%3\")، من فضلك صححها ثم أعد العرض")
                                   .arg(kind, number, q.toText(0)));
        }
        // A text that comes down to nothing, such as a lone comma, has no value here and adds
        // nothing.
        if (vat) sum += Currency::fromDouble(*vat);
    }
    return sum;
}

}  // namespace tirvex
