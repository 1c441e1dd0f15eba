#pragma once

#include <QtGlobal>

namespace tirvex {

// Opens the repair card form on the card the hand-off values name (MaintEditMode, MaintOpenId):
// an open form loads again, so the card on screen and those values always agree.
void OpenRepairCardForm();
// Opens the saved card `id` for editing.
void OpenRepairCard(qint64 id);

// Puts the repair windows into the program: the menu entry and shortcut of the card, the
// "MaintFrm" command that opens a saved card by id, and the customer picker's route.
void registerRepairForms();

}  // namespace tirvex
