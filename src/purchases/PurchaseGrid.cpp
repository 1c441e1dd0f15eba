/*
 * Supplies the purchase grid's column layout as one shared, read-only list, built on the first
 * call.
 */
#include "purchases/PurchaseGrid.h"

namespace tirvex {

const std::vector<GridColumn>& purchaseGridColumns() {
    // Keep the entries in PurchaseCol order, since the enum values are positions here: Price is 4,
    // so its heading must stay fifth.
    static const std::vector<GridColumn> columns = {
        {QStringLiteral("م"), 700},
        {QStringLiteral("ID"), 0},
        {QStringLiteral("الصنف"), 3000},
        {QStringLiteral("الكمية"), 1500, true},
        {QStringLiteral("السعر"), 1500, true},
        {QStringLiteral("مصاريف الشراء"), 1500, true},
        {QStringLiteral("الإجمالي"), 1500, true},
        {QStringLiteral("تكلفة الوحدة"), 0},
        {QStringLiteral("SerialNo"), 0},
    };
    return columns;
}

}  // namespace tirvex
