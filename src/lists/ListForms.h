#pragma once

namespace tirvex {

// Puts the sales lists into the program: the sales inquiry behind the menu entry, bar button and
// shortcuts that open it, and the sales form's finder under the name its search button runs.
void registerListForms();

}  // namespace tirvex
