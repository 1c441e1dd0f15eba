#include "parties/SupplierExchange.h"

#include <QRegularExpression>

#include "core/Amount.h"
#include "core/Session.h"
#include "core/WebExchange.h"
#include "parties/PartyLists.h"
#include "parties/SupplierStore.h"

namespace tirvex {

namespace {

constexpr int kFirstCell = 2;  // Code; the sixteen columns follow in the table's order
constexpr int kNameCell = 3;
const QString kNoneMark = QStringLiteral("none");

bool isNumberColumn(const QString& column) { return column == QLatin1String("MD") || column == QLatin1String("RSD"); }

bool isNumber(const QString& text) {
    static const QRegularExpression re(QStringLiteral(R"(^\s*[-+]?(\d+(\.\d*)?|\.\d+)([eE][-+]?\d+)?\s*$)"));
    return re.match(text).hasMatch();
}

QString cell(const QStringList& row, int index) { return index < row.size() ? row[index] : QString(); }

// A number column's value: empty or "none" stores no value.
QVariant numberValue(const QString& text) {
    if (text.trimmed().isEmpty() || text == kNoneMark) return QVariant();
    return text.trimmed().toDouble();
}

}  // namespace

ExchangeMergeResult mergeDownloadedSuppliers(const QList<QStringList>& rows) {
    ExchangeMergeResult result;
    const QStringList& columns = SupplierStore::columns();
    for (int r = 0; r < rows.size(); ++r) {
        if (cell(rows[r], kNameCell).isEmpty()) {
            result.error = downloadedRowWithoutNameText(r + 1);
            return result;
        }
        for (int c = 0; c < columns.size(); ++c) {
            if (!isNumberColumn(columns[c])) continue;
            const QString text = cell(rows[r], kFirstCell + c);
            if (text.trimmed().isEmpty() || text == kNoneMark) continue;
            if (!isNumber(text) || !InCurrencyRange(text.trimmed().toDouble())) {
                result.error = downloadedValueRefusedText(r + 1, text, columns[c]);
                return result;
            }
        }
    }

    Database& d = db();
    const QString insertSql = QStringLiteral("INSERT INTO Company (%1) VALUES (?%2)")
                                  .arg(columns.join(QStringLiteral(", ")), QStringLiteral(", ?").repeated(columns.size() - 1));
    const QString updateSql =
        QStringLiteral("UPDATE Company SET %1 = ? WHERE id = ?").arg(columns.join(QStringLiteral(" = ?, ")));
    try {
        Transaction tx(d);
        for (const QStringList& row : rows) {
            std::vector<QVariant> values;
            values.reserve(size_t(columns.size()) + 1);
            for (int c = 0; c < columns.size(); ++c) {
                const QString text = cell(row, kFirstCell + c);
                values.push_back(isNumberColumn(columns[c]) ? numberValue(text) : QVariant(text));
            }
            const QVariant found =
                d.scalar(QStringLiteral("SELECT id FROM Company WHERE Name = ? ORDER BY id LIMIT 1"), {cell(row, kNameCell)});
            if (found.isNull()) {
                d.query(insertSql).bindAll(values).exec();
                ++result.inserted;
            } else {
                values.push_back(found.toLongLong());
                d.query(updateSql).bindAll(values).exec();
                ++result.updated;
            }
        }
        tx.commit();
        PartyChanges::saved(PartyList::Suppliers);
    } catch (const DbError& e) {
        result = ExchangeMergeResult{};
        result.error = e.message();
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace tirvex
