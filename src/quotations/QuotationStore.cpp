/*
 * Writes a typed quotation to its three tables and reads it back by id. A save opens a
 * transaction, refuses a customer or product that is gone, then writes header and lines; a refusal
 * or failure leaves before the commit. Insert and update share one column list and one value
 * builder, so a column added to one must be added to the other at the same place, and the numeric
 * positions given to the update move with it. Reading relies on the order in which the lines were
 * written.
 */
#include "quotations/QuotationStore.h"

#include <QDateTime>

#include "database/Database.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "documents/DocumentStore.h"
#include "documents/PickedRows.h"

namespace tirvex {

namespace {

// The header's columns after InvNo, in the order the insert names them and the update sets them.
const QString kHeaderColumns = QStringLiteral(
    "DateofSale, DateofSaleNo, STime, CustomerId, PayKind, CheckNo, Bank, CheckDue, CheckDueNo, Amount, Rebate_Chk, "
    "Rebate, Tribute_Chk, Tribute, Pure_Amount, Buying_Price, Employee_Name");

// The header's columns that hold money, and a line's columns after the quotation's id.
const std::vector<int> kHeaderAmounts = {9, 11, 13, 14, 15};
// Positions count from 0, so the 2, 3, 4 and 5 that update passes are Price, ReAmount, TotalSum
// and Buying_Price.
const QString kLineColumns = QStringLiteral("Component_id, Amount, Price, ReAmount, TotalSum, Buying_Price");

// Gives 17 values in the exact order of kHeaderColumns; kHeaderAmounts and the positions in update
// count along this list, for example 9 for the amount and 14 for the net. The time is that of the
// call, so two saves of the same form differ in it.
std::vector<QVariant> headerValues(const QuotationHeader& h, qint64 staffId) {
    const QString time = Platform::instance().now().time().toString(QStringLiteral("HH:mm:ss"));
    return {StoredDateText(h.date),      StoredDayNo(h.date),  time,      h.customerId,         h.payKind,
            h.checkNo,            h.bank,             StoredDateText(h.checkDue), StoredDayNo(h.checkDue), h.amount,
            h.rebatePercent ? 1 : 0, h.rebate,        h.tributePercent ? 1 : 0, h.tribute, h.net,
            h.buying,             staffId};
}

}  // namespace

QString QuotationStore::numberAfter(qint64 count) { return DocumentNumberFor(count); }

// Reserves nothing: until insert writes its register row, a second call gives the same number.
QString QuotationStore::nextNumber() { return numberAfter(RegisterCount(db_, QStringLiteral("QInvNo"))); }

QString QuotationStore::missingText(qint64 id) {
    return QStringLiteral("عرض الأسعار غير موجود (%1)، ابدأ عرضاً جديداً").arg(id);
}

// The query selects the constant 1, so a null result can only mean that no row has this id.
bool QuotationStore::exists(qint64 id) {
    return !db_.scalar(QStringLiteral("SELECT 1 FROM QSell_Computer WHERE id = ?"), {id}).isNull();
}

// The customer's name goes along with the id because the row that held it may be gone. The four
// strings name the header table, its customer column, the line table and its link column, in that
// order.
void QuotationStore::refuseGoneRows(const Quotation& quotation, qint64 id) {
    RefuseGoneRows(db_, PickedParty::Customer, quotation.header.customerId, quotation.header.customerName, quotation.lines,
                   StoodInStored(db_, {QStringLiteral("QSell_Computer"), QStringLiteral("CustomerId"),
                                       QStringLiteral("QComponents"), QStringLiteral("SellComputer_id")},
                                 id));
}

void QuotationStore::writeLines(qint64 id, const std::vector<QuotationLine>& lines) {
    Query q = db_.query(QStringLiteral(
        "INSERT INTO QComponents (SellComputer_id, Component_id, Amount, Price, ReAmount, TotalSum, Buying_Price) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)"));
    // Rows go in by list order, which open later restores by rowid. The one prepared statement is
    // bound afresh for each line.
    for (const QuotationLine& l : lines) {
        q.bindAll({id, l.productId, l.quantity, l.price, l.discount, l.total, l.buying});
        q.exec();
    }
}

QuotationStore::Saved QuotationStore::insert(const Quotation& quotation, qint64 staffId) {
    Transaction t(db_);
    // Id 0 says that no stored quotation already names these rows.
    refuseGoneRows(quotation, 0);
    Saved saved;
    // Counted before the register row below is written, and within the same transaction; counted
    // after it, the number would be one too high.
    saved.number = nextNumber();
    std::vector<QVariant> values{saved.number};
    // InvNo is already the first value, matching the "InvNo, " put in front of the column list
    // below.
    for (QVariant& v : headerValues(quotation.header, staffId)) values.push_back(std::move(v));
    saved.id = InsertRow(db_, QStringLiteral("QSell_Computer"), QStringLiteral("InvNo, ") + kHeaderColumns, values);
    // This row is what moves the next number on; without it the next quotation would get this
    // number again.
    db_.exec(QStringLiteral("INSERT INTO QInvNo (Inv_id, Inv_No) VALUES (?, ?)"), {saved.id, saved.number});
    writeLines(saved.id, quotation.lines);
    t.commit();
    return saved;
}

void QuotationStore::update(qint64 id, const Quotation& quotation, qint64 staffId) {
    Transaction t(db_);
    if (!exists(id)) throw QuotationRefusal(missingText(id));
    refuseGoneRows(quotation, id);
    // A save that changes nothing changes no stored row; a line as stored is not written again.
    std::vector<std::vector<QVariant>> lines;
    // Same order as kLineColumns. The quotation's id is not among the values, as the call below
    // takes it separately.
    for (const QuotationLine& l : quotation.lines)
        lines.push_back({l.productId, l.quantity, l.price, l.discount, l.total, l.buying});
    const bool linesChanged = WriteLinesOverStored(db_, QStringLiteral("QComponents"), QStringLiteral("SellComputer_id"), id,
                                                   kLineColumns, std::move(lines), {2, 3, 4, 5});
    // Positions 2 and 16 are STime and Employee_Name, the two values that come from the moment and
    // the user of the save, not from the quotation. The result for the lines goes along, since a
    // change may lie in them alone.
    UpdateHeaderOverStored(db_, QStringLiteral("QSell_Computer"), kHeaderColumns, headerValues(quotation.header, staffId),
                           id, kHeaderAmounts, {2, 16}, linesChanged);
    t.commit();
}

// Both deletes stand or fall together, so no lines stay behind without a header. QInvNo is left
// alone because the next number is counted from it.
void QuotationStore::remove(qint64 id) {
    Transaction t(db_);
    if (!exists(id)) throw QuotationRefusal(missingText(id));
    db_.exec(QStringLiteral("DELETE FROM QSell_Computer WHERE id = ?"), {id});
    db_.exec(QStringLiteral("DELETE FROM QComponents WHERE SellComputer_id = ?"), {id});
    t.commit();
}

// A missing header row leaves the header empty, and the lines are still read. The customer's name
// is not filled in, only his id.
OpenedQuotation QuotationStore::open(qint64 id) {
    OpenedQuotation o;
    {
        Query q = db_.query(QStringLiteral(
            "SELECT InvNo, DateofSale, CustomerId, PayKind, CheckNo, Bank, CheckDue, Amount, Rebate_Chk, Rebate, "
            "Tribute_Chk, Tribute, Pure_Amount, Buying_Price, Payed FROM QSell_Computer WHERE id = ?"));
        // Parameters count from 1, while the result columns read below count from 0 in the order
        // of the SELECT.
        q.bind(1, id);
        if (q.next()) {
            QuotationHeader h;
            h.number = q.toText(0);
            h.date = StoredDateOf(q, 1);
            h.customerId = q.toInt(2);
            h.payKind = int(q.toInt(3));
            h.checkNo = q.toText(4);
            h.bank = q.toText(5);
            h.checkDue = StoredDateOf(q, 6);
            h.amount = q.toDouble(7);
            h.rebatePercent = q.toInt(8) != 0;
            h.rebate = q.toDouble(9);
            h.tributePercent = q.toInt(10) != 0;
            h.tribute = q.toDouble(11);
            h.net = q.toDouble(12);
            h.buying = q.toDouble(13);
            // A NULL and any number other than 1 both read as not paid.
            h.payed = !q.isNull(14) && q.toInt(14) == 1;
            o.header = h;
        }
    }
    // The names in the same read: a line whose product is gone keeps an empty name.
    Query q = db_.query(QStringLiteral(
        "SELECT c.Component_id, p.Product, c.Amount, c.Price, c.ReAmount, c.TotalSum, c.Buying_Price "
        "FROM QComponents c LEFT JOIN Products p ON p.id = c.Component_id WHERE c.SellComputer_id = ? ORDER BY c.rowid"));
    q.bind(1, id);
    while (q.next()) {
        QuotationLine l;
        l.productId = q.toInt(0);
        l.product = q.isNull(1) ? QString() : q.toText(1);
        l.quantity = q.toDouble(2);
        l.price = q.toDouble(3);
        l.discount = q.toDouble(4);
        l.total = q.toDouble(5);
        l.buying = q.toDouble(6);
        o.lines.push_back(std::move(l));
    }
    return o;
}

}  // namespace tirvex
