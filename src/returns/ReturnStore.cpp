#include "returns/ReturnStore.h"

#include <QLoggingCategory>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <stdexcept>

#include "core/Amount.h"
#include "core/Database.h"
#include "core/Platform.h"
#include "core/Rights.h"
#include "documents/LineMaths.h"
#include "documents/StockMover.h"
#include "documents/WorkingSerials.h"

Q_LOGGING_CATEGORY(lcReturnStore, "tirvex.returns.store")

namespace tirvex {

namespace {

QVariant isoDate(const QDate& d) { return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant(); }
QVariant dateNo(const QDate& d) { return d.isValid() ? QVariant(d.year() * 10000 + d.month() * 100 + d.day()) : QVariant(); }
QString text(const Query& q, int column) { return q.isNull(column) ? QString() : q.toText(column); }

// A refusal of ours: nothing is written, the message is shown.
class ReturnRefusal : public std::runtime_error {
public:
    explicit ReturnRefusal(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    QString message() const { return message_; }

private:
    QString message_;
};

bool amountsFit(const ReturnDocument& d) {
    if (!d.header.total.isValid() || !d.header.buying.isValid() || !InCurrencyRange(d.header.vat))
        return false;
    for (const ReturnLine& l : d.lines)
        if (!InCurrencyRange(l.quantity) || !l.price.isValid() || !l.cost.isValid() || !l.total.isValid() ||
            !l.buying.isValid())
            return false;
    return true;
}

// A serial given to two units of the return.
bool repeatsASerial(const ReturnDocument& d) {
    QSet<QPair<qint64, QString>> seen;
    for (const ReturnLine& l : d.lines)
        for (const QString& s : l.serials) {
            const QPair<qint64, QString> key{l.productId, s.toCaseFolded()};
            if (seen.contains(key)) return true;
            seen.insert(key);
        }
    return false;
}

}  // namespace

ReturnStore::ReturnStore(Database& db, const ReturnVariant& variant) : db_(db), v_(variant) {}

QString ReturnStore::numberFor(qint64 registerCount) {
    return (QStringLiteral("0000000") + QString::number(registerCount + 1)).right(7);
}

QString ReturnStore::nextNumber() {
    // The register only grows between two period closes, so its last row number is its count.
    return numberFor(db_.scalar(QStringLiteral("SELECT max(rowid) FROM %1").arg(v_.numbers)).toLongLong());
}

std::vector<ListEntry> ReturnStore::parties() {
    std::vector<ListEntry> list;
    Query q = db_.query(QStringLiteral("SELECT id, Name FROM %1 ORDER BY id").arg(v_.parties));
    while (q.next()) list.push_back({text(q, 1), q.toInt(0)});
    return list;
}

QString ReturnStore::deleteQuestion(const QString& number) const {
    return v_.deleteQuestionPrefix + QStringLiteral(" ' ") + number + QStringLiteral(" ' ؟");
}

QString ReturnStore::deletedMessage(const QString& number) const {
    return v_.deletedPrefix + QStringLiteral(" ' ") + number + QStringLiteral(" ' ");
}

ReturnSaveResult ReturnStore::save(const ReturnDocument& d, const DocumentSnapshot& snapshot) {
    Platform& platform = Platform::instance();
    ReturnSaveResult result;
    const ReturnHeader& h = d.header;
    if (d.lines.empty()) {
        result.outcome = ReturnSaveOutcome::NothingToSave;
        result.id = d.editId;
        result.snapshot = snapshot;
        return result;
    }
    try {
        if (!HasRight(d.staffId, d.isNew() ? v_.rightNew : v_.rightEdit)) throw ReturnRefusal(kRefusedText);
        if (!d.isNew() && snapshot.documentId() != d.editId) throw ReturnRefusal(v_.goneText);
        if (!amountsFit(d)) throw ReturnRefusal(AmountOutOfRangeMessage());
        if (repeatsASerial(d)) throw ReturnRefusal(kDuplicateSerialText);

        const QString time = platform.now().time().toString(QStringLiteral("HH:mm:ss"));
        std::vector<QVariant> columns = {h.partyId,      isoDate(h.date),     dateNo(h.date),     time, 0,
                                         isoDate(h.payedDate), h.credit ? 1 : 0, LineMaths::plainText(h.vat), QString(),
                                         isoDate(h.chequeDue), dateNo(h.chequeDue), h.total.toDouble()};
        QString names = QStringLiteral("Company_id, Date_of_Purchase, DateNo_of_Purchase, PTime, Payed, Date_of_Payed, "
                                       "PayKind, CheckNo, Bank, CheckDue, CheckDueNo, TotalSum");
        if (v_.buyingValues) {
            names += QStringLiteral(", Buying_Price");
            columns.push_back(h.buying.toDouble());
        }
        names += QStringLiteral(", Employee_ID");
        columns.push_back(d.staffId);

        Transaction tx(db_);
        qint64 id = d.editId;
        StockMover mover(db_);
        if (d.isNew()) {
            result.number = nextNumber();
            QString marks = QStringLiteral("?");
            for (std::size_t i = 0; i < columns.size(); ++i) marks += QStringLiteral(", ?");
            Query head = db_.query(QStringLiteral("INSERT INTO %1 (InvNo, %2) VALUES (%3)").arg(v_.header, names, marks));
            head.bind(1, result.number);
            for (std::size_t i = 0; i < columns.size(); ++i) head.bind(int(i) + 2, columns[i]);
            head.exec();
            id = db_.lastInsertId();
            db_.exec(QStringLiteral("INSERT INTO %1 (Inv_id, Inv_No) VALUES (?, ?)").arg(v_.numbers), {id, result.number});
        } else {
            QString sets = names;
            sets.replace(QStringLiteral(", "), QStringLiteral(" = ?, "));
            sets += QStringLiteral(" = ?");
            Query head = db_.query(QStringLiteral("UPDATE %1 SET %2 WHERE id = ?").arg(v_.header, sets));
            for (std::size_t i = 0; i < columns.size(); ++i) head.bind(int(i) + 1, columns[i]);
            head.bind(int(columns.size()) + 1, id);
            head.exec();
            // A return deleted from another window is not written again.
            if (db_.changes() == 0) throw ReturnRefusal(v_.goneText);
            result.number = db_.scalar(QStringLiteral("SELECT InvNo FROM %1 WHERE id = ?").arg(v_.header), {id}).toString();
            db_.exec(QStringLiteral("DELETE FROM %1 WHERE Comp_in_id = ?").arg(v_.lines), {id});
            // The stock the stored lines moved, taken back once: the snapshot is the last save.
            for (const SnapshotLine& s : snapshot.lines()) mover.move(s.productId, kSalesHall, -v_.stockSign * s.amount);
        }
        moveSerials(id, d, !d.isNew());
        writeLines(id, d);
        for (const ReturnLine& l : d.lines) mover.move(l.productId, kSalesHall, v_.stockSign * l.quantity);
        tx.commit();

        std::vector<SnapshotLine> stored;
        for (const ReturnLine& l : d.lines) {
            SnapshotLine s;
            s.productId = l.productId;
            s.product = l.product;
            s.amount = l.quantity;
            s.price = l.price.toDouble();
            s.sum = l.total.toDouble();
            s.cost = l.cost.toDouble();
            s.buyingSum = l.buying.toDouble();
            stored.push_back(std::move(s));
        }
        result.outcome = d.isNew() ? ReturnSaveOutcome::Saved : ReturnSaveOutcome::Edited;
        result.id = id;
        result.snapshot = DocumentSnapshot(id, std::move(stored));
    } catch (const ReturnRefusal& e) {
        result = ReturnSaveResult{};
        result.outcome = ReturnSaveOutcome::Refused;
        result.error = e.message();
    } catch (const DbError& e) {
        qCWarning(lcReturnStore) << "return save failed:" << e.message() << e.sql();
        result = ReturnSaveResult{};
        result.error = e.message();
    } catch (const std::exception& e) {
        result = ReturnSaveResult{};
        result.error = QString::fromUtf8(e.what());
    }
    if (!result.stored()) {
        platform.message(result.error, kDefaultTitle, MsgIcon::Critical);
        return result;
    }
    const bool isNew = result.outcome == ReturnSaveOutcome::Saved;
    platform.message(isNew ? kReturnSavedText : kReturnEditedText, kDefaultTitle, MsgIcon::Information);
    DocumentHandOver hand;
    hand.caller = isNew ? v_.voucherNew : v_.voucherEdit;
    hand.partyName = h.partyName;
    hand.partyId = h.partyId;
    hand.onCredit = h.credit;
    hand.paidInCash = !h.credit;
    hand.total = h.total.toString();
    if (PrefillFor(hand)) result.voucher = hand;
    return result;
}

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

// The units the return takes or sends back. The return holds the units linked to it that are still
// in the state it gave them; an edit changes only what it adds or removes: a unit sold again (or
// bought back) since is no longer held and never moves, and a removed one is released only while
// this return still holds it.
void ReturnStore::moveSerials(qint64 id, const ReturnDocument& d, bool edit) {
    const QString link = v_.serialLink;
    QSet<QPair<qint64, QString>> held;
    if (edit) {
        Query q = db_.query(QStringLiteral("SELECT product_id, serial FROM Serial_Table WHERE %1 = ? AND "
                                           "COALESCE(PicStatus, 0) = ?").arg(link));
        q.bindAll({id, v_.keptStatus});
        while (q.next()) held.insert({q.toInt(0), text(q, 1).toCaseFolded()});
    }
    QSet<QPair<qint64, QString>> wanted;
    for (const ReturnLine& l : d.lines)
        for (const QString& s : l.serials) wanted.insert({l.productId, s.toCaseFolded()});

    if (edit) {
        Query q = db_.query(QStringLiteral("SELECT id, product_id, serial FROM Serial_Table WHERE %1 = ? AND "
                                           "COALESCE(PicStatus, 0) = ?").arg(link));
        q.bindAll({id, v_.keptStatus});
        std::vector<qint64> released;
        while (q.next())
            if (!wanted.contains({q.toInt(1), text(q, 2).toCaseFolded()})) released.push_back(q.toInt(0));
        Query release = db_.query(QStringLiteral("UPDATE Serial_Table SET PicStatus = ? WHERE id = ?"));
        for (qint64 row : released) release.bindAll({v_.releasedStatus(), row}).exec();
    }
    Query usable = db_.query(QStringLiteral("SELECT count(*) FROM Serial_Table WHERE product_id = ? AND serial = ? "
                                            "AND COALESCE(PicStatus, 0) = ?"));
    Query take = db_.query(QStringLiteral("UPDATE Serial_Table SET %1 = ?, PicStatus = ? WHERE product_id = ? AND "
                                          "serial = ? AND COALESCE(PicStatus, 0) = ?").arg(link));
    for (const ReturnLine& l : d.lines)
        for (const QString& s : l.serials) {
            if (held.contains({l.productId, s.toCaseFolded()})) continue;
            // Only a unit sold (a sales return) or in stock (a purchase return) can come with the return.
            usable.bindAll({l.productId, s, v_.releasedStatus()});
            if (!usable.next() || usable.toInt(0) == 0) throw ReturnRefusal(v_.serialFaultText);
            take.bindAll({id, v_.keptStatus, l.productId, s, v_.releasedStatus()}).exec();
        }
}

ReturnOpenResult ReturnStore::open(qint64 id) {
    ReturnOpenResult r;
    try {
        {
            Query q = db_.query(QStringLiteral(
                "SELECT h.InvNo, s.id, s.First_Name, s.Last_Name, s.UserName, p.id, p.Name, h.Date_of_Purchase, "
                "h.PayKind, h.Date_of_Payed, h.TotalSum, h.CheckNo, %3 FROM %1 AS h "
                "LEFT JOIN Staff AS s ON s.id = h.Employee_ID LEFT JOIN %2 AS p ON p.id = h.Company_id WHERE h.id = ?")
                                    .arg(v_.header, v_.parties,
                                         v_.buyingValues ? QStringLiteral("h.Buying_Price") : QStringLiteral("0")));
            q.bind(1, id);
            if (q.next()) {
                r.headerFound = true;
                r.number = text(q, 0);
                // User names are stored as typed: decoding them is the identity.
                if (!q.isNull(1))
                    r.userLine = v_.userLinePrefix + text(q, 2) + u' ' + text(q, 3) + QStringLiteral(" - ") + text(q, 4);
                r.partyFound = !q.isNull(5);
                r.partyId = q.toInt(5);
                r.partyName = text(q, 6);
                r.date = QDate::fromString(text(q, 7).left(10), Qt::ISODate);
                r.payKind = q.toInt(8) == 1 ? 1 : 0;
                r.payedDate = QDate::fromString(text(q, 9).left(10), Qt::ISODate);
                r.total = q.toDouble(10);
                r.vat = q.isNull(11) ? QStringLiteral("0") : text(q, 11);
                r.buying = q.toDouble(12);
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
            line.product = text(q, 1);
            line.quantity = q.isNull(2) ? QString() : LineMaths::plainText(q.toDouble(2));
            line.amount = q.toDouble(2);
            line.price = q.toDouble(3);
            line.cost = q.toDouble(4);
            line.total = q.toDouble(5);
            line.buying = q.toDouble(6);
            SnapshotLine s;
            s.productId = line.productId;
            s.product = line.product;
            s.amount = line.amount;
            s.price = line.price;
            s.sum = line.total;
            s.cost = line.cost;
            s.buyingSum = line.buying;
            snap.push_back(std::move(s));
            r.lines.push_back(std::move(line));
        }
        // The units the return still holds, each line taking up to its units of its product in grid
        // order and the product's last line the rest, so none shows twice or is lost.
        Query units = db_.query(QStringLiteral("SELECT product_id, serial FROM Serial_Table WHERE %1 = ? AND "
                                               "COALESCE(PicStatus, 0) = ? ORDER BY id").arg(v_.serialLink));
        units.bindAll({id, v_.keptStatus});
        QHash<qint64, QStringList> pool;
        while (units.next()) pool[units.toInt(0)] << text(units, 1);
        QHash<qint64, int> lastLineOf;
        for (int i = 0; i < int(r.lines.size()); ++i) lastLineOf[r.lines[std::size_t(i)].productId] = i;
        for (int i = 0; i < int(r.lines.size()); ++i) {
            ReturnOpenLine& line = r.lines[std::size_t(i)];
            auto it = pool.find(line.productId);
            if (it == pool.end()) continue;
            const qsizetype take = lastLineOf.value(line.productId) == i
                                       ? it->size()
                                       : std::min<qsizetype>(WorkingSerials::unitsOf(line.amount, v_.unitRule), it->size());
            line.serials = it->mid(0, take);
            it->remove(0, take);
        }
        r.snapshot = DocumentSnapshot(id, std::move(snap));
        r.ok = true;
    } catch (const DbError& e) {
        // Going on would show part of the return, and its next save would drop the rest.
        qCWarning(lcReturnStore) << "opening return failed:" << e.message() << e.sql();
        Platform::instance().message(e.message(), kDefaultTitle, MsgIcon::Critical);
        return ReturnOpenResult{};
    }
    return r;
}

ReturnDeleteOutcome ReturnStore::remove(qint64 id, const QString& number, const DocumentSnapshot& snapshot,
                                        qint64 staffId) {
    Platform& platform = Platform::instance();
    QString error;
    try {
        if (!HasRight(staffId, v_.rightDelete)) {
            platform.message(kRefusedText, kDefaultTitle, MsgIcon::Critical);
            return ReturnDeleteOutcome::Refused;
        }
        if (!platform.ask(deleteQuestion(number))) return ReturnDeleteOutcome::Cancelled;
        if (snapshot.documentId() != id) throw ReturnRefusal(v_.goneText);
        Transaction tx(db_);
        db_.exec(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(v_.header), {id});
        // Gone already: taking its stock back again would count it twice.
        if (db_.changes() == 0) throw ReturnRefusal(v_.goneText);
        db_.exec(QStringLiteral("DELETE FROM %1 WHERE Comp_in_id = ?").arg(v_.lines), {id});
        db_.exec(QStringLiteral("UPDATE Serial_Table SET PicStatus = ? WHERE %1 = ?").arg(v_.serialLink),
                 {v_.releasedStatus(), id});
        // Each stored line's own quantity from its own product, whatever the grid shows now.
        StockMover mover(db_);
        for (const SnapshotLine& s : snapshot.lines()) mover.move(s.productId, kSalesHall, -v_.stockSign * s.amount);
        tx.commit();
    } catch (const ReturnRefusal& e) {
        platform.message(e.message(), kDefaultTitle, MsgIcon::Critical);
        return ReturnDeleteOutcome::Refused;
    } catch (const DbError& e) {
        qCWarning(lcReturnStore) << "deleting return failed:" << e.message() << e.sql();
        error = e.message();
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    if (!error.isEmpty()) {
        platform.message(error, kDefaultTitle, MsgIcon::Critical);
        return ReturnDeleteOutcome::Failed;
    }
    platform.message(deletedMessage(number), kDefaultTitle, MsgIcon::Information);
    return ReturnDeleteOutcome::Deleted;
}

}  // namespace tirvex
