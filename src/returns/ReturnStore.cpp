/*
 * Saves, opens and deletes stored returns of both kinds, taking table names, rights, texts and the
 * stock direction from the ReturnVariant. A save checks the document, then works inside one
 * transaction: an edit first takes back the stock of the stored lines, then serial units and rows
 * are written, and last the new quantities move the stock. Deleting uses the same take-back step.
 * save() and open() hand out a DocumentSnapshot, and a later edit or delete must present the one
 * belonging to its id. Refusals are thrown as DocumentRefusal inside the work passed to the shared
 * document helpers.
 */
#include "returns/ReturnStore.h"

#include <QLoggingCategory>
#include <QHash>
#include <QSet>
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

Q_LOGGING_CATEGORY(lcReturnStore, "tirvex.returns.store")

namespace tirvex {

namespace {

// Tests every amount of the header and the lines before anything is written. Currency values carry
// their own validity, while the VAT and the quantities are plain doubles and need the range check.
bool amountsFit(const ReturnDocument& d) {
    if (!d.header.total.isValid() || !d.header.buying.isValid() || !InCurrencyRange(d.header.vat))
        return false;
    for (const ReturnLine& l : d.lines)
        if (!InCurrencyRange(l.quantity) || !l.price.isValid() || !l.cost.isValid() || !l.total.isValid() ||
            !l.buying.isValid())
            return false;
    return true;
}

// Describes the first line that breaks a rule, counting from 1 as the user sees the grid; an empty
// text means that all lines pass. The number of typed serials goes into the check along with the
// quantity.
QString lineFault(const ReturnDocument& d, SerialDocument kind) {
    for (std::size_t n = 0; n < d.lines.size(); ++n) {
        const ReturnLine& l = d.lines[n];
        const int typed = TypedSerialCount(l.serials);
        const LineRules::Fault fault = LineRules::CheckStored(kind, l.quantity, l.price.toDouble(), l.cost.toDouble(), 0, typed);
        if (fault != LineRules::Fault::None) return LineRules::DescribeLine(int(n) + 1, fault);
    }
    return {};
}

}  // namespace

ReturnStore::ReturnStore(Database& db, const ReturnVariant& variant) : db_(db), v_(variant) {}

QString ReturnStore::numberFor(qint64 registerCount) { return DocumentNumberFor(registerCount); }

QString ReturnStore::nextNumber() { return numberFor(RegisterCount(db_, v_.numbers)); }

std::vector<ListEntry> ReturnStore::parties() { return NamedRows(db_, v_.parties, QStringLiteral("id")); }

QString ReturnStore::deleteQuestion(const QString& number) const { return DeleteQuestion(v_.deleteQuestionPrefix, number); }

QString ReturnStore::deletedMessage(const QString& number) const { return DeletedMessage(v_.deletedPrefix, number); }

ReturnSaveResult ReturnStore::save(const ReturnDocument& d, const DocumentSnapshot& snapshot) {
    Platform& platform = Platform::instance();
    ReturnSaveResult result;
    const ReturnHeader& h = d.header;
    // A return without lines is not an error: nothing is written, and the caller gets back its own
    // id and snapshot, so the form can go on as before.
    if (d.lines.empty()) {
        result.outcome = ReturnSaveOutcome::NothingToSave;
        result.id = d.editId;
        result.snapshot = snapshot;
        return result;
    }
    const std::optional<StoreFailure> failed = RunStoreWork(lcReturnStore(), "return save failed:", [&] {
        // The refusals come in order of weight: the right, then the identity of the edited return,
        // then amounts, then single lines. They all run before the transaction opens, so a refusal
        // here has touched no row.
        if (!HasRight(d.staffId, d.isNew() ? v_.rightNew : v_.rightEdit)) throw DocumentRefusal(kRefusedText);
        if (!d.isNew() && snapshot.documentId() != d.editId) throw DocumentRefusal(v_.goneText);
        if (!amountsFit(d)) throw DocumentRefusal(AmountOutOfRangeMessage());
        if (const QString fault = lineFault(d, v_.serialDocument); !fault.isEmpty()) throw DocumentRefusal(fault);

        const QString time = platform.now().time().toString(QStringLiteral("HH:mm:ss"));
        // The values stand in the order of `names` below, and the index lists used for an edit
        // count on it. Payed is always 0 and Bank always empty, PayKind is 1 for credit, and the
        // VAT goes as plain text into CheckNo.
        std::vector<QVariant> columns = {h.partyId,      StoredDate(h.date),     StoredDayNo(h.date),     time, 0,
                                         StoredDate(h.payedDate), h.credit ? 1 : 0, LineMaths::plainText(h.vat), QString(),
                                         StoredDate(h.chequeDue), StoredDayNo(h.chequeDue), h.total.toDouble()};
        QString names = QStringLiteral("Company_id, Date_of_Purchase, DateNo_of_Purchase, PTime, Payed, Date_of_Payed, "
                                       "PayKind, CheckNo, Bank, CheckDue, CheckDueNo, TotalSum");
        if (v_.buyingValues) {
            names += QStringLiteral(", Buying_Price");
            columns.push_back(h.buying.toDouble());
        }
        // The employee has to stay the last column: the edit finds it as columns.size() - 1,
        // whether or not Buying_Price stands before it.
        names += QStringLiteral(", Employee_ID");
        columns.push_back(d.staffId);

        // From here to tx.commit() everything belongs together: rows, serial units and stock. An
        // exception in between skips the commit, so a refusal below must be thrown and not
        // returned.
        Transaction tx(db_);
        // Runs before the new rows are written, and gets what the stored return already refers to,
        // so that rows picked earlier can be told from rows picked now. For a new return the edit
        // id matches no stored one.
        RefuseGoneRows(db_, v_.sales ? PickedParty::Customer : PickedParty::Supplier, h.partyId, h.partyName, d.lines,
                       StoodInStored(db_, {v_.header, QStringLiteral("Company_id"), v_.lines, QStringLiteral("Comp_in_id")},
                                     d.editId));
        qint64 id = d.editId;
        StockMover mover(db_);
        DocumentUnits units;
        if (d.isNew()) {
            // The number is taken inside the transaction that also adds it to the register, so the
            // reading and the new entry stand or fall together.
            result.number = nextNumber();
            // This shifts every index by one, which is harmless because the index lists are used
            // only in the branch for an edit.
            columns.insert(columns.begin(), result.number);
            id = InsertRow(db_, v_.header, QStringLiteral("InvNo, ") + names, columns);
            // nextNumber() works from this register, so without the entry the next new return
            // would be given the same number again.
            db_.exec(QStringLiteral("INSERT INTO %1 (Inv_id, Inv_No) VALUES (?, ?)").arg(v_.numbers), {id, result.number});
        } else {
            // Read before the header is overwritten: the serial units need to know which party the
            // return belonged to until now, as the edit may name another one.
            const QVariant partyBefore = db_.scalar(QStringLiteral("SELECT Company_id FROM %1 WHERE id = ?").arg(v_.header), {id});
            // A return deleted from another window is not written again.
            if (db_.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE id = ?").arg(v_.header), {id}).isNull())
                throw DocumentRefusal(v_.goneText);
            result.number = db_.scalar(QStringLiteral("SELECT InvNo FROM %1 WHERE id = ?").arg(v_.header), {id}).toString();
            units.customerBefore = partyBefore.toLongLong();
            // The stock is taken back but the line rows stay (false), because WriteLinesOverStored
            // needs them below to find out what changed.
            units.givenBack = takeBackStored(id, &units, false);
        }
        // Must follow takeBackStored, which fills `units` with what the stored version had moved;
        // afterwards `units` is moved from and must not be used.
        moveSerials(id, d, std::move(units));
        if (d.isNew()) {
            writeLines(id, d);
        } else {
            // A save that changes nothing changes no stored row: a line as stored is not written again,
            // nor the header, nor who and when.
            std::vector<std::vector<QVariant>> lines;
            for (const ReturnLine& l : d.lines) {
                lines.push_back({l.productId, l.quantity, l.price.toDouble(), l.cost.toDouble(), l.total.toDouble()});
                if (v_.buyingValues) lines.back().push_back(l.buying.toDouble());
            }
            // The column order must match the values pushed in the loop above; Buying_Price comes
            // last in both and is there only for a sales return.
            const QString lineColumns = v_.buyingValues ? QStringLiteral("Component_id, Amount, Price, Cost, TotalSum, Buying_Price")
                                                        : QStringLiteral("Component_id, Amount, Price, Cost, TotalSum");
            // The list names the money columns by index: 2 Price, 3 Cost, 4 TotalSum, 5
            // Buying_Price. The result also feeds the header update, so that changed lines alone
            // are enough to count as a changed return.
            const bool linesChanged = WriteLinesOverStored(db_, v_.lines, QStringLiteral("Comp_in_id"), id, lineColumns,
                                                           std::move(lines), {2, 3, 4, 5});
            const int last = int(columns.size()) - 1;
            // Index 7 is the VAT in CheckNo, 11 is TotalSum and 12 is Buying_Price, which exists
            // only for the sales return; there index 12 would otherwise be the employee.
            std::vector<int> amounts = {7, 11};
            if (v_.buyingValues) amounts.push_back(12);
            // Indexes 3 and `last` are the time and the employee, the "when and who" that differ
            // on each save and must not make an unchanged return look changed.
            if (!UpdateHeaderOverStored(db_, v_.header, names, columns, id, amounts, {3, last}, linesChanged))
                throw DocumentRefusal(v_.goneText);
        }
        // Together with the take-back this leaves the difference: a sales return edited from 3 to
        // 5 pieces moves the hall by -3 and then +5, so by +2; a purchase return by +3 and then
        // -5, so by -2.
        for (const ReturnLine& l : d.lines) mover.move(l.productId, kSalesHall, v_.stockSign * l.quantity);
        tx.commit();

        // The new snapshot is built from the saved document without reading it again, with the
        // same StoredLine fields that open() uses, so both kinds of snapshot can be compared
        // alike.
        std::vector<SnapshotLine> stored;
        for (const ReturnLine& l : d.lines)
            stored.push_back(StoredLine(l.productId, l.product, l.quantity, l.price.toDouble(), l.total.toDouble(),
                                        l.cost.toDouble(), l.buying.toDouble()));
        result.outcome = d.isNew() ? ReturnSaveOutcome::Saved : ReturnSaveOutcome::Edited;
        result.id = id;
        result.snapshot = DocumentSnapshot(id, std::move(stored));
    });
    // Stops here after a failure, so a voucher is offered only for a return that was really
    // stored.
    if (!FinishSave(result, failed, kReturnSavedText, kReturnEditedText)) return result;
    const bool isNew = result.outcome == ReturnSaveOutcome::Saved;
    DocumentHandOver hand;
    hand.caller = isNew ? v_.voucherNew : v_.voucherEdit;
    hand.partyName = h.partyName;
    hand.partyId = h.partyId;
    hand.onCredit = h.credit;
    hand.paidInCash = !h.credit;
    hand.total = h.total.toString();
    // The voucher is handed to the caller only if PrefillFor accepts these details; otherwise
    // result.voucher stays unset.
    if (PrefillFor(hand)) result.voucher = hand;
    return result;
}

// Writes the lines of a new return only; an edit goes through WriteLinesOverStored. One prepared
// statement is bound anew for each line, and its placeholders must match the values, seven with
// the buying price and six without.
void ReturnStore::writeLines(qint64 id, const ReturnDocument& d) {
    Query add = db_.query(
        v_.buyingValues
            ? QStringLiteral("INSERT INTO %1 (Comp_in_id, Component_id, Amount, Price, Cost, TotalSum, Buying_Price) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?)").arg(v_.lines)
            : QStringLiteral("INSERT INTO %1 (Comp_in_id, Component_id, Amount, Price, Cost, TotalSum) "
                             "VALUES (?, ?, ?, ?, ?, ?)").arg(v_.lines));
    for (const ReturnLine& l : d.lines) {
        std::vector<QVariant> values = {id, l.productId, l.quantity, l.price.toDouble(), l.cost.toDouble(),
                                        l.total.toDouble()};
        if (v_.buyingValues) values.push_back(l.buying.toDouble());
        add.bindAll(values).exec();
    }
}

// Derives the kind from the status the units are given. For both variants this equals
// serialDocument, which the line check uses, so the two fields must change together.
SerialDocument ReturnStore::serialKind() const {
    return v_.keptStatus == 0 ? SerialDocument::SalesReturn : SerialDocument::PurchaseReturn;
}

// The stock the stored lines moved, read inside the caller's transaction and taken back once; the
// lines go with it. Returns the products whose stock it took back, with the hall.
std::vector<std::pair<qint64, qint64>> ReturnStore::takeBackStored(qint64 id, DocumentUnits* units, bool dropLines) {
    Query q = db_.query(QStringLiteral("SELECT Component_id, Amount FROM %1 WHERE Comp_in_id = ? ORDER BY rowid").arg(v_.lines));
    q.bind(1, id);
    // All lines are collected before the first stock movement, so no stock is written while the
    // query is still being stepped through.
    std::vector<std::pair<qint64, double>> lines;
    while (q.next()) lines.emplace_back(q.toInt(0), q.toDouble(1));
    StockMover mover(db_);
    std::vector<std::pair<qint64, qint64>> places;
    for (const auto& [product, amount] : lines) {
        // The opposite sign of the movement in save(): a stored sales return of 4 pieces is taken
        // back with -4, a purchase return with +4.
        mover.move(product, kSalesHall, -v_.stockSign * amount);
        places.emplace_back(product, kSalesHall);
        // Only a purchase return took goods out of the hall, so only there must the units know how
        // much the stored version had already taken.
        if (units && serialKind() == SerialDocument::PurchaseReturn) units->tookBefore(product, kSalesHall, amount);
    }
    if (dropLines) db_.exec(QStringLiteral("DELETE FROM %1 WHERE Comp_in_id = ?").arg(v_.lines), {id});
    return places;
}

// The units the return takes back from a customer (sold ones, from the customer's own sales) or sends
// back to the supplier (in the hall's stock).
void ReturnStore::moveSerials(qint64 id, const ReturnDocument& d, DocumentUnits units) {
    // Only the sales return has a customer whose sold units may come back; for a purchase return
    // the field is left alone.
    if (serialKind() == SerialDocument::SalesReturn) units.customerId = d.header.partyId;
    // Adds the new lines to whatever takeBackStored recorded, so one write() sees both the old and
    // the new state of the return.
    for (const ReturnLine& l : d.lines) units.addLine(l.productId, l.quantity, l.serials);
    SerialUnits(db_).write(serialKind(), id, units);
}

ReturnOpenResult ReturnStore::open(qint64 id) {
    ReturnOpenResult r;
    // Going on would show part of the return, and its next save would drop the rest.
    const std::optional<QString> failed = ReadDocument(lcReturnStore(), "opening return failed:", [&] {
        {
            // The purchase return selects a constant 0 in place of Buying_Price, so the column
            // numbers below hold for both kinds. The left joins keep the header when its employee
            // or party row is gone.
            Query q = db_.query(QStringLiteral(
                "SELECT h.InvNo, s.id, s.First_Name, s.Last_Name, s.UserName, p.id, p.Name, h.Date_of_Purchase, "
                "h.PayKind, h.Date_of_Payed, h.TotalSum, h.CheckNo, %3, h.Company_id, h.CheckDue FROM %1 AS h "
                "LEFT JOIN Staff AS s ON s.id = h.Employee_ID LEFT JOIN %2 AS p ON p.id = h.Company_id WHERE h.id = ?")
                                    .arg(v_.header, v_.parties,
                                         v_.buyingValues ? QStringLiteral("h.Buying_Price") : QStringLiteral("0")));
            q.bind(1, id);
            // A missing header is not a read failure: headerFound is not set here, the lines are
            // still read and `ok` becomes true, so the caller has to look at both.
            if (q.next()) {
                r.headerFound = true;
                r.number = q.toText(0);
                r.userLine = AddedByLine(v_.userLinePrefix, q, 1);
                r.partyFound = !q.isNull(5);
                // The stored party's id stays with the return, also when his row is gone.
                r.partyId = q.toInt(13);
                r.partyName = q.toText(6);
                r.date = StoredDateOf(q, 7);
                // Anything but 1, null included, is read as 0, the value save() writes when the
                // return is not on credit.
                r.payKind = q.toInt(8) == 1 ? 1 : 0;
                r.payedDate = StoredDateOf(q, 9);
                r.total = q.toDouble(10);
                r.vat = q.isNull(11) ? QStringLiteral("0") : q.toText(11);
                r.buying = q.toDouble(12);
                r.chequeDue = StoredDateOf(q, 14);
            }
        }
        std::vector<SnapshotLine> snap;
        Query q = db_.query(QStringLiteral("SELECT l.Component_id, p.Product, l.Amount, l.Price, l.Cost, l.TotalSum, %2 "
                                           "FROM %1 AS l LEFT JOIN Products AS p ON p.id = l.Component_id "
                                           "WHERE l.Comp_in_id = ? ORDER BY l.rowid")
                                .arg(v_.lines,
                                     v_.buyingValues ? QStringLiteral("l.Buying_Price") : QStringLiteral("0")));
        q.bind(1, id);
        while (q.next()) {
            ReturnOpenLine line;
            line.productId = q.toInt(0);
            line.product = q.toText(1);
            // A null quantity shows as an empty text in the grid, while `amount` and the snapshot
            // take it as a number.
            line.quantity = q.isNull(2) ? QString() : LineMaths::plainText(q.toDouble(2));
            line.amount = q.toDouble(2);
            line.price = q.toDouble(3);
            line.cost = q.toDouble(4);
            line.total = q.toDouble(5);
            line.buying = q.toDouble(6);
            snap.push_back(StoredLine(line.productId, line.product, line.amount, line.price, line.total, line.cost,
                                      line.buying));
            r.lines.push_back(std::move(line));
        }
        // The units the return still holds, shared out among the lines of their product.
        QHash<qint64, QStringList> pool;
        // Serials are grouped by product because the stored units name a product and not a line;
        // two lines of the same product draw from one list.
        for (const StoredUnit& u : SerialUnits(db_).unitsOf(serialKind(), id)) pool[u.productId] << u.serial;
        ShareOutSerials(r.lines, std::move(pool), v_.unitRule);
        r.snapshot = DocumentSnapshot(id, std::move(snap));
        r.ok = true;
    });
    // Drops everything read so far, header and lines included, so a failed read cannot be taken
    // for a short return.
    if (failed) r = ReturnOpenResult{};
    return r;
}

ReturnDeleteOutcome ReturnStore::remove(qint64 id, const QString& number, const DocumentSnapshot& snapshot,
                                        qint64 staffId) {
    return RemoveDocument<ReturnDeleteOutcome>(
        db_, v_.rightDelete, staffId, deleteQuestion(number), deletedMessage(number), lcReturnStore(),
        "deleting return failed:", [&] {
            // The snapshot must belong to the return being deleted; an id that differs is answered
            // as if the return were gone.
            if (snapshot.documentId() != id) throw DocumentRefusal(v_.goneText);
            // The header goes first because its row count is the test: no deleted row means that
            // another window was quicker, and the refusal comes before any stock or unit is
            // touched.
            db_.exec(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(v_.header), {id});
            // Gone already: taking its stock back again would count it twice.
            if (db_.changes() == 0) throw DocumentRefusal(v_.goneText);
            // Each stored line's own quantity from its own product, whatever the grid shows now; the
            // units follow the stock it leaves.
            SerialUnits(db_).release(serialKind(), id, takeBackStored(id));
        });
}

}  // namespace tirvex
