#pragma once

namespace tirvex {

// Puts the sales form into the program: the menu entries, bar buttons and shortcuts that open it,
// and the customer picker's hand-over into its customer box.
void registerSalesForms();

}  // namespace tirvex
