/*
 * Caches unit counts per product and place and gathers signed changes to them until they are
 * written. A lookup prefers the kept row and falls back to counting serial rows; both answer as a
 * base plus the changes since. Flushing inserts rows for places that had to be counted, adds the
 * changes to the others in batches, and empties the cache, so the next lookup reads the database
 * again.
 */
#include "documents/UnitsInStock.h"

#include "database/Database.h"
#include "documents/ValueMarks.h"

#include <algorithm>
#include <vector>

namespace tirvex {

int UnitsInStock::at(qint64 productId, qint64 place) {
    Count& c = counts_[{productId, place}];
    if (!c.read) {
        c.read = true;
        const QVariant kept = db_.scalar(QStringLiteral("SELECT Units FROM Serial_Stock WHERE product_id = ? AND BranchID = ?"),
                                         {productId, place});
        // A kept row still lacks the changes gathered here, so they stay pending: 5 kept with -2
        // pending answers 3.
        c.kept = !kept.isNull();
        if (c.kept) {
            c.units = kept.toLongLong();
        } else {
            // Counted from the rows, which already hold every change made so far.
            c.units = db_.scalar(QStringLiteral("SELECT count(*) FROM Serial_Table WHERE product_id = ? AND PicStatus = 0 "
                                                "AND BranchID = ?"),
                                 {productId, place})
                          .toLongLong();
            // Changes gathered before this count are already in its result; keeping them would
            // count them twice.
            c.change = 0;
        }
    }
    return int(c.units + c.change);
}

void UnitsInStock::move(qint64 productId, int statusFrom, qint64 placeFrom, int statusTo, qint64 placeTo) {
    if (statusFrom == statusTo && placeFrom == placeTo) return;
    // Only status 0 counts as stock: a unit going from place 2 to place 5 in stock gives -1 and
    // +1, while one going between two other statuses changes nothing.
    if (statusFrom == 0) change(productId, placeFrom, -1);
    if (statusTo == 0) change(productId, placeTo, 1);
}

bool UnitsInStock::known(qint64 productId, qint64 place) const {
    const auto it = counts_.find({productId, place});
    // An entry made by change() alone is not known yet, as its base is still unread.
    return it != counts_.end() && it->second.read;
}

void UnitsInStock::keep(qint64 productId, qint64 place, qint64 units) {
    Count& c = counts_[{productId, place}];
    // A base already read stays, and changes already pending are added to the new one.
    if (c.read) return;
    c.read = true;
    c.kept = true;
    c.units = units;
}

void UnitsInStock::change(qint64 productId, qint64 place, qint64 units) { counts_[{productId, place}].change += units; }

void UnitsInStock::flush() {
    // Kept only by a save: a window's look writes nothing.
    if (!db_.inTransaction()) {
        counts_.clear();
        return;
    }
    Query add = db_.query(QStringLiteral("INSERT INTO Serial_Stock (product_id, BranchID, Units) VALUES (?, ?, ?)"));
    std::vector<std::pair<std::pair<qint64, qint64>, qint64>> changed;
    for (const auto& [key, c] : counts_) {
        // Inserted even when nothing changed, so that a later lookup finds the row instead of
        // counting again.
        if (c.read && !c.kept) add.bindAll({key.first, key.second, c.units + c.change}).exec();
        // A place not counted yet stays so: its first count reads the rows.
        else if (c.change != 0) changed.push_back({key, c.change});
    }
    // The kept rows change in one statement: one a row would first save the page they share, again
    // for every row after the first.
    constexpr std::size_t kRowsAtOnce = kValuesAtOnce / 3;  // three values a row
    for (std::size_t first = 0; first < changed.size(); first += kRowsAtOnce) {
        const std::size_t count = std::min(kRowsAtOnce, changed.size() - first);
        QString cases, rows;
        for (std::size_t k = 0; k < count; ++k) {
            const int at = int(3 * k);
            // The numbered marks let the WHERE below reuse the same two keys without binding them
            // twice; the second row of a batch uses ?4, ?5 and ?6.
            cases += QStringLiteral(" WHEN product_id = ?%1 AND BranchID = ?%2 THEN ?%3").arg(at + 1).arg(at + 2).arg(at + 3);
            rows += QStringLiteral("%1(product_id = ?%2 AND BranchID = ?%3)")
                        .arg(k == 0 ? QString() : QStringLiteral(" OR "))
                        .arg(at + 1)
                        .arg(at + 2);
        }
        Query update = db_.query(QStringLiteral("UPDATE Serial_Stock SET Units = Units + CASE") + cases +
                                 QStringLiteral(" ELSE 0 END WHERE ") + rows);
        for (std::size_t k = 0; k < count; ++k) {
            const auto& [key, change] = changed[first + k];
            update.bind(int(3 * k) + 1, key.first);
            update.bind(int(3 * k) + 2, key.second);
            update.bind(int(3 * k) + 3, change);
        }
        update.exec();
    }
    counts_.clear();
}

}  // namespace tirvex
