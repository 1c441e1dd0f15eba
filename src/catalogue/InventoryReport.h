#pragma once

#include <QString>

#include "reports/Layout.h"
#include "reports/ListExport.h"
#include "reports/ReportPrint.h"

namespace tirvex {

// The printout of a product list, "المخزون بصالة المبيعات", bound to the rows of Products_RPT.
// A fresh layout each call: what one print sets does not carry over to the next.
reports::Layout InventoryLayout();

// The list's three totals as its labels show them.
struct InventoryTotals {
    QString quantity;
    QString buying;
    QString selling;
    // A list of its own kind (the reorder list): its title and the caption of its quantity total,
    // and no price totals at all. Empty: the product list's.
    QString title;
    QString quantityCaption;
    bool withoutPriceTotals = false;
};

// The print of a product list (row 0 holds the headings; columns name, hall stock, buying value,
// selling value, barcode) through Products_RPT, with the list's three totals.
// `lastHeading`, when given, heads the fifth column instead of the barcode heading.
reports::ReportPrint InventoryReport(const reports::GridText& list, const InventoryTotals& totals,
                                     const QString& lastHeading = QString());

// Prints it: refills Products_RPT from the listed rows, reads them back and shows Inventory_RPT
// modal with the company block, the user, the logo and the three totals.
// Any failure is shown in an error box.
reports::PrintOutcome PrintInventory(const reports::GridText& list, const InventoryTotals& totals,
                                     const QString& lastHeading = QString());

}  // namespace tirvex
