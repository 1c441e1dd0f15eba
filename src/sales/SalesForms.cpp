#include "sales/SalesForms.h"

#include "core/Session.h"
#include "sales/SellComputerFrm.h"
#include "mainwindow/Commands.h"
#include "mainwindow/MenuEntries.h"
#include "parties/CustomerPicker.h"

namespace tirvex {

void registerSalesForms() {
    registerFormOpener<SellComputerFrm>(QStringLiteral("SellComputerFrm"));
    // The customer picker writes its choice into the form's customer box, wherever the form is shown.
    registerPickerForm<SellComputerFrm>(QStringLiteral("SellComputerFrm"));
    // The serial tracking opens the invoice that sold a serial, on the form already open or a new one.
    registerNamedCommand(QStringLiteral("SellComputerFrm"), [](const QVariant& argument) {
        const qint64 sellId = argument.toLongLong();
        session().CurrentSellId = sellId;
        session().DocEditMode = -1;
        if (auto* open = forms().loaded<SellComputerFrm>()) {
            open->Form_Load();
            forms().show(open, ShowMode::Child);
        } else {
            forms().show<SellComputerFrm>(ShowMode::Child);
        }
    });
}

}  // namespace tirvex
