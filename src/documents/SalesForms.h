#pragma once

namespace tirvex {

// Puts the sales form into the program: the menu entries, bar buttons and shortcuts that open it.
void registerSalesForms();

}  // namespace tirvex
