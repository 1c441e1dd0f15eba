#pragma once

#include <functional>

#include "core/Currency.h"

class QObject;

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

// The same values read beside the interface, on a connection of their own to the program's file, and
// handed to `show` on the interface's thread unless `receiver` is gone by then: a large catalogue is
// summed while the form takes input. Requests made while a read runs share the next read. Without a
// connection of their own they are read on the program's connection once the events waiting are done.
void ReadHallStockValuesBeside(QObject* receiver, std::function<void(const HallStockValues&)> show);

}  // namespace tirvex
