/*
 * Reads the open cheques of a voucher book and clears one together with the vouchers that stand
 * for it. voucherTables(book) supplies the table names, so the same SQL serves receipts and
 * payments. ClearCheque does its lookups first and its updates last inside one transaction, so a
 * refusal returns before anything is written.
 */
#include "money/ChequeClearing.h"

#include "database/Database.h"

namespace tirvex {

namespace {

QString textOf(const Query& q, int c) { return q.isNull(c) ? QString() : q.toText(c); }

}  // namespace

std::vector<OpenCheque> OpenCheques(Database& db, VoucherBook book) {
    const VoucherTables& t = voucherTables(book);
    // The due date is stored with the year first, so sorting its text sorts by time.
    Query q = db.query(QStringLiteral("SELECT id, CheckNo, Bank, CheckDue, Amount, Description, Cleared FROM %1 "
                                      "WHERE Cleared = 0 ORDER BY CheckDue")
                           .arg(t.cheques));
    std::vector<OpenCheque> out;
    while (q.next()) {
        OpenCheque& c = out.emplace_back();
        c.id = q.toInt(0);
        c.checkNo = textOf(q, 1);
        c.bank = textOf(q, 2);
        c.due = textOf(q, 3);
        c.amount = q.value(4);
        c.description = textOf(q, 5);
        c.cleared = q.value(6);
    }
    return out;
}

int ClearedPayKind(VoucherBook book) { return book == VoucherBook::Payment ? PayChequeCleared : PayCash; }

QString ClearedChequeDetail(const QString& checkNo) { return QStringLiteral("استحقاق شيك رقم ") + checkNo; }

QString ChequeWithoutBankMessage(const QString& checkNo) {
    return QStringLiteral("لا يمكن استحقاق الشيك رقم ' %1 ' لأن سند القبض الخاص به بلا بنك، اختر البنك في السند ثم أعد المحاولة")
        .arg(checkNo);
}

ClearOutcome ClearCheque(Database& db, VoucherBook book, qint64 chequeId, QString* number) {
    const VoucherTables& t = voucherTables(book);
    Transaction tx(db);
    Query row = db.query(QStringLiteral("SELECT CheckNo FROM %1 WHERE id = ? AND Cleared = 0").arg(t.cheques));
    row.bind(1, chequeId);
    // The lookup asks for Cleared = 0 as well, so clearing a cheque twice ends here, with `number`
    // left untouched.
    if (!row.next()) return ClearOutcome::NotOpen;
    const QString checkNo = textOf(row, 0);
    if (number) *number = checkNo;
    // Its own vouchers; for a document's cheque row, the open cheque vouchers of its number that
    // are no other row's.
    const QString own = QStringLiteral("ChequeId = ?");
    // Cheque numbers can repeat: a voucher whose ChequeId names an existing cheque row is left
    // out, so one cheque can't settle another's vouchers.
    const QString byNumber = QStringLiteral("CheckNo = ? AND PayKind = %2 AND NOT EXISTS (SELECT 1 FROM %1 AS c WHERE "
                                            "c.id = %3.ChequeId)")
                                 .arg(t.cheques)
                                 .arg(int(PayCheque))
                                 .arg(t.vouchers);
    const bool linked = !db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1").arg(t.vouchers, own), {chequeId}).isNull();
    // With neither a link nor a number, only the cheque is marked. Matching on an empty number
    // would settle unrelated vouchers that have none either.
    if (!linked && checkNo.isEmpty()) {
        db.exec(QStringLiteral("UPDATE %1 SET Cleared = 1 WHERE id = ?").arg(t.cheques), {chequeId});
        tx.commit();
        return ClearOutcome::Cleared;
    }
    const QString which = linked ? own : byNumber;
    // Either condition holds exactly one placeholder, so `key` fits both. It is bound first in the
    // bank check and last in the voucher update. One voucher without a bank is enough to refuse
    // the whole cheque.
    const QVariant key = linked ? QVariant(chequeId) : QVariant(checkNo);
    // A received cheque becomes cash at the bank it names; with none it would fall into the drawer.
    if (book == VoucherBook::Receipt &&
        !db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 AND (coalesce(Bank, '') = '' OR Bank = ?) LIMIT 1")
                       .arg(t.vouchers, which),
                   {key, kNoChoice})
             .isNull())
        return ClearOutcome::NoBank;
    db.exec(QStringLiteral("UPDATE %1 SET Cleared = 1 WHERE id = ?").arg(t.cheques), {chequeId});
    db.exec(QStringLiteral("UPDATE %1 SET PayKind = ?, Detail = ? WHERE %2").arg(t.vouchers, which),
            {ClearedPayKind(book), ClearedChequeDetail(checkNo), key});
    tx.commit();
    return ClearOutcome::Cleared;
}

}  // namespace tirvex
