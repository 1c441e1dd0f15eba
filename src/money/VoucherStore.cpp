#include "money/VoucherStore.h"

#include "core/Currency.h"
#include "database/Database.h"
#include "database/FailureTexts.h"
#include "core/StoredDates.h"

namespace tirvex {

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// A voucher's amount as the cash drawer and the balances sum it: to the ten-thousandth, so a
// statement that rounds row by row and a balance that rounds the sum agree.
double storedAmount(double amount) {
    const Currency c = Currency::fromDouble(amount);
    return c.isValid() ? c.toDouble() : amount;
}

QString numberText(qint64 n) { return QString::number(n).rightJustified(7, u'0').right(7); }

qint64 insertCheque(Database& db, const VoucherTables& t, const Voucher& v) {
    // Cleared is left to its default: a new cheque is open.
    db.exec(QStringLiteral("INSERT INTO %1 (CheckNo, Bank, CheckDue, CheckDueNo, Amount, Description) "
                           "VALUES (?, ?, ?, ?, ?, ?)")
                .arg(t.cheques),
            {v.chequeNo, v.bank, v.due.toString(kDateFormat), DayNumber(v.due), storedAmount(v.amount),
             t.chequeOrigin});
    return db.lastInsertId();
}

bool numberStored(Database& db, const VoucherTables& t, const QString& number) {
    return !db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE ReceNo = ?").arg(t.vouchers), {number}).isNull();
}

QVariant storedBank(const Voucher& v) { return v.noBank ? QVariant() : QVariant(v.bank); }

// What the form shows of a stored voucher and saves back: the same voucher, whoever saves it and when.
bool sameVoucher(const Voucher& stored, const Voucher& v) {
    // A voucher stored without a due date shows its own date there.
    const QDate storedDue = stored.due.isValid() ? stored.due : stored.date;
    return stored.date == v.date && stored.custKind == v.custKind && stored.custId == v.custId &&
           stored.payKind == v.payKind && stored.chequeNo == v.chequeNo && stored.noBank == v.noBank &&
           (stored.noBank || stored.bank == v.bank) && storedDue == v.due &&
           Currency::fromDouble(stored.amount) == Currency::fromDouble(storedAmount(v.amount)) &&
           stored.detail == v.detail;
}

// The state of a voucher's own cheque row: none (or gone), open, or cleared.
enum class OwnCheque { None, Open, Cleared };

OwnCheque ownCheque(Database& db, const VoucherTables& t, std::optional<qint64> id) {
    if (!id) return OwnCheque::None;
    const QVariant cleared = db.scalar(QStringLiteral("SELECT IFNULL(Cleared, 0) FROM %1 WHERE id = ?").arg(t.cheques), {*id});
    if (cleared.isNull()) return OwnCheque::None;
    return cleared.toInt() == 0 ? OwnCheque::Open : OwnCheque::Cleared;
}

// Whether the party a voucher names stands: kinds that name a row by id (a partner voucher may name
// none) must find it; revenue names no row.
bool partyStands(Database& db, VoucherBook book, int kind, qint64 id) {
    static const char* const tables[] = {nullptr, "Customers", "Company", "Masrofat", "Banks", "AccountsName"};
    if (kind < 1 || kind > 5 || (kind == 3 && book == VoucherBook::Receipt) || (kind == 5 && id == 0)) return true;
    return !db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE id = ?").arg(QLatin1String(tables[kind])), {id}).isNull();
}

}  // namespace

QString GoneVoucherPartyText(int custKind, const QString& shownName) {
    switch (custKind) {
    case 1: return QStringLiteral("العميل %1 حُذف بعد اختياره، اختر عميلاً آخر ثم احفظ").arg(isolated(shownName));
    case 2: return QStringLiteral("المورد %1 حُذف بعد اختياره، اختر مورداً آخر ثم احفظ").arg(isolated(shownName));
    default: return QStringLiteral("%1 حُذف بعد اختياره، اختر اسماً آخر ثم احفظ").arg(isolated(shownName));
    }
}

const VoucherTables& voucherTables(VoucherBook book) {
    static const VoucherTables receipt{QStringLiteral("Receipt"), QStringLiteral("RTime"), QStringLiteral("IncomeCheck"),
                                       QStringLiteral("سند قبض")};
    static const VoucherTables payment{QStringLiteral("Pays"), QStringLiteral("PTime"), QStringLiteral("OutcomeCheck"),
                                       QStringLiteral("سند صرف")};
    return book == VoucherBook::Receipt ? receipt : payment;
}

QString NextVoucherNumber(Database& db, VoucherBook book) {
    const QVariant top = db.scalar(QStringLiteral("SELECT MAX(ReceNo) FROM %1").arg(voucherTables(book).vouchers));
    return numberText((top.isNull() ? 0 : top.toString().toLongLong()) + 1);
}

std::optional<StoredVoucher> ReadVoucher(Database& db, VoucherBook book, const QString& number) {
    const VoucherTables& t = voucherTables(book);
    Query q = db.query(QStringLiteral("SELECT ReceDate, CustKind, CustID, PayKind, CheckNo, Bank, CheckDue, Amount, "
                                      "Detail, Employee_ID, ChequeId FROM %1 WHERE ReceNo = ?")
                           .arg(t.vouchers));
    q.bind(1, number);
    if (!q.next()) return std::nullopt;
    StoredVoucher s;
    Voucher& v = s.voucher;
    v.number = number;
    v.date = QDate::fromString(q.toText(0).left(10), kDateFormat);
    v.custKind = int(q.toInt(1));
    v.custId = q.toInt(2);
    v.payKind = int(q.toInt(3));
    v.chequeNo = q.isNull(4) ? QString() : q.toText(4);
    v.bank = q.isNull(5) ? kNoChoice : q.toText(5);
    v.noBank = q.isNull(5) && (v.payKind == PayElectronic || v.payKind == PayBank);
    v.due = QDate::fromString(q.toText(6).left(10), kDateFormat);
    v.amount = q.toDouble(7);
    v.detail = q.isNull(8) ? QString() : q.toText(8);
    v.staffId = q.toInt(9);
    if (!q.isNull(10)) s.chequeId = q.toInt(10);
    return s;
}

