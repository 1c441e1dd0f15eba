/*
 * Searches the product table and holds the result in a compact list that can be shown, sorted and
 * totalled. searchProducts builds the statement from the criteria, binds its values, copies each
 * row into the list and then sorts by group or stock if asked. A cell is a kind plus a 64-bit
 * payload: the number's own bits, or an offset into one shared text store, so rows can be moved
 * freely while the store stays put. The value helpers at the top give the same plain text and
 * ordering for loose QVariants.
 */
#include "catalogue/ProductSearch.h"

#include <QStringList>
#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>


#include "core/Amount.h"
#include "database/BoundValue.h"
#include "database/Database.h"

namespace tirvex {

// Fifteen digits hide the binary noise of a double: 0.30000000000000004 comes out as "0.3".
QString plainText(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return QString();
    switch (value.metaType().id()) {
    case QMetaType::Double: return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::LongLong: return QString::number(value.toLongLong());
    default: return value.toString();
    }
}

// Trims a decimal text from its end: "39.5000" becomes "39.5", and "39.0000" becomes "39." and
// then "39". This counts on toPlainText writing a decimal point, as the loop would otherwise eat
// the zeros of a whole number such as "100". A "-0.0000" ends as "-0", which the last line turns
// into "0".
QString plainNumberText(Currency amount) {
    QString text = amount.toPlainText();
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
    return text == u"-0" ? QStringLiteral("0") : text;
}

double leadingNumber(const QString& text) {
    // The number stops at the first comma; ParseAmount would drop commas and read on.
    const qsizetype comma = text.indexOf(u',');
    // "1,250" is cut to "1" and so gives 1; a text without a comma is passed on whole.
    return ParseAmount(comma < 0 ? text : text.left(comma));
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

// The rank decides first, so a null comes before any number and a number before any text; only
// values of equal rank are compared by content. Returns -1, 0 or 1.
int compareAsStored(const QVariant& a, const QVariant& b) {
    const int ra = storageRank(a), rb = storageRank(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    switch (ra) {
    case 1: {
        // Two integers are compared as integers, because a double can't tell neighbours beyond
        // 2^53 apart.
        if (a.metaType().id() == QMetaType::LongLong && b.metaType().id() == QMetaType::LongLong)
            return a.toLongLong() < b.toLongLong() ? -1 : (a.toLongLong() > b.toLongLong() ? 1 : 0);
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case 2: {
        // Compared as UTF-8 bytes: QString's own comparison goes by UTF-16 units, which orders
        // characters outside the basic plane differently.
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

// ---- the compact list ---------------------------------------------------------------------

namespace {

// The argument is the numeric value of ProductList::Kind (Null 0, Integer 1, Real 2, Text 3, Blob
// 4), so a change in that enum's order needs the same change in this table. Integer and Real share
// rank 1 and are therefore compared by value.
int rankOf(quint8 kind) {
    // Null, numbers, texts, blobs: the engine's order of stored values.
    static constexpr int ranks[] = {0, 1, 1, 2, 3};
    return ranks[kind];
}

template <typename T>
int threeWay(T a, T b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

}  // namespace

// Rows and texts must be cleared together, since the payload of a text cell is an offset into
// texts_.
void ProductList::clear() {
    rows_.clear();
    texts_.clear();
}

qint64 ProductList::integer(const Row& r, int c) { return qint64(r.payload[c]); }

double ProductList::real(const Row& r, int c) { return std::bit_cast<double>(r.payload[c]); }

// The length is copied out with memcpy because an entry can start at any offset, aligned or not.
// The view points into texts_, so it must not be kept across a call that stores another text.
std::string_view ProductList::text(const Row& r, int c) const {
    quint32 length = 0;
    const char* at = texts_.data() + r.payload[c];
    std::memcpy(&length, at, sizeof length);
    return {at + sizeof length, length};
}

// Writes the length and then the bytes. With texts_ at 10 bytes, "abc" returns offset 10, takes
// bytes 10 to 13 for its length and 14 to 16 for its letters, and the next entry starts at 17.
quint64 ProductList::storeText(const char* data, quint32 length) {
    const quint64 offset = texts_.size();
    texts_.append(reinterpret_cast<const char*>(&length), sizeof length);
    if (length > 0) texts_.append(data, length);  // an empty blob comes as a null pointer
    return offset;
}

// Storing a text or blob always appends to texts_, even when the cell already had one; the old
// bytes stay there, no longer referred to, until clear().
void ProductList::setCell(Row& r, int c, const QVariant& value) {
    switch (boundKindOf(value)) {
    case BoundKind::Null:
        r.kinds[c] = Kind::Null;
        r.payload[c] = 0;
        return;
    case BoundKind::Integer:
        r.kinds[c] = Kind::Integer;
        // A negative number survives the unsigned payload: integer() casts the same 64 bits back.
        r.payload[c] = quint64(value.toLongLong());
        return;
    case BoundKind::Real:
        r.kinds[c] = Kind::Real;
        r.payload[c] = std::bit_cast<quint64>(value.toDouble());
        return;
    case BoundKind::Bytes: {
        const QByteArray bytes = value.toByteArray();
        r.kinds[c] = Kind::Blob;
        r.payload[c] = storeText(bytes.constData(), quint32(bytes.size()));
        return;
    }
    case BoundKind::Text: {
        const QByteArray bytes = value.toString().toUtf8();
        r.kinds[c] = Kind::Text;
        r.payload[c] = storeText(bytes.constData(), quint32(bytes.size()));
        return;
    }
    }
}

QVariant ProductList::value(size_t row, int column) const {
    const Row& r = rows_[row];
    switch (r.kinds[column]) {
    case Kind::Null: return QVariant();
    case Kind::Integer: return QVariant(integer(r, column));
    case Kind::Real: return QVariant(real(r, column));
    case Kind::Text: {
        const std::string_view t = text(r, column);
        return QVariant(QString::fromUtf8(t.data(), qsizetype(t.size())));
    }
    case Kind::Blob: {
        const std::string_view t = text(r, column);
        return QVariant(QByteArray(t.data(), qsizetype(t.size())));
    }
    }
    return QVariant();
}

// Unlike value(), which keeps the stored kind, this gives text for display: a null becomes an
// empty string and a blob's bytes are read as UTF-8.
QString ProductList::cell(size_t row, int column) const {
    const Row& r = rows_[row];
    switch (r.kinds[column]) {
    case Kind::Null: return QString();
    case Kind::Integer: return QString::number(integer(r, column));
    case Kind::Real: return QString::number(real(r, column), 'g', 15);
    case Kind::Text:
    case Kind::Blob: {
        const std::string_view t = text(r, column);
        return QString::fromUtf8(t.data(), qsizetype(t.size()));
    }
    }
    return QString();
}

double ProductList::amount(size_t row, int column) const {
    const Row& r = rows_[row];
    switch (r.kinds[column]) {
    case Kind::Null: return 0;
    case Kind::Integer: return double(integer(r, column));
    case Kind::Real: return real(r, column);
    // A cell typed over in the grid is stored as text, so its amount is parsed again here each
    // time.
    default: return ParseAmount(cell(row, column));
    }
}

// The row is added first, with id 0 and null cells, because replace() writes into a row that
// already exists.
void ProductList::append(const FoundProduct& product) {
    rows_.emplace_back();
    replace(rows_.size() - 1, product);
}

void ProductList::replace(size_t row, const FoundProduct& product) {
    Row& r = rows_[row];
    r.id = product.id;
    setCell(r, Name, product.name);
    setCell(r, Available, product.available);
    setCell(r, Buying, product.buying);
    setCell(r, Selling, product.selling);
    setCell(r, Barcode, product.barcode);
    setCell(r, GroupId, product.groupId);
}

void ProductList::setValue(size_t row, int column, const QVariant& value) { setCell(rows_[row], column, value); }

void ProductList::appendRow(const Query& query) {
    // Columns: id, then the list's columns in their enum order. The caller holds the connection, so
    // the values are read without taking it again for each one.
    Row& r = rows_.emplace_back();
    // Column 0 of the query is the id, so list column c is read from query column c + 1. The
    // SELECT in searchStatement has to keep the order of the Column enum. The reference r stays
    // valid throughout, as storing texts grows texts_ and not rows_.
    r.id = query.cell(0).toInt();
    for (int c = 0; c < ColumnCount; ++c) {
        const Query::Cell v = query.cell(c + 1);
        switch (v.kind()) {
        case Query::Cell::Kind::Integer:
            r.kinds[c] = Kind::Integer;
            r.payload[c] = quint64(v.toInt());
            break;
        case Query::Cell::Kind::Real:
            r.kinds[c] = Kind::Real;
            r.payload[c] = std::bit_cast<quint64>(v.toDouble());
            break;
        case Query::Cell::Kind::Text: {
            const QByteArrayView text = v.textView();
            r.kinds[c] = Kind::Text;
            r.payload[c] = storeText(text.data(), quint32(text.size()));
            break;
        }
        case Query::Cell::Kind::Blob: {
            const QByteArrayView bytes = v.blobView();
            r.kinds[c] = Kind::Blob;
            r.payload[c] = storeText(bytes.data(), quint32(bytes.size()));
            break;
        }
        default:
            r.kinds[c] = Kind::Null;
            r.payload[c] = 0;
            break;
        }
    }
}

int ProductList::compareCells(const Row& a, const Row& b, int column) const {
    const quint8 ka = quint8(a.kinds[column]), kb = quint8(b.kinds[column]);
    const int ra = rankOf(ka), rb = rankOf(kb);
    if (ra != rb) return threeWay(ra, rb);
    switch (ra) {
    case 1:
        if (a.kinds[column] == Kind::Integer && b.kinds[column] == Kind::Integer)
            return threeWay(integer(a, column), integer(b, column));
        // When just one side is an integer, or neither is, both are compared as doubles: 2 sorts
        // before 2.5.
        return threeWay(a.kinds[column] == Kind::Integer ? double(integer(a, column)) : real(a, column),
                        b.kinds[column] == Kind::Integer ? double(integer(b, column)) : real(b, column));
    case 2:
    // string_view compares bytes as unsigned, which for UTF-8 is code point order; threeWay brings
    // the result down to -1, 0 or 1.
    case 3: return threeWay(text(a, column).compare(text(b, column)), 0);
    default: return 0;
    }
}

// Sorts small keys instead of whole rows, then copies the rows out in key order. For the stocks 5,
// null, 2, 5 the keys end in the row order 1, 2, 0, 3: the null first, then 2, then both fives as
// they stood.
void ProductList::sortBy(int column) {
    keys_.resize(rows_.size());
    for (size_t i = 0; i < rows_.size(); ++i) {
        const Row& r = rows_[i];
        const int rank = rankOf(quint8(r.kinds[column]));
        const double number =
            r.kinds[column] == Kind::Integer ? double(integer(r, column)) : (rank == 1 ? real(r, column) : 0.0);
        keys_[i] = {rank, number, quint32(i)};
    }
    // The row's position breaks ties, so the order read (by name) stays within equal values.
    std::sort(keys_.begin(), keys_.end(), [&](const SortKey& a, const SortKey& b) {
        if (a.rank != b.rank) return a.rank < b.rank;
        if (a.rank == 1 && a.number != b.number) return a.number < b.number;
        // Texts and blobs have no number in their key, so they are compared in the rows
        // themselves. Nulls skip both tests and fall through to the row position.
        if (a.rank > 1) {
            const int c = compareCells(rows_[a.row], rows_[b.row], column);
            if (c != 0) return c < 0;
        }
        return a.row < b.row;
    });
    sorted_.resize(rows_.size());
    for (size_t i = 0; i < keys_.size(); ++i) sorted_[i] = rows_[keys_[i].row];
    // After the swap sorted_ holds the old rows, whose storage the next sort uses again. Text
    // offsets travel with their rows, so texts_ needs no change.
    rows_.swap(sorted_);
}

// ---- the search ---------------------------------------------------------------------------

QString searchStatement(const SearchCriteria& criteria, std::vector<QVariant>* values) {
    // The statement is made of fixed texts only; every value is bound.
    QStringList conditions;
    // Each condition and its value are added in the same step, so the values stand in the order of
    // the question marks. A name "ab" with group 7 gives "Product LIKE ? AND Group_id = ?" with
    // "ab%" and 7.
    std::vector<QVariant> bound;
    if (!criteria.text.isEmpty() && criteria.field != SearchField::None) {
        conditions << (criteria.field == SearchField::Name ? QStringLiteral("Product LIKE ?")
                                                           : QStringLiteral("BarCode LIKE ?"));
        bound.emplace_back(criteria.text + u'%');
    }
    if (criteria.supplierId) {
        conditions << QStringLiteral("Manuf_id = ?");
        bound.emplace_back(*criteria.supplierId);
    }
    if (criteria.groupId) {
        conditions << QStringLiteral("Group_id = ?");
        bound.emplace_back(*criteria.groupId);
    }
    // A product whose stock is null is left out when a limit is set, since comparing null with a
    // number isn't true in SQL.
    if (criteria.stockLimit) {
        conditions << QStringLiteral("Available <= ?");
        bound.emplace_back(*criteria.stockLimit);
    }
    QString sql = QStringLiteral(
        "SELECT id, Product, Available, Buying_Value, Selling_Value, BarCode, Group_id FROM Products");
    if (!conditions.isEmpty()) sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    // Read in name order, which the list index gives without sorting; the group and stock orders
    // are sorted here, because the engine's sorter spills a whole catalogue to encrypted temp files.
    // A barcode prefix is found through the barcode index, its few rows sorted by the engine.
    sql += QStringLiteral(" ORDER BY Product");
    if (values) *values = std::move(bound);
    return sql;
}

// An empty result leaves the list empty. The name order needs no sort of its own, because the
// statement already delivers it.
void searchProducts(Database& db, const SearchCriteria& criteria, ProductList& rows) {
    rows.clear();
    std::vector<QVariant> values;
    const QString sql = searchStatement(criteria, &values);
    // Read straight from the engine into the compact list: no value is wrapped on the way.
    Query query = db.query(sql);
    query.bindAll(values);
    {
        // One hold of the connection for the whole read, rather than one per value.
        const ConnectionLock lock(db);
        while (query.next()) rows.appendRow(query);
    }
    // Sorts by the group's id, not its name; the products of one group stay in name order. The
    // connection is released before the sorting starts.
    if (criteria.sort == SearchSort::Group) rows.sortBy(ProductList::GroupId);
    if (criteria.sort == SearchSort::Stock) rows.sortBy(ProductList::Available);
}

// Each product's value is turned into Currency before it is added, so the running sums are not
// kept in doubles. A stock of 3 bought at 2.5 and sold at 4 adds 3, 7.5 and 12. A null stock or
// price counts as 0.
SearchTotals totalsOf(const ProductList& rows) {
    SearchTotals t;
    for (size_t i = 0; i < rows.size(); ++i) {
        const double q = rows.amount(i, ProductList::Available);
        t.quantity += Currency::fromDouble(q);
        t.buying += Currency::fromDouble(rows.amount(i, ProductList::Buying) * q);
        t.selling += Currency::fromDouble(rows.amount(i, ProductList::Selling) * q);
    }
    return t;
}

}  // namespace tirvex
