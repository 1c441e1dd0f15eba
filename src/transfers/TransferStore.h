#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <set>
#include <vector>

#include "catalogue/ProductStore.h"
#include "core/Currency.h"
#include "documents/TransferMoves.h"
#include "documents/SerialUnits.h"

namespace tirvex {

class Database;
class StoredTaking;

inline const QString kTransferCaption = QStringLiteral("تحويل مخزني");
inline const QString kEditTransferCaption = QStringLiteral("تعديل في طلب تحويل مخزني رقم ");
inline const QString kSalesHallName = QStringLiteral("صالة المبيعات");
inline const QString kChooseSourceStoreText = QStringLiteral("من فضلك قم باختيار المخزن الخارج منه التحويل");
inline const QString kChooseDestinationStoreText = QStringLiteral("من فضلك قم باختيار المخزن الداخل اليه التحويل");
inline const QString kTransferSavedText = QStringLiteral("تم حفظ البيانات");
inline const QString kTransferEditedText = QStringLiteral("تم تعديل البيانات");
// A transfer's lines of a product together take more than their source holds for them.
inline const QString kNotEnoughText = QStringLiteral("عفواً الكمية لا تكفي في هذا المخزن لعملية التحويل");
// A transfer deleted from another window is neither rewritten nor deleted again.
inline const QString kTransferTotalText = QStringLiteral("إجمالي التحويل أقل من مجموع سطوره، راجع الإجمالي");
inline const QString kTransferGoneText = QStringLiteral("هذا التحويل لم يعد محفوظاً، ابدأ تحويلاً جديداً");

// One line as the save stores it, read once from the grid and the working serial list.
struct TransferLine {
    qint64 productId = 0;   // 0 when the grid's id cell is empty or no number
    QString product;        // the name the line shows
    double quantity = 0;
    Currency price, cost, total;
    QStringList serials;    // the serials given to the line's units (empty ones left out)
    bool fromFile = false;  // read from another shop's transfer file or download, not typed here
};

// The header boxes of the transfer form, as the save stores them.
struct TransferHeader {
    int opt = 1;                 // CurrentOpt
    qint64 branchId = 0;         // the source store box (0 at its placeholder)
    qint64 toBranchId = 0;       // the destination store box
    qint64 customerId = 0;       // Companytxt
    QDate date;
    bool payed = false;
    QDate payedDate;
    int payKind = 0;
    QString chequeNo, bank;
    QDate chequeDue;
    Currency total;              // Totallbl
};

struct TransferDocument {
    TransferHeader header;
    std::vector<TransferLine> lines;  // grid order
    // The serials a transfer file gave that still stand as it gave them: taken as stored (DocumentUnits).
    QStringList storedSerials;
    // Products whose lines from a file or download the person let take their source below zero (asked
    // after a save answered BeyondSource); typed lines are never let.
    std::set<qint64> mayGoBelowZero;
    qint64 editId = 0;                // 0 a new transfer; else the stored one the form edits
    qint64 staffId = 0;
    bool isNew() const { return editId == 0; }
};

// BeyondSource: nothing written and nothing shown; lines from a file take more of the products in
// `beyond` than the source holds, which the form asks about before it saves again.
enum class TransferSaveOutcome { Saved, Edited, NothingToSave, Refused, BeyondSource, Failed };

struct TransferProduct {
    qint64 id = 0;
    QString name;
};

struct TransferSaveResult {
    TransferSaveOutcome outcome = TransferSaveOutcome::Failed;
    qint64 id = 0;
    QString number;
    QString error;
    std::vector<TransferProduct> beyond;
    bool stored() const { return outcome == TransferSaveOutcome::Saved || outcome == TransferSaveOutcome::Edited; }
};

enum class TransferDeleteOutcome { Deleted, Cancelled, Refused, Failed };

struct TransferOpenLine {
    qint64 productId = 0;
    bool productFound = false;
    QString product;
    QVariant amount, price, cost, total;  // as stored
};

// A stored transfer as the form shows it.
struct TransferOpenResult {
    bool ok = false;
    bool headerFound = false;
    QString number;
    QString userLine;  // "تم اضافة التحويل الخارج بواسطة المستخدم : ..." or empty
    int opt = 0;
    qint64 branchId = 0, toBranchId = 0;
    bool branchFound = false, toBranchFound = false;
    QDate date, payedDate, chequeDue;
    int payKind = 0;
    bool payed = false;
    QString chequeNo, bank;
    double total = 0;
    std::vector<TransferOpenLine> lines;
};

// What a product pick reads at the source: its stock there (as stored) and the catalogue price.
struct TransferPick {
    QVariant available;
    double selling = 0;
};

// The transfer tables OutComp_in, OutComp_in_data, OutInvNo, with the stock and serial marks they
// move. Every save, edit and delete runs in one transaction; what it gives back is read from the
// stored transfer inside that transaction, never from what a form loaded.
class TransferStore {
public:
    explicit TransferStore(Database& db) : db_(db) {}

    static QString numberFor(qint64 registerCount);
    QString nextNumber();

    std::vector<ListEntry> stores();     // by Code
    std::vector<ListEntry> customers();  // the table's order
    // The store whose code is `code` (the first by id), or nullopt.
    std::optional<qint64> storeOfCode(const QString& code);
    QString codeOfStore(qint64 storeId);
    // The products a source lists: the hall (0) every product by name; a store its rows in the
    // table's order; with a group only that group's.
    std::vector<ListEntry> productsAt(qint64 source, qint64 groupId);
    // Stock and price of a product at the source; nullopt when the source store has no row for it.
    std::optional<TransferPick> pick(qint64 source, qint64 productId);

    TransferOpenResult open(qint64 id);
    TransferSaveResult save(const TransferDocument& transfer);
    TransferDeleteOutcome remove(qint64 id, const QString& number, qint64 staffId);

    static QString deleteQuestion(const QString& number);
    static QString deletedMessage(const QString& number);
    // The save's refusal of a product whose lines together take more than the source holds for them.
    static QString notEnoughText(const QString& product);
    // The question before lines from a file take the source of `product` below zero.
    static QString beyondSourceQuestion(const QString& product);

private:
    // An edit or delete first: every unit the transfer still marks in stock goes back to its stored
    // source, the stored lines give their stock back, and the lines go.
    std::vector<std::pair<qint64, qint64>> undoStored(qint64 id, const TransferRoute& stored,
                                                      const std::vector<std::pair<qint64, double>>& storedLines,
                                                      DocumentUnits* units = nullptr, bool dropLines = true);
    // The stored transfer's lines: product and amount, in their order.
    std::vector<std::pair<qint64, double>> storedLines(qint64 id);
    // What a transfer takes beyond its source: each product's lines together against the stock there
    // plus what the stored version took from it.
    struct Weighing {
        std::optional<QString> refusal;       // typed lines alone take more than there is
        std::vector<TransferProduct> toAsk;   // lines from a file take more, and the person was not asked
    };
    Weighing beyondTheSource(const TransferDocument& transfer, const TransferRoute& route,
                             const StoredTaking& storedTaking);

    Database& db_;
};

}  // namespace tirvex
