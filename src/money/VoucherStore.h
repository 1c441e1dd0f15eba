#pragma once

#include <QDate>
#include <QTime>
#include <QString>
#include <optional>

namespace tirvex {

class Database;

// The two voucher books: receipts (money in) and payments (money out). Everything that differs
// between them in the tables.
enum class VoucherBook { Receipt, Payment };

struct VoucherTables {
    QString vouchers;     // Receipt / Pays
    QString timeColumn;   // RTime / PTime
    QString cheques;      // IncomeCheck / OutcomeCheck
    QString chequeOrigin; // the cheque row's Description
};
const VoucherTables& voucherTables(VoucherBook book);

inline const QString kNoChoice = QStringLiteral("-- اختر --");

enum PayKindValue { PayCash = 0, PayCheque = 1, PayElectronic = 2, PayBank = 3, PayChequeCleared = 4 };

// The detail of the voucher that carries a partner account's balance into a new period.
inline const QString kCarriedBalanceDetail = QStringLiteral("رصيد مرحل من المدة السابقة");

// One voucher as the form holds it, ready for its row.
struct Voucher {
    QString number;        // seven digits, as shown
    QDate date;
    int custKind = 0;      // 1..5
    qint64 custId = 0;
    int payKind = 0;
    QString chequeNo;      // the number box (CheckNo)
    QString bank;          // a bank's name, or kNoChoice
    QDate due;
    double amount = 0;
    QString detail;
    qint64 staffId = 0;
    // Paid through a bank that names none (no Bank at all, as the period close carries a partner's
    // balance): it counts in no drawer and no bank, and is written back without a bank.
    bool noBank = false;
};

// A stored voucher, with the link to its own cheque row.
struct StoredVoucher {
    Voucher voucher;
    std::optional<qint64> chequeId;
};

// "0000001" for an empty book. The numbers are never reused, so the highest stored number plus one
// is the next (read through the number's index, not by counting the rows).
QString NextVoucherNumber(Database& db, VoucherBook book);

std::optional<StoredVoucher> ReadVoucher(Database& db, VoucherBook book, const QString& number);

// Whether an open cheque of this number stands in the book's cheque table, other than `ownRow`.
bool OpenChequeExists(Database& db, VoucherBook book, const QString& chequeNo, std::optional<qint64> ownRow);

// PartyGone: the party the voucher names (a new voucher, or a party changed on an edit) has no row.
enum class VoucherSaveResult { Saved, ChequeTaken, Missing, PartyGone };

// The refusal of a voucher whose party was deleted after it was chosen, naming it as shown.
QString GoneVoucherPartyText(int custKind, const QString& shownName);

// A new voucher, in one transaction with its cheque row. When the number shown was stored in the
// meantime the next free one is taken; `v.number` then holds the number written.
VoucherSaveResult InsertVoucher(Database& db, VoucherBook book, Voucher& v, const QTime& time);

// Rewrites the stored voucher `v.number` (all but its number) with its cheque row: its own open cheque is
// corrected in place (or goes, when it is no cheque any more), a cheque without one gets a new open row,
// and a cleared cheque stays linked while the voucher keeps its pay kind. A voucher saved as it stands
// writes nothing. One transaction; Missing when no such voucher is stored.
VoucherSaveResult UpdateVoucher(Database& db, VoucherBook book, const Voucher& v, const QTime& time);

}  // namespace tirvex
