/*
 * Works out a document's discount, VAT and net so that the lines' shares agree with the totals to
 * the cent. ComputeFigures runs in a fixed order: line values, the discount and its shares, VAT
 * stated by lines, then VAT on what the discount left. ShareToCents splits each document-wide sum
 * over the lines, and CentsAsShown rounds the amounts on the way. ChargeVat translates its own
 * line form into that computation and copies the results out. Nothing is kept between calls.
 */
#include "documents/VatRule.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/Amount.h"
#include "documents/LineMaths.h"

namespace tirvex {

namespace {

// Currency counts in hundredths of a cent: 1.30 is 13000 units and gives 130 here. A fraction of a
// cent is cut off toward zero.
std::int64_t centsOf(Currency c) { return c.units() / 100; }

}  // namespace

LineVatKind VatKindOf(bool productMarked, bool pricesIncludeTax, bool lineAddsOwnVat) {
    if (productMarked) return lineAddsOwnVat ? LineVatKind::InTotal : LineVatKind::AddedOnTop;
    return pricesIncludeTax ? LineVatKind::Contained : LineVatKind::AddedOnTop;
}

// InTotal takes the on-top formula too, so its `total` must be the value before the line's own
// VAT: 100 at 15 gives 15.00, while 115 would give 17.25. A contained VAT is returned as LineMaths
// gives it, without rounding here.
double LineVatOf(double total, double rate, LineVatKind kind) {
    if (kind == LineVatKind::Contained) return LineMaths::containedVat(total, rate);
    return CentsAsShown(total * rate / 100).toDouble();
}

// Going through the text makes the figure the very one a reader sees, so later sums match the
// printed amounts. The rounding is therefore whatever FormatAmount does.
Currency CentsAsShown(double value) { return Currency::fromDouble(ParseAmount(FormatAmount(value))); }

std::vector<Currency> ShareToCents(Currency total, const std::vector<Currency>& weights) {
    std::vector<Currency> shares(weights.size());
    // Callers index the result by line, so even an invalid total gives one entry per weight.
    if (weights.empty() || !total.isValid()) return shares;
    double weightSum = 0;
    // Weights count by size alone, so a negative line takes a share of the same sign as the
    // others.
    for (Currency w : weights) weightSum += std::fabs(w.toDouble());
    const std::int64_t whole = centsOf(total);
    // With nothing to divide by, the first entry takes the whole total, so the sum still holds.
    if (weightSum == 0) {
        shares.front() = Currency::fromUnits(whole * 100);
        return shares;
    }
    // The split runs on the size of the total and the sign returns at the end; floor on negative
    // numbers would round away from zero and give out too much.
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
    // Hands out the missing cents one at a time. 0.10 over three equal weights floors to 3, 3, 3
    // with one cent left, which goes to the first: 0.04, 0.03, 0.03.
    for (std::size_t k = 0; sum < magnitude; k = (k + 1) % order.size(), ++sum) ++given[order[k]];
    for (std::size_t i = 0; i < weights.size(); ++i)
        shares[i] = Currency::fromUnits((negative ? -given[i] : given[i]) * 100);
    return shares;
}

Currency SaleLineValue(double quantity, double price, double discountPerUnit) {
    // Rounded once, after the subtraction: 3 at 2.50 less 0.20 each gives 6.90.
    return CentsAsShown(quantity * price - discountPerUnit * quantity);
}

Currency OwnVatOf(Currency value, double rate) { return CentsAsShown(value.toDouble() * rate / 100); }

DocumentFigures ComputeFigures(const std::vector<FigureLine>& lines, const FigureRule& rule) {
    DocumentFigures f;
    f.lines.resize(lines.size());
    // When the VAT box holds an amount the rate is 0, so marked lines show no VAT of their own
    // unless they state one.
    const double rate = rule.vatPercent ? rule.vat : 0;
    Currency values;
    std::vector<Currency> weights;
    weights.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        LineFigure& l = f.lines[i];
        l.value = lines[i].value;
        // A stated VAT wins over the rate and counts in the line's total even when linesShowOwnVat
        // is off.
        if (lines[i].statedOwnVat) l.ownVat = *lines[i].statedOwnVat;
        else if (rule.linesShowOwnVat && lines[i].marked) l.ownVat = OwnVatOf(l.value, rate);
        l.total = l.value + l.ownVat;
        f.goods += l.total;
        values += l.value;
        weights.push_back(l.value);
    }
    // The percent falls on the sum of values, without any own VAT: 10 percent of 200.00 is 20.00.
    f.discount = CentsAsShown(rule.discountPercent ? values.toDouble() * rule.discount / 100 : rule.discount);
    f.afterDiscount = values - f.discount;
    f.net = f.afterDiscount;
    // Without lines only a VAT typed as an amount stands.
    if (lines.empty() && rule.vatPercent) return f;

