#pragma once

namespace tirvex {

// Puts the stock windows into the program: the store master and the branch stock behind their menu entries.
void registerStockForms();

}  // namespace tirvex
