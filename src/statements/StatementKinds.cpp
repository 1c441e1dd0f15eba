/*
 * Describes the three kinds of account statement as data: which tables feed them, the side each
 * amount lands on, how the balance is reckoned, and the texts of windows and printouts. Each
 * description is built on the first call of its function, kept in a local static, and handed out
 * by const reference, so callers share one unchanging object. The combined kind is put together
 * from copies of the customer and supplier sources, found by their movement text. A change to a
 * source in either of those kinds therefore reaches the combined statement too, and a renamed
 * movement text must be renamed there as well.
 */
#include "statements/StatementKinds.h"

#include "parties/CustomerBalance.h"
#include "parties/SupplierBalance.h"

namespace tirvex {

namespace {

// Fills StatementSource by position, so the arguments of the braces must keep the order of the
// struct's fields; a field inserted in the middle would shift the texts after it without an error
// where the types agree. The movement text is Arabic and needs UTF-8, while table and column names
// are plain Latin-1. Leaving out `lines` and `linesKey` makes a document without item lines, as
// the repair cards are.
StatementSource document(const char* move, bool debit, const char* table, const char* party, const char* invNo,
                         const char* date, const char* time, const char* amount, const char* dayNo,
                         const char* lines = "", const char* linesKey = "") {
    return {QString::fromUtf8(move), debit, QString::fromLatin1(table), QString::fromLatin1(party),
            QString::fromLatin1(invNo), QString::fromLatin1(date), QString::fromLatin1(time),
            QString::fromLatin1(amount), QString::fromLatin1(dayNo), QStringLiteral("h.id"),
            QString::fromLatin1(lines), QString::fromLatin1(linesKey)};
}

// Names for the bare `debit` flag: true puts the amount on M, false on D.
constexpr bool kDebit = true;
constexpr bool kCredit = false;

// A party's payments ("سند صرف", credit) and receipts ("سند قبض", debit), the party of CustKind `custKind`.
std::array<StatementSource, 2> partyVouchers(int custKind) {
    // Customers and suppliers share the voucher tables and their ids can coincide, so the kind
    // must be tested along with the id. For kind 2 the condition becomes "h.CustKind = 2 AND
    // h.CustID = ?1"; arg() replaces %1 and leaves ?1 for the query's binding.
    const QString party = QStringLiteral("h.CustKind = %1 AND h.CustID = ?1").arg(custKind);
    return {VoucherSource(QStringLiteral("سند صرف"), kCredit, VoucherBook::Payment, party),
            VoucherSource(QStringLiteral("سند قبض"), kDebit, VoucherBook::Receipt, party)};
}

}  // namespace

// The book decides the table and the time column; the number, date, amount and day number columns
// have the same names in both books. No item lines are set, so a voucher gives movement rows
// alone. Its rows are ordered by rowid, where the documents above use h.id.
StatementSource VoucherSource(const QString& move, bool debit, VoucherBook book, const QString& party) {
    const VoucherTables& t = voucherTables(book);
    StatementSource s;
    s.move = move;
    s.debit = debit;
    s.table = t.vouchers;
    s.party = party;
    s.invNo = QStringLiteral("ReceNo");
    s.date = QStringLiteral("ReceDate");
    s.time = t.timeColumn;
    s.amount = QStringLiteral("Amount");
    s.dayNo = QStringLiteral("ReceDateNo");
    s.order = QStringLiteral("h.rowid");
    return s;
}

const StatementKind& CustomerStatementKind() {
    static const StatementKind kind = [] {
        StatementKind k;
        k.window = QStringLiteral("CustMoveFrm");
        k.caption = QStringLiteral("كشف حساب العملاء");
        k.partyTable = QStringLiteral("Customers");
        k.sources = {
            document("مبيعات", kCredit, "Sell_Computer", "h.CustomerId = ?1", "InvNo", "DateofSale", "STime",
                     "Pure_Amount", "DateofSaleNo", "Components", "SellComputer_id"),
            document("صيانة", kCredit, "Maint", "h.CustomerId = ?1", "InvNo", "ReceiveDate", "MTime", "Amount",
                     "ReceiveDateno"),
            // A sales return shows its record id, not its document number.
            document("مرتجع مبيعات", kDebit, "ReSComp_in", "h.Company_id = ?1", "id", "Date_of_Purchase", "PTime",
                     "TotalSum", "DateNo_of_Purchase", "ReSComp_in_data", "Comp_in_id"),
        };
        // The vouchers go in after the documents, which places payments and then receipts at the
        // end of the written order.
        for (const StatementSource& s : partyVouchers(1)) k.sources.push_back(s);
        // The second id belongs to the other side of a combined party; a plain customer has none,
        // so it is ignored here and in balanceBefore.
        k.balance = [](qint64 id, qint64) { return CustomerBalance(id); };
        k.balanceBefore = [](qint64 id, qint64, int day) { return CustomerBalanceBefore(id, day); };
        k.partyList = QStringLiteral("SELECT id, Name FROM Customers WHERE Active = 1 ORDER BY Name, id");
        k.pickerTag = QStringLiteral("CustMove");
        k.headings = {QStringLiteral("نوع الحركة"), QStringLiteral("مدين (مرتجع مبيعات - سند قبض)"),
                      QStringLiteral("دائن (مبيعات - سند صرف)"), QStringLiteral("الرصيد"),
                      QStringLiteral("فاتورة/ سند رقم"), QStringLiteral("التاريخ")};
        // Widths pair with the headings by position, so the two lists must be changed together.
        k.widths = {2500, 3300, 3000, 2000, 1700, 1700};
        k.summaryTitle = QStringLiteral("كشف حساب العميل / ");
        k.detailTitle = QStringLiteral("كشف حساب تفصيلي العميل / ");
        k.detailPreviewTitle = QStringLiteral("كشف حساب العملاء تفصيلي");
        k.detailNeedsLetterhead = true;
        return k;
    }();
    return kind;
}

const StatementKind& SupplierStatementKind() {
    static const StatementKind kind = [] {
        StatementKind k;
        k.window = QStringLiteral("MWMoveFrm");
        k.caption = QStringLiteral("كشف حساب الموردين");
        k.partyTable = QStringLiteral("Company");
        k.sources = {
            document("مشتريات", kDebit, "Comp_in", "h.Company_id = ?1", "InvNo", "Date_of_Purchase", "PTime",
                     "TotalSum", "DateNo_of_Purchase", "Comp_in_data", "Comp_in_id"),
            document("مرتجع مشتريات", kCredit, "ReComp_in", "h.Company_id = ?1", "InvNo", "Date_of_Purchase", "PTime",
                     "TotalSum", "DateNo_of_Purchase", "ReComp_in_data", "Comp_in_id"),
        };
        // Kind 2 selects the suppliers' vouchers. Payments stay credit and receipts debit, just as
        // for customers, while purchases are debit where sales are credit; that shared sense of
        // the sides lets the combined statement take both sets of sources without turning any
        // sign.
        for (const StatementSource& s : partyVouchers(2)) k.sources.push_back(s);
        k.balance = [](qint64 id, qint64) { return MWBalance(id); };
        k.balanceBefore = [](qint64 id, qint64, int day) { return MWBalanceBefore(id, day); };
        // Every supplier, in the order they were added.
        k.partyList = QStringLiteral("SELECT id, Name FROM Company ORDER BY id");
        k.pickerTag = QStringLiteral("CustMove");
        k.headings = {QStringLiteral("الحركة"), QStringLiteral("مدين"), QStringLiteral("دائن"),
                      QStringLiteral("الرصيد"), QStringLiteral("فاتورة/ سند رقم"), QStringLiteral("التاريخ")};
        k.widths = {2500, 1500, 1500, 1500, 1500, 1700};
        k.summaryTitle = QStringLiteral("كشف حساب المورد / ");
        k.detailTitle = QStringLiteral("كشف حساب تفصيلي المورد / ");
        k.detailPreviewTitle = QStringLiteral("كشف حساب الموردين تفصيلي");
        k.detailNeedsLetterhead = false;
        return k;
    }();
    return kind;
}

const StatementKind& CombinedStatementKind() {
    static const StatementKind kind = [] {
        StatementKind k;
        k.window = QStringLiteral("CustMWMovefrm");
        k.caption = QStringLiteral("كشف حساب مجمع - عميل/ مورد");
        k.partyTable = QStringLiteral("Customers");
        // Each side's sources as its own statement writes them, customer side first.
        const auto of = [](const StatementKind& from, const QString& move, bool otherSide) {
            // The loop variable is a copy, so marking the other side here leaves the shared
            // customer and supplier kinds untouched.
            for (StatementSource s : from.sources)
                if (s.move == move) {
                    s.otherSide = otherSide;
                    return s;
                }
            // qFatal ends the program, so a movement text that matches no source shows up the
            // first time this kind is asked for, rather than as a statement lacking some
            // movements.
            qFatal("no statement source %s", qPrintable(move));
        };
        // These calls build the two single kinds if nothing has asked for them yet. Neither of
        // them may call back into this function, or its static would be entered again while still
        // being initialised.
        const StatementKind& customer = CustomerStatementKind();
        const StatementKind& supplier = SupplierStatementKind();
        StatementSource sales = of(customer, QStringLiteral("مبيعات"), false);
        StatementSource salesReturns = of(customer, QStringLiteral("مرتجع مبيعات"), false);
        StatementSource cards = of(customer, QStringLiteral("صيانة"), false);
        // The flags must be set before the list below is made, because the list takes copies of
        // these sources.
        sales.keepsIds = salesReturns.keepsIds = true;
        // The summary build lists no repair card; the balance counts them all the same.
        cards.detailedOnly = true;
        // Both sides have vouchers with the same two movement texts; otherSide is what tells a
        // supplier's payment from a customer's, and with it which party id is bound.
        k.sources = {sales,
                     salesReturns,
                     cards,
                     of(customer, QStringLiteral("سند صرف"), false),
                     of(customer, QStringLiteral("سند قبض"), false),
                     of(supplier, QStringLiteral("مشتريات"), true),
                     of(supplier, QStringLiteral("مرتجع مشتريات"), true),
                     of(supplier, QStringLiteral("سند صرف"), true),
                     of(supplier, QStringLiteral("سند قبض"), true)};
        // Two rows, one for each master table, take the place of the single default opening row.
        k.openings = {{QStringLiteral("رصيد أول المدة(عميل)"), QStringLiteral("Customers"), false},
                      {QStringLiteral("رصيد أول المدة(مورد)"), QStringLiteral("Company"), true}};
        // Each side as its own balance counts it; no third copy of the sums.
        k.balance = [](qint64 customer, qint64 supplier) { return CustomerBalance(customer) + MWBalance(supplier); };
        // The ids come in the order customer, supplier. A customer balance of 300 and a supplier
        // balance of -120 before the day give 180.
        k.balanceBefore = [](qint64 customer, qint64 supplier, int day) {
            return CustomerBalanceBefore(customer, day) + MWBalanceBefore(supplier, day);
        };
        // One entry for each customer and supplier pair of one name.
        k.partyList = QStringLiteral("SELECT Customers.id, Customers.Name FROM Customers INNER JOIN Company "
                                     "ON Customers.Name = Company.Name ORDER BY Customers.Name ASC");
        k.pickerTag = QStringLiteral("CustMove");
        k.headings = {QStringLiteral("نوع الحركة"), QStringLiteral("مدين (مشتريات-م.مبيعات-سند قبض)"),
                      QStringLiteral("دائن (مبيعات-م.مشتريات-سند صرف)"), QStringLiteral("الرصيد"),
                      QStringLiteral("فاتورة/ سند رقم"), QStringLiteral("التاريخ")};
        k.widths = {2500, 3300, 3000, 2000, 1700, 1700};
        k.summaryTitle = QStringLiteral("كشف حساب العميل*مورد / ");
        k.detailTitle = QStringLiteral("كشف حساب تفصيلي العميل / ");
        k.detailPreviewTitle = k.caption;
        k.detailNeedsLetterhead = true;
        return k;
    }();
    return kind;
}

}  // namespace tirvex
