#pragma once

#include <QString>

#include "core/Currency.h"

namespace tirvex {

class Query;

// The name a voucher carries when no bank was chosen: the cash drawer's, never a bank's.
inline const QString kNoBankName = QStringLiteral("-- اختر --");

// A bank's balance, computed from the tables (it is never stored while trading): the opening pair,
// plus payments to the bank and other parties' receipts through it, minus receipts from the bank
// and other parties' payments through it. The bank's own vouchers (party kind 4) count by its id,
// whatever bank they name; other parties' count by the bank's name once they are not open cheques.
// Positive means money held at the bank.
//
// `bankName` is the bank's stored Name; the overloads without it read it from Banks by the id, so
// that a balance never depends on a text shown somewhere else.
Currency BankBalance(qint64 bankId, const QString& bankName);
Currency BankBalance(qint64 bankId);
// The same balance over the opening pair and the vouchers dated before `dayNo` (yyyymmdd): the
// balance a period statement starts from. A voucher without a date number is never before a day.
Currency BankBalanceBefore(qint64 bankId, const QString& bankName, int dayNo);
Currency BankBalanceBefore(qint64 bankId, int dayNo);

// The inputs of the balance as select-list columns, so that a list of banks reads every balance in
// its own query with the very sums BankBalance takes: the opening pair of the Banks row `bank` (an
// alias), the two sums of the id expression `id` and the two of the stored name of `bank`.
// kBankBalanceColumns columns; BankBalanceFrom reads them back from column `first`.
QString BankBalanceColumns(const QString& bank, const QString& id);
inline constexpr int kBankBalanceColumns = 6;
Currency BankBalanceFrom(const Query& q, int first);

// Every bank's balance added up (the capital analysis counts the money at the banks).
Currency TotalBanksBalance();

}  // namespace tirvex
