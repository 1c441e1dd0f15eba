#pragma once

#include <vector>

#include "core/Currency.h"

namespace tirvex {

// How a document line's VAT stands to the total the line shows.
enum class LineVatKind {
    Contained,  // the total contains its VAT (the shop's prices include VAT)
    AddedOnTop, // the document adds the VAT on top of the total (the shop's prices exclude VAT)
    InTotal,    // the line added its own VAT on top of its price: the total already holds it
};

// The kind of a line of a product: a product marked "VAT added at sale" carries its VAT in its total
// where the line adds it (the sale) and has it added by the document where the line does not (the
// quotation and the returns); any other product follows the shop's setting.
LineVatKind VatKindOf(bool productMarked, bool pricesIncludeTax, bool lineAddsOwnVat);

struct VatLine {
    Currency total;   // as the line shows it
    Currency ownVat;  // InTotal: the VAT the total holds
    LineVatKind kind = LineVatKind::Contained;
};

struct VatCharge {
    Currency afterDiscount;        // the gross less the discount
    Currency vat;                  // the VAT charged or contained, to the cent
    Currency net;                  // what the customer pays
    std::vector<Currency> lineVats;  // each line's share of `vat`, to the cent; they add up to it
};

// The one net and VAT rule of every document. The discount (money, to the cent) comes off the gross
// first and takes its share off each line; the VAT then falls once on what is left of each line: a
// rate (`percent`) on the lines the document taxes on top, the VAT a contained line's rest holds, and
// what an InTotal line's own VAT keeps of it. A VAT typed as an amount (`percent` false) is that
// amount, added on top unless the shop's prices include VAT, and shared by the lines that carry no
// own VAT.
VatCharge ChargeVat(const std::vector<VatLine>& lines, Currency discount, bool percent, double tribute,
                    bool pricesIncludeTax);

// The VAT of one line, as the entry line shows it before the document's discount: on top of its net
// at `rate`, or contained in its total.
double LineVatOf(double total, double rate, LineVatKind kind);

// `total` shared by the weights to the cent: each share rounded down, the cents left go to the
// largest remainders (the first of equal ones), so the shares add up to `total` exactly.
std::vector<Currency> ShareToCents(Currency total, const std::vector<Currency>& weights);

// An amount as the boxes and the prints show it ("#,##0.00"), read back: rounded to cents.
Currency CentsAsShown(double value);

}  // namespace tirvex
