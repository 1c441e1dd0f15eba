#include "sales/SaleDraft.h"

#include <QLoggingCategory>
#include <algorithm>
#include <functional>
#include <optional>

#include "core/Amount.h"
#include "core/Currency.h"
#include "core/Database.h"
#include "core/Platform.h"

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

// The draft guards against a crash of the program, not of the machine: its writes need not wait for
// the disk, which is most of a scan's cost. The connection's own durability is back on the moment
// the write ends, so the invoice's save stays on the disk when reported, and it also carries the
// draft's writes there.
// Within a caller's transaction the engine keeps its durability; so does the draft then.
ScopedPragma crashSafeOnly(Database& db) {
    const bool relaxed = !db.inTransaction();
    return ScopedPragma(db, relaxed, QStringLiteral("PRAGMA synchronous=NORMAL"), QStringLiteral("PRAGMA synchronous=FULL"));
}

// The place of the first entry where `a` and `b` part (the shorter's size where one starts the other).
template <class List, class Same>
size_t firstDifference(const List& a, const List& b, Same same) {
    const auto [at, other] = std::mismatch(a.begin(), a.end(), b.begin(), b.end(), same);
    return size_t(at - a.begin());
}

// A date the user typed, as ISO text; none (NULL) where the box was left at its day.
QVariant dateValue(const QDate& date) { return date.isValid() ? QVariant(date.toString(Qt::ISODate)) : QVariant(); }
QDate dateOf(const Query& q, int column) {
    return q.isNull(column) ? QDate() : QDate::fromString(q.toText(column), Qt::ISODate);
}

}  // namespace

SaleDraft::SaleDraft(Database& db) : db_(db) {}

bool sameDraftSerial(const WorkingSerialRow& a, const WorkingSerialRow& b) {
    return a.cmp_index == b.cmp_index && a.product_id == b.product_id && a.component == b.component &&
           a.serial == b.serial && a.stored == b.stored;
}

bool sameDraftSerials(const QList<WorkingSerialRow>& a, const QList<WorkingSerialRow>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameDraftSerial);
}

void SaleDraft::emptyWithin(Database& db) {
    db.exec(QStringLiteral("DELETE FROM Comin_Detail_Temp1"));
    db.exec(QStringLiteral("DELETE FROM Sell_Draft"));
    db.exec(QStringLiteral("DELETE FROM Sell_Draft_Serials"));
}

void SaleDraft::writeRows(const std::vector<QStringList>& rows) {
    db_.exec(QStringLiteral("DELETE FROM Comin_Detail_Temp1"));
    writeRowsFrom(rows, 0, 0);
}