    const std::vector<Currency> discounts = ShareToCents(f.discount, weights);
    std::vector<Currency> left(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        f.lines[i].discount = discounts[i];
        left[i] = f.lines[i].value - discounts[i];
    }
    // A part of the VAT shared by the lines it fell on, by what the discount left of them.
    const auto share = [&](Currency part, const std::vector<std::size_t>& at) {
        if (at.empty()) return;
        std::vector<Currency> w;
        w.reserve(at.size());
        for (std::size_t i : at) w.push_back(left[i]);
        const std::vector<Currency> shares = ShareToCents(part, w);
        for (std::size_t k = 0; k < at.size(); ++k) f.lines[at[k]].vat += shares[k];
    };

    // A stated VAT keeps what the discount leaves of its line.
    Currency stated;
    std::vector<std::size_t> notStated;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].statedOwnVat) {
            notStated.push_back(i);
            continue;
        }
        // The part of the line the discount spared: a value of 100.00 with a 10.00 share keeps
        // 0.9, so a stated 15.00 becomes 13.50. A zero value would divide by zero, so it keeps its
        // VAT whole.
        const double kept = f.lines[i].value == Currency() ? 1 : left[i].toDouble() / f.lines[i].value.toDouble();
        f.lines[i].vat = CentsAsShown(lines[i].statedOwnVat->toDouble() * kept);
        stated += f.lines[i].vat;
    }
    f.vat = stated;
    f.net += stated;

    if (!rule.vatPercent) {
        const Currency amount = CentsAsShown(rule.vat);
        f.vat += amount;
        // When every line states its VAT, the typed amount still needs lines to rest on, so it is
        // added over all of them; otherwise the lines' VATs would not add up to f.vat.
        if (notStated.empty() && !lines.empty()) {
            std::vector<std::size_t> all(lines.size());
            std::iota(all.begin(), all.end(), 0);
            share(amount, all);
        } else {
            share(amount, notStated);
        }
        // Where prices include tax the amount already lies within the values, so it counts in
        // f.vat but not in net.
        if (!rule.pricesIncludeTax) f.net += amount;
        return f;
    }

    std::vector<std::size_t> pooled, contained;
    Currency pooledLeft, containedLeft, onTop;
    for (std::size_t i : notStated) {
        if (lines[i].marked) {
            // Each marked line's VAT on its own discounted value: with no discount, the VAT its total shows.
            f.lines[i].vat = OwnVatOf(left[i], rate);
            onTop += f.lines[i].vat;
        } else if (rule.pricesIncludeTax) {
            contained.push_back(i);
            containedLeft += left[i];
        } else {
            pooled.push_back(i);
            pooledLeft += left[i];
        }
    }
    // Rounded on the sum, not per line: three lines of 0.11 at 15 give 0.05 on 0.33, where line by
    // line would give 0.06. The lines then get 0.02, 0.02 and 0.01.
    const Currency pooledVat = OwnVatOf(pooledLeft, rate);
    const Currency containedVat = CentsAsShown(LineMaths::containedVat(containedLeft.toDouble(), rate));
    share(pooledVat, pooled);
    share(containedVat, contained);
    onTop += pooledVat;
    f.vat += onTop + containedVat;
    // The contained VAT stays out of net because the customer already pays it within the values.
    f.net += onTop;
    return f;
}

VatCharge ChargeVat(const std::vector<VatLine>& lines, Currency discount, bool percent, double tribute,
                    bool pricesIncludeTax) {
    std::vector<FigureLine> in;
    in.reserve(lines.size());
    FigureRule rule;
    rule.pricesIncludeTax = pricesIncludeTax;
    rule.discount = discount.toDouble();
    rule.vatPercent = percent;
    rule.vat = tribute;
    for (const VatLine& l : lines) {
        if (l.kind == LineVatKind::InTotal) {
            rule.linesShowOwnVat = true;
            // Taking the own VAT out gives the value the discount and the rule work on: a total of
            // 115.00 holding 15.00 goes in as 100.00 with 15.00 stated.
            in.push_back({l.total - l.ownVat, true, l.ownVat});
        } else {
            // On top in a shop whose prices include VAT: only a marked product is.
            in.push_back({l.total, l.kind == LineVatKind::AddedOnTop && pricesIncludeTax});
        }
    }
    const DocumentFigures f = ComputeFigures(in, rule);
    VatCharge c;
    c.afterDiscount = f.afterDiscount;
    c.vat = f.vat;
    c.net = f.net;
    for (const LineFigure& l : f.lines) c.lineVats.push_back(l.vat);
    return c;
}

}  // namespace tirvex
