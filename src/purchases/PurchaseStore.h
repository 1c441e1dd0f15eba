#pragma once

#include <QString>
#include <vector>

#include "catalogue/ProductStore.h"

namespace tirvex {

class Database;

// The purchase tables Comp_in, Comp_in_data, PInvNo and the serial register, with the stock they move.
class PurchaseStore {
public:
    explicit PurchaseStore(Database& db);

    // "0000001" for an empty register: the seven last digits of the count plus one.
    static QString purchaseNumberFor(qint64 registerCount);
    qint64 registerCount();
    // The number a new purchase would take now.
    QString nextPurchaseNumber();

    // The supplier list, in the table's own order; the store list by Code.
    std::vector<ListEntry> suppliers();
    std::vector<ListEntry> stores();

private:
    Database& db_;
};

}  // namespace tirvex
