#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/Currency.h"
#include "documents/DocumentSnapshot.h"
#include "documents/InvoiceTotals.h"
#include "money/VoucherPrefill.h"

namespace tirvex {

// One purchase line as the save stores it, read once from the grid and the working serial list.
struct PurchaseLine {
    qint64 productId = 0;
    QString product;       // the name the line shows
    double quantity = 0;   // "الكمية"
    Currency price;        // "السعر"
    Currency cost;         // "مصاريف الشراء": the line's share of the expenses
    Currency total;        // "الإجمالي": quantity x price
    // One entry per unit of the line, in the order written: its serial, empty when none was typed.
    QStringList units;
};

// The header boxes of the purchase form, as the save stores them.
struct PurchaseHeader {
    qint64 supplierId = 0;
    QString supplierName;        // for the payment voucher
    qint64 branchId = 0;         // destination: 0 the sales hall, else the store's Branches.id
    QDate date;                  // DTPurchase
    PayKind payKind = PayKind::Cash;  // Paymenttxt: cash or credit
    double creditDays = 0;       // PPtxt, stored whatever the term
    bool payed = false;          // PayedChk "تم"
    QDate payedDate;             // DTPayed
    double vat = 0;              // Remtxt: the VAT amount, unrounded
    Currency total;              // Totallbl: the lines' totals plus the VAT
    // The cheque panel (never shown on this form; an import may fill it).
    QString chequeNo;            // Numbertxt
    QString bank;                // Banktxt
    QDate chequeDue;             // DTCheck
};

// Everything one press of the save button stores.
struct PurchaseInvoice {
    PurchaseHeader header;
    std::vector<PurchaseLine> lines;  // grid rows 1 to the last, in grid order
    // The serials a transfer file gave that still stand as it gave them: taken as stored (DocumentUnits).
    QStringList storedSerials;
    qint64 editId = 0;                // 0 a new purchase; else the purchase the form edits
    qint64 staffId = 0;               // CurrentStaffId: the rights and Employee_ID

    bool isNew() const { return editId == 0; }
};

enum class PurchaseSaveOutcome {
    Saved,          // a new purchase was stored
    Edited,         // the opened purchase was rewritten
    NothingToSave,  // no line: nothing written, the closing step runs
    Refused,        // a right, a missing purchase, a duplicate serial or an amount out of range: nothing written
    Failed,         // an engine error: nothing written, its message shown
};

struct PurchaseSaveResult {
    PurchaseSaveOutcome outcome = PurchaseSaveOutcome::Failed;
    qint64 purchaseId = 0;
    QString number;             // InvNo, for ReceNotxt
    DocumentSnapshot snapshot;  // the purchase as now stored: what its next edit or delete gives back
    QString error;
    // The payment voucher the form opens once the purchase is stored; none for a new credit purchase.
    std::optional<DocumentHandOver> voucher;

    bool stored() const { return outcome == PurchaseSaveOutcome::Saved || outcome == PurchaseSaveOutcome::Edited; }
    bool closingStepRuns() const { return stored() || outcome == PurchaseSaveOutcome::NothingToSave; }
};

// A stored purchase as the form shows it when it opens it.
struct PurchaseOpenLine {
    qint64 productId = 0;
    QString product;
    QString quantity;  // as stored
    double amount = 0;
    double price = 0, cost = 0, total = 0;
    QStringList serials;  // the units the register gives this line, in register order
};

struct PurchaseOpenResult {
    bool ok = false;            // false: a read failed (its message was shown); nothing of it is shown
    QString error;
    bool headerFound = false;
    QString number;
    QString userLine;           // "تم اضافة الفاتورة بواسطة المستخدم : ..." or empty
    bool supplierFound = false;
    qint64 supplierId = 0;
    QString supplierName;
    qint64 branchId = 0;
    bool storeFound = false;
    QString storeName;
    QDate date;
    int payKind = 0;
    double creditDays = 0;
    bool payed = false;
    QDate payedDate;
    double total = 0;           // TotalSum
    QString vat;                // CheckNo as stored
    std::vector<PurchaseOpenLine> lines;
    DocumentSnapshot snapshot;  // the lines as stored, with the header's destination
};

enum class PurchaseDeleteOutcome { Deleted, Cancelled, Refused, Failed };

}  // namespace tirvex
