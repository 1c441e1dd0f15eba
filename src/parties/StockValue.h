#pragma once

#include <QString>

#include "core/Currency.h"

namespace tirvex {

// The store whose stock the stock value leaves out.
inline const QString kDamagedGoodsStore = QStringLiteral("مخزن التوالف");

// Today's stock at the products' current prices: the sales hall plus every branch store but the
// damaged goods, each product's value rounded to the currency as it is added.
struct StockValue {
    Currency atBuying;
    Currency atSelling;
};

// Read on the session's connection, the branch stock in one grouped pass. An empty stock or price
// counts 0. Throws DbError.
StockValue ReadStockValue();

}  // namespace tirvex
