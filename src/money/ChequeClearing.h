#pragma once

#include <QString>
#include <QVariant>
#include <vector>

#include "money/VoucherStore.h"

namespace tirvex {

class Database;

// A cheque row that is still open, as the due cheques list shows it.
struct OpenCheque {
    qint64 id = 0;
    QString checkNo;
    QString bank;
    QString due;          // stored yyyy-MM-dd
    QVariant amount;      // as stored; null when empty
    QString description;
    QVariant cleared;
};

// The open cheques of a book's cheque table (IncomeCheck for receipts, OutcomeCheck for
// payments), earliest due date first.
std::vector<OpenCheque> OpenCheques(Database& db, VoucherBook book);

// The pay kind a cleared cheque's vouchers take: a paid cheque 4, a received one cash (0) that
// keeps its bank's name, so it counts for that bank and not for the drawer.
int ClearedPayKind(VoucherBook book);
// "استحقاق شيك رقم " and the number.
QString ClearedChequeDetail(const QString& checkNo);

enum class ClearOutcome {
    Cleared,  // the cheque and its vouchers were settled
    NotOpen,  // no open cheque of that id: nothing changed
    NoBank,   // a received cheque whose voucher names no bank would land in the drawer: nothing changed
};

// The refusal of a received cheque without a bank, naming it.
QString ChequeWithoutBankMessage(const QString& checkNo);

// Marks the cheque cleared and settles its own vouchers, in one transaction: those linked to it
// by ChequeId; for a row that no voucher links to (one a document wrote), the book's open cheque
// vouchers (pay kind 1) of its number that have no cheque row of their own; for an empty number
// none. A received cheque whose vouchers name no bank is refused. `number` receives the cheque's
// number.
ClearOutcome ClearCheque(Database& db, VoucherBook book, qint64 chequeId, QString* number = nullptr);

}  // namespace tirvex
