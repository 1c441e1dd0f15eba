#include "purchases/PurchaseTotals.h"

#include <algorithm>

#include "core/Amount.h"
#include "core/Currency.h"
#include "documents/LineGrid.h"
#include "documents/LineMaths.h"
#include "purchases/PurchaseGrid.h"

namespace tirvex {

// Collects the changes of nested handlers into one `changed` at the end of the outermost one.
class PurchaseTotals::Batch {
public:
    explicit Batch(PurchaseTotals& t) : t_(t) { ++t_.depth_; }
    ~Batch() {
        if (--t_.depth_ == 0 && t_.dirty_) {
            t_.dirty_ = false;
            emit t_.changed();
        }
    }

private:
    PurchaseTotals& t_;
};

PurchaseTotals::PurchaseTotals(LineGridModel& lines, QObject* parent) : QObject(parent), lines_(lines) {
    texts_.fill(QStringLiteral("0"));
    texts_[TotalCopylbl] = QStringLiteral("0.00");  // as the form's design shows it
}

void PurchaseTotals::setText(Box box, const QString& text) {
    QString& kept = texts_[std::size_t(box)];
    if (kept == text) return;
    Batch batch(*this);
    kept = text;
    dirty_ = true;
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

void PurchaseTotals::setTributePercent(bool on) {
    if (on == tributePercent_) return;
    Batch batch(*this);
    tributePercent_ = on;
    dirty_ = true;
}

void PurchaseTotals::setStoredFigures(const QString& subtotal, const QString& vat) {
    Batch batch(*this);
    texts_[TotalCopylbl] = subtotal;
    texts_[Remtxt] = vat;
    dirty_ = true;
}

void PurchaseTotals::validatePrice() { setText(Pricetxt, FormatAmount(ParseAmount(text(Pricetxt)))); }

void PurchaseTotals::stepUp() { setText(Amounttxt, LineMaths::plainText(LineMaths::leadingNumber(text(Amounttxt)) + 1)); }

void PurchaseTotals::stepDown() {
    const double n = LineMaths::leadingNumber(text(Amounttxt));
    if (n <= 0) return;
    // 0.5 goes to 0, never below.
    setText(Amounttxt, LineMaths::plainText(std::max(0.0, n - 1)));
}

// The whole expenses are added to the preview, not a share.
void PurchaseTotals::preview() {
    const double quantity = ParseAmount(text(Amounttxt));
    setText(Sumtxt, FormatAmount(quantity * ParseAmount(text(Pricetxt)) + ParseAmount(text(Costtxt))));
}

void PurchaseTotals::sumChanged() {
    const double quantity = ParseAmount(text(Amounttxt));
    if (quantity > 0) setText(UnitCostlbl, FormatAmount(ParseAmount(text(Sumtxt)) / quantity));
}

void PurchaseTotals::recomputeLines() {
    if (!hasLines_) return;
    Batch batch(*this);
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
        subtotal += Currency::fromDouble(ParseAmount(total));
    }
    setText(TotalCopylbl, subtotal.toString());
    vatStep();
}

void PurchaseTotals::vatStep() {
    Batch batch(*this);
    const double s = ParseAmount(text(TotalCopylbl));
    const double t = ParseAmount(text(Tributetxt));
    const double vat = tributePercent_ ? t * s / 100 : t;
    setText(Remtxt, LineMaths::plainText(vat));
    setText(Totallbl, FormatAmount(s + vat));
}

}  // namespace tirvex
