#pragma once

// The shop's position today: the cash drawer, the banks, what customers owe, what is owed to
// suppliers, the open cheques both ways, their total, and the stock at buying and selling price
// beside it.

#include <QString>

#include "core/Currency.h"

namespace tirvex {

struct CapitalFigures {
    Currency drawer;     // TotalBoxlbl
    Currency banks;      // TotalBankslbl
    Currency customers;  // TotalCustBalancelbl: positive when the customers owe the shop
    Currency suppliers;  // TotalMWBalancelbl: negative when the shop owes its suppliers
    Currency incoming;   // TotalIncomelbl
    Currency outgoing;   // TotalOutcomelbl
    Currency stockAtBuying, stockAtSelling;
};

// Each from the one rule of its figure: the drawer's and the banks' balances, the active
// customers' and every supplier's balance, the open cheques and the shared stock valuation.
// Throws DbError.
CapitalFigures ReadCapitalFigures();

// The total of the six figures as shown: cash + banks + customers + suppliers (with its sign)
// + incoming cheques − outgoing cheques; the stock takes no part.
Currency CapitalTotal(const QString& drawer, const QString& banks, const QString& customers, const QString& suppliers,
                      const QString& incoming, const QString& outgoing);

}  // namespace tirvex
