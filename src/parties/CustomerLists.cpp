/*
 * Reads customers for lists and choice boxes, and shapes them into coloured grid lines. Lists with
 * balances come from CustomerStore::list and differ in the filter or in what is dropped
 * afterwards; the choice lists query names and ids directly and so compute no balance.
 * BalanceLines builds on BandedLines, then recolours the balance cells of debtors.
 */
#include "parties/CustomerLists.h"

#include <algorithm>

#include "database/Database.h"

namespace tirvex {

std::vector<ListedCustomer> SearchCustomers(Database& db, const CustomerFilter& filter) {
    return CustomerStore(db).list(filter);
}

std::vector<ListedCustomer> UnpaidCustomers(Database& db, const CustomerFilter& filter) {
    std::vector<ListedCustomer> rows = CustomerStore(db).list(filter);
    // Zero counts as paid: 0.00 is dropped, -0.01 stays. The balance is tested after the read
    // because the filter is applied first, by the store.
    std::erase_if(rows, [](const ListedCustomer& c) { return c.balance >= Currency(); });
    return rows;
}

std::vector<ListedCustomer> ActiveCustomers(Database& db) {
    return CustomerStore(db).list(CustomerFilter{QString(), CustomerSearchField::Name, true});
}

std::vector<std::pair<qint64, QString>> ActiveCustomerChoices(Database& db) {
    std::vector<std::pair<qint64, QString>> entries;
    Query q = db.query(QStringLiteral("SELECT id, Name FROM Customers WHERE Active = 1 ORDER BY Name, id"));
    while (q.next()) entries.emplace_back(q.toInt(0), q.isNull(1) ? QString() : q.toText(1));
    return entries;
}

std::vector<ListEntry> ActiveCustomerEntries(Database& db) {
    std::vector<ListEntry> entries;
    Query q = db.query(QStringLiteral("SELECT id, Name FROM Customers WHERE Active = 1 ORDER BY Name, id"));
    while (q.next()) entries.push_back({q.toText(1), q.toInt(0)});
    return entries;
}

std::optional<QString> CustomerNameOf(Database& db, qint64 id) {
    const QVariant name = db.scalar(QStringLiteral("SELECT Name FROM Customers WHERE id = ?"), {id});
    // A customer whose Name is null gives nullopt as well, just like an id without a row.
    if (name.isNull()) return std::nullopt;
    return name.toString();
}

std::vector<BalanceLine> BandedLines(std::vector<QStringList> rows) {
    std::vector<BalanceLine> lines;
    lines.reserve(rows.size());
    bool white = true;
    for (QStringList& cells : rows) {
        BalanceLine line;
        line.cells = std::move(cells);
        line.rowColour = white ? kListWhite : kListCream;
        // The balance cell starts in the row's colour, so a caller needs to change only the
        // exceptions.
        line.balanceColour = line.rowColour;
        lines.push_back(std::move(line));
        white = !white;
    }
    return lines;
}

std::vector<BalanceLine> BalanceLines(const std::vector<ListedCustomer>& customers) {
    std::vector<QStringList> rows;
    rows.reserve(customers.size());
    for (const ListedCustomer& c : customers) rows.push_back({c.name, c.phone, c.city, c.balance.toString()});
    std::vector<BalanceLine> lines = BandedLines(std::move(rows));
    // BandedLines keeps the order and gives one line per row, so index i means the same customer
    // in both vectors. A third customer at -50 gets a white row with a green balance cell.
    for (size_t i = 0; i < lines.size(); ++i)
        if (customers[i].balance < Currency()) lines[i].balanceColour = kDebtorGreen;
    return lines;
}

}  // namespace tirvex
