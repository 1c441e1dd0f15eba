/*
 * Turns a transfer's direction and branches into a source and a destination, then moves a quantity
 * as two signed stock changes, minus at one end and plus at the other. Giving back repeats them
 * with the signs swapped, so it cancels a transfer only with the same route and quantity.
 */
#include "documents/TransferMoves.h"

#include "database/Database.h"
#include "documents/StockMover.h"

namespace tirvex {

TransferRoute TransferRoute::of(int opt, qint64 branchId, qint64 toBranchId) {
    TransferRoute r;
    // An opt outside 1 to 3 becomes StoreToHall, so the switch on direction below has a defined
    // case.
    r.direction = TransferDirection(isDirection(opt) ? opt : 1);
    // With opt 1, branch 4 and target 7, goods go from 4 to the hall and 7 is ignored.
    r.source = r.direction == TransferDirection::HallToStore ? kSalesHall : branchId;
    r.destination = r.direction == TransferDirection::StoreToHall ? kSalesHall : toBranchId;
    return r;
}

void TransferMoves::moveBetween(qint64 productId, qint64 from, qint64 to, double quantity) {
    if (db_.scalar(QStringLiteral("SELECT 1 FROM Products WHERE id = ?"), {productId}).isNull()) return;
    StockMover mover(db_);
    mover.move(productId, from, -quantity, StockMover::MissingRow::Add);
    mover.move(productId, to, quantity, StockMover::MissingRow::Add);
}

void TransferMoves::apply(const TransferRoute& route, qint64 productId, double quantity) {
    moveBetween(productId, route.source, route.destination, quantity);
}

void TransferMoves::giveBack(const TransferRoute& route, qint64 productId, double quantity) {
    // The give-back starts at the source too: it regains first, then the destination loses.
    if (db_.scalar(QStringLiteral("SELECT 1 FROM Products WHERE id = ?"), {productId}).isNull()) return;
    StockMover mover(db_);
    mover.move(productId, route.source, quantity, StockMover::MissingRow::Add);
    mover.move(productId, route.destination, -quantity, StockMover::MissingRow::Add);
}

}  // namespace tirvex
