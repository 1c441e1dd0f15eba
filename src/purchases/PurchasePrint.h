#pragma once

#include <optional>

#include "reports/Layout.h"
#include "reports/ReportPrint.h"

namespace tirvex {

// The purchase invoice design PurchaseRPT, fresh for every print.
reports::Layout PurchaseLayout();

// The printout of a stored purchase, ready for the report print pattern (PBillRPT refilled from
// its lines); nothing when the purchase is not stored. Throws DbError when it cannot be read.
std::optional<reports::ReportPrint> PurchaseReport(qint64 compinId);

// Prints the stored purchase in the report preview. Id 0, a purchase no longer stored or one
// without lines prints nothing; any failure is shown in an error box.
reports::PrintOutcome PrintPurchase(qint64 compinId);

}  // namespace tirvex