bool OpenChequeExists(Database& db, VoucherBook book, const QString& chequeNo, std::optional<qint64> ownRow) {
    const VoucherTables& t = voucherTables(book);
    return !db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE CheckNo = ? AND IFNULL(Cleared, 0) = 0 AND id IS NOT ?")
                          .arg(t.cheques),
                      {chequeNo, ownRow ? QVariant(*ownRow) : QVariant()})
                .isNull();
}

VoucherSaveResult InsertVoucher(Database& db, VoucherBook book, Voucher& v, const QTime& time) {
    const VoucherTables& t = voucherTables(book);
    Transaction tx(db);
    // The number shown was computed when the form opened; another save may have taken it since.
    if (numberStored(db, t, v.number)) v.number = NextVoucherNumber(db, book);
    // A new voucher is never stored under a party that is gone (a document's voucher may offer one).
    if (!partyStands(db, book, v.custKind, v.custId)) return VoucherSaveResult::PartyGone;
    if (v.payKind == PayCheque && OpenChequeExists(db, book, v.chequeNo, std::nullopt)) return VoucherSaveResult::ChequeTaken;
    QVariant chequeId;
    if (v.payKind == PayCheque) chequeId = insertCheque(db, t, v);
    db.exec(QStringLiteral("INSERT INTO %1 (ReceNo, ReceDate, ReceDateNo, %2, CustKind, CustID, PayKind, CheckNo, Bank, "
                           "CheckDue, CheckDueNo, Amount, Detail, Employee_ID, ChequeId) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(t.vouchers, t.timeColumn),
            {v.number, v.date.toString(kDateFormat), DayNumber(v.date),
             time.toString(QStringLiteral("HH:mm:ss")), v.custKind, v.custId, v.payKind, v.chequeNo, storedBank(v),
             v.due.toString(kDateFormat), DayNumber(v.due), storedAmount(v.amount), v.detail,
             v.staffId,
             chequeId});
    tx.commit();
    return VoucherSaveResult::Saved;
}

VoucherSaveResult UpdateVoucher(Database& db, VoucherBook book, const Voucher& v, const QTime& time) {
    const VoucherTables& t = voucherTables(book);
    Transaction tx(db);
    const std::optional<StoredVoucher> stored = ReadVoucher(db, book, v.number);
    if (!stored) return VoucherSaveResult::Missing;
    // Saved again as it stands: no row changes, not even its time or its user.
    if (sameVoucher(stored->voucher, v)) return VoucherSaveResult::Saved;
    // The party it was stored with stays even when deleted since; one chosen now must stand.
    const bool partyKept = stored->voucher.custKind == v.custKind && stored->voucher.custId == v.custId;
    if (!partyKept && !partyStands(db, book, v.custKind, v.custId)) return VoucherSaveResult::PartyGone;
    if (v.payKind == PayCheque && OpenChequeExists(db, book, v.chequeNo, stored->chequeId)) return VoucherSaveResult::ChequeTaken;
    const OwnCheque own = ownCheque(db, t, stored->chequeId);
    QVariant chequeId;
    if (v.payKind == PayCheque && own == OwnCheque::Open) {
        // Its own open cheque is corrected in place and keeps its id.
        db.exec(QStringLiteral("UPDATE %1 SET CheckNo = ?, Bank = ?, CheckDue = ?, CheckDueNo = ?, Amount = ? WHERE id = ?")
                    .arg(t.cheques),
                {v.chequeNo, v.bank, v.due.toString(kDateFormat), DayNumber(v.due), storedAmount(v.amount),
                 *stored->chequeId});
        chequeId = *stored->chequeId;
    } else if (v.payKind == PayCheque) {
        chequeId = insertCheque(db, t, v);
    } else if (own == OwnCheque::Open) {
        db.exec(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(t.cheques), {*stored->chequeId});
    } else if (own == OwnCheque::Cleared && v.payKind == stored->voucher.payKind) {
        // A cleared cheque stays the bank's record, and the voucher it settled stays linked to it.
        chequeId = *stored->chequeId;
    }
    db.exec(QStringLiteral("UPDATE %1 SET ReceDate = ?, ReceDateNo = ?, %2 = ?, CustKind = ?, CustID = ?, PayKind = ?, "
                           "CheckNo = ?, Bank = ?, CheckDue = ?, CheckDueNo = ?, Amount = ?, Detail = ?, Employee_ID = ?, "
                           "ChequeId = ? WHERE ReceNo = ?")
                .arg(t.vouchers, t.timeColumn),
            {v.date.toString(kDateFormat), DayNumber(v.date),
             time.toString(QStringLiteral("HH:mm:ss")), v.custKind, v.custId, v.payKind, v.chequeNo, storedBank(v),
             v.due.toString(kDateFormat), DayNumber(v.due), storedAmount(v.amount), v.detail,
             v.staffId,
             chequeId, v.number});
    tx.commit();
    return VoucherSaveResult::Saved;
}

}  // namespace tirvex
