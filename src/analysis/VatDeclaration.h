#pragma once

// The VAT figures of a period: charged on sales, given back on sales returns, paid on purchases and
// taken back on purchase returns.

#include <QDate>
#include <optional>
#include <stdexcept>

#include "core/Currency.h"

namespace tirvex {

enum class VatSource {
    Purchases,        // P: Comp_in.CheckNo
    PurchaseReturns,  // RP: ReComp_in.CheckNo
    Sales,            // S: Sell_Computer.Rem_Amount
    SalesReturns,     // RS: ReSComp_in.CheckNo
};

// A stored VAT text that is not a number: the declaration would be wrong, so it is not shown.
class VatTextError : public std::runtime_error {
public:
    explicit VatTextError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    QString message() const { return message_; }

private:
    QString message_;
};

// The sum in currency over the period, 0 when nothing matched. A document's empty VAT text counts
// nothing. Throws VatTextError naming the document whose text is no number, DbError.
Currency VatSum(VatSource source, const QDate& from, const QDate& to);

// A stored VAT text read as a number: blanks around it and thousands separators are allowed,
// Arabic digits read as digits; nothing for an empty text; false in `ok` for anything else.
std::optional<double> ReadVatText(const QString& text, bool* ok);

}  // namespace tirvex
