#pragma once

#include <QString>
#include <vector>

#include "catalogue/ProductStore.h"
#include "purchases/PurchaseInvoice.h"

namespace tirvex {

class Database;

// The purchase form's messages, as the user sees them.
inline const QString kChooseSupplierText = QStringLiteral("من فضلك قم باختيار الشركة");
inline const QString kChooseStoreText = QStringLiteral("من فضلك قم باختيار المخزن");
inline const QString kPurchaseSavedText = QStringLiteral("تم حفظ البيانات");
inline const QString kPurchaseEditedText = QStringLiteral("تم تعديل البيانات");
inline const QString kPurchaseVoucherDetail = QStringLiteral("مشتريات");
// A purchase deleted from another window is neither rewritten nor deleted again.
inline const QString kPurchaseGoneText = QStringLiteral("فاتورة المشتريات هذه لم تعد محفوظة، ابدأ فاتورة جديدة");
// The form holds no lines of the purchase it edits as they were stored: it must open it again.
inline const QString kReopenPurchaseText = QStringLiteral("افتح الفاتورة من جديد قبل حفظها أو حذفها");
// A header total below the lines' sum would store a negative VAT and move the supplier's balance.
inline const QString kNegativeVatText = QStringLiteral("إجمالي الفاتورة أقل من مجموع سطورها، راجع الإجمالي والضريبة");
// An opened purchase whose supplier was deleted shows only its number and user line.

// The purchase tables Comp_in, Comp_in_data, PInvNo and the serial register, with the stock they move.
// Every save, edit and delete runs in one transaction and shows its own messages through the
// Platform; the save returns the payment voucher's hand-over, which the form opens after it.
//
// The purchase form's part:
//   SaveBut: refuse the supplier and store placeholders itself, then save(invoice, snapshot) with
//     editId 0 while new, else the purchase on the form, and the snapshot of its lines as opened or
//     last saved. When stored(): the form edits result.purchaseId with result.snapshot; when
//     closingStepRuns(): print shown, save disabled. Then it opens the voucher.
//   Opening: open(id); when ok, show the header, the lines with their serials, and keep the snapshot.
//   DeleteBut: remove(id, ReceNotxt, snapshot, staffId); when Deleted the form starts anew.
class PurchaseStore {
public:
    explicit PurchaseStore(Database& db);

    // "0000001" for an empty register: the seven last digits of the count plus one.
    static QString purchaseNumberFor(qint64 registerCount);
    qint64 registerCount();
    // The number a new purchase would take now (the save computes it again, under its lock).
    QString nextPurchaseNumber();

    // The supplier list, in the table's own order; the store list by Code.
    std::vector<ListEntry> suppliers();
    std::vector<ListEntry> stores();

    // A new purchase (right Check1_1) or the changes to the one opened (right Check1_2, `snapshot`
    // = its lines as opened or last saved, with their destination).
    PurchaseSaveResult save(const PurchaseInvoice& invoice, const DocumentSnapshot& snapshot = {});

    // The stored purchase `id` with its lines and their serials. Shows nothing unless the engine
    // fails: then its message is shown and `ok` is false.
    PurchaseOpenResult open(qint64 id);

    // The delete button (right Check1_3): asks, then removes the purchase and takes its stock back
    // from where `snapshot` says it went. The register row, vouchers and cheques stay.
    PurchaseDeleteOutcome remove(qint64 id, const QString& number, const DocumentSnapshot& snapshot, qint64 staffId);

    static QString deleteQuestion(const QString& number);
    static QString deletedMessage(const QString& number);

private:
    // Whether a stored line changed.
    bool writeLines(qint64 id, const PurchaseInvoice& invoice, const std::vector<std::pair<qint64, qint64>>& givenBack);
    void writeCheque(qint64 id, const PurchaseHeader& h);

    Database& db_;
};

}  // namespace tirvex
