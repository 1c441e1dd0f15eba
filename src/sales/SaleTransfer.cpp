#include "sales/SaleTransfer.h"

#include <QLoggingCategory>

#include "core/Amount.h"
#include "core/CompanySetup.h"
#include "core/Currency.h"
#include "core/Database.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "documents/LineMaths.h"

Q_LOGGING_CATEGORY(lcSaleTransfer, "tirvex.sales.transfer")

namespace tirvex {

namespace {

double numberOf(const QVariantMap& values, const QString& name) { return values.value(name).toDouble(); }
Currency amountOf(const QVariantMap& values, const QString& name) { return Currency::fromDouble(numberOf(values, name)); }

}  // namespace

SaleImportResult ImportSaleTransferFile() {
    SaleImportResult result;
    ImportedDocument document;
    result.outcome = ImportTransferFile(SaleTransferKind(), QStringLiteral("htm files (SaleInv.htm)"), &document);
    if (result.outcome != TransferOutcome::Done) return result;
    double rate = 0;
    try {
        rate = readCompanySetup().vatRate;
    } catch (const DbError& e) {
        qCWarning(lcSaleTransfer) << "VAT rate unread:" << e.message();
    }
    result.invoice = SaleImportFromDocument(document, rate, Platform::instance().today());
    return result;
}

SaleTransferImport SaleImportFromDocument(const ImportedDocument& document, double vatRatePercent, const QDate& today) {
    const QVariantMap& h = document.header;
    const auto date = [&](const QString& column) {
        const QDate d = QDate::fromString(h.value(column).toString().left(10), Qt::ISODate);
        return d.isValid() ? d : today;
    };
    SaleTransferImport s;
    SaleHeader& header = s.header;
    header.saleDate = date(QStringLiteral("DateofSale"));
    const qint64 payKind = h.value(QStringLiteral("PayKind")).toLongLong();
    header.payKind = payKind >= 0 && payKind <= 2 ? SalePayKind(payKind) : SalePayKind::Cash;
    header.dueDate = today;
    if (h.value(QStringLiteral("Payed")).toLongLong() == 1) {
        header.payed = true;
        if (header.payKind == SalePayKind::Credit) {
            s.chequeNumber = h.value(QStringLiteral("CheckNo")).toString();
            s.bank = h.value(QStringLiteral("Bank")).toString();
            header.dueDate = date(QStringLiteral("CheckDue"));
            s.oldChequeNo = s.chequeNumber;
        }
    }
    header.total = amountOf(h, QStringLiteral("Amount"));
    header.rebatePercent = h.value(QStringLiteral("Rebate_Chk")).toLongLong() != 0;
    header.rebate = numberOf(h, QStringLiteral("Rebate"));
    header.tributePercent = h.value(QStringLiteral("Tribute_Chk")).toLongLong() != 0;
    header.tribute = numberOf(h, QStringLiteral("Tribute"));
    header.net = amountOf(h, QStringLiteral("Pure_Amount"));
    header.buyingTotal = amountOf(h, QStringLiteral("Buying_Price"));
    header.customerId = document.partyId;
    header.customerName = document.partyName;
    s.customerAdded = document.partyAdded;

    for (size_t i = 0; i < document.lines.size(); ++i) {
        const ImportedLine& l = document.lines[i];
        SaleLine line;
        line.productId = l.productId;
        line.product = l.product;
        line.quantity = numberOf(l.values, QStringLiteral("Amount"));
        line.price = amountOf(l.values, QStringLiteral("Price"));
        line.discount = amountOf(l.values, QStringLiteral("ReAmount"));
        line.total = amountOf(l.values, QStringLiteral("TotalSum"));
        line.buying = amountOf(l.values, QStringLiteral("Buying_Price"));
        line.serialKey = int(i) + 1;
        line.service = l.service;
        // The VAT as the entry line would show it here, read back as the grid's text reads.
        line.vat = LineMaths::readBack(TransferLineVatText(line.quantity, numberOf(l.values, QStringLiteral("Price")),
                                                           numberOf(l.values, QStringLiteral("ReAmount")),
                                                           vatRatePercent, l.vatOnTop));
        s.lines.push_back(std::move(line));
        s.serials.push_back(i < document.serials.size() ? document.serials[i] : std::vector<TransferSerialRow>{});
    }
    s.cmpIndexCounter = int(document.lines.size());
    return s;
}

}  // namespace tirvex
