#include "documents/StockValues.h"

#include "core/Database.h"

namespace tirvex {

HallStockValues ReadHallStockValues(Database& db) {
    HallStockValues values;
    Query q = db.query(QStringLiteral(
        "SELECT Available, Buying_Value, Selling_Value, ReAmount FROM Products WHERE schk = 0"));
    while (q.next()) {
        // A NULL column reads as 0.
        const double available = q.toDouble(0), buying = q.toDouble(1), selling = q.toDouble(2),
                     discount = q.toDouble(3);
        values.buying += Currency::fromDouble(available * buying);
        values.selling += Currency::fromDouble(available * selling - discount * (selling * available) / 100);
    }
    return values;
}

}  // namespace tirvex
