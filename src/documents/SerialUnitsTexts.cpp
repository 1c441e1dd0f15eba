// The serial register's messages: each names the serial first, then says what is wrong with it.
#include "documents/SerialUnits.h"

#include "documents/SerialUnitsParts.h"

namespace tirvex {

namespace {

using SerialUnitsParts::quotedSerial;

// Every refusal names the serial first, then says what is wrong with it.
QString serialRefusal(const QString& serial, const QString& what) {
    // No separator is added here: `what` follows straight after quotedSerial's result, so the
    // callers pass it without a leading space.
    return QStringLiteral("الرقم التسلسلي") + quotedSerial(serial) + what;
}

}  // namespace

QString SerialUnits::repeatedText(const QString& serial) {
    return serialRefusal(serial, QStringLiteral("مكرر في هذا المستند"));
}

QString SerialUnits::registeredText(const QString& serial) {
    return serialRefusal(serial, QStringLiteral("مسجل من قبل"));
}

QString SerialUnits::notInStockText(const QString& serial) {
    return serialRefusal(serial, QStringLiteral("غير موجود بالمخزن المختار لهذا الصنف"));
}

QString SerialUnits::notSoldText(const QString& serial) {
    return serialRefusal(serial, QStringLiteral("غير مباع لهذا الصنف"));
}

QString SerialUnits::notSoldToCustomerText(const QString& serial, const QString& invoiceNumber) {
    // Without an invoice number the sentence stops at "not sold to this customer"; the longer one
    // would end on a number that is not there.
    if (invoiceNumber.isEmpty()) return serialRefusal(serial, QStringLiteral("لم يُبع لهذا العميل"));
    return serialRefusal(serial, QStringLiteral("لم يُبع لهذا العميل، بل بفاتورة المبيعات رقم") + quotedSerial(invoiceNumber));
}

QString SerialUnits::uncoveredText(const QString& serial, const QString& product, const QString& place) {
    // Two facts make this refusal: the serial is not registered, and `place` holds no stock of the
    // product without serials that could take it.
    return serialRefusal(serial, QStringLiteral("غير مسجل، ولا يوجد في") + quotedSerial(place) +
                                     QStringLiteral("رصيد من الصنف") + quotedSerial(product) +
                                     QStringLiteral("بلا أرقام تسلسلية"));
}

QString SerialUnits::heldText(const QString& serial, const QString& holder) {
    // `holder` is joined bare, not through quotedSerial, so the literal before it ends with its
    // own space.
    return serialRefusal(serial, QStringLiteral("مسجل الآن على ") + holder + QStringLiteral("، عدّل ذلك المستند أو احذفه أولاً"));
}

QString SerialUnits::serialsNeededText(const QString& product, const QString& place, int count) {
    // No single serial is at fault, so this text skips serialRefusal and opens with the product.
    // `.arg(count)` binds to the last literal alone, before the joins: a product named "A%1" keeps
    // its "%1", and a count of 3 lands only at the end.
    return QStringLiteral("وحدات الصنف") + quotedSerial(product) + QStringLiteral("في") + quotedSerial(place) +
           QStringLiteral("مسجلة بأرقامها التسلسلية: اكتب أو اختر الأرقام التسلسلية للوحدات التي يأخذها هذا المستند. "
                          "عدد الأرقام المطلوبة: %1")
               .arg(count);
}

QString SerialUnits::unitsTakenText(const QString& serial, const QString& product, const QString& place, int standing,
                                    const QString& holder, const QString& elsewhere) {
    // `taken` stops right after `holder`, without punctuation, because both endings below begin
    // with their own. `standing` is the number of units left at `place`: 1 reads "only 1
    // remained".
    const QString taken = QStringLiteral("لا يجد وحدة له: من وحدات الصنف") + quotedSerial(product) +
                          QStringLiteral("التي أدخلتها هذه الفاتورة إلى") + quotedSerial(place) +
                          QStringLiteral("بقي %1 فقط، وأخذ غيرها ").arg(standing) + holder;
    // With no second place to name, the advice is to write the serial on the holding document or
    // enter fewer serials here.
    if (elsewhere.isEmpty())
        return serialRefusal(serial, taken + QStringLiteral(". اكتب الرقم التسلسلي على ذلك المستند، أو اكتب هنا أرقاماً أقل"));
    // Units that also stand in `elsewhere` add another way out: moving them back to `place` first.
    return serialRefusal(serial, taken + QStringLiteral("، وغيرها الآن في") + quotedSerial(elsewhere) +
                                     QStringLiteral(". اكتب الرقم التسلسلي على ذلك المستند أو انقل ما بقي إلى") +
                                     quotedSerial(place) + QStringLiteral("أولاً، أو اكتب هنا أرقاماً أقل"));
}

QString SerialUnits::unitsElsewhereText(const QString& serial, const QString& product, const QString& place, int standing,
                                        const QString& elsewhere) {
    // No document holds the missing units here, so the advice leaves out writing the serial on
    // one. `standing` is filled in before `elsewhere` is joined, so a "%1" in a place's name stays
    // as it is.
    return serialRefusal(serial, QStringLiteral("لا يجد وحدة له: من وحدات الصنف") + quotedSerial(product) +
                                     QStringLiteral("التي أدخلتها هذه الفاتورة إلى") + quotedSerial(place) +
                                     QStringLiteral("بقي %1 فقط، وغيرها الآن في").arg(standing) + quotedSerial(elsewhere) +
                                     QStringLiteral(". انقلها إلى") + quotedSerial(place) +
                                     QStringLiteral("أولاً، أو اكتب هنا أرقاماً أقل"));
}

}  // namespace tirvex
