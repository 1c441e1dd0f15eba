#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "money/VoucherStore.h"

namespace tirvex {

// A new voucher filled by the form that saved a document, in the order the form needs: the kind
// (which rebuilds the names), the name (which the list matches), the id, the pay kind, the amount,
// the detail; then the voucher form is shown modally. Dates, number and bank keep their load values.
struct VoucherPrefill {
    VoucherBook book = VoucherBook::Receipt;
    int custKind = 0;
    std::optional<QString> name;     // none: the name stays as the kind change left it
    std::optional<qint64> partyId;   // written after the name, so it holds with any name
    std::optional<int> payKind;
    std::optional<QString> amount;   // the caller's total; shown as "#,##0.00"
    QString detail;
};

// Fills the voucher form (loading it when closed) and shows it modally; returns once it closed.
void OpenPrefilledVoucher(const VoucherPrefill& prefill);
// The same steps without showing the form (the show is the last step).
void FillVoucher(const VoucherPrefill& prefill);

// The document forms that open a voucher after their save.
enum class VoucherCaller {
    SaleNew, SaleEdit,                      // SellComputerFrm
    PurchaseNew, PurchaseEdit,              // CompinFrm
    SalesReturnNew, SalesReturnEdit,        // ReSalesFrm
    PurchaseReturnNew, PurchaseReturnEdit,  // RePurchaseFrm
    RepairNew, RepairEdit,                  // MaintFrm
    Salary,                                 // PaymentsFrm
    PartnerPayment, PartnerReceipt,         // AccountsysFrm, options 1 and 2
};

// What a caller knows of its saved document.
struct DocumentHandOver {
    VoucherCaller caller = VoucherCaller::SaleNew;
    QString partyName;        // customer, supplier; the employee for a salary; the account for a partner
    qint64 partyId = 0;       // for the callers that hold the party's id
    bool onCredit = false;    // sales and purchases
    bool electronic = false;  // a sale paid electronically
    bool paidInCash = false;  // purchases and returns
    bool paidTicked = false;  // a repair card's paid box
    QString total;            // the document's total as the caller shows it
};

// The voucher a caller opens, or none when its document needs none (a sale on credit...).
std::optional<VoucherPrefill> PrefillFor(const DocumentHandOver& document);

// What a caller's save runs: opens the voucher its document needs, if any.
void OpenVoucherFor(const DocumentHandOver& document);

}  // namespace tirvex
