#pragma once

#include <QString>

namespace tirvex {

class BarcodeLabel;

// The standard label (layout specialbarcoderpt): company, barcode, code and price, name; one job a
// copy, straight to the default printer. The barcode is drawn in the printer's whole pixels; a
// label the drawer refuses prints nothing. Returns the failure's message, or nothing.
QString PrintStandardLabels(const BarcodeLabel& label, const QString& company, const QString& codeAndPrice,
                            const QString& name, int copies);

}  // namespace tirvex
