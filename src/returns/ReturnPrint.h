#pragma once

#include <QString>
#include <optional>

#include "reports/ReportPrint.h"
#include "returns/ReturnKind.h"

namespace tirvex {

// The VAT box of the return form as the print reads it: the number typed and whether "%" is ticked.
struct ReturnVatBox {
    double typed = 0;
    bool percent = true;
};

// The printout of a stored return on the layout ReRPT: the sales return as a tax credit note with
// its QR code and the barcode of its number, the purchase return with its supplier and no codes.
// Its stored lines, total and VAT; beside the VAT the rate typed in the form's VAT box, none for a
// VAT typed as an amount or for a rate that does not charge the VAT the return stored (a return
// keeps no rate: the box of a reopened return holds the shop's).
// Nothing for id 0 or a return no longer stored. Throws on a read failure.
std::optional<reports::ReportPrint> ReturnReport(const ReturnVariant& variant, qint64 id, bool pricesIncludeTax,
                                                 const ReturnVatBox& box);
reports::PrintOutcome PrintReturn(const ReturnVariant& variant, qint64 id, bool pricesIncludeTax, const ReturnVatBox& box);

}  // namespace tirvex
