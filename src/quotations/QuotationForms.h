#pragma once

namespace tirvex {

// Puts the quotation form into the program: the menu entry that opens it (behind its right) and
// the customer picker's hand-over to the form and its list.
void registerQuotationForms();

}  // namespace tirvex
