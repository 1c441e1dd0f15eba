/*
 * Values the stock at buying and at selling prices in one pass over the products. The damaged
 * goods store is looked up first, because the branch sums leave it out by id.
 */
#include "parties/StockValue.h"

#include "core/Session.h"

namespace tirvex {

StockValue ReadStockValue() {
    const QVariant damaged = db().scalar(QStringLiteral("SELECT id FROM Branches WHERE Name = ? ORDER BY id LIMIT 1"),
                                         {kDamagedGoodsStore});
    // Without such a store the id stays 0, which excludes no branch with a nonzero id.
    const qint64 damagedId = damaged.isNull() ? 0 : damaged.toLongLong();
    Query q = db().query(QStringLiteral(
        "SELECT p.Available, p.Buying_Value, p.Selling_Value, s.Q FROM Products p LEFT JOIN "
        "(SELECT Product, sum(Available) AS Q FROM SProducts WHERE BranchID <> ? GROUP BY Product) s "
        "ON s.Product = p.id"));
    q.bind(1, damagedId);
    StockValue v;
    while (q.next()) {
        double quantity = q.isNull(0) ? 0.0 : q.toDouble(0);
        // A product without counted branch rows joins as null and keeps its own quantity.
        if (!q.isNull(3)) quantity += q.toDouble(3);
        const double buying = q.isNull(1) ? 0.0 : q.toDouble(1);
        const double selling = q.isNull(2) ? 0.0 : q.toDouble(2);
        v.atBuying += Currency::fromDouble(buying * quantity);
        v.atSelling += Currency::fromDouble(selling * quantity);
    }
    return v;
}

}  // namespace tirvex
