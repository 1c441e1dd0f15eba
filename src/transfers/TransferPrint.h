#pragma once

#include <optional>

#include "reports/Layout.h"
#include "reports/ReportPrint.h"

namespace tirvex {

// The printed transfer StoresRPT, fresh for every print.
reports::Layout TransferLayout();

// The printout of a stored transfer (PBillRPT refilled from its lines), its places taken from the
// stored direction and stores; nothing when the transfer is not stored. Throws DbError.
std::optional<reports::ReportPrint> TransferReport(qint64 transferId);

// Prints the stored transfer in the report preview. Id 0, a transfer no longer stored or one
// without lines prints nothing; any failure is shown in an error box.
reports::PrintOutcome PrintTransfer(qint64 transferId);

}  // namespace tirvex
