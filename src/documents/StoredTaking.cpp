#include "documents/StoredTaking.h"

#include <algorithm>

#include "core/Amount.h"
#include "core/Platform.h"
#include "documents/DocumentSnapshot.h"
#include "documents/LineGrid.h"
#include "documents/TransferMoves.h"

namespace tirvex {

namespace {
// Quantities are summed as doubles: 0.1 + 0.2 of a cable must not exceed 0.3.
constexpr double kSlack = 1e-9;
}  // namespace

void StoredTaking::clear() {
    place_.reset();
    putAt_.reset();
    taken_.clear();
}

void StoredTaking::keep(qint64 place, std::map<qint64, double> byProduct) {
    place_ = place;
    putAt_.reset();
    taken_ = std::move(byProduct);
}

void StoredTaking::keep(const TransferRoute& route, std::map<qint64, double> byProduct) {
    keep(route.source, std::move(byProduct));
    putAt_ = route.destination;
}

void StoredTaking::keep(qint64 place, const DocumentSnapshot& stored) {
    std::map<qint64, double> byProduct;
    for (const SnapshotLine& l : stored.lines())
        if (l.servicePro != 1) byProduct[l.productId] += l.amount;
    keep(place, std::move(byProduct));
}

double StoredTaking::taken(qint64 place, qint64 productId) const {
    if (!place_ || *place_ != place) return 0;
    const auto it = taken_.find(productId);
    return it == taken_.end() ? 0 : it->second;
}

double StoredTaking::left(qint64 place, qint64 productId, double shelf, double others) const {
    double room = std::max(shelf, 0.0) + taken(place, productId);
    // What the stored version put here goes back out with the edit (a store that received it sends it on).
    if (putAt_ && *putAt_ == place) {
        const auto it = taken_.find(productId);
        if (it != taken_.end()) room -= it->second;
    }
    return room - others;
}

bool StoredTaking::exceeds(qint64 place, qint64 productId, double shelf, double others, double entered) const {
    return entered > left(place, productId, shelf, others) + kSlack;
}

bool StoredTaking::mayTake(qint64 place, qint64 productId, double shelf, double others, double entered) const {
    if (entered <= std::max(shelf, left(place, productId, shelf, others)) + kSlack) return true;
    return Platform::instance().message(QStringLiteral("عفوا هذه الكمية أكبر من المخزون ، هل تريد الإستمرار ؟"),
                                        kDefaultTitle, MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes;
}

double QuantityOnGrid(const LineGridModel& lines, qint64 productId, int idColumn, int quantityColumn, int except) {
    double sum = 0;
    // Top to bottom, as the lines were always summed; an indexed grid names the product's rows alone.
    for (int r : lines.rowsOf(idColumn, productId))
        if (r != except) sum += ParseAmount(lines.text(r, quantityColumn));
    return sum;
}

}  // namespace tirvex
