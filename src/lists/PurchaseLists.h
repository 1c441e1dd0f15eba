#pragma once

// What the purchase inquiry and the purchase finder show of the purchases found, the XML fields
// the purchase and return lists write, and the printed list (PurQ) of the three inquiry windows.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

#include "core/Currency.h"
#include "documents/DocumentList.h"
#include "lists/PurchaseListStore.h"
#include "reports/ReportPrint.h"

namespace tirvex {

// The inquiry's seven columns.
namespace PurchaseInquiryCol {
enum { InvNo, Employee, Date, Supplier, Pay, CreditDays, Total, Count };
}
// The finder's six columns.
namespace PurchaseFinderCol {
enum { InvNo, Employee, Date, Supplier, Pay, Total, Count };
}

QStringList PurchaseInquiryHeaders();
QList<int> PurchaseInquiryWidths();
QStringList PurchaseFinderHeaders();
QList<int> PurchaseFinderWidths();

// "نقدي" for a cash purchase; a credit one "آجل" while unsettled, "نقدي" once settled, empty for
// any other settled value.
QString PayedWord(const ListedPurchase& purchase);

// The rows as the grids show them; `total` gets the sum of the total cells as shown.
ListedRows PurchaseInquiryRows(const std::vector<ListedPurchase>& purchases, Currency* total = nullptr);
ListedRows PurchaseFinderRows(const std::vector<ListedPurchase>& purchases);

// The grid columns that fill Purchase_XML's seven columns (Invoice_No, Employee, Purchase_Date,
// Company, Pay, Pay_Date, Sum); -1 leaves a column empty. The inquiry's seven columns, the six of
// the finders and return windows, and the item lines of the return inquiries.
enum class PurchaseXmlGrid { Inquiry, SixColumns, ReturnItemLines };
QList<int> PurchaseXmlColumns(PurchaseXmlGrid grid);

// One print of PurQ, the printed list of the purchase and return inquiries.
struct PurQPrint {
    ListedRows rows;          // the grid's data rows, as shown
    bool summaryLayout = true;  // false: the grid shows item lines, which the list does not print
    int sumColumn = PurchaseInquiryCol::Total;  // the grid column of the document total
    QString titleText = QStringLiteral("استعلام عن المشتريات من الفترة ");
    QDate from, to;           // the pickers when the button is pressed
    QString total;            // the window's Totallbl
    // The return windows' captions: empty keeps the layout's.
    QString numberHeading;    // Section2 Label3
    QString partyHeading;     // Section2 Label2
    QString totalCaption;     // Section5 Label22
};

// The title: the window's text, then both dates with the blanks the title has always had.
QString PurQTitle(const QString& titleText, const QDate& from, const QDate& to);
reports::ReportPrint PurQReport(const PurQPrint& print);
// Prints on the layout PurQ; nothing for a grid of item lines or without rows.
reports::PrintOutcome PrintPurQ(const PurQPrint& print);

}  // namespace tirvex
