// How the serial register reads its units and a document's moves: by set, by range or joined.
#include "documents/SerialUnits.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "database/Database.h"
#include "documents/DocumentStore.h"
#include "documents/SerialMoveKinds.h"
#include "documents/SerialUnitsParts.h"
#include "documents/TypedSerial.h"
#include "documents/ValueMarks.h"

namespace tirvex {

using namespace SerialUnitsParts;

// A moved unit as it stands now, read beside its move.
struct SerialUnitsParts::UnitNow {
    bool known = false, linked = false;
    int status = 0, cmpIndex = 0;
    qint64 product = 0, branch = 0, latestMove = 0;
    QString serial;
};

namespace {

// The columns a UnitNow is read from, the last naming whether the unit's link of the kind is ?2.
QString unitNowColumns(const QString& prefix, const QString& link) {
    return QStringLiteral("%1product_id, COALESCE(%1serial, ''), COALESCE(%1PicStatus, 0), COALESCE(%1BranchID, 0), "
                          "COALESCE(%1cmp_index, 0), %1%2 IS ?2")
        .arg(prefix, link);
}

UnitNow readUnitNow(const Query& q, int at) {
    UnitNow n;
    n.known = true;
    n.product = q.toInt(at);
    n.serial = q.toText(at + 1);
    n.status = int(q.toInt(at + 2));
    n.branch = q.toInt(at + 3);
    n.cmpIndex = int(q.toInt(at + 4));
    n.linked = q.toInt(at + 5) != 0;
    return n;
}

}  // namespace

QString SerialUnits::Move::columns(const QString& prefix) {
    return QStringLiteral("%1id, %1unit_id, COALESCE(%1Added, 0), COALESCE(%1PicStatus_before, 0), "
                          "COALESCE(%1BranchID_before, 0), %1Link_before, COALESCE(%1BranchID_after, 0), %1Serial_before, "
                          "COALESCE(%1Unnamed, 0)")
        .arg(prefix);
}

SerialUnits::Move SerialUnits::Move::read(const Query& q, const UnitNow& now, qint64 laterKinds) {
    Move m{q.toInt(0), q.toInt(1), q.toInt(2) != 0, int(q.toInt(3)), q.toInt(4), q.value(5), q.toInt(6), now.product, now.serial};
    m.serialBefore = q.value(7);
    m.unnamed = q.toInt(8) != 0;
    m.setLater(laterKinds);
    m.statusNow = now.status;
    m.branchNow = now.branch;
    m.cmpIndex = now.cmpIndex;
    m.linked = now.linked;
    return m;
}

std::optional<SerialUnits::Unit> SerialUnits::findUnit(qint64 productId, const QString& serial, bool sold) {
    Query q = db_.query(QStringLiteral("SELECT %1%2 FROM Serial_Table AS s WHERE +product_id = ? AND serial = ? "
                                       "ORDER BY COALESCE(PicStatus, 0), id LIMIT 1")
                            .arg(kUnitColumns,
                                 sold ? QStringLiteral(", (SELECT DocKind FROM Serial_Moves WHERE unit_id = s.id ORDER BY id DESC "
                                                       "LIMIT 1), (SELECT CustomerId FROM Sell_Computer WHERE id = s.Sell_id)")
                                      : QString()));
    q.bindAll({productId, serial});
    if (!q.next()) return std::nullopt;
    Unit unit = Unit::read(q);
    if (sold) {
        unit.soldRead = true;
        if (!q.isNull(11)) unit.latestKind = int(q.toInt(11));
        if (!q.isNull(12)) unit.buyer = q.toInt(12);
    }
    return unit;
}

void SerialUnits::readPlaces(const std::set<std::pair<qint64, qint64>>& places,
                             std::map<std::pair<qint64, qint64>, double>& stock) {
    std::map<qint64, std::vector<qint64>> byPlace;
    for (const auto& [product, place] : places)
        if (!stock.count({product, place}) || !counts_.known(product, place)) byPlace[place].push_back(product);
    // A statement for up to a few hundred products of a place: the stock there and the units kept.
    for (const auto& [place, products] : byPlace)
        InBatches(products.size(), [&, &place = place, &products = products](std::size_t first, std::size_t count) {
            const QString marks = ValueMarks(count);
            Query q = db_.query(
                (place == 0 ? QStringLiteral("SELECT p.id, COALESCE(p.Available, 0), k.Units FROM Products AS p ")
                            : QStringLiteral("SELECT p.id, (SELECT COALESCE(sum(Available), 0) FROM SProducts WHERE Product = "
                                             "p.id AND BranchID = ?1), k.Units FROM Products AS p ")) +
                QStringLiteral("LEFT JOIN Serial_Stock AS k ON k.product_id = p.id AND k.BranchID = ?1 WHERE p.id IN (%1)")
                    .arg(marks));
            q.bind(1, place);
            for (std::size_t k = 0; k < count; ++k) q.bind(int(k) + 2, products[first + k]);
            while (q.next()) {
                const qint64 product = q.toInt(0);
                stock.emplace(std::pair{product, place}, q.toDouble(1));
                if (!q.isNull(2)) counts_.keep(product, place, q.toInt(2));
            }
        });
}

// The first unit of the product the upgrade told apart from the serial ("Z1 (2)", "Z1 (3)", ...) that
// the document can take now; none when none can.
std::optional<SerialUnits::Unit> SerialUnits::twinThatFits(SerialDocument kind, const DocumentUnits& where,
                                                           const NamedUnit& unit) {
    for (const auto& [id, serial] : TwinsOf(db_, unit.serial, unit.productId)) {
        const std::optional<Unit> twin = readUnit(id);
        if (twin && !refusalOf(kind, where, NamedUnit{unit.productId, twin->serial, unit.cmpIndex}, twin)) return twin;
    }
    return std::nullopt;
}

std::vector<std::pair<qint64, QString>> TwinsOf(Database& db, const QString& serial, qint64 productId) {
    if (serial.isEmpty()) return {};
    // Every mark starts with this; a serial cut to fit its mark starts with less of it.
    const QString prefix = serial.size() + kLongestMark <= kMaxSerialLength ? serial + QStringLiteral(" (")
                                                                             : serial.left(kMaxSerialLength - kLongestMark);
    const char32_t last = 0x10FFFF;
    std::vector<std::tuple<int, qint64, QString>> twins;
    Query q = db.query(QStringLiteral("SELECT id, serial FROM Serial_Table WHERE serial >= ?1 AND serial < ?2 AND "
                                      "(?3 = 0 OR +product_id = ?3)"));
    q.bindAll({prefix, prefix + QString::fromUcs4(&last, 1), productId});
    while (q.next()) {
        QString marked = q.toText(1);
        if (const int number = MarkNumberOf(marked, serial)) twins.emplace_back(number, q.toInt(0), std::move(marked));
    }
    std::sort(twins.begin(), twins.end());
    std::vector<std::pair<qint64, QString>> out;
    out.reserve(twins.size());
    for (auto& [number, id, marked] : twins) out.emplace_back(id, std::move(marked));
    return out;
}

// The oldest unit of the product in stock at the place that carries no serial yet.
std::optional<SerialUnits::Unit> SerialUnits::unnumberedAt(qint64 productId, qint64 place) {
    Query q = db_.query(QStringLiteral("SELECT %1 FROM Serial_Table WHERE product_id = ? AND serial = '' AND PicStatus = 0 "
                                       "AND BranchID = ? ORDER BY id LIMIT 1").arg(kUnitColumns));
    q.bindAll({productId, place});
    if (!q.next()) return std::nullopt;
    return Unit::read(q);
}

std::optional<SerialUnits::Unit> SerialUnits::readUnit(qint64 unitId, bool withLatest) {
    Query q = db_.query(
        QStringLiteral("SELECT %1%2 FROM Serial_Table AS s WHERE id = ?")
            .arg(kUnitColumns, withLatest ? QStringLiteral(", (SELECT max(id) FROM Serial_Moves WHERE unit_id = s.id)") : QString()));
    q.bindAll({unitId});
    if (!q.next()) return std::nullopt;
    Unit unit = Unit::read(q);
    if (withLatest) {
        unit.latestRead = true;
        if (!q.isNull(11)) unit.latestMove = q.toInt(11);
    }
    return unit;
}

SerialUnits::Found SerialUnits::lookUp(qint64 productId, const QString& serial) {
    // Every unit that holds the serial (one, or a few twins of older data): the product's own first, in
    // stock first, then the oldest, chosen here, so the engine keeps no sort of its own for each look.
    // The statement stays prepared for the object's life: a window's close test looks up every serial it holds.
    Look& seen = look();
    if (!seen.lookUp)
        seen.lookUp.emplace(db_.query(QStringLiteral("SELECT %1 FROM Serial_Table WHERE serial = ?").arg(kUnitColumns)));
    Query& q = *seen.lookUp;
    q.bind(1, serial);
    Found found;
    std::optional<std::tuple<bool, qint64, qint64>> best;  // another product's, status, id
    while (q.next()) {
        found.held = true;
        const bool own = !q.isNull(1) && q.toInt(1) == productId;
        const std::tuple<bool, qint64, qint64> rank{!own, q.toInt(6), q.toInt(0)};
        if (best && !(rank < *best)) continue;
        best = rank;
        if (own) found.unit = Unit::read(q);
        else found.unit.reset();
    }
    return found;
}

SerialUnits::Look& SerialUnits::look() {
    if (!look_) look_ = std::make_shared<Look>();
    return *look_;
}

// The same serial never stands for two units, whatever their products.
bool SerialUnits::knownElsewhere(const QString& serial) {
    return !db_.scalar(QStringLiteral("SELECT 1 FROM Serial_Table WHERE serial = ? LIMIT 1"), {serial}).isNull();
}

void SerialUnits::movesInRange(SerialDocument kind, qint64 documentId, qint64 first, qint64 last, std::vector<Move>& moves) {
    // The units of the range as they stand now, and the latest move of each, each read in one pass in
    // id order; a move's unit outside the range (let go to another document since) is looked up alone.
    std::vector<UnitNow> inRange(std::size_t(last - first + 1));
    const QString nowColumns = unitNowColumns(QString(), linkColumn(kind));
    {
        Query q = db_.query(QStringLiteral("SELECT id, ") + nowColumns + QStringLiteral(" FROM Serial_Table WHERE id BETWEEN ?1 AND ?3"));
        q.bindAll({first, documentId, last});
        while (q.next()) inRange[std::size_t(q.toInt(0) - first)] = readUnitNow(q, 1);
    }
    {
        Query q = db_.query(QStringLiteral("SELECT unit_id, id FROM Serial_Moves WHERE unit_id BETWEEN ?1 AND ?2"));
        q.bindAll({first, last});
        while (q.next()) {
            qint64& latest = inRange[std::size_t(q.toInt(0) - first)].latestMove;
            latest = std::max(latest, q.toInt(1));
        }
    }
    Query outside = db_.query(QStringLiteral("SELECT ") + nowColumns +
                              QStringLiteral(", (SELECT max(id) FROM Serial_Moves WHERE unit_id = ?1) FROM Serial_Table WHERE id = ?1"));
    // What the later moves did, only for a unit that has some.
    Query laterKinds = db_.query(QStringLiteral(
        "SELECT EXISTS (SELECT 1 FROM Serial_Moves WHERE unit_id = ?1 AND id > ?2 AND Serial_before IS NOT NULL), "
        "EXISTS (SELECT 1 FROM Serial_Moves WHERE unit_id = ?1 AND id > ?2 AND COALESCE(Unnamed, 0) = 0)"));
    Query q = db_.query(QStringLiteral("SELECT ") + Move::columns(QString()) +
                        QStringLiteral(" FROM Serial_Moves WHERE DocKind = ?1 AND DocId = ?2 ORDER BY id"));
    q.bindAll({storedKind(kind), documentId});
    while (q.next()) {
        const qint64 unitId = q.toInt(1), moveId = q.toInt(0);
        UnitNow alone;
        const UnitNow* now = &alone;
        if (unitId >= first && unitId <= last) {
            now = &inRange[std::size_t(unitId - first)];
        } else {
            outside.bindAll({unitId, documentId});
            if (outside.next()) {
                alone = readUnitNow(outside, 0);
                alone.latestMove = outside.toInt(6);
            }
        }
        // A move of a unit no longer in the register is no move of the document's.
        if (!now->known) continue;
        qint64 later = 0;
        if (now->latestMove > moveId) {
            laterKinds.bindAll({unitId, moveId});
            later = 1;
            if (laterKinds.next()) later += 2 * laterKinds.toInt(0) + 4 * laterKinds.toInt(1);
        }
        moves.push_back(Move::read(q, *now, later));
    }
}

SerialUnits::Linked SerialUnits::linkedOf(SerialDocument kind, qint64 documentId) {
    Linked linked;
    // A new document has nothing to read.
    if (documentId == 0) return linked;
    Query q = db_.query(QStringLiteral("SELECT count(*), min(id), max(id), EXISTS (SELECT 1 FROM Serial_Moves WHERE "
                                       "DocKind = ?1 AND DocId = ?2) FROM Serial_Table WHERE %1 = ?2").arg(linkColumn(kind)));
    q.bindAll({storedKind(kind), documentId});
    if (q.next()) linked = Linked{q.toInt(0), q.toInt(1), q.toInt(2), q.toInt(3) != 0};
    return linked;
}

std::vector<SerialUnits::Move> SerialUnits::movesOf(SerialDocument kind, qint64 documentId) {
    return movesOf(kind, documentId, linkedOf(kind, documentId));
}

std::vector<SerialUnits::Move> SerialUnits::movesOf(SerialDocument kind, qint64 documentId, const Linked& known) {
    std::vector<Move> moves;
    const qint64 linked = known.count, first = known.first, last = known.last;
    const bool recorded = known.recorded;
    if (linked == 0 && !recorded) return moves;
    moves.reserve(std::size_t(linked));
    QSet<qint64> linkedUnits;  // the units the document moved that its link still names
    // A large document whose units were received side by side: read by range, with no look-up a move.
    constexpr qint64 kByRange = 64;
    if (recorded && linked >= kByRange && last - first < 2 * linked) {
        movesInRange(kind, documentId, first, last, moves);
        for (const Move& m : moves)
            if (m.linked) linkedUnits.insert(m.unitId);
    } else if (recorded) {
        // One look for a later move of each unit; what the later moves did only where there are some.
        Query q = db_.query(
            QStringLiteral("SELECT ") + Move::columns(QStringLiteral("m.")) + QStringLiteral(", ") +
            unitNowColumns(QStringLiteral("s."), linkColumn(kind)) +
            QStringLiteral(", CASE WHEN EXISTS (SELECT 1 FROM Serial_Moves AS n WHERE n.unit_id = m.unit_id AND n.id > m.id) THEN 1 + "
                           "2 * EXISTS (SELECT 1 FROM Serial_Moves AS n WHERE n.unit_id = m.unit_id AND n.id > m.id AND "
                           "n.Serial_before IS NOT NULL) + 4 * EXISTS (SELECT 1 FROM Serial_Moves AS n WHERE n.unit_id = m.unit_id AND "
                           "n.id > m.id AND COALESCE(n.Unnamed, 0) = 0) ELSE 0 END "
                           "FROM Serial_Moves AS m JOIN Serial_Table AS s ON s.id = m.unit_id "
                           "WHERE m.DocKind = ?1 AND m.DocId = ?2 ORDER BY m.id"));
        q.bindAll({storedKind(kind), documentId});
        while (q.next()) {
            Move m = Move::read(q, readUnitNow(q, 9), q.toInt(15));
            if (m.linked) linkedUnits.insert(m.unitId);
            moves.push_back(std::move(m));
        }
    }
    // Units the document moved before moves were recorded: only their link tells. None where every unit
    // its link names has a move of it.
    if (linked == linkedUnits.size()) return moves;
    Query q = db_.query(QStringLiteral(
        "SELECT s.id, s.product_id, COALESCE(s.serial, ''), COALESCE(s.BranchID, 0), COALESCE(s.PicStatus, 0), "
        "COALESCE(s.Sell_id, 0) + COALESCE(s.ReBuyid, 0) + COALESCE(s.ReSellid, 0) + COALESCE(s.Out_id, 0) "
        "FROM Serial_Table AS s "
        "WHERE s.%1 = ?1 AND NOT EXISTS (SELECT 1 FROM Serial_Moves AS m WHERE m.unit_id = s.id AND m.DocKind = ?2 "
        "AND m.DocId = ?1) ORDER BY s.id").arg(linkColumn(kind)));
    q.bindAll({documentId, storedKind(kind)});
    while (q.next()) {
        Move m;
        m.unitId = q.toInt(0);
        m.productId = q.toInt(1);
        m.serial = q.toText(2);
        m.branchAfter = m.branchNow = q.toInt(3);
        m.statusNow = int(q.toInt(4));
        m.linked = true;
        m.standsAsLeft = q.toInt(4) == statusAfter(kind) && (kind != SerialDocument::Purchase || q.toInt(5) == 0);
        m.later = !m.standsAsLeft;
        moves.push_back(std::move(m));
    }
    return moves;
}

std::vector<StoredUnit> SerialUnits::unitsOf(SerialDocument kind, qint64 documentId) {
    std::vector<Move> moves = movesOf(kind, documentId);
    std::sort(moves.begin(), moves.end(), [](const Move& a, const Move& b) { return a.unitId < b.unitId; });
    std::vector<StoredUnit> out;
    out.reserve(moves.size());
    Query cmp = db_.query(QStringLiteral("SELECT COALESCE(cmp_index, 0) FROM Serial_Table WHERE id = ?"));
    for (const Move& m : moves) {
        // A unit a line took without a serial is no serial of the document's.
        if (m.unnamed) continue;
        int index = 0;
        if (kind == SerialDocument::Purchase) {
            cmp.bindAll({m.unitId});
            if (cmp.next()) index = int(cmp.toInt(0));
        }
        out.push_back({m.productId, m.serial, index});
    }
    return out;
}

bool SerialUnits::moved(SerialDocument kind, qint64 documentId, const NamedUnit& unit) {
    for (const Move& m : movesOf(kind, documentId))
        if (!m.unnamed && m.productId == unit.productId &&
            (m.serial.compare(unit.serial, Qt::CaseInsensitive) == 0 || MarkNumberOf(m.serial, unit.serial)))
            return true;
    return false;
}

}  // namespace tirvex
