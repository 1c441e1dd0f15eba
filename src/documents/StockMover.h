#pragma once

#include <QtGlobal>

namespace tirvex {

class Database;

// The place a document moves stock at: the sales hall, or a branch store by its Branches.id.
inline constexpr qint64 kSalesHall = 0;

// The only code that writes stock: the hall's Products.Available and a store's SProducts row. A
// document's save, edit or delete moves each line's quantity through it, inside the caller's
// transaction. An empty stock counts as 0; a product without a Products row is passed over.
class StockMover {
public:
    // What a move into or out of a store does when the store has no row for the product.
    enum class MissingRow {
        Add,    // the row is added with the quantity moved (stock received, or taken below zero)
        Leave,  // nothing happens (stock given back to a row that is gone)
    };

    explicit StockMover(Database& db) : db_(db) {}

    // Adds `quantity` (negative: takes it away) to the product's stock at `place`.
    void move(qint64 productId, qint64 place, double quantity, MissingRow missing = MissingRow::Add);

private:
    Database& db_;
};

}  // namespace tirvex
