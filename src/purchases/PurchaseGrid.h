#pragma once

#include <vector>

#include "documents/LineGrid.h"

namespace tirvex {

// Column numbers of the purchase grid FG; the other windows that read a purchase's lines rely on them.
namespace PurchaseCol {
enum : int { No, Id, Product, Quantity, Price, Cost, Total, UnitCost, Serial, Count };
}

// The purchase grid's nine columns: heading and width in twips (the id, unit cost and serial group hidden).
const std::vector<GridColumn>& purchaseGridColumns();

}  // namespace tirvex
