#pragma once

#include <QString>
#include <vector>

#include "documents/WorkingSerials.h"

namespace tirvex {

// The rules every document line obeys, whoever makes it: the entry line of a form or a line read
// from a file. One place, so an import can never let in what the keyboard cannot.
namespace LineRules {

// More units than this are refused on one line: no line may ask for more working serial rows
// than a form keeps for it.
inline constexpr double kMaxQuantity = WorkingSerials::kMaxUnitRowsPerLine;
// How far a line total may stand from the total the line's figures give.
inline constexpr double kTotalTolerance = 0.01;

enum class Fault {
    None,
    NotANumber,            // a figure that is not a finite number in the currency range
    NoQuantity,            // the quantity is 0 or below
    QuantityOverLimit,     // more than kMaxQuantity units
    FractionalUnits,       // a part of a unit on a line that carries serials
    NegativePrice,
    NegativeDiscount,
    NegativeCost,
    TotalMismatch,         // the total is not quantity x price - discount x quantity (+ what the kind adds)
    MoreSerialsThanUnits,  // more serials than the line has units
};

// One line's figures. The discount is per unit, as the entry line takes it: the line loses
// discount x quantity. The cost is an extra charge of the line (a purchase's expense share, a
// transfer's cost); it enters the total only where the kind says so.
struct Line {
    double quantity = 0;
    double price = 0;
    double discount = 0;
    double cost = 0;
    bool costInTotal = false;
    bool checkTotal = false;       // the line carries a total of its own to check
    double total = 0;
    // Amounts the total may carry on top of its net, besides none (a sale's VAT added on top).
    std::vector<double> onTop;
    bool carriesSerials = false;   // serial rows come with the line: its units must be whole
    // A document that takes units away: a part of a unit may carry the serial of the unit it comes from.
    bool partNamesItsUnit = false;
};

// The net the line's figures give: quantity x price - discount x quantity, in that order.
double Net(double quantity, double price, double discount);
// The first rule the line breaks, in the order above; None when it obeys them all.
Fault Check(const Line& line);
// What the fault means, in Arabic, for a person to correct it.
QString Describe(Fault fault);

// The rules a store of the kind applies to each line it is given, whoever calls it: the figures, the
// quantity and its limit, whole units when `serials` come with the line (a taking document's part of a
// unit may name its unit), and no more serials than the line may carry.
Fault CheckStored(SerialDocument kind, double quantity, double price, double cost, double discount, int serials);
// The fault of the line at `lineNo` (from 1), as the store's refusal shows it.
QString DescribeLine(int lineNo, Fault fault);

}  // namespace LineRules

}  // namespace tirvex
