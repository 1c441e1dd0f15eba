/*
 * Estimates a future value by simple interest and proposes the yearly rate from period sums of the
 * books. The rate is income over costs for one year, with most terms first rounded as displayed.
 * The other functions turn typed text and numbers into values the formula can take.
 */
#include "analysis/FutureValue.h"

#include <cmath>

#include "analysis/FinanceSums.h"
#include "core/Amount.h"

namespace tirvex {

namespace {

// A term rounded as the books show it: formatted to two decimals and read back.
double shown(double value) { return ParseAmount(FormatAmount(value)); }

}  // namespace

// Revenue of 1500 against expenses of 1200 gives 300 / 1200 * 100 = 25. Sums without rows are left
// out of both sides.
double ProposedReturnRate(const QDate& today) {
    const QDate from = today.addYears(-1);  // 29 February goes back to 28 February
    auto sum = [&](PeriodSource s) { return PeriodSum(s, from, today); };
    const auto salesReturns = sum(PeriodSource::SalesReturns);
    const auto sales = sum(PeriodSource::Sales);
    const auto repairs = sum(PeriodSource::Repairs);
    const auto revenues = sum(PeriodSource::Revenues);
    const auto purchaseReturns = sum(PeriodSource::PurchaseReturns);
    const auto purchases = sum(PeriodSource::Purchases);
    const auto items = sum(PeriodSource::Expenses);
    const auto salaries = sum(PeriodSource::Salaries);

    double revenue = 0;
    // Returns come off present sales and purchases only.
    if (sales) revenue += shown(sales->toDouble() - (salesReturns ? salesReturns->toDouble() : 0.0));
    if (repairs) revenue += repairs->toDouble();
    if (revenues) revenue += shown(revenues->toDouble());
    double expenses = 0;
    if (purchases) expenses += shown(purchases->toDouble() - (purchaseReturns ? purchaseReturns->toDouble() : 0.0));
    if (items) expenses += shown(items->toDouble());
    if (salaries) expenses += shown(salaries->toDouble());

    // Guards the division below.
    if (expenses == 0) return 0;
    const double rate = (revenue - expenses) / expenses * 100;
    return rate < 0 ? 0 : rate;
}

QString RateText(double rate) { return QString::number(rate, 'g', 15); }

// Rounding starts from the floor, so negatives follow the same rule: -2.5 has floor -3 and rest
// 0.5, and as -3 is odd the result is -2.
std::optional<int> WholeYears(double years) {
    // A half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4.
    double whole = std::floor(years);
    const double rest = years - whole;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0)) whole += 1;
    // The negated comparison also catches NaN, which would pass a plain "greater than" test and
    // reach the cast.
    if (!(whole <= 32767) || whole < -32768) return std::nullopt;
    return int(whole);
}

// 1000 at 10 percent over 3 years gives (0.1 * 3 + 1) * 1000 = 1300.
double FutureValue(double amount, double ratePercent, int years) { return (ratePercent / 100 * years + 1) * amount; }

// Signs, spaces and group separators are dropped, so "-1,250.5" becomes "1250.5".
QString KeepTypedDigits(const QString& text) {
    QString kept;
    for (QChar c : text) {
        const QChar a = AsciiDigit(c);
        if ((a >= u'0' && a <= u'9') || a == u'.') kept += a;
    }
    return kept;
}

}  // namespace tirvex
