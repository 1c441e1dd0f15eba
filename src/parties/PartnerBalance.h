#pragma once

#include <QString>
#include <optional>

#include "core/Currency.h"

namespace tirvex {

class Query;

// The party kind of the vouchers of a partner's account (CustKind).
inline constexpr int kPartnerCustKind = 5;

// A partner account's balance, computed from the vouchers (never stored): the receipts minus the
// payments of party kind 5 whose CustID is the account, each sum taken in currency. Positive when
// the partner paid in more than he drew. No account (nullopt): every partner voucher, those saved
// without an account too. With `beforeDay` (yyyymmdd) only the vouchers dated before that day.
// AccountsMove never enters.
Currency PartnerBalance(std::optional<qint64> accountId, std::optional<int> beforeDay = std::nullopt);

// The two sums of the balance as select-list columns of the account id expression `id`, so that
// the accounts list reads every balance in its own query with the very sums PartnerBalance takes.
QString PartnerBalanceColumns(const QString& id);
inline constexpr int kPartnerBalanceColumns = 2;
// The balance from the columns that start at `first`.
Currency PartnerBalanceFrom(const Query& q, int first);

}  // namespace tirvex
