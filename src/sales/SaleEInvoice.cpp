/*
 * Turns a stored sale into the tax authority's document and has the till sign it. build reads the
 * sale, its lines, the company and the customer back from the database and computes the figures
 * anew; sign hands the result to the till's chain, and committed tells the chain that the save
 * stands. A refusal travels as an Arabic text, where empty means success, so build's refusal
 * passes straight through sign to the caller. A sale must be stored before build, signed inside
 * the same transaction, and committed called only after the commit.
 */
#include "sales/SaleEInvoice.h"

#include <QLoggingCategory>
#include <cmath>

#include "core/Amount.h"
#include "core/CompanySetup.h"
#include "database/Database.h"
#include "core/Platform.h"
#include "core/ProgramFolder.h"
#include "core/TaxDetails.h"
#include "documents/VatRule.h"

Q_LOGGING_CATEGORY(lcSaleEInvoice, "tirvex.sales.einvoice")

namespace tirvex {

using namespace einvoice;

namespace {

constexpr char kCancelReason[] = "إلغاء الفاتورة أو تعديلها";

}  // namespace

// An unreadable till identity leaves chain_ empty while on() stays true, so sign then answers with
// a refusal instead of passing the sale as signed.
SaleSigning::SaleSigning(Database& db) : db_(db) {
    on_ = readCompanySetup(db_).eInvoicing;
    if (!on_) return;
    QString error;
    till_ = EnsureTillIdentity(settingsPath(), CurrentMachineId(), &error);
    if (till_) chain_.emplace(db_, *till_, CurrentMachineId(), ChainRecordPath(databasePath()));
    else qCWarning(lcSaleEInvoice).noquote() << "the till's identity cannot be read:" << error;
}

bool SaleSigning::hasStandingInvoice(qint64 saleId) {
    // The last signed document of the sale decides: an invoice stands, a credit note cancelled it.
    const QVariant type = db_.scalar(QStringLiteral("SELECT TypeCode FROM EInvoice_Documents WHERE DocKind = ? AND DocId = ? "
                                                    "ORDER BY id DESC LIMIT 1"),
                                     {int(ShopDocument::Sale), saleId});
    // A sale signed, cancelled and signed again after an edit has the types invoice, credit note,
    // invoice, and the last one makes this true. A null type means nothing was signed.
    return !type.isNull() && type.toInt() == int(DocumentType::Invoice);
}

// Each refusal returns at once with the document only partly filled, so the refusal has to be
// looked at before the document is used.
SaleSigning::Built SaleSigning::build(qint64 saleId, DocumentType type) {
    Built out;
    Document& d = out.document;
    d.type = type;
    Query h = db_.query(QStringLiteral("SELECT InvNo, DateofSale, STime, CustomerId, Bank, Rebate_Chk, Rebate, Tribute_Chk, "
                                       "Tribute, Rem_Amount, Pure_Amount FROM Sell_Computer WHERE id = ?"));
    h.bind(1, saleId);
    if (!h.next()) {
        out.refusal = QStringLiteral("الفاتورة غير موجودة");
        return out;
    }
    d.number = h.toText(0);
    const QDate saleDate = QDate::fromString(h.toText(1), Qt::ISODate);
    const qint64 customerId = h.toInt(3);
    FigureRule rule;
    // The Bank column of a sale holds the flag that its prices already contain VAT, not a bank.
    rule.pricesIncludeTax = h.toInt(4) == 1;
    rule.linesShowOwnVat = true;
    rule.discountPercent = h.toInt(5) == 1;
    rule.discount = h.isNull(6) ? 0 : h.toDouble(6);
    // A null kind counts as a percentage, but a null rate becomes 0 and is refused further down.
    rule.vatPercent = h.isNull(7) || h.toInt(7) == 1;
    rule.vat = h.isNull(8) ? 0 : h.toDouble(8);
    // Both stored figures become Currency here, so the comparisons below are exact and not between
    // doubles.
    const Currency storedVat = CentsAsShown(h.isNull(9) ? 0 : h.toDouble(9));
    const Currency storedNet = CentsAsShown(h.isNull(10) ? 0 : h.toDouble(10));
    // The document's own time: the day of the sale, the clock of its save.
    const QDateTime now = Platform::instance().now();
    // A stored date that cannot be read falls back to today.
    d.issueDate = saleDate.isValid() ? saleDate : now.date();
    d.issueTime = now.time();

    // The authority's later rule BR-KSA-84 and our policy: a rate of 15 or 5 %, never an amount.
    if (!rule.vatPercent) {
        out.refusal = QStringLiteral("الفاتورة الإلكترونية تحتاج نسبة للضريبة لا مبلغاً، اكتب نسبة الضريبة ثم أعد الحفظ");
        return out;
    }
    if (rule.vat != 15 && rule.vat != 5) {
        out.refusal = QStringLiteral("نسبة الضريبة %1% لا تقبلها الفاتورة الإلكترونية، النسب المقبولة 15% و 5%").arg(rule.vat);
        return out;
    }

    struct Stored {
        QString name;
        double quantity;
        Currency vat;
    };
    std::vector<Stored> stored;
    std::vector<FigureLine> lines;
    // The left join keeps a line whose product was deleted, with no name and the flag 0; dropping
    // it would change the totals. The row order ties stored, lines and the computed figures
    // together by index.
    Query l = db_.query(QStringLiteral("SELECT p.Product, c.Amount, c.Price, c.ReAmount, c.addvaluetax, coalesce(p.ExpChk, 0) "
                                       "FROM Components AS c LEFT JOIN Products AS p ON p.id = c.Component_id "
                                       "WHERE c.SellComputer_id = ? ORDER BY c.rowid"));
    l.bind(1, saleId);
    while (l.next()) {
        stored.push_back({l.toText(0), l.toDouble(1), CentsAsShown(l.toDouble(4))});
        lines.push_back({SaleLineValue(l.toDouble(1), l.toDouble(2), l.toDouble(3)), l.toInt(5) == 1});
    }
    const DocumentFigures f = ComputeFigures(lines, rule);
    // The document carries the stored figures; the one computation must give them again, else the
    // document would disagree with the printout.
    bool agree = f.vat == storedVat && f.net == storedNet;
    // The lines are compared only while all before them agreed, so one differing line VAT refuses
    // the sale even where the totals match.
    for (std::size_t i = 0; agree && i < stored.size(); ++i) agree = f.lines[i].vat == stored[i].vat;
    if (!agree) {
        qCWarning(lcSaleEInvoice).noquote() << "sale" << saleId << "stores VAT" << storedVat.toPlainText() << "and net"
                                            << storedNet.toPlainText() << "; its lines give" << f.vat.toPlainText()
                                            << f.net.toPlainText();
        out.refusal = QStringLiteral("أرقام الفاتورة لا تتفق مع ضريبتها، راجع الأسطر والخصم ثم أعد الحفظ");
        return out;
    }
    Currency withVatTotal;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const LineFigure& figure = f.lines[i];
        const Currency left = figure.value - figure.discount;
        // A marked product's line never contains its VAT, even when the invoice's prices do.
        const bool contained = rule.pricesIncludeTax && !lines[i].marked;
        DocumentLine line;
        line.name = stored[i].name;
        line.quantity = stored[i].quantity;
        line.vat = figure.vat;
        // With 115 left after the discount and a VAT of 15, a contained line has 115 with VAT and
        // 100 net; any other has 130 with VAT and 115 net.
        line.withVat = contained ? left : left + figure.vat;
        line.net = line.withVat - line.vat;
        line.ratePercent = rule.vat;
        // The net price to four decimals; what quantity x price leaves above the net is the line's discount.
        const double quantity = std::abs(line.quantity) > 0 ? line.quantity : 1;
        // Rounding up keeps quantity x price from falling below the net, and the 1e-6 stops
        // floating-point noise from raising an exact price. A net of 1000 over 3000 units gives
        // 0.3334, so 1000.20 in all and a line discount of 0.20. A quantity of 0 divides by 1
        // instead.
        line.price = Currency::fromDouble(std::ceil(line.net.toDouble() / quantity * 10000 - 1e-6) / 10000);
        line.discount = CentsAsShown(quantity * line.price.toDouble()) - line.net;
        if (line.discount < Currency()) line.discount = Currency();
        d.lines.append(line);
        d.lineTotal += line.net;
        d.vatTotal += line.vat;
        withVatTotal += line.withVat;
    }
    d.taxExclusive = d.lineTotal;
    d.taxInclusive = d.lineTotal + d.vatTotal;
    d.payable = d.taxInclusive;
    // The totals are now sums of the rebuilt lines, so this second check covers the split into net
    // and VAT, which the comparison above did not see.
    if (d.taxInclusive != storedNet) {
        out.refusal = QStringLiteral("أرقام الفاتورة لا تتفق مع ضريبتها، راجع الأسطر والخصم ثم أعد الحفظ");
        return out;
    }

