#include "sales/SaleDraft.h"

#include <QLoggingCategory>

#include "core/Amount.h"
#include "core/Currency.h"
#include "core/Database.h"
#include "core/Platform.h"

Q_LOGGING_CATEGORY(lcSaleDraft, "tirvex.documents.saledraft")

namespace tirvex {

namespace {

QVariant cellValue(const QStringList& row, int column) {
    // Each cell goes in as the text it is and comes back the same; a missing cell is empty text.
    return QVariant(column < row.size() && !row.at(column).isNull() ? row.at(column) : QStringLiteral(""));
}

void showFailure(const DbError& e, const char* what) {
    qCWarning(lcSaleDraft) << what << e.message() << e.sql();
    Platform::instance().message(e.message(), kDefaultTitle, MsgIcon::Critical);
}

// The draft guards against a crash of the program, not of the machine: its writes need not wait for
// the disk, which is most of a scan's cost. The connection's own durability is back on the moment
// the write ends, so the invoice's save stays on the disk when reported, and it also carries the
// draft's writes there.
// Within a caller's transaction the engine keeps its durability; so does the draft then.
ScopedPragma crashSafeOnly(Database& db) {
    const bool relaxed = !db.inTransaction();
    return ScopedPragma(db, relaxed, QStringLiteral("PRAGMA synchronous=NORMAL"), QStringLiteral("PRAGMA synchronous=FULL"));
}

}  // namespace

SaleDraft::SaleDraft(Database& db) : db_(db) {}

bool SaleDraft::save(const std::vector<QStringList>& rows, bool newInvoice) {
    if (!newInvoice) return true;
    try {
        const ScopedPragma relaxed = crashSafeOnly(db_);
        Transaction tx(db_);
        db_.exec(QStringLiteral("DELETE FROM Comin_Detail_Temp1"));
        Query add = db_.query(QStringLiteral(
            "INSERT INTO Comin_Detail_Temp1 (ProductID, Product, Amount, Price, ReAmount, Sum, BuyingSum, "
            "Serial_Count, ServicePro, addvaluetax) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (const QStringList& row : rows) {
            for (int c = SaleColId; c <= SaleColVat; ++c) add.bind(c, cellValue(row, c));
            add.exec();
        }
        tx.commit();
        return true;
    } catch (const DbError& e) {
        showFailure(e, "saving the draft failed:");
        return false;
    }
}

SaleDraftRows SaleDraft::load() {
    SaleDraftRows result;
    try {
        Query q = db_.query(QStringLiteral(
            "SELECT ProductID, Product, Amount, Price, ReAmount, Sum, BuyingSum, Serial_Count, ServicePro, "
            "addvaluetax FROM Comin_Detail_Temp1 ORDER BY rowid"));
        Currency total, buying;
        int i = 0;
        while (q.next()) {
            ++i;
            QStringList row;
            row.reserve(kSaleGridColumns);
            row << QString::number(i);
            for (int c = 0; c < 10; ++c) row << q.toText(c);
            for (int c : {SaleColPrice, SaleColTotal, SaleColBuying}) row[c] = FormatAmount(row[c]);
            total += Currency::fromDouble(ParseAmount(row[SaleColTotal]));
            buying += Currency::fromDouble(ParseAmount(row[SaleColBuying]));
            result.highestSerialKey = std::max(result.highestSerialKey, int(ParseAmount(row[SaleColSerialKey])));
            result.rows.push_back(std::move(row));
        }
        result.total = result.rows.empty() ? QStringLiteral("0") : total.toString();
        result.buyingTotal = result.rows.empty() ? QStringLiteral("0") : buying.toString();
    } catch (const DbError& e) {
        showFailure(e, "restoring the draft failed:");
        result = SaleDraftRows{};
        result.ok = false;
        result.error = e.message();
    }
    return result;
}

bool SaleDraft::empty() {
    try {
        const ScopedPragma relaxed = crashSafeOnly(db_);
        db_.exec(QStringLiteral("DELETE FROM Comin_Detail_Temp1"));
        return true;
    } catch (const DbError& e) {
        showFailure(e, "emptying the draft failed:");
        return false;
    }
}

bool SaleDraft::isEmpty() {
    return db_.scalar(QStringLiteral("SELECT 1 FROM Comin_Detail_Temp1 LIMIT 1")).isNull();
}

}  // namespace tirvex
