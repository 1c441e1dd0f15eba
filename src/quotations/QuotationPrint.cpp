/*
 * Prints a stored quotation by its id on the sales layout. PrintQuotation has QuotationReport read
 * the header, the customer and the lines, work out the figures and return a ReportPrint, whose
 * fill callback sets the captions. That callback holds copies of the header, customer and figures,
 * but queries the guarantee text and the employee's name when it runs. A missing header or a
 * quotation without lines ends as NoRows, while a missing customer throws and ends as Failed.
 */
#include "quotations/QuotationPrint.h"

#include <QLoggingCategory>

#include "core/Guarded.h"
#include "core/Amount.h"
#include "core/ArabicWords.h"
#include "database/Database.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "documents/InvoiceTotals.h"
#include "documents/LineMaths.h"
#include "sales/SalePrint.h"

Q_LOGGING_CATEGORY(lcQuotationPrint, "tirvex.quotations.print")

namespace tirvex {

using namespace reports;

namespace {

QString text(const Query& q, int column) { return q.isNull(column) ? QString() : q.toText(column); }
QString amountText(Currency c) { return FormatAmount(c.toDouble()); }

// The order must match the values pushed for each row in QuotationReport: running number, product
// name, unit price (under Group), maker, line total (under Selling_Value) and the line's Amount
// (under Component_No).
const QStringList kColumns{QStringLiteral("M"),    QStringLiteral("Product"),       QStringLiteral("Group"),
                           QStringLiteral("Manuf"), QStringLiteral("Selling_Value"), QStringLiteral("Component_No")};

struct PrintHeader {
    QuotationHeader header;
    QString dateText;
    // Kept as a QVariant so that a null can still be told from 0 when the payment date is
    // captioned.
    QVariant payed;
    QString payedDate;
    qint64 employeeId = 0;
};

// Columns are read by position, so a change to the SELECT list must be carried into the indexes
// below. Gives nullopt when no row has this id.
std::optional<PrintHeader> readHeader(Database& db, qint64 id) {
    Query q = db.query(QStringLiteral(
        "SELECT InvNo, DateofSale, CustomerId, Amount, Rebate_Chk, Rebate, Tribute_Chk, Tribute, Pure_Amount, Payed, "
        "DateofPayed, Employee_Name FROM QSell_Computer WHERE id = ?"));
    q.bind(1, id);
    if (!q.next()) return std::nullopt;
    PrintHeader p;
    QuotationHeader& h = p.header;
    h.number = text(q, 0);
    // Only the first ten characters are parsed, so a stored "2024-03-05 00:00:00" reads as
    // 2024-03-05.
    h.date = QDate::fromString(text(q, 1).left(10), Qt::ISODate);
    h.customerId = q.toInt(2);
    h.amount = q.toDouble(3);
    h.rebatePercent = q.toInt(4) == 1;
    h.rebate = q.toDouble(5);
    h.tributePercent = q.toInt(6) == 1;
    h.tribute = q.toDouble(7);
    h.net = q.toDouble(8);
    p.payed = q.value(9);
    p.payedDate = text(q, 10);
    p.employeeId = q.toInt(11);
    return p;
}

// Turns a stored "2024-03-05" into "2024/03/05"; an empty or unreadable date gives an empty
// string.
QString dayText(const QString& stored) {
    const QDate d = QDate::fromString(stored.left(10), Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("yyyy/MM/dd")) : QString();
}

}  // namespace

// Gross, discount and VAT are worked out again from the lines and the header's settings, while the
// net is the stored one and the sum is derived from it.
QuotationFigures PrintedQuotationFigures(const QuotationHeader& h, const std::vector<TotalsLine>& lines,
                                         bool pricesIncludeTax) {
    QuotationFigures f;
    // Each line goes through CentsAsShown before it is added, so the gross adds up the line
    // amounts as shown.
    for (const TotalsLine& line : lines) f.gross += CentsAsShown(ParseAmount(line.total));
    // Without lines the header's stored amount stands in for the gross. QuotationReport returns
    // before calling this when there are none.
    if (lines.empty()) f.gross = CentsAsShown(h.amount);
    // With a gross of 200 and a rebate of 10, the percent flag gives a discount of 20; without it
    // the discount is 10.
    f.discount = CentsAsShown(h.rebatePercent ? f.gross.toDouble() * h.rebate / 100 : h.rebate);
    // The quotation form's own totals over the stored lines and boxes give the VAT it quoted.
    InvoiceTotals totals(InvoiceTotals::NetRule::Quotation);
    totals.setPricesIncludeTax(pricesIncludeTax);
    totals.setLines(lines);
    totals.setRebatePercent(h.rebatePercent);
    totals.setRebate(LineMaths::plainText(h.rebate));
    totals.setTributePercent(h.tributePercent);
    totals.setTribute(LineMaths::plainText(h.tribute));
    for (Currency share : totals.lineVats()) f.addition += share;
    f.net = CentsAsShown(h.net);
    // Worked back from the net so that sum less discount always gives the printed net: a net of
    // 207 and a discount of 20 make 227.
    f.sum = f.net + f.discount;
    return f;
}

std::optional<ReportPrint> QuotationReport(qint64 id) {
    Database& database = db();
    const std::optional<PrintHeader> read = readHeader(database, id);
    if (!read) return std::nullopt;
    const PrintHeader p = *read;

    struct Customer {
        QString name, address, city;
    } customer;
    {
        Query q = database.query(QStringLiteral("SELECT Name, Address, City FROM Customers WHERE id = ?"));
        q.bind(1, p.header.customerId);
        // The captions need the customer's details, so a deleted customer stops the report with an
        // error that names the quotation's number.
        if (!q.next())
            throw ReportError(QStringLiteral("عميل عرض الأسعار رقم %1 لم يعد مسجلاً").arg(p.header.number));
        customer = {text(q, 0), text(q, 1), text(q, 2)};
    }

    ReportPrint print;
    print.scratchTable = QStringLiteral("BillRPT");
    print.columns = kColumns;
    // Read at print time, not from the quotation's row. It affects only the VAT figure, since the
    // net comes from the header.
    const bool pricesIncludeTax = ReadPricesIncludeTax();
    std::vector<TotalsLine> vatLines;
    {
        // The lines as stored, with their product and maker where those still exist.
        Query q = database.query(QStringLiteral(
            "SELECT p.id, p.Product, m.Manuf, c.Price, c.TotalSum, c.Amount, p.ExpChk FROM QComponents c "
            "LEFT JOIN Products p ON p.id = c.Component_id LEFT JOIN Manuf m ON m.id = p.Manuf_id "
            "WHERE c.SellComputer_id = ? ORDER BY c.rowid"));
        q.bind(1, id);
        int m = 0;
        while (q.next()) {
            const bool product = !q.isNull(0);
            // The LEFT JOIN leaves p.id null for a deleted product. Its row still prints with
            // number, line total and amount, but without name, price and maker.
            print.rows.push_back({++m, product ? q.value(1) : QVariant(),
                                  product ? QVariant(LineMaths::plainText(q.toDouble(3))) : QVariant(),
                                  product ? q.value(2) : QVariant(), FormatAmount(q.toDouble(4)), q.value(5)});
            // A deleted product, or one whose ExpChk is null, counts as unmarked in the VAT
            // calculation.
            const bool marked = product && !q.isNull(6) && q.toInt(6) == 1;
            vatLines.push_back({FormatAmount(q.toDouble(4)), QStringLiteral("0"), QStringLiteral("0"), marked});
        }
    }
    if (print.rows.empty()) return std::nullopt;
    print.user = false;
    const QuotationFigures f = PrintedQuotationFigures(p.header, vatLines, pricesIncludeTax);
    // Everything is captured by value because the callback is returned inside the ReportPrint and
    // outlives this function's locals.
    print.fill = [p, customer, f](Layout& l, const ReportRows&) {
        const QuotationHeader& h = p.header;
        l.setCaption(QStringLiteral("CustNamelbl"), QStringLiteral("العميل : ") + customer.name);
        l.setCaption(QStringLiteral("CustAddresslbl"), QStringLiteral("العنوان :") + customer.address);
        l.setCaption(QStringLiteral("CustCitylbl"), QStringLiteral("المدينة :") + customer.city);
        l.setCaption(QStringLiteral("BillDatelbl"), h.date.toString(QStringLiteral("yyyy/MM/dd")));
        {
            Query q = db().query(QStringLiteral("SELECT Gurantee FROM Gurantee WHERE id = 1"));
            if (q.next()) l.setCaption(QStringLiteral("Guranteelbl"), text(q, 0));
        }
        l.setCaption(QStringLiteral("BillNolbl"), h.number);
        // A null counts as paid, so the payment date is captioned only when a stored value other
        // than 1 says otherwise.
        const bool payed = p.payed.isNull() || p.payed.toInt() == 1;
        l.setCaption(QStringLiteral("Payedlbl"), payed ? QString() : QStringLiteral("تاريخ الدفع : ") + dayText(p.payedDate));

        l.setCaption(QStringLiteral("Totallbl"), amountText(f.gross));
        // The rate is shown only when the tribute is a percentage; for a fixed amount the caption
        // is emptied.
        l.setCaption(QStringLiteral("TPerlbl"), h.tributePercent ? LineMaths::plainText(h.tribute) + u'%' : QString());
        l.setCaption(QStringLiteral("Tributelbl"), amountText(f.addition));
        l.setCaption(QStringLiteral("Sumlbl"), amountText(f.sum));
        l.setCaption(QStringLiteral("RPerlbl"), h.rebatePercent ? LineMaths::plainText(h.rebate) + u'%' : QString());
        l.setCaption(QStringLiteral("Rebatelbl"), amountText(f.discount));
        l.setCaption(QStringLiteral("Purelbl"), amountText(f.net));
        l.setCaption(QStringLiteral("Horoflbl"), AmountInWords(f.net.toDouble()));
        if (const auto name = staffUserName(db(), p.employeeId)) l.setCaption(QStringLiteral("Userlbl"), *name);

        l.setVisible(QStringLiteral("Text7"), false);
        l.setVisible(QStringLiteral("TaxNolbl"), false);
        l.setVisible(QStringLiteral("Label10"), true);
        l.setVisible(QStringLiteral("BillNolbl"), true);
        l.setVisible(QStringLiteral("Shape1"), false);
        for (const char* note : {"Note1lbl", "Note2lbl", "Note3lbl"}) {
            l.setVisible(QLatin1String(note), false);
            l.setCaption(QLatin1String(note), QString());
        }
        // A quotation carries no tax picture, barcode or balance.
        for (const char* none : {"Image2", "Image3", "Label27", "Balancelbl"})
            if (l.has(QLatin1String(none))) l.setVisible(QLatin1String(none), false);
        l.setCaption(QStringLiteral("Label10"), QStringLiteral("عرض سعر رقم:"));
        // The preview is titled after the document it shows, not the sales invoice whose layout it borrows.
        l.title = QStringLiteral("عرض سعر رقم: ") + h.number;
    };
    return print;
}

PrintOutcome PrintQuotation(qint64 id) {
    // An id of 0 is a new quotation that has not been stored, so there is nothing to read.
    if (id == 0) return PrintOutcome::NoRows;
    std::optional<ReportPrint> print;
    // Only the reading is covered here: both kinds of error are logged, shown to the user and
    // returned as Failed. Printing starts after the block and gives its own outcome.
    try {
        print = QuotationReport(id);
    } catch (const DbError& e) {
        qCWarning(lcQuotationPrint) << "reading quotation" << id << "failed:" << e.message() << e.sql();
        showError(e.message());
        return PrintOutcome::Failed;
    } catch (const ReportError& e) {
        qCWarning(lcQuotationPrint) << "reading quotation" << id << "failed:" << e.message();
        showError(failureDescription(e));
        return PrintOutcome::Failed;
    }
    if (!print) return PrintOutcome::NoRows;
    return printReport(Sale1Layout(), *print);
}

}  // namespace tirvex
