/*
 * Turns a stored return into a report and prints it. PrintReturn calls ReturnReport, which reads
 * the header and the lines at once and leaves a fill step in the report for the captions and
 * pictures. That step runs later, with its own copy of the header figures, and queries the party,
 * the user and the company setup at that time. The VAT amount printed is the stored one; the rate
 * beside it is shown only when recalculating the stored lines with it gives that same amount.
 */
#include "returns/ReturnPrint.h"

#include <QLoggingCategory>

#include "core/Amount.h"
#include "core/CompanySetup.h"
#include "database/Database.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "documents/LineMaths.h"
#include "documents/SaleQr.h"
#include "documents/VatRule.h"
#include "reports/LayoutFile.h"

Q_LOGGING_CATEGORY(lcReturnPrint, "tirvex.returns.print")

namespace tirvex {

using namespace reports;

namespace {

QString text(const Query& q, int column) { return q.isNull(column) ? QString() : q.toText(column); }

// The row values in ReturnReport follow this order, not the literal meaning of the names:
// Buying_Value carries the line's price and Component_No its quantity.
const QStringList kColumns = {QStringLiteral("M"), QStringLiteral("Product"), QStringLiteral("Buying_Value"),
                              QStringLiteral("Component_No"), QStringLiteral("TotalSum")};

// The header row as read once by ReturnReport. The fill step captures it by value, because it
// outlives the call that read it.
struct StoredReturn {
    QString number;
    qint64 partyId = 0;
    QDate date, payedDate;
    QTime time;
    double total = 0;
    double vat = 0;
    qint64 employeeId = 0;
};

}  // namespace

namespace {

// The box's rate when it is one and it charges, by the rule of every document over the stored
// lines, the VAT the return stored (on top of them or contained in them, whichever setting it was
// saved under).
std::optional<double> chargedRate(const ReturnVatBox& box, const std::vector<VatLine>& lines,
                                  const std::vector<bool>& marked, double storedVat) {
    // Without "%" the typed number is an amount of money, so there is no rate to show.
    if (!box.percent) return std::nullopt;
    // A stored return does not say whether its VAT was added or contained, so both are tried. A
    // marked line of 115.00 at 15 with 15.00 stored fails as added (17.25) and matches as
    // contained (15.00). Either match returns the same typed rate, so the order of the two rounds
    // does not matter.
    for (bool contained : {false, true}) {
        std::vector<VatLine> kinds = lines;
        // `marked` runs parallel to `lines`, so both must have one entry per stored line in the
        // same order.
        for (std::size_t i = 0; i < kinds.size(); ++i) kinds[i].kind = VatKindOf(marked[i], contained, false);
        // Both sides are compared as rounded money, since the stored VAT comes back from text as a
        // double and an exact comparison could miss an equal amount.
        if (ChargeVat(kinds, Currency(), true, box.typed, contained).vat == CentsAsShown(storedVat)) return box.typed;
    }
    return std::nullopt;
}

}  // namespace

std::optional<ReportPrint> ReturnReport(const ReturnVariant& v, qint64 id, bool pricesIncludeTax, const ReturnVatBox& box) {
    // Id 0 means no stored return; it gives the same empty result as an id whose row is not found.
    if (id == 0) return std::nullopt;
    StoredReturn r;
    {
        Query q = db().query(QStringLiteral("SELECT InvNo, Company_id, Date_of_Purchase, Date_of_Payed, PTime, TotalSum, "
                                            "CheckNo, Employee_ID FROM %1 WHERE id = ?").arg(v.header));
        q.bind(1, id);
        if (!q.next()) return std::nullopt;
        r.number = text(q, 0);
        r.partyId = q.toInt(1);
        // Only the first ten characters, yyyy-MM-dd, are parsed, so a time part behind the date
        // does no harm. A null column becomes an empty text and then an invalid date.
        r.date = QDate::fromString(text(q, 2).left(10), Qt::ISODate);
        r.payedDate = QDate::fromString(text(q, 3).left(10), Qt::ISODate);
        r.time = QTime::fromString(text(q, 4), QStringLiteral("HH:mm:ss"));
        r.total = q.toDouble(5);
        // The VAT of a return is kept as text in the column CheckNo; ReturnStore::save writes it
        // there.
        r.vat = ParseAmount(text(q, 6));
        r.employeeId = q.toInt(7);
    }
    ReportPrint print;
    print.scratchTable = QStringLiteral("PBillRPT");
    print.columns = kColumns;
    std::optional<double> rate;
    {
        // The left join keeps a line whose product row is gone: it prints without a name and its
        // missing ExpChk counts as not marked for VAT. Ordering by rowid gives the printed numbers
        // the stored order.
        Query q = db().query(QStringLiteral("SELECT p.Product, l.Price, l.Amount, l.TotalSum, p.ExpChk FROM %1 AS l LEFT JOIN "
                                            "Products AS p ON p.id = l.Component_id WHERE l.Comp_in_id = ? ORDER BY l.rowid")
                                 .arg(v.lines));
        q.bind(1, id);
        int m = 0;
        std::vector<VatLine> lines;
        std::vector<bool> marked;
        while (q.next()) {
            print.rows.push_back({++m, q.value(0), FormatAmount(q.toDouble(1)), q.value(2), q.value(3)});
            // The kind given here is only a starting value; chargedRate sets it anew for each line
            // in each of its rounds.
            lines.push_back({CentsAsShown(q.toDouble(3)), Currency(), LineVatKind::AddedOnTop});
            marked.push_back(!q.isNull(4) && q.toInt(4) == 1);
        }
        rate = chargedRate(box, lines, marked, r.vat);
    }
    print.user = false;
    // `v` is captured by reference while the report travels on to the printing code, so the
    // variant passed in must outlive the report. The two shared variants do; a local ReturnVariant
    // would not.
    print.fill = [r, &v, pricesIncludeTax, rate](Layout& layout, const ReportRows&) {
        Query q = db().query(QStringLiteral("SELECT Name, Address, City FROM %1 WHERE id = ?").arg(v.parties));
        q.bind(1, r.partyId);
        // A return whose party is gone is not printed: the error box says why.
        if (!q.next()) throw ReportError(v.sales ? QStringLiteral("عميل هذا المرتجع لم يعد مسجلاً")
                                                 : QStringLiteral("مورد هذا المرتجع لم يعد مسجلاً"));
        layout.setCaption(QStringLiteral("CustNamelbl"), (v.sales ? QStringLiteral("العميل : ") : QStringLiteral("المورد : ")) + text(q, 0));
        layout.setCaption(QStringLiteral("CustAddresslbl"), QStringLiteral("العنوان :") + text(q, 1));
        layout.setCaption(QStringLiteral("CustCitylbl"), QStringLiteral("المدينة :") + text(q, 2));
        layout.setCaption(QStringLiteral("BillDatelbl"), r.date.toString(QStringLiteral("yyyy/MM/dd")));
        layout.setCaption(QStringLiteral("Label10"),
                          v.sales ? QStringLiteral("مرتجع مبيعات رقم : ") : QStringLiteral("مرتجع مشتريات رقم : "));
        layout.setCaption(QStringLiteral("BillNolbl"), r.number);
        layout.setCaption(QStringLiteral("Totallbl"), FormatAmount(r.total));
        // One VAT: the stored amount, and beside it the rate typed, where one charged it.
        const QString subject = QStringLiteral(" مجموع الضريبة على الأصناف الخاضعة");
        // The rate appears only when chargedRate confirmed it: 15 adds " ( 15%)" to the caption,
        // otherwise the caption stands alone next to the stored amount.
        layout.setCaption(QStringLiteral("Label30"),
                          rate ? subject + QStringLiteral(" ( ") + LineMaths::plainText(*rate) + QStringLiteral("%)") : subject);
        layout.setCaption(QStringLiteral("lbl5"), FormatAmount(r.vat));
        layout.setVisible(QStringLiteral("Label29"), v.sales && pricesIncludeTax);
        if (!v.sales) layout.setVisible(QStringLiteral("Label17"), false);
        // User names are stored as typed: decoding them is the identity.
        if (const auto user = staffUserName(db(), r.employeeId)) layout.setCaption(QStringLiteral("Userlbl"), *user);
        // Only the sales return carries the two codes. If either picture cannot be drawn the step
        // throws, so the return is not printed with an empty place where a code belongs.
        if (v.sales) {
            const CompanySetup setup = readCompanySetup();
            TaxInvoiceQrFields f;
            f.seller = setup.company;
            f.vatNumber = setup.taxNo;
            f.date = r.payedDate;
            f.time = r.time;
            f.total = r.total;
            f.vat = r.vat;
            const QImage qr = MakeTaxInvoiceQr(f);
            if (qr.isNull()) throw ReportError(QStringLiteral("تعذر رسم رمز QR، حاول مرة أخرى"));
            layout.setPicture(QStringLiteral("Image2"), qr);
            const QImage bars = InvoiceBarcodePicture(r.number);
            if (bars.isNull()) throw ReportError(QStringLiteral("تعذر رسم باركود رقم المرتجع"));
            layout.setPicture(QStringLiteral("Image3"), bars);
        } else {
            // The layout is shared by both kinds, so the purchase return has to hide the code
            // pictures and these labels itself.
            for (const char* part : {"Image2", "Image3", "Label22", "Label27", "Label28", "Label33"})
                layout.setVisible(QLatin1String(part), false);
        }
    };
    return print;
}

// Maps the results of the reading step: a database error is logged, shown and reported as Failed,
// and an empty report becomes NoRows. The try covers reading only; the fill step is run later by
// the printing code, so its ReportError does not arrive here.
PrintOutcome PrintReturn(const ReturnVariant& v, qint64 id, bool pricesIncludeTax, const ReturnVatBox& box) {
    std::optional<ReportPrint> print;
    try {
        print = ReturnReport(v, id, pricesIncludeTax, box);
    } catch (const DbError& e) {
        qCWarning(lcReturnPrint) << "reading return" << id << "failed:" << e.message() << e.sql();
        showError(e.message());
        return PrintOutcome::Failed;
    }
    if (!print) return PrintOutcome::NoRows;
    return printReport(QStringLiteral("ReRPT"), *print);
}

}  // namespace tirvex
