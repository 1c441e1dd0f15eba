#pragma once

#include "core/Currency.h"

namespace tirvex {

class Database;

// The value of the sales hall's stock (Products.Available) over the products that are not services:
// at buying price, and at selling price less each product's default discount in percent. Branch
// stores do not count. Summed in currency row by row; an empty stock, price or discount counts as 0.
struct HallStockValues {
    Currency buying;   // SBlbl
    Currency selling;  // SSlbl
};
HallStockValues ReadHallStockValues(Database& db);

}  // namespace tirvex
