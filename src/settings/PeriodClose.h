#pragma once

#include <QStringList>
#include <map>
#include <optional>
#include <vector>

#include "core/Currency.h"

namespace tirvex {

class Database;

// The tables a period close empties, in the order it empties them. Serial_Table keeps the rows of
// units still in stock; Maint keeps the cards not yet delivered; Receipt and Pays keep the
// vouchers of cheques still open.
const QStringList& periodCloseTables();

// The detail of the voucher that carries a partner account's balance into the new period.
QString CarriedPartnerDetail();

// Every balance a close carries, as the parties' own screens show it now: customers, suppliers
// and banks by id (active or not), the cash drawer, and the partner accounts by the CustID of
// their vouchers (none for vouchers saved without one).
struct PeriodBalances {
    std::vector<std::pair<qint64, Currency>> customers, suppliers, banks;
    Currency drawer;
    std::map<std::optional<qint64>, Currency> partners;
};
PeriodBalances ReadPeriodBalances(Database& db);

// Closes the financial period: every customer, supplier and bank (active or not), the cash
// drawer and every partner account keep the balance their own screens show. What stays (open
// cheques with their vouchers, cards not yet delivered) goes on counting where it did, so each
// party's new opening pair is its balance less what stays; a partner's, which has no opening
// pair, is carried by one voucher that counts in no drawer and no bank. Everything else of the
// period is deleted. All of it in one transaction: any failure leaves the database as it was.
// Throws DbError or std::runtime_error.
void ClosePeriod(Database& db);

}  // namespace tirvex
