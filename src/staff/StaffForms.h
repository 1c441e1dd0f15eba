#pragma once

namespace tirvex {

// Puts the staff windows into the program: the staff window, the salaries window, the
// incentives and deductions windows and the expense items window with its picker.
void registerStaffForms();

}  // namespace tirvex
