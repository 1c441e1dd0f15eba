#pragma once

namespace tirvex {

// Puts the stock windows into the program: the store master behind its menu entry.
void registerStockForms();

}  // namespace tirvex
