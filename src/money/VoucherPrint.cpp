/*
 * Turns the values on the voucher form into a one-row report and prints it. VoucherReport collects
 * the row and a callback that writes the labels on the design, and PrintVoucher hands both to
 * printReport with the design's name. Row and labels come from the same VoucherPrintData, so the
 * voucher itself is not read back from the database.
 */
#include "money/VoucherPrint.h"

#include "core/Amount.h"
#include "core/ArabicWords.h"
#include "database/Database.h"
#include "core/Session.h"
#include "reports/LayoutFile.h"

namespace tirvex {

using namespace reports;

namespace {

const QString kLayout = QStringLiteral("EsalRPT");

}  // namespace

Layout VoucherLayout() { return loadLayout(kLayout); }

ReportPrint VoucherReport(const VoucherPrintData& data) {
    const bool receipt = data.book == VoucherBook::Receipt;
    ReportPrint print;
    print.scratchTable = QStringLiteral("Esal");
    print.columns = QStringList{QStringLiteral("EDate"), QStringLiteral("Name"), QStringLiteral("Amount"),
                                QStringLiteral("Detail")};
    print.rows.push_back({data.date.toString(QStringLiteral("yyyy-MM-dd")), data.name, data.amount, data.detail});
    // The voucher's footer names the user by first and last name, not by user name.
    print.user = false;
    // The callback outlives this call inside the returned print, so it holds its own copy of the
    // data and not a reference.
    print.fill = [data, receipt](Layout& layout, const ReportRows&) {
        // Names the session's current staff member at the time the callback runs. With no matching
        // Staff row the label keeps the design's text.
        Query q = db().query(QStringLiteral("SELECT First_Name, Last_Name FROM Staff WHERE id = ?"));
        q.bind(1, session().CurrentStaffId);
        if (q.next())
            layout.setCaption(QStringLiteral("Userlbl"),
                              (q.isNull(0) ? QString() : q.toText(0)) + u' ' + (q.isNull(1) ? QString() : q.toText(1)));
        layout.setCaption(QStringLiteral("Label10"),
                          (receipt ? QStringLiteral("سند قبض رقم ") : QStringLiteral("سند صرف رقم ")) + u' ' + data.number);
        layout.setCaption(QStringLiteral("Amountlbl"), data.amount);
        // The words are worked out from the amount text, so both labels state one figure.
        layout.setCaption(QStringLiteral("Horoflbl"), AmountInWords(ParseAmount(data.amount)));
        // For kind 3 the label keeps the design's text, though the name still goes into the row.
        if (data.custKind != 3) layout.setCaption(QStringLiteral("Patientlbl"), data.name);
        layout.setCaption(QStringLiteral("Datelbl"), data.date.toString(QStringLiteral("yyyy/MM/dd")));
        layout.setCaption(QStringLiteral("Notelbl"), QStringLiteral("مقابل / ") + u' ' + data.detail);
        if (!receipt) {
            layout.setCaption(QStringLiteral("Label7"), QStringLiteral("تم صرف مبلغ "));
            layout.setCaption(QStringLiteral("Label6"), QStringLiteral("للسادة / "));
        }
    };
    return print;
}

PrintOutcome PrintVoucher(const VoucherPrintData& data) { return printReport(kLayout, VoucherReport(data)); }

}  // namespace tirvex
