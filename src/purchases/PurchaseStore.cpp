#include "purchases/PurchaseStore.h"

#include <QHash>
#include <QLoggingCategory>
#include <algorithm>

#include "core/Amount.h"
#include "database/Database.h"
#include "core/Platform.h"
#include "core/Rights.h"
#include "documents/DocumentStore.h"
#include "documents/LineMaths.h"
#include "documents/LineRules.h"
#include "documents/PickedRows.h"
#include "documents/SerialUnits.h"
#include "documents/TypedSerial.h"
#include "documents/StockMover.h"
#include "documents/WorkingSerials.h"
#include "documents/WorkingSerialsRegister.h"

Q_LOGGING_CATEGORY(lcPurchaseStore, "tirvex.purchases.store")

namespace tirvex {

namespace {

// The header's columns after InvNo, in the order the insert names them and the update sets them.
const QString kHeaderColumns = QStringLiteral(
    "Company_id, BranchID, Date_of_Purchase, DateNo_of_Purchase, PTime, Payed, Date_of_Payed, PayKind, CheckNo, Bank, "
    "CheckDue, CheckDueNo, TotalSum, Employee_ID");

bool amountsFit(const PurchaseInvoice& invoice) {
    const PurchaseHeader& h = invoice.header;
    if (!h.total.isValid() || !InCurrencyRange(h.vat) || !InCurrencyRange(h.creditDays)) return false;
    for (const PurchaseLine& l : invoice.lines)
        if (!InCurrencyRange(l.quantity) || !l.price.isValid() || !l.cost.isValid() || !l.total.isValid()) return false;
    return true;
}

// The first line the store refuses, as its message; empty when every line obeys the line rules.
QString lineFault(const PurchaseInvoice& invoice) {
    for (std::size_t n = 0; n < invoice.lines.size(); ++n) {
        const PurchaseLine& l = invoice.lines[n];
        const bool typed = TypedSerialCount(l.units) > 0;
        // Every unit row is written: with a serial typed on the line, they may not outnumber its units.
        const LineRules::Fault fault = LineRules::CheckStored(SerialDocument::Purchase, l.quantity, l.price.toDouble(), l.cost.toDouble(), 0,
                                                              typed ? int(l.units.size()) : 0);
        if (fault != LineRules::Fault::None) return LineRules::DescribeLine(int(n) + 1, fault);
    }
    return {};
}

// The stock a stored purchase put at its destination, read inside the caller's transaction and taken
// back from there; the products and place it was taken from, none when the purchase is gone.
std::optional<std::vector<std::pair<qint64, qint64>>> takeBackStored(Database& db, qint64 id) {
    const QVariant branch = db.scalar(QStringLiteral("SELECT COALESCE(BranchID, 0) FROM Comp_in WHERE id = ?"), {id});
    if (branch.isNull()) return std::nullopt;
    Query q = db.query(QStringLiteral("SELECT Component_id, Amount FROM Comp_in_data WHERE Comp_in_id = ? ORDER BY rowid"));
    q.bind(1, id);
    std::vector<std::pair<qint64, double>> lines;
    while (q.next()) lines.emplace_back(q.toInt(0), q.toDouble(1));
    StockMover mover(db);
    std::vector<std::pair<qint64, qint64>> places;
    for (const auto& [product, amount] : lines) {
        mover.move(product, branch.toLongLong(), -amount, StockMover::MissingRow::Leave);
        places.emplace_back(product, branch.toLongLong());
    }
    return places;
}

}  // namespace

PurchaseStore::PurchaseStore(Database& db) : db_(db) {}

QString PurchaseStore::purchaseNumberFor(qint64 registerCount) { return DocumentNumberFor(registerCount); }

qint64 PurchaseStore::registerCount() { return RegisterCount(db_, QStringLiteral("PInvNo")); }

QString PurchaseStore::nextPurchaseNumber() { return purchaseNumberFor(registerCount()); }

// The table's own order: as the rows were added.
std::vector<ListEntry> PurchaseStore::suppliers() { return NamedRows(db_, QStringLiteral("Company"), QStringLiteral("id")); }

std::vector<ListEntry> PurchaseStore::stores() { return NamedRows(db_, QStringLiteral("Branches"), QStringLiteral("Code")); }

QString PurchaseStore::deleteQuestion(const QString& number) {
    return DeleteQuestion(QStringLiteral("هل تريد حذف فاتورة المشتريات رقم "), number);
}

QString PurchaseStore::deletedMessage(const QString& number) {
    return DeletedMessage(QStringLiteral("تم حذف فاتورة المشتريات رقم "), number);
}

PurchaseSaveResult PurchaseStore::save(const PurchaseInvoice& invoice, const DocumentSnapshot& snapshot) {
    Platform& platform = Platform::instance();
    PurchaseSaveResult result;
    const PurchaseHeader& h = invoice.header;
    if (invoice.lines.empty()) {
        result.outcome = PurchaseSaveOutcome::NothingToSave;
        result.purchaseId = invoice.editId;
        result.snapshot = snapshot;
        return result;
    }
    const std::optional<StoreFailure> failed = RunStoreWork(lcPurchaseStore(), "purchase save failed:", [&] {
        if (!HasRight(invoice.staffId, invoice.isNew() ? QStringLiteral("Check1_1") : QStringLiteral("Check1_2")))
            throw DocumentRefusal(kRefusedText);
        if (!invoice.isNew() && snapshot.documentId() != invoice.editId)
            throw DocumentRefusal(kReopenPurchaseText);
        if (!amountsFit(invoice)) throw DocumentRefusal(AmountOutOfRangeMessage());
        if (const QString fault = lineFault(invoice); !fault.isEmpty()) throw DocumentRefusal(fault);
        if (h.vat < 0) throw DocumentRefusal(kNegativeVatText);

        const QString time = platform.now().time().toString(QStringLiteral("HH:mm:ss"));
        std::vector<QVariant> columns = {
            h.supplierId, h.branchId, StoredDate(h.date), StoredDayNo(h.date), time, h.payed ? 1 : 0, StoredDate(h.payedDate),
            int(h.payKind), LineMaths::plainText(h.vat), h.bank, StoredDate(h.chequeDue), h.creditDays,
            h.total.toDouble(), invoice.staffId};

        Transaction tx(db_);
        RefuseGoneRows(db_, PickedParty::Supplier, h.supplierId, h.supplierName, invoice.lines,
                       StoodInStored(db_, {QStringLiteral("Comp_in"), QStringLiteral("Company_id"),
                                           QStringLiteral("Comp_in_data"), QStringLiteral("Comp_in_id")},
                                     invoice.editId));
        qint64 id = invoice.editId;
        std::vector<std::pair<qint64, qint64>> givenBack;
        if (invoice.isNew()) {
            // Counted under the write lock, so two saves never share a number.
            result.number = nextPurchaseNumber();
            columns.insert(columns.begin(), result.number);
            id = InsertRow(db_, QStringLiteral("Comp_in"), QStringLiteral("InvNo, ") + kHeaderColumns, columns);
            db_.exec(QStringLiteral("INSERT INTO PInvNo (Inv_id, Inv_No) VALUES (?, ?)"), {id, result.number});
        } else {
            // Rewriting a purchase another window deleted would give its stock back twice.
            const auto stored = takeBackStored(db_, id);
            if (!stored) throw DocumentRefusal(kPurchaseGoneText);
            givenBack = *stored;
            result.number = db_.scalar(QStringLiteral("SELECT InvNo FROM Comp_in WHERE id = ?"), {id}).toString();
        }
        // The first save records the settled cheque as every later save keeps it.
        writeCheque(id, h);
        const bool linesChanged = writeLines(id, invoice, givenBack);
        // A save that changes nothing changes no stored row, who and when included.
        if (!invoice.isNew())
            UpdateHeaderOverStored(db_, QStringLiteral("Comp_in"), kHeaderColumns, columns, id, {8, 12}, {4, 13}, linesChanged);
        tx.commit();

        std::vector<SnapshotLine> stored;
        stored.reserve(invoice.lines.size());
        for (const PurchaseLine& l : invoice.lines)
            stored.push_back(StoredLine(l.productId, l.product, l.quantity, l.price.toDouble(), l.total.toDouble(),
                                        l.cost.toDouble()));
        result.outcome = invoice.isNew() ? PurchaseSaveOutcome::Saved : PurchaseSaveOutcome::Edited;
        result.purchaseId = id;
        result.snapshot = DocumentSnapshot(id, std::move(stored), h.branchId);
    });
    if (!FinishSave(result, failed, kPurchaseSavedText, kPurchaseEditedText)) return result;
    const bool isNew = result.outcome == PurchaseSaveOutcome::Saved;
    DocumentHandOver d;
    d.caller = isNew ? VoucherCaller::PurchaseNew : VoucherCaller::PurchaseEdit;
    d.partyName = h.supplierName;
    d.partyId = h.supplierId;
    d.onCredit = h.payKind == PayKind::Credit;
    d.paidInCash = h.payKind == PayKind::Cash;
    d.total = h.total.toString();
    if (PrefillFor(d)) result.voucher = d;
    return result;
}

void PurchaseStore::writeCheque(qint64 id, const PurchaseHeader& h) {
    // The purchase's own cheque row: replaced while the credit purchase is settled, else removed.
    const QVariant own = db_.scalar(QStringLiteral("SELECT ChequeId FROM Comp_in WHERE id = ?"), {id});
    const bool settled = h.payed && h.payKind == PayKind::Credit;
    if (settled) {
        const std::initializer_list<QVariant> values = {h.chequeNo, h.bank, StoredDate(h.chequeDue), StoredDayNo(h.chequeDue),
                                                        h.total.toDouble(), kPurchaseVoucherDetail};
        if (!own.isNull()) {
            Query q = db_.query(QStringLiteral("UPDATE OutcomeCheck SET CheckNo = ?, Bank = ?, CheckDue = ?, "
                                               "CheckDueNo = ?, Amount = ?, Description = ? WHERE id = ?"));
            q.bindAll(values);
            q.bind(7, own);
            q.exec();
            if (db_.changes() > 0) return;
        }
        Query add = db_.query(QStringLiteral("INSERT INTO OutcomeCheck (CheckNo, Bank, CheckDue, CheckDueNo, Amount, "
                                             "Description) VALUES (?, ?, ?, ?, ?, ?)"));
        add.bindAll(values);
        add.exec();
        db_.exec(QStringLiteral("UPDATE Comp_in SET ChequeId = ? WHERE id = ?"), {db_.lastInsertId(), id});
    } else if (!own.isNull()) {
        db_.exec(QStringLiteral("DELETE FROM OutcomeCheck WHERE id = ?"), {own});
        db_.exec(QStringLiteral("UPDATE Comp_in SET ChequeId = NULL WHERE id = ?"), {id});
    }
}

bool PurchaseStore::writeLines(qint64 id, const PurchaseInvoice& invoice,
                               const std::vector<std::pair<qint64, qint64>>& givenBack) {
    const qint64 branch = invoice.header.branchId;
    // The units first: a unit a later document moved stays as it is, one the edit removed goes.
    DocumentUnits units;
    units.to = branch;
    units.givenBack = givenBack;
    units.storedSerials = invoice.storedSerials;
    int position = 0;
    for (const PurchaseLine& l : invoice.lines) {
        ++position;
        for (const QString& serial : l.units) units.units.push_back({l.productId, serial, position});
        units.lines.push_back({l.productId, l.quantity, TypedSerialCount(l.units)});
    }
    SerialUnits(db_).write(SerialDocument::Purchase, id, units);

    // Over the stored lines: a line as stored is not written again.
    std::vector<std::vector<QVariant>> lines;
    lines.reserve(invoice.lines.size());
    StockMover mover(db_);
    for (const PurchaseLine& l : invoice.lines) {
        lines.push_back({l.productId, l.quantity, l.price.toDouble(), l.cost.toDouble(), l.total.toDouble()});
        mover.move(l.productId, branch, l.quantity);
    }
    return WriteLinesOverStored(db_, QStringLiteral("Comp_in_data"), QStringLiteral("Comp_in_id"), id,
                                QStringLiteral("Component_id, Amount, Price, Cost, TotalSum"), std::move(lines), {2, 3, 4});
}

PurchaseOpenResult PurchaseStore::open(qint64 id) {
    PurchaseOpenResult r;
    // Going on would show part of the purchase, and its next save would drop the rest.
    const std::optional<QString> failed = ReadDocument(lcPurchaseStore(), "opening purchase failed:", [&] {
        {
            Query q = db_.query(QStringLiteral(
                "SELECT c.InvNo, s.id, s.First_Name, s.Last_Name, s.UserName, co.id, co.Name, c.BranchID, b.id, b.Name, "
                "c.Date_of_Purchase, c.PayKind, c.CheckDueNo, c.Payed, c.Date_of_Payed, c.TotalSum, c.CheckNo, c.Company_id "
                "FROM Comp_in AS c LEFT JOIN Staff AS s ON s.id = c.Employee_ID "
                "LEFT JOIN Company AS co ON co.id = c.Company_id LEFT JOIN Branches AS b ON b.id = c.BranchID "
                "WHERE c.id = ?"));
            q.bind(1, id);
            if (q.next()) {
                r.headerFound = true;
                r.number = q.toText(0);
                r.userLine = AddedByLine(QStringLiteral("تم اضافة الفاتورة بواسطة المستخدم : "), q, 1);
                r.supplierFound = !q.isNull(5);
                // The stored supplier's id stays with the purchase, also when his row is gone.
                r.supplierId = q.toInt(17);
                r.supplierName = q.toText(6);
                r.branchId = q.toInt(7);
                r.storeFound = !q.isNull(8);
                r.storeName = q.toText(9);
                r.date = StoredDateOf(q, 10);
                r.payKind = int(std::clamp<qint64>(q.toInt(11), 0, 1));
                r.creditDays = q.toDouble(12);
                r.payed = q.toInt(13) == 1;
                r.payedDate = StoredDateOf(q, 14);
                r.total = q.toDouble(15);
                r.vat = q.isNull(16) ? QStringLiteral("0") : q.toText(16);
            }
        }
        std::vector<SnapshotLine> snap;
        {
            Query q = db_.query(QStringLiteral(
                "SELECT l.Component_id, p.Product, l.Amount, l.Price, l.Cost, l.TotalSum FROM Comp_in_data AS l "
                "LEFT JOIN Products AS p ON p.id = l.Component_id WHERE l.Comp_in_id = ? ORDER BY l.rowid"));
            q.bind(1, id);
            while (q.next()) {
                PurchaseOpenLine line;
                line.productId = q.toInt(0);
                line.product = q.toText(1);
                line.quantity = q.isNull(2) ? QString() : LineMaths::plainText(q.toDouble(2));
                line.amount = q.toDouble(2);
                line.price = q.toDouble(3);
                line.cost = q.toDouble(4);
                line.total = q.toDouble(5);
                snap.push_back(StoredLine(line.productId, line.product, line.amount, line.price, line.total, line.cost));
                r.lines.push_back(std::move(line));
            }
        }
        // Each unit goes to the line at its position; rows written otherwise (older saves, a
        // position that now holds another product) are shared out among that product's lines,
        // each taking up to its units and the last the rest, so no serial shows on two lines.
        {
            QHash<qint64, QStringList> pool;
            const int n = int(r.lines.size());
            for (const StoredUnit& u : SerialUnits(db_).unitsOf(SerialDocument::Purchase, id)) {
                const qint64 product = u.productId;
                const QString serial = u.serial;
                const qint64 at = u.cmpIndex;
                if (at >= 1 && at <= n && r.lines[std::size_t(at - 1)].productId == product)
                    r.lines[std::size_t(at - 1)].serials << serial;
                else
                    pool[product] << serial;
            }
            ShareOutSerials(r.lines, std::move(pool), WorkingSerials::UnitRule::NearestEven);
        }
        r.snapshot = DocumentSnapshot(id, std::move(snap), r.branchId);
        r.ok = true;
    });
    if (failed) {
        r = PurchaseOpenResult{};
        r.error = *failed;
    }
    return r;
}

PurchaseDeleteOutcome PurchaseStore::remove(qint64 id, const QString& number, const DocumentSnapshot& snapshot,
                                            qint64 staffId) {
    return RemoveDocument<PurchaseDeleteOutcome>(
        db_, QStringLiteral("Check1_3"), staffId, deleteQuestion(number), deletedMessage(number), lcPurchaseStore(),
        "deleting purchase failed:", [&] {
            if (snapshot.documentId() != id) throw DocumentRefusal(kReopenPurchaseText);
            // Gone already (deleted from another window): taking its stock again would count it twice.
            const auto givenBack = takeBackStored(db_, id);
            if (!givenBack) throw DocumentRefusal(kPurchaseGoneText);
            // Refused while a later document holds one of its numbered units.
            SerialUnits(db_).release(SerialDocument::Purchase, id, *givenBack);
            db_.exec(QStringLiteral("DELETE FROM Comp_in WHERE id = ?"), {id});
            db_.exec(QStringLiteral("DELETE FROM Comp_in_data WHERE Comp_in_id = ?"), {id});
        });
}

}  // namespace tirvex
