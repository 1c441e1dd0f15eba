#pragma once

#include <optional>

#include "core/Currency.h"
#include "documents/InvoiceTotals.h"
#include "quotations/QuotationStore.h"
#include "reports/ReportPrint.h"

namespace tirvex {

// The figures a printed quotation shows: the goods (the sum of its lines), the discount typed, the
// VAT the quotation form works on those lines, boxes and the shop's setting (so the sale of the same
// lines charges or contains it: a quotation keeps no VAT of its own), the net stored, and the net
// before its discount.
struct QuotationFigures {
    Currency gross, discount, addition, sum, net;
};
QuotationFigures PrintedQuotationFigures(const QuotationHeader& header, const std::vector<TotalsLine>& lines,
                                         bool pricesIncludeTax);

// The printout of the stored quotation `id` on the A4 invoice design under the quotation title,
// ready for the report print pattern; nothing when the quotation is not stored. Throws DbError or
// ReportError (its customer is gone).
std::optional<reports::ReportPrint> QuotationReport(qint64 id);

// Prints the stored quotation in the report preview. Id 0, a quotation no longer stored or one
// without lines prints nothing and says nothing; any failure is shown in an error box.
reports::PrintOutcome PrintQuotation(qint64 id);

}  // namespace tirvex
