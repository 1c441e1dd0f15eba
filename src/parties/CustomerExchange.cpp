#include "parties/CustomerExchange.h"

#include "database/Database.h"
#include "core/DownloadCells.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "core/WebExchange.h"
#include "parties/PartyLists.h"

namespace tirvex {

namespace {

// What a column holds as the customer card stores it: texts of one line, the notes of several
// lines, the active tick (0 or 1), the opening balance's side (1 debit, 2 credit) and its amount,
// which may stand below zero as typed.
enum class Kind { Text, Lines, Flag, Side, Amount };

// Download grid column → Customers column, and its caption as the customer card shows it.
struct MergeColumn {
    int cell;
    const char* column;
    Kind kind;
    const char16_t* caption;
};
constexpr MergeColumn kColumns[] = {
    {2, "Name", Kind::Text, u"الاسم"},
    {3, "ContactPerson", Kind::Text, u"الشخص المسئول / المندوب"},
    {4, "Address", Kind::Text, u"العنوان"},
    {5, "City", Kind::Text, u"المدينة"},
    {6, "PostCode", Kind::Text, u"الرمز البريدي"},
    {7, "Country", Kind::Text, u"البلد"},
    {8, "Phone", Kind::Text, u"الهاتف"},
    {9, "Fax", Kind::Text, u"فاكس"},
    {10, "Mobile", Kind::Text, u"جوال"},
    {11, "Email", Kind::Text, u"البريد الالكتروني"},
    {12, "VatNo", Kind::Text, u"الرقم الضريبي"},
    {13, "Comment", Kind::Lines, u"ملاحظات"},
    {14, "Active", Kind::Flag, u"نشط"},
    {15, "MD", Kind::Side, u"رصيد أول المدة (مدين / دائن)"},
    {16, "RSD", Kind::Amount, u"رصيد أول المدة"},
};
constexpr int kNameCell = 2;

// What an exporting installation wrote for an empty column.
const QString kNone = QStringLiteral("none");

QString cell(const QStringList& row, int index) {
    const QString text = index < row.size() ? row[index] : QString();
    return text == kNone ? QString() : text;
}

QString captionOf(const MergeColumn& c) { return QString::fromUtf16(c.caption); }

bool fits(const QString& text, Kind kind) {
    switch (kind) {
    case Kind::Text: return !hasControlCharacter(text);
    case Kind::Lines: return !hasControlCharacter(text, LineBreaks::Kept);
    case Kind::Flag: return isDownloadedFlag(text);
    case Kind::Side: return text == u"1" || text == u"2";
    case Kind::Amount: return downloadedSignedAmount(text).has_value();
    }
    return false;
}

QVariant cellValue(const QString& text, Kind kind) {
    if (text.isEmpty()) return QVariant();
    switch (kind) {
    case Kind::Flag:
    case Kind::Side: return downloadedWholeNumber(text).value_or(0);
    case Kind::Amount: return downloadedSignedAmount(text).value_or(0);
    case Kind::Text:
    case Kind::Lines: break;
    }
    return text;
}

// Why the row cannot be merged, as the customer card would refuse its boxes; empty when it can.
QString rowRefusal(const QStringList& row, int number) {
    if (cell(row, kNameCell).trimmed().isEmpty()) return downloadedRowWithoutNameText(number);
    for (const MergeColumn& c : kColumns) {
        const QString text = cell(row, c.cell);
        if (text.isEmpty() || fits(text, c.kind)) continue;
        if (c.kind == Kind::Text || c.kind == Kind::Lines)
            return downloadedControlCharacterText(number, captionOf(c), QStringLiteral("العملاء"));
        return downloadedValueRefusedText(number, text, captionOf(c));
    }
    return QString();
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
    // Every row is checked before the first write.
    for (int r = 0; r < rows.size(); ++r) {
        result.error = rowRefusal(rows[r], r + 1);
        if (!result.error.isEmpty()) return result;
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
