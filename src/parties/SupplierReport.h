#pragma once

#include "reports/Layout.h"
#include "reports/ListExport.h"
#include "reports/ReportPrint.h"

namespace tirvex {

// The printout "الموردين و الشركات" bound to the rows of Company_RPT (the branch-store list
// prints through it too). A fresh layout each call.
reports::Layout CompaniesLayout();

// Prints a supplier list as the grid shows it (row 0 the headings; code, name, city, country,
// telephone, e-mail, balance as plain number text): refills Company_RPT, reads it back and shows
// CompaniesRPT with the company block, the user, the logo and the total of the printed balances.
reports::PrintOutcome PrintSupplierList(const reports::GridText& list);

}  // namespace tirvex
