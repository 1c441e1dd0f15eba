/*
 * Registers three stock windows by name with the form openers and gives ProductsFrm a pointer to
 * OpenStocktaking, so the product form can start a stocktaking.
 */
#include "stock/StockForms.h"

#include "mainwindow/MenuEntries.h"
#include "catalogue/ProductsFrm.h"
#include "stock/SProductsFrm.h"
#include "stock/StockChecks.h"
#include "stock/StoresFrm.h"

namespace tirvex {

void registerStockForms() {
    registerFormOpener<StoresFrm>(QStringLiteral("StoresFrm"));
    registerFormOpener<SProductsFrm>(QStringLiteral("SProductsFrm"));
    registerFormOpener<OrderLimitFrm>(QStringLiteral("OrderLimitFrm"));
    ProductsFrm::links().stocktaking = &OpenStocktaking;
}

}  // namespace tirvex
