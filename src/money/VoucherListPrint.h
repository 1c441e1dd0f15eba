#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "money/VoucherListGrid.h"
#include "reports/Layout.h"
#include "reports/ReportPrint.h"

namespace tirvex {

// The printed voucher list (SanadRPT) of the two voucher lists and the expenses statement.
struct SanadPrint {
    VoucherListRows rows;  // the grid's data rows, as shown
    QString title;
    QString total;                      // the total label's text
    QString nameHeading;                // empty: the design's "الاسم"
};

// The title of a print over a period: the caption, the name box's text and the two dates,
// joined with the blanks the printed lists have always carried.
QString SanadPeriodTitle(const QString& caption, const QString& name, const QDate& from, const QDate& to);

// The design, fresh for every print.
reports::Layout SanadLayout();

// The print's scratch rows (Sanad) and labels, ready for the report print pattern.
reports::ReportPrint SanadReport(const SanadPrint& print);

reports::PrintOutcome PrintSanad(const SanadPrint& print);

}  // namespace tirvex
