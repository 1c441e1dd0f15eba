#include "repairs/RepairForms.h"

#include "core/Forms.h"
#include "core/Session.h"
#include "mainwindow/Commands.h"
#include "mainwindow/MenuEntries.h"
#include "parties/CustomerPicker.h"
#include "repairs/MaintFrm.h"
#include "repairs/ViewMaintFrm.h"

namespace tirvex {

void OpenRepairCardForm() {
    if (MaintFrm* open = forms().loaded<MaintFrm>()) {
        open->Form_Load();
        forms().show(open, ShowMode::Child);
    } else {
        forms().show<MaintFrm>(ShowMode::Child);
    }
}

void OpenRepairCard(qint64 id) {
    Session& s = session();
    s.MaintOpenId = id;
    s.MaintEditMode = id > 0 ? -1 : 0;
    OpenRepairCardForm();
}

void registerRepairForms() {
    // The shortcut brings an open card to the front unchanged; the menu entry opens a new card.
    registerFormOpener<MaintFrm>(QStringLiteral("MaintFrm"));
    registerOpener(QStringLiteral("MT11"), [] { OpenRepairCardForm(); });
    registerPickerForm<MaintFrm>(QStringLiteral("MaintFrm"));
    registerFormOpener<ViewMaintFrm>(QStringLiteral("ViewMaintFrm"));
    registerPickerForm<ViewMaintFrm>(QStringLiteral("ViewMaintFrm"));
    // The card list and the serial tracking open a saved card by its id.
    registerNamedCommand(QStringLiteral("MaintFrm"), [](const QVariant& argument) { OpenRepairCard(argument.toLongLong()); });
}

}  // namespace tirvex
