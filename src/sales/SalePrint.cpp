/*
 * Prints a stored sale on A4 or A5 and supplies its QR code. The header and lines are read from
 * the database, never from an open form, so the sale must be saved first. SaleInvoiceReport packs
 * the rows with a fill callback that later writes the captions, pictures and visibility into the
 * layout, and PrintSaleInvoice hands that package to the report printer. The footer's amounts come
 * from PrintedFigures, which keeps them adding up as printed.
 */
#include "sales/SalePrint.h"

#include <QFile>
#include <QLoggingCategory>

#include "core/Amount.h"
#include "core/ArabicWords.h"
#include "core/Currency.h"
#include "core/CompanySetup.h"
#include "database/Database.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "documents/VatRule.h"
#include "sales/SalePrintLines.h"
#include "parties/CustomerBalance.h"
#include "reports/FieldFormat.h"
#include "reports/LayoutFile.h"

Q_LOGGING_CATEGORY(lcSalePrint, "tirvex.documents.print")

namespace tirvex {

using namespace reports;

namespace {

// SQL NULL comes back as a null string, which saleRows relies on to tell a product without a
// maker.
QString text(const Query& q, int column) { return q.isNull(column) ? QString() : q.toText(column); }

// The formats are tried in turn: "9:05:07" needs the single H and "14:30" the form without
// seconds. Text that fits none, or no text, becomes midnight, so the result is always a valid
// time.
QTime storedTime(const QString& t) {
    for (const char* format : {"HH:mm:ss", "H:mm:ss", "HH:mm"}) {
        const QTime time = QTime::fromString(t.trimmed(), QString::fromLatin1(format));
        if (time.isValid()) return time;
    }
    return QTime(0, 0);
}

QString plain(double value) { return plainNumberText(value); }
QString percentOf(double value) { return plain(value) + u'%'; }
QString rateText(double rate) { return plain(rate) + QStringLiteral(" %"); }

const QString kDesignTitle = QStringLiteral("فاتورة رقم :");
const QString kEstimateTitle = QStringLiteral("عرض أسعار");

}  // namespace

// A percentage of 0 is still a rate and is returned as 0; only a VAT typed as an amount gives
// nothing.
std::optional<double> SalePrintInvoice::printedRate() const {
    // A VAT typed as an amount was charged at no rate: none is printed beside it.
    if (!tributePercent) return std::nullopt;
    return tribute;
}

// Gives nothing when the sale does not exist; a database error is left to the caller. Bank is read
// as the flag that prices contain VAT, the same meaning the signing gives it.
std::optional<SalePrintInvoice> ReadSalePrintInvoice(qint64 sellId) {
    Query q = db().query(QStringLiteral(
        "SELECT id, InvNo, DateofSale, STime, CustomerId, PayKind, Amount, Rebate_Chk, Rebate, Tribute_Chk, Tribute, "
        "Rem_Amount, Pure_Amount, Employee_Name, Estimate, Bank, "
        "(SELECT sum(Amount) FROM Components WHERE SellComputer_id = s.id) "
        "FROM Sell_Computer AS s WHERE id = ?"));
    q.bind(1, sellId);
    if (!q.next()) return std::nullopt;
    SalePrintInvoice inv;
    inv.id = q.toInt(0);
    inv.number = text(q, 1);
    // Only the first ten characters are parsed, so a stored date followed by a time still reads as
    // its day.
    inv.date = QDate::fromString(text(q, 2).left(10), Qt::ISODate);
    inv.time = storedTime(text(q, 3));
    inv.customerId = q.toInt(4);
    inv.payKind = int(q.toInt(5));
    inv.amount = q.toDouble(6);
    inv.rebatePercent = q.toInt(7) == 1;
    inv.rebate = q.toDouble(8);
    inv.tributePercent = q.toInt(9) == 1;
    inv.tribute = q.toDouble(10);
    inv.vat = q.toDouble(11);
    inv.net = q.toDouble(12);
    inv.employeeId = q.toInt(13);
    inv.estimate = q.toInt(14) == 1;
    inv.pricesIncludeTax = q.toInt(15) == 1;
    // The sum over no lines is NULL, which keeps a sale without lines apart from one whose
    // quantities add up to 0.
    inv.hasQuantity = !q.isNull(16);
    inv.quantity = q.toDouble(16);
    Query lines = db().query(QStringLiteral("SELECT TotalSum FROM Components WHERE SellComputer_id = ? ORDER BY rowid"));
    lines.bind(1, sellId);
    while (lines.next()) {
        // Each line is brought to cents before it is added, so the total matches the lines as
        // printed: two lines of 1.004 give 2.00, where adding first would give 2.01.
        inv.linesTotal += CentsAsShown(lines.toDouble(0));
        inv.hasLines = true;
    }
    return inv;
}

SaleFigures PrintedFigures(const SalePrintInvoice& inv) {
    SaleFigures f;
    // The header's amount is used only for a sale without lines.
    f.gross = inv.hasLines ? inv.linesTotal : CentsAsShown(inv.amount);
    f.vat = CentsAsShown(inv.vat);
    f.net = CentsAsShown(inv.net);
    // The discount as the cashier typed it: the amount, or its percent of the goods.
    f.discount = CentsAsShown(inv.rebatePercent ? f.gross.toDouble() * inv.rebate / 100 : inv.rebate);
    // Worked back from the net so that the footer adds up: goods of 200 less 10 % with 15 % VAT
    // give a discount of 20, a VAT of 27 and a net of 207, so the sum is 227, which is also 200
    // plus 27.
    f.sum = f.net + f.discount;
    return f;
}

// Any code other than 0 and 1 prints as electronic payment.
QString PayKindWord(int payKind) {
    if (payKind == 0) return QStringLiteral("نقدي");
    if (payKind == 1) return QStringLiteral("آجل");
    return QStringLiteral("الكتروني");
}

QString SaleTitleCaption(SalePrintTitle title) {
    if (title == SalePrintTitle::DeliveryNote) return QStringLiteral("إذن تسليم :");
    return kDesignTitle;
}

// The seller's name and VAT number are the company's present ones, while the day, time and amounts
// are those stored with the sale. The total is the net, which already includes the VAT.
TaxInvoiceQrFields SaleQrFields(const SalePrintInvoice& invoice) {
    TaxInvoiceQrFields f;
    const CompanySetup setup = readCompanySetup();
    f.seller = setup.company;
    f.vatNumber = setup.taxNo;
    f.date = invoice.date;
    f.time = invoice.time;
    f.total = invoice.net;
    f.vat = invoice.vat;
    return f;
}

QImage SaleQrPicture(const SalePrintInvoice& invoice) {
    // The standing invoice of the sale, as stored with the bytes signed; a standard one waits for
    // the authority's clearance to print its QR.
    const QVariant signedQr = db().scalar(QStringLiteral("SELECT Qr FROM EInvoice_Documents WHERE DocKind = 1 AND DocId = ? "
                                                         "AND TypeCode = 388 AND TypeName = '0200000' ORDER BY id DESC LIMIT 1"),
                                          {invoice.id});
    // After an edit the newest matching document is the one used. Where there is none, or its QR
    // is empty, the picture is made from the sale's own stored fields.
    if (!signedQr.isNull() && !signedQr.toString().isEmpty()) return MakeQrPicture(signedQr.toString());
    return MakeTaxInvoiceQr(SaleQrFields(invoice));
}

// The left joins keep lines whose product or maker has been deleted, so the printed lines still
// account for the whole total. Without withSerials the serials stay empty and their table is not
// read.
std::vector<SalePrintLine> ReadSaleLines(qint64 sellId, bool withSerials) {
    Query q = db().query(QStringLiteral(
        "SELECT c.Component_id, c.Price, c.Amount, c.TotalSum, c.addvaluetax, p.id, p.Product, m.Manuf "
        "FROM Components AS c LEFT JOIN Products AS p ON p.id = c.Component_id "
        "LEFT JOIN Manuf AS m ON m.id = p.Manuf_id WHERE c.SellComputer_id = ? ORDER BY c.rowid"));
    q.bind(1, sellId);
    std::vector<SalePrintLine> lines;
    while (q.next()) {
        SalePrintLine line;
        line.productId = q.toInt(0);
        line.price = q.toDouble(1);
        line.quantity = q.toDouble(2);
        line.total = q.toDouble(3);
        line.vat = q.toDouble(4);
        // Judged by the joined id and not by the name, because an existing product may have a null
        // name.
        line.productExists = !q.isNull(5);
        line.product = text(q, 6);
        line.maker = text(q, 7);
        lines.push_back(std::move(line));
    }
    if (withSerials) {
        // Only the serials still sold with this invoice (not the unnumbered units its lines took); two
        // lines of one product list the same serials.
        Query s = db().query(QStringLiteral(
            "SELECT serial FROM Serial_Table WHERE Sell_id = ? AND product_id = ? AND PicStatus = 1 AND serial <> '' "
            "ORDER BY id"));
        for (SalePrintLine& line : lines) {
            // The one prepared query is bound anew for each line.
            s.bindAll({sellId, line.productId});
            QStringList serials;
            while (s.next()) serials << text(s, 0);
            line.serials = serials.join(QStringLiteral(", "));
        }
    }
    return lines;
}

namespace {

// The columns the A4 and A5 printouts write into BillRPT.
const QStringList kSaleColumns{QStringLiteral("M"),          QStringLiteral("Product"),
                               QStringLiteral("Group"),      QStringLiteral("Manuf"),
                               QStringLiteral("Selling_Value"), QStringLiteral("Component_No"),
                               QStringLiteral("Component_Serial")};

// The seven values must follow the order of kSaleColumns, whose names do not tell the content: the
// unit price goes into Group, the line total into Selling_Value and the quantity into
// Component_No. The number in M counts the printed lines from 1.
std::vector<QVariantList> saleRows(const std::vector<SalePrintLine>& lines) {
    std::vector<QVariantList> rows;
    int m = 0;
    for (const SalePrintLine& line : lines) {
        // A line whose product is gone prints its number, quantity and total only.
        rows.push_back({++m, line.productExists ? QVariant(line.product) : QVariant(),
                        line.productExists ? QVariant(plain(line.price)) : QVariant(),
                        line.productExists && !line.maker.isNull() ? QVariant(line.maker) : QVariant(),
                        FormatAmount(line.total), line.quantity, line.serials});
    }
    return rows;
}

}  // namespace

namespace {

// Any paper other than A4 takes the second layout. Printing and the layout functions below both
// get the name here, so they cannot drift apart.
QString saleLayoutName(SalePaper paper) { return paper == SalePaper::A4 ? QStringLiteral("Sale1RPT") : QStringLiteral("Sale2RPT"); }

}  // namespace

Layout Sale1Layout() { return loadLayout(saleLayoutName(SalePaper::A4)); }
Layout Sale2Layout() { return loadLayout(saleLayoutName(SalePaper::A5)); }
Layout SaleLayout(SalePaper paper) { return loadLayout(saleLayoutName(paper)); }

namespace {

// The footer's figures, which add up as printed; the one VAT total of the invoice on every line
// that shows VAT. The rate and discount-rate labels and the text forms are each layout's own.
void fillAmounts(Layout& l, SalePaper paper, const SalePrintInvoice& inv) {
    // Every amount below comes from this one set of figures, so the net in words and the net in
    // digits cannot differ.
    const SaleFigures f = PrintedFigures(inv);
    const auto amount = [](Currency c) { return FormatAmount(c.toDouble()); };
    const std::optional<double> rate = inv.printedRate();
    // The A4 prints a rate on top as "15%" and a contained one as "15 %"; the A5 always "15 %".
    const bool spaced = paper == SalePaper::A5 || inv.pricesIncludeTax;
    // Set even when there is no rate, because the layout's own text would otherwise stand beside a
    // VAT typed as an amount.
    l.setCaption(QStringLiteral("TPerlbl"), !rate ? QString() : spaced ? rateText(*rate) : percentOf(*rate));
    l.setCaption(QStringLiteral("Totallbl"), amount(f.gross));
    l.setCaption(QStringLiteral("Tributelbl"), amount(f.vat));
    l.setCaption(QStringLiteral("Sumlbl"), amount(f.sum));
    l.setCaption(QStringLiteral("RPerlbl"), inv.rebatePercent ? percentOf(inv.rebate) : QString());
    l.setCaption(QStringLiteral("Rebatelbl"), amount(f.discount));
    l.setCaption(QStringLiteral("Purelbl"), amount(f.net));
    l.setCaption(QStringLiteral("Horoflbl"), AmountInWords(f.net.toDouble()));
    // A sale without lines leaves the layout's own caption untouched.
    if (inv.hasQuantity) l.setCaption(QStringLiteral("TotalProlbl"), plain(inv.quantity));
}

// Runs over a loaded layout and depends on its order: first the captions, then what the print
// window chose, then the estimate's overrides, which must come last to win over both. Captions and
// controls that only the A4 has are touched only under a4.
void fillSaleReport(Layout& l, SalePaper paper, const SalePrintInvoice& inv, const SalePrintOptions& options,
                    const SalePrintChoices& choices) {
    Database& database = db();
    const bool a4 = paper == SalePaper::A4;
    {
        Query q = database.query(QStringLiteral("SELECT Name, Address, VatNo FROM Customers WHERE id = ?"));
        q.bind(1, inv.customerId);
        // A sale whose customer is gone stops here instead of printing without a name. This
        // happens when the fill runs, after SaleInvoiceReport has already returned its package.
        if (!q.next()) throw ReportError(QStringLiteral("عميل الفاتورة رقم %1 لم يعد مسجلاً، اختر للفاتورة عميلاً مسجلاً واحفظها ثم أعد الطباعة")
                                               .arg(inv.number));
        l.setCaption(QStringLiteral("CustNamelbl"), QStringLiteral("العميل : ") + text(q, 0));
        if (a4) {
            l.setCaption(QStringLiteral("CustAddresslbl"), QStringLiteral("العنوان : ") + text(q, 1));
            l.setCaption(QStringLiteral("CustCitylbl"), QStringLiteral("الرقم الضريبي : ") + text(q, 2));
        } else {
            l.setCaption(QStringLiteral("CustAddresslbl"), QStringLiteral("العنوان :") + text(q, 1));
        }
    }
    l.setCaption(QStringLiteral("BillDatelbl"), inv.date.toString(QStringLiteral("yyyy/MM/dd")));
    if (a4) {
        Query q = database.query(QStringLiteral("SELECT Gurantee FROM Gurantee WHERE id = 1"));
        if (q.next()) l.setCaption(QStringLiteral("Guranteelbl"), text(q, 0));
    }
    // With no title chosen the layout keeps the title it was designed with.
    if (options.title != SalePrintTitle::Unchosen) l.setCaption(QStringLiteral("Label10"), SaleTitleCaption(options.title));
    // The printed invoice's own number, whatever the form shows now.
    l.setCaption(QStringLiteral("BillNolbl"), inv.number);
    if (a4) l.setCaption(QStringLiteral("Payedlbl"), QStringLiteral("طريقة الدفع : ") + PayKindWord(inv.payKind));

    fillAmounts(l, paper, inv);

    if (a4) {
        // An employee who is no longer found leaves the layout's caption as it is.
        if (const auto name = staffUserName(database, inv.employeeId)) l.setCaption(QStringLiteral("Userlbl"), *name);
    }

    l.setVisible(QStringLiteral("Label12"), choices.lineTotals);
    l.setVisible(QStringLiteral("Text1"), choices.lineTotals);
    l.setVisible(QStringLiteral("TaxNolbl"), choices.taxNumber);
    const QStringList notes{QStringLiteral("Note1lbl"), QStringLiteral("Note2lbl"), QStringLiteral("Note3lbl")};
    const QStringList comments{choices.comment1, choices.comment2, choices.comment3};
    for (int i = 0; i < 3; ++i) {
        l.setVisible(notes[i], choices.comments);
        // The number is put in before the comment is joined on, so a "%1" typed in a comment
        // prints as typed. The second comment starts with " 2 - ", and hidden notes are emptied as
        // well.
        l.setCaption(notes[i], choices.comments ? QStringLiteral(" %1 - ").arg(i + 1) + comments[i] : QString());
    }
    if (a4) l.setVisible(QStringLiteral("Shape1"), choices.comments);
    l.setVisible(QStringLiteral("Label10"), choices.number);
    l.setVisible(QStringLiteral("BillNolbl"), choices.number);

    // An estimate shows its heading even when the number was switched off and hides the number
    // even when it was switched on. On the A4 the payment kind is blanked too.
    if (inv.estimate) {
        l.setVisible(QStringLiteral("Label10"), true);
        l.setCaption(QStringLiteral("Label10"), kEstimateTitle);
        l.setVisible(QStringLiteral("BillNolbl"), false);
        if (a4) l.setCaption(QStringLiteral("Payedlbl"), QString());
    }

    const bool balance = options.printBalance;
    l.setVisible(QStringLiteral("Label27"), balance);
    l.setVisible(QStringLiteral("Balancelbl"), balance);
    // The balance is worked out at the moment of printing, so a reprint shows the customer's
    // present balance and not the one on the day of the sale. It is read only when asked for.
    if (balance) l.setCaption(QStringLiteral("Balancelbl"), CustomerBalance(inv.customerId).toString());

    // Built now from this invoice; no picture rather than an older invoice's.
    l.setPicture(QStringLiteral("Image2"), SaleQrPicture(inv));
    l.setPicture(QStringLiteral("Image3"), InvoiceBarcodePicture(inv.number));
    // The A4 shows them as the window says; the simplified tax invoice (A5) always carries them.
    l.setVisible(QStringLiteral("Image2"), choices.pictures || !a4);
    l.setVisible(QStringLiteral("Image3"), choices.pictures || !a4);
}

}  // namespace

// The header and lines are read here, so database errors from them reach the caller at once; the
// customer, balance and pictures are read only when the fill runs.
std::optional<ReportPrint> SaleInvoiceReport(qint64 sellId, SalePaper paper, const SalePrintOptions& options,
                                             const SalePrintChoices& choices) {
    const std::optional<SalePrintInvoice> invoice = ReadSalePrintInvoice(sellId);
    if (!invoice) return std::nullopt;
    ReportPrint print;
    print.scratchTable = QStringLiteral("BillRPT");
    print.columns = kSaleColumns;
    print.rows = saleRows(ReadSaleLines(sellId, true));
    print.user = false;  // the invoice's own user, set by the fill
    const SalePrintInvoice inv = *invoice;
    // Everything is captured by value because the fill runs after this function has returned, when
    // the caller's options and choices may be gone.
    print.fill = [inv, paper, options, choices](Layout& layout, const ReportRows&) {
        fillSaleReport(layout, paper, inv, options, choices);
    };
    return print;
}

// No id and an id without a sale both give NoRows, with no message from here. A database error
// while reading is logged with its statement, shown to the user and returned as Failed. A sale
// that exists but has no lines still goes on to printReport with an empty set of rows.
PrintOutcome PrintSaleInvoice(qint64 sellId, SalePaper paper, const SalePrintOptions& options,
                              const SalePrintChoices& choices) {
    if (sellId == 0) return PrintOutcome::NoRows;
    std::optional<ReportPrint> print;
    try {
        print = SaleInvoiceReport(sellId, paper, options, choices);
    } catch (const DbError& e) {
        qCWarning(lcSalePrint) << "reading invoice" << sellId << "failed:" << e.message() << e.sql();
        showError(e.message());
        return PrintOutcome::Failed;
    }
    if (!print) return PrintOutcome::NoRows;
    return printReport(saleLayoutName(paper), *print);
}

}  // namespace tirvex
