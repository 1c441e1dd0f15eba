#include "parties/SupplierExchange.h"

#include <QHash>
#include <QSet>

#include "database/Database.h"
#include "core/DownloadCells.h"
#include "database/FailureTexts.h"
#include "core/Session.h"
#include "core/WebExchange.h"
#include "parties/PartyLists.h"
#include "parties/SupplierStore.h"

namespace tirvex {

namespace {

constexpr int kFirstCell = 2;  // Code; the sixteen columns follow in the table's order
constexpr int kCodeCell = 2;
constexpr int kNameCell = 3;
constexpr int kSideCell = 16;
constexpr int kAmountCell = 17;
const QString kNoneMark = QStringLiteral("none");

// The captions of the supplier card, column by column in the table's order.
constexpr const char16_t* kCaptions[] = {
    u"الكود",         u"الاسم",         u"العنوان 1", u"العنوان 2", u"رقم الهاتف 1",  u"رقم الهاتف 2",
    u"رقم الفاكس",    u"رقم الجوال",    u"المدينة",   u"ص . ب",     u"البلد",         u"موقع الانترنت",
    u"البريد الالكتروني", u"ملاحظات", u"رصيد أول المدة (مدين / دائن)", u"رصيد أول المدة"};

QString captionOfCell(int cell) { return QString::fromUtf16(kCaptions[cell - kFirstCell]); }

QString cell(const QStringList& row, int index) { return index < row.size() ? row[index] : QString(); }

// Empty or "none" (empty at the source) holds no value.
bool holdsNoValue(const QString& text) { return text.trimmed().isEmpty() || text == kNoneMark; }

// A number column's value: empty or "none" stores no value.
QVariant numberValue(const QString& text, int cellIndex) {
    if (holdsNoValue(text)) return QVariant();
    if (cellIndex == kSideCell) return downloadedWholeNumber(text).value_or(0);
    return downloadedSignedAmount(text).value_or(0);
}

// Why the row's cells cannot be merged, as the supplier card would refuse its boxes; empty when they can.
QString rowRefusal(const QStringList& row, int number) {
    if (cell(row, kNameCell).isEmpty()) return downloadedRowWithoutNameText(number);
    for (int c = kFirstCell; c < kSideCell; ++c)
        if (hasControlCharacter(cell(row, c)))
            return downloadedControlCharacterText(number, captionOfCell(c), QStringLiteral("الموردين"));
    const QString side = cell(row, kSideCell);
    if (!holdsNoValue(side) && side != u"1" && side != u"2")
        return downloadedValueRefusedText(number, side, captionOfCell(kSideCell));
    const QString amount = cell(row, kAmountCell);
    if (!holdsNoValue(amount) && !downloadedSignedAmount(amount))
        return downloadedValueRefusedText(number, amount, captionOfCell(kAmountCell));
    return QString();
}

// A supplier the file adds takes a code no other supplier holds, as the card's save of a new
// supplier asks; a supplier it rewrites keeps or changes its code unchecked, as the card's edit.
// An empty code (a supplier stored by name alone travels as "none") is no code. Empty when the
// file may be merged.
QString codeRefusal(const QList<QStringList>& rows) {
    Database& d = db();
    QHash<QString, QVariant> targets;  // every supplier the file writes, by its name as the database compares names
    for (const QStringList& row : rows) {
        const QString key = cell(row, kNameCell).toCaseFolded();
        if (!targets.contains(key))
            targets.insert(key, d.scalar(QStringLiteral("SELECT id FROM Company WHERE Name = ? ORDER BY id LIMIT 1"),
                                         {cell(row, kNameCell)}));
    }
    // Code → the first two names that give it in the file, each with its first row.
    QHash<QString, QList<std::pair<QString, int>>> inFile;
    for (int r = 0; r < rows.size(); ++r) {
        const QString code = cell(rows[r], kCodeCell);
        if (holdsNoValue(code)) continue;
        QList<std::pair<QString, int>>& givers = inFile[code.toCaseFolded()];
        const QString name = cell(rows[r], kNameCell).toCaseFolded();
        if (givers.size() < 2 && (givers.isEmpty() || givers.first().first != name)) givers.append({name, r + 1});
    }
    Query holders = d.query(QStringLiteral("SELECT id, Name FROM Company WHERE Code = ? ORDER BY id"));
    QSet<QString> added;
    for (int r = 0; r < rows.size(); ++r) {
        const QString name = cell(rows[r], kNameCell).toCaseFolded();
        // Only the first row of a new name adds the supplier; the later ones rewrite it.
        if (!targets.value(name).isNull() || added.contains(name)) continue;
        added.insert(name);
        const QString code = cell(rows[r], kCodeCell);
        if (holdsNoValue(code)) continue;
        for (const auto& [giver, row] : inFile.value(code.toCaseFolded()))
            if (giver != name)
                return downloadedLineText(r + 1, code, captionOfCell(kCodeCell)) +
                       QStringLiteral(" وقد ورد لمورد آخر في السطر %1 من القائمة نفسها").arg(row) + downloadFixedThereText();
        holders.bind(1, code);
        while (holders.next()) {
            // A supplier the file rewrites takes the file's code; its own is checked there.
            const QVariant rewritten = targets.value(holders.toText(1).toCaseFolded());
            if (!rewritten.isNull() && rewritten.toLongLong() == holders.toInt(0)) continue;
            return downloadedLineText(r + 1, code, captionOfCell(kCodeCell)) +
                   QStringLiteral(" وهو كود المورد %1 هنا").arg(isolated(holders.toText(1))) + downloadFixedThereText();
        }
    }
    return QString();
}

}  // namespace

ExchangeMergeResult mergeDownloadedSuppliers(const QList<QStringList>& rows) {
    ExchangeMergeResult result;
    const QStringList& columns = SupplierStore::columns();
    // Every row is checked before the first write.
    for (int r = 0; r < rows.size(); ++r) {
        result.error = rowRefusal(rows[r], r + 1);
        if (!result.error.isEmpty()) return result;
    }
    result.error = codeRefusal(rows);
    if (!result.error.isEmpty()) return result;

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
                const int index = kFirstCell + c;
                values.push_back(index >= kSideCell ? numberValue(text, index) : QVariant(text));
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
