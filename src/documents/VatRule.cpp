#include "documents/VatRule.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/Amount.h"
#include "documents/LineMaths.h"

namespace tirvex {

namespace {

std::int64_t centsOf(Currency c) { return c.units() / 100; }

}  // namespace

LineVatKind VatKindOf(bool productMarked, bool pricesIncludeTax, bool lineAddsOwnVat) {
    if (productMarked) return lineAddsOwnVat ? LineVatKind::InTotal : LineVatKind::AddedOnTop;
    return pricesIncludeTax ? LineVatKind::Contained : LineVatKind::AddedOnTop;
}

double LineVatOf(double total, double rate, LineVatKind kind) {
    if (kind == LineVatKind::Contained) return LineMaths::containedVat(total, rate);
    return CentsAsShown(total * rate / 100).toDouble();
}

Currency CentsAsShown(double value) { return Currency::fromDouble(ParseAmount(FormatAmount(value))); }

std::vector<Currency> ShareToCents(Currency total, const std::vector<Currency>& weights) {
    std::vector<Currency> shares(weights.size());
    if (weights.empty() || !total.isValid()) return shares;
    double weightSum = 0;
    for (Currency w : weights) weightSum += std::fabs(w.toDouble());
    const std::int64_t whole = centsOf(total);
    if (weightSum == 0) {
        shares.front() = Currency::fromUnits(whole * 100);
        return shares;
    }
    const bool negative = whole < 0;
    const std::int64_t magnitude = negative ? -whole : whole;
    std::vector<std::int64_t> given(weights.size());
    std::vector<double> rest(weights.size());
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        const double exact = double(magnitude) * std::fabs(weights[i].toDouble()) / weightSum;
        // A hair below a whole cent counts as that cent: the share 1.30 of 3.90 stays 1.30.
        given[i] = std::int64_t(std::floor(exact + 1e-9));
        rest[i] = exact - double(given[i]);
        sum += given[i];
    }
    std::vector<std::size_t> order(weights.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return rest[a] > rest[b]; });
    for (std::size_t k = 0; sum < magnitude; k = (k + 1) % order.size(), ++sum) ++given[order[k]];
    for (std::size_t i = 0; i < weights.size(); ++i)
        shares[i] = Currency::fromUnits((negative ? -given[i] : given[i]) * 100);
    return shares;
}

VatCharge ChargeVat(const std::vector<VatLine>& lines, Currency discount, bool percent, double tribute,
                    bool pricesIncludeTax) {
    VatCharge c;
    c.lineVats.assign(lines.size(), Currency());
    Currency gross;
    Currency byKind[3];
    Currency ownVat;
    for (const VatLine& line : lines) {
        gross += line.total;
        byKind[int(line.kind)] += line.total;
        if (line.kind == LineVatKind::InTotal) ownVat += line.ownVat;
    }
    c.afterDiscount = CentsAsShown((gross - discount).toDouble());
    c.net = c.afterDiscount;
    // Without lines only a VAT typed as an amount stands.
    if (gross == Currency() && percent) return c;
    // What the discount leaves of each line.
    const double left = gross == Currency() ? 0 : c.afterDiscount.toDouble() / gross.toDouble();
    const auto rest = [&](LineVatKind kind) { return CentsAsShown(byKind[int(kind)].toDouble() * left); };

    Currency onTop, contained, inTotal = CentsAsShown(ownVat.toDouble() * left);
    if (percent) {
        onTop = CentsAsShown(rest(LineVatKind::AddedOnTop).toDouble() * tribute / 100);
        contained = CentsAsShown(LineMaths::containedVat(rest(LineVatKind::Contained).toDouble(), tribute));
        c.net += onTop;
    } else {
        (pricesIncludeTax ? contained : onTop) = CentsAsShown(tribute);
        c.net += onTop;
    }
    c.vat = onTop + contained + inTotal;

    // Each part shared by the lines it fell on.
    const auto share = [&](Currency part, auto takes, auto weightOf) {
        std::vector<std::size_t> at;
        std::vector<Currency> weights;
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (takes(lines[i])) {
                at.push_back(i);
                weights.push_back(weightOf(lines[i]));
            }
        if (at.empty()) {
            // An amount typed on lines that all carry their own: shared by every line's total.
            if (part == Currency()) return;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                at.push_back(i);
                weights.push_back(lines[i].total);
            }
        }
        const std::vector<Currency> shares = ShareToCents(part, weights);
        for (std::size_t k = 0; k < at.size(); ++k) c.lineVats[at[k]] += shares[k];
    };
    const auto totalOf = [](const VatLine& l) { return l.total; };
    if (percent) {
        share(onTop, [](const VatLine& l) { return l.kind == LineVatKind::AddedOnTop; }, totalOf);
        share(contained, [](const VatLine& l) { return l.kind == LineVatKind::Contained; }, totalOf);
    } else {
        share(onTop + contained, [](const VatLine& l) { return l.kind != LineVatKind::InTotal; }, totalOf);
    }
    share(inTotal, [](const VatLine& l) { return l.kind == LineVatKind::InTotal; },
          [](const VatLine& l) { return l.ownVat; });
    return c;
}

}  // namespace tirvex
