#include "returns/ReturnTotals.h"

#include "core/Amount.h"
#include "documents/LineGrid.h"
#include "documents/LineMaths.h"
#include "documents/VatRule.h"

namespace tirvex {

ReturnTotals::ReturnTotals(bool buyingValues, QObject* parent)
    : EntryFormTotals({BoxCount, Amounttxt, Pricetxt, TotalCopylbl, Remtxt}, parent), buyingValues_(buyingValues) {
    keep(TotalCopylbl, QStringLiteral("0.00"));
    keep(Totallbl, QStringLiteral("0.00"));
    keep(TotalBuyinglbl, QStringLiteral("0.00"));
    keep(Tributetxt, QString());
    keep(Remtxt, QString());
}

void ReturnTotals::setText(Box box, const QString& text) {
    if (box == TotalBuyinglbl && !buyingValues_) return;
    if (this->text(box) == text) return;
    Batch batch(*this);
    keep(box, text);
    switch (box) {
    case Amounttxt:
    case Pricetxt:
        lineTotal();
        lineBuying();
        break;
    case Costtxt: lineTotal(); break;
    case TotalCopylbl:
    case Tributetxt: ApplyVat(); break;
    default: break;
    }
}

void ReturnTotals::lineTotal() {
    const double q = ParseAmount(text(Amounttxt)), p = ParseAmount(text(Pricetxt)), c = ParseAmount(text(Costtxt));
    setText(Sumtxt, FormatAmount(q * p + c));
}

void ReturnTotals::lineBuying() {
    if (!buyingValues_) return;
    const double value = unitBuyingValue_.toDouble() * ParseAmount(text(Amounttxt));
    // Beyond the currency range the line has no buying value, and the add refuses it.
    lineBuyingValue_ = InCurrencyRange(value) ? std::optional(CentsAsShown(value))
                                              : std::nullopt;
}

void ReturnTotals::refreshTotals(const LineGridModel& lines, int totalColumn, int buyingColumn,
                                 const std::vector<bool>& marked) {
    Batch batch(*this);
    Currency plain, buying;
    lineTotals_.clear();
    marked_ = marked;
    for (int row = 1; row < lines.rows(); ++row) {
        lineTotals_.push_back(CentsAsShown(ParseAmount(lines.text(row, totalColumn))));
        plain += Currency::fromDouble(ParseAmount(lines.text(row, totalColumn)));
        if (buyingValues_ && buyingColumn >= 0) buying += Currency::fromDouble(ParseAmount(lines.text(row, buyingColumn)));
    }
    totalBuyingValue_ = buying;
    setText(Totallbl, plain.toString());
    setText(TotalBuyinglbl, buying.toString());
    // The net total always follows the new plain total, even when its text stays the same.
    if (text(TotalCopylbl) == plain.toString())
        ApplyVat();
    else
        setText(TotalCopylbl, plain.toString());
}

void ReturnTotals::zeroTotals() {
    Batch batch(*this);
    totalBuyingValue_ = Currency();
    lineTotals_.clear();
    marked_.clear();
    setText(Totallbl, QStringLiteral("0"));
    setText(TotalBuyinglbl, QStringLiteral("0"));
    if (text(TotalCopylbl) == QStringLiteral("0"))
        ApplyVat();
    else
        setText(TotalCopylbl, QStringLiteral("0"));
}

// The sale's rule, so a unit returned at its sold price refunds what the sale charged: the return's
// lines carry no VAT of their own, a marked product's is added on top.
void ReturnTotals::ApplyVat() {
    Batch batch(*this);
    const double t = ParseAmount(text(TotalCopylbl));
    std::vector<FigureLine> lines;
    Currency sum;
    for (std::size_t i = 0; i < lineTotals_.size(); ++i) {
        lines.push_back({lineTotals_[i], i < marked_.size() && marked_[i]});
        sum += lineTotals_[i];
    }
    // A plain total written without its lines counts as one unmarked line.
    if (sum != CentsAsShown(t)) lines.assign(1, {CentsAsShown(t), false});
    FigureRule rule;
    rule.pricesIncludeTax = pricesIncludeTax_;
    rule.vatPercent = tributePercent();
    rule.vat = ParseAmount(text(Tributetxt));
    const DocumentFigures charge = ComputeFigures(lines, rule);
    keep(Remtxt, LineMaths::plainText(charge.vat.toDouble()));
    keep(Totallbl, FormatAmount(charge.net.toDouble()));
}

}  // namespace tirvex
