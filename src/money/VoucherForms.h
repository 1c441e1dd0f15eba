#pragma once

namespace tirvex {

// Puts the voucher forms into the program: the menu entries and bar buttons that open the two
// voucher forms, their lists and the expenses statement, the finders behind the forms' search
// buttons, and the customer picker's hand-over into their name boxes.
void registerVoucherForms();

}  // namespace tirvex
