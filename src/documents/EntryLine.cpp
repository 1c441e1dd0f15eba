#include "documents/EntryLine.h"

#include <algorithm>

#include "catalogue/ProductSearch.h"
#include "core/Amount.h"
#include "documents/LineMaths.h"
#include "documents/VatRule.h"

namespace tirvex {

using LineMaths::amountText;
using LineMaths::plainText;
using LineMaths::readBack;

// Collects the changes of nested handlers into one `changed` at the end of the outermost one.
class EntryLine::Batch {
public:
    explicit Batch(EntryLine& line) : line_(line) { ++line_.depth_; }
    ~Batch() {
        if (--line_.depth_ == 0 && line_.dirty_) {
            line_.dirty_ = false;
            emit line_.changed();
        }
    }

private:
    EntryLine& line_;
};

void EntryLine::setAmount(const QString& text) {
    if (text == amount_) return;
    Batch batch(*this);
    amount_ = text;
    touch();
    lineMaths();
}

void EntryLine::setPrice(const QString& text) {
    if (text == price_) return;
    Batch batch(*this);
    price_ = text;
    touch();
    lineMaths();
}

void EntryLine::setDiscount(const QString& text) {
    if (text == discount_) return;
    Batch batch(*this);
    discount_ = text;
    touch();
    lineMaths();
}

void EntryLine::setAddTax(const QString& text) {
    if (text == addTax_) return;
    Batch batch(*this);
    addTax_ = text;
    touch();
    if (vatOnTop) setSum(plainText(ParseAmount(addTax_) + lineNetAmount));
}

void EntryLine::setSum(const QString& text) {
    if (text == sum_) return;
    Batch batch(*this);
    sum_ = text;
    touch();
}

void EntryLine::setAvailable(const QString& text) {
    if (text == available_) return;
    Batch batch(*this);
    available_ = text;
    touch();
}

void EntryLine::setService(bool on) {
    if (on == service_) return;
    Batch batch(*this);
    service_ = on;
    touch();
}

// Q, P and D are read afresh at each step, as the boxes stand then.
void EntryLine::lineMaths() {
    auto Q = [this] { return ParseAmount(amount_); };
    auto P = [this] { return ParseAmount(price_); };
    auto D = [this] { return ParseAmount(discount_); };

    lineBuyingValue = Currency::fromDouble(readBack(amountText(unitBuyingValue.toDouble() * Q())));
    if (percentDiscount) {
        setSum(amountText(readBack(plainText(Q() * P() - P() * Q() * D() / 100))));
        lineNetAmount = readBack(sum_);
        return;
    }
    lineNetAmount = SaleLineValue(Q(), P(), D()).toDouble();
    if (vatOnTop) {
        // The VAT once on the discounted value, to the cent, as the document stores it.
        setAddTax(plainText(OwnVatOf(Currency::fromDouble(lineNetAmount), vatRate).toDouble()));
        setSum(plainText(ParseAmount(addTax_) + lineNetAmount));
    } else {
        // The VAT falls on the discounted total: contained in it, or added on top of it by the document.
        setSum(amountText(Q() * P() - D() * Q()));
        if (pricesIncludeTax) unitNetPrice = LineMaths::roundHalfEven2((P() - D()) / (vatRate / 100 + 1));
        setAddTax(plainText(LineVatOf(readBack(sum_), vatRate,
                                      pricesIncludeTax ? LineVatKind::Contained : LineVatKind::AddedOnTop)));
    }
}

void EntryLine::recompute() {
    Batch batch(*this);
    lineMaths();
}

void EntryLine::validatePrice() {
    Batch batch(*this);
    setPrice(amountText(ParseAmount(price_)));
}

void EntryLine::stepUp() {
    Batch batch(*this);
    setAmount(plainText(LineMaths::leadingNumber(amount_) + 1));
}

void EntryLine::stepDown() {
    const double n = LineMaths::leadingNumber(amount_);
    if (n <= 0) return;
    Batch batch(*this);
    setAmount(plainText(std::max(0.0, n - 1)));
}

namespace {

QString storedNumber(const QVariant& value) {
    const QString text = tirvex::plainText(value);
    return text.isEmpty() ? QStringLiteral("0") : text;
}

}  // namespace

void EntryLine::pick(const PickedProduct& product) {
    Batch batch(*this);
    vatOnTop = !percentDiscount && product.vatOnTop;
    setService(product.service);
    setAvailable(storedNumber(product.available));
    setPrice(FormatAmount(product.selling.toDouble()));
    unitBuyingValue = Currency::fromDouble(readBack(FormatAmount(product.buying.toDouble())));
    setAmount(QStringLiteral("0"));
    setAmount(QStringLiteral("1"));
    // The discount box runs the line maths, so the pick's VAT already falls on the discounted price.
    setDiscount(storedNumber(product.discount));
}

void EntryLine::clearPick() {
    Batch batch(*this);
    zeroBoxes();
    setAvailable(QStringLiteral("0"));
    unitBuyingValue = Currency();
    setService(false);
}

void EntryLine::zeroBoxes() {
    Batch batch(*this);
    const QString zero = QStringLiteral("0");
    setAmount(zero);
    setPrice(zero);
    setDiscount(zero);
    setSum(zero);
}

}  // namespace tirvex
