#pragma once

#include <QString>

#include "core/Platform.h"

namespace tirvex {
class Database;
}

namespace tirvex::bench {

// Answers every box at once, so an operation's messages do not wait for a person.
class QuietPlatform : public Platform {
public:
    explicit QuietPlatform(MsgAnswer questions = MsgAnswer::Ok) : questions_(questions) {}
    MsgAnswer message(const QString&, const QString&, MsgIcon, MsgButtons buttons) override {
        return buttons == MsgButtons::Ok ? MsgAnswer::Ok : questions_;
    }
    QString saveFileName(const FileDialogRequest&) override { return {}; }
    QString openFileName(const FileDialogRequest&) override { return {}; }
    QString folderName(const FileDialogRequest&) override { return {}; }
    bool openUrl(const QUrl&) override { return true; }
    void printPreview(QPrinter&, const std::function<void(QPrinter*)>&) override {}
    QDateTime now() override { return QDateTime::currentDateTime(); }
    void setBusy(bool) override {}
    void exitProgram(int) override {}
    void beep() override {}

private:
    MsgAnswer questions_;
};

// How large a shop to make.
struct ShopSize {
    int groups = 40;
    int suppliers = 300;
    int products = 50000;
    int customers = 5000;
    int salesInvoices = 60000;  // about five years of a busy shop
    int linesPerInvoice = 4;
    int purchases = 8000;
    int linesPerPurchase = 6;
    int receipts = 20000;
    // Sellers the invoices are spread over (the administrator is the first).
    int staff = 1;
    // Of the credit invoices, the share in percent left unpaid, with a credit period of 30 to 360 days.
    int unpaidCreditPercent = 0;
    int salesReturns = 0;
    // Of the purchases, the share in percent bought on credit and left unpaid, with a payment
    // period of 30 to 360 days.
    int unpaidPurchasePercent = 0;
    // Branch stores with stock rows (SProducts) for every product in two of them, and serial rows
    // of received units spread over the purchases; none unless a benchmark asks for them.
    int stores = 0;
    int serialRows = 0;
    // Price quotations spread over the same five years, with their lines; none unless asked for.
    int quotations = 0;
    int linesPerQuotation = 4;
    // Repair cards over the five years, on device types with their models; none unless asked for.
    int repairCards = 0;
    int deviceTypes = 12;
    int modelsPerType = 8;
    // Returns to suppliers over the five years, and the item lines of each return of either kind;
    // none unless a benchmark asks for them.
    int purchaseReturns = 0;
    int linesPerReturn = 0;
    unsigned seed = 20261215;
};

// Fills an installed database with a large shop's masters, documents and their lines,
// using the tables' real columns. Everything runs in one transaction.
void generateShop(Database& db, const ShopSize& size);

// Installs a fresh program folder at `folder` (administrator admin/admin) and fills it.
// Returns the path of the database.
QString makeShopFolder(const QString& folder, const ShopSize& size);

// A shop's banks and the vouchers that move them: `banks` banks "بنك 1" … (ids from 1), and
// `vouchersPerBook` receipts and as many payments over 2021 to 2025 for every party kind and pay
// kind, naming the other banks or the cash drawer's placeholder. Bank 1 is the busy one: its own
// `busyBankVouchers`, half of them of other parties naming it, all in 2025, and no other voucher
// touches it, so its statement stays the same size as the books grow. One transaction.
struct BankBooks {
    int banks = 20;
    int vouchersPerBook = 300000;
    int busyBankVouchers = 20000;
    unsigned seed = 57;
};
void generateBankVouchers(Database& db, const BankBooks& books);
// Partners' accounts with their vouchers: `accounts` AccountsName rows and `perBook` receipts and
// as many payments over six years from 2021-01-01, of which `partnerPercent` in a hundred are of
// party kind 5 spread over the accounts and the rest a customer's (kind 1). Numbers start with
// "P", so they never meet the shop's own. One transaction; returns the first account's id.
qint64 generatePartnerVouchers(Database& db, int accounts, int perBook, int partnerPercent, unsigned seed = 20261216);

}  // namespace tirvex::bench

namespace tirvex::bench {

// The money side of a shop over the same five years, for the financial analyses: payment vouchers
// of every party kind (expense items, salaries, suppliers, customers, banks), revenue receipts,
// purchase returns with their VAT, banks with opening balances and cheques both ways, and the
// cash drawer's opening row. Its own random draws, so the documents of generateShop stay as they are.
struct LedgerSize {
    int payments = 20000;
    int revenueReceipts = 3000;
    int purchaseReturns = 1000;
    int banks = 5;
    int cheques = 2000;
    int customers = 5000;  // the ids vouchers of customers draw from
    int suppliers = 300;
    unsigned seed = 63;
};
void addLedger(Database& db, const LedgerSize& size);

}  // namespace tirvex::bench
