/*
 * Opens a stored transfer on OutStoreFrm and registers that form's opener and its command, whose
 * argument is read as the transfer's id.
 */
#include "transfers/TransferForms.h"

#include "core/Forms.h"
#include "core/Session.h"
#include "documents/DocumentEdits.h"
#include "mainwindow/Commands.h"
#include "mainwindow/MenuEntries.h"
#include "transfers/OutStoreFrm.h"

namespace tirvex {

void OpenTransferForEditing(qint64 id) {
    // Asked first, so that a refusal leaves the form and the session's id untouched.
    if (!DocumentEdits::mayReplace(forms().loaded<OutStoreFrm>())) return;
    OutStoreFrm& form = forms().form<OutStoreFrm>();
    form.openTransfer(id);
    session().CurrentCompinId = id;
    forms().show(&form, ShowMode::Child);
}

void registerTransferForms() {
    registerFormOpener<OutStoreFrm>(QStringLiteral("OutStoreFrm"));
    registerNamedCommand(QStringLiteral("OutStoreFrm"),
                         [](const QVariant& argument) { OpenTransferForEditing(argument.toLongLong()); });
}

}  // namespace tirvex
