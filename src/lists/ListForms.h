#pragma once

namespace tirvex {

// Puts the sales lists into the program: the sales inquiry behind the menu entry, bar button and
// shortcuts that open it, the purchase inquiry likewise, and the sales and purchase forms' finders
// under the names their search buttons run.
void registerListForms();

}  // namespace tirvex
