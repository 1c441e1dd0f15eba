#pragma once

// What the stored version of the document on a form took of each product from its place. A
// correction of that document gives it back before it takes again, so a line of it is weighed
// against the shelf plus what the stored version took there; a new document has nothing stored and
// is weighed against the shelf alone.

#include <QtGlobal>
#include <map>
#include <optional>

namespace tirvex {

class DocumentSnapshot;

class StoredTaking {
public:
    // Nothing stored: a new document.
    void clear();
    // The stored version took `byProduct` from `place`.
    void keep(qint64 place, std::map<qint64, double> byProduct);
    // The stored version's lines took their amounts from `place`; a service line takes no stock.
    void keep(qint64 place, const DocumentSnapshot& stored);

    // What a line of the product may take at `place`: the shelf there, plus what the stored version
    // took from that same place.
    double available(qint64 place, qint64 productId, double shelf) const;

private:
    std::optional<qint64> place_;
    std::map<qint64, double> taken_;
};

}  // namespace tirvex
