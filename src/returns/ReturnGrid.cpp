/*
 * Builds the column list of a return grid in the order of the ReturnCol numbers, so a column added
 * here needs its number at the same place there. Buying stands last, so leaving it out moves no
 * other column.
 */
#include "returns/ReturnGrid.h"

namespace tirvex {

std::vector<GridColumn> returnGridColumns(bool buyingValues) {
    std::vector<GridColumn> columns = {
        {QStringLiteral("م"), 700},
        {QStringLiteral("ID"), 0},
        {QStringLiteral("الصنف"), 3000},
        {QStringLiteral("العدد"), 1500, true},
        {QStringLiteral("السعر"), 1500, true},
        {QStringLiteral("مصاريف الشراء"), 0},
        {QStringLiteral("الإجمالي"), 1500, true},
        {QStringLiteral("تكلفة الوحدة"), 0},
        {QStringLiteral("SerialNo"), 0},
    };
    if (buyingValues) columns.push_back({QStringLiteral("BuyingPrice"), 0});
    return columns;
}

}  // namespace tirvex
