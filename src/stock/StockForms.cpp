#include "stock/StockForms.h"

#include "mainwindow/MenuEntries.h"
#include "stock/SProductsFrm.h"
#include "stock/StoresFrm.h"

namespace tirvex {

void registerStockForms() {
    registerFormOpener<StoresFrm>(QStringLiteral("StoresFrm"));
    registerFormOpener<SProductsFrm>(QStringLiteral("SProductsFrm"));
}

}  // namespace tirvex
