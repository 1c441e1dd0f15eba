#include "documents/SalesForms.h"

#include "documents/SellComputerFrm.h"
#include "mainwindow/MenuEntries.h"
#include "parties/CustomerPicker.h"

namespace tirvex {

void registerSalesForms() {
    registerFormOpener<SellComputerFrm>(QStringLiteral("SellComputerFrm"));
    // The customer picker writes its choice into the form's customer box, wherever the form is shown.
    registerPickerForm<SellComputerFrm>(QStringLiteral("SellComputerFrm"));
}

}  // namespace tirvex
