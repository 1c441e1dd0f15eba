#pragma once

#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace tirvex {

class Database;

// The documents whose lines the combined statement's lines panel shows.
enum class LinesDocument { Sale, SalesReturn };

// One line as the panel shows it: the product's name, quantity, unit price and line total as stored.
struct DocumentLine {
    QString product;
    QVariant amount, price, totalSum;
};

// The lines of the document of that id, in the order stored; a line whose product is gone is left
// out. Nothing when the document itself is gone (deleted since the statement was built).
std::optional<std::vector<DocumentLine>> ReadDocumentLines(Database& db, LinesDocument document, qint64 id);

// A stored number as the panel shows quantities and prices: plain, no grouping ("2", "10.5").
QString PlainNumberText(const QVariant& value);

}  // namespace tirvex
