#pragma once

#include <QString>
#include <functional>

namespace tirvex {

// Services the document forms need from modules built after them (vouchers, lists, returns).
// The program wires them at start; a test wires what it drives, or records the calls.

// What the sales save hands to the receipt voucher.
struct SaleReceiptRequest {
    bool newInvoice = true;
    bool onCredit = false;
    bool electronic = false;
    QString customer;
    QString netTotal;
};

using SaleReceiptOpener = std::function<void(const SaleReceiptRequest&)>;
void SetSaleReceiptOpener(SaleReceiptOpener opener);
// Runs the wired opener; nothing happens when none is wired.
void OpenSaleReceiptFor(const SaleReceiptRequest& request);

}  // namespace tirvex
