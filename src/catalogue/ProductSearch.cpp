#include "catalogue/ProductSearch.h"

#include <QStringList>
#include <algorithm>

#include "core/Amount.h"
#include "core/Database.h"

namespace tirvex {

QString plainText(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return QString();
    switch (value.metaType().id()) {
    case QMetaType::Double: return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::LongLong: return QString::number(value.toLongLong());
    default: return value.toString();
    }
}

QString plainNumberText(Currency amount) {
    QString text = amount.toPlainText();
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
    return text == u"-0" ? QStringLiteral("0") : text;
}

double leadingNumber(const QString& text) {
    // The number stops at the first comma; ParseAmount would drop commas and read on.
    const qsizetype comma = text.indexOf(u',');
    return ParseAmount(comma < 0 ? text : text.left(comma));
}

QString FoundProduct::cell(int column) const {
    switch (column) {
    case 0: return plainText(name);
    case 1: return plainText(available);
    case 2: return plainText(buying);
    case 3: return plainText(selling);
    case 4: return plainText(barcode);
    default: return QString();
    }
}

namespace {

// The engine's order of stored values: null, then numbers by value, then texts, then blobs.
int storageRank(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return 0;
    switch (v.metaType().id()) {
    case QMetaType::LongLong:
    case QMetaType::Double: return 1;
    case QMetaType::QByteArray: return 3;
    default: return 2;
    }
}

}  // namespace

int compareAsStored(const QVariant& a, const QVariant& b) {
    const int ra = storageRank(a), rb = storageRank(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    switch (ra) {
    case 1: {
        if (a.metaType().id() == QMetaType::LongLong && b.metaType().id() == QMetaType::LongLong)
            return a.toLongLong() < b.toLongLong() ? -1 : (a.toLongLong() > b.toLongLong() ? 1 : 0);
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case 2: {
        const int c = a.toString().toUtf8().compare(b.toString().toUtf8());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case 3: {
        const int c = a.toByteArray().compare(b.toByteArray());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    default: return 0;
    }
}

std::vector<FoundProduct> searchProducts(Database& db, const SearchCriteria& criteria) {
    // The statement is made of fixed texts only; every value is bound.
    QStringList conditions;
    std::vector<QVariant> values;
    if (!criteria.text.isEmpty() && criteria.field != SearchField::None) {
        conditions << (criteria.field == SearchField::Name ? QStringLiteral("Product LIKE ?")
                                                           : QStringLiteral("BarCode LIKE ?"));
        values.emplace_back(criteria.text + u'%');
    }
    if (criteria.supplierId) {
        conditions << QStringLiteral("Manuf_id = ?");
        values.emplace_back(*criteria.supplierId);
    }
    if (criteria.groupId) {
        conditions << QStringLiteral("Group_id = ?");
        values.emplace_back(*criteria.groupId);
    }
    if (criteria.stockLimit) {
        conditions << QStringLiteral("Available <= ?");
        values.emplace_back(*criteria.stockLimit);
    }
    QString sql = QStringLiteral(
        "SELECT id, Group_id, Product, Available, Buying_Value, Selling_Value, BarCode FROM Products");
    if (!conditions.isEmpty()) sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    // Read in name order, which the list index gives without sorting; the group and stock orders
    // are sorted here, because the engine's sorter spills a whole catalogue to encrypted temp files.
    sql += QStringLiteral(" ORDER BY Product");

    Query q = db.query(sql);
    q.bindAll(values);
    std::vector<FoundProduct> rows;
    // At most every product: reserving spares the copies of a growing list of the whole catalogue.
    rows.reserve(size_t(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Products")).toLongLong()));
    while (q.next()) {
        FoundProduct p;
        p.id = q.toInt(0);
        p.groupId = q.value(1);
        p.name = q.value(2);
        p.available = q.value(3);
        p.buying = q.value(4);
        p.selling = q.value(5);
        p.barcode = q.value(6);
        rows.push_back(std::move(p));
    }
    if (criteria.sort != SearchSort::Name) {
        const bool byGroup = criteria.sort == SearchSort::Group;
        // Sorts positions by a key read once, then moves each row once: rows are too big to
        // shuffle through a merge sort.
        struct Key {
            int rank;
            double number;
            size_t row;
        };
        std::vector<Key> keys(rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            const QVariant& v = byGroup ? rows[i].groupId : rows[i].available;
            const int rank = storageRank(v);
            keys[i] = {rank, rank == 1 ? v.toDouble() : 0.0, i};
        }
        const auto value = [&](const Key& k) -> const QVariant& {
            return byGroup ? rows[k.row].groupId : rows[k.row].available;
        };
        std::stable_sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
            if (a.rank != b.rank) return a.rank < b.rank;
            if (a.rank == 1) return a.number < b.number;
            return a.rank > 1 && compareAsStored(value(a), value(b)) < 0;
        });
        std::vector<FoundProduct> sorted;
        sorted.reserve(rows.size());
        for (const Key& k : keys) sorted.push_back(std::move(rows[k.row]));
        rows = std::move(sorted);
    }
    return rows;
}

namespace {

// What a cell counts in the totals: an empty cell 0, a number its value, a text what it begins with.
double cellValue(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return 0;
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::LongLong: return v.toDouble();
    default: return ParseAmount(v.toString());
    }
}

}  // namespace

SearchTotals totalsOf(const std::vector<FoundProduct>& rows) {
    SearchTotals t;
    for (const FoundProduct& p : rows) {
        const double q = cellValue(p.available);
        t.quantity += Currency::fromDouble(q);
        t.buying += Currency::fromDouble(cellValue(p.buying) * q);
        t.selling += Currency::fromDouble(cellValue(p.selling) * q);
    }
    return t;
}

}  // namespace tirvex
