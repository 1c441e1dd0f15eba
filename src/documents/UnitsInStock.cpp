#include "documents/UnitsInStock.h"

#include "core/Database.h"

namespace tirvex {

int UnitsInStock::at(qint64 productId, qint64 place) {
    Count& c = counts_[{productId, place}];
    if (!c.read) {
        c.read = true;
        const QVariant kept = db_.scalar(QStringLiteral("SELECT Units FROM Serial_Stock WHERE product_id = ? AND BranchID = ?"),
                                         {productId, place});
        c.kept = !kept.isNull();
        if (c.kept) {
            c.units = kept.toLongLong();
        } else {
            // Counted from the rows, which already hold every change made so far.
            c.units = db_.scalar(QStringLiteral("SELECT count(*) FROM Serial_Table WHERE product_id = ? AND PicStatus = 0 "
                                                "AND BranchID = ?"),
                                 {productId, place})
                          .toLongLong();
            c.change = 0;
        }
    }
    return int(c.units + c.change);
}

void UnitsInStock::move(qint64 productId, int statusFrom, qint64 placeFrom, int statusTo, qint64 placeTo) {
    if (statusFrom == statusTo && placeFrom == placeTo) return;
    if (statusFrom == 0) change(productId, placeFrom, -1);
    if (statusTo == 0) change(productId, placeTo, 1);
}

bool UnitsInStock::known(qint64 productId, qint64 place) const {
    const auto it = counts_.find({productId, place});
    return it != counts_.end() && it->second.read;
}

void UnitsInStock::keep(qint64 productId, qint64 place, qint64 units) {
    Count& c = counts_[{productId, place}];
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
    Query update = db_.query(QStringLiteral("UPDATE Serial_Stock SET Units = Units + ? WHERE product_id = ? AND BranchID = ?"));
    for (const auto& [key, c] : counts_) {
        if (c.read && !c.kept) add.bindAll({key.first, key.second, c.units + c.change}).exec();
        // A place not counted yet stays so: its first count reads the rows.
        else if (c.change != 0) update.bindAll({c.change, key.first, key.second}).exec();
    }
    counts_.clear();
}

}  // namespace tirvex
