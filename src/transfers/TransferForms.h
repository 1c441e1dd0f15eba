#pragma once

#include <QtGlobal>

namespace tirvex {

// Opens the stored transfer `id` on the transfer form (loading the form when it is closed) and
// shows it. The id is handed to the form itself: no process-wide edit mode is left behind.
void OpenTransferForEditing(qint64 id);

// Puts the transfer form into the program: the menu entry and shortcut that open a new transfer,
// and the "OutStoreFrm" command that opens a stored one by id.
void registerTransferForms();

}  // namespace tirvex
