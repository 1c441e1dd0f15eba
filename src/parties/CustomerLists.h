#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

#include "catalogue/ProductStore.h"
#include "parties/CustomerStore.h"

#include "controls/ListRowColours.h"

namespace tirvex {

// Colours of the balance lists: rows banded white and cream, the first white; the balance cell of
// a customer who owes is light green whatever the row's colour.
inline const QColor& kListWhite = kListRowWhite;
inline const QColor& kListCream = kListRowCream;
inline const QColor kDebtorGreen(128, 255, 128);

// One row of a party list as the grid shows it (customers: name, phone, city and the balance text).
struct BalanceLine {
    QStringList cells;
    QColor rowColour;
    QColor balanceColour;
};

// The search: the customers the filter selects, each with its balance.
std::vector<ListedCustomer> SearchCustomers(Database& db, const CustomerFilter& filter);
// The customers among those the filter selects whose balance is below zero.
std::vector<ListedCustomer> UnpaidCustomers(Database& db, const CustomerFilter& filter);
// Every active customer with its balance.
std::vector<ListedCustomer> ActiveCustomers(Database& db);
// The active customers as a choice list offers them: id and name, by name (ties by id).
std::vector<std::pair<qint64, QString>> ActiveCustomerChoices(Database& db);
// The same rows as a document's customer list holds them.
std::vector<ListEntry> ActiveCustomerEntries(Database& db);
// The name of the customer of that id, active or not; nullopt when there is none.
std::optional<QString> CustomerNameOf(Database& db, qint64 id);

// The grid's rows for a list, banded in the list's order.
std::vector<BalanceLine> BalanceLines(const std::vector<ListedCustomer>& customers);

// Rows banded white and cream in their order, the first white; the balance colour is the row's.
std::vector<BalanceLine> BandedLines(std::vector<QStringList> rows);

}  // namespace tirvex
