/*
 * Turns the rows and total shown in a voucher list into a report: the cell texts become scratch
 * rows, and a callback writes the labels once the layout exists. The same design name serves both
 * the bare layout and the print.
 */
#include "money/VoucherListPrint.h"

#include "core/Amount.h"
#include "reports/LayoutFile.h"

namespace tirvex {

using namespace reports;

namespace {

const QString kLayout = QStringLiteral("SanadRPT");

}  // namespace

// The literals carry blanks of their own besides those added here, so an empty name leaves three
// blanks between the caption and the word after it.
QString SanadPeriodTitle(const QString& caption, const QString& name, const QDate& from, const QDate& to) {
    const QString format = QStringLiteral("yyyy/MM/dd");
    const QString blank = QStringLiteral(" ");
    return caption + blank + name + blank + QStringLiteral(" من الفترة ") + blank + from.toString(format) + blank +
           QStringLiteral(" إلى الفترة ") + blank + to.toString(format);
}

Layout SanadLayout() { return loadLayout(kLayout); }

ReportPrint SanadReport(const SanadPrint& sanad) {
    ReportPrint print;
    print.scratchTable = QStringLiteral("Sanad");
    // The order must match VoucherListRow: number, date, kind, name, amount.
    print.columns = QStringList{QStringLiteral("ReceNo"), QStringLiteral("Sanad_Date"), QStringLiteral("CustKind"),
                                QStringLiteral("Name"), QStringLiteral("Amount")};
    print.rows.reserve(sanad.rows.size());
    for (const VoucherListRow& r : sanad.rows) print.rows.push_back({r[0], r[1], r[2], r[3], r[4]});
    // The texts are captured by value because the callback is kept in the returned print and may
    // run after `sanad` is gone.
    print.fill = [title = sanad.title, total = sanad.total, nameHeading = sanad.nameHeading](Layout& layout,
                                                                                            const ReportRows&) {
        layout.setCaption(QStringLiteral("Label10"), title);
        if (!nameHeading.isEmpty()) layout.setCaption(QStringLiteral("Label2"), nameHeading);
        layout.setCaption(QStringLiteral("Totallbl"), FormatAmount(total));
    };
    return print;
}

PrintOutcome PrintSanad(const SanadPrint& print) { return printReport(kLayout, SanadReport(print)); }

}  // namespace tirvex
