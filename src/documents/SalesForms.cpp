#include "documents/SalesForms.h"

#include "documents/SellComputerFrm.h"
#include "mainwindow/MenuEntries.h"

namespace tirvex {

void registerSalesForms() { registerFormOpener<SellComputerFrm>(QStringLiteral("SellComputerFrm")); }

}  // namespace tirvex
