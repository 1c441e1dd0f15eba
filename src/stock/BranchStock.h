#pragma once

#include <QString>
#include <vector>

#include "documents/StockValues.h"

namespace tirvex {

class Database;

// The worth of the stock of one store (0 every store) and one group (0 every group). Every row
// counts, whatever its quantity.
StockWorth BranchStockWorth(Database& db, qint64 store, qint64 group);

// What the branch stock search asks.
struct BranchStockSearch {
    qint64 store = 0, origin = 0, group = 0;  // 0: any
    int field = 0;                            // 0 none, 1 product name, 2 barcode
    QString text;                             // the chosen field begins with it ("%" and "_" are letters)
    bool limited = false;
    double limit = 0;                         // Available at most this
    int sort = 0;                             // 0 name, 1 group id, 2 quantity, 3 expiry
};

// One listed store row, its cells as stored.
struct BranchStockRow {
    QString product, quantity, store, selling, group, expiry, barcode;
};

// The store rows with a quantity above 0 that the search asks for, names joined in one query.
std::vector<BranchStockRow> SearchBranchStock(Database& db, const BranchStockSearch& search);

// The number a bound box begins with, blanks ignored: "1,5" gives 1, "" and "abc" give 0.
double LeadingBound(const QString& text);

}  // namespace tirvex
