#include "sales/SaleDraft.h"

#include <QLoggingCategory>
#include <QRandomGenerator>
#include <algorithm>
#include <functional>
#include <optional>

#include "core/Amount.h"
#include "core/Currency.h"
#include "database/Database.h"
#include "database/FailureTexts.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "documents/ValueMarks.h"

Q_LOGGING_CATEGORY(lcSaleDraft, "tirvex.documents.saledraft")

namespace tirvex {

namespace {

QVariant cellValue(const QStringList& row, int column) {
    // Each cell goes in as the text it is and comes back the same; a missing cell is empty text.
    return QVariant(column < row.size() && !row.at(column).isNull() ? row.at(column) : QStringLiteral(""));
}

void showFailure(const DbError& e, const char* what) {
    qCWarning(lcSaleDraft) << what << e.message() << e.sql();
    Platform::instance().message(e.message(), kDefaultTitle, MsgIcon::Critical);
}

// A date the user typed, as ISO text; none (NULL) where the box was left at its day.
QVariant dateValue(const QDate& date) { return date.isValid() ? QVariant(date.toString(Qt::ISODate)) : QVariant(); }
QDate dateOf(const Query& q, int column) {
    return q.isNull(column) ? QDate() : QDate::fromString(q.toText(column), Qt::ISODate);
}

}  // namespace

SaleDraft::SaleDraft(Database& db) : db_(db) {}

QString goneDraftCustomerText(const QString& customer) {
    return QStringLiteral("حُذف العميل %1 بعد اختياره للفاتورة، فاختر عميل الفاتورة من جديد").arg(isolated(customer));
}

QString goneDraftProductsText(const QStringList& products) {
    QStringList names;
    for (const QString& name : products) names << isolated(name);
    return products.size() == 1
               ? QStringLiteral("حُذف الصنف %1 بعد إضافته للفاتورة، فلم يُسترجع سطره")
                     .arg(names.first())
               : QStringLiteral("حُذفت الأصناف %1 بعد إضافتها للفاتورة، فلم تُسترجع سطورها")
                     .arg(names.join(QStringLiteral("، ")));
}

bool sameDraftSerial(const WorkingSerialRow& a, const WorkingSerialRow& b) {
    return a.cmp_index == b.cmp_index && a.product_id == b.product_id && a.component == b.component &&
           a.serial == b.serial && a.stored == b.stored;
}

void SaleDraft::emptyWithin(Database& db) {
    db.exec(QStringLiteral("DELETE FROM Comin_Detail_Temp1"));
    db.exec(QStringLiteral("DELETE FROM Sell_Draft"));
    db.exec(QStringLiteral("DELETE FROM Sell_Draft_Serials"));
}

namespace {

const QString kAddLine = QStringLiteral(
    "INSERT INTO Comin_Detail_Temp1 (ProductID, Product, Amount, Price, ReAmount, Sum, BuyingSum, Serial_Count, "
    "ServicePro, addvaluetax) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
const QString kAddUnit = QStringLiteral(
    "INSERT INTO Sell_Draft_Serials (cmp_index, product_id, component, serial, stored) VALUES (?, ?, ?, ?, ?)");

// A unit's values in the order of kAddUnit (and of the rewrite by row id, its id last).
void bindUnit(Query& q, const WorkingSerialRow& r) {
    q.bindAll({r.cmp_index, r.product_id, r.component, r.serial ? QVariant(*r.serial) : QVariant(), r.stored ? 1 : 0});
}

// The row id of the line appended with `cells`.
qint64 addLine(Database& db, const QStringList& cells) {
    Query add = db.query(kAddLine);
    for (int c = SaleColId; c <= SaleColVat; ++c) add.bind(c, cellValue(cells, c));
    add.exec();
    return db.lastInsertId();
}

// The rows of `ids` taken out of one of the draft's tables (a name of ours, never input).
void deleteRows(Database& db, const QString& table, const std::vector<qint64>& ids) {
    InBatches(ids.size(), [&](size_t first, size_t count) {
        Query gone = db.query(QStringLiteral("DELETE FROM %1 WHERE rowid IN (%2)").arg(table, ValueMarks(count)));
        for (size_t i = 0; i < count; ++i) gone.bind(int(i) + 1, ids[first + i]);
        gone.exec();
    });
}

qint64 addUnit(Database& db, const WorkingSerialRow& r) {
    Query add = db.query(kAddUnit);
    bindUnit(add, r);
    add.exec();
    return db.lastInsertId();
}

QVariant textOrNull(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }

QVariantList headerValues(const SaleDraftHeader& h) {
    return {h.customerId, h.customerName, dateValue(h.saleDate), h.payKind, h.creditDays, h.payed ? 1 : 0,
            h.rebatePercent ? 1 : 0, h.rebate, h.tributePercent ? 1 : 0, h.tribute, h.servicePercent ? 1 : 0,
            h.service, h.paid, h.chequeNumber, h.bank, dateValue(h.chequeDue), h.fromOtherShop ? 1 : 0,
            textOrNull(h.carriedVat), textOrNull(h.carriedNet)};
}

}  // namespace

qint64 SaleDraft::writeHeader(const SaleDraftHeader& h, qint64 at) {
    const QVariantList values = headerValues(h);
    if (at != 0) {
        Query put = db_.query(QStringLiteral(
            "UPDATE Sell_Draft SET CustomerId = ?, CustomerName = ?, DateofSale = ?, PayKind = ?, CheckNo = ?, "
            "Payed = ?, Rebate_Chk = ?, Rebate = ?, Tribute_Chk = ?, Tribute = ?, Service_Chk = ?, Service = ?, "
            "Paid = ?, ChequeNo = ?, Bank = ?, CheckDue = ?, FromOtherShop = ?, CarriedVat = ?, CarriedNet = ? "
            "WHERE rowid = ?"));
        for (int i = 0; i < values.size(); ++i) put.bind(i + 1, values[i]);
        put.bind(int(values.size()) + 1, at);
        put.exec();
        if (db_.changes() == 1) return at;
    }
    db_.exec(QStringLiteral("DELETE FROM Sell_Draft"));
    // A header written afresh takes a row id of chance, not the next one: a form that finds its own
    // there knows that no other window or program rewrote the draft since.
    const qint64 id = qint64(QRandomGenerator::global()->generate64() >> 2) + 1;
    Query add = db_.query(QStringLiteral(
        "INSERT INTO Sell_Draft (rowid, CustomerId, CustomerName, DateofSale, PayKind, CheckNo, Payed, Rebate_Chk, "
        "Rebate, Tribute_Chk, Tribute, Service_Chk, Service, Paid, ChequeNo, Bank, CheckDue, FromOtherShop, "
        "CarriedVat, CarriedNet) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    add.bind(1, id);
    for (int i = 0; i < values.size(); ++i) add.bind(i + 2, values[i]);
    add.exec();
    return id;
}

void SaleDraft::writeSerials(const QList<WorkingSerialRow>& serials, Places* places) {
    db_.exec(QStringLiteral("DELETE FROM Sell_Draft_Serials"));
    if (places) places->units.clear();
    for (const WorkingSerialRow& r : serials) {
        const qint64 id = addUnit(db_, r);
        if (places) places->units[r.cmp_index].push_back({id, r});
    }
}

void SaleDraft::writeWhole(const SaleDraftContent& content, Places* places) {
    if (content.rows.empty()) {
        emptyWithin(db_);
        if (places) *places = Places{};
        return;
    }
    db_.exec(QStringLiteral("DELETE FROM Comin_Detail_Temp1"));
    Places written;
    for (const QStringList& row : content.rows) written.lines.push_back(addLine(db_, row));
    written.header = writeHeader(content.header);
    written.headerWritten = content.header;
    writeSerials(content.serials, &written);
    if (places) *places = std::move(written);
}

bool SaleDraft::holds(const Places& places) {
    Query last = db_.query(QStringLiteral(
        "SELECT (SELECT max(rowid) FROM Comin_Detail_Temp1), (SELECT max(rowid) FROM Sell_Draft)"));
    last.next();
    const auto same = [&](int column, qint64 expected) {
        return expected == 0 ? last.isNull(column) : !last.isNull(column) && last.toInt(column) == expected;
    };
    return same(0, places.lines.empty() ? 0 : places.lines.back()) && same(1, places.header);
}

// A line's units rewritten where they differ, by their place in the line: the units a line keeps
// keep their rows, new ones are appended after them and the ones it let go of go from its end.
void SaleDraft::writeUnitsOfLine(int key, const QList<WorkingSerialRow>& units, Places& places) {
    std::vector<Unit>& held = places.units[key];
    const size_t now = size_t(units.size());
    for (size_t i = 0; i < std::min(now, held.size()); ++i) {
        if (sameDraftSerial(held[i].row, units[qsizetype(i)])) continue;
        Query put = db_.query(QStringLiteral(
            "UPDATE Sell_Draft_Serials SET cmp_index = ?, product_id = ?, component = ?, serial = ?, stored = ? "
            "WHERE rowid = ?"));
        bindUnit(put, units[qsizetype(i)]);
        put.bind(6, held[i].rowId);
        put.exec();
        held[i].row = units[qsizetype(i)];
    }
    if (held.size() > now) {
        std::vector<qint64> gone;
        for (size_t i = now; i < held.size(); ++i) gone.push_back(held[i].rowId);
        deleteRows(db_, QStringLiteral("Sell_Draft_Serials"), gone);
        held.resize(now);
    }
    for (size_t i = held.size(); i < now; ++i) held.push_back({addUnit(db_, units[qsizetype(i)]), units[qsizetype(i)]});
    if (held.empty()) places.units.erase(key);
}

void SaleDraft::writeChange(const SaleDraftChange& change, Places& places) {
    if (change.removedRow > 0 && size_t(change.removedRow) <= places.lines.size()) {
        const auto at = places.lines.begin() + (change.removedRow - 1);
        db_.exec(QStringLiteral("DELETE FROM Comin_Detail_Temp1 WHERE rowid = ?"), {*at});
        places.lines.erase(at);
    }
    for (const auto& [row, cells] : change.lines) {
        if (row < 1) continue;
        if (size_t(row) > places.lines.size()) {
            places.lines.push_back(addLine(db_, cells));
            continue;
        }
        Query put = db_.query(QStringLiteral(
            "UPDATE Comin_Detail_Temp1 SET ProductID = ?, Product = ?, Amount = ?, Price = ?, ReAmount = ?, Sum = ?, "
            "BuyingSum = ?, Serial_Count = ?, ServicePro = ?, addvaluetax = ? WHERE rowid = ?"));
        for (int c = SaleColId; c <= SaleColVat; ++c) put.bind(c, cellValue(cells, c));
        put.bind(SaleColVat + 1, places.lines[size_t(row - 1)]);
        put.exec();
    }
    // A draft is its lines: none left, nothing of it stays.
    if (places.lines.empty()) {
        emptyWithin(db_);
        places = Places{};
        return;
    }
    if (change.header && (places.header == 0 || !(*change.header == places.headerWritten))) {
        places.header = writeHeader(*change.header, places.header);
        places.headerWritten = *change.header;
    }
    for (const auto& [key, units] : change.units) writeUnitsOfLine(key, units, places);
}

// The draft guards against a crash of the program by each write, and against a crash of the machine
// by the sync that follows within a second: a scan's write need not wait for the disk, which is most
// of its cost. The connection's own durability is back on the moment the write ends, so the
// invoice's save stays on the disk when reported, and it also carries the draft's writes there.
// Within a caller's transaction the engine keeps its durability; so does the draft then.
bool SaleDraft::write(const std::function<void()>& work, const char* what) {
    try {
        const CrashSafeWrites relaxed(db_);
        Transaction tx(db_);
        work();
        tx.commit();
        return true;
    } catch (const DbError& e) {
        showFailure(e, what);
        return false;
    }
}

bool SaleDraft::save(const std::vector<QStringList>& rows, bool newInvoice) {
    if (!newInvoice) return true;
    return write([&] {
        if (rows.empty()) {
            emptyWithin(db_);
            return;
        }
        db_.exec(QStringLiteral("DELETE FROM Comin_Detail_Temp1"));
        for (const QStringList& row : rows) addLine(db_, row);
    });
}

bool SaleDraft::save(const SaleDraftContent& content, Places* places) {
    return write([&] { writeWhole(content, places); });
}

bool SaleDraft::saveHeader(const SaleDraftHeader& header) {
    return write([&] {
        if (!isEmpty()) writeHeader(header);
    });
}

bool SaleDraft::saveSerials(const QList<WorkingSerialRow>& serials) {
    return write([&] {
        if (!isEmpty()) writeSerials(serials, nullptr);
    });
}

void SaleDraft::sync() {
    if (db_.inTransaction()) return;
    // A durable commit syncs the whole log, and with it every relaxed commit before it; it needs a
    // page to write, which the header row gives while the draft holds lines. An emptied draft was
    // synced by its own commit.
    Transaction tx(db_);
    db_.exec(QStringLiteral("UPDATE Sell_Draft SET CustomerId = CustomerId"));
    tx.commit();
}

SaleDraftRows SaleDraft::load() {
    SaleDraftRows result;
    try {
        // Each line with whether its product is gone: a line that names no product is left as it is.
        Query q = db_.query(QStringLiteral(
            "SELECT d.rowid, d.ProductID, d.Product, d.Amount, d.Price, d.ReAmount, d.Sum, d.BuyingSum, d.Serial_Count, "
            "d.ServicePro, d.addvaluetax, p.id IS NULL AND CAST(d.ProductID AS INTEGER) > 0 "
            "FROM Comin_Detail_Temp1 d LEFT JOIN Products p ON p.id = CAST(d.ProductID AS INTEGER) ORDER BY d.rowid"));
        Currency total, buying;
        std::vector<qint64> goneLines;
        std::vector<std::pair<int, qint64>> goneUnits;  // the key and product of a gone line
        while (q.next()) {
            QStringList row;
            row.reserve(kSaleGridColumns);
            row << QString::number(result.rows.size() + 1);
            for (int c = 1; c <= 10; ++c) row << q.toText(c);
            const int key = int(ParseAmount(row[SaleColSerialKey]));
            result.highestSerialKey = std::max(result.highestSerialKey, key);
            if (q.toInt(11) != 0) {
                goneLines.push_back(q.toInt(0));
                goneUnits.emplace_back(key, q.toInt(1));
                result.goneProducts << row[SaleColName];
                continue;
            }
            for (int c : {SaleColPrice, SaleColTotal, SaleColBuying}) row[c] = FormatAmount(row[c]);
            total += Currency::fromDouble(ParseAmount(row[SaleColTotal]));
            buying += Currency::fromDouble(ParseAmount(row[SaleColBuying]));
            result.places.lines.push_back(q.toInt(0));
            result.rows.push_back(std::move(row));
        }
        result.total = result.rows.empty() ? QStringLiteral("0") : total.toString();
        result.buyingTotal = result.rows.empty() ? QStringLiteral("0") : buying.toString();
        if (!goneLines.empty()) dropGoneLines(goneLines, goneUnits, result.rows.empty());
        if (result.rows.empty()) return result;

        Query head = db_.query(QStringLiteral(
            "SELECT CustomerId, CustomerName, DateofSale, PayKind, CheckNo, Payed, Rebate_Chk, Rebate, Tribute_Chk, "
            "Tribute, Service_Chk, Service, Paid, ChequeNo, Bank, CheckDue, coalesce(FromOtherShop, 0), CarriedVat, "
            "CarriedNet, rowid FROM Sell_Draft "
            "ORDER BY rowid DESC LIMIT 1"));
        if (head.next()) {
            SaleDraftHeader h;
            h.customerId = head.toInt(0);
            h.customerName = head.toText(1);
            h.saleDate = dateOf(head, 2);
            h.payKind = int(head.toInt(3));
            h.creditDays = head.toText(4);
            h.payed = head.toInt(5) != 0;
            h.rebatePercent = head.toInt(6) != 0;
            h.rebate = head.toText(7);
            h.tributePercent = head.toInt(8) != 0;
            h.tribute = head.toText(9);
            h.servicePercent = head.toInt(10) != 0;
            h.service = head.toText(11);
            h.paid = head.toText(12);
            h.chequeNumber = head.toText(13);
            h.bank = head.toText(14);
            h.chequeDue = dateOf(head, 15);
            h.fromOtherShop = head.toInt(16) == 1;
            h.carriedVat = head.toText(17);
            h.carriedNet = head.toText(18);
            result.header = h;
            result.places.header = head.toInt(19);
            result.places.headerWritten = h;
        }
        // By line, as the form lists them; each line's units in the order written.
        Query units = db_.query(QStringLiteral(
            "SELECT cmp_index, product_id, component, serial, stored, rowid FROM Sell_Draft_Serials "
            "ORDER BY cmp_index, rowid"));
        while (units.next()) {
            WorkingSerialRow r;
            r.cmp_index = int(units.toInt(0));
            r.product_id = units.toInt(1);
            r.component = units.toText(2);
            if (!units.isNull(3)) r.serial = units.toText(3);
            r.stored = units.toInt(4) != 0;
            result.places.units[r.cmp_index].push_back({units.toInt(5), r});
            result.serials << std::move(r);
        }
    } catch (const DbError& e) {
        showFailure(e, "restoring the draft failed:");
        result = SaleDraftRows{};
        result.ok = false;
        result.error = e.message();
    }
    return result;
}

// The lines of gone products leave the draft with their units, so it holds what the form shows; a
// draft left without a line is no draft.
void SaleDraft::dropGoneLines(const std::vector<qint64>& lines, const std::vector<std::pair<int, qint64>>& units,
                              bool nothingLeft) {
    if (nothingLeft) {
        empty();
        return;
    }
    write(
        [&] {
            deleteRows(db_, QStringLiteral("Comin_Detail_Temp1"), lines);
            for (const auto& [key, product] : units)
                db_.exec(QStringLiteral("DELETE FROM Sell_Draft_Serials WHERE cmp_index = ? AND product_id = ?"),
                         {key, product});
        },
        "dropping the lines of gone products from the draft failed:");
}

bool SaleDraft::empty() {
    try {
        // One transaction of its own, unless a caller's holds it already.
        std::optional<Transaction> tx;
        if (!db_.inTransaction()) tx.emplace(db_);
        emptyWithin(db_);
        if (tx) tx->commit();
        return true;
    } catch (const DbError& e) {
        showFailure(e, "emptying the draft failed:");
        return false;
    }
}

bool SaleDraft::isEmpty() {
    return db_.scalar(QStringLiteral("SELECT 1 FROM Comin_Detail_Temp1 LIMIT 1")).isNull();
}

WrittenSaleDraft::WrittenSaleDraft() {
    syncTimer_.setSingleShot(true);
    syncTimer_.setInterval(kSyncAfterMs);
    syncTimer_.callOnTimeout([this] {
        if (session().DbConnection) sync(*session().DbConnection);
    });
}

// The first write the disk has not seen starts the wait; later ones within it do not move it, so
// steady typing is synced every second too.
void WrittenSaleDraft::wroteRelaxed() {
    unsynced_ = true;
    if (!syncTimer_.isActive()) syncTimer_.start();
}

// A write that took leaves its rows' places for the next change; one that failed leaves none, so the
// next change writes the whole draft again.
bool WrittenSaleDraft::settle(bool written, SaleDraft::Places&& places) {
    if (written) {
        written_ = std::move(places);
        wroteRelaxed();
    } else {
        written_.reset();
    }
    return written;
}

bool WrittenSaleDraft::write(Database& db, const SaleDraftContent& content) {
    if (content.rows.empty()) return empty(db);
    SaleDraft::Places places;
    const bool written = SaleDraft(db).save(content, &places);
    return settle(written, std::move(places));
}

bool WrittenSaleDraft::apply(Database& db, const SaleDraftChange& change,
                             const std::function<SaleDraftContent()>& whole) {
    if (written_ && !change.check && change.lines.empty() && change.removedRow == 0 && change.units.empty() &&
        (!change.header || (written_->header != 0 && *change.header == written_->headerWritten)))
        return true;
    if (!written_) return write(db, whole());
    SaleDraft draft(db);
    bool rewrite = false;
    SaleDraft::Places places = *written_;
    const bool written = draft.write([&] {
        if (!draft.holds(places)) {
            rewrite = true;
            return;
        }
        draft.writeChange(change, places);
    });
    if (rewrite) {
        written_.reset();
        return write(db, whole());
    }
    return settle(written, std::move(places));
}

bool WrittenSaleDraft::empty(Database& db) {
    // Its commit waits for the disk, and takes the writes before it there.
    syncTimer_.stop();
    unsynced_ = false;
    const bool emptied = SaleDraft(db).empty();
    if (emptied) written_ = SaleDraft::Places{};
    else written_.reset();
    return emptied;
}

void WrittenSaleDraft::restored(const SaleDraftRows& draft) {
    if (!draft.ok) {
        written_.reset();
        return;
    }
    written_ = draft.places;
}

void WrittenSaleDraft::sync(Database& db) {
    if (!unsynced_) return;
    if (db.inTransaction()) {
        // A save holds the connection (its own commit syncs all); try again after it.
        syncTimer_.start();
        return;
    }
    syncTimer_.stop();
    try {
        SaleDraft(db).sync();
        unsynced_ = false;
    } catch (const DbError& e) {
        // The next write tries again; the draft itself is whole on the connection.
        qCWarning(lcSaleDraft) << "syncing the draft failed:" << e.message() << e.sql();
        syncTimer_.start();
    }
}

}  // namespace tirvex
