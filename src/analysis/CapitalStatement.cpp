/*
 * Gathers the capital figures from the modules that own them and adds up the six that count as
 * cash. Signs are settled while reading, so the total only has to subtract the outgoing cheques.
 */
#include "analysis/CapitalStatement.h"

#include "core/Amount.h"
#include "core/Session.h"
#include "money/CashDrawer.h"
#include "parties/BankBalance.h"
#include "parties/CustomerBalance.h"
#include "parties/KeyFigures.h"
#include "parties/StockValue.h"
#include "parties/SupplierBalance.h"

namespace tirvex {

CapitalFigures ReadCapitalFigures() {
    CapitalFigures f;
    const StockValue stock = ReadStockValue();
    f.stockAtBuying = stock.atBuying;
    f.stockAtSelling = stock.atSelling;
    f.drawer = CashDrawerBalance(db());
    // ReadOpenCheques also hands back a count, which is not used here.
    qint64 count = 0;
    ReadOpenCheques(QStringLiteral("IncomeCheck"), count, f.incoming);
    ReadOpenCheques(QStringLiteral("OutcomeCheck"), count, f.outgoing);
    f.banks = TotalBanksBalance();
    // A customer's balance is negative while he owes; a supplier's positive while the shop owes.
    f.customers = -TotalCustomersBalance(true);
    // A debt of 300 to suppliers becomes -300, so CapitalTotal adds it: 1000 + 5000 + 700 + (-300)
    // + 400 - 200 = 6600.
    f.suppliers = -TotalSuppliersBalance();
    return f;
}

Currency CapitalTotal(const QString& drawer, const QString& banks, const QString& customers, const QString& suppliers,
                      const QString& incoming, const QString& outgoing) {
    auto shown = [](const QString& text) { return Currency::fromDouble(ParseAmount(text)); };
    return shown(drawer) + shown(banks) + shown(customers) + shown(suppliers) + shown(incoming) - shown(outgoing);
}

}  // namespace tirvex
