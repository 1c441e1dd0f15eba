#pragma once

// What the stored version of the document on a form took of each product from its place, and how a
// document's lines of one product are weighed together against it. A correction of that document
// gives back what it took before it takes again, so its lines of a product may take the shelf plus
// that stored taking, once for the whole document: never once per line or per add. A new document
// has nothing stored and is weighed against the shelf alone.

#include <QtGlobal>
#include <map>
#include <optional>

namespace tirvex {

class DocumentSnapshot;
class LineGridModel;
struct TransferRoute;

class StoredTaking {
public:
    // Nothing stored: a new document.
    void clear();
    // The stored version took `byProduct` from `place`.
    void keep(qint64 place, std::map<qint64, double> byProduct);
    // A stored transfer took `byProduct` from its route's source and put it at its destination, where
    // an edit takes it back from.
    void keep(const TransferRoute& route, std::map<qint64, double> byProduct);
    // The stored version's lines took their amounts from `place`; a service line takes no stock.
    void keep(qint64 place, const DocumentSnapshot& stored);

    // What the stored version took of the product from `place` (0 from any other place).
    double taken(qint64 place, qint64 productId) const;
    // What further lines of the product may take from `place` when the document's other lines of it
    // hold `others`: the shelf (a shelf below zero as none) plus what the stored version took there,
    // less what it put there, less those lines. A correction that takes no more than it took always
    // has room, even where the shelf went below zero since.
    double left(qint64 place, qint64 productId, double shelf, double others) const;
    // A transfer's refusal: the document's lines of the product together would take more than the
    // place holds for it, so the place would end below zero.
    bool exceeds(qint64 place, qint64 productId, double shelf, double others, double entered) const;
    // The stock question of a sale or quotation line, asked where the entered quantity is beyond the
    // shelf (as the form weighs it, without the other lines) and beyond what the stored taking leaves
    // after the other lines. True when the line goes on: nothing to ask, or Yes.
    bool mayTake(qint64 place, qint64 productId, double shelf, double others, double entered) const;

private:
    std::optional<qint64> place_;
    std::optional<qint64> putAt_;
    std::map<qint64, double> taken_;
};

// The quantity the grid's lines of the product hold, all but row `except` (the line being replaced;
// 0 for none).
double QuantityOnGrid(const LineGridModel& lines, qint64 productId, int idColumn, int quantityColumn, int except);

}  // namespace tirvex
