#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "core/Currency.h"
#include "documents/EntryFormTotals.h"

namespace tirvex {

class LineGridModel;

// The figures of a return form as a plain state object: the line being entered (quantity, price,
// the hidden expense, its total), the stock label, the plain total, the VAT box and amount, the net
// total, and on the sales return the buying values of the line and of the lines.
//
// Each setter is the box's change handling: writing a box runs its rules at once, writing the text
// a box already holds runs nothing, so the order a caller writes in is the order the rules run:
//   quantity or price  -> the line total, then (sales return) the line's buying value;
//   expense            -> the line total;
//   plain total, VAT   -> ApplyVat;
//   the "%" tick       -> nothing until the VAT box or the lines change next.
// `changed` tells the form to write the texts back into its widgets, once per outermost call.
class ReturnTotals : public EntryFormTotals {
    Q_OBJECT
public:
    enum Box {
        Amounttxt,
        Pricetxt,
        Costtxt,
        Sumtxt,
        UnitCostlbl,
        Availablelbl,
        TotalCopylbl,   // plain total (hidden)
        Tributetxt,     // VAT: a rate with "%", else an amount
        Remtxt,         // VAT amount, plain text (hidden)
        Totallbl,       // net total
        TotalBuyinglbl, // buying value of the lines (hidden; sales return only)
        BoxCount
    };

    // `buyingValues`: the sales return keeps a buying value per line; the purchase return none.
    explicit ReturnTotals(bool buyingValues, QObject* parent = nullptr);

    const QString& text(Box box) const { return boxText(box); }
    void setText(Box box, const QString& text);
    void setBoxText(int box, const QString& text) override { setText(Box(box), text); }

    // Stock prices include VAT: the VAT is the part of the plain total it contains.
    bool pricesIncludeTax() const { return pricesIncludeTax_; }
    void setPricesIncludeTax(bool on) { pricesIncludeTax_ = on; }

    // The buying price of the product picked (two decimals), set before its price and quantity.
    void setUnitBuyingValue(Currency value) { unitBuyingValue_ = value; }
    Currency unitBuyingValue() const { return unitBuyingValue_; }
    // The line's buying value; none when it lies beyond the currency range.
    std::optional<Currency> lineBuyingValue() const { return lineBuyingValue_; }
    Currency totalBuyingValue() const { return totalBuyingValue_; }

    // The plain total (and the buying total) summed from the grid's lines, then ApplyVat. `marked`:
    // per line (row 1 first), whether its product is marked "VAT added at sale".
    void refreshTotals(const LineGridModel& lines, int totalColumn, int buyingColumn = -1,
                       const std::vector<bool>& marked = {});
    // The last line removed: the total labels "0" in order.
    void zeroTotals();
    void ApplyVat();

private:
    void lineTotal();
    void lineBuying();

    bool buyingValues_;
    bool pricesIncludeTax_ = false;
    // The lines' totals and marks, as the VAT rule takes them.
    std::vector<Currency> lineTotals_;
    std::vector<bool> marked_;
    Currency unitBuyingValue_;
    std::optional<Currency> lineBuyingValue_ = Currency();
    Currency totalBuyingValue_;
};

}  // namespace tirvex
