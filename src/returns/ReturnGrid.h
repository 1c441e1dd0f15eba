#pragma once

#include <vector>

#include "documents/LineGrid.h"

namespace tirvex {

// Column numbers of a return grid FG; the purchase return has no "BuyingPrice" column.
namespace ReturnCol {
enum : int { No, Id, Product, Quantity, Price, Cost, Total, UnitCost, Serial, Buying, Count };
}

// Ten columns on the sales return, the first nine on the purchase return.
std::vector<GridColumn> returnGridColumns(bool buyingValues);

}  // namespace tirvex
