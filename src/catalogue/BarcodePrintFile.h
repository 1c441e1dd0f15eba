#pragma once

#include <QString>

#include "reports/ListExport.h"

namespace tirvex {

// The refusal's title of the barcode print file.
inline const QString kBarcodeFileRefusalTitle = QStringLiteral("Vudodod Ezo");

// help/probar.mdb under the program folder: the table Products of an outside label program.
QString barcodePrintFilePath();

enum class BarcodeFileOutcome {
    Written,     // the file holds the list's rows
    Refused,     // not an administrator
    NoProducts,  // the catalogue is empty: nothing said, the file keeps its rows
    Failed,      // the failure was shown; the file keeps its rows
};

// Replaces the rows of the barcode print file with the list's rows (row 0 holds the headings;
// columns name, hall stock, buying value, selling value, barcode) in one transaction, each with
// the company name. Administrators only. The file ships with the program: a missing file, or one
// without its table, is reported and never made anew.
BarcodeFileOutcome WriteBarcodePrintFile(const reports::GridText& list);

}  // namespace tirvex
