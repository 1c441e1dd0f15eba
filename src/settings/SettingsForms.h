#pragma once

namespace tirvex {

// Puts the settings window into the program: the menu entries, bar buttons and shortcuts that open
// it, each on its own page.
void registerSettingsForms();

}  // namespace tirvex
