#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "catalogue/ProductStore.h"
#include "core/Currency.h"
#include "documents/DocumentSnapshot.h"
#include "money/VoucherPrefill.h"
#include "documents/SerialUnits.h"
#include "documents/WorkingSerialsRegister.h"
#include "returns/ReturnKind.h"

namespace tirvex {

class Database;

inline const QString kReturnSavedText = QStringLiteral("تم حفظ البيانات");
inline const QString kReturnEditedText = QStringLiteral("تم تعديل البيانات");

// One return line as the save stores it, read once from the grid and the working serial list.
struct ReturnLine {
    qint64 productId = 0;
    QString product;
    double quantity = 0;
    Currency price, cost, total;
    Currency buying;       // the sales return's line buying value
    QStringList serials;   // the line's units that carry a serial
};

struct ReturnHeader {
    qint64 partyId = 0;
    QString partyName;     // for the voucher
    QDate date;            // DTPurchase
    bool credit = false;   // Paymenttxt entry 1
    QDate payedDate;       // DTPayed
    double vat = 0;        // Remtxt, stored as CheckNo in its plain form
    Currency total;        // Totallbl
    Currency buying;       // TotalBuyinglbl
    QDate chequeDue;       // DTCheck
};

struct ReturnDocument {
    ReturnHeader header;
    std::vector<ReturnLine> lines;
    qint64 editId = 0;     // 0 a new return
    qint64 staffId = 0;
    bool isNew() const { return editId == 0; }
};

enum class ReturnSaveOutcome { Saved, Edited, NothingToSave, Refused, Failed };

struct ReturnSaveResult {
    ReturnSaveOutcome outcome = ReturnSaveOutcome::Failed;
    qint64 id = 0;
    QString number;
    DocumentSnapshot snapshot;  // the return as now stored
    QString error;
    std::optional<DocumentHandOver> voucher;
    bool stored() const { return outcome == ReturnSaveOutcome::Saved || outcome == ReturnSaveOutcome::Edited; }
    bool closingStepRuns() const { return stored() || outcome == ReturnSaveOutcome::NothingToSave; }
};

struct ReturnOpenLine {
    qint64 productId = 0;
    QString product;
    QString quantity;  // as stored
    double amount = 0, price = 0, cost = 0, total = 0, buying = 0;
    QStringList serials;  // the units of the line the return still holds
};

struct ReturnOpenResult {
    bool ok = false;       // false: a read failed and its message was shown
    bool headerFound = false;
    QString number;
    QString userLine;
    bool partyFound = false;
    qint64 partyId = 0;
    QString partyName;
    QDate date;
    int payKind = 0;
    QDate payedDate;
    QDate chequeDue;       // CheckDue, so a save that changes nothing keeps it
    double total = 0, buying = 0;
    QString vat;           // CheckNo as stored
    std::vector<ReturnOpenLine> lines;
    DocumentSnapshot snapshot;
};

enum class ReturnDeleteOutcome { Deleted, Cancelled, Refused, Failed };

// The tables of one kind of return (header, lines, number register) with the hall stock and the
// serial register they move. Every save, edit and delete runs in one transaction and shows its own
// messages through the Platform; the save hands back the voucher the form opens after it.
class ReturnStore {
public:
    ReturnStore(Database& db, const ReturnVariant& variant);

    static QString numberFor(qint64 registerCount);
    QString nextNumber();
    // The party list in the table's own order.
    std::vector<ListEntry> parties();

    // A new return, or the changes to the one opened (`snapshot` its lines as opened or last saved).
    ReturnSaveResult save(const ReturnDocument& document, const DocumentSnapshot& snapshot = {});
    ReturnOpenResult open(qint64 id);
    ReturnDeleteOutcome remove(qint64 id, const QString& number, const DocumentSnapshot& snapshot, qint64 staffId);

    QString deleteQuestion(const QString& number) const;
    QString deletedMessage(const QString& number) const;

private:
    void writeLines(qint64 id, const ReturnDocument& document);
    void moveSerials(qint64 id, const ReturnDocument& document, DocumentUnits units);
    // `dropLines`: the stored lines go too (a delete); a save writes its lines over them.
    std::vector<std::pair<qint64, qint64>> takeBackStored(qint64 id, DocumentUnits* units = nullptr, bool dropLines = true);
    SerialDocument serialKind() const;

    Database& db_;
    const ReturnVariant& v_;
};

}  // namespace tirvex
