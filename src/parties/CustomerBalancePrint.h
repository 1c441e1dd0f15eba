#pragma once

#include <QString>

#include "reports/Layout.h"
#include "reports/ListExport.h"
#include "reports/ReportPrint.h"

namespace tirvex {

// The printed list of customers' balances, bound to the rows of CustBalance.
// A fresh layout each call: what one print sets does not carry over to the next.
reports::Layout CustBalanceLayout();

inline const QString kBalanceTitle = QStringLiteral("أرصدة العمــلاء");
inline const QString kUnpaidTitle = QStringLiteral("العملاء الغير مسددين");

// The balance a list cell shows ("-1,234.50") as the number the table keeps; empty stays empty.
QVariant shownBalance(const QString& text);

// Prints a balance list (row 0 the headings; columns name, phone, city, balance as shown):
// refills CustBalance from columns 0, 1 and 3, reads it back and shows the layout modal with the
// company block, the user, the logo and the total of the balances. `unpaidTitle` gives the
// unpaid list's title. Any failure is shown in an error box.
reports::PrintOutcome PrintCustomerBalances(const reports::GridText& list, bool unpaidTitle);

// The texts another balance list (the banks) gives the same layout: the title, the heading of the
// name column and the report window's caption; an empty text keeps the layout's own.
struct BalanceListTitles {
    QString title;        // Label10
    QString nameHeading;  // Label5
    QString caption;      // the report window
};
reports::PrintOutcome PrintCustomerBalances(const reports::GridText& list, const BalanceListTitles& titles);

// What the customer window's XML and HTML exports take of its list: name, phone and the balance
// as a number for the file, the whole grid for the page.
reports::ListExportSource CustomerBalanceExportSource();

}  // namespace tirvex
