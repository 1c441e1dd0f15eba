#pragma once

#include <QString>
#include <optional>

#include "reports/ReportPrint.h"
#include "returns/ReturnKind.h"

namespace tirvex {

// The rate of the VAT a return stored: 100 x CheckNo / (TotalSum - CheckNo), at most two
// decimals (30 of 230.00 gives 15); 0 when the figures give none.
double StoredVatRate(double total, double vat);

// The printout of a stored return on the layout ReRPT: the sales return as a tax credit note with
// its QR code and the barcode of its number, the purchase return with its supplier and no codes.
// Nothing for id 0 or a return no longer stored. Throws on a read failure.
std::optional<reports::ReportPrint> ReturnReport(const ReturnVariant& variant, qint64 id, bool pricesIncludeTax);
reports::PrintOutcome PrintReturn(const ReturnVariant& variant, qint64 id, bool pricesIncludeTax);

}  // namespace tirvex
