#include "catalogue/CatalogueExchange.h"

#include <QHash>
#include <cmath>

#include "core/Amount.h"
#include "core/DownloadCells.h"
#include "database/FailureTexts.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "core/WebExchange.h"

namespace tirvex {

namespace {

// Download grid column → Products column, what the column holds, and its caption as the product
// form shows it (the columns the form does not show are named by what they hold). An amount is one
// the product form's boxes take: counted stock, discount, prices and order limit; the stock may also
// stand below zero, as a sale may leave it.
enum class Kind { Text, Whole, Flag, Amount, Stock };
struct MergeColumn {
    int cell;
    const char* column;
    Kind kind;
    const char16_t* caption;
};
constexpr MergeColumn kColumns[] = {
    {2, "Group_id", Kind::Whole, u"المجموعة"},
    {3, "Product", Kind::Text, u"الصنف"},
    {4, "Available", Kind::Stock, u"الكمية المتاحة بصالة المبيعات"},
    {5, "ExactQ", Kind::Amount, u"الكمية الفعلية بالمخزن بعد الجرد"},
    {6, "Buying_Value", Kind::Amount, u"سعر الشراء"},
    {7, "Selling_Value", Kind::Amount, u"سعر البيع"},
    {8, "ReAmount", Kind::Amount, u"الخصم الممكن للصنف"},
    {9, "Manuf_id", Kind::Whole, u"المورد"},
    {10, "BarCode", Kind::Text, u"بار كــود"},
    {11, "ExpChk", Kind::Flag, u"يضاف له القيمة المضافة عند البيع"},
    {12, "ExpDate", Kind::Text, u"تاريخ الانتاج"},
    {13, "ExpDateNo", Kind::Whole, u"رقم تاريخ الانتاج"},
    {14, "LastSold", Kind::Text, u"تاريخ آخر بيع"},
    {15, "LastSoldNo", Kind::Whole, u"رقم تاريخ آخر بيع"},
    {16, "OrderLimit", Kind::Amount, u"حد الطلب"},
    {17, "schk", Kind::Flag, u"خدمي"},
};
constexpr int kGroupCell = 2;
constexpr int kNameCell = 3;
constexpr int kStockCell = 4;
constexpr int kBuyingCell = 6;
constexpr int kSellingCell = 7;
constexpr int kMakerCell = 9;
constexpr int kBarcodeCell = 10;
constexpr int kLastSoldCell = 14;

const MergeColumn& columnOf(int cell) {
    for (const MergeColumn& c : kColumns)
        if (c.cell == cell) return c;
    return kColumns[0];
}
QString captionOf(int cell) { return QString::fromUtf16(columnOf(cell).caption); }

QVariant cellValue(const QString& text, Kind kind) {
    if (text.isEmpty()) return QVariant();
    switch (kind) {
    case Kind::Text: return text;
    case Kind::Whole:
    case Kind::Flag: return downloadedWholeNumber(text).value_or(0);
    case Kind::Amount: return downloadedAmount(text).value_or(0);
    case Kind::Stock: return downloadedSignedAmount(text).value_or(0);
    }
    return QVariant();
}

QString cell(const QStringList& row, int index) { return index < row.size() ? row[index] : QString(); }

// The first product of the name; null when there is none.
QVariant productIdByName(const QString& name) {
    return db().scalar(QStringLiteral("SELECT id FROM Products WHERE Product = ? ORDER BY id LIMIT 1"), {name});
}

QString lineText(int row, const QString& value, int cell) { return downloadedLineText(row, value, captionOf(cell)); }

QString valueRefusedText(int row, const QString& value, int cell) {
    return downloadedValueRefusedText(row, value, captionOf(cell));
}

QString controlCharacterText(int row, int cell) {
    return downloadedControlCharacterText(row, captionOf(cell), QStringLiteral("الأصناف"));
}

QString groupMissingText(int row, const QString& group) {
    return lineText(row, group, kGroupCell) +
           QStringLiteral(" ولا مجموعة بهذا الرقم في مجموعات الأصناف هنا، أضف المجموعة أو صحح الصنف في الجهاز الآخر ثم أعد التنزيل");
}

QString makerMissingText(int row, const QString& maker) {
    return lineText(row, maker, kMakerCell) +
           QStringLiteral(" ولا مورد بهذا الرقم هنا، أضف المورد أو صحح الصنف في الجهاز الآخر ثم أعد التنزيل");
}

QString barcodeHeldText(int row, const QString& barcode, const QString& holder) {
    return lineText(row, barcode, kBarcodeCell) + QStringLiteral(" وهو باركود الصنف %1 هنا").arg(isolated(holder)) + downloadFixedThereText();
}

QString barcodeTwiceText(int row, const QString& barcode, int first) {
    return lineText(row, barcode, kBarcodeCell) +
           QStringLiteral(" وقد ورد لصنف آخر في السطر %1 من القائمة نفسها").arg(first) + downloadFixedThereText();
}

QString unitsAboveStockText(int row, const QString& stock, qint64 units) {
    return lineText(row, stock, kStockCell) +
           QStringLiteral(" وفي الصالة %1 قطعة بأرقام مسلسلة من هذا الصنف، فلا ينزل رصيده عنها؛ صحح الرصيد في الجهاز "
                          "الآخر ثم أعد التنزيل")
               .arg(units);
}

// Why the row's cells cannot be merged, as the product form would refuse them; empty when they can.
QString cellRefusal(const QStringList& row, int number, Query& groupFound, Query& makerFound) {
    if (cell(row, kNameCell).trimmed().isEmpty()) return downloadedRowWithoutNameText(number);
    for (const MergeColumn& c : kColumns) {
        const QString text = cell(row, c.cell);
        if (hasControlCharacter(text)) return controlCharacterText(number, c.cell);
        if (text.isEmpty() || c.kind == Kind::Text) continue;
        bool fits = false;
        switch (c.kind) {
        case Kind::Text: break;
        case Kind::Whole: fits = downloadedWholeNumber(text).has_value(); break;
        case Kind::Flag: fits = isDownloadedFlag(text); break;
        case Kind::Amount: fits = downloadedAmount(text).has_value(); break;
        case Kind::Stock: fits = downloadedSignedAmount(text).has_value(); break;
        }
        if (!fits) return valueRefusedText(number, text, c.cell);
    }
    // The stock is valued at its prices in the reports: a stock whose value the currency cannot
    // hold is no stock a shop keeps.
    const double stock = cellValue(cell(row, kStockCell), Kind::Stock).toDouble();
    for (int price : {kBuyingCell, kSellingCell})
        if (!InCurrencyRange(stock * cellValue(cell(row, price), Kind::Amount).toDouble()))
            return valueRefusedText(number, cell(row, kStockCell), kStockCell);
    // A product belongs to a group of this shop, as the product form asks, and to a supplier (or a
    // maker, as the quick item form stores) of this shop, or to none.
    const QString group = cell(row, kGroupCell);
    const qint64 groupId = downloadedWholeNumber(group).value_or(0);
    groupFound.bind(1, groupId);
    if (groupId <= 0 || !groupFound.next()) return groupMissingText(number, group);
    const qint64 makerId = downloadedWholeNumber(cell(row, kMakerCell)).value_or(0);
    if (makerId != 0) {
        makerFound.bind(1, makerId);
        if (!makerFound.next()) return makerMissingText(number, cell(row, kMakerCell));
    }
    return QString();
}

// What the file does to the shop's barcodes and numbered units: refused when a row's barcode is
// another product's, here or in the file, or when a product's stock would fall below the numbered
// units the register holds for it in the hall. Empty when the file may be merged.
QString catalogueRefusal(const QList<QStringList>& rows) {
    // Every product the file writes, by its name as the database compares names.
    QHash<QString, QVariant> targets;
    for (const QStringList& row : rows) {
        const QString key = cell(row, kNameCell).toCaseFolded();
        if (!targets.contains(key)) targets.insert(key, productIdByName(cell(row, kNameCell)));
    }
    QHash<QString, std::pair<QString, int>> inFile;  // barcode → the product's name and the row that first gave it
    Query holders = db().query(QStringLiteral("SELECT id, Product FROM Products WHERE BarCode = ? ORDER BY id"));
    Query units = db().query(QStringLiteral("SELECT count(*) FROM Serial_Table WHERE product_id = ? AND PicStatus = 0 "
                                            "AND BranchID = 0 AND serial <> ''"));
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList& row = rows[r];
        const QString name = cell(row, kNameCell).toCaseFolded();
        const QVariant target = targets.value(name);
        const QString barcode = cell(row, kBarcodeCell);
        // An empty cell is no barcode: the file carries an empty and a missing one alike.
        if (!barcode.isEmpty()) {
            const QString key = barcode.toCaseFolded();
            const auto first = inFile.constFind(key);
            if (first != inFile.constEnd() && first->first != name) return barcodeTwiceText(r + 1, barcode, first->second);
            if (first == inFile.constEnd()) inFile.insert(key, {name, r + 1});
            holders.bind(1, barcode);
            while (holders.next()) {
                // A product the file itself writes takes the file's barcode; its own is checked there.
                if (!target.isNull() && holders.toInt(0) == target.toLongLong()) continue;
                if (targets.contains(holders.toText(1).toCaseFolded())) continue;
                return barcodeHeldText(r + 1, barcode, holders.toText(1));
            }
        }
        if (!target.isNull()) {
            units.bind(1, target.toLongLong());
            const qint64 numbered = units.next() ? units.toInt(0) : 0;
            const double stock = cellValue(cell(row, kStockCell), Kind::Stock).toDouble();
            if (numbered > 0 && double(numbered) > std::ceil(stock))
                return unitsAboveStockText(r + 1, cell(row, kStockCell), numbered);
        }
    }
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
        Query makerFound = db().query(
            QStringLiteral("SELECT 1 FROM Company WHERE id = ?1 UNION ALL SELECT 1 FROM Manuf WHERE id = ?1"));
        for (int r = 0; r < rows.size(); ++r) {
            result.error = cellRefusal(rows[r], r + 1, groupFound, makerFound);
            if (!result.error.isEmpty()) return result;
        }
        result.error = catalogueRefusal(rows);
        if (!result.error.isEmpty()) return result;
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