    const CompanySetup setup = readCompanySetup(db_);
    // The values are positional and must keep the order of the party's fields. They come from the
    // setup as it is now, not as it was on the day of the sale.
    d.seller = {setup.company, setup.taxNo, setup.sellerId, setup.sellerIdScheme, setup.address2.street,
                setup.address2.buildingNumber, setup.address2.district, setup.address2.city, setup.address2.postalCode,
                setup.address2.additionalNumber};
    Query c = db_.query(QStringLiteral("SELECT Name, VatNo, Street, BuildingNo, District, City, PostCode, AdditionalNo "
                                       "FROM Customers WHERE id = ?"));
    c.bind(1, customerId);
    if (c.next()) {
        d.buyer.name = c.toText(0);
        d.buyer.vatNumber = AsciiDigits(c.toText(1)).trimmed();
        d.buyer.street = c.toText(2);
        d.buyer.buildingNumber = c.toText(3);
        d.buyer.district = c.toText(4);
        d.buyer.city = c.toText(5);
        d.buyer.postalCode = c.toText(6);
        d.buyer.additionalNumber = c.toText(7);
    }
    // A customer with a VAT number gets a standard tax invoice, which carries the buyer's address whole.
    d.standard = VatNumberProblem(d.buyer.vatNumber).isEmpty();
    // A buyer without an acceptable VAT number is cleared whole, name included, and no address is
    // asked of him.
    if (!d.standard) {
        d.buyer = PartyDetails{};
    } else {
        d.supplyDate = d.issueDate;
        const QString problem = AddressProblem({d.buyer.street, d.buyer.buildingNumber, d.buyer.district, d.buyer.city,
                                                d.buyer.postalCode, d.buyer.additionalNumber},
                                               true);
        if (!problem.isEmpty()) {
            out.refusal = QStringLiteral("عنوان العميل في بطاقته ناقص للفاتورة الضريبية: ") + problem;
            return out;
        }
    }
    // The cancelling document carries the sale's own number and names that same number as the
    // invoice it refers to.
    if (type != DocumentType::Invoice) {
        d.billingReference = d.number;
        d.reason = QString::fromUtf8(kCancelReason);
    }
    return out;
}

