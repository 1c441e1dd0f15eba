#include "money/ChequeClearing.h"

#include "core/Database.h"

namespace tirvex {

namespace {

QString textOf(const Query& q, int c) { return q.isNull(c) ? QString() : q.toText(c); }

}  // namespace

std::vector<OpenCheque> OpenCheques(Database& db, VoucherBook book) {
    const VoucherTables& t = voucherTables(book);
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

ClearOutcome ClearCheque(Database& db, VoucherBook book, qint64 chequeId, QString* number) {
    const VoucherTables& t = voucherTables(book);
    Transaction tx(db);
    Query row = db.query(QStringLiteral("SELECT CheckNo FROM %1 WHERE id = ? AND Cleared = 0").arg(t.cheques));
    row.bind(1, chequeId);
    if (!row.next()) return ClearOutcome::NotOpen;
    const QString checkNo = textOf(row, 0);
    if (number) *number = checkNo;
    db.exec(QStringLiteral("UPDATE %1 SET Cleared = 1 WHERE id = ?").arg(t.cheques), {chequeId});
    const int payKind = ClearedPayKind(book);
    const QString detail = ClearedChequeDetail(checkNo);
    db.exec(QStringLiteral("UPDATE %1 SET PayKind = ?, Detail = ? WHERE ChequeId = ?").arg(t.vouchers),
            {payKind, detail, chequeId});
    if (db.changes() == 0 && !checkNo.isEmpty()) {
        // A document's cheque row: the open cheque vouchers of its number that are no other row's.
        db.exec(QStringLiteral("UPDATE %1 SET PayKind = ?, Detail = ? WHERE CheckNo = ? AND PayKind = ? AND "
                               "NOT EXISTS (SELECT 1 FROM %2 AS c WHERE c.id = %1.ChequeId)")
                    .arg(t.vouchers, t.cheques),
                {payKind, detail, checkNo, int(PayCheque)});
    }
    tx.commit();
    return ClearOutcome::Cleared;
}

}  // namespace tirvex
