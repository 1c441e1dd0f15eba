#include "purchases/PurchaseForms.h"

#include "core/Forms.h"
#include "core/Session.h"
#include "documents/DocumentEdits.h"
#include "mainwindow/Commands.h"
#include "mainwindow/MenuEntries.h"
#include "purchases/CompinFrm.h"

namespace tirvex {

void OpenPurchaseForEditing(qint64 id) {
    if (!DocumentEdits::mayReplace(forms().loaded<CompinFrm>())) return;
    Session& s = session();
    s.CurrentCompinId = id;
    if (CompinFrm* open = forms().loaded<CompinFrm>()) {
        open->openPurchase(id);
    } else {
        // The form's first load takes the hand-off and copies it.
        s.DocEditMode = -1;
        forms().form<CompinFrm>();
    }
    // No edit mode is left behind for the next form that loads.
    s.DocEditMode = 0;
    forms().show(forms().loaded<CompinFrm>(), ShowMode::Child);
}

void registerPurchaseForms() {
    registerFormOpener<CompinFrm>(QStringLiteral("CompinFrm"));
    // The purchase lists and the serial tracking open a stored purchase by its id.
    registerNamedCommand(QStringLiteral("CompinFrm"),
                         [](const QVariant& argument) { OpenPurchaseForEditing(argument.toLongLong()); });
}

}  // namespace tirvex
