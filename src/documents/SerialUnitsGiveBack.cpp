// How the serial register gives a unit back: undone as its move found it, through a stand-in
// (InterchangeableUnits), or let go to the later document that holds it.
#include "documents/SerialUnits.h"

#include <tuple>
#include <vector>

#include "database/Database.h"
#include "database/FailureTexts.h"
#include "documents/DocumentStore.h"
#include "documents/InterchangeableUnits.h"
#include "documents/SerialMoveKinds.h"
#include "documents/SerialUnitsParts.h"

namespace tirvex {

namespace {

using namespace SerialUnitsParts;

struct KindName {
    const char* table;
    const char* name;
};

KindName kindName(int stored) {
    switch (stored) {
    case 1: return {"Comp_in", "فاتورة المشتريات"};
    case 2: return {"Sell_Computer", "فاتورة المبيعات"};
    case 3: return {"ReSComp_in", "مرتجع المبيعات"};
    case 4: return {"ReComp_in", "مرتجع المشتريات"};
    default: return {"OutComp_in", "التحويل المخزني"};
    }
}

}  // namespace

bool SerialUnits::held(SerialDocument kind, qint64 documentId, const Unit& unit, const Move& move) {
    std::optional<qint64> latest = unit.latestMove;
    if (!unit.latestRead) {
        const QVariant read = db_.scalar(QStringLiteral("SELECT max(id) FROM Serial_Moves WHERE unit_id = ?"), {unit.id});
        if (!read.isNull()) latest = read.toLongLong();
    }
    if (unit.status != statusAfter(kind)) return false;
    if (kind != SerialDocument::Purchase && unit.link(kind) != documentId) return false;
    if (move.id > 0) return latest && *latest == move.id && (!placesUnits(kind) || unit.branch == move.branchAfter);
    if (latest) return false;
    // A purchase saved before holds its unit while no other document marked it.
    if (kind == SerialDocument::Purchase) return unit.sellId == 0 && unit.reBuyId == 0 && unit.reSellId == 0 && unit.outId == 0;
    return true;
}

QString SerialUnits::holderOf(const Unit& unit) {
    int kind = 0;
    qint64 doc = 0;
    Query q = db_.query(QStringLiteral("SELECT DocKind, DocId FROM Serial_Moves WHERE unit_id = ? ORDER BY id DESC LIMIT 1"));
    q.bindAll({unit.id});
    // The latest move names the holder while the unit stands as that move left it; else its links tell.
    const bool latestHolds = q.next() && unit.status == statusAfter(kindOfStored(int(q.toInt(0)))) &&
                             (q.toInt(0) == 1 ? unit.sellId == 0 && unit.reBuyId == 0 && unit.reSellId == 0 && unit.outId == 0
                                              : unit.link(kindOfStored(int(q.toInt(0)))) == q.toInt(1));
    if (latestHolds) {
        kind = int(q.toInt(0));
        doc = q.toInt(1);
    } else if (unit.status != 0) {
        if (unit.reBuyId) kind = 4, doc = unit.reBuyId;
        else kind = 2, doc = unit.sellId;
    } else if (unit.outId) {
        kind = 5, doc = unit.outId;
    } else if (unit.reSellId) {
        kind = 3, doc = unit.reSellId;
    }
    if (kind == 0 || doc == 0) return QStringLiteral("مستند آخر");
    const KindName k = kindName(kind);
    const QString number =
        db_.scalar(QStringLiteral("SELECT InvNo FROM %1 WHERE id = ?").arg(QLatin1String(k.table)), {doc}).toString();
    return QString::fromUtf8(k.name) + QStringLiteral(" رقم") + quotedSerial(number.isEmpty() ? QString::number(doc) : number);
}

// Puts the unit back as the move found it; false, changing nothing, while a later document holds it.
bool SerialUnits::undo(SerialDocument kind, qint64 documentId, const Move& move, Pass& pass) {
    const std::optional<Unit> found = readUnit(move.unitId, true);
    if (!found) return true;
    const Unit& unit = *found;
    if (!held(kind, documentId, unit, move)) return false;
    if (unit.status == 0) pass.touch(unit.productId, unit.branch);
    const QString link = linkColumn(kind);
    if (move.id > 0) {
        if (move.added) {
            db_.exec(QStringLiteral("DELETE FROM Serial_Table WHERE id = ?"), {unit.id});
            counts_.move(unit.productId, unit.status, unit.branch, kGone, 0);
        } else {
            // A unit the document numbered loses that serial again.
            Query back = db_.query(QStringLiteral("UPDATE Serial_Table SET PicStatus = ?, BranchID = ?, %1 = ?, "
                                                  "serial = COALESCE(?, serial) WHERE id = ?").arg(link));
            back.bindAll({move.statusBefore, move.branchBefore, move.linkBefore, move.serialBefore, unit.id}).exec();
            counts_.move(unit.productId, unit.status, unit.branch, move.statusBefore, move.branchBefore);
            if (move.statusBefore == 0) pass.touch(unit.productId, move.branchBefore);
        }
        db_.exec(QStringLiteral("DELETE FROM Serial_Moves WHERE id = ?"), {move.id});
        return true;
    }
    // Saved before moves were recorded: back to the state the kind takes its units from.
    switch (kind) {
    case SerialDocument::Purchase:
        db_.exec(QStringLiteral("DELETE FROM Serial_Table WHERE id = ?"), {unit.id});
        break;
    case SerialDocument::Sale:
        if (!unit.received && unit.outId == 0 && unit.reSellId == 0)
            db_.exec(QStringLiteral("DELETE FROM Serial_Table WHERE id = ?"), {unit.id});  // the sale added it
        else
            db_.exec(QStringLiteral("UPDATE Serial_Table SET PicStatus = 0, Sell_id = NULL WHERE id = ?"), {unit.id});
        break;
    case SerialDocument::SalesReturn:
        db_.exec(QStringLiteral("UPDATE Serial_Table SET PicStatus = 1, ReSellid = NULL WHERE id = ?"), {unit.id});
        break;
    case SerialDocument::PurchaseReturn:
        db_.exec(QStringLiteral("UPDATE Serial_Table SET PicStatus = 0, ReBuyid = NULL WHERE id = ?"), {unit.id});
        break;
    case SerialDocument::Transfer: {
        Query route = db_.query(QStringLiteral("SELECT OPT, BranchID FROM OutComp_in WHERE id = ?"));
        route.bindAll({documentId});
        const qint64 source = route.next() && route.toInt(0) != 2 ? route.toInt(1) : 0;
        db_.exec(QStringLiteral("UPDATE Serial_Table SET BranchID = ?, Out_id = NULL WHERE id = ?"), {source, unit.id});
        break;
    }
    case SerialDocument::Quotation: break;
    }
    // Where the unit stands now (if it still does) settles its count and its place.
    const std::optional<Unit> after = readUnit(unit.id);
    counts_.move(unit.productId, unit.status, unit.branch, after ? after->status : kGone, after ? after->branch : 0);
    if (after && after->status == 0) pass.touch(unit.productId, after->branch);
    return true;
}

// Undoes the move; a unit a later document holds goes back through another of its like, or is refused
// when it carries a serial the document gave it.
void SerialUnits::giveBack(SerialDocument kind, qint64 documentId, const Move& read, Pass& pass) {
    // A stand-in taken for another of the document's units may have traded this move to another unit.
    Move move = read;
    if (!current(move)) return;
    if (undo(kind, documentId, move, pass)) return;
    const std::optional<Unit> unit = readUnit(move.unitId);
    if (!move.unnumbered(kind)) throw DocumentRefusal(heldText(unit->serial, holderOf(*unit)));
    giveBackInstead(kind, documentId, move, pass);
}

bool SerialUnits::current(Move& move) {
    if (move.id <= 0) return true;
    Query q = db_.query(QStringLiteral("SELECT ") + Move::columns(QString()) + QStringLiteral(" FROM Serial_Moves WHERE id = ?"));
    q.bindAll({move.id});
    if (!q.next()) return false;
    // A trade also hands the link a move replaced on to it: what the undo puts back.
    move.unitId = q.toInt(1);
    move.added = q.toInt(2) != 0;
    move.statusBefore = int(q.toInt(3));
    move.branchBefore = q.toInt(4);
    move.linkBefore = q.value(5);
    move.branchAfter = q.toInt(6);
    move.serialBefore = q.value(7);
    return true;
}

bool SerialUnits::giveBackInstead(SerialDocument kind, qint64 documentId, const Move& read, Pass& pass) {
    Move move = read;
    if (move.id > 0) {
        const qint64 before = move.unitId;
        // Gone back already with a stand-in's trade; or traded to a unit that may go back itself now.
        if (!current(move)) return true;
        if (move.unitId != before && undo(kind, documentId, move, pass)) return true;
    }
    pass.touch(move.productId, move.branchAfter);
    // No unit in stock at the place, none to stand in.
    const bool noneThere = counts_.known(move.productId, move.branchAfter) && counts_.at(move.productId, move.branchAfter) <= 0;
    if (move.id > 0 && statusAfter(kind) == 0 && !noneThere) {
        if (const qint64 standIn = InterchangeableUnits::standIn(db_, move.productId, move.branchAfter, kind, documentId)) {
            InterchangeableUnits::swapHistories(db_, move.unitId, move.id, standIn);
            Move moved = move;
            moved.unitId = standIn;
            if (undo(kind, documentId, moved, pass)) return true;
            throw DbError(kDatabaseFailedText, {}, 0,
                          QStringLiteral("the unit standing in for unit %1 could not go back").arg(move.unitId));
        }
    }
    // A serial the purchase gave goes with it: the later document keeps an unnumbered unit.
    InterchangeableUnits::letGo(db_, kind, move.unitId, move.id, move.linkBefore,
                                kind == SerialDocument::Purchase && !move.numberedLater);
    return false;
}

// A purchase deleted: the units standing as it left them go at once, without a look at each; the
// others are left to the moves one by one.
void SerialUnits::releaseStanding(qint64 purchaseId, Pass& pass) {
    const QString standing = QStringLiteral(
        "FROM Serial_Table AS s JOIN Serial_Moves AS m ON m.unit_id = s.id AND m.DocKind = 1 AND m.DocId = ?1 AND "
        "m.Added = 1 WHERE s.PicStatus = 0 AND s.BranchID = m.BranchID_after AND NOT EXISTS (SELECT 1 FROM Serial_Moves AS n "
        "WHERE n.unit_id = s.id AND n.id > m.id)");
    std::vector<std::tuple<qint64, qint64, qint64>> places;
    {
        Query q = db_.query(QStringLiteral("SELECT s.product_id, s.BranchID, count(*) ") + standing +
                            QStringLiteral(" GROUP BY s.product_id, s.BranchID"));
        q.bindAll({purchaseId});
        while (q.next()) places.emplace_back(q.toInt(0), q.toInt(1), q.toInt(2));
    }
    if (places.empty()) return;
    db_.exec(QStringLiteral("DELETE FROM Serial_Table WHERE id IN (SELECT s.id ") + standing + QStringLiteral(")"), {purchaseId});
    db_.exec(QStringLiteral("DELETE FROM Serial_Moves WHERE DocKind = 1 AND DocId = ? AND NOT EXISTS (SELECT 1 FROM "
                            "Serial_Table AS s WHERE s.id = Serial_Moves.unit_id)"),
             {purchaseId});
    for (const auto& [product, place, units] : places) {
        counts_.change(product, place, -units);
        pass.touch(product, place);
    }
}

// Unnumbered units in stock beyond what the stock covers stand for nothing: the newest go, with their moves.
void SerialUnits::strikeOut(qint64 productId, qint64 place, int count) {
    if (count <= 0) return;
    std::vector<qint64> ids;
    {
        Query q = db_.query(QStringLiteral("SELECT id FROM Serial_Table WHERE product_id = ? AND serial = '' AND PicStatus = 0 "
                                           "AND BranchID = ? ORDER BY id DESC LIMIT ?"));
        q.bindAll({productId, place, count});
        while (q.next()) ids.push_back(q.toInt(0));
    }
    for (qint64 id : ids) {
        db_.exec(QStringLiteral("DELETE FROM Serial_Moves WHERE unit_id = ?"), {id});
        db_.exec(QStringLiteral("DELETE FROM Serial_Table WHERE id = ?"), {id});
        counts_.move(productId, 0, place, kGone, 0);
    }
}

}  // namespace tirvex
