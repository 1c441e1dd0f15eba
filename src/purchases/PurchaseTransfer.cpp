/*
 * Moves purchases between the shop and transfer files. On import the shared transfer kit reads the
 * file and matches its supplier and products, and the header and lines are then converted to plain
 * values for the purchase form, with today standing in for a day that cannot be read. On export
 * the kit is given the stored purchase's id plus the cheque values that the form still holds.
 */
#include "purchases/PurchaseTransfer.h"

#include "core/Platform.h"
#include "documents/DocumentList.h"

namespace tirvex {

namespace {

// A missing name or a value that is no number gives 0, so an incomplete line still converts.
double numberOf(const QVariantMap& values, const QString& name) { return values.value(name).toDouble(); }

}  // namespace

PurchaseImportResult ImportPurchaseTransferFile() {
    PurchaseImportResult result;
    ImportedDocument document;
    result.outcome = ImportTransferFile(PurchaseTransferKind(), kPurchaseTransferFilter, &document);
    // Any other outcome leaves purchase unset, so test the outcome before reading it.
    if (result.outcome == TransferOutcome::Done)
        result.purchase = PurchaseImportFromDocument(document, Platform::instance().today());
    return result;
}

PurchaseTransferImport PurchaseImportFromDocument(const ImportedDocument& document, const QDate& today) {
    const QVariantMap& h = document.header;
    // Takes the first ten characters as an ISO day: "2024-03-05T10:30:00" gives 5 March 2024,
    // while a missing or unreadable value gives today.
    const auto date = [&](const QString& column) {
        const QDate d = QDate::fromString(h.value(column).toString().left(10), Qt::ISODate);
        return d.isValid() ? d : today;
    };
    PurchaseTransferImport p;
    p.supplierId = document.partyId;
    p.supplierName = document.partyName;
    p.supplierAdded = document.partyAdded;
    p.date = date(QStringLiteral("Date_of_Purchase"));
    const qint64 payKind = h.value(QStringLiteral("PayKind")).toLongLong();
    // Every kind other than 1 becomes cash: a file holding 2, or no PayKind, gives 0.
    p.payKind = payKind == 1 ? 1 : 0;
    p.payed = h.value(QStringLiteral("Payed")).toLongLong() == 1;
    p.chequeDue = today;
    if (p.payed && payKind == 1) {
        p.chequeNumber = h.value(QStringLiteral("CheckNo")).toString();
        p.bank = h.value(QStringLiteral("Bank")).toString();
        p.chequeDue = date(QStringLiteral("CheckDue"));
    }
    p.payedDate = date(QStringLiteral("Date_of_Payed"));
    p.total = Currency::fromDouble(numberOf(h, QStringLiteral("TotalSum")));
    for (size_t i = 0; i < document.lines.size(); ++i) {
        const ImportedLine& l = document.lines[i];
        PurchaseTransferImport::Line line;
        line.productId = l.productId;
        line.product = l.product;
        line.quantity = numberOf(l.values, QStringLiteral("Amount"));
        line.price = numberOf(l.values, QStringLiteral("Price"));
        line.cost = numberOf(l.values, QStringLiteral("Cost"));
        line.total = numberOf(l.values, QStringLiteral("TotalSum"));
        p.lines.push_back(std::move(line));
        // One entry is pushed per line, an empty one when the file has no serials for it, so
        // lines[i] and serials[i] stay together.
        p.serials.push_back(i < document.serials.size() ? document.serials[i] : std::vector<TransferSerialRow>{});
    }
    return p;
}

TransferOutcome ExportPurchaseTransferFile(qint64 id, const QString& chequeNumber, const QDate& chequeDue) {
    return ExportTransferFile(PurchaseTransferKind(), id,
                              {{QStringLiteral("CheckNo"), chequeNumber},
                               {QStringLiteral("CheckDueNo"), chequeDue.isValid() ? QVariant(DayNumber(chequeDue)) : QVariant()}});
}

}  // namespace tirvex
