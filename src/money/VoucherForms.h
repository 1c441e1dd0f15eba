#pragma once

namespace tirvex {

// Puts the two voucher forms into the program: the menu entries and bar buttons that open them,
// and the customer picker's hand-over into their name lists.
void registerVoucherForms();

}  // namespace tirvex
