#pragma once

#include <optional>

#include "core/Currency.h"
#include "quotations/QuotationStore.h"
#include "reports/ReportPrint.h"

namespace tirvex {

// The figures a printed quotation shows, so that they add up on the paper: the discount and the
// addition the net applied (off the gross, then on the discounted net, each step to the cent), the
// gross plus the addition, and the stored net, which is that sum less the discount.
struct QuotationFigures {
    Currency gross, discount, addition, sum, net;
};
QuotationFigures PrintedQuotationFigures(const QuotationHeader& header);

// The printout of the stored quotation `id` on the A4 invoice design under the quotation title,
// ready for the report print pattern; nothing when the quotation is not stored. Throws DbError or
// ReportError (its customer is gone).
std::optional<reports::ReportPrint> QuotationReport(qint64 id);

// Prints the stored quotation in the report preview. Id 0, a quotation no longer stored or one
// without lines prints nothing and says nothing; any failure is shown in an error box.
reports::PrintOutcome PrintQuotation(qint64 id);

}  // namespace tirvex
