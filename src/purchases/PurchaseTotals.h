#pragma once

#include <QString>

#include "documents/EntryFormTotals.h"

namespace tirvex {

class LineGridModel;

// The figures of the purchase form as a plain state object: the line being prepared (quantity,
// price, its preview total and unit cost, the stock label), the purchase expenses, the goods
// subtotal, the VAT and the grand total, and the expense shares, goods totals and unit costs of the
// grid's lines.
//
// Each setter is the control's change handling: writing a text runs that control's handler at
// once, and writing the text a control already holds runs nothing, so the order in which a caller
// writes is the order in which the rules run:
//   quantity or price  -> the line preview (Sumtxt), whose change sets the preview unit cost;
//   expenses           -> the line recomputation and the VAT step, while the grid holds lines;
//   subtotal, VAT box  -> the VAT step;
//   the "%" tick       -> nothing until the VAT box or the subtotal changes next.
// `changed` tells the form to write the texts back into its widgets, once per outermost call.
class PurchaseTotals : public EntryFormTotals {
    Q_OBJECT
public:
    enum Box {
        Amounttxt,     // quantity of the line being prepared
        Pricetxt,      // its unit price
        Sumtxt,        // preview: quantity x price + the whole expenses
        UnitCostlbl,   // preview unit cost (hidden)
        Availablelbl,  // hall stock of the chosen product, as stored
        Costtxt,       // the purchase expenses (hidden)
        TotalCopylbl,  // goods subtotal (hidden)
        Tributetxt,    // VAT: a percent or an amount
        Remtxt,        // VAT amount, plain decimal text (hidden)
        Totallbl,      // grand total: subtotal + VAT
        BoxCount
    };

    // `lines` is the grid's model; the recomputation writes its expense, total and unit cost cells.
    explicit PurchaseTotals(LineGridModel& lines, QObject* parent = nullptr);

    const QString& text(Box box) const { return boxText(box); }

    void setText(Box box, const QString& text);
    void setBoxText(int box, const QString& text) override { setText(Box(box), text); }
    // The grid's enabled state: whether it holds lines (the recomputation does nothing without).
    void setGridHasLines(bool on) { hasLines_ = on; }
    bool gridHasLines() const { return hasLines_; }

    // Every line's expense share, goods total and unit cost, the subtotal, then the VAT step.
    void recomputeLines();
    // VAT amount and grand total from the subtotal, the VAT box and the "%" tick.
    void vatStep();

private:
    void preview();
    void sumChanged();

    LineGridModel& lines_;
    bool hasLines_ = false;
};

}  // namespace tirvex
