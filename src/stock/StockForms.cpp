#include "stock/StockForms.h"

#include "mainwindow/MenuEntries.h"
#include "stock/StoresFrm.h"

namespace tirvex {

void registerStockForms() { registerFormOpener<StoresFrm>(QStringLiteral("StoresFrm")); }

}  // namespace tirvex
