#pragma once

#include <QString>
#include <vector>

namespace tirvex {

// One stored line of a sales invoice as the printouts read it (named apart from the invoice's
// SaleLine: two classes of one name in one program would share their inline code).
struct SalePrintLine {
    qint64 productId = 0;
    bool productExists = false;
    QString product;
    QString maker;    // null when the product or its maker is missing
    double price = 0;
    double quantity = 0;
    double total = 0;
    double vat = 0;   // addvaluetax
    QString serials;  // sold serials of the line's product on this invoice, joined by ", "
};

// The invoice's lines in stored order; the serials only when asked.
std::vector<SalePrintLine> ReadSaleLines(qint64 sellId, bool withSerials);

}  // namespace tirvex
