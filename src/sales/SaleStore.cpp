#include "sales/SaleStore.h"

#include <QLoggingCategory>
#include <QHash>
#include <algorithm>
#include <cmath>

#include "core/Amount.h"
#include "core/Currency.h"
#include "database/Database.h"
#include "core/Platform.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "documents/DocumentStore.h"
#include "documents/LineRules.h"
#include "documents/PickedRows.h"
#include "documents/SerialUnits.h"
#include "documents/TypedSerial.h"
#include "documents/StockMover.h"
#include "sales/SaleDraft.h"
#include "sales/SaleEInvoice.h"

Q_LOGGING_CATEGORY(lcSaleStore, "tirvex.documents.salestore")

namespace tirvex {

namespace {

// The header's columns after InvNo, in the order the insert names them and the update sets them.
const QString kHeaderColumns = QStringLiteral(
    "DateofSale, DateofSaleNo, STime, CustomerId, Payed, PayKind, CheckNo, Bank, CheckDue, CheckDueNo, Amount, "
    "Rebate_Chk, Rebate, Tribute_Chk, Tribute, Rem_Amount, Pure_Amount, Buying_Price, Employee_Name");

// The header's columns that hold money (a stored one equal to the cent is kept as stored), and the
// two that say when and by whom.
const std::vector<int> kHeaderAmounts = {10, 12, 14, 15, 16, 17};
const std::vector<int> kHeaderWhoAndWhen = {2, 18};
// A line's columns after the invoice's id, and those that hold money.
const QString kLineColumns =
    QStringLiteral("Component_id, Amount, Price, ReAmount, TotalSum, Buying_Price, ServicePro, addvaluetax");
const std::vector<int> kLineAmounts = {2, 3, 4, 5, 7};

// What the engine stores of an amount; none reaches here out of range (the save refuses it first).
double stored(Currency amount) { return amount.toDouble(); }

// A value that the currency type cannot hold, or that is no number: the save refuses the invoice
// before any write, so no wrapped or zeroed figure is ever stored.
bool inRange(const SaleInvoice& invoice) {
    const SaleHeader& h = invoice.header;
    for (Currency c : {h.total, h.vatAmount, h.net, h.buyingTotal})
        if (!c.isValid()) return false;
    for (double v : {h.rebate, h.tribute})
        if (!InCurrencyRange(v)) return false;
    for (const SaleLine& l : invoice.lines) {
        for (Currency c : {l.price, l.discount, l.total, l.buying})
            if (!c.isValid()) return false;
        for (double v : {l.quantity, l.vat})
            if (!InCurrencyRange(v)) return false;
    }
    return true;
}

// A fault of the invoice or of its stored rows: unlike a refusal, the save or delete ends as failed.
[[noreturn]] void fail(const QString& message) { throw std::runtime_error(message.toStdString()); }

// The snapshot the form took when it loaded the invoice is not that invoice's.
QString loadedLinesMissingText(qint64 id) {
    return QStringLiteral("أصناف فاتورة المبيعات (%1) التي فُتحت في الشاشة لم تعد معروفة، افتح الفاتورة من جديد ثم أعد المحاولة").arg(id);
}

QString missingInvoiceText(qint64 id) {
    return QStringLiteral("فاتورة المبيعات غير موجودة (%1)").arg(id);
}

// The units the invoice sells, all from the sales hall.
DocumentUnits unitsSold(const SaleInvoice& invoice) {
    DocumentUnits units;
    units.storedSerials = invoice.storedSerials;
    for (const SaleLine& l : invoice.lines) units.addLine(l.productId, l.quantity, l.serials, !l.service);
    return units;
}

// The stored lines' stock goes back to the hall, read inside the caller's transaction; `units` learns
// what the stored version took.
void giveBackStored(Database& db, qint64 id, DocumentUnits* units = nullptr) {
    Query q = db.query(QStringLiteral(
        "SELECT Component_id, Amount FROM Components WHERE SellComputer_id = ? AND COALESCE(ServicePro, 0) = 0 ORDER BY rowid"));
    q.bind(1, id);
    std::vector<std::pair<qint64, double>> lines;
    while (q.next()) lines.emplace_back(q.toInt(0), q.toDouble(1));
    StockMover giveBack(db);
    for (const auto& [product, amount] : lines) {
        giveBack.move(product, kSalesHall, amount);
        if (units) units->tookBefore(product, kSalesHall, amount);
    }
}

}  // namespace

SaleStore::SaleStore(Database& db) : db_(db) {}

QString SaleStore::invoiceNumberFor(qint64 registerCount) { return DocumentNumberFor(registerCount); }

qint64 SaleStore::registerCount() { return RegisterCount(db_, QStringLiteral("InvNo")); }

QString SaleStore::nextInvoiceNumber() { return invoiceNumberFor(registerCount()); }

QString SaleStore::deleteQuestion(const QString& number) {
    return DeleteQuestion(QStringLiteral("هل تريد حذف فاتورة المبيعات رقم "), number);
}

QString SaleStore::deletedMessage(const QString& number) {
    return DeletedMessage(QStringLiteral("تم حذف فاتورة المبيعات رقم "), number);
}

SaleSaveResult SaleStore::save(const SaleInvoice& invoice, const DocumentSnapshot& snapshot) {
    Platform& platform = Platform::instance();
    SaleSaveResult result;
    const SaleHeader& h = invoice.header;

    // 1. Customer.
    if (h.customerName.isEmpty() || h.customerId == 0) {
        platform.message(kChooseCustomerText, kDefaultTitle, MsgIcon::Critical);
        result.outcome = SaleSaveOutcome::NoCustomer;
        return result;
    }

    const std::optional<StoreFailure> failed = RunStoreWork(lcSaleStore(), "sales save failed:", [&] {
        // 2. No line: nothing of the invoice is written; the closing steps run.
        if (invoice.lines.empty()) {
            SaleDraft::emptyWithin(db_);
            result.outcome = SaleSaveOutcome::NothingToSave;
            result.invoiceId = invoice.editId;
            result.snapshot = snapshot;
            return;
        }

        // N1 / E1. Right.
        if (!HasRight(invoice.staffId, invoice.isNew() ? QStringLiteral("Check11_1") : QStringLiteral("Check11_2")))
            throw DocumentRefusal(kRefusedText);
        if (!invoice.isNew() && snapshot.documentId() != invoice.editId)
            fail(loadedLinesMissingText(invoice.editId));

        if (!inRange(invoice)) fail(AmountOutOfRangeMessage());
        for (std::size_t n = 0; n < invoice.lines.size(); ++n) {
            const SaleLine& l = invoice.lines[n];
            const LineRules::Fault fault = LineRules::CheckStored(SerialDocument::Sale, l.quantity, l.price.toDouble(), 0, l.discount.toDouble(),
                                                                  TypedSerialCount(l.serials));
            if (fault != LineRules::Fault::None) fail(LineRules::DescribeLine(int(n) + 1, fault));
        }

        const QDateTime now = platform.now();
        const QString saleDate = StoredDateText(h.saleDate);
        const QVariant saleDateNo = StoredDayNo(h.saleDate);
        std::vector<QVariant> headerValues = {
            saleDate, saleDateNo, now.time().toString(QStringLiteral("HH:mm:ss")), h.customerId, h.payed ? 1 : 0,
            int(h.payKind), h.creditDays, h.pricesIncludeTax ? 1 : 0, StoredDateText(h.dueDate), StoredDayNo(h.dueDate),
            stored(h.total), h.rebatePercent ? 1 : 0, h.rebate, h.tributePercent ? 1 : 0, h.tribute,
            stored(h.vatAmount), stored(h.net), stored(h.buyingTotal), invoice.staffId};

        Transaction tx(db_);
        RefuseGoneRows(db_, PickedParty::Customer, h.customerId, h.customerName, invoice.lines,
                       StoodInStored(db_, {QStringLiteral("Sell_Computer"), QStringLiteral("CustomerId"),
                                           QStringLiteral("Components"), QStringLiteral("SellComputer_id")},
                                     invoice.editId));
        // With the integration on, a signed sale is never changed: its edit cancels it by a credit
        // note of what it signed, built here before its rows are rewritten.
        SaleSigning signing(db_);
        std::optional<SaleSigning::Built> cancel;
        if (signing.on() && !invoice.isNew() && signing.hasStandingInvoice(invoice.editId)) {
            cancel = signing.build(invoice.editId, einvoice::DocumentType::CreditNote);
            if (!cancel->refusal.isEmpty()) fail(cancel->refusal);
        }
        qint64 id = invoice.editId;
        QString number;
        if (invoice.isNew()) {
            // N2 - N5: the number is counted under the write lock, so two saves never share one.
            number = nextInvoiceNumber();
            headerValues.insert(headerValues.begin(), number);
            id = InsertRow(db_, QStringLiteral("Sell_Computer"), QStringLiteral("InvNo, ") + kHeaderColumns, headerValues);
            db_.exec(QStringLiteral("INSERT INTO InvNo (Inv_id, Inv_No) VALUES (?, ?)"), {id, number});
        }
        // E2 - E5. Lines written under a header that another window deleted would stand for no invoice.
        std::optional<std::vector<QVariant>> storedHeader;
        if (!invoice.isNew()) {
            storedHeader = StoredRow(db_, QStringLiteral("Sell_Computer"), kHeaderColumns, id);
            if (!storedHeader) fail(missingInvoiceText(id));
            number = db_.scalar(QStringLiteral("SELECT InvNo FROM Sell_Computer WHERE id = ?"), {id}).toString();
        }
        DocumentUnits units = unitsSold(invoice);
        if (!invoice.isNew()) giveBackStored(db_, id, &units);
        SerialUnits(db_).write(SerialDocument::Sale, id, units);

        // N6 / E6: the lines, L1 to L4; a stored line that stands as it was is not written again.
        std::vector<std::vector<QVariant>> lineValues;
        lineValues.reserve(invoice.lines.size());
        for (const SaleLine& l : invoice.lines)
            lineValues.push_back({l.productId, l.quantity, stored(l.price), stored(l.discount), stored(l.total),
                                  stored(l.buying), l.service ? 1 : 0, l.vat});
        const bool linesChanged =
            WriteLinesOverStored(db_, QStringLiteral("Components"), QStringLiteral("SellComputer_id"), id,
                                 kLineColumns, std::move(lineValues), kLineAmounts);
        if (storedHeader && !UpdateHeaderOverStored(db_, QStringLiteral("Sell_Computer"), kHeaderColumns, headerValues, id,
                                                     kHeaderAmounts, kHeaderWhoAndWhen, linesChanged))
            fail(missingInvoiceText(id));
        StockMover stock(db_);
        Query lastSold = db_.query(QStringLiteral("UPDATE Products SET LastSold = ?, LastSoldNo = ? WHERE id = ?"));
        std::vector<SnapshotLine> lines;
        lines.reserve(invoice.lines.size());
        for (const SaleLine& l : invoice.lines) {
            const int service = l.service ? 1 : 0;
            if (service == 0) stock.move(l.productId, kSalesHall, -l.quantity);
            lastSold.bindAll({saleDate, saleDateNo, l.productId}).exec();
            lines.push_back({l.productId, l.product, l.quantity, stored(l.price), stored(l.discount), stored(l.total),
                             stored(l.buying), service});
        }

        // N7: one link per invoice, written once.
        const bool link = invoice.isNew() && invoice.fromRepairCard;
        if (link)
            db_.exec(QStringLiteral("INSERT INTO maint_sales (sellid, sellinv, maintid) VALUES (?, ?, ?)"),
                     {id, number, invoice.repairCardId});
        // A new sale of this shop, or the corrected lines of a signed one, is an invoice signed in this
        // transaction; a sale saved unsigned stays so.
        if (signing.on() && ((invoice.isNew() && !invoice.fromOtherShop) || cancel)) {
            if (cancel)
                if (const QString refusal = signing.sign(*cancel, id); !refusal.isEmpty()) fail(refusal);
            if (const QString refusal = signing.sign(signing.build(id, einvoice::DocumentType::Invoice), id); !refusal.isEmpty())
                fail(refusal);
        }
        // C2 with the invoice: a draft must never outlive the invoice it became.
        SaleDraft::emptyWithin(db_);
        tx.commit();
        signing.committed();

        if (link) session().SaleFromMaint = false;
        result.outcome = invoice.isNew() ? SaleSaveOutcome::Saved : SaleSaveOutcome::Edited;
        result.invoiceId = id;
        result.number = number;
        result.snapshot = DocumentSnapshot(id, std::move(lines));
        result.repairLinked = link;
    });
    // No line: the closing steps run without a message.
    if (!failed && result.outcome == SaleSaveOutcome::NothingToSave) return result;

    // N8 / E7, then N9 / E8.
    if (!FinishSave(result, failed, kSaleSavedText, kSaleEditedText)) return result;
    const bool isNew = result.outcome == SaleSaveOutcome::Saved;
    const bool onCredit = h.payKind == SalePayKind::Credit;
    if (!(isNew && onCredit)) {
        DocumentHandOver d;
        d.caller = isNew ? VoucherCaller::SaleNew : VoucherCaller::SaleEdit;
        d.partyName = h.customerName;
        // The invoice's customer by id: of two customers of one name, the voucher's is this one.
        d.partyId = h.customerId;
        d.onCredit = onCredit;
        d.electronic = h.payKind == SalePayKind::Electronic;
        d.total = h.net.toString();
        result.receipt = d;
    }
    return result;
}

SaleOpenResult SaleStore::open(qint64 id) {
    SaleOpenResult r;
    // Going on would show stale rows of an earlier invoice: the opening stops at a failure.
    const std::optional<QString> failed = ReadDocument(lcSaleStore(), "opening invoice failed:", [&] {
        {
            Query q = db_.query(QStringLiteral(
                "SELECT s.InvNo, s.CustomerId, c.id, c.Name, s.DateofSale, s.Payed, s.PayKind, s.CheckNo, s.Amount, "
                "s.Rebate_Chk, s.Rebate, s.Tribute_Chk, s.Tribute, s.Pure_Amount, s.Buying_Price, s.Rem_Amount, "
                "s.CheckDue, s.Bank FROM Sell_Computer s LEFT JOIN Customers c ON c.id = s.CustomerId WHERE s.id = ?"));
            q.bind(1, id);
            if (q.next()) {
                r.headerFound = true;
                r.number = q.toText(0);
                SaleHeader& h = r.header;
                r.customerFound = !q.isNull(2);
                // The stored customer's id stays with the invoice, also when his row is gone.
                h.customerId = q.toInt(1);
                if (r.customerFound) h.customerName = q.toText(3);
                h.saleDate = QDate::fromString(q.toText(4), Qt::ISODate);
                h.payed = q.toInt(5) != 0;
                h.payKind = SalePayKind(std::clamp<qint64>(q.toInt(6), 0, 2));
                h.creditDays = std::llround(q.toDouble(7));
                h.total = Currency::fromDouble(q.toDouble(8));
                h.rebatePercent = q.toInt(9) != 0;
                h.rebate = q.toDouble(10);
                h.tributePercent = q.toInt(11) != 0;
                h.tribute = q.toDouble(12);
                h.net = Currency::fromDouble(q.toDouble(13));
                h.buyingTotal = Currency::fromDouble(q.toDouble(14));
                h.vatAmount = Currency::fromDouble(q.toDouble(15));
                h.dueDate = QDate::fromString(q.toText(16), Qt::ISODate);
                h.pricesIncludeTax = q.toInt(17) == 1;
            }
        }
        std::vector<SnapshotLine> snap;
        {
            Query q = db_.query(QStringLiteral(
                "SELECT l.Component_id, p.Product, l.Amount, l.Price, l.ReAmount, l.TotalSum, l.Buying_Price, "
                "l.ServicePro, l.addvaluetax FROM Components l LEFT JOIN Products p ON p.id = l.Component_id "
                "WHERE l.SellComputer_id = ? ORDER BY l.rowid"));
            q.bind(1, id);
            int i = 0;
            while (q.next()) {
                ++i;
                SaleLine line;
                line.productId = q.toInt(0);
                line.product = q.toText(1);
                line.quantity = q.toDouble(2);
                line.price = Currency::fromDouble(q.toDouble(3));
                line.discount = Currency::fromDouble(q.toDouble(4));
                line.total = Currency::fromDouble(q.toDouble(5));
                line.buying = Currency::fromDouble(q.toDouble(6));
                line.serialKey = i;
                line.service = q.toInt(7) != 0;
                line.vat = q.toDouble(8);
                r.lines.push_back(std::move(line));
                snap.push_back({q.toInt(0), q.toText(1), q.toDouble(2), q.toDouble(3), q.toDouble(4), q.toDouble(5),
                                q.toDouble(6), int(q.toInt(7))});
            }
        }
        // The units this invoice sold, shared out among its lines of the same product: each line
        // takes as many as its whole units, the last such line what is left, so no serial is
        // given to two lines.
        QHash<qint64, QStringList> sold;
        for (const StoredUnit& u : SerialUnits(db_).unitsOf(SerialDocument::Sale, id)) sold[u.productId] << u.serial;
        ShareOutSerials(r.lines, std::move(sold), WorkingSerials::UnitRule::Floor,
                        [](const SaleLine& line) { return line.quantity; });
        r.cmpIndexCounter = int(snap.size());
        r.snapshot = DocumentSnapshot(id, std::move(snap));
        r.ok = true;
    });
    if (failed) {
        r = SaleOpenResult{};
        r.error = *failed;
    }
    return r;
}

SaleDeleteResult SaleStore::remove(qint64 id, const QString& number, const DocumentSnapshot& snapshot,
                                   qint64 staffId) {
    SaleDeleteResult result;
    result.outcome = RemoveDocument<SaleDeleteOutcome>(
        db_, QStringLiteral("Check11_3"), staffId, deleteQuestion(number), deletedMessage(number), lcSaleStore(),
        "deleting invoice failed:", [&] {
            if (snapshot.documentId() != id) fail(loadedLinesMissingText(id));
            // A signed sale's delete sends the authority the credit note that cancels it; its signed
            // documents stay.
            SaleSigning signing(db_);
            if (signing.on() && signing.hasStandingInvoice(id))
                if (const QString refusal = signing.sign(signing.build(id, einvoice::DocumentType::CreditNote), id); !refusal.isEmpty())
                    fail(refusal);
            giveBackStored(db_, id);
            try {
                SerialUnits(db_).release(SerialDocument::Sale, id);
            } catch (const DocumentRefusal& e) {
                // A unit that cannot go back ends the sale's delete as failed, as it always has.
                fail(e.message());
            }
            db_.exec(QStringLiteral("DELETE FROM Sell_Computer WHERE id = ?"), {id});
            const int headers = db_.changes();
            db_.exec(QStringLiteral("DELETE FROM Components WHERE SellComputer_id = ?"), {id});
            // Gone already (deleted from another window): giving its stock back again would count it twice.
            if (headers == 0 && db_.changes() == 0) fail(missingInvoiceText(id));
        });
    return result;
}

}  // namespace tirvex
