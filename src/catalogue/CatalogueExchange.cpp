#include "catalogue/CatalogueExchange.h"

#include <QRegularExpression>

#include "core/Amount.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "core/WebExchange.h"

namespace tirvex {

namespace {

// Download grid column → Products column, and whether the column holds a number.
struct MergeColumn {
    int cell;
    const char* column;
    bool number;
};
constexpr MergeColumn kColumns[] = {
    {2, "Group_id", true},  {3, "Product", false},      {4, "Available", true},   {5, "ExactQ", true},
    {6, "Buying_Value", true}, {7, "Selling_Value", true}, {8, "ReAmount", true}, {9, "Manuf_id", true},
    {10, "BarCode", false}, {11, "ExpChk", true},       {12, "ExpDate", false},   {13, "ExpDateNo", true},
    {14, "LastSold", false}, {15, "LastSoldNo", true},  {16, "OrderLimit", true}, {17, "schk", true},
};
constexpr int kLastSoldCell = 14;

bool isNumber(const QString& text) {
    static const QRegularExpression re(QStringLiteral(R"(^\s*[-+]?(\d+(\.\d*)?|\.\d+)([eE][-+]?\d+)?\s*$)"));
    return re.match(text).hasMatch();
}

QVariant cellValue(const QString& text, bool number) {
    if (text.isEmpty()) return QVariant();
    if (number) return text.trimmed().toDouble();
    return text;
}

QString cell(const QStringList& row, int index) { return index < row.size() ? row[index] : QString(); }

// The first product of the name; null when there is none.
QVariant productIdByName(const QString& name) {
    return db().scalar(QStringLiteral("SELECT id FROM Products WHERE Product = ? ORDER BY id LIMIT 1"), {name});
}

}  // namespace

bool exportListedProducts(const QList<qint64>& ids) {
    return exportExchangeFile(ExchangeKind::Products, [&] { return tableRecords(ExchangeKind::Products, ids); });
}

ExchangeMergeResult mergeDownloadedProducts(const QList<QStringList>& rows) {
    ExchangeMergeResult result;
    // Validate every row before the first write.
    for (int r = 0; r < rows.size(); ++r) {
        if (cell(rows[r], 3).trimmed().isEmpty()) {
            result.error = downloadedRowWithoutNameText(r + 1);
            return result;
        }
        for (const MergeColumn& c : kColumns) {
            const QString text = cell(rows[r], c.cell);
            if (c.number && !text.isEmpty() && !isNumber(text)) {
                result.error = downloadedValueRefusedText(r + 1, text, QLatin1String(c.column));
                return result;
            }
            // Stock and prices are summed in the currency type: one it cannot hold is refused.
            if (c.number && !text.isEmpty() && !InCurrencyRange(text.trimmed().toDouble())) {
                result.error = downloadedValueRefusedText(r + 1, text, QLatin1String(c.column));
                return result;
            }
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
                if (c.cell != kLastSoldCell) values.push_back(cellValue(cell(row, c.cell), c.number));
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
