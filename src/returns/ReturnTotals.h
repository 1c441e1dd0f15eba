#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <optional>

#include "core/Currency.h"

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
class ReturnTotals : public QObject {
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

    const QString& text(Box box) const { return texts_[std::size_t(box)]; }
    void setText(Box box, const QString& text);

    bool tributePercent() const { return tributePercent_; }
    void setTributePercent(bool on);
    // Stock prices include VAT: the VAT is the part of the plain total it contains.
    bool pricesIncludeTax() const { return pricesIncludeTax_; }
    void setPricesIncludeTax(bool on) { pricesIncludeTax_ = on; }

    // The buying price of the product picked (two decimals), set before its price and quantity.
    void setUnitBuyingValue(Currency value) { unitBuyingValue_ = value; }
    Currency unitBuyingValue() const { return unitBuyingValue_; }
    // The line's buying value; none when it lies beyond the currency range.
    std::optional<Currency> lineBuyingValue() const { return lineBuyingValue_; }
    Currency totalBuyingValue() const { return totalBuyingValue_; }

    // Leaving the price box: the price as an amount text.
    void validatePrice();
    // The quantity arrows; down never goes below 0.
    void stepUp();
    void stepDown();

    // The plain total (and the buying total) summed from the grid's lines, then ApplyVat.
    void refreshTotals(const LineGridModel& lines, int totalColumn, int buyingColumn = -1);
    // The last line removed: the total labels "0" in order.
    void zeroTotals();
    // An opened return's plain total and stored VAT, written without ApplyVat, so that a save that
    // changes no line keeps the stored VAT.
    void setStoredFigures(const QString& plainTotal, const QString& vat);
    void ApplyVat();

signals:
    void changed();

private:
    class Batch;
    void lineTotal();
    void lineBuying();

    bool buyingValues_;
    std::array<QString, BoxCount> texts_;
    bool tributePercent_ = false;
    bool pricesIncludeTax_ = false;
    Currency unitBuyingValue_;
    std::optional<Currency> lineBuyingValue_ = Currency();
    Currency totalBuyingValue_;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace tirvex
