#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "core/Currency.h"
#include "documents/TransferFile.h"

namespace tirvex {

// A purchase read from a transfer file, as values for the purchase form, which shows it as a new,
// unsaved purchase with its own next number, destination and payment period.
struct PurchaseTransferImport {
    qint64 supplierId = 0;  // found, or added, here by the file's name
    QString supplierName;
    bool supplierAdded = false;

    QDate date;
    int payKind = 0;  // 0 cash, 1 credit
    bool payed = false;
    // The cheque boxes: the file's for a settled credit purchase; empty and today for a settled cash
    // one (as the reset left them) and for an unsettled one.
    QString chequeNumber, bank;
    QDate chequeDue;
    QDate payedDate;
    Currency total;  // the file's TotalSum

    struct Line {
        qint64 productId = 0;  // this shop's product of the line's name
        QString product;
        double quantity = 0;
        double price = 0, cost = 0, total = 0;
    };
    std::vector<Line> lines;
    std::vector<std::vector<TransferSerialRow>> serials;  // per line; cmpIndex = the line number from 1
};

struct PurchaseImportResult {
    TransferOutcome outcome = TransferOutcome::Failed;
    std::optional<PurchaseTransferImport> purchase;  // set when outcome is Done
};

inline const QString kPurchaseTransferFilter = QStringLiteral("htm files (PurchaseInv.htm)");

// The purchase form's import: the dialog, the read and the checks of the kit, the result as values.
PurchaseImportResult ImportPurchaseTransferFile();
PurchaseTransferImport PurchaseImportFromDocument(const ImportedDocument& document, const QDate& today);

// The export of the stored purchase `id`, with the cheque number and due day the form holds: the
// stored header keeps neither.
TransferOutcome ExportPurchaseTransferFile(qint64 id, const QString& chequeNumber, const QDate& chequeDue);

}  // namespace tirvex
