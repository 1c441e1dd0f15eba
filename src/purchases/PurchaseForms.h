#pragma once

#include <QtGlobal>

namespace tirvex {

// Opens the stored purchase `id` on the purchase form (loading the form when it is closed) and
// shows it. The id is handed to the form itself: no process-wide edit mode is left behind.
void OpenPurchaseForEditing(qint64 id);

// Puts the purchase form into the program: the menu entry, bar button and shortcut that open a
// new purchase, and the "CompinFrm" command that opens a stored one by id.
void registerPurchaseForms();

}  // namespace tirvex
