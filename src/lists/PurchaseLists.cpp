/*
 * Turns purchases read from the database into rows of text cells for the inquiry and finder grids,
 * and grid rows into the printed list. Both row builders size a row's cells, let fillCommon write
 * what the grids share, then add their own columns, so a missing value shows as an empty cell.
 * Printing runs the other way: PrintPurQ turns away what cannot be printed, PurQReport copies five
 * cells of each row and prepares the captions, and printReport receives the result. No state is
 * kept between calls.
 */
#include "lists/PurchaseLists.h"

#include "core/Amount.h"
#include "documents/InvoiceTotals.h"
#include "lists/SalesLists.h"
#include "reports/LayoutFile.h"

namespace tirvex {

using namespace reports;

namespace {

const QString kLayout = QStringLiteral("PurQ");

// The cells both lists share.
void fillCommon(QStringList& cells, const ListedPurchase& p, int supplierColumn, int payColumn) {
    // The caller must have sized cells already, since indexing does not grow the list. Positions 0
    // and 1 are InvNo and Employee in both column enums.
    if (p.invNo) cells[0] = *p.invNo;
    if (p.employee) cells[1] = *p.employee;
    if (p.supplier) cells[supplierColumn] = *p.supplier;
    cells[payColumn] = PayedWord(p);
}

}  // namespace

// Headers, widths, PurchaseInquiryCol and the Inquiry case of PurchaseXmlColumns share one column
// order; a new column has to go into all four.
QStringList PurchaseInquiryHeaders() {
    return {QStringLiteral("رقم الفاتورة"), QStringLiteral("الموظف"),  QStringLiteral("تاريخ الشراء"),
            QStringLiteral("المورد"),       QStringLiteral("الدفع"),   QStringLiteral("فترة السداد باليوم"),
            QStringLiteral("الإجمالي")};
}
QList<int> PurchaseInquiryWidths() { return {1000, 2500, 1300, 2500, 700, 1700, 1500}; }

QStringList PurchaseFinderHeaders() {
    return {QStringLiteral("رقم الفاتورة"), QStringLiteral("الموظف"), QStringLiteral("تاريخ الشراء"),
            QStringLiteral("الشركة"),       QStringLiteral("الدفع"),  QStringLiteral("الإجمالي")};
}
QList<int> PurchaseFinderWidths() { return {1000, 3000, 1300, 3000, 1000, 1500}; }

// A missing payKind is handled like credit, so payed decides: 0 gives the credit word, 1 the cash
// word, 2 or no value an empty cell. A known kind other than credit is cash whatever payed holds.
QString PayedWord(const ListedPurchase& purchase) {
    if (purchase.payKind && *purchase.payKind != int(PayKind::Credit)) return kCashWord;
    const std::optional<qint64>& payed = purchase.payed;
    if (!payed) return QString();
    if (*payed == 0) return kCreditWord;
    if (*payed == 1) return kCashWord;
    return QString();
}

ListedRows PurchaseInquiryRows(const std::vector<ListedPurchase>& purchases, Currency* total) {
    Currency sum;
    ListedRows rows;
    for (const ListedPurchase& p : purchases) {
        ListedRow& row = rows.emplace_back();
        row.id = p.id;
        QStringList& cells = row.cells;
        cells = QStringList(PurchaseInquiryCol::Count, QString());
        fillCommon(cells, p, PurchaseInquiryCol::Supplier, PurchaseInquiryCol::Pay);
        if (p.date) cells[PurchaseInquiryCol::Date] = ListDate(*p.date);
        if (p.creditDays) cells[PurchaseInquiryCol::CreditDays] = QString::number(*p.creditDays);
        if (p.total) {
            ShownAmount shown = ShowAmount(*p.total);
            cells[PurchaseInquiryCol::Total] = std::move(shown.text);
            // Adds the amount ShowAmount reports as shown, not *p.total, so the sum agrees with
            // the column. Only the text was moved out above, so this member is still intact.
            sum += shown.shown;
        }
    }
    if (total) *total = sum;
    return rows;
}

ListedRows PurchaseFinderRows(const std::vector<ListedPurchase>& purchases) {
    ListedRows rows;
    for (const ListedPurchase& p : purchases) {
        ListedRow& row = rows.emplace_back();
        row.id = p.id;
        QStringList& cells = row.cells;
        cells = QStringList(PurchaseFinderCol::Count, QString());
        fillCommon(cells, p, PurchaseFinderCol::Supplier, PurchaseFinderCol::Pay);
        // "yy/mm/dd": the year's last two digits.
        if (p.date) {
            const QString shown = ListDate(*p.date);
            // Drops the century: "2024/03/05" becomes "24/03/05".
            if (!shown.isEmpty()) cells[PurchaseFinderCol::Date] = shown.mid(2);
        }
        if (p.total) cells[PurchaseFinderCol::Total] = ShowAmount(*p.total).text;
    }
    return rows;
}

// The position in the result is the XML field, the value the grid column. In SixColumns, Pay_Date
// at position 5 gets -1 and Sum reads grid column 5; in Inquiry, Pay_Date carries the credit days.
QList<int> PurchaseXmlColumns(PurchaseXmlGrid grid) {
    switch (grid) {
    case PurchaseXmlGrid::Inquiry: return {0, 1, 2, 3, 4, 5, 6};
    case PurchaseXmlGrid::SixColumns: return {0, 1, 2, 3, 4, -1, 5};
    // Grid column 2 is left out here, so Purchase_Date reads column 3 and everything after it
    // moves up by one.
    case PurchaseXmlGrid::ReturnItemLines: return {0, 1, 3, 4, 5, -1, 6};
    }
    return {};
}

QString PurQTitle(const QString& titleText, const QDate& from, const QDate& to) {
    const QString format = QStringLiteral("yyyy/MM/dd");
    const QString blank = QStringLiteral(" ");
    return titleText + blank + from.toString(format) + blank + QStringLiteral(" إلى الفترة ") + blank + to.toString(format);
}

ReportPrint PurQReport(const PurQPrint& p) {
    ReportPrint print;
    print.scratchTable = QStringLiteral("Purchase_XML");
    // Pay and Pay_Date stay empty.
    print.columns = QStringList{QStringLiteral("Invoice_No"), QStringLiteral("Employee"), QStringLiteral("Purchase_Date"),
                                QStringLiteral("Company"), QStringLiteral("Sum")};
    print.rows.reserve(p.rows.size());
    for (const ListedRow& r : p.rows) {
        const QStringList& c = r.cells;
        // value() gives an empty string for a column the row lacks, where indexing would be out of
        // range.
        print.rows.push_back({c.value(0), c.value(1), c.value(2), c.value(3), c.value(p.sumColumn)});
    }
    // Captures a copy of p, because fill is stored in the returned print and can run after the
    // caller's object is gone.
    print.fill = [p](Layout& layout, const ReportRows&) {
        layout.setCaption(QStringLiteral("Label10"), PurQTitle(p.titleText, p.from, p.to));
        layout.setCaption(QStringLiteral("Saleslbl"), FormatAmount(ParseAmount(p.total)));
        if (!p.numberHeading.isEmpty()) layout.setCaption(QStringLiteral("Label3"), p.numberHeading);
        if (!p.partyHeading.isEmpty()) layout.setCaption(QStringLiteral("Label2"), p.partyHeading);
        if (!p.totalCaption.isEmpty()) layout.setCaption(QStringLiteral("Label22"), p.totalCaption);
    };
    return print;
}

PrintOutcome PrintPurQ(const PurQPrint& print) {
    // Item lines would print product names under the dates.
    if (!print.summaryLayout || print.rows.empty()) return PrintOutcome::NoRows;
    return printReport(kLayout, PurQReport(print));
}

}  // namespace tirvex
