#pragma once

namespace tirvex {

// The report windows of the main window's menus, by their form names.
void registerAnalysisForms();

}  // namespace tirvex
