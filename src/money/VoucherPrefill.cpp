/*
 * Opens a receipt or payment voucher already filled in from another document. A table holds one
 * rule per caller; PrefillFor applies the rule to the hand-over and yields either the values to
 * enter or nothing, and FillVoucher puts those values into the entry form, which is then shown
 * modally. Deciding touches no form, so the rules can be followed apart from the controls.
 */
#include "money/VoucherPrefill.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

#include "core/Amount.h"
#include "core/Forms.h"
#include "core/Session.h"
#include "money/VoucherFrm.h"

namespace tirvex {

namespace {

// OpenPrefilledVoucher comes here twice, once to fill and once to show, and depends on getting the
// same form both times.
VoucherFrm& voucherForm(VoucherBook book) {
    if (book == VoucherBook::Receipt) return forms().form<ReceFrm>();
    return forms().form<PayFrm>();
}

// NotOnCredit and PaidInCash test different flags: a sale paid electronically is not on credit and
// so passes the first, while the second needs paidInCash to be set.
enum class When { NotOnCredit, Always, PaidInCash, PaidTicked, NonZeroTotal };
// Where the amount is withheld, the prefill has none and FillVoucher leaves the amount box alone.
enum class WithAmount { Yes, OnlyOnCredit, No };
enum class Name { Party, Fixed, None };

// One row per caller: which voucher, when, and what it fills.
struct CallerRow {
    VoucherCaller caller;
    VoucherBook book;
    // Also the index of the entry chosen in the form's kind box, so the order of that box's
    // entries and these numbers must agree.
    int kind;
    When when;
    Name name;
    bool passesId;       // the caller hands over the party's id after the name
    bool setsPayKind;    // only the sales invoice
    WithAmount amount;
    QString detail;      // the detail, or its beginning
    bool detailNames;    // the detail ends in the hand-over's name
};

// Built on the first call and shared from then on. The rows are filled by position, so a field
// added to or moved in CallerRow has to be changed in each row too.
const std::vector<CallerRow>& callerRows() {
    using C = VoucherCaller;
    using B = VoucherBook;
    static const std::vector<CallerRow> rows = {
        {C::SaleNew, B::Receipt, 1, When::NotOnCredit, Name::Party, true, true, WithAmount::Yes, QStringLiteral("مبيعات"), false},
        {C::SaleEdit, B::Receipt, 1, When::Always, Name::Party, true, true, WithAmount::OnlyOnCredit, QStringLiteral("مبيعات"), false},
        {C::PurchaseNew, B::Payment, 2, When::PaidInCash, Name::Party, true, false, WithAmount::Yes, QStringLiteral("مشتريات"), false},
        {C::PurchaseEdit, B::Payment, 2, When::Always, Name::Party, true, false, WithAmount::OnlyOnCredit, QStringLiteral("مشتريات"), false},
        {C::SalesReturnNew, B::Payment, 1, When::PaidInCash, Name::Party, true, false, WithAmount::Yes, QStringLiteral("مرتجع مبيعات"), false},
        {C::SalesReturnEdit, B::Payment, 1, When::PaidInCash, Name::Party, true, false, WithAmount::No, QStringLiteral("مرتجع مبيعات"), false},
        {C::PurchaseReturnNew, B::Receipt, 2, When::PaidInCash, Name::Party, true, false, WithAmount::Yes, QStringLiteral("مرتجع مشتريات"), false},
        {C::PurchaseReturnEdit, B::Receipt, 2, When::PaidInCash, Name::Party, true, false, WithAmount::No, QStringLiteral("مرتجع مشتريات"), false},
        {C::RepairNew, B::Receipt, 1, When::PaidTicked, Name::Party, true, false, WithAmount::Yes, QStringLiteral("بطاقة صيانة"), false},
        {C::RepairEdit, B::Receipt, 1, When::PaidTicked, Name::Party, true, false, WithAmount::No, QStringLiteral("بطاقة صيانة"), false},
        {C::Salary, B::Payment, 3, When::NonZeroTotal, Name::Fixed, false, false, WithAmount::Yes, QStringLiteral("راتب "), true},
        {C::PartnerPayment, B::Payment, 5, When::Always, Name::None, false, false, WithAmount::Yes, QStringLiteral("صرف لحساب : "), true},
        {C::PartnerReceipt, B::Receipt, 5, When::Always, Name::None, false, false, WithAmount::Yes, QStringLiteral("قبض من حساب : "), true},
    };
    return rows;
}

}  // namespace

// The kind goes first, and its change handler runs before the party, pay kind, amount and detail
// are entered. Optional values that are absent are skipped; the detail is set in any case, even to
// an empty text.
void FillVoucher(const VoucherPrefill& p) {
    VoucherFrm& f = voucherForm(p.book);
    // Setting the entry runs the kind change, even when it is the entry already chosen.
    {
        // Without the block, a handler connected to the box could run on a changed index and then
        // again through the direct call below. The scope ends before that call, so signals are
        // back on for it.
        const QSignalBlocker block(f.Custkindtxt);
        f.Custkindtxt->setCurrentIndex(p.custKind);
    }
    f.Custkindtxt_Click();
    // The document's party by its id, not a namesake its name would match; shown without reading the list.
    if (p.partyId)
        f.showParty(*p.partyId, p.name.value_or(f.CustNametxt->currentText()));
    else if (p.name)
        f.CustNametxt->setEditText(*p.name);
    if (p.payKind) f.Paymenttxt->setCurrentIndex(*p.payKind);
    // Parsing and formatting again brings the handed-over text into the form's shape, such as 1500
    // to 1,500.00.
    if (p.amount) f.Amounttxt->setText(FormatAmount(ParseAmount(*p.amount)));
    f.Detailtxt->setPlainText(p.detail);
}

void OpenPrefilledVoucher(const VoucherPrefill& p) {
    FillVoucher(p);
    forms().show(&voucherForm(p.book), ShowMode::Modal);
}

// Returns nothing when the caller has no row or its condition fails. A sale on credit stops at
// NotOnCredit when new, yet passes when edited, as that row says Always.
std::optional<VoucherPrefill> PrefillFor(const DocumentHandOver& d) {
    const CallerRow* row = nullptr;
    // Runs to the end without a break, so a second row for the same caller would override the
    // first.
    for (const CallerRow& r : callerRows())
        if (r.caller == d.caller) row = &r;
    if (!row) return std::nullopt;
    switch (row->when) {
    case When::NotOnCredit: if (d.onCredit) return std::nullopt; break;
    case When::Always: break;
    case When::PaidInCash: if (!d.paidInCash) return std::nullopt; break;
    case When::PaidTicked: if (!d.paidTicked) return std::nullopt; break;
    // Compares the parsed number, so "0" and "0.00" both count as zero; a negative total passes.
    case When::NonZeroTotal: if (ParseAmount(d.total) == 0) return std::nullopt; break;
    }
    VoucherPrefill p;
    p.book = row->book;
    p.custKind = row->kind;
    switch (row->name) {
    case Name::Party: p.name = d.partyName; break;
    case Name::Fixed: p.name = QStringLiteral("راتب الموظفين"); break;
    case Name::None: break;
    }
    // Without an id, FillVoucher falls back to writing the name as plain text, if there is one.
    if (row->passesId) p.partyId = d.partyId;
    // A sale paid electronically is an electronic receipt; a cash or credit sale leaves cash.
    if (row->setsPayKind) p.payKind = d.electronic && !d.onCredit ? PayElectronic : PayCash;
    // Editing a sale of 250 fills in 250 if it is on credit and no amount otherwise; a new sale
    // that gets this far has it filled in.
    if (row->amount == WithAmount::Yes || (row->amount == WithAmount::OnlyOnCredit && d.onCredit)) p.amount = d.total;
    // For a salary the name box holds the fixed text, so the hand-over's name appears only here,
    // after the row's opening words and their trailing blank.
    p.detail = row->detailNames ? row->detail + d.partyName : row->detail;
    return p;
}

// When the rule yields nothing, no form opens and no message is shown; the caller gets no sign of
// it.
void OpenVoucherFor(const DocumentHandOver& document) {
    if (const std::optional<VoucherPrefill> p = PrefillFor(document)) OpenPrefilledVoucher(*p);
}

}  // namespace tirvex
