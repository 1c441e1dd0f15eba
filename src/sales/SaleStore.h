#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "documents/DocumentSnapshot.h"
#include "money/VoucherPrefill.h"
#include "sales/SaleInvoice.h"

namespace tirvex {

class Database;

// The sales form's messages, as the user sees them.
inline const QString kChooseCustomerText = QStringLiteral("من فضلك قم باختيار العميل");
inline const QString kSaleSavedText = QStringLiteral("تم حفظ البيانات");
inline const QString kSaleEditedText = QStringLiteral("تم تعديل البيانات");
inline const QString kSaleReceiptDetail = QStringLiteral("مبيعات");

enum class SaleSaveOutcome {
    Saved,          // a new invoice was stored
    Edited,         // the loaded invoice was rewritten
    NothingToSave,  // no line: nothing written, yet the closing steps ran (draft emptied)
    NoCustomer,     // refused before anything: no customer chosen
    Refused,        // no right; nothing written, draft kept
    Failed,         // an error: nothing written, the error shown; the form keeps what was typed
};

struct SaleSaveResult {
    SaleSaveOutcome outcome = SaleSaveOutcome::Failed;
    qint64 invoiceId = 0;  // the stored invoice: CurrentSellId and PrintSellId
    QString number;        // its seven-digit number, for ReceNotxt
    // The lines as now stored: the form switches to editing the invoice with it, so a further
    // Save rewrites this invoice and gives back exactly these quantities.
    DocumentSnapshot snapshot;
    bool repairLinked = false;  // the repair-card link was written (SaleFromMaint is cleared)
    QString error;              // the description shown on failure
    // What the receipt voucher is opened with once the message is shown; none for a new
    // invoice on credit. The form opens it (OpenVoucherFor) after the save returns.
    std::optional<DocumentHandOver> receipt;

    // The closing steps: PrintBut and ExprtDataBut enabled, SaveBut disabled.
    bool closingStepsRan() const {
        return outcome == SaleSaveOutcome::Saved || outcome == SaleSaveOutcome::Edited ||
               outcome == SaleSaveOutcome::NothingToSave;
    }
    // A new save: the form now edits the saved invoice (DocEditMode -1, the snapshot above).
    bool nowEditing() const { return outcome == SaleSaveOutcome::Saved || outcome == SaleSaveOutcome::Edited; }
    // The invoice is on disk.
    bool stored() const { return nowEditing(); }
};

// A saved invoice read back for the form to show (the opening of a saved invoice).
struct SaleOpenResult {
    bool ok = false;
    QString error;             // the engine's message when the opening failed (already shown)
    bool headerFound = false;  // false: only the lines are shown, the header stays as the reset left it
    QString number;            // InvNo, for ReceNotxt
    bool customerFound = false;  // false: the customer's row is gone (header.customerId keeps his id)
    SaleHeader header;         // as stored; the form shows it in its own texts (SaleTexts.h)
    // Lines 1..n as stored, each line's serialKey (the cmp_index) its line number; each line's
    // serials are its units' serial rows for the working serial list (cmp_index = line number).
    std::vector<SaleLine> lines;
    DocumentSnapshot snapshot;  // one entry per line; LoadedQty of row i is snapshot.loadedQty(i)
    int cmpIndexCounter = 0;    // n: the next appended line gets n + 1
};

enum class SaleDeleteOutcome { Deleted, Cancelled, Refused, Failed };

struct SaleDeleteResult {
    SaleDeleteOutcome outcome = SaleDeleteOutcome::Failed;
    QString error;
};

// The sales invoice's tables: Sell_Computer, Components, InvNo, maint_sales, with the hall stock,
// the serial register and the last-sold stamps they move. The store takes and gives values
// (amounts, quantities, ids, flags), never the texts a form shows. Every operation runs in one
// transaction and shows its own messages through the Platform; the save returns the receipt
// voucher's hand-over, which the form opens once the invoice is stored.
//
// The sales form's part:
//   SaveBut: fill a SaleInvoice (editId 0 while new, else the invoice on screen; staffId,
//     fromRepairCard = SaleFromMaint, repairCardId = CurrentMaintId) and call save(invoice,
//     snapshot). When nowEditing(): the form edits result.invoiceId (DocEditMode -1,
//     CurrentSellId = PrintSellId = invoiceId, ReceNotxt = number, snapshot = result.snapshot).
//     When closingStepsRan(): PrintBut and ExprtDataBut enabled, SaveBut disabled. On any
//     other outcome the form changes nothing.
//   Opening a saved invoice: open(id); when ok, show the header and the lines in the form's texts,
//     take the snapshot, and fill the working serial list from each line's serials (cmp_index =
//     its line number).
//   DeleteBut: remove(id, ReceNotxt, snapshot, staffId); when Deleted, reset to a new invoice.
class SaleStore {
public:
    explicit SaleStore(Database& db);

    // "0000001" for an empty register: the seven last digits of the count plus one.
    static QString invoiceNumberFor(qint64 registerCount);
    qint64 registerCount();
    // The number a new invoice would take now (shown by the form; the save computes it again).
    QString nextInvoiceNumber();

    // The save button: customer check, then a new invoice (right Check11_1) or the edit of the
    // loaded one (right Check11_2, `snapshot` = the lines as loaded), the message, the receipt
    // hand-over in the result; the draft is emptied with the invoice, in the same transaction.
    SaleSaveResult save(const SaleInvoice& invoice, const DocumentSnapshot& snapshot = {});

    // Reads the saved invoice `id` with its lines, snapshot and serials. Shows nothing unless the
    // engine fails: then its message is shown and `ok` is false (the form shows nothing of it).
    SaleOpenResult open(qint64 id);

    // The delete button (right Check11_3 of `staffId`): asks, then removes the header and lines,
    // puts the invoice's serials back in stock and gives back the stock lines' loaded quantities
    // from `snapshot`; `number` is the caption of ReceNotxt shown in the question and the message.
    SaleDeleteResult remove(qint64 id, const QString& number, const DocumentSnapshot& snapshot, qint64 staffId);

    static QString deleteQuestion(const QString& number);
    static QString deletedMessage(const QString& number);

private:
    Database& db_;
};

}  // namespace tirvex
