#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "documents/TransferFile.h"
#include "sales/SaleInvoice.h"

namespace tirvex {

// A sales invoice read from a transfer file, as values for the sales form, which shows it as a
// new, unsaved invoice with its own next number.
struct SaleTransferImport {
    // The customer found (or added) here by the file's name; the date, pay kind, paid tick and
    // totals as the other shop saved them; the due date the file's for a settled credit invoice,
    // else today.
    SaleHeader header;
    bool customerAdded = false;
    QString chequeNumber, bank;  // Numbertxt and Banktxt of a settled credit invoice, else empty
    QString oldChequeNo;         // for the form's own copy; the session's value is not touched

    // This shop's product ids, service flags and line VAT; quantities and amounts from the file.
    // serialKey is the line number, from 1.
    std::vector<SaleLine> lines;
    std::vector<std::vector<TransferSerialRow>> serials;  // per line, in the order of `lines`
    int cmpIndexCounter = 0;                              // the last line group number given
};

struct SaleImportResult {
    TransferOutcome outcome = TransferOutcome::Failed;
    std::optional<SaleTransferImport> invoice;  // set when outcome is Done
};

// The sales form's import: the dialog, the read and the checks of the kit, the result as values.
SaleImportResult ImportSaleTransferFile();
// The sales invoice of a document read from a sales file (VAT rate of this shop, in percent).
SaleTransferImport SaleImportFromDocument(const ImportedDocument& document, double vatRatePercent, const QDate& today);

}  // namespace tirvex
