#include "parties/CustomerLists.h"

#include <algorithm>

namespace tirvex {

std::vector<ListedCustomer> SearchCustomers(Database& db, const CustomerFilter& filter) {
    return CustomerStore(db).list(filter);
}

std::vector<ListedCustomer> UnpaidCustomers(Database& db, const CustomerFilter& filter) {
    std::vector<ListedCustomer> rows = CustomerStore(db).list(filter);
    std::erase_if(rows, [](const ListedCustomer& c) { return c.balance >= Currency(); });
    return rows;
}

std::vector<ListedCustomer> ActiveCustomers(Database& db) {
    return CustomerStore(db).list(CustomerFilter{QString(), CustomerSearchField::Name, true});
}

std::vector<BalanceLine> BalanceLines(const std::vector<ListedCustomer>& customers) {
    std::vector<BalanceLine> lines;
    lines.reserve(customers.size());
    bool white = true;
    for (const ListedCustomer& c : customers) {
        BalanceLine line;
        line.cells = {c.name, c.phone, c.city, c.balance.toString()};
        line.rowColour = white ? kListWhite : kListCream;
        line.balanceColour = c.balance < Currency() ? kDebtorGreen : line.rowColour;
        lines.push_back(std::move(line));
        white = !white;
    }
    return lines;
}

}  // namespace tirvex
