#pragma once

namespace tirvex {

// Puts the stock windows into the program: the store master, the branch stock and the reorder list
// behind their menu entries, and the stocktaking behind the product form.
void registerStockForms();

}  // namespace tirvex
