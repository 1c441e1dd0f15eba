/*
 * Holds the fixed texts behind the codes of a repair card, and the table that names the columns of
 * its ten components. A code is the position of its text, so reordering or inserting an entry
 * changes what stored cards mean. Each list is built on its first call and returned by reference
 * to the same object afterwards.
 */
#include "repairs/RepairCard.h"

#include "documents/DocumentStore.h"

namespace tirvex {

const QStringList& devStatusTexts() {
    static const QStringList texts = {kChoosePlaceholder, QStringLiteral("جيدة"), QStringLiteral("به خدوش"),
                                      QStringLiteral("به كسور")};
    return texts;
}

const QStringList& cardStatusTexts() {
    static const QStringList texts = {kChoosePlaceholder,
                                      QStringLiteral("تم استلام الجهاز"),
                                      QStringLiteral("تمت الاحالة لغرفة الصيانة"),
                                      QStringLiteral("جاري عملية الصيانة"),
                                      QStringLiteral("تم الانتهاء بنجاح"),
                                      QStringLiteral("فشل عملية الصيانة"),
                                      QStringLiteral("صيانة خارجية/ضمان")};
    return texts;
}

// This list has no placeholder, so position 0 is already a payment method, cash, as in
// RepairPayKind.
const QStringList& repairPayKindTexts() {
    static const QStringList texts = {QStringLiteral("نقدي"), QStringLiteral("شيك"), QStringLiteral("فيـزا"),
                                      QStringLiteral("ماستر كارد")};
    return texts;
}

QString cardStatusPrintText(int code) {
    // The failed state prints with a wording of its own, unlike the list entry. Of the rest, codes
    // 1 to 6 take their list text, and the range test keeps 0 or 7 from printing the placeholder
    // or reading past the end.
    if (code == int(CardStatus::Failed)) return QStringLiteral("فشلت عملية الصيانة");
    if (code < 1 || code > 6) return {};
    return cardStatusTexts().at(code);
}

const std::array<ComponentColumns, size_t(Component::Count)>& componentColumns() {
    // The rows must stay in the order of Component: readCard and AccessoriesLine pair them with
    // flags and texts by index alone.
    static const std::array<ComponentColumns, size_t(Component::Count)> columns = {{
        {"Pchk", "Ptxt", "Processor"},
        {"Rchk", "RAMtxt", "Ram"},
        {"CDVchk", "CDVtxt", "CD/DVD"},
        {"LANchk", "LANtxt", "LAN"},
        {"CASEchk", "CASEtxt", "Case"},
        {"MBchk", "MBtxt", "M.B."},
        {"HDchk", "HDtxt", "H.D."},
        {"VGAchk", "VGAtxt", "VGA"},
        {"Mchk", "Mtxt", "Monitor"},
        {"Otherchk", "Othertxt", "Other"},
    }};
    return columns;
}

QString CardNumberAfter(qint64 cardsBefore) { return DocumentNumberFor(cardsBefore); }

}  // namespace tirvex
