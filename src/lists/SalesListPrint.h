#pragma once

#include <QDate>
#include <QString>

#include "documents/DocumentList.h"
#include "reports/Layout.h"
#include "reports/ReportPrint.h"

namespace tirvex {

// The printed sales list (SalesQ) of the sales inquiry: the grid's rows as shown, the period of
// the pickers and the window's totals.
struct SalesQPrint {
    ListedRows rows;   // the inquiry grid's data rows, as shown
    QDate from, to;    // the pickers when the button is pressed
    QString totalProfit, netSales, vat, netProfit;  // the texts of Totallbl, SafySaleslbl, Tax_addlbl, safi_profitlbl
};

// "استعلام عن المبيعات من الفترة " with both dates, and the double blanks the title has always had.
QString SalesQTitle(const QDate& from, const QDate& to);

// The design (the layout file SalesQ), fresh for every print.
reports::Layout SalesQLayout();

// The print's scratch rows (Sales_XML) and labels, ready for the report print pattern.
reports::ReportPrint SalesQReport(const SalesQPrint& print);

reports::PrintOutcome PrintSalesQ(const SalesQPrint& print);

}  // namespace tirvex
