#include "returns/ReturnTotals.h"

#include <algorithm>

#include "core/Amount.h"
#include "documents/LineGrid.h"
#include "documents/LineMaths.h"

namespace tirvex {

class ReturnTotals::Batch {
public:
    explicit Batch(ReturnTotals& t) : t_(t) { ++t_.depth_; }
    ~Batch() {
        if (--t_.depth_ == 0 && t_.dirty_) {
            t_.dirty_ = false;
            emit t_.changed();
        }
    }

private:
    ReturnTotals& t_;
};

ReturnTotals::ReturnTotals(bool buyingValues, QObject* parent) : QObject(parent), buyingValues_(buyingValues) {
    texts_.fill(QStringLiteral("0"));
    texts_[TotalCopylbl] = QStringLiteral("0.00");
    texts_[Totallbl] = QStringLiteral("0.00");
    texts_[TotalBuyinglbl] = QStringLiteral("0.00");
    texts_[Tributetxt] = QString();
    texts_[Remtxt] = QString();
}

void ReturnTotals::setText(Box box, const QString& text) {
    if (box == TotalBuyinglbl && !buyingValues_) return;
    QString& kept = texts_[std::size_t(box)];
    if (kept == text) return;
    Batch batch(*this);
    kept = text;
    dirty_ = true;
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

void ReturnTotals::setTributePercent(bool on) {
    if (on == tributePercent_) return;
    Batch batch(*this);
    tributePercent_ = on;
    dirty_ = true;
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

void ReturnTotals::validatePrice() { setText(Pricetxt, FormatAmount(ParseAmount(text(Pricetxt)))); }

void ReturnTotals::stepUp() {
    setText(Amounttxt, LineMaths::plainText(LineMaths::leadingNumber(text(Amounttxt)) + 1));
}

void ReturnTotals::stepDown() {
    const double n = LineMaths::leadingNumber(text(Amounttxt));
    if (n <= 0) return;
    // Between 0 and 1 the quantity goes to 0, never below.
    setText(Amounttxt, LineMaths::plainText(std::max(0.0, n - 1)));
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

void ReturnTotals::setStoredFigures(const QString& plainTotal, const QString& vat) {
    Batch batch(*this);
    texts_[TotalCopylbl] = plainTotal;
    texts_[Remtxt] = vat;
    dirty_ = true;
}

void ReturnTotals::ApplyVat() {
    Batch batch(*this);
    const double t = ParseAmount(text(TotalCopylbl));
    const double v = ParseAmount(text(Tributetxt));
    double vat = 0;
    double net = 0;
    if (pricesIncludeTax_) {
        // The VAT the plain total already contains: the refund is the total as sold.
        vat = tributePercent_ ? t * v / (100 + v) : v;
        net = t;
    } else {
        vat = tributePercent_ ? t * v / 100 : v;
        net = tributePercent_ ? t + v * t / 100 : t + v;
    }
    texts_[Remtxt] = LineMaths::plainText(vat);
    texts_[Totallbl] = FormatAmount(net);
    dirty_ = true;
}

}  // namespace tirvex
