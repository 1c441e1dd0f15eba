/*
 * Computes what the shop owes its suppliers, leaving the arithmetic to the shared party balance
 * functions. One table of four signed sums serves the select-list columns, their reading back and
 * the single balances, so these cannot drift apart. The total over all suppliers has its own
 * grouped sums, which must follow the same signs and order.
 */
#include "parties/SupplierBalance.h"

#include <iterator>

#include "core/Session.h"
#include "parties/CustomerBalance.h"

namespace tirvex {

namespace {

// The order in which the sums are added; each is one range of the party's covering index.
constexpr PartyBalanceSum kBalanceSums[] = {
    {"(SELECT sum(TotalSum) FROM Comp_in WHERE Company_id = %1%2)", "DateNo_of_Purchase", true},
    {"(SELECT sum(Amount) FROM Pays WHERE CustKind = 2 AND CustID = %1%2)", "ReceDateNo", false},
    {"(SELECT sum(Amount) FROM Receipt WHERE CustKind = 2 AND CustID = %1%2)", "ReceDateNo", true},
    {"(SELECT sum(TotalSum) FROM ReComp_in WHERE Company_id = %1%2)", "DateNo_of_Purchase", false},
};
// The four sums and the opening pair make the six columns; a sum added here without raising the
// constant stops the build.
static_assert(std::size(kBalanceSums) + 2 == kSupplierBalanceColumns);

}  // namespace

QString SupplierBalanceColumns(const QString& supplier, const QString& id) {
    return PartyBalanceColumns(supplier, id, QString(), kBalanceSums);
}

// Debit is the side that adds: positive means the shop owes the supplier.
Currency SupplierBalanceFrom(const Query& q, int first) { return PartyBalanceFrom(q, first, kBalanceSums); }

// With no opening balance, purchases 500, payments 300, receipts 50 and returns 20 give 500 - 300
// + 50 - 20 = 230 owed.
Currency MWBalance(qint64 supplierId) { return PartyBalanceOf(QStringLiteral("Company"), kBalanceSums, supplierId, QVariant()); }

Currency MWBalanceBefore(qint64 supplierId, int dayNo) {
    return PartyBalanceOf(QStringLiteral("Company"), kBalanceSums, supplierId, QVariant(dayNo));
}

Currency TotalSuppliersBalance() {
    static constexpr PartyTotalSum sums[] = {
        {"SELECT sum(TotalSum) FROM Comp_in WHERE Company_id IN (%1) GROUP BY Company_id", true},
        {"SELECT sum(Amount) FROM Pays WHERE CustKind = 2 AND CustID IN (%1) GROUP BY CustID", false},
        {"SELECT sum(Amount) FROM Receipt WHERE CustKind = 2 AND CustID IN (%1) GROUP BY CustID", true},
        {"SELECT sum(TotalSum) FROM ReComp_in WHERE Company_id IN (%1) GROUP BY Company_id", false},
    };
    // The id query fills each IN list, keeping out documents whose supplier has no row.
    return PartyBalancesTotal(QStringLiteral("SELECT MD, RSD FROM Company"), sums, QStringLiteral("SELECT id FROM Company"));
}

}  // namespace tirvex
