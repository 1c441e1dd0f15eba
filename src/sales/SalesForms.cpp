#include "sales/SalesForms.h"

#include <QScopeGuard>

#include "core/Session.h"
#include "documents/DocumentEdits.h"
#include "sales/SellComputerFrm.h"
#include "mainwindow/Commands.h"
#include "mainwindow/MenuEntries.h"
#include "parties/CustomerPicker.h"

namespace tirvex {

void registerSalesForms() {
    registerFormOpener<SellComputerFrm>(QStringLiteral("SellComputerFrm"));
    // The customer picker writes its choice into the form's customer box, wherever the form is shown.
    registerPickerForm<SellComputerFrm>(QStringLiteral("SellComputerFrm"));
    // The one opener for editing: the serial tracking and the sales lists open the invoice `argument`
    // on the form already open or a new one. The form takes the id at its opening; the shared flag
    // then goes back to new, so no other document form opens or saves over that invoice.
    registerNamedCommand(QStringLiteral("SellComputerFrm"), [](const QVariant& argument) {
        const qint64 sellId = argument.toLongLong();
        // Asked before the hand-off: a save answered Yes stores the invoice on screen, not this one.
        if (!DocumentEdits::mayReplace(forms().loaded<SellComputerFrm>())) return;
        session().CurrentSellId = sellId;
        session().DocEditMode = -1;
        const auto handedOver = qScopeGuard([] { session().DocEditMode = 0; });
        if (auto* open = forms().loaded<SellComputerFrm>()) {
            open->Form_Load();
            forms().show(open, ShowMode::Child);
        } else {
            forms().show<SellComputerFrm>(ShowMode::Child);
        }
    });
}

}  // namespace tirvex
