/*
 * Reads stock held per store: BranchStockWorth sums its worth, and SearchBranchStock lists rows
 * for display. The search adds a condition to its SQL for each filter that is set and collects the
 * values beside it, so text and values must grow in step. LeadingBound is a separate helper that
 * reads a number from typed text.
 */
#include "stock/BranchStock.h"

#include <QDate>
#include <algorithm>

#include "database/Database.h"
#include "documents/LineMaths.h"
#include "parties/PrefixSearch.h"

namespace tirvex {

StockWorth BranchStockWorth(Database& db, qint64 store, qint64 group) {
    Query q = db.query(QStringLiteral(
        "SELECT COALESCE(s.Available, 0), COALESCE(p.Buying_Value, 0), COALESCE(p.Selling_Value, 0), COALESCE(p.ReAmount, 0) "
        "FROM SProducts AS s JOIN Products AS p ON p.id = s.Product WHERE (?1 = 0 OR s.BranchID = ?1) AND (?2 = 0 OR p.Group_id = ?2)"));
    // Each value is used twice in its condition: a 0 makes the first half true and so turns that
    // filter off.
    q.bindAll({store, group});
    return SumStockWorth(q);
}

double LeadingBound(const QString& text) {
    QString t = text;
    // Blanks go from the whole text, not just the ends, so "1 200" is read as "1200".
    t.remove(u' ');
    return LineMaths::leadingNumber(t);
}

std::vector<BranchStockRow> SearchBranchStock(Database& db, const BranchStockSearch& s) {
    QString sql = QStringLiteral(
        "SELECT p.Product, s.Available, b.Name, p.Selling_Value, g.Groupt, s.ExpChk, s.ExpDate, p.BarCode "
        "FROM SProducts AS s JOIN Products AS p ON p.id = s.Product LEFT JOIN Branches AS b ON b.id = s.BranchID "
        "LEFT JOIN Products_Group AS g ON g.id = p.Group_id WHERE s.Available > 0");
    // The values are bound by position, so each must be pushed in the same order as its "?" is
    // added.
    std::vector<QVariant> values;
    if ((s.field == 1 || s.field == 2) && !s.text.isEmpty()) {
        sql += s.field == 1 ? QStringLiteral(" AND p.Product LIKE ? ESCAPE '\\'") : QStringLiteral(" AND p.BarCode LIKE ? ESCAPE '\\'");
        values.push_back(likePrefix(s.text));
    }
    if (s.origin) {
        sql += QStringLiteral(" AND p.Manuf_id = ?");
        values.push_back(s.origin);
    }
    if (s.group) {
        sql += QStringLiteral(" AND p.Group_id = ?");
        values.push_back(s.group);
    }
    if (s.store) {
        sql += QStringLiteral(" AND s.BranchID = ?");
        values.push_back(s.store);
    }
    if (s.limited) {
        sql += QStringLiteral(" AND s.Available <= ?");
        values.push_back(s.limit);
    }
    static const char* keys[] = {"p.Product", "p.Group_id", "s.Available", "s.ExpDate"};
    // A sort outside 0 to 3 is pulled to the nearest key: 7 sorts by expiry, -1 by name. The row
    // id settles ties, so equal rows keep one order.
    sql += QStringLiteral(" ORDER BY ") + QLatin1String(keys[std::clamp(s.sort, 0, 3)]) + QStringLiteral(", s.id");
    Query q = db.query(sql);
    q.bindAll(values);
    std::vector<BranchStockRow> rows;
    const auto text = [&](int c) { return q.isNull(c) ? QString() : q.toText(c); };
    const auto number = [&](int c) { return q.isNull(c) ? QString() : LineMaths::plainText(q.toDouble(c)); };
    while (q.next()) {
        BranchStockRow r;
        r.product = text(0);
        r.quantity = number(1);
        r.store = text(2);
        r.selling = number(3);
        r.group = text(4);
        // The date shows only where ExpChk is 1. The first ten characters are parsed, so
        // "2025-03-09 00:00" becomes "2025/03/09"; text that is no date gives an empty cell.
        if (q.toInt(5) == 1)
            r.expiry = QDate::fromString(text(6).left(10), Qt::ISODate).toString(QStringLiteral("yyyy/MM/dd"));
        r.barcode = text(7);
        rows.push_back(std::move(r));
    }
    return rows;
}

}  // namespace tirvex
