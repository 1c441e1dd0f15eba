#include "purchases/PurchaseStore.h"

#include <QHash>
#include <QLoggingCategory>
#include <QMap>
#include <stdexcept>

#include "core/Amount.h"
#include "core/Database.h"
#include "core/Platform.h"
#include "core/Rights.h"
#include "documents/LineMaths.h"
#include "documents/StockMover.h"
#include "documents/WorkingSerials.h"
#include "documents/WorkingSerialsRegister.h"

Q_LOGGING_CATEGORY(lcPurchaseStore, "tirvex.purchases.store")

namespace tirvex {

namespace {

QVariant isoDate(const QDate& d) { return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant(); }
QVariant dateNo(const QDate& d) { return d.isValid() ? QVariant(d.year() * 10000 + d.month() * 100 + d.day()) : QVariant(); }
QString text(const Query& q, int column) { return q.isNull(column) ? QString() : q.toText(column); }

// A refusal of ours: nothing is written, the message is shown.
class PurchaseRefusal : public std::runtime_error {
public:
    explicit PurchaseRefusal(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    QString message() const { return message_; }

private:
    QString message_;
};

bool marked(const Query& q, int first) {
    // PicStatus, then Sell_id, ReBuyid, ReSellid, Out_id: anything a later document wrote.
    if (q.toInt(first) != 0) return true;
    for (int c = first + 1; c <= first + 4; ++c)
        if (q.toInt(c) != 0) return true;
    return false;
}

bool amountsFit(const PurchaseInvoice& invoice) {
    const PurchaseHeader& h = invoice.header;
    if (!h.total.isValid() || !InCurrencyRange(h.vat) || !InCurrencyRange(h.creditDays)) return false;
    for (const PurchaseLine& l : invoice.lines)
        if (!InCurrencyRange(l.quantity) || !l.price.isValid() || !l.cost.isValid() || !l.total.isValid()) return false;
    return true;
}

// The serials the purchase itself gives to two units.
bool repeatsASerial(const PurchaseInvoice& invoice) {
    QSet<QString> seen;
    for (const PurchaseLine& l : invoice.lines)
        for (const QString& s : l.units) {
            if (s.isEmpty()) continue;
            const QString key = s.toCaseFolded();
            if (seen.contains(key)) return true;
            seen.insert(key);
        }
    return false;
}

}  // namespace

PurchaseStore::PurchaseStore(Database& db) : db_(db) {}

QString PurchaseStore::purchaseNumberFor(qint64 registerCount) {
    return (QStringLiteral("0000000") + QString::number(registerCount + 1)).right(7);
}

qint64 PurchaseStore::registerCount() {
    // The register only grows (the period close empties it whole, which restarts the engine's row
    // numbers at 1), so its last row number is its count, found without reading every row.
    return db_.scalar(QStringLiteral("SELECT max(rowid) FROM PInvNo")).toLongLong();
}

QString PurchaseStore::nextPurchaseNumber() { return purchaseNumberFor(registerCount()); }

std::vector<ListEntry> PurchaseStore::suppliers() {
    std::vector<ListEntry> list;
    // The table's own order: as the rows were added.
    Query q = db_.query(QStringLiteral("SELECT id, Name FROM Company ORDER BY id"));
    while (q.next()) list.push_back({q.toText(1), q.toInt(0)});
    return list;
}

std::vector<ListEntry> PurchaseStore::stores() {
    std::vector<ListEntry> list;
    Query q = db_.query(QStringLiteral("SELECT id, Name FROM Branches ORDER BY Code"));
    while (q.next()) list.push_back({q.toText(1), q.toInt(0)});
    return list;
}

QString PurchaseStore::deleteQuestion(const QString& number) {
    return QStringLiteral("هل تريد حذف فاتورة المشتريات رقم ") + QStringLiteral(" ' ") + number + QStringLiteral(" ' ؟");
}

QString PurchaseStore::deletedMessage(const QString& number) {
    return QStringLiteral("تم حذف فاتورة المشتريات رقم ") + QStringLiteral(" ' ") + number + QStringLiteral(" ' ");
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
    try {
        if (!HasRight(invoice.staffId, invoice.isNew() ? QStringLiteral("Check1_1") : QStringLiteral("Check1_2")))
            throw PurchaseRefusal(kRefusedText);
        if (!invoice.isNew() && snapshot.documentId() != invoice.editId)
            throw PurchaseRefusal(kReopenPurchaseText);
        if (!amountsFit(invoice)) throw PurchaseRefusal(AmountOutOfRangeMessage());
        if (repeatsASerial(invoice)) throw PurchaseRefusal(kDuplicateSerialText);

        const QString time = platform.now().time().toString(QStringLiteral("HH:mm:ss"));
        const std::vector<QVariant> columns = {
            h.supplierId, h.branchId, isoDate(h.date), dateNo(h.date), time, h.payed ? 1 : 0, isoDate(h.payedDate),
            int(h.payKind), LineMaths::plainText(h.vat), h.bank, isoDate(h.chequeDue), h.creditDays,
            h.total.toDouble(), invoice.staffId};

        Transaction tx(db_);
        qint64 id = invoice.editId;
        if (invoice.isNew()) {
            // Counted under the write lock, so two saves never share a number.
            result.number = nextPurchaseNumber();
            Query head = db_.query(QStringLiteral(
                "INSERT INTO Comp_in (InvNo, Company_id, BranchID, Date_of_Purchase, DateNo_of_Purchase, PTime, Payed, "
                "Date_of_Payed, PayKind, CheckNo, Bank, CheckDue, CheckDueNo, TotalSum, Employee_ID) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            head.bind(1, result.number);
            for (std::size_t i = 0; i < columns.size(); ++i) head.bind(int(i) + 2, columns[i]);
            head.exec();
            id = db_.lastInsertId();
            db_.exec(QStringLiteral("INSERT INTO PInvNo (Inv_id, Inv_No) VALUES (?, ?)"), {id, result.number});
        } else {
            Query head = db_.query(QStringLiteral(
                "UPDATE Comp_in SET Company_id = ?, BranchID = ?, Date_of_Purchase = ?, DateNo_of_Purchase = ?, "
                "PTime = ?, Payed = ?, Date_of_Payed = ?, PayKind = ?, CheckNo = ?, Bank = ?, CheckDue = ?, "
                "CheckDueNo = ?, TotalSum = ?, Employee_ID = ? WHERE id = ?"));
            for (std::size_t i = 0; i < columns.size(); ++i) head.bind(int(i) + 1, columns[i]);
            head.bind(int(columns.size()) + 1, id);
            head.exec();
            // Rewriting a purchase another window deleted would give its stock back twice.
            if (db_.changes() == 0) throw PurchaseRefusal(kPurchaseGoneText);
            result.number = db_.scalar(QStringLiteral("SELECT InvNo FROM Comp_in WHERE id = ?"), {id}).toString();
            writeCheque(id, h);
            db_.exec(QStringLiteral("DELETE FROM Comp_in_data WHERE Comp_in_id = ?"), {id});
            StockMover mover(db_);
            for (const SnapshotLine& s : snapshot.lines())
                mover.move(s.productId, snapshot.branchId(), -s.amount, StockMover::MissingRow::Leave);
        }
        // A serial that another document registered: the serial window never saw an imported one.
        Query taken = db_.query(QStringLiteral(
            "SELECT 1 FROM Serial_Table WHERE serial = ? AND COALESCE(Comp_in_id, 0) <> ? LIMIT 1"));
        for (const PurchaseLine& l : invoice.lines)
            for (const QString& s : l.units) {
                if (s.isEmpty()) continue;
                taken.bindAll({s, id});
                if (taken.next()) throw PurchaseRefusal(kDuplicateSerialText);
            }
        writeLines(id, invoice, !invoice.isNew());
        tx.commit();

        std::vector<SnapshotLine> stored;
        stored.reserve(invoice.lines.size());
        for (const PurchaseLine& l : invoice.lines) {
            SnapshotLine s;
            s.productId = l.productId;
            s.product = l.product;
            s.amount = l.quantity;
            s.price = l.price.toDouble();
            s.sum = l.total.toDouble();
            s.cost = l.cost.toDouble();
            stored.push_back(std::move(s));
        }
        result.outcome = invoice.isNew() ? PurchaseSaveOutcome::Saved : PurchaseSaveOutcome::Edited;
        result.purchaseId = id;
        result.snapshot = DocumentSnapshot(id, std::move(stored), h.branchId);
    } catch (const PurchaseRefusal& e) {
        result = PurchaseSaveResult{};
        result.outcome = PurchaseSaveOutcome::Refused;
        result.error = e.message();
    } catch (const DbError& e) {
        qCWarning(lcPurchaseStore) << "purchase save failed:" << e.message() << e.sql();
        result = PurchaseSaveResult{};
        result.error = e.message();
    } catch (const std::exception& e) {
        qCWarning(lcPurchaseStore) << "purchase save failed:" << e.what();
        result = PurchaseSaveResult{};
        result.error = QString::fromUtf8(e.what());
    }
    if (!result.stored()) {
        platform.message(result.error, kDefaultTitle, MsgIcon::Critical);
        return result;
    }

    const bool isNew = result.outcome == PurchaseSaveOutcome::Saved;
    platform.message(isNew ? kPurchaseSavedText : kPurchaseEditedText, kDefaultTitle, MsgIcon::Information);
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
        const std::initializer_list<QVariant> values = {h.chequeNo, h.bank, isoDate(h.chequeDue), dateNo(h.chequeDue),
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

void PurchaseStore::writeLines(qint64 id, const PurchaseInvoice& invoice, bool edit) {
    const qint64 branch = invoice.header.branchId;
    Query addLine = db_.query(QStringLiteral(
        "INSERT INTO Comp_in_data (Comp_in_id, Component_id, Amount, Price, Cost, TotalSum) VALUES (?, ?, ?, ?, ?, ?)"));
    Query addUnit = db_.query(QStringLiteral(
        "INSERT INTO Serial_Table (Comp_in_id, cmp_index, product_id, serial, BranchID, PicStatus) "
        "VALUES (?, ?, ?, ?, ?, 0)"));
    StockMover mover(db_);

    // An edit keeps the rows of the units that stay, with what later documents marked on them.
    struct Kept {
        qint64 rowId;
        bool marked;
        bool movesWithThePurchase;  // in stock, and no transfer moved it
        bool used = false;
    };
    std::vector<Kept> kept;
    QHash<QPair<qint64, QString>, QList<int>> keptOf;  // product and folded serial -> rows, oldest first
    if (edit) {
        Query q = db_.query(QStringLiteral(
            "SELECT id, product_id, serial, COALESCE(PicStatus, 0), COALESCE(Sell_id, 0), COALESCE(ReBuyid, 0), "
            "COALESCE(ReSellid, 0), COALESCE(Out_id, 0) FROM Serial_Table WHERE Comp_in_id = ? ORDER BY id"));
        q.bind(1, id);
        while (q.next()) {
            keptOf[{q.toInt(1), text(q, 2).toCaseFolded()}] << int(kept.size());
            kept.push_back({q.toInt(0), marked(q, 3), q.toInt(3) == 0 && q.toInt(7) == 0});
        }
    }
    Query keep = db_.query(QStringLiteral("UPDATE Serial_Table SET cmp_index = ?, serial = ? WHERE id = ?"));
    Query follow = db_.query(QStringLiteral("UPDATE Serial_Table SET cmp_index = ?, serial = ?, BranchID = ? WHERE id = ?"));

    int position = 0;
    for (const PurchaseLine& l : invoice.lines) {
        ++position;
        addLine.bindAll({id, l.productId, l.quantity, l.price.toDouble(), l.cost.toDouble(), l.total.toDouble()}).exec();
        mover.move(l.productId, branch, l.quantity);
        for (const QString& serial : l.units) {
            const QString value = serial.isNull() ? QStringLiteral("") : serial;
            int match = -1;
            if (edit) {
                auto it = keptOf.find({l.productId, value.toCaseFolded()});
                if (it != keptOf.end())
                    for (int k : *it)
                        if (!kept[std::size_t(k)].used) {
                            match = k;
                            break;
                        }
            }
            if (match < 0) {
                addUnit.bindAll({id, position, l.productId, value, branch}).exec();
                continue;
            }
            Kept& row = kept[std::size_t(match)];
            row.used = true;
            if (row.movesWithThePurchase)
                follow.bindAll({position, value, branch, row.rowId}).exec();
            else
                keep.bindAll({position, value, row.rowId}).exec();
        }
    }
    // A unit the edit removed: its row goes, unless a later document marked it.
    Query release = db_.query(QStringLiteral("UPDATE Serial_Table SET Comp_in_id = NULL WHERE id = ?"));
    Query drop = db_.query(QStringLiteral("DELETE FROM Serial_Table WHERE id = ?"));
    for (const Kept& row : kept) {
        if (row.used) continue;
        (row.marked ? release : drop).bindAll({row.rowId}).exec();
    }
}

PurchaseOpenResult PurchaseStore::open(qint64 id) {
    PurchaseOpenResult r;
    try {
        {
            Query q = db_.query(QStringLiteral(
                "SELECT c.InvNo, s.id, s.First_Name, s.Last_Name, s.UserName, co.id, co.Name, c.BranchID, b.id, b.Name, "
                "c.Date_of_Purchase, c.PayKind, c.CheckDueNo, c.Payed, c.Date_of_Payed, c.TotalSum, c.CheckNo "
                "FROM Comp_in AS c LEFT JOIN Staff AS s ON s.id = c.Employee_ID "
                "LEFT JOIN Company AS co ON co.id = c.Company_id LEFT JOIN Branches AS b ON b.id = c.BranchID "
                "WHERE c.id = ?"));
            q.bind(1, id);
            if (q.next()) {
                r.headerFound = true;
                r.number = text(q, 0);
                // User names are stored as typed: decoding them is the identity.
                if (!q.isNull(1))
                    r.userLine = QStringLiteral("تم اضافة الفاتورة بواسطة المستخدم : ") + text(q, 2) + u' ' + text(q, 3) +
                                 QStringLiteral(" - ") + text(q, 4);
                r.supplierFound = !q.isNull(5);
                r.supplierId = q.toInt(5);
                r.supplierName = text(q, 6);
                r.branchId = q.toInt(7);
                r.storeFound = !q.isNull(8);
                r.storeName = text(q, 9);
                r.date = QDate::fromString(text(q, 10).left(10), Qt::ISODate);
                r.payKind = int(std::clamp<qint64>(q.toInt(11), 0, 1));
                r.creditDays = q.toDouble(12);
                r.payed = q.toInt(13) == 1;
                r.payedDate = QDate::fromString(text(q, 14).left(10), Qt::ISODate);
                r.total = q.toDouble(15);
                r.vat = q.isNull(16) ? QStringLiteral("0") : text(q, 16);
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
                line.product = text(q, 1);
                line.quantity = q.isNull(2) ? QString() : LineMaths::plainText(q.toDouble(2));
                line.amount = q.toDouble(2);
                line.price = q.toDouble(3);
                line.cost = q.toDouble(4);
                line.total = q.toDouble(5);
                SnapshotLine s;
                s.productId = line.productId;
                s.product = line.product;
                s.amount = line.amount;
                s.price = line.price;
                s.sum = line.total;
                s.cost = line.cost;
                snap.push_back(std::move(s));
                r.lines.push_back(std::move(line));
            }
        }
        // Each unit goes to the line at its position; rows written otherwise (older saves, a
        // position that now holds another product) are shared out among that product's lines,
        // each taking up to its units and the last the rest, so no serial shows on two lines.
        {
            Query q = db_.query(QStringLiteral(
                "SELECT product_id, serial, cmp_index FROM Serial_Table WHERE Comp_in_id = ? ORDER BY id"));
            q.bind(1, id);
            QMap<qint64, QStringList> pool;
            const int n = int(r.lines.size());
            while (q.next()) {
                const qint64 product = q.toInt(0);
                const QString serial = text(q, 1);
                const qint64 at = q.toInt(2);
                if (at >= 1 && at <= n && r.lines[std::size_t(at - 1)].productId == product)
                    r.lines[std::size_t(at - 1)].serials << serial;
                else
                    pool[product] << serial;
            }
            QMap<qint64, int> lastLineOf;
            for (int i = 0; i < n; ++i) lastLineOf[r.lines[std::size_t(i)].productId] = i;
            for (int i = 0; i < n && !pool.isEmpty(); ++i) {
                PurchaseOpenLine& line = r.lines[std::size_t(i)];
                auto it = pool.find(line.productId);
                if (it == pool.end()) continue;
                const int room = WorkingSerials::unitsOf(line.amount, WorkingSerials::UnitRule::NearestEven) -
                                 int(line.serials.size());
                const qsizetype take = lastLineOf.value(line.productId) == i ? it->size()
                                                                             : std::clamp<qsizetype>(room, 0, it->size());
                line.serials << it->mid(0, take);
                it->remove(0, take);
                if (it->isEmpty()) pool.erase(it);
            }
        }
        r.snapshot = DocumentSnapshot(id, std::move(snap), r.branchId);
        r.ok = true;
    } catch (const DbError& e) {
        // Going on would show part of the purchase, and its next save would drop the rest.
        qCWarning(lcPurchaseStore) << "opening purchase failed:" << e.message() << e.sql();
        PurchaseOpenResult failed;
        failed.error = e.message();
        Platform::instance().message(failed.error, kDefaultTitle, MsgIcon::Critical);
        return failed;
    }
    return r;
}

PurchaseDeleteOutcome PurchaseStore::remove(qint64 id, const QString& number, const DocumentSnapshot& snapshot,
                                            qint64 staffId) {
    Platform& platform = Platform::instance();
    QString error;
    try {
        if (!HasRight(staffId, QStringLiteral("Check1_3"))) {
            platform.message(kRefusedText, kDefaultTitle, MsgIcon::Critical);
            return PurchaseDeleteOutcome::Refused;
        }
        if (!platform.ask(deleteQuestion(number))) return PurchaseDeleteOutcome::Cancelled;
        if (snapshot.documentId() != id) throw PurchaseRefusal(kReopenPurchaseText);
        Transaction tx(db_);
        db_.exec(QStringLiteral("DELETE FROM Comp_in WHERE id = ?"), {id});
        // Gone already (deleted from another window): taking its stock again would count it twice.
        if (db_.changes() == 0) throw PurchaseRefusal(kPurchaseGoneText);
        db_.exec(QStringLiteral("DELETE FROM Comp_in_data WHERE Comp_in_id = ?"), {id});
        // A unit a later document marked keeps its row, without the purchase.
        db_.exec(QStringLiteral(
                     "UPDATE Serial_Table SET Comp_in_id = NULL WHERE Comp_in_id = ? AND (COALESCE(PicStatus, 0) <> 0 "
                     "OR COALESCE(Sell_id, 0) <> 0 OR COALESCE(ReBuyid, 0) <> 0 OR COALESCE(ReSellid, 0) <> 0 "
                     "OR COALESCE(Out_id, 0) <> 0)"),
                 {id});
        db_.exec(QStringLiteral("DELETE FROM Serial_Table WHERE Comp_in_id = ?"), {id});
        StockMover mover(db_);
        for (const SnapshotLine& s : snapshot.lines())
            mover.move(s.productId, snapshot.branchId(), -s.amount, StockMover::MissingRow::Leave);
        tx.commit();
    } catch (const PurchaseRefusal& e) {
        platform.message(e.message(), kDefaultTitle, MsgIcon::Critical);
        return PurchaseDeleteOutcome::Refused;
    } catch (const DbError& e) {
        qCWarning(lcPurchaseStore) << "deleting purchase failed:" << e.message() << e.sql();
        error = e.message();
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    if (!error.isEmpty()) {
        platform.message(error, kDefaultTitle, MsgIcon::Critical);
        return PurchaseDeleteOutcome::Failed;
    }
    platform.message(deletedMessage(number), kDefaultTitle, MsgIcon::Information);
    return PurchaseDeleteOutcome::Deleted;
}

}  // namespace tirvex
