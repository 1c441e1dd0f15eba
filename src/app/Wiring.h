#pragma once

namespace tirvex {

// Modules built after the main window hand it their forms and figures: every menu entry, bar button
// and named command gets its opener. Run once at start, before the main window opens.
void wireModules();

}  // namespace tirvex
