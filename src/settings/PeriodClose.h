#pragma once

#include <QStringList>

namespace tirvex {

class Database;

// The tables a period close empties, in the order it empties them. Serial_Table keeps the rows of
// units still in stock.
const QStringList& periodCloseTables();

// The first half of the close, inside the caller's transaction: writes each party's new opening
// pair.
void CarryBalances(Database& db);

// Closes the financial period: every customer, supplier and bank (active or not) and the cash
// drawer get the balance their own screens show as their new opening pair, then the trading
// tables are emptied. All of it in one transaction: any failure leaves the database as it was.
// Throws DbError or std::runtime_error.
void ClosePeriod(Database& db);

}  // namespace tirvex
