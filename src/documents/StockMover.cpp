#include "documents/StockMover.h"

#include "core/Database.h"

namespace tirvex {

void StockMover::move(qint64 productId, qint64 place, double quantity, MissingRow missing) {
    if (place == kSalesHall) {
        db_.exec(QStringLiteral("UPDATE Products SET Available = COALESCE(Available, 0) + ? WHERE id = ?"),
                 {quantity, productId});
        return;
    }
    db_.exec(QStringLiteral("UPDATE SProducts SET Available = COALESCE(Available, 0) + ? WHERE Product = ? AND BranchID = ?"),
             {quantity, productId, place});
    if (db_.changes() == 0 && missing == MissingRow::Add)
        db_.exec(QStringLiteral("INSERT INTO SProducts (Product, BranchID, Available) VALUES (?, ?, ?)"),
                 {productId, place, quantity});
}

}  // namespace tirvex
