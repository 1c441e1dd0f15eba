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

// The layout LastSold over the purchases of one item: its quantity and purchase day titles.
reports::PrintOutcome PrintItemPurchases(const ReportGridModel& grid, const QDate& from);
QString ItemPurchasesTitle(const QDate& from);

// The layout ProMoveRPT over the rows the item movement window last wrote to ProMove.
reports::PrintOutcome PrintItemMovement(const QString& item, const QDate& from);
QString ItemMovementTitle(const QString& item, const QDate& from);

}  // namespace tirvex
