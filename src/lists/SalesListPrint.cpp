/*
 * Prepares the printed sales list from the grid's rows and the window's total texts, and hands it
 * to the report printer. SalesQReport copies the chosen cells into scratch rows and stores a
 * function that later fills the layout's captions and shows or hides the profit parts. PrintSalesQ
 * joins that with the layout name.
 */
#include "lists/SalesListPrint.h"

#include "core/Amount.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "lists/SalesLists.h"
#include "reports/FieldFormat.h"
#include "reports/LayoutFile.h"

namespace tirvex {

using namespace reports;

namespace {

const QString kLayout = QStringLiteral("SalesQ");

// Label and value controls of the profit figures; they are shown or hidden together.
const QStringList kProfitParts = {QStringLiteral("Label12"),  QStringLiteral("Text1"),
                                  QStringLiteral("Label23"),  QStringLiteral("Profitslbl"),
                                  QStringLiteral("Label26"),  QStringLiteral("SafiProfitslbl")};

}  // namespace

QString SalesQTitle(const QDate& from, const QDate& to) {
    const QString format = QStringLiteral("yyyy/MM/dd");
    const QString blank = QStringLiteral(" ");
    return QStringLiteral("استعلام عن المبيعات من الفترة ") + blank + from.toString(format) + blank +
           QStringLiteral(" إلى الفترة ") + blank + to.toString(format);
}

Layout SalesQLayout() { return loadLayout(kLayout); }

ReportPrint SalesQReport(const SalesQPrint& p) {
    ReportPrint print;
    print.scratchTable = QStringLiteral("Sales_XML");
    // Pay and Outstanding stay empty; the VAT column is not printed.
    print.columns = QStringList{QStringLiteral("Employee"), QStringLiteral("InvNo"),    QStringLiteral("Sales_Date"),
                                QStringLiteral("Sum"),      QStringLiteral("Customer"), QStringLiteral("Profit")};
    print.rows.reserve(p.rows.size());
    for (const ListedRow& r : p.rows) {
        const QStringList& c = r.cells;
        // The values must stand in the order of print.columns above. They are picked by
        // InquiryCol, so each row needs its cells filled up to Profit at least.
        print.rows.push_back({c[InquiryCol::Seller], c[InquiryCol::InvNo], c[InquiryCol::Date], c[InquiryCol::Total],
                              c[InquiryCol::Customer], c[InquiryCol::Profit]});
    }
    // Captures `p` by value because the function is kept in the result and outlives this call; a
    // reference could dangle by the time the layout is filled.
    print.fill = [p](Layout& layout, const ReportRows&) {
        layout.setCaption(QStringLiteral("Label10"), SalesQTitle(p.from, p.to));
        // The sales line is the sum of the printed rows, not the window's label.
        layout.setCaption(QStringLiteral("Saleslbl"), SumListColumn(p.rows, InquiryCol::Total).toString());
        // The window's totals arrive as texts, so they are parsed and formatted again for the
        // captions.
        layout.setCaption(QStringLiteral("Profitslbl"), FormatAmount(ParseAmount(p.totalProfit)));
        layout.setCaption(QStringLiteral("SafiSaleslbl"), FormatAmount(ParseAmount(p.netSales)));
        layout.setCaption(QStringLiteral("Taxlbl"), reports::plainNumberText(ParseAmount(p.vat)));
        layout.setCaption(QStringLiteral("SafiProfitslbl"), FormatAmount(ParseAmount(p.netProfit)));
        // Looked up when the layout is filled, so the staff member signed in at that moment
        // decides.
        const bool admin = IsAdmin(session().CurrentStaffId);
        for (const QString& part : kProfitParts) layout.setVisible(part, admin);
    };
    return print;
}

PrintOutcome PrintSalesQ(const SalesQPrint& print) { return printReport(kLayout, SalesQReport(print)); }

}  // namespace tirvex
