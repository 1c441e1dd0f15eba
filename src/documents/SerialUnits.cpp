#include "documents/SerialUnits.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "database/Database.h"
#include "documents/DocumentStore.h"
#include "documents/SerialMoveKinds.h"
#include "documents/SerialUnitsParts.h"
#include "documents/TypedSerial.h"

namespace tirvex {

using namespace SerialUnitsParts;

namespace {

// The whole units a stock stands for: a part of a unit counts as one, none at or below zero.
int unitsToCover(double stock) {
    if (!std::isfinite(stock) || stock <= 1e-9) return 0;
    return int(std::min(std::ceil(stock - 1e-9), 1e9));
}

}  // namespace

void DocumentUnits::addLine(qint64 productId, double quantity, const QStringList& serials, bool movesStock) {
    int typed = 0;
    for (const QString& serial : serials) {
        // Blanks, or a serial typed and then erased, are no serial.
        const QString trimmed = TrimmedSerial(serial);
        if (trimmed.isEmpty()) continue;
        units.push_back({productId, trimmed, 0});
        ++typed;
    }
    if (movesStock) lines.push_back({productId, quantity, typed});
}

void SerialUnits::recordMove(SerialDocument kind, qint64 documentId, qint64 unitId, bool added, const Unit* before,
                             qint64 branchAfter, const QVariant& serialBefore, bool unnamed) {
    Query addMove = db_.query(QStringLiteral(
        "INSERT INTO Serial_Moves (unit_id, DocKind, DocId, Added, PicStatus_before, BranchID_before, Link_before, "
        "BranchID_after, Serial_before, Unnamed) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    QVariant status, branch, link;
    if (before) {
        status = before->status;
        branch = before->branch;
        if (before->link(kind) != 0) link = before->link(kind);
    }
    addMove.bindAll({unitId, storedKind(kind), documentId, added ? 1 : 0, status, branch, link, branchAfter, serialBefore,
                     unnamed ? 1 : 0})
        .exec();
}

void SerialUnits::take(SerialDocument kind, qint64 documentId, const DocumentUnits& where, const NamedUnit& unit,
                       Pass& pass) {
    if (kind == SerialDocument::Purchase) {
        if (!unit.serial.isEmpty()) refuseNewSerial(kind, unit);
        Query add = db_.query(QStringLiteral("INSERT INTO Serial_Table (Comp_in_id, cmp_index, product_id, serial, "
                                             "BranchID, PicStatus) VALUES (?, ?, ?, ?, ?, 0)"));
        add.bindAll({documentId, unit.cmpIndex, unit.productId, unit.serial.isNull() ? QStringLiteral("") : unit.serial,
                     where.to})
            .exec();
        recordMove(kind, documentId, db_.lastInsertId(), true, nullptr, where.to);
        counts_.move(unit.productId, kGone, 0, 0, where.to);
        pass.touch(unit.productId, where.to);
        return;
    }
    const qint64 place = placesUnits(kind) ? where.to : where.from;
    std::optional<Unit> found = findUnit(unit.productId, unit.serial, kind == SerialDocument::SalesReturn);
    std::optional<QString> refusal = found ? refusalOf(kind, where, unit, found) : std::nullopt;
    if (!found || refusal)
        if (std::optional<Unit> twin = twinThatFits(kind, where, unit)) {
            found = std::move(twin);
            refusal.reset();
        }
    if (!found) {
        if (knownElsewhere(unit.serial))
            throw DocumentRefusal(kind == SerialDocument::SalesReturn ? notSoldText(unit.serial) : notInStockText(unit.serial));
        refuseNewSerial(kind, unit);
        // A sales return of a serial the register does not hold changes nothing.
        if (kind == SerialDocument::SalesReturn) return;
        const int status = statusAfter(kind);
        if (status == 0) pass.touch(unit.productId, place);
        // An unnumbered unit standing at the place takes the serial first.
        if (const std::optional<Unit> plain = unnumberedAt(unit.productId, where.from)) {
            Query mark = db_.query(QStringLiteral("UPDATE Serial_Table SET serial = ?, PicStatus = ?, BranchID = ?, %1 = ? "
                                                  "WHERE id = ?").arg(linkColumn(kind)));
            mark.bindAll({unit.serial, status, place, documentId, plain->id}).exec();
            recordMove(kind, documentId, plain->id, false, &*plain, place, QStringLiteral(""));
            counts_.move(unit.productId, 0, where.from, status, place);
            return;
        }
        // Else it stands for stock received before serials were kept, weighed once the document's units are placed.
        if (!pass.uncovered.contains(unit.productId)) pass.uncovered.insert(unit.productId, unit.serial);
        Query add = db_.query(QStringLiteral("INSERT INTO Serial_Table (product_id, serial, BranchID, PicStatus, %1) "
                                             "VALUES (?, ?, ?, ?, ?)").arg(linkColumn(kind)));
        add.bindAll({unit.productId, unit.serial, place, status, documentId}).exec();
        recordMove(kind, documentId, db_.lastInsertId(), true, nullptr, place);
        counts_.move(unit.productId, kGone, 0, status, place);
        return;
    }
    if (refusal) throw DocumentRefusal(*refusal);
    const Unit& u = *found;
    const qint64 after = placesUnits(kind) ? where.to : u.branch;
    if (statusAfter(kind) == 0) pass.touch(u.productId, after);
    Query mark = db_.query(
        QStringLiteral("UPDATE Serial_Table SET PicStatus = ?, BranchID = ?, %1 = ? WHERE id = ?").arg(linkColumn(kind)));
    mark.bindAll({statusAfter(kind), after, documentId, u.id}).exec();
    recordMove(kind, documentId, u.id, false, &u, after);
    counts_.move(u.productId, u.status, u.branch, statusAfter(kind), after);
}

// Unnumbered units at the place, the oldest first, taken for lines without serials; how many were there.
int SerialUnits::takeUnnumbered(SerialDocument kind, qint64 documentId, const DocumentUnits& where, qint64 productId,
                                int count, Pass& pass) {
    if (count <= 0) return 0;
    std::vector<Unit> plain;
    {
        Query q = db_.query(QStringLiteral("SELECT %1 FROM Serial_Table WHERE product_id = ? AND serial = '' AND PicStatus = 0 "
                                           "AND BranchID = ? ORDER BY id LIMIT ?").arg(kUnitColumns));
        q.bindAll({productId, where.from, count});
        while (q.next()) plain.push_back(Unit::read(q));
    }
    const qint64 after = placesUnits(kind) ? where.to : where.from;
    if (!plain.empty() && statusAfter(kind) == 0) pass.touch(productId, after);
    Query mark = db_.query(
        QStringLiteral("UPDATE Serial_Table SET PicStatus = ?, BranchID = ?, %1 = ? WHERE id = ?").arg(linkColumn(kind)));
    for (const Unit& u : plain) {
        mark.bindAll({statusAfter(kind), after, documentId, u.id}).exec();
        recordMove(kind, documentId, u.id, false, &u, after, QVariant(), true);
        counts_.move(u.productId, 0, where.from, statusAfter(kind), after);
    }
    return int(plain.size());
}

void SerialUnits::write(SerialDocument kind, qint64 documentId, const DocumentUnits& given) {
    counts_.forget();
    look_.reset();
    const bool purchase = kind == SerialDocument::Purchase;
    // The serials as the user means them: a purchase's unit without one is still a unit.
    DocumentUnits units = given;
    units.units.clear();
    for (const NamedUnit& u : given.units) {
        NamedUnit clean = u;
        // A serial another shop's register stored is taken as stored; one typed here as typed.
        clean.stored = u.stored || (!given.storedSerials.isEmpty() && given.storedSerials.contains(TrimmedSerial(u.serial)));
        clean.serial = clean.stored ? TrimmedSerial(u.serial) : readSerial(u.serial);
        if (clean.serial.isEmpty() && !purchase) continue;
        units.units.push_back(std::move(clean));
    }
    {
        QSet<QString> seen;
        for (const NamedUnit& u : units.units) {
            if (u.serial.isEmpty()) continue;
            const QString key = u.serial.toCaseFolded();
            if (seen.contains(key)) throw DocumentRefusal(repeatedText(u.serial));
            seen.insert(key);
        }
    }
    // What the document's lines move of each product, and how many units its lines take without a
    // serial at the most: their whole units (a part of one counting as one) less their serials.
    QHash<qint64, double> quantityOf;
    QHash<qint64, int> room;
    {
        QHash<qint64, int> typed;
        for (const LineUnits& l : units.lines) {
            quantityOf[l.productId] += l.quantity;
            typed[l.productId] += l.typed;
        }
        if (takesFromStock(kind))
            for (auto it = quantityOf.cbegin(); it != quantityOf.cend(); ++it)
                room[it.key()] = std::max(0, unitsToCover(it.value()) - typed.value(it.key()));
    }
    // Units beyond the stock where the stored version of an edit left them: a change that takes no
    // more from the place than that version did answers only for what it adds to them.
    QHash<qint64, int> beyondBefore;
    if (takesFromStock(kind))
        for (const auto& [key, taken] : units.takenBefore) {
            const auto [product, place] = key;
            if (place != units.from || !quantityOf.contains(product) || quantityOf.value(product) > taken + 1e-9) continue;
            beyondBefore[product] =
                std::max(0, counts_.at(product, place) - unitsToCover(stockAt(product, place) - taken));
        }
    // The stores move the stock after the register: read once a place.
    std::map<std::pair<qint64, qint64>, double> stockLeftAt;
    std::map<std::pair<qint64, qint64>, double> stockRead;  // as the database holds it, read by set (readPlaces)
    const auto stockLeft = [&](qint64 productId, qint64 place) {
        const auto known = stockLeftAt.find({productId, place});
        if (known != stockLeftAt.end()) return known->second;
        const auto read = stockRead.find({productId, place});
        double stock = read != stockRead.end() ? read->second : stockAt(productId, place);
        if (takesFromStock(kind) && place == units.from) stock -= quantityOf.value(productId);
        if (placesUnits(kind) && place == units.to) stock += quantityOf.value(productId);
        stockLeftAt[{productId, place}] = stock;
        return stock;
    };

    Pass pass;
    // The units at every place the document touched weighed against the stock left there, but at the
    // places its lines settled.
    const auto weigh = [&](const std::set<std::pair<qint64, qint64>>& settled) {
        if (placesUnits(kind))
            for (auto it = quantityOf.cbegin(); it != quantityOf.cend(); ++it) pass.touch(it.key(), units.to);
        for (const auto& [product, place] : units.givenBack) pass.touch(product, place);
        std::set<std::pair<qint64, qint64>> weighed;
        std::set_difference(pass.places.begin(), pass.places.end(), settled.begin(), settled.end(),
                            std::inserter(weighed, weighed.end()));
        readPlaces(weighed, stockRead);
        for (const auto& place : pass.places)
            if (!settled.count(place))
                strikeOut(place.first, place.second,
                          counts_.at(place.first, place.second) - unitsToCover(stockLeft(place.first, place.second)));
        counts_.flush();
    };
    if (purchase && documentId != 0 && units.units.empty()) releaseStanding(documentId, pass);
    // Read once for the whole move and the moves: a whole move that fails leaves the register as it was.
    const Linked linked = linkedOf(kind, documentId);
    if (purchase && documentId != 0 && !units.units.empty() && movedWhole(documentId, units, pass, linked)) {
        weigh({});
        return;
    }
    std::vector<Move> current = movesOf(kind, documentId, linked);
    // A document saved before moves were recorded leaves no trace of the units later documents took from
    // it: their moves keep its link as the one to give back. Deleted, it no longer stands for any.
    if (units.deleting && kind != SerialDocument::Purchase &&
        (!linked.recorded || std::any_of(current.begin(), current.end(), [](const Move& m) { return m.id == 0; })))
        db_.exec(QStringLiteral("UPDATE Serial_Moves SET Link_before = NULL WHERE DocKind = ? AND Link_before = ?"),
                 {storedKind(kind), documentId});
    // A serial the register holds for the document passes every edit of it as it stands (a file's serial
    // with a line break, or longer than one typed may be), also where the edit gives the unit back first
    // and takes it again (another place, a neighbour dropped): only serials new to it are read as typed.
    {
        QSet<QPair<qint64, QString>> held;
        for (const Move& m : current)
            if (!m.unnamed && !m.serial.isEmpty()) held.insert({m.productId, m.serial.toCaseFolded()});
        if (!held.isEmpty())
            for (NamedUnit& u : units.units)
                if (!u.stored && !u.serial.isEmpty() && held.contains({u.productId, u.serial.toCaseFolded()})) u.stored = true;
    }
    // A document that puts its units at a place of its own, put at another: its units still standing as
    // it left them go there by set, and are then kept as any others.
    if ((purchase || kind == SerialDocument::SalesReturn) &&
        std::any_of(current.begin(), current.end(),
                    [&](const Move& m) { return m.id > 0 && !m.later && m.branchAfter != units.to; })) {
        const QSet<qint64> moved = moveStanding(kind, documentId, units.to, current, pass);
        for (Move& m : current)
            if (m.id > 0 && moved.contains(m.id)) m.branchAfter = units.to;
    }
    // The same way: to the same place, from the same place. A unit of a document saved before moves
    // were recorded tells only where it stands, and only while nothing later moved it.
    const auto sameWay = [&](const Move& m) {
        return m.id == 0 ? !m.standsAsLeft || !placesUnits(kind) || m.branchAfter == units.to
                         : (!placesUnits(kind) || m.branchAfter == units.to) &&
                               (!takesFromStock(kind) || m.branchBefore == units.from);
    };
    std::vector<bool> keptMove(current.size(), false);
    std::vector<bool> kept(units.units.size(), false);
    Query position = db_.query(QStringLiteral("UPDATE Serial_Table SET cmp_index = ?, serial = ? WHERE id = ?"));
    const auto keepPurchaseUnit = [&](std::size_t m, std::size_t w) {
        keptMove[m] = kept[w] = true;
        const NamedUnit& u = units.units[w];
        // A serial a later document gave the unit stays.
        const QString serial = current[m].numberedLater ? current[m].serial : u.serial.isNull() ? QStringLiteral("") : u.serial;
        // A unit kept as it stands costs nothing, so an edit of a large purchase does not grow with its units.
        if (u.cmpIndex == current[m].cmpIndex && serial == current[m].serial) return;
        position.bindAll({u.cmpIndex, serial, current[m].unitId}).exec();
    };
    // A sales return keeps its units whatever became of them since; moved to another customer, each
    // must come from a sale of that customer's.
    const bool customerChanged = kind == SerialDocument::SalesReturn && units.customerId != 0 &&
                                 (!units.customerBefore || *units.customerBefore != units.customerId);

    const auto keepNamed = [&](std::size_t m, std::size_t w) {
        if (customerChanged)
            if (const std::optional<QString> refusal = soldToAnother(saleBefore(current[m]), current[m].serial, units.customerId))
                throw DocumentRefusal(*refusal);
        keptMove[m] = kept[w] = true;
    };

    // Each unit the document names and already moved the same way stays as it is.
    QHash<QPair<qint64, QString>, QList<int>> wantedOf;
    for (int i = 0; i < int(units.units.size()); ++i) {
        const NamedUnit& u = units.units[std::size_t(i)];
        if (u.serial.isEmpty()) continue;
        wantedOf[{u.productId, u.serial.toCaseFolded()}] << i;
    }
    for (std::size_t m = 0; m < current.size(); ++m) {
        const Move& move = current[m];
        if (move.unnamed) continue;
        // A purchase's unit without a serial is matched below, among its like.
        if (purchase && move.serial.isEmpty()) continue;
        auto it = wantedOf.find({move.productId, move.serial.toCaseFolded()});
        if (it == wantedOf.end() || it->isEmpty() || !sameWay(move)) continue;
        const int w = it->takeFirst();
        if (purchase) {
            keepPurchaseUnit(m, std::size_t(w));
            continue;
        }
        keepNamed(m, std::size_t(w));
    }
    // A unit the upgrade told apart ("Z1 (2)") stays where its serial as typed ("Z1") is named again.
    if (!purchase)
        for (std::size_t m = 0; m < current.size(); ++m) {
            const Move& move = current[m];
            const qsizetype open = move.serial.lastIndexOf(QStringLiteral(" ("));
            if (keptMove[m] || move.unnamed || open <= 0 || !move.serial.endsWith(u')') || !sameWay(move)) continue;
            auto it = wantedOf.find({move.productId, move.serial.left(open).toCaseFolded()});
            if (it == wantedOf.end() || it->isEmpty() || !MarkNumberOf(move.serial, units.units[std::size_t(it->front())].serial))
                continue;
            keepNamed(m, std::size_t(it->takeFirst()));
        }

    // Units without a serial of their own: as many stay as the document still has room for, those a
    // later document moved since first (they would only go back through another).
    QHash<qint64, QList<int>> plainWanted;
    if (purchase)
        for (int i = 0; i < int(units.units.size()); ++i)
            if (!kept[std::size_t(i)] && units.units[std::size_t(i)].serial.isEmpty())
                plainWanted[units.units[std::size_t(i)].productId] << i;
    std::map<qint64, std::vector<std::size_t>> alikeOf;
    for (std::size_t m = 0; m < current.size(); ++m)
        if (!keptMove[m] &&
            (purchase ? current[m].serial.isEmpty() || current[m].numberedLater || (current[m].later && current[m].backWhereLeft())
                      : current[m].unnamed) &&
            sameWay(current[m]))
            alikeOf[current[m].productId].push_back(m);
    QHash<qint64, std::vector<std::size_t>> keptUnnamed;
    for (auto& [product, alike] : alikeOf) {
        const std::size_t limit = std::size_t(purchase ? plainWanted.value(product).size() : room.value(product));
        if (limit > 0 && alike.size() > limit)
            std::stable_partition(alike.begin(), alike.end(), [&](std::size_t m) { return current[m].later; });
        for (std::size_t k = 0; k < std::min(limit, alike.size()); ++k) {
            if (purchase) keepPurchaseUnit(alike[k], std::size_t(plainWanted[product].takeFirst()));
            else {
                keptMove[alike[k]] = true;
                keptUnnamed[product].push_back(alike[k]);
            }
        }
    }

    // Serials typed anew on a purchase number its own units that stand unnumbered where it put them,
    // also those that came back there unnamed (a unit it numbered so takes another serial); the others
    // need units of their own, and may not stand in for units a later document took or that stand
    // elsewhere now.
    QHash<qint64, QString> numberedAnew;  // by product: the first serial typed beyond those units
    QHash<qint64, int> standingOwn;       // by product: the purchase's units that stand as it left them
    QHash<qint64, int> unitsAnew;         // by product: the serials that need units of their own
    std::vector<std::pair<std::size_t, std::size_t>> numbering;  // a move's unit takes a wanted serial
    if (purchase) {
        QHash<qint64, std::vector<std::size_t>> plainStanding;
        for (std::size_t m = 0; m < current.size(); ++m) {
            const Move& move = current[m];
            if (!(move.id > 0 ? move.backWhereLeft() : !move.later && move.standsAsLeft) || !sameWay(move)) continue;
            ++standingOwn[move.productId];
            if (!keptMove[m] && (move.serial.isEmpty() || move.later)) plainStanding[move.productId].push_back(m);
        }
        for (std::size_t i = 0; i < units.units.size(); ++i) {
            const NamedUnit& u = units.units[i];
            if (kept[i] || u.serial.isEmpty()) continue;
            std::vector<std::size_t>& own = plainStanding[u.productId];
            if (own.empty()) {
                if (!numberedAnew.contains(u.productId)) numberedAnew.insert(u.productId, u.serial);
                ++unitsAnew[u.productId];
                continue;
            }
            // Numbered once what the document no longer names is gone, so a serial can move between its lines.
            keptMove[own.front()] = kept[i] = true;
            numbering.emplace_back(own.front(), i);
            own.erase(own.begin());
        }
    }

    // What the document no longer moves goes back, newest first, so a unit a document moved twice goes
    // back step by step; a unit a later document holds goes back last, through another where it can.
    std::vector<const Move*> undone;
    for (std::size_t m = 0; m < current.size(); ++m)
        if (!keptMove[m]) undone.push_back(&current[m]);
    std::sort(undone.begin(), undone.end(), [](const Move* a, const Move* b) {
        return a->id == b->id ? a->unitId > b->unitId : a->id > b->id;
    });
    std::vector<const Move*> heldLater;
    QSet<qint64> undoneUnits;  // their later moves read with the document's may be gone since
    for (const Move* m : undone) {
        // A later move of the unit, read with the document's and still there, holds it: no look needed.
        if (m->id > 0 && m->later && !undoneUnits.contains(m->unitId)) {
            heldLater.push_back(m);
            continue;
        }
        if (undo(kind, documentId, *m, pass)) undoneUnits.insert(m->unitId);
        else heldLater.push_back(m);
    }
    for (const Move* m : heldLater) {
        if (m->unnumbered(kind)) continue;
        const std::optional<Unit> unit = readUnit(m->unitId);
        throw DocumentRefusal(heldText(unit->serial, holderOf(*unit)));
    }
    // Let go, a unit stays with the later document; a unit numbered anew here would stand for it, unless
    // the stock left here covers one more (a return without serials brought it back). One standing
    // elsewhere must come back first. The refusal names the document that holds one, and the place.
    struct LetGo {
        std::optional<Unit> held, elsewhere;
    };
    // Where their units would find a stand-in, the units in stock counted at once.
    if (statusAfter(kind) == 0) {
        std::set<std::pair<qint64, qint64>> standIns;
        for (const Move* m : heldLater)
            if (m->id > 0 && m->unnumbered(kind)) standIns.insert({m->productId, m->branchAfter});
        readPlaces(standIns, stockRead);
    }
    std::vector<std::pair<qint64, LetGo>> letGoOf;  // by product, in the order first met
    for (const Move* m : heldLater) {
        if (giveBackInstead(kind, documentId, *m, pass) || !purchase || m->branchAfter != units.to) continue;
        if (!numberedAnew.contains(m->productId)) continue;
        std::optional<Unit> unit = readUnit(m->unitId);
        if (!unit) continue;
        auto at = std::find_if(letGoOf.begin(), letGoOf.end(), [&](const auto& p) { return p.first == m->productId; });
        if (at == letGoOf.end()) at = letGoOf.insert(letGoOf.end(), {m->productId, LetGo{}});
        std::optional<Unit>& slot = unit->status == 0 && unit->branch != m->branchAfter ? at->second.elsewhere : at->second.held;
        if (!slot) slot = std::move(unit);
    }
    for (const auto& [product, letGo] : letGoOf) {
        const QString serial = numberedAnew.value(product);
        const int standing = standingOwn.value(product);
        if (letGo.elsewhere && letGo.held)
            throw DocumentRefusal(unitsTakenText(serial, productName(product), placeName(units.to), standing,
                                                 holderOf(*letGo.held), placeName(letGo.elsewhere->branch)));
        if (letGo.elsewhere)
            throw DocumentRefusal(unitsElsewhereText(serial, productName(product), placeName(units.to), standing,
                                                     placeName(letGo.elsewhere->branch)));
        if (counts_.at(product, units.to) + unitsAnew.value(product) > unitsToCover(stockLeft(product, units.to)))
            throw DocumentRefusal(unitsTakenText(serial, productName(product), placeName(units.to), standing,
                                                 holderOf(*letGo.held)));
    }

    for (const auto& [m, w] : numbering) {
        refuseNewSerial(kind, units.units[w]);
        keepPurchaseUnit(m, w);
    }
    for (std::size_t i = 0; i < units.units.size(); ++i)
        if (!kept[i]) take(kind, documentId, units, units.units[i], pass);

    // The lines without serials take unnumbered units, or give back those they no longer need, so that
    // the units left at the place stay within the stock left there.
    std::set<std::pair<qint64, qint64>> settled;
    if (takesFromStock(kind)) {
        {
            std::set<std::pair<qint64, qint64>> taking;
            for (auto it = quantityOf.cbegin(); it != quantityOf.cend(); ++it) taking.insert({it.key(), units.from});
            readPlaces(taking, stockRead);
        }
        for (auto it = quantityOf.cbegin(); it != quantityOf.cend(); ++it) {
            const qint64 product = it.key();
            std::vector<std::size_t>& held = keptUnnamed[product];
            const int cover = unitsToCover(stockLeft(product, units.from));
            const int standing = counts_.at(product, units.from);
            const int want = std::clamp(standing + int(held.size()) - cover, 0, room.value(product));
            int holding = int(held.size());
            int left = standing;
            if (want < holding) {
                // Those standing as the document left them go back first.
                std::stable_partition(held.begin(), held.end(), [&](std::size_t m) { return !current[m].later; });
                for (int k = 0; k < holding - want; ++k) giveBack(kind, documentId, current[held[std::size_t(k)]], pass);
                holding = want;
                left = counts_.at(product, units.from);
            } else if (want > holding) {
                const int taken = takeUnnumbered(kind, documentId, units, product, want - holding, pass);
                holding += taken;
                left -= taken;
            }
            // A serial taken as stock no unit covers holds only while the stock left there is at or
            // above the units left there.
            if (pass.uncovered.contains(product) && left > stockLeft(product, units.from) + 1e-9)
                throw DocumentRefusal(uncoveredText(pass.uncovered.value(product), productName(product),
                                                    placeName(units.from)));
            const int beyond = left - cover - beyondBefore.value(product);
            if (beyond > 0 && room.value(product) > holding)
                throw DocumentRefusal(serialsNeededText(productName(product), placeName(units.from),
                                                        std::min(beyond, room.value(product) - holding)));
            if (left > cover) pass.touch(product, units.from);
            else settled.insert({product, units.from});
        }
    }
    weigh(settled);
}

}  // namespace tirvex
