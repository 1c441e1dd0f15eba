#pragma once

#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

#include "core/Currency.h"

namespace tirvex {

class Database;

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

// One listed product with its values as stored (a null stays null).
struct FoundProduct {
    qint64 id = 0;
    QVariant groupId, name, available, buying, selling, barcode;

    // The grid's cell text of column 0..4.
    QString cell(int column) const;
};

struct SearchTotals {
    Currency quantity;  // the hall stock of the listed products
    Currency buying;    // stock at buying price
    Currency selling;   // stock at selling price
};

std::vector<FoundProduct> searchProducts(Database& db, const SearchCriteria& criteria);
SearchTotals totalsOf(const std::vector<FoundProduct>& rows);

// Orders two stored values as the engine's ORDER BY does: null, numbers, texts, blobs.
int compareAsStored(const QVariant& a, const QVariant& b);
// A stored value as plain text: no grouping, no fixed decimals, up to 15 significant digits.
QString plainText(const QVariant& value);
// A total as plain text: "39", "-2.5".
QString plainNumberText(Currency amount);
// The number a text begins with ("3abc" gives 3, "abc" gives 0, "-2" gives -2).
double leadingNumber(const QString& text);

}  // namespace tirvex
