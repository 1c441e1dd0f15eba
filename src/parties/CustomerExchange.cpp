#include "parties/CustomerExchange.h"

#include <QRegularExpression>

#include "core/Amount.h"
#include "core/Database.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "core/WebExchange.h"
#include "parties/PartyLists.h"

namespace tirvex {

namespace {

enum class Kind { Text, Integer, Amount };

// Download grid column → Customers column.
struct MergeColumn {
    int cell;
    const char* column;
    Kind kind;
};
constexpr MergeColumn kColumns[] = {
    {2, "Name", Kind::Text},      {3, "ContactPerson", Kind::Text}, {4, "Address", Kind::Text},
    {5, "City", Kind::Text},      {6, "PostCode", Kind::Text},      {7, "Country", Kind::Text},
    {8, "Phone", Kind::Text},     {9, "Fax", Kind::Text},           {10, "Mobile", Kind::Text},
    {11, "Email", Kind::Text},    {12, "VatNo", Kind::Text},        {13, "Comment", Kind::Text},
    {14, "Active", Kind::Integer}, {15, "MD", Kind::Integer},       {16, "RSD", Kind::Amount},
};
constexpr int kNameCell = 2;

// What an exporting installation wrote for an empty column.
const QString kNone = QStringLiteral("none");

QString cell(const QStringList& row, int index) {
    const QString text = index < row.size() ? row[index] : QString();
    return text == kNone ? QString() : text;
}

bool isInteger(const QString& text) {
    static const QRegularExpression re(QStringLiteral(R"(^\s*[-+]?\d{1,9}\s*$)"));
    return re.match(text).hasMatch();
}

bool isNumber(const QString& text) {
    static const QRegularExpression re(QStringLiteral(R"(^\s*[-+]?(\d+(\.\d*)?|\.\d+)([eE][-+]?\d+)?\s*$)"));
    return re.match(text).hasMatch();
}

QVariant cellValue(const QString& text, Kind kind) {
    if (text.isEmpty()) return QVariant();
    switch (kind) {
    case Kind::Integer: return text.trimmed().toInt();
    case Kind::Amount: return text.trimmed().toDouble();
    case Kind::Text: break;
    }
    return text;
}

}  // namespace

bool exportListedCustomers(const QList<qint64>& ids) {
    return exportExchangeFile(ExchangeKind::Customers, [&] { return tableRecords(ExchangeKind::Customers, ids); });
}

ExchangeMergeResult mergeDownloadedCustomers(const QList<QStringList>& rows) {
    ExchangeMergeResult result;
    // The merge adds and overwrites customers, as the customer window's save does.
    if (!HasRight(session().CurrentStaffId, QStringLiteral("CheckCust"))) {
        result.error = kRefusedText;
        return result;
    }
    for (int r = 0; r < rows.size(); ++r) {
        if (cell(rows[r], kNameCell).trimmed().isEmpty()) {
            result.error = downloadedRowWithoutNameText(r + 1);
            return result;
        }
        for (const MergeColumn& c : kColumns) {
            const QString text = cell(rows[r], c.cell);
            if (text.isEmpty() || c.kind == Kind::Text) continue;
            const bool fits = c.kind == Kind::Integer ? isInteger(text)
                                                      : isNumber(text) && InCurrencyRange(text.trimmed().toDouble());
            if (!fits) {
                result.error = downloadedValueRefusedText(r + 1, text, QLatin1String(c.column));
                return result;
            }
        }
    }

    QStringList assignments, columns, marks;
    for (const MergeColumn& c : kColumns) {
        assignments << QStringLiteral("\"%1\" = ?").arg(QLatin1String(c.column));
        columns << QStringLiteral("\"%1\"").arg(QLatin1String(c.column));
        marks << QStringLiteral("?");
    }
    // Column names come from the fixed table above; every value is bound.
    const QString insertSql =
        QStringLiteral("INSERT INTO Customers (%1) VALUES (%2)").arg(columns.join(u','), marks.join(u','));
    const QString updateSql = QStringLiteral("UPDATE Customers SET %1 WHERE id = ?").arg(assignments.join(u','));
    try {
        Database& database = db();
        Transaction tx(database);
        for (const QStringList& row : rows) {
            std::vector<QVariant> values;
            for (const MergeColumn& c : kColumns) values.push_back(cellValue(cell(row, c.cell), c.kind));
            // A name that came twice finds the row the earlier record added.
            const QVariant found = database.scalar(
                QStringLiteral("SELECT id FROM Customers WHERE Name = ? ORDER BY id LIMIT 1"), {cell(row, kNameCell)});
            if (found.isNull()) {
                Query q = database.query(insertSql);
                q.bindAll(values);
                q.exec();
                ++result.inserted;
            } else {
                values.push_back(found.toLongLong());
                Query q = database.query(updateSql);
                q.bindAll(values);
                q.exec();
                ++result.updated;
            }
        }
        tx.commit();
        PartyChanges::saved(PartyList::Customers);
    } catch (const DbError& e) {
        result = ExchangeMergeResult();
        result.error = e.message();
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace tirvex
