#pragma once

#include <optional>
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

// One line of a document as the rule reads it: what it sells for before any VAT is added on top
// (quantity x price less its discount, to the cent, as its line maths give it), and whether its
// product is marked "VAT added at sale" (taxed on top once, in either shop).
struct FigureLine {
    Currency value;
    bool marked = false;
    // A marked line whose total states its own VAT (a line read as a file or an older caller gave it,
    // not worked out here): that VAT, cut by the line's share of the discount, whatever the VAT box.
    std::optional<Currency> statedOwnVat;
};

// What a document's boxes say of its figures.
struct FigureRule {
    bool pricesIncludeTax = false;  // the shop's setting: an unmarked line's price contains its VAT
    bool linesShowOwnVat = false;   // the sale: a marked line's total shows its VAT on top of its value
    bool discountPercent = false;   // the invoice discount is a percent of the goods before VAT
    double discount = 0;
    bool vatPercent = true;         // the VAT box is a rate; else an amount
    double vat = 0;
};

struct LineFigure {
    Currency value;     // before VAT and before the invoice discount
    Currency ownVat;    // a marked line of the sale: the VAT its total shows, before the invoice discount
    Currency total;     // as the line shows it: value plus ownVat
    Currency discount;  // its share of the invoice discount
    Currency vat;       // its share of the invoice VAT, to the cent
};

struct DocumentFigures {
    std::vector<LineFigure> lines;
    Currency goods;          // the sum of the lines' totals (the gross shown)
    Currency discount;       // the invoice discount in money
    Currency afterDiscount;  // the lines' values less the discount
    Currency vat;            // charged or contained; the lines' VATs add up to it
    Currency net;            // what the customer pays
};

// The one computation of a document's figures, the sale's, the quotation's and the returns' alike:
// the discount comes off the lines' values first, shared by them to the cent; the VAT then falls once
// on what is left: on top of each marked line (to the cent, line by line, so a marked line's stored
// VAT is the VAT its total shows), on top of the sum of the other lines where prices exclude VAT, or
// contained in it where they include it, each sum's VAT shared by its lines to the cent. A VAT typed
// as an amount is that amount, shared by every line, added on top unless prices include VAT.
DocumentFigures ComputeFigures(const std::vector<FigureLine>& lines, const FigureRule& rule);

// The value of a line that loses an amount per unit (the sale): Q x P - D x Q, to the cent.
Currency SaleLineValue(double quantity, double price, double discountPerUnit);
// The VAT a marked line adds on top of its value at `rate`, to the cent.
Currency OwnVatOf(Currency value, double rate);

// The older entry of the rule, over lines given by their totals, kept for its callers: it runs
// ComputeFigures. An InTotal line states its own VAT (`ownVat`, cut by its share of the discount); an
// AddedOnTop line is a marked one where prices include VAT, else one of the lines the rate falls on
// as a sum; `discount` is money.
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
