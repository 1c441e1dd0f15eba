/*
 * Builds the roll receipt of a stored invoice and hands it to the report printing.
 * PrintThermalReceipt is the entry: it asks ThermalReceiptReport for a ReportPrint and passes that
 * to printReport with the layout name. The invoice and its lines are read at once into rows, while
 * captions and pictures wait in a fill callback that works on the layout given to it. A DbError
 * during the first reads ends the print with a message, whereas one inside a tolerant step of the
 * callback is only logged.
 */
#include "sales/ThermalReceipt.h"

#include <QFile>
#include <QLoggingCategory>

#include "core/Amount.h"
#include "core/Currency.h"
#include "core/CompanySetup.h"
#include "database/Database.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "sales/SalePrintLines.h"
#include "documents/SaleQr.h"
#include "documents/VatRule.h"
#include "reports/FieldFormat.h"
#include "reports/LayoutFile.h"

Q_LOGGING_CATEGORY(lcThermal, "tirvex.documents.receipt")

namespace tirvex {

using namespace reports;

namespace {

// A NULL column blanks the caption it is written to. That differs from a query without a row,
// where the callers skip setCaption and the designed text stays.
QString text(const Query& q, int column) { return q.isNull(column) ? QString() : q.toText(column); }

// A step after the buffer is filled: a failure leaves its controls as designed and the next runs.
template <class F>
void tolerant(const char* step, F&& f) {
    // Only these two kinds of exception are absorbed; anything else thrown passes on to the
    // caller. What the step had already set on the layout is not undone.
    try {
        f();
    } catch (const DbError& e) {
        qCWarning(lcThermal) << "receipt step" << step << "skipped:" << e.message() << e.sql();
    } catch (const std::exception& e) {
        qCWarning(lcThermal) << "receipt step" << step << "skipped:" << e.what();
    }
}

const QString kLayout = QStringLiteral("Mini");

// The order must match the values pushed for each line in ThermalReceiptReport, which are placed
// by position: Selling_Value takes the line's total, Component_No its quantity, addvaluetax its
// VAT and taxamount the rate text.
const QStringList kReceiptColumns{QStringLiteral("M"),            QStringLiteral("Product"),
                                  QStringLiteral("Selling_Value"), QStringLiteral("Component_No"),
                                  QStringLiteral("addvaluetax"),   QStringLiteral("taxamount")};

}  // namespace

Layout MiniLayout() { return loadLayout(kLayout); }

std::optional<ReportPrint> ThermalReceiptReport(qint64 sellId, const SalePrintOptions& options) {
    const std::optional<SalePrintInvoice> invoice = ReadSalePrintInvoice(sellId);
    if (!invoice) return std::nullopt;
    // The rate the invoice charged, beside each line's share of its VAT; none for a VAT typed as an amount.
    const std::optional<double> charged = invoice->printedRate();
    // The test is for presence, not for value: a charged rate of 0 still prints with its percent
    // sign, and only a missing rate leaves the text empty.
    const QString rate = charged ? plainNumberText(*charged) + u'%' : QString();
    ReportPrint print;
    print.scratchTable = QStringLiteral("BillRPT");
    print.columns = kReceiptColumns;
    int m = 0;
    // Numbering starts at 1 and counts lines whose product is gone: if the second of three is
    // missing, M still runs 1, 2, 3 and row 2 has a null Product.
    for (const SalePrintLine& line : ReadSaleLines(sellId, false))
        print.rows.push_back({++m, line.productExists ? QVariant(line.product) : QVariant(), FormatAmount(line.total),
                              line.quantity, CentsAsShown(line.vat).toDouble(), rate});
    // The receipt sets its own company block, logo and cashier, each step on its own.
    print.letterhead = false;
    print.user = false;

    // The callback outlives this function, so it holds its own copies of the invoice and the
    // options; a reference to either could dangle by the time it runs.
    const SalePrintInvoice inv = *invoice;
    print.fill = [inv, options](Layout& l, const ReportRows&) {
        Database& database = db();
        l.title = QStringLiteral("فاتورة مبيعات رقم : ") + inv.number;
        tolerant("company", [&] { fillLetterhead(l, readCompanyHeader(database)); });
        tolerant("customer", [&] {
            Query q = database.query(QStringLiteral("SELECT Name FROM Customers WHERE id = ?"));
            q.bind(1, inv.customerId);
            if (q.next()) l.setCaption(QStringLiteral("CustNamelbl"), text(q, 0));
        });
        l.setCaption(QStringLiteral("paylbl"), PayKindWord(inv.payKind));
        tolerant("guarantee", [&] {
            Query q = database.query(QStringLiteral("SELECT Gurantee FROM Gurantee WHERE id = 1"));
            if (q.next()) l.setCaption(QStringLiteral("Guranteelbl"), text(q, 0));
        });
        if (options.title != SalePrintTitle::Unchosen) l.setCaption(QStringLiteral("Label11"), SaleTitleCaption(options.title));
        // The printed invoice's own number, whatever the form shows now.
        l.setCaption(QStringLiteral("InvNo"), inv.number);
        // This is the day of printing, so a receipt printed again later carries the later date.
        l.setCaption(QStringLiteral("Datelbl"), Platform::instance().today().toString(QStringLiteral("yyyy/MM/dd")));

        // The stored figures: the goods of the lines, the discount typed, the one VAT total of the
        // invoice on both VAT lines and its net; the rate only where one was typed.
        const SaleFigures f = PrintedFigures(inv);
        const QString vat = FormatAmount(f.vat.toDouble());
        l.setCaption(QStringLiteral("Totallbl"), FormatAmount(f.gross.toDouble()));
        l.setCaption(QStringLiteral("Rlbl"), FormatAmount(f.discount.toDouble()));
        l.setCaption(QStringLiteral("lbl5"), vat);
        l.setCaption(QStringLiteral("lbl52"), vat);
        l.setCaption(QStringLiteral("TPlbl"), FormatAmount(f.net.toDouble()));
        const QString subject = QStringLiteral(" مجموع الضريبة على الأصناف الخاضعة");
        // Taken from the same invoice as the rate in the rows, so the caption and the lines agree.
        const std::optional<double> charged = inv.printedRate();
        l.setCaption(QStringLiteral("Label30"),
                     charged ? subject + QStringLiteral(" (") + plainNumberText(*charged) + QStringLiteral("%)") : subject);
        l.setVisible(QStringLiteral("Label29"), inv.pricesIncludeTax);
        if (inv.hasQuantity) l.setCaption(QStringLiteral("TotalProlbl"), plainNumberText(inv.quantity));

        tolerant("cashier", [&] {
            Query q = database.query(QStringLiteral("SELECT First_Name, Last_Name FROM Staff WHERE id = ?"));
            q.bind(1, inv.employeeId);
            if (q.next()) l.setCaption(QStringLiteral("Userlbl"), text(q, 0) + u' ' + text(q, 1));
        });
        tolerant("logo", [&] { placeLogo(l); });
        // Must stay after InvNo is filled above, because an estimate blanks and hides that number.
        // The layout's title still carries it.
        if (inv.estimate) {
            l.setVisible(QStringLiteral("Label1"), true);
            l.setCaption(QStringLiteral("Label1"), QStringLiteral("عرض أسعار"));
            l.setVisible(QStringLiteral("InvNo"), false);
            l.setCaption(QStringLiteral("InvNo"), QString());
        }
        // Built now from this invoice; no picture rather than an older invoice's.
        tolerant("pictures", [&] {
            // Both pictures share one step: if the first throws, the second is not tried.
            l.setPicture(QStringLiteral("Image1"), SaleQrPicture(inv));
            l.setPicture(QStringLiteral("Image2"), InvoiceBarcodePicture(inv.number));
        });
    };
    return print;
}

PrintOutcome PrintThermalReceipt(qint64 sellId, const SalePrintOptions& options) {
    if (sellId == 0) return PrintOutcome::NoRows;
    std::optional<ReportPrint> print;
    try {
        print = ThermalReceiptReport(sellId, options);
    } catch (const DbError& e) {
        qCWarning(lcThermal) << "reading invoice" << sellId << "failed:" << e.message() << e.sql();
        showError(e.message());
        return PrintOutcome::Failed;
    }
    if (!print) return PrintOutcome::NoRows;
    // An invoice without lines gets this far with empty rows, as no row count is tested here.
    return printReport(kLayout, *print);
}

}  // namespace tirvex
