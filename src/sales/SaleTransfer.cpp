/*
 * Turns a sale's transfer file into values for the sales form. ImportSaleTransferFile runs the
 * import and gathers this shop's VAT rate, tax setting and date; SaleImportFromDocument then maps
 * header and lines from the document. VAT takes one of two paths: figures the file carries are
 * kept as they stand, otherwise the VAT is worked out here from the lines, discount and tax boxes.
 */
#include "sales/SaleTransfer.h"

#include <QLoggingCategory>
#include <algorithm>

#include "core/Amount.h"
#include "core/CompanySetup.h"
#include "core/Currency.h"
#include "database/Database.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "documents/InvoiceTotals.h"
#include "documents/LineMaths.h"
#include "documents/VatRule.h"

Q_LOGGING_CATEGORY(lcSaleTransfer, "tirvex.sales.transfer")

namespace tirvex {

namespace {

// A missing column or a value that is no number reads as 0, so absence has to be tested on the
// QVariant itself, as is done for the VAT figures below.
double numberOf(const QVariantMap& values, const QString& name) { return values.value(name).toDouble(); }
Currency amountOf(const QVariantMap& values, const QString& name) { return Currency::fromDouble(numberOf(values, name)); }

}  // namespace

SaleImportResult ImportSaleTransferFile() {
    SaleImportResult result;
    ImportedDocument document;
    result.outcome = ImportTransferFile(SaleTransferKind(), QStringLiteral("htm files (SaleInv.htm)"), &document);
    if (result.outcome != TransferOutcome::Done) return result;
    double rate = 0;
    // A failed read does not stop the import: the rate stays 0. It is used only for a file without
    // its own VAT, and there only for lines whose VAT lies in their total.
    try {
        rate = readCompanySetup().vatRate;
    } catch (const DbError& e) {
        qCWarning(lcSaleTransfer) << "VAT rate unread:" << e.message();
    }
    result.invoice = SaleImportFromDocument(document, rate, ReadPricesIncludeTax(), Platform::instance().today());
    return result;
}

SaleTransferImport SaleImportFromDocument(const ImportedDocument& document, double vatRatePercent, bool pricesIncludeTax,
                                          const QDate& today) {
    const QVariantMap& h = document.header;
    const auto date = [&](const QString& column) {
        // Only the first ten characters count, so "2024-03-05T14:30:00" reads as 2024-03-05; a
        // missing or malformed date becomes today.
        const QDate d = QDate::fromString(h.value(column).toString().left(10), Qt::ISODate);
        return d.isValid() ? d : today;
    };
    SaleTransferImport s;
    SaleHeader& header = s.header;
    header.saleDate = date(QStringLiteral("DateofSale"));
    const qint64 payKind = h.value(QStringLiteral("PayKind")).toLongLong();
    // The range check comes before the cast, so a stored 7 becomes Cash instead of an undefined
    // pay kind.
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
        // In a line "Amount" is the quantity, while in the header the same column name holds the
        // invoice total.
        line.quantity = numberOf(l.values, QStringLiteral("Amount"));
        line.price = amountOf(l.values, QStringLiteral("Price"));
        line.discount = amountOf(l.values, QStringLiteral("ReAmount"));
        line.total = amountOf(l.values, QStringLiteral("TotalSum"));
        line.buying = amountOf(l.values, QStringLiteral("Buying_Price"));
        // Keys run from 1 in file order, so after three lines the counter set below is 3 and the
        // next key free is 4.
        line.serialKey = int(i) + 1;
        line.service = l.service;
        line.vat = numberOf(l.values, QStringLiteral("addvaluetax"));
        s.lines.push_back(std::move(line));
        // Pads with an empty list where the file has no serials for a line, so that serials[i]
        // still belongs to lines[i].
        s.serials.push_back(i < document.serials.size() ? document.serials[i] : std::vector<TransferSerialRow>{});
    }
    s.cmpIndexCounter = int(document.lines.size());

    // The sender's figures where the file carries them, as they were stored.
    const auto carried = [](const QVariantMap& values) { return values.value(QStringLiteral("addvaluetax")).isValid(); };
    // Presence is tested, not value: a stored VAT of 0 counts as carried. A single line without
    // its figure sends the whole invoice to the local rule, so the two sources are never mixed.
    s.figuresCarried = h.value(QStringLiteral("Rem_Amount")).isValid() &&
                       std::all_of(document.lines.begin(), document.lines.end(),
                                   [&](const ImportedLine& l) { return carried(l.values); });
    if (s.figuresCarried) {
        header.vatAmount = amountOf(h, QStringLiteral("Rem_Amount"));
        return s;
    }
    // Else the one rule here over the file's lines and boxes, each line showing its share as the save
    // stores it; a product marked here holds its own VAT on its discounted price.
    std::vector<VatLine> vatLines;
    for (size_t i = 0; i < document.lines.size(); ++i) {
        const ImportedLine& l = document.lines[i];
        const LineVatKind kind = VatKindOf(l.vatOnTop, pricesIncludeTax, true);
        // Only a line of kind InTotal gets a VAT of its own here; for the other kinds it stays
        // zero and ChargeVat works from the total and kind.
        const Currency ownVat =
            kind == LineVatKind::InTotal
                ? CentsAsShown(LineMaths::readBack(TransferLineVatText(s.lines[i].quantity, numberOf(l.values, QStringLiteral("Price")),
                                                                       numberOf(l.values, QStringLiteral("ReAmount")),
                                                                       vatRatePercent, true)))
                : Currency();
        // One entry per line, in the same order, because the shares are copied back by index at
        // the end.
        vatLines.push_back({CentsAsShown(s.lines[i].total.toDouble()), ownVat, kind});
    }
    Currency gross;
    for (const VatLine& l : vatLines) gross += l.total;
    // The percentage applies to the sum of the lines, not to the header's total: lines of 150 and
    // 50 with a rebate of 10 give 20 when the box is ticked and 10 when it is not.
    const double discount = header.rebatePercent ? gross.toDouble() * header.rebate / 100 : header.rebate;
    const VatCharge charge =
        ChargeVat(vatLines, CentsAsShown(discount), header.tributePercent, header.tribute, pricesIncludeTax);
    // Only the VAT figures are replaced; total and net remain those read from the file.
    header.vatAmount = charge.vat;
    for (size_t i = 0; i < s.lines.size() && i < charge.lineVats.size(); ++i) s.lines[i].vat = charge.lineVats[i].toDouble();
    return s;
}

}  // namespace tirvex
