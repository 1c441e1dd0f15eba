#pragma once

#include <QString>
#include <QVariant>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Currency.h"

namespace tirvex {

class Database;
class Query;

enum class SearchField { None, Name, Barcode };
enum class SearchSort { Name, Group, Stock };

// The product list's filters; an absent filter adds no condition.
struct SearchCriteria {
    SearchField field = SearchField::Name;
    QString text;  // prefix of the field, as typed; empty = no condition
    std::optional<qint64> supplierId;
    std::optional<qint64> groupId;
    std::optional<double> stockLimit;  // products at or under it
    SearchSort sort = SearchSort::Name;
};

// One product with its listed values as stored (a null stays null).
struct FoundProduct {
    qint64 id = 0;
    QVariant groupId, name, available, buying, selling, barcode;
};

// The listed products, kept compact: numbers in place, texts as UTF-8 in one store, so a list of
// the whole catalogue costs a few bytes a row and no allocation per row. Clearing keeps the
// storage for the next search. Values keep their stored kind (null, number, text).
class ProductList {
public:
    // The grid's five cells, then the group id the group sort reads.
    enum Column { Name, Available, Buying, Selling, Barcode, GroupId, ColumnCount };

    size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    void clear();

    qint64 id(size_t row) const { return rows_[row].id; }
    // A cell as plain text: no grouping, no fixed decimals, up to 15 significant digits.
    QString cell(size_t row, int column) const;
    QVariant value(size_t row, int column) const;
    // What the totals count: an empty cell 0, a number its value, a text the number it begins with.
    double amount(size_t row, int column) const;

    void append(const FoundProduct& product);
    void replace(size_t row, const FoundProduct& product);
    void setValue(size_t row, int column, const QVariant& value);

private:
    friend void searchProducts(Database& db, const SearchCriteria& criteria, ProductList& rows);
    enum class Kind : quint8 { Null, Integer, Real, Text, Blob };
    // A text's payload is the offset of its length and bytes in the store.
    struct Row {
        qint64 id = 0;
        quint64 payload[ColumnCount] = {};
        Kind kinds[ColumnCount] = {};
    };

    static qint64 integer(const Row& r, int c);
    static double real(const Row& r, int c);
    std::string_view text(const Row& r, int c) const;
    quint64 storeText(const char* data, quint32 length);
    void setCell(Row& r, int c, const QVariant& value);
    int compareCells(const Row& a, const Row& b, int column) const;
    // Reorders the rows by one column as the engine's ORDER BY would; ties keep their order.
    void sortBy(int column);

    void appendRow(const Query& query);

    std::vector<Row> rows_;
    std::string texts_;
    // The sort's scratch, kept with the rest.
    struct SortKey {
        int rank;
        double number;
        quint32 row;
    };
    std::vector<SortKey> keys_;
    std::vector<Row> sorted_;
};

struct SearchTotals {
    Currency quantity;  // the hall stock of the listed products
    Currency buying;    // stock at buying price
    Currency selling;   // stock at selling price
};

// The list's statement for the criteria, with the values it binds in their order.
QString searchStatement(const SearchCriteria& criteria, std::vector<QVariant>* values);
// Fills `rows` (cleared first, its storage reused) with the products the criteria select.
void searchProducts(Database& db, const SearchCriteria& criteria, ProductList& rows);
SearchTotals totalsOf(const ProductList& rows);

// Orders two stored values as the engine's ORDER BY does: null, numbers, texts, blobs.
int compareAsStored(const QVariant& a, const QVariant& b);
// A stored value as plain text: no grouping, no fixed decimals, up to 15 significant digits.
QString plainText(const QVariant& value);
// A total as plain text: "39", "-2.5".
QString plainNumberText(Currency amount);
// The number a text begins with ("3abc" gives 3, "abc" gives 0, "-2" gives -2).
double leadingNumber(const QString& text);

}  // namespace tirvex
