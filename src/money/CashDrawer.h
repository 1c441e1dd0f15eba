#pragma once

#include <QString>
#include <optional>

#include "core/Currency.h"

namespace tirvex {

class Database;

// The cash drawer has no table of movements: its money is the opening pair of CashDrawer row 1
// and every voucher paid in cash with no bank chosen ("-- اختر --"), whatever its party kind.
// Receipts are its debit, payments its credit; a positive balance is money in the drawer.

// The side of the drawer's opening balance (CashDrawer.MD).
enum class DrawerSide : int { Debit = 1, Credit = 2 };

inline constexpr qint64 kCashDrawerRow = 1;

// The opening row as stored: no row, or an MD other than 1 or 2, brings no opening amount.
struct CashDrawerOpening {
    bool exists = false;
    std::optional<int> md;     // as stored, NULL as none
    std::optional<double> rsd; // as stored, NULL as none

    Currency debit() const;
    Currency credit() const;
};
CashDrawerOpening ReadCashDrawerOpening(Database& db);

// Writes the opening pair into row 1, adding that row (as id 1) when it is missing; `md` none
// keeps the stored side. One transaction.
void SaveCashDrawerOpening(Database& db, double rsd, std::optional<int> md);

// The drawer's two sides and its balance.
struct CashDrawerSums {
    Currency debit;
    Currency credit;
    Currency balance() const { return debit - credit; }
};

// The opening pair plus every cash drawer voucher: the drawer's all-time sides.
CashDrawerSums CashDrawerTotals(Database& db);
// The opening pair plus the cash drawer vouchers dated before `dayNo` (yyyymmdd).
CashDrawerSums CashDrawerTotalsBefore(Database& db, int dayNo);

// The three sides a period's statement needs, read in one pass over the drawer's vouchers: all
// time and before the period (both with the opening pair), and the vouchers dated from `fromDay`
// to `toDay` (both included) alone.
struct CashDrawerPeriodSums {
    CashDrawerSums all;
    CashDrawerSums before;
    CashDrawerSums in;
};
CashDrawerPeriodSums CashDrawerPeriodTotals(Database& db, int fromDay, int toDay);

// The drawer's balance over all dates, and before a day: the one rule of the statement's total
// and previous balance, its summary and the period close.
Currency CashDrawerBalance(Database& db);
Currency CashDrawerBalanceBefore(Database& db, int dayNo);

// A stored amount as its plain number: no grouping, no fixed decimals ("12.5", "1000").
QString PlainAmountText(double value);

// The condition of a cash drawer voucher on a voucher table's alias, with the placeholder bound
// as `placeholder` (e.g. "?1"). Pay kind is kept off the index lookup, so that the sums run on
// the bank name's index, which carries it.
QString CashDrawerVoucherCondition(const QString& alias, const QString& placeholder);

}  // namespace tirvex
