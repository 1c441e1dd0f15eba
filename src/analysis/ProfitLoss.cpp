/*
 * Works out a profit and loss statement for a period: the figures are collected as texts in two
 * lists, receipts and payments, and then settled into totals, a result and the zakat. The totals
 * are added from the shown texts, so they agree with the lines above them.
 */
#include "analysis/ProfitLoss.h"

#include "analysis/FinanceSums.h"
#include "core/Amount.h"
#include "parties/StockValue.h"

namespace tirvex {

Currency ShownTotal(const std::vector<ShownFigure>& figures) {
    Currency total;
    for (const ShownFigure& f : figures) total += Currency::fromDouble(ParseAmount(f.value));
    return total;
}

// withStock adds three lines together: stock, purchases and purchase returns. The order of the
// calls is the order of the lines, and settling comes last because it sums both lists.
ProfitLossStatement ComputeProfitLoss(const QDate& from, const QDate& to, bool withStock) {
    ProfitLossStatement s;
    auto add = [&](std::vector<ShownFigure>& grid, const char* caption, PeriodSource source) {
        grid.push_back({QString::fromUtf8(caption), FigureText(PeriodSum(source, from, to))});
    };
    add(s.receipts, "المبيعات", PeriodSource::Sales);
    add(s.receipts, "الصيانة", PeriodSource::Repairs);
    // Today's stock, whatever the period; always an amount, "0.00" with nothing in stock.
    if (withStock) s.receipts.push_back({QStringLiteral("المخزون"), ReadStockValue().atBuying.toString()});
    add(s.receipts, "إيرادات أخرى", PeriodSource::Revenues);
    if (withStock) add(s.receipts, "مرتجع المشتريات", PeriodSource::PurchaseReturns);
    if (withStock) add(s.payments, "المشتريات", PeriodSource::Purchases);
    add(s.payments, "المصروفات", PeriodSource::Expenses);
    add(s.payments, "مرتجع المبيعات", PeriodSource::SalesReturns);
    SettleProfitLoss(s);
    return s;
}

// Sets every total, title and result anew, so it can be run again after figures change.
void SettleProfitLoss(ProfitLossStatement& s) {
    const Currency receipts = ShownTotal(s.receipts);
    const Currency payments = ShownTotal(s.payments);
    s.receiptsTotal = receipts.toString();
    s.paymentsTotal = payments.toString();
    // Equal totals count as a profit.
    if (receipts >= payments) {
        s.title = kProfitTitle;
        s.result = (receipts - payments).toString();
        s.zakatTitle = kZakatTitle;
        // Receipts of 10000 and payments of 6000 leave 4000, and the zakat is 100.
        s.zakat = FormatAmount(ParseAmount(s.result) * 2.5 / 100);
    } else {
        s.title = kLossTitle;
        // Subtracted the other way round, so a loss is shown as a positive amount.
        s.result = (payments - receipts).toString();
        // Cleared so that no zakat remains from an earlier profit.
        s.zakatTitle.clear();
        s.zakat.clear();
    }
}

}  // namespace tirvex
