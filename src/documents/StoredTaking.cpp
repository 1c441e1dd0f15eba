#include "documents/StoredTaking.h"

#include "documents/DocumentSnapshot.h"

namespace tirvex {

void StoredTaking::clear() {
    place_.reset();
    taken_.clear();
}

void StoredTaking::keep(qint64 place, std::map<qint64, double> byProduct) {
    place_ = place;
    taken_ = std::move(byProduct);
}

void StoredTaking::keep(qint64 place, const DocumentSnapshot& stored) {
    std::map<qint64, double> byProduct;
    for (const SnapshotLine& l : stored.lines())
        if (l.servicePro != 1) byProduct[l.productId] += l.amount;
    keep(place, std::move(byProduct));
}

double StoredTaking::available(qint64 place, qint64 productId, double shelf) const {
    if (!place_ || *place_ != place) return shelf;
    const auto it = taken_.find(productId);
    return it == taken_.end() ? shelf : shelf + it->second;
}

}  // namespace tirvex
