#pragma once

#include <optional>

#include "sales/SalePrint.h"
#include "reports/Layout.h"
#include "reports/ReportPrint.h"

namespace tirvex {

// The 80 mm roll receipt's design (Mini), fresh for every print.
reports::Layout MiniLayout();

// The receipt of a stored invoice, ready for the report print pattern; nothing when the invoice
// does not exist. Once the buffer holds the lines, a missing customer, cashier, company row, logo
// or picture leaves its place as designed. Throws DbError when the invoice cannot be read.
std::optional<reports::ReportPrint> ThermalReceiptReport(qint64 sellId, const SalePrintOptions& options);

// The print panel's "طباعة 2": the stored invoice on the receipt roll in the report preview.
// Id 0 or an invoice without lines prints nothing and shows nothing.
reports::PrintOutcome PrintThermalReceipt(qint64 sellId, const SalePrintOptions& options = {});

}  // namespace tirvex