// Rows `first` onwards written over the `stored` rows the table holds: those from `first` on go first.
// A table without a key of its own keeps its rows in the order of their row ids.
void SaleDraft::writeRowsFrom(const std::vector<QStringList>& rows, size_t first, size_t stored) {
    if (first < stored)
        db_.exec(QStringLiteral("DELETE FROM Comin_Detail_Temp1 WHERE rowid >= (SELECT rowid FROM Comin_Detail_Temp1 "
                                "ORDER BY rowid LIMIT 1 OFFSET ?)"),
                 {qint64(first)});
    if (first >= rows.size()) return;
    Query add = db_.query(QStringLiteral(
        "INSERT INTO Comin_Detail_Temp1 (ProductID, Product, Amount, Price, ReAmount, Sum, BuyingSum, "
        "Serial_Count, ServicePro, addvaluetax) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (size_t r = first; r < rows.size(); ++r) {
        for (int c = SaleColId; c <= SaleColVat; ++c) add.bind(c, cellValue(rows[r], c));
        add.exec();
    }
}

void SaleDraft::writeHeader(const SaleDraftHeader& h) {
    db_.exec(QStringLiteral("DELETE FROM Sell_Draft"));
    Query add = db_.query(QStringLiteral(
        "INSERT INTO Sell_Draft (CustomerId, CustomerName, DateofSale, PayKind, CheckNo, Payed, Rebate_Chk, Rebate, "
        "Tribute_Chk, Tribute, Service_Chk, Service, Paid, ChequeNo, Bank, CheckDue) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    add.bindAll({h.customerId, h.customerName, dateValue(h.saleDate), h.payKind, h.creditDays, h.payed ? 1 : 0,
                 h.rebatePercent ? 1 : 0, h.rebate, h.tributePercent ? 1 : 0, h.tribute, h.servicePercent ? 1 : 0,
                 h.service, h.paid, h.chequeNumber, h.bank, dateValue(h.chequeDue)});
    add.exec();
}

void SaleDraft::writeSerials(const QList<WorkingSerialRow>& serials) {
    db_.exec(QStringLiteral("DELETE FROM Sell_Draft_Serials"));
    writeSerialsFrom(serials, 0, 0);
}

void SaleDraft::writeSerialsFrom(const QList<WorkingSerialRow>& serials, qsizetype first, qsizetype stored) {
    if (first < stored)
        db_.exec(QStringLiteral("DELETE FROM Sell_Draft_Serials WHERE rowid >= (SELECT rowid FROM Sell_Draft_Serials "
                                "ORDER BY rowid LIMIT 1 OFFSET ?)"),
                 {qint64(first)});
    if (first >= serials.size()) return;
    Query add = db_.query(QStringLiteral(
        "INSERT INTO Sell_Draft_Serials (cmp_index, product_id, component, serial, stored) VALUES (?, ?, ?, ?, ?)"));
    for (qsizetype i = first; i < serials.size(); ++i) {
        const WorkingSerialRow& r = serials[i];
        add.bindAll({r.cmp_index, r.product_id, r.component, r.serial ? QVariant(*r.serial) : QVariant(),
                     r.stored ? 1 : 0});
        add.exec();
    }
}

bool SaleDraft::write(const std::function<void()>& work) {
    try {
        const ScopedPragma relaxed = crashSafeOnly(db_);
        Transaction tx(db_);
        work();
        tx.commit();
        return true;
    } catch (const DbError& e) {
        showFailure(e, "saving the draft failed:");
        return false;
    }
}

bool SaleDraft::save(const std::vector<QStringList>& rows, bool newInvoice) {
    if (!newInvoice) return true;
    return write([&] { rows.empty() ? emptyWithin(db_) : writeRows(rows); });
}

bool SaleDraft::save(const SaleDraftContent& content) {
    return write([&] {
        if (content.rows.empty()) {
            emptyWithin(db_);
            return;
        }
        writeRows(content.rows);
        writeHeader(content.header);
        writeSerials(content.serials);
    });
}

bool SaleDraft::update(const SaleDraftContent& written, const SaleDraftContent& content) {
    return write([&] {
        if (content.rows.empty()) {
            emptyWithin(db_);
            return;
        }
        Query held = db_.query(QStringLiteral("SELECT (SELECT count(*) FROM Comin_Detail_Temp1), (SELECT count(*) FROM "
                                              "Sell_Draft), (SELECT count(*) FROM Sell_Draft_Serials)"));
        held.next();
        const qint64 rows = held.toInt(0), headers = held.toInt(1), serials = held.toInt(2);
        if (written.rows.empty() || rows != qint64(written.rows.size()) || headers != 1 ||
            serials != qint64(written.serials.size())) {
            writeRows(content.rows);
            writeHeader(content.header);
            writeSerials(content.serials);
            return;
        }
        const auto sameRow = [](const QStringList& a, const QStringList& b) {
            for (int c = SaleColId; c <= SaleColVat; ++c)
                if (cellValue(a, c) != cellValue(b, c)) return false;
            return true;
        };
        const size_t firstRow = firstDifference(written.rows, content.rows, sameRow);
        if (firstRow < written.rows.size() || firstRow < content.rows.size())
            writeRowsFrom(content.rows, firstRow, written.rows.size());
        if (!(written.header == content.header)) writeHeader(content.header);
        const qsizetype firstSerial = qsizetype(firstDifference(written.serials, content.serials, sameDraftSerial));
        if (firstSerial < written.serials.size() || firstSerial < content.serials.size())
            writeSerialsFrom(content.serials, firstSerial, written.serials.size());
    });
}

bool SaleDraft::saveHeader(const SaleDraftHeader& header) {
    return write([&] {
        if (!isEmpty()) writeHeader(header);
    });
}

bool SaleDraft::saveSerials(const QList<WorkingSerialRow>& serials) {
    return write([&] {
        if (!isEmpty()) writeSerials(serials);
    });
}

SaleDraftRows SaleDraft::load() {
    SaleDraftRows result;
    try {
        Query q = db_.query(QStringLiteral(
            "SELECT ProductID, Product, Amount, Price, ReAmount, Sum, BuyingSum, Serial_Count, ServicePro, "
            "addvaluetax FROM Comin_Detail_Temp1 ORDER BY rowid"));
        Currency total, buying;
        int i = 0;
        while (q.next()) {
            ++i;
            QStringList row;
            row.reserve(kSaleGridColumns);
            row << QString::number(i);
            for (int c = 0; c < 10; ++c) row << q.toText(c);
            for (int c : {SaleColPrice, SaleColTotal, SaleColBuying}) row[c] = FormatAmount(row[c]);
            total += Currency::fromDouble(ParseAmount(row[SaleColTotal]));
            buying += Currency::fromDouble(ParseAmount(row[SaleColBuying]));
            result.highestSerialKey = std::max(result.highestSerialKey, int(ParseAmount(row[SaleColSerialKey])));
            result.rows.push_back(std::move(row));
        }
        result.total = result.rows.empty() ? QStringLiteral("0") : total.toString();
        result.buyingTotal = result.rows.empty() ? QStringLiteral("0") : buying.toString();
        if (result.rows.empty()) return result;

        Query head = db_.query(QStringLiteral(
            "SELECT CustomerId, CustomerName, DateofSale, PayKind, CheckNo, Payed, Rebate_Chk, Rebate, Tribute_Chk, "
            "Tribute, Service_Chk, Service, Paid, ChequeNo, Bank, CheckDue FROM Sell_Draft ORDER BY rowid DESC LIMIT 1"));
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
            result.header = h;
        }
        Query units = db_.query(QStringLiteral(
            "SELECT cmp_index, product_id, component, serial, stored FROM Sell_Draft_Serials ORDER BY rowid"));
        while (units.next()) {
            WorkingSerialRow r;
            r.cmp_index = int(units.toInt(0));
            r.product_id = units.toInt(1);
            r.component = units.toText(2);
            if (!units.isNull(3)) r.serial = units.toText(3);
            r.stored = units.toInt(4) != 0;
            result.serials << r;
        }
    } catch (const DbError& e) {
        showFailure(e, "restoring the draft failed:");
        result = SaleDraftRows{};
        result.ok = false;
        result.error = e.message();
    }
    return result;
}

bool SaleDraft::empty() {
    try {
        const ScopedPragma relaxed = crashSafeOnly(db_);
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

bool WrittenSaleDraft::write(Database& db, SaleDraftContent content) {
    SaleDraft draft(db);
    const bool written = written_ ? draft.update(*written_, content) : draft.save(content);
    if (written) written_ = std::move(content);
    else written_.reset();
    return written;
}

bool WrittenSaleDraft::writeHeader(Database& db, SaleDraftHeader header) {
    if (written_ && written_->header == header) return true;
    if (!SaleDraft(db).saveHeader(header)) {
        written_.reset();
        return false;
    }
    if (written_) written_->header = std::move(header);
    return true;
}

bool WrittenSaleDraft::writeSerials(Database& db, QList<WorkingSerialRow> serials) {
    if (written_ && sameDraftSerials(written_->serials, serials)) return true;
    if (!SaleDraft(db).saveSerials(serials)) {
        written_.reset();
        return false;
    }
    if (written_) written_->serials = std::move(serials);
    return true;
}

bool WrittenSaleDraft::empty(Database& db) {
    written_.reset();
    return SaleDraft(db).empty();
}

}  // namespace tirvex
