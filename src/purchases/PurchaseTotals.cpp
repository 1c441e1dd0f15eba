/*
 * Keeps the purchase form's figures consistent by letting one changed text trigger the next.
 * setText stores a text and runs its handler, which may call setText again: quantity or price
 * leads to the preview and its unit cost, expenses to the grid lines, the subtotal and the VAT
 * step. Figures travel as formatted text and are parsed again at each step.
 */
#include "purchases/PurchaseTotals.h"

#include "core/Amount.h"
#include "core/Currency.h"
#include "documents/LineGrid.h"
#include "documents/LineMaths.h"
#include "purchases/PurchaseGrid.h"

namespace tirvex {

// The grid model is held by reference and must outlive this object.
PurchaseTotals::PurchaseTotals(LineGridModel& lines, QObject* parent)
    : EntryFormTotals({BoxCount, Amounttxt, Pricetxt, TotalCopylbl, Remtxt}, parent), lines_(lines) {
    keep(TotalCopylbl, QStringLiteral("0.00"));  // as the form's design shows it
}

void PurchaseTotals::setText(Box box, const QString& text) {
    // An unchanged text stops the chain here.
    if (this->text(box) == text) return;
    Batch batch(*this);
    keep(box, text);
    switch (box) {
    case Amounttxt:
    case Pricetxt: preview(); break;
    case Sumtxt: sumChanged(); break;
    case Costtxt:
        if (hasLines_) recomputeLines();
        break;
    case TotalCopylbl:
    case Tributetxt: vatStep(); break;
    default: break;
    }
}

// The whole expenses are added to the preview, not a share.
void PurchaseTotals::preview() {
    const double quantity = ParseAmount(text(Amounttxt));
    // With quantity 4, price 25 and expenses 10 the preview is 110, and sumChanged then sets the
    // unit cost to 27.5.
    setText(Sumtxt, FormatAmount(quantity * ParseAmount(text(Pricetxt)) + ParseAmount(text(Costtxt))));
}

void PurchaseTotals::sumChanged() {
    const double quantity = ParseAmount(text(Amounttxt));
    if (quantity > 0) setText(UnitCostlbl, FormatAmount(ParseAmount(text(Sumtxt)) / quantity));
}

void PurchaseTotals::recomputeLines() {
    if (!hasLines_) return;
    Batch batch(*this);
    // Row 0 is not a line, so lines run from 1 to n; n must be at least 1 because the expenses are
    // divided by it.
    const int n = lines_.rows() - 1;
    const QString share = FormatAmount(ParseAmount(text(Costtxt)) / double(n));
    Currency subtotal;
    for (int row = 1; row <= n; ++row) {
        lines_.setText(row, PurchaseCol::Cost, share);
        const double quantity = ParseAmount(lines_.text(row, PurchaseCol::Quantity));
        const QString total = FormatAmount(quantity * ParseAmount(lines_.text(row, PurchaseCol::Price)));
        lines_.setText(row, PurchaseCol::Total, total);
        // A line without quantity (loaded or imported) has no unit cost.
        lines_.setText(row, PurchaseCol::UnitCost,
                       quantity == 0 ? QString() : FormatAmount((ParseAmount(share) + ParseAmount(total)) / quantity));
        // Expense shares stay out of the subtotal: expenses 30 over 3 lines give 10 each, and a
        // line of 5 at 8 adds 40, with unit cost 10.
        subtotal += Currency::fromDouble(ParseAmount(total));
    }
    setText(TotalCopylbl, subtotal.toString());
    // Needed even after the line above, which runs nothing when the subtotal text is unchanged.
    vatStep();
}

void PurchaseTotals::vatStep() {
    Batch batch(*this);
    const double s = ParseAmount(text(TotalCopylbl));
    const double t = ParseAmount(text(Tributetxt));
    // Subtotal 200 with 15 in the box gives VAT 30 as a percent, 15 as an amount.
    const double vat = tributePercent() ? t * s / 100 : t;
    setText(Remtxt, LineMaths::plainText(vat));
    setText(Totallbl, FormatAmount(s + vat));
}

}  // namespace tirvex
