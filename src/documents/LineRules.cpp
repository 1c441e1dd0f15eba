/*
 * Checks the figures of one document line and words the refusal. Check tests the rules in a fixed
 * order and returns the first one broken, so one fault is reported at a time. CheckStored builds a
 * Line from a store's arguments, runs Check on it and then compares the serial count with the room
 * the quantity gives. DescribeLine puts the line number before the text Describe gives.
 */
#include "documents/LineRules.h"

#include <cmath>

#include "core/Amount.h"

namespace tirvex::LineRules {

double Net(double quantity, double price, double discount) { return quantity * price - discount * quantity; }

Fault Check(const Line& line) {
    // A NaN compares false with the limits below, so the figures are tested for range before
    // anything else.
    for (double v : {line.quantity, line.price, line.discount, line.cost, line.total})
        if (!InCurrencyRange(v)) return Fault::NotANumber;
    if (line.quantity <= 0) return Fault::NoQuantity;
    if (line.quantity > kMaxQuantity) return Fault::QuantityOverLimit;
    if (line.carriesSerials && !line.partNamesItsUnit && line.quantity != std::floor(line.quantity))
        return Fault::FractionalUnits;
    if (line.price < 0) return Fault::NegativePrice;
    if (line.discount < 0) return Fault::NegativeDiscount;
    if (line.cost < 0) return Fault::NegativeCost;
    if (line.checkTotal) {
        const double net = Net(line.quantity, line.price, line.discount) + (line.costInTotal ? line.cost : 0);
        // A hair over the cent: the figures are decimal texts held in binary.
        const auto near = [&](double expected) { return std::fabs(line.total - expected) <= kTotalTolerance + 1e-9; };
        // A net of 100 with 15 in onTop lets both 100 and 115 pass, each give or take a cent; the
        // extras are tried one at a time and never summed.
        bool matches = near(net);
        for (double extra : line.onTop) matches = matches || near(net + extra);
        if (!matches) return Fault::TotalMismatch;
    }
    return Fault::None;
}

Fault CheckStored(SerialDocument kind, double quantity, double price, double cost, double discount, int serials) {
    // checkTotal keeps its default of false, so no total is compared here.
    Line line;
    line.quantity = quantity;
    line.price = price;
    line.cost = cost;
    line.discount = discount;
    line.carriesSerials = serials > 0;
    line.partNamesItsUnit = WorkingSerials::partNamesItsUnit(kind);
    const Fault fault = Check(line);
    if (fault != Fault::None) return fault;
    // Comes after Check, so the room is worked out from a quantity already known to be positive
    // and within the limit.
    if (serials > WorkingSerials::serialRoom(kind, quantity)) return Fault::MoreSerialsThanUnits;
    return Fault::None;
}

QString DescribeLine(int lineNo, Fault fault) {
    return QStringLiteral("السطر %1: ").arg(lineNo) + Describe(fault);
}

QString Describe(Fault fault) {
    switch (fault) {
    case Fault::None: return QString();
    case Fault::NotANumber: return AmountOutOfRangeMessage();
    case Fault::NoQuantity: return QStringLiteral("الكمية يجب أن تكون أكبر من صفر");
    case Fault::QuantityOverLimit:
        return QStringLiteral("الكمية أكبر من الحد المسموح به للسطر (%1)").arg(GroupThousands(QString::number(qint64(kMaxQuantity))));
    case Fault::FractionalUnits: return QStringLiteral("الكمية يجب أن تكون عدداً صحيحاً لأن السطر يحمل أرقاماً تسلسلية");
    case Fault::NegativePrice: return QStringLiteral("السعر لا يمكن أن يكون سالباً");
    case Fault::NegativeDiscount: return QStringLiteral("الخصم لا يمكن أن يكون سالباً");
    case Fault::NegativeCost: return QStringLiteral("التكلفة لا يمكن أن تكون سالبة");
    case Fault::TotalMismatch: return QStringLiteral("إجمالي السطر لا يطابق كميته وسعره");
    case Fault::MoreSerialsThanUnits: return QStringLiteral("عدد الأرقام التسلسلية أكبر من كمية السطر");
    }
    return QString();
}

}  // namespace tirvex::LineRules
