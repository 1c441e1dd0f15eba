/*
 * Exchanges the histories of two unnumbered units around a given move, or detaches one document
 * from a unit when no other unit can take its place. Serial_Table holds the links a unit has now,
 * and each row of Serial_Moves holds the link its move replaced, so the two tables have to be
 * rewritten together. standIn only looks for a candidate; swapHistories and letGo do the writing.
 */
#include "documents/InterchangeableUnits.h"

#include <algorithm>
#include <vector>

#include "database/Database.h"
#include "documents/SerialMoveKinds.h"

namespace tirvex::InterchangeableUnits {

using SerialMoveKinds::linkColumn;
using SerialMoveKinds::storedKind;

qint64 standIn(Database& db, qint64 productId, qint64 place, SerialDocument kind, qint64 documentId) {
    // The lowest id wins, so the same data gives the same unit. Only an empty serial matches; a
    // NULL one does not.
    Query q = db.query(QStringLiteral(
        "SELECT s.id FROM Serial_Table AS s WHERE s.product_id = ? AND s.PicStatus = 0 AND s.BranchID = ? AND "
        "s.serial = '' AND NOT EXISTS (SELECT 1 FROM Serial_Moves AS n WHERE n.unit_id = s.id AND n.DocKind = ? "
        "AND n.DocId = ?) ORDER BY s.id LIMIT 1"));
    q.bindAll({productId, place, storedKind(kind), documentId});
    return q.next() ? q.toInt(0) : 0;
}

void swapHistories(Database& db, qint64 unit, qint64 moveId, qint64 standIn) {
    const auto links = [&](qint64 id) {
        std::vector<QVariant> v;
        Query q = db.query(QStringLiteral("SELECT Comp_in_id, cmp_index, Sell_id, ReSellid, ReBuyid, Out_id FROM "
                                          "Serial_Table WHERE id = ?"));
        q.bindAll({id});
        if (q.next())
            for (int c = 0; c < 6; ++c) v.push_back(q.value(c));
        // A unit without a row still gives six null values, so the fixed indexes below stay valid.
        v.resize(6);
        return v;
    };
    const std::vector<QVariant> ofUnit = links(unit), ofStandIn = links(standIn);
    struct Later {
        qint64 id;
        int kind;
        QVariant linkBefore;
        bool named;  // the move gave or named the unit's serial (a numbering move is always a named one)
    };
    std::vector<Later> later;
    {
        Query q = db.query(QStringLiteral("SELECT id, DocKind, Link_before, COALESCE(Unnamed, 0) = 0 FROM Serial_Moves "
                                          "WHERE unit_id = ? AND id > ? ORDER BY id"));
        q.bindAll({unit, moveId});
        while (q.next()) later.push_back({q.toInt(0), int(q.toInt(1)), q.value(2), q.toInt(3) != 0});
    }
    // Comp_in_id and cmp_index only a purchase sets, and a purchase never moves a unit again.
    std::vector<QVariant> unitNew = {ofStandIn[0], ofStandIn[1]}, standInNew = {ofUnit[0], ofUnit[1]};
    // Link_before is corrected while the later moves still have their old ids; the copies made at
    // the end then carry the corrected value.
    Query relink = db.query(QStringLiteral("UPDATE Serial_Moves SET Link_before = ? WHERE id = ?"));
    // Columns 2 to 5 of the SELECT above are Sell_id, ReSellid, ReBuyid and Out_id, in the order
    // of the kinds in this loop. Changing one order without the other would mix up the links.
    int column = 2;
    for (SerialDocument k : {SerialDocument::Sale, SerialDocument::SalesReturn, SerialDocument::PurchaseReturn,
                             SerialDocument::Transfer}) {
        const auto first = std::find_if(later.begin(), later.end(), [&](const Later& l) { return l.kind == storedKind(k); });
        if (first == later.end()) {
            unitNew.push_back(ofStandIn[std::size_t(column)]);
            standInNew.push_back(ofUnit[std::size_t(column)]);
        } else {
            unitNew.push_back(ofUnit[std::size_t(column)]);
            standInNew.push_back(first->linkBefore);
            relink.bindAll({ofStandIn[std::size_t(column)], first->id}).exec();
        }
        ++column;
    }
    Query set = db.query(QStringLiteral("UPDATE Serial_Table SET Comp_in_id = ?, cmp_index = ?, Sell_id = ?, ReSellid = ?, "
                                        "ReBuyid = ?, Out_id = ? WHERE id = ?"));
    unitNew.push_back(unit);
    set.bindAll(unitNew).exec();
    standInNew.push_back(standIn);
    set.bindAll(standInNew).exec();
    // A serial no later move gave or named (a purchase's own) goes with the moves the stand-in takes; one a
    // later document named stays where that document put it, and the stand-in goes back unnumbered.
    if (std::none_of(later.begin(), later.end(), [](const Later& l) { return l.named; })) {
        const QVariant serial = db.scalar(QStringLiteral("SELECT serial FROM Serial_Table WHERE id = ?"), {unit});
        if (!serial.toString().isEmpty()) {
            // Emptied on the unit first, so two rows never hold the same serial.
            db.exec(QStringLiteral("UPDATE Serial_Table SET serial = '' WHERE id = ?"), {unit});
            db.exec(QStringLiteral("UPDATE Serial_Table SET serial = ? WHERE id = ?"), {serial, standIn});
        }
    }
    db.exec(QStringLiteral("UPDATE Serial_Moves SET unit_id = ? WHERE unit_id = ? AND id <= ?"), {-unit, unit, moveId});
    db.exec(QStringLiteral("UPDATE Serial_Moves SET unit_id = ? WHERE unit_id = ?"), {unit, standIn});
    db.exec(QStringLiteral("UPDATE Serial_Moves SET unit_id = ? WHERE unit_id = ?"), {standIn, -unit});
    // The unit's later moves follow the stand-in's history: written again at the end, in their order.
    Query copy = db.query(QStringLiteral(
        "INSERT INTO Serial_Moves (unit_id, DocKind, DocId, Added, PicStatus_before, BranchID_before, Link_before, "
        "BranchID_after, Serial_before, Unnamed) SELECT unit_id, DocKind, DocId, Added, PicStatus_before, BranchID_before, "
        "Link_before, BranchID_after, Serial_before, Unnamed FROM Serial_Moves WHERE id = ?"));
    Query drop = db.query(QStringLiteral("DELETE FROM Serial_Moves WHERE id = ?"));
    // The later moves get new ids here, so an id read before the call no longer finds its move.
    // Each row is copied before it is deleted, as the copy reads from it.
    for (const Later& l : later) {
        copy.bindAll({l.id}).exec();
        drop.bindAll({l.id}).exec();
    }
}

void letGo(Database& db, SerialDocument kind, qint64 unitId, qint64 moveId, const QVariant& linkBefore, bool dropSerial) {
    if (kind == SerialDocument::Purchase) {
        db.exec(QStringLiteral("UPDATE Serial_Table SET Comp_in_id = NULL, cmp_index = NULL, serial = CASE WHEN ? THEN '' "
                               "ELSE serial END WHERE id = ?"),
                {dropSerial ? 1 : 0, unitId});
    } else {
        // The moves of one kind form a chain through Link_before. If sale A replaced nothing and
        // sale B replaced A, dropping A makes B's Link_before empty and leaves the unit's column
        // naming B. Only when no later move of the kind exists is the column itself set back, to
        // NULL when moveId is 0.
        const QVariant next = moveId > 0 ? db.scalar(QStringLiteral("SELECT id FROM Serial_Moves WHERE unit_id = ? AND "
                                                                    "DocKind = ? AND id > ? ORDER BY id LIMIT 1"),
                                                     {unitId, storedKind(kind), moveId})
                                         : QVariant();
        if (!next.isNull())
            db.exec(QStringLiteral("UPDATE Serial_Moves SET Link_before = ? WHERE id = ?"), {linkBefore, next});
        else
            db.exec(QStringLiteral("UPDATE Serial_Table SET %1 = ? WHERE id = ?").arg(linkColumn(kind)),
                    {moveId > 0 ? linkBefore : QVariant(), unitId});
    }
    if (moveId > 0) db.exec(QStringLiteral("DELETE FROM Serial_Moves WHERE id = ?"), {moveId});
}

}  // namespace tirvex::InterchangeableUnits
