#pragma once

namespace tirvex {

// Hands the serial windows to the forms that open them: the product form's serial button and the main
// window's serial tracking entries. The program calls it once at start.
//
// The serial tracking opens the document that bought, sold or repaired a serial through the named
// commands "CompinFrm", "SellComputerFrm" and "MaintFrm", with the document's id: the tracking has
// already set the form's hand-off values (the id and DocEditMode or MaintEditMode -1) and checked
// the right of the form's menu entry. While a name has no command, its button is greyed.
void registerSerialWindows();

}  // namespace tirvex
