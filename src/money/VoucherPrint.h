#pragma once

#include <QDate>
#include <QString>

#include "money/VoucherStore.h"
#include "reports/Layout.h"
#include "reports/ReportPrint.h"

namespace tirvex {

// What the printed voucher shows: the form's values as they stand at the click.
struct VoucherPrintData {
    VoucherBook book = VoucherBook::Receipt;
    QString number;
    QDate date;
    int custKind = 0;
    QString name;
    QString amount;  // as the amount box shows it
    QString detail;
};

// The printed voucher's design (EsalRPT), fresh for every print.
reports::Layout VoucherLayout();

// The print's data source and labels, ready for the report print pattern.
reports::ReportPrint VoucherReport(const VoucherPrintData& data);

// Rewrites the one-row Esal table and shows the voucher in the report preview.
reports::PrintOutcome PrintVoucher(const VoucherPrintData& data);

}  // namespace tirvex
