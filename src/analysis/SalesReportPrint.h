#pragma once

// The printed sales reports: each fills its scratch table from the grid's rows as shown (numbers
// as numbers) and shows its layout on the shared letterhead.

#include <QDate>
#include <QString>

#include "reports/ReportPrint.h"

namespace tirvex {

class ReportGridModel;

// The layout Sold over Products_RPT.
reports::PrintOutcome PrintSoldItems(const ReportGridModel& grid, const QDate& from, const QDate& to,
                                     const QString& totalShown, const QString& quantityShown);
QString SoldItemsTitle(const QDate& from, const QDate& to);

// The layout Ehsa over the table of the same name.
reports::PrintOutcome PrintMonthlyReview(const ReportGridModel& grid, const QString& title, const QString& profitShown);

// The layout LastSold over the table of the same name.
reports::PrintOutcome PrintShelfItems(const ReportGridModel& grid, bool bestSelling, const QDate& day);
QString ShelfItemsTitle(bool bestSelling, const QDate& day);

}  // namespace tirvex
