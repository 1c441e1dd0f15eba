#pragma once

namespace tirvex {

// Hands the main window's menus, the shortcut window and the product form's group button the
// catalogue's side windows: groups, manufacturers and offers.
void registerCatalogueSideForms();

}  // namespace tirvex
