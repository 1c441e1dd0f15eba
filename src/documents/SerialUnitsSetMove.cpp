// How the serial register moves a document's units standing as it left them by set, and a purchase
// whole; the unit-by-unit way is the fallback.
#include "documents/SerialUnits.h"

#include <map>
#include <vector>

#include "database/Database.h"
#include "documents/SerialMoveKinds.h"
#include "documents/SerialUnitsParts.h"
#include "documents/ValueMarks.h"

namespace tirvex {

using namespace SerialUnitsParts;

QSet<qint64> SerialUnits::moveStanding(SerialDocument kind, qint64 documentId, qint64 to, const std::vector<Move>& moves,
                                       Pass& pass) {
    // The document's latest move of each unit that still stands as that move left it, elsewhere than
    // `to`, as its moves tell: those units and moves change by set, one statement each for every place
    // they leave. The set catches there the document's other units and moves of that place too (moved
    // since and back, or standing where a later move left them): each is put back as it was.
    const int status = statusAfter(kind);
    const auto standing = [&](const Move& m) {
        return m.id > 0 && !m.later && m.linked && m.branchAfter != to && m.statusNow == status && m.branchNow == m.branchAfter;
    };
    struct Place {
        std::map<qint64, qint64> units;  // by product: the units that leave it
        std::vector<qint64> otherUnits, otherMoves;
    };
    std::map<qint64, Place> places;
    QSet<qint64> moved, movedUnits;
    for (const Move& m : moves)
        if (standing(m)) {
            ++places[m.branchAfter].units[m.productId];
            moved.insert(m.id);
            movedUnits.insert(m.unitId);
        }
    if (moved.isEmpty()) return moved;
    QSet<qint64> caught;
    for (const Move& m : moves) {
        if (m.id > 0 && !moved.contains(m.id))
            if (auto at = places.find(m.branchAfter); at != places.end()) at->second.otherMoves.push_back(m.id);
        if (m.linked && m.statusNow == status && !movedUnits.contains(m.unitId) && !caught.contains(m.unitId))
            if (auto at = places.find(m.branchNow); at != places.end()) {
                at->second.otherUnits.push_back(m.unitId);
                caught.insert(m.unitId);
            }
    }
    // The others of a place are left out of its change by their ids, up to a few hundred; beyond, they
    // are put back one by one.
    constexpr std::size_t kLeftOut = kValuesAtOnce;
    const auto leavingOut = [](std::size_t count) {
        return count == 0 ? QString() : QStringLiteral(" AND id NOT IN (%1)").arg(ValueMarks(count));
    };
    Query unitBack = db_.query(QStringLiteral("UPDATE Serial_Table SET BranchID = ? WHERE id = ?"));
    Query moveBack = db_.query(QStringLiteral("UPDATE Serial_Moves SET BranchID_after = ? WHERE id = ?"));
    for (const auto& [place, p] : places) {
        const bool unitsApart = p.otherUnits.size() <= kLeftOut, movesApart = p.otherMoves.size() <= kLeftOut;
        Query units = db_.query(QStringLiteral("UPDATE Serial_Table SET BranchID = ?1 WHERE %1 = ?2 AND COALESCE(PicStatus, 0) = ?3 "
                                               "AND COALESCE(BranchID, 0) = ?4")
                                    .arg(linkColumn(kind)) +
                                leavingOut(unitsApart ? p.otherUnits.size() : 0));
        units.bindAll({to, documentId, status, place});
        if (unitsApart)
            for (std::size_t k = 0; k < p.otherUnits.size(); ++k) units.bind(int(k) + 5, p.otherUnits[k]);
        units.exec();
        if (!unitsApart)
            for (qint64 unit : p.otherUnits) unitBack.bindAll({place, unit}).exec();
        Query movesThere = db_.query(QStringLiteral("UPDATE Serial_Moves SET BranchID_after = ?1 WHERE DocKind = ?2 AND DocId = ?3 "
                                                    "AND COALESCE(BranchID_after, 0) = ?4") +
                                     leavingOut(movesApart ? p.otherMoves.size() : 0));
        movesThere.bindAll({to, storedKind(kind), documentId, place});
        if (movesApart)
            for (std::size_t k = 0; k < p.otherMoves.size(); ++k) movesThere.bind(int(k) + 5, p.otherMoves[k]);
        movesThere.exec();
        if (!movesApart)
            for (qint64 move : p.otherMoves) moveBack.bindAll({place, move}).exec();
        for (const auto& [product, count] : p.units) {
            counts_.change(product, place, -count);
            counts_.change(product, to, count);
            pass.touch(product, place);
            pass.touch(product, to);
        }
    }
    return moved;
}

bool SerialUnits::movedWhole(qint64 purchaseId, const DocumentUnits& units, Pass& pass, const Linked& linked) {
    // Read by set, never unit by unit: how many units the purchase holds and the range of their ids.
    const qint64 count = linked.count, first = linked.first, last = linked.last;
    if (count == 0 || quint64(count) != units.units.size()) return false;
    // In one look: whether units received together stand side by side in the register (then their range
    // holds them alone, read in id order without a look-up each), and whether every unit moved by the
    // purchase alone: it made one move of each (the purchase's unit is the one that carries its move),
    // and no other document made one since.
    bool sideBySide = false;
    {
        // The units' moves are counted first, each count stopping one past the purchase's own: a later
        // document's move fails the check without the purchase's moves being counted.
        Query q = db_.query(QStringLiteral(
            "SELECT side, CASE WHEN (CASE WHEN side THEN (SELECT count(*) FROM (SELECT 1 FROM Serial_Moves WHERE unit_id "
            "BETWEEN ?4 AND ?5 LIMIT ?3 + 1)) ELSE (SELECT count(*) FROM (SELECT 1 FROM Serial_Moves WHERE unit_id IN (SELECT "
            "id FROM Serial_Table WHERE Comp_in_id = ?2) LIMIT ?3 + 1)) END) = ?3 THEN (SELECT count(*) FROM Serial_Moves "
            "WHERE DocKind = ?1 AND DocId = ?2) = ?3 ELSE 0 END FROM (SELECT (SELECT count(*) FROM "
            "(SELECT 1 FROM Serial_Table WHERE id BETWEEN ?4 AND ?5 LIMIT ?3 + 1)) = ?3 AS side)"));
        q.bindAll({storedKind(SerialDocument::Purchase), purchaseId, count, first, last});
        if (!q.next() || q.toInt(1) != 1) return false;
        sideBySide = q.toInt(0) != 0;
    }
    // The units the purchase names are those it holds, in the order it received them (else the edit
    // takes the way unit by unit): read in id order, which the index or the range gives without a sort.
    std::map<std::pair<qint64, qint64>, qint64> places;  // product, place: units there
    qint64 from = -1;                                     // the one place they stand at
    {
        Query q = db_.query(QStringLiteral("SELECT product_id, COALESCE(cmp_index, 0), NULLIF(serial, ''), COALESCE(BranchID, 0), "
                                           "COALESCE(PicStatus, 0) FROM Serial_Table WHERE %1 ORDER BY id")
                                .arg(sideBySide ? QStringLiteral("id BETWEEN ?1 AND ?2") : QStringLiteral("Comp_in_id = ?1")));
        if (sideBySide) q.bindAll({first, last});
        else q.bindAll({purchaseId});
        std::pair<qint64, qint64> place{-1, -1};
        qint64 atPlace = 0;
        for (const NamedUnit& u : units.units) {
            if (!q.next()) return false;
            // A unit gone out, already where it goes, or apart from the others: no move of the whole.
            const qint64 branch = q.toInt(3);
            if (q.toInt(4) != 0 || branch == units.to) return false;
            if (from != -1 && from != branch) return false;
            from = branch;
            if (q.toInt(0) != u.productId || q.toInt(1) != u.cmpIndex) return false;
            if (q.isNull(2) ? !u.serial.isEmpty() : u.serial.isEmpty() || q.toText(2) != u.serial) return false;
            if (place != std::pair{u.productId, branch}) {
                if (atPlace) places[place] += atPlace;
                place = {u.productId, branch};
                atPlace = 0;
            }
            ++atPlace;
        }
        if (atPlace) places[place] += atPlace;
    }
    // Each unit stands where the purchase's move of it left it, unless a later document's move was let go
    // since (its unit stays where that document put it): the moves that say so are those the change
    // finds at the units' place, which must be all of them, or the change is taken back.
    db_.exec(QStringLiteral("SAVEPOINT whole_move"));
    db_.exec(QStringLiteral("UPDATE Serial_Moves SET BranchID_after = ?1 WHERE DocKind = ?2 AND DocId = ?3 AND "
                            "COALESCE(BranchID_after, 0) = ?4"),
             {units.to, storedKind(SerialDocument::Purchase), purchaseId, from});
    const bool standing = db_.changes() == count;
    if (!standing) db_.exec(QStringLiteral("ROLLBACK TO whole_move"));
    db_.exec(QStringLiteral("RELEASE whole_move"));
    if (!standing) return false;
    db_.exec(QStringLiteral("UPDATE Serial_Table SET BranchID = ? WHERE Comp_in_id = ?"), {units.to, purchaseId});
    for (const auto& [where, moved] : places) {
        const auto [product, place] = where;
        counts_.change(product, place, -moved);
        counts_.change(product, units.to, moved);
        pass.touch(product, place);
    }
    return true;
}

}  // namespace tirvex
