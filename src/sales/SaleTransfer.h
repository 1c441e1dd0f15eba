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

    // This shop's product ids and service flags; quantities, amounts and each line's VAT from the
    // file. serialKey is the line number, from 1.
    std::vector<SaleLine> lines;
    // The file carried the VAT the sending shop stored (header.vatAmount and each line's vat): the
    // invoice stands as the sender stored it, never worked again by this shop's marks or setting.
    // A file without them (an older shop's) is worked by this shop's rule over the file's lines and
    // boxes: header.vatAmount and the lines' VATs are then that rule's, as the save stores them.
    bool figuresCarried = false;
    std::vector<std::vector<TransferSerialRow>> serials;  // per line, in the order of `lines`
    int cmpIndexCounter = 0;                              // the last line group number given
};

struct SaleImportResult {
    TransferOutcome outcome = TransferOutcome::Failed;
    std::optional<SaleTransferImport> invoice;  // set when outcome is Done
};

// The sales form's import: the dialog, the read and the checks of the kit, the result as values.
SaleImportResult ImportSaleTransferFile();
// The sales invoice of a document read from a sales file (VAT rate of this shop, in percent, and its
// setting, for a file that carries no VAT of its own).
SaleTransferImport SaleImportFromDocument(const ImportedDocument& document, double vatRatePercent, bool pricesIncludeTax,
                                          const QDate& today);

}  // namespace tirvex