// A returned text means nothing was signed, so the caller has to give up the save.
QString SaleSigning::sign(const Built& built, qint64 saleId) {
    if (!built.refusal.isEmpty()) return built.refusal;
    if (!chain_) return QStringLiteral("تعذر قراءة بيانات نقطة البيع من ملف الإعدادات، لم يتم الحفظ");
    const ChainedDocument signedDocument =
        chain_->sign(built.document, ShopDocument::Sale, saleId, Platform::instance().now().toUTC());
    if (!signedDocument.ok()) return signedDocument.refusal;
    if (signedDocument.lostFrom != 0) {
        qCWarning(lcSaleEInvoice) << "counters" << signedDocument.lostFrom << "to" << signedDocument.lostTo
                                  << "were lost with a restored copy";
        // Held until committed can show it. An edit signs twice, and a second signing that loses
        // nothing leaves this range in place.
        lost_ = {signedDocument.lostFrom, signedDocument.lostTo};
    }
    return {};
}

// The chain is told before the message is shown, and the range is cleared so that a later save
// does not report it again.
void SaleSigning::committed() {
    if (chain_) chain_->committed();
    // Said once the save stands, not while its transaction holds the database.
    if (lost_)
        Platform::instance().message(LostCountersText(lost_->first, lost_->second), kDefaultTitle, MsgIcon::Warning);
    lost_.reset();
}

// A single lost counter shows as one number, several as "5 - 9". The isolate characters around it
// keep the surrounding right-to-left sentence from turning the range about.
QString LostCountersText(qint64 from, qint64 to) {
    const QString range = from == to ? QString::number(from) : QStringLiteral("%1 - %2").arg(from).arg(to);
    return QStringLiteral("قاعدة البيانات نسخة أقدم من آخر فاتورة إلكترونية وقعتها نقطة البيع هذه، فقدت العدادات \u2068%1\u2069 ولن تستعمل مرة أخرى")
        .arg(range);
}

}  // namespace tirvex
