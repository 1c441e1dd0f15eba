#pragma once

#include <QtGlobal>

namespace tirvex {

class Database;

// The direction of a store transfer, as OutComp_in.OPT stores it.
enum class TransferDirection : int {
    StoreToHall = 1,
    HallToStore = 2,
    StoreToStore = 3,
};

// Where a transfer takes its goods from and puts them (0 the sales hall, else a Branches.id).
struct TransferRoute {
    TransferDirection direction = TransferDirection::StoreToHall;
    qint64 source = 0;
    qint64 destination = 0;

    // The route of a stored header: OPT with BranchID and ToBranchID, the hall's side forced to 0.
    static TransferRoute of(int opt, qint64 branchId, qint64 toBranchId);
    // OPT 1 to 3; anything else is no direction.
    static bool isDirection(int opt) { return opt >= 1 && opt <= 3; }
};

// The stock rules of a store transfer, through StockMover inside the caller's transaction. Every
// move takes the quantity from the source first, then adds it at the destination; a store without a
// row for the product gets one (at -q when taken from), and an empty stock counts as 0, so the hall
// plus all stores of a product is the same after every move and give-back. A product without a
// Products row moves on neither side.
class TransferMoves {
public:
    explicit TransferMoves(Database& db) : db_(db) {}

    void apply(const TransferRoute& route, qint64 productId, double quantity);
    // Undoes apply: the quantity goes back from the destination to the source, source first.
    void giveBack(const TransferRoute& route, qint64 productId, double quantity);

private:
    void moveBetween(qint64 productId, qint64 from, qint64 to, double quantity);
    Database& db_;
};

}  // namespace tirvex
