#pragma once

#include <QDate>
#include <QString>

#include "reports/ListExport.h"
#include "reports/ReportPrint.h"

namespace tirvex {

// The printouts of the staff windows, each from the grid as it stands (row 0 the headings).
reports::PrintOutcome PrintStaffList(const reports::GridText& grid);          // StaffRPT
reports::PrintOutcome PrintCommissions(const reports::GridText& grid);        // PaymentsRPT
reports::PrintOutcome PrintPayments(const reports::GridText& grid, const QDate& from, const QDate& to);  // Payments2RPT
// MasrofatRPT: the ledger list of one employee with the window's totals text.
reports::PrintOutcome PrintLedger(const reports::GridText& grid, const QDate& from, const QDate& to,
                                  const QString& totals);

}  // namespace tirvex
