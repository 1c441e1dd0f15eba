/*
 * Fetches the product lines of one sale or sales return by document id. The document is looked up
 * first, so the caller can tell one that is gone (no value) from one without lines (an empty
 * list). Quantities and prices stay as stored until PlainNumberText turns them into text.
 */
#include "statements/CombinedLines.h"

#include "database/Database.h"
#include "core/Guarded.h"

namespace tirvex {

namespace {

std::optional<std::vector<DocumentLine>> readLines(Database& db, bool sale, qint64 id) {
    // Only fixed table and key names enter the SQL text; the id is bound.
    Query q = db.query(QStringLiteral("SELECT p.Product, l.Amount, l.Price, l.TotalSum FROM %1 AS l "
                                      "JOIN Products AS p ON p.id = l.Component_id WHERE l.%2 = ? ORDER BY l.rowid")
                           .arg(sale ? QStringLiteral("Components") : QStringLiteral("ReSComp_in_data"),
                                sale ? QStringLiteral("SellComputer_id") : QStringLiteral("Comp_in_id")));
    q.bind(1, id);
    std::vector<DocumentLine> lines;
    while (q.next()) {
        DocumentLine& l = lines.emplace_back();
        l.product = q.isNull(0) ? QString() : q.toText(0);
        l.amount = q.isNull(1) ? QVariant() : q.value(1);
        l.price = q.isNull(2) ? QVariant() : q.value(2);
        l.totalSum = q.isNull(3) ? QVariant() : q.value(3);
    }
    return lines;
}

}  // namespace

std::optional<std::vector<DocumentLine>> ReadDocumentLines(Database& db, LinesDocument document, qint64 id) {
    const bool sale = document == LinesDocument::Sale;
    Query head = db.query(sale ? QStringLiteral("SELECT id FROM Sell_Computer WHERE id = ?")
                               : QStringLiteral("SELECT id FROM ReSComp_in WHERE id = ?"));
    head.bind(1, id);
    if (!head.next()) return std::nullopt;
    // A failing read of the lines shows no panel and no message, as a document without lines.
    return quietly([&] { return readLines(db, sale, id); }).value_or(std::vector<DocumentLine>());
}

QString PlainNumberText(const QVariant& value) {
    if (value.isNull()) return QString();
    bool number = false;
    const double v = value.toDouble(&number);
    // Fifteen significant digits hide binary remainders: 0.1 + 0.2 reads "0.3" and 2.0 reads "2".
    // Text that is no number is returned unchanged.
    return number ? QString::number(v, 'g', 15) : value.toString();
}

}  // namespace tirvex
