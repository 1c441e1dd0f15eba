#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

#include "core/Currency.h"
#include "documents/SaleQr.h"
#include "reports/Layout.h"
#include "reports/ReportPrint.h"

namespace tirvex {

// The title the sales form's print panel chose (Option3, Option4, or neither).
enum class SalePrintTitle { Invoice, DeliveryNote, Unchosen };

// What the sales form's print panel adds to a printout of a saved invoice.
struct SalePrintOptions {
    SalePrintTitle title = SalePrintTitle::Invoice;
    bool printBalance = false;  // TotalChk: the customer's balance under the totals
};

// The choices of the print settings window (PrintSetupFrm), as it opens.
struct SalePrintChoices {
    bool lineTotals = true;  // Check2 (hidden, always ticked)
    bool pictures = false;   // Check3: QR code and invoice barcode
    bool taxNumber = false;  // Check4: the shop's VAT number
    bool comments = false;   // Check5: the three comment lines
    bool number = true;      // Check6: the title and number line
    QString comment1, comment2, comment3;
};

enum class SalePaper { A4, A5 };

// The stored invoice as every printout reads it: its own figures, never the form's boxes.
struct SalePrintInvoice {
    qint64 id = 0;
    QString number;  // InvNo
    QDate date;
    QTime time;
    qint64 customerId = 0;
    int payKind = 0;
    double amount = 0;      // gross
    bool rebatePercent = false;
    double rebate = 0;
    bool tributePercent = false;
    double tribute = 0;
    double vat = 0;         // Rem_Amount: the one VAT total of the invoice
    double net = 0;         // Pure_Amount
    qint64 employeeId = 0;
    bool estimate = false;
    bool pricesIncludeTax = false;  // the mode the invoice was saved in (Bank)
    double quantity = 0;    // the pieces of its lines
    bool hasQuantity = false;
    Currency linesTotal;    // the sum of its stored lines' totals, each to the cent
    bool hasLines = false;
    // The VAT rate typed in the invoice's VAT box; none when its VAT was typed as an amount.
    std::optional<double> printedRate() const;
};

// The figures every printout of an invoice shows, each the one the invoice stored, to the cent:
// the goods are the sum of its lines, the discount the one typed (a percent of those goods), the
// VAT and the net as stored; the sum is the goods with the VAT the invoice added on top (the net
// before its discount), which is the goods themselves where the lines hold their VAT.
struct SaleFigures {
    Currency gross, vat, sum, discount, net;
};
SaleFigures PrintedFigures(const SalePrintInvoice& invoice);

// Nothing when the invoice does not exist.
std::optional<SalePrintInvoice> ReadSalePrintInvoice(qint64 sellId);

// The pay kind's word: "نقدي", "آجل", or "الكتروني" for any other kind.
QString PayKindWord(int payKind);

// The title line's caption for the panel's choice.
QString SaleTitleCaption(SalePrintTitle title);

// The QR fields of a stored invoice (seller and VAT number from the Setup row with id 1).
TaxInvoiceQrFields SaleQrFields(const SalePrintInvoice& invoice);
// The invoice's QR picture (QR.jpg written): a simplified invoice signed by the till prints the nine
// tags it was signed with, any other sale the first phase's five.
QImage SaleQrPicture(const SalePrintInvoice& invoice);

// The A4 (Sale1RPT) and A5 (Sale2RPT) designs, fresh for every print.
reports::Layout Sale1Layout();
reports::Layout Sale2Layout();
reports::Layout SaleLayout(SalePaper paper);

// The A4 or A5 printout of a stored invoice, ready for the report print pattern; nothing when the
// invoice does not exist. Throws DbError when the invoice cannot be read.
std::optional<reports::ReportPrint> SaleInvoiceReport(qint64 sellId, SalePaper paper, const SalePrintOptions& options,
                                                      const SalePrintChoices& choices);

// Prints the stored invoice on A4 or A5 in the report preview. Id 0 prints nothing; an invoice
// without lines prints nothing; any failure is shown in an error box.
reports::PrintOutcome PrintSaleInvoice(qint64 sellId, SalePaper paper, const SalePrintOptions& options,
                                       const SalePrintChoices& choices);

}  // namespace tirvex
