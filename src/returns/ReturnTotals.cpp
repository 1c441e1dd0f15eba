#include "returns/ReturnTotals.h"

#include "core/Amount.h"
#include "documents/LineGrid.h"
#include "documents/LineMaths.h"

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
    lineBuyingValue_ = InCurrencyRange(value) ? std::optional(Currency::fromDouble(ParseAmount(FormatAmount(value))))
                                              : std::nullopt;
}

void ReturnTotals::refreshTotals(const LineGridModel& lines, int totalColumn, int buyingColumn) {
    Batch batch(*this);
    Currency plain, buying;
    for (int row = 1; row < lines.rows(); ++row) {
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
    setText(Totallbl, QStringLiteral("0"));
    setText(TotalBuyinglbl, QStringLiteral("0"));
    if (text(TotalCopylbl) == QStringLiteral("0"))
        ApplyVat();
    else
        setText(TotalCopylbl, QStringLiteral("0"));
}

void ReturnTotals::ApplyVat() {
    Batch batch(*this);
    const double t = ParseAmount(text(TotalCopylbl));
    const double v = ParseAmount(text(Tributetxt));
    double vat = 0;
    double net = 0;
    if (pricesIncludeTax_) {
        // The VAT the plain total already contains: the refund is the total as sold.
        vat = tributePercent() ? t * v / (100 + v) : v;
        net = t;
    } else {
        vat = tributePercent() ? t * v / 100 : v;
        net = tributePercent() ? t + v * t / 100 : t + v;
    }
    keep(Remtxt, LineMaths::plainText(vat));
    keep(Totallbl, FormatAmount(net));
}

}  // namespace tirvex
