#include "catalogue/CatalogueExchange.h"

#include <QRegularExpression>

#include "catalogue/BoxRules.h"
#include "core/Amount.h"
#include "core/FailureTexts.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "core/WebExchange.h"

namespace tirvex {

namespace {

// Download grid column → Products column, and what the column holds. An amount is one the
// product form's boxes take: stock, counted stock, discount, prices and order limit.
enum class Kind { Text, Number, Amount };
struct MergeColumn {
    int cell;
    const char* column;
    Kind kind;
};
constexpr MergeColumn kColumns[] = {
    {2, "Group_id", Kind::Number},      {3, "Product", Kind::Text},         {4, "Available", Kind::Amount},
    {5, "ExactQ", Kind::Amount},        {6, "Buying_Value", Kind::Amount},  {7, "Selling_Value", Kind::Amount},
    {8, "ReAmount", Kind::Amount},      {9, "Manuf_id", Kind::Number},      {10, "BarCode", Kind::Text},
    {11, "ExpChk", Kind::Number},       {12, "ExpDate", Kind::Text},        {13, "ExpDateNo", Kind::Number},
    {14, "LastSold", Kind::Text},       {15, "LastSoldNo", Kind::Number},   {16, "OrderLimit", Kind::Amount},
    {17, "schk", Kind::Number},
};
constexpr int kGroupCell = 2;
constexpr int kStockCell = 4;
constexpr int kBuyingCell = 6;
constexpr int kSellingCell = 7;
constexpr int kLastSoldCell = 14;

bool isNumber(const QString& text) {
    static const QRegularExpression re(QStringLiteral(R"(^\s*[-+]?(\d+(\.\d*)?|\.\d+)([eE][-+]?\d+)?\s*$)"));
    return re.match(text).hasMatch();
}

// What the product form's digits-only boxes take whole: digits with one decimal point, no sign
// and no exponent, so "-5" or "1e14" never reaches the catalogue from a file.
bool isBoxAmount(const QString& text) {
    static const QRegularExpression re(QStringLiteral(R"(^(\d+(\.\d*)?|\.\d+)$)"));
    const std::optional<QString> kept = BoxRules::digitsOnlyWhole(text);
    return kept && re.match(*kept).hasMatch() && InCurrencyRange(kept->toDouble());
}

double numberOf(const QString& text, Kind kind) {
    return kind == Kind::Amount ? BoxRules::digitsOnlyWhole(text).value_or(QString()).toDouble() : text.trimmed().toDouble();
}

QVariant cellValue(const QString& text, Kind kind) {
    if (text.isEmpty()) return QVariant();
    if (kind != Kind::Text) return numberOf(text, kind);
    return text;
}

QString cell(const QStringList& row, int index) { return index < row.size() ? row[index] : QString(); }

// The first product of the name; null when there is none.
QVariant productIdByName(const QString& name) {
    return db().scalar(QStringLiteral("SELECT id FROM Products WHERE Product = ? ORDER BY id LIMIT 1"), {name});
}

QString groupMissingText(int row, const QString& group) {
    return QStringLiteral("السطر %1 من القائمة المنزّلة في مجموعة رقمها %2 وليست في مجموعات الأصناف هنا، "
                          "أضف المجموعة أو صحح الصنف في الجهاز الآخر ثم أعد التنزيل")
        .arg(row)
        .arg(isolated(group));
}

// Why the row cannot be merged, as the product form would refuse it; empty when it can.
QString rowRefusal(const QStringList& row, int number, Query& groupFound) {
    if (cell(row, 3).trimmed().isEmpty()) return downloadedRowWithoutNameText(number);
    for (const MergeColumn& c : kColumns) {
        const QString text = cell(row, c.cell);
        if (text.isEmpty() || c.kind == Kind::Text) continue;
        // Every number is summed in the currency type somewhere: one it cannot hold is refused.
        const bool fits = c.kind == Kind::Amount ? isBoxAmount(text)
                                                 : isNumber(text) && InCurrencyRange(text.trimmed().toDouble());
        if (!fits) return downloadedValueRefusedText(number, text, QLatin1String(c.column));
    }
    // The stock is valued at its prices in the reports: a stock whose value the currency cannot
    // hold is no stock a shop keeps.
    const double stock = numberOf(cell(row, kStockCell), Kind::Amount);
    for (int price : {kBuyingCell, kSellingCell})
        if (!InCurrencyRange(stock * numberOf(cell(row, price), Kind::Amount)))
            return downloadedValueRefusedText(number, cell(row, kStockCell), QStringLiteral("Available"));
    // A product belongs to a group of this shop, as the product form asks.
    const QString group = cell(row, kGroupCell).trimmed();
    bool whole = false;
    const qint64 groupId = group.toLongLong(&whole);
    groupFound.bind(1, groupId);
    if (!whole || groupId <= 0 || !groupFound.next()) return groupMissingText(number, cell(row, kGroupCell));
    return QString();
}

}  // namespace

bool exportListedProducts(const QList<qint64>& ids) {
    return exportExchangeFile(ExchangeKind::Products, [&] { return tableRecords(ExchangeKind::Products, ids); });
}

ExchangeMergeResult mergeDownloadedProducts(const QList<QStringList>& rows) {
    ExchangeMergeResult result;
    // Validate every row before the first write.
    {
        Query groupFound = db().query(QStringLiteral("SELECT 1 FROM Products_Group WHERE id = ?"));
        for (int r = 0; r < rows.size(); ++r) {
            result.error = rowRefusal(rows[r], r + 1, groupFound);
            if (!result.error.isEmpty()) return result;
        }
    }

    // What the merge will do decides which rights it needs.
    bool adds = false, changes = false;
    {
        QMap<QString, qint64> addedInThisRun;  // a later record of the same name updates the first
        for (const QStringList& row : rows) {
            const QString name = cell(row, 3);
            const QVariant found = productIdByName(name);
            if (found.isNull() && !addedInThisRun.contains(name.toCaseFolded())) {
                adds = true;
                addedInThisRun.insert(name.toCaseFolded(), 0);
            } else {
                changes = true;
            }
        }
    }
    if (adds && !HasRight(session().CurrentStaffId, QStringLiteral("Check5_1"))) {
        result.error = kRefusedText;
        return result;
    }
    if (changes && !HasRight(session().CurrentStaffId, QStringLiteral("Check5_2"))) {
        result.error = kRefusedText;
        return result;
    }

    QStringList assignments, columns, marks;
    for (const MergeColumn& c : kColumns) {
        if (c.cell == kLastSoldCell) continue;
        assignments << QStringLiteral("\"%1\" = ?").arg(QLatin1String(c.column));
        columns << QStringLiteral("\"%1\"").arg(QLatin1String(c.column));
        marks << QStringLiteral("?");
    }
    // Column names come from the fixed table above; every value is bound.
    const QString insertSql = QStringLiteral("INSERT INTO Products (%1) VALUES (%2)").arg(columns.join(u','), marks.join(u','));
    const QString updateSql = QStringLiteral("UPDATE Products SET %1 WHERE id = ?").arg(assignments.join(u','));
    try {
        Transaction tx(db());
        for (const QStringList& row : rows) {
            std::vector<QVariant> values;
            for (const MergeColumn& c : kColumns)
                if (c.cell != kLastSoldCell) values.push_back(cellValue(cell(row, c.cell), c.kind));
            const QVariant found = productIdByName(cell(row, 3));
            qint64 id;
            if (found.isNull()) {
                Query q = db().query(insertSql);
                q.bindAll(values);
                q.exec();
                id = db().lastInsertId();
                ++result.inserted;
            } else {
                id = found.toLongLong();
                values.push_back(id);
                Query q = db().query(updateSql);
                q.bindAll(values);
                q.exec();
                ++result.updated;
            }
            const QString lastSold = cell(row, kLastSoldCell);
            if (!lastSold.isEmpty())
                db().exec(QStringLiteral("UPDATE Products SET LastSold = ? WHERE id = ?"), {lastSold, id});
        }
        tx.commit();
    } catch (const DbError& e) {
        result = ExchangeMergeResult();
        result.error = e.message();
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace tirvex
