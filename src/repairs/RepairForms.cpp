#include "repairs/RepairForms.h"

#include "core/Forms.h"
#include "core/Session.h"
#include "documents/DocumentEdits.h"
#include "mainwindow/Commands.h"
#include "mainwindow/MenuEntries.h"
#include "parties/CustomerPicker.h"
#include "repairs/MaintFrm.h"
#include "repairs/ViewMaintFrm.h"

namespace tirvex {

namespace {

void showCardForm() {
    if (MaintFrm* open = forms().loaded<MaintFrm>()) {
        open->Form_Load();
        forms().show(open, ShowMode::Child);
    } else {
        forms().show<MaintFrm>(ShowMode::Child);
    }
}

}  // namespace

void OpenRepairCardForm() {
    // The card on screen gives way to the one asked for only after its question.
    if (DocumentEdits::mayReplace(forms().loaded<MaintFrm>())) showCardForm();
}

void OpenRepairCard(qint64 id) {
    if (!DocumentEdits::mayReplace(forms().loaded<MaintFrm>())) return;
    Session& s = session();
    s.MaintOpenId = id;
    s.MaintEditMode = id > 0 ? -1 : 0;
    showCardForm();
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
