#pragma once

#include <functional>

#include "core/Currency.h"

class QObject;

namespace tirvex {

class Database;
class Query;

// The worth of some stock: at buying price, and at selling price less each product's default
// discount, which is money off each unit as the counter charges it.
struct StockWorth {
    Currency buying;   // SBlbl
    Currency selling;  // SSlbl
};

// The worth of the rows `q` steps through, its columns the units, the buying price, the selling
// price and the discount: summed in currency row by row, each row brought to four decimals as it is
// added; an empty column counts as 0.
StockWorth SumStockWorth(Query& q);

// The worth of the sales hall's stock (Products.Available) over the products that are not services.
// Branch stores do not count.
StockWorth ReadHallStockValues(Database& db);

// The same values read beside the interface, on a connection of their own to the program's file, and
// handed to `show` on the interface's thread unless `receiver` is gone by then: a large catalogue is
// summed while the form takes input. Requests made while a read runs share the next read. Without a
// connection of their own they are read on the program's connection once the events waiting are done.
void ReadHallStockValuesBeside(QObject* receiver, std::function<void(const StockWorth&)> show);

}  // namespace tirvex
