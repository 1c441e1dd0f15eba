#include "documents/StockMover.h"

#include "database/Database.h"

namespace tirvex {

void StockMover::move(qint64 productId, qint64 place, double quantity, MissingRow missing) {
    if (place == kSalesHall) {
        db_.exec(QStringLiteral("UPDATE Products SET Available = COALESCE(Available, 0) + ? WHERE id = ?"),
                 {quantity, productId});
        return;
    }
    db_.exec(QStringLiteral("UPDATE SProducts SET Available = COALESCE(Available, 0) + ? WHERE Product = ? AND BranchID = ?"),
             {quantity, productId, place});
    // A line whose product was deleted since keeps no stock anywhere: no store row is made for it.
    if (db_.changes() == 0 && missing == MissingRow::Add)
        db_.exec(QStringLiteral("INSERT INTO SProducts (Product, BranchID, Available) SELECT ?1, ?2, ?3 "
                                "WHERE EXISTS (SELECT 1 FROM Products WHERE id = ?1)"),
                 {productId, place, quantity});
}

}  // namespace tirvex
