#include "documents/SerialUnits.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "core/Database.h"
#include "core/FailureTexts.h"
#include "documents/DocumentStore.h"
#include "documents/InterchangeableUnits.h"
#include "documents/SerialMoveKinds.h"
#include "documents/TypedSerial.h"
#include "documents/ValueMarks.h"

namespace tirvex {

namespace {

using SerialMoveKinds::kindOfStored;
using SerialMoveKinds::linkColumn;
using SerialMoveKinds::statusAfter;
using SerialMoveKinds::storedKind;

// Whether the kind sets the unit's place, and takes its units from one.
bool placesUnits(SerialDocument kind) {
    return kind == SerialDocument::Purchase || kind == SerialDocument::Transfer || kind == SerialDocument::SalesReturn;
}
bool takesFromStock(SerialDocument kind) {
    return kind == SerialDocument::Sale || kind == SerialDocument::PurchaseReturn || kind == SerialDocument::Transfer;
}

// The whole units a stock stands for: a part of a unit counts as one, none at or below zero.
int unitsToCover(double stock) {
    if (!std::isfinite(stock) || stock <= 1e-9) return 0;
    return int(std::min(std::ceil(stock - 1e-9), 1e9));
}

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

// Set apart from the Arabic around it, so a serial, a product's or a place's name reads as typed.
QString quotedSerial(const QString& serial) { return QStringLiteral(" ' ") + isolated(serial) + QStringLiteral(" ' "); }

// Every refusal names the serial first, then says what is wrong with it.
QString serialRefusal(const QString& serial, const QString& what) {
    return QStringLiteral("الرقم التسلسلي") + quotedSerial(serial) + what;
}

// Every mark of a twin (" (2)", " (3)", ...) is at most this long; a serial cut to fit its mark lost the rest.
constexpr int kLongestMark = 14;

// The state counts_.move() gives a unit that is gone or no longer there.
constexpr int kGone = 1;

const QString kUnitColumns = QStringLiteral(
    "id, product_id, COALESCE(serial, ''), COALESCE(cmp_index, 0), Comp_in_id, COALESCE(BranchID, 0), "
    "COALESCE(PicStatus, 0), COALESCE(Sell_id, 0), COALESCE(ReBuyid, 0), COALESCE(ReSellid, 0), COALESCE(Out_id, 0)");

}  // namespace

struct SerialUnits::Unit {
    qint64 id = 0;
    qint64 productId = 0;
    QString serial;
    int cmpIndex = 0;
    bool received = false;  // a purchase registered it
    qint64 branch = 0;
    int status = 0;
    qint64 sellId = 0, reBuyId = 0, reSellId = 0, outId = 0;
    // Read with the unit for a sales return (findUnit's `sold`): its latest move's kind and its sale's customer.
    bool soldRead = false;
    std::optional<int> latestKind;
    std::optional<qint64> buyer;
    // Read with the unit for an undo (readUnit's `withLatest`): the id of its latest move.
    bool latestRead = false;
    std::optional<qint64> latestMove;

    qint64 link(SerialDocument kind) const {
        switch (kind) {
        case SerialDocument::Sale: return sellId;
        case SerialDocument::SalesReturn: return reSellId;
        case SerialDocument::PurchaseReturn: return reBuyId;
        case SerialDocument::Transfer: return outId;
        default: return 0;
        }
    }
    static Unit read(const Query& q) {
        Unit u;
        u.id = q.toInt(0);
        u.productId = q.toInt(1);
        u.serial = q.toText(2);
        u.cmpIndex = int(q.toInt(3));
        u.received = !q.isNull(4) && q.toInt(4) != 0;
        u.branch = q.toInt(5);
        u.status = int(q.toInt(6));
        u.sellId = q.toInt(7);
        u.reBuyId = q.toInt(8);
        u.reSellId = q.toInt(9);
        u.outId = q.toInt(10);
        return u;
    }
};

namespace {

// A moved unit as it stands now, read beside its move.
struct UnitNow {
    bool known = false, linked = false;
    int status = 0, cmpIndex = 0;
    qint64 product = 0, branch = 0, latestMove = 0;
    QString serial;
};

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

// A unit's move by one document: recorded (id > 0), or read from the links of a document saved before
// moves were recorded (id 0).
struct SerialUnits::Move {
    qint64 id = 0;
    qint64 unitId = 0;
    bool added = false;
    int statusBefore = 0;
    qint64 branchBefore = 0;
    QVariant linkBefore;
    qint64 branchAfter = 0;
    qint64 productId = 0;
    QString serial;
    bool standsAsLeft = true;  // saved before: the unit still stands as the document left it
    QVariant serialBefore;     // the serial the move replaced (an unnumbered unit numbered), else null
    bool unnamed = false;      // taken for a unit of a line without a serial typed
    bool numberedLater = false;  // a later document numbered the unit
    bool later = false;        // a later document moved the unit since
    bool laterNamed = false;   // a later document moved the unit by its serial
    int statusNow = 0;         // where the unit stands now
    qint64 branchNow = 0;
    int cmpIndex = 0;          // the unit's line position now
    bool linked = false;       // the unit's link of the kind names the document

    // The columns a recorded move is read from, first in its row.
    static QString columns(const QString& prefix) {
        return QStringLiteral("%1id, %1unit_id, COALESCE(%1Added, 0), COALESCE(%1PicStatus_before, 0), "
                              "COALESCE(%1BranchID_before, 0), %1Link_before, COALESCE(%1BranchID_after, 0), %1Serial_before, "
                              "COALESCE(%1Unnamed, 0)")
            .arg(prefix);
    }
    // A recorded move from its row, with its unit as it stands now and what its later moves did.
    static Move read(const Query& q, const UnitNow& now, qint64 laterKinds) {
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
    // 1: a later move, 2: one that numbered the unit, 4: one that named it.
    void setLater(qint64 kinds) {
        later = (kinds & 1) != 0;
        numberedLater = (kinds & 2) != 0;
        laterNamed = (kinds & 4) != 0;
    }
    // A purchase's unit back in stock where the purchase put it, moved since only by documents that
    // never named it (a transfer out and back): the purchase's own, as if it had never moved.
    bool backWhereLeft() const { return id > 0 && statusNow == 0 && branchNow == branchAfter && !laterNamed; }
    // A unit the document took or left without a serial: any other unnumbered unit can stand for it.
    bool unnumbered(SerialDocument kind) const {
        return unnamed ||
               (kind == SerialDocument::Purchase && (serial.isEmpty() || numberedLater || (later && backWhereLeft()))) ||
               (id == 0 && serial.isEmpty());
    }
};

// What one write touched: the places whose units must be weighed against the stock at its end, and the
// serials taken as stock no unit covers, by product.
struct SerialUnits::Pass {
    std::set<std::pair<qint64, qint64>> places;  // product, place
    QHash<qint64, QString> uncovered;
    void touch(qint64 productId, qint64 place) { places.insert({productId, place}); }
};

QString SerialUnits::repeatedText(const QString& serial) {
    return serialRefusal(serial, QStringLiteral("مكرر في هذا المستند"));
}
QString SerialUnits::registeredText(const QString& serial) {
    return serialRefusal(serial, QStringLiteral("مسجل من قبل"));
}
QString SerialUnits::notInStockText(const QString& serial) {
    return serialRefusal(serial, QStringLiteral("غير موجود بالمخزن المختار لهذا الصنف"));
}
QString SerialUnits::notSoldText(const QString& serial) {
    return serialRefusal(serial, QStringLiteral("غير مباع لهذا الصنف"));
}
QString SerialUnits::notSoldToCustomerText(const QString& serial, const QString& invoiceNumber) {
    if (invoiceNumber.isEmpty()) return serialRefusal(serial, QStringLiteral("لم يُبع لهذا العميل"));
    return serialRefusal(serial, QStringLiteral("لم يُبع لهذا العميل، بل بفاتورة المبيعات رقم") + quotedSerial(invoiceNumber));
}
QString SerialUnits::uncoveredText(const QString& serial, const QString& product, const QString& place) {
    return serialRefusal(serial, QStringLiteral("غير مسجل، ولا يوجد في") + quotedSerial(place) +
                                     QStringLiteral("رصيد من الصنف") + quotedSerial(product) +
                                     QStringLiteral("بلا أرقام تسلسلية"));
}
QString SerialUnits::heldText(const QString& serial, const QString& holder) {
    return serialRefusal(serial, QStringLiteral("مسجل الآن على ") + holder + QStringLiteral("، عدّل ذلك المستند أو احذفه أولاً"));
}
QString SerialUnits::serialsNeededText(const QString& product, const QString& place, int count) {
    return QStringLiteral("وحدات الصنف") + quotedSerial(product) + QStringLiteral("في") + quotedSerial(place) +
           QStringLiteral("مسجلة بأرقامها التسلسلية: اكتب أو اختر الأرقام التسلسلية للوحدات التي يأخذها هذا المستند. "
                          "عدد الأرقام المطلوبة: %1")
               .arg(count);
}

QString SerialUnits::unitsTakenText(const QString& serial, const QString& product, const QString& place, int standing,
                                    const QString& holder, const QString& elsewhere) {
    const QString taken = QStringLiteral("لا يجد وحدة له: من وحدات الصنف") + quotedSerial(product) +
                          QStringLiteral("التي أدخلتها هذه الفاتورة إلى") + quotedSerial(place) +
                          QStringLiteral("بقي %1 فقط، وأخذ غيرها ").arg(standing) + holder;
    if (elsewhere.isEmpty())
        return serialRefusal(serial, taken + QStringLiteral(". اكتب الرقم التسلسلي على ذلك المستند، أو اكتب هنا أرقاماً أقل"));
    return serialRefusal(serial, taken + QStringLiteral("، وغيرها الآن في") + quotedSerial(elsewhere) +
                                     QStringLiteral(". اكتب الرقم التسلسلي على ذلك المستند أو انقل ما بقي إلى") +
                                     quotedSerial(place) + QStringLiteral("أولاً، أو اكتب هنا أرقاماً أقل"));
}

QString SerialUnits::readSerial(const QString& given) {
    const QString trimmed = TrimmedSerial(given);
    const QString typed = TypedSerialText(trimmed);
    if (typed.size() == trimmed.size() || knownElsewhere(trimmed)) return trimmed;
    return typed;
}

QString SerialUnits::unitsElsewhereText(const QString& serial, const QString& product, const QString& place, int standing,
                                        const QString& elsewhere) {
    return serialRefusal(serial, QStringLiteral("لا يجد وحدة له: من وحدات الصنف") + quotedSerial(product) +
                                     QStringLiteral("التي أدخلتها هذه الفاتورة إلى") + quotedSerial(place) +
                                     QStringLiteral("بقي %1 فقط، وغيرها الآن في").arg(standing) + quotedSerial(elsewhere) +
                                     QStringLiteral(". انقلها إلى") + quotedSerial(place) +
                                     QStringLiteral("أولاً، أو اكتب هنا أرقاماً أقل"));
}

std::optional<QString> SerialUnits::newSerialFault(const QString& trimmed) {
    std::optional<QString> fault = SerialFault(trimmed);
    if (fault && knownElsewhere(trimmed)) return std::nullopt;
    return fault;
}

// A serial no unit of the register holds, given anew: a typed one must be one the register can keep (a
// stored one came kept), and a purchase may not give it to a second unit.
void SerialUnits::refuseNewSerial(SerialDocument kind, const NamedUnit& unit) {
    const QString& serial = unit.serial;
    if (kind == SerialDocument::Purchase && knownElsewhere(serial)) throw DocumentRefusal(registeredText(serial));
    if (unit.stored) return;
    if (const std::optional<QString> fault = SerialFault(serial)) throw DocumentRefusal(*fault);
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

// What a window's close test read once for all its units: the edited document's moves, as the serials
// they name, and whether a serial the register does not hold finds room at a product's place.
struct SerialUnits::Look {
    bool movesRead = false;
    SerialDocument kind = SerialDocument::Sale;
    qint64 documentId = 0;
    QSet<QPair<qint64, QString>> moved;                // product, serial case folded
    QHash<QPair<qint64, QString>, QStringList> marked;  // product, serial before its mark case folded: the marked serials
    std::map<std::pair<qint64, qint64>, bool> room;    // product, place
    std::optional<Query> lookUp;                       // lookUp()'s statement, prepared once
};

// A serial looked up once: the unit of the product that holds it (in stock first, then the oldest), and
// whether any unit holds it, whatever its product.
struct SerialUnits::Found {
    std::optional<Unit> unit;
    bool held = false;
};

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

std::vector<SerialUnits::Move> SerialUnits::movesOf(SerialDocument kind, qint64 documentId, const std::optional<Linked>& known) {
    std::vector<Move> moves;
    if (documentId == 0) return moves;
    // How many units the document's link names and the range of their ids, which its index gives alone,
    // and whether it recorded a move: a new document reads no more.
    qint64 linked = 0, first = 0, last = 0;
    bool recorded = false;
    if (known) {
        linked = known->count, first = known->first, last = known->last;
        recorded = !db_.scalar(QStringLiteral("SELECT 1 FROM Serial_Moves WHERE DocKind = ? AND DocId = ? LIMIT 1"),
                               {storedKind(kind), documentId})
                        .isNull();
    } else {
        Query q = db_.query(QStringLiteral("SELECT count(*), min(id), max(id), EXISTS (SELECT 1 FROM Serial_Moves WHERE "
                                           "DocKind = ?1 AND DocId = ?2) FROM Serial_Table WHERE %1 = ?2").arg(linkColumn(kind)));
        q.bindAll({storedKind(kind), documentId});
        if (q.next()) linked = q.toInt(0), first = q.toInt(1), last = q.toInt(2), recorded = q.toInt(3) != 0;
    }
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

QString SerialUnits::productName(qint64 productId) {
    return db_.scalar(QStringLiteral("SELECT Product FROM Products WHERE id = ?"), {productId}).toString();
}

QString SerialUnits::placeName(qint64 place) {
    return place == 0 ? QStringLiteral("صالة المبيعات")
                      : db_.scalar(QStringLiteral("SELECT Name FROM Branches WHERE id = ?"), {place}).toString();
}

// Why a sales return of its customer may not take a unit of that sale: sold to another customer; none
// when it may.
std::optional<QString> SerialUnits::soldToAnother(qint64 sellId, const QString& serial, qint64 customerId) {
    if (customerId == 0 || sellId == 0) return std::nullopt;
    const QVariant buyer = db_.scalar(QStringLiteral("SELECT CustomerId FROM Sell_Computer WHERE id = ?"), {sellId});
    return boughtByAnother(sellId, serial, customerId, buyer.isNull() ? std::nullopt : std::optional<qint64>(buyer.toLongLong()));
}

std::optional<QString> SerialUnits::boughtByAnother(qint64 sellId, const QString& serial, qint64 customerId,
                                                    std::optional<qint64> buyer) {
    if (customerId == 0 || !buyer || *buyer == customerId) return std::nullopt;
    return notSoldToCustomerText(serial, soldInvoiceOf(sellId));
}

// The sale a sales return took the unit from: the latest sale of it before the return's move (a later
// sale of the same unit, once it was back in stock, is not the return's).
qint64 SerialUnits::saleBefore(const Move& move) {
    if (move.id > 0) {
        const QVariant sale = db_.scalar(QStringLiteral("SELECT DocId FROM Serial_Moves WHERE unit_id = ? AND DocKind = ? "
                                                        "AND id < ? ORDER BY id DESC LIMIT 1"),
                                         {move.unitId, storedKind(SerialDocument::Sale), move.id});
        if (!sale.isNull()) return sale.toLongLong();
    }
    const std::optional<Unit> unit = readUnit(move.unitId);
    return unit ? unit->sellId : 0;
}

QString SerialUnits::soldInvoiceOf(qint64 sellId) {
    const QString number = db_.scalar(QStringLiteral("SELECT InvNo FROM Sell_Computer WHERE id = ?"), {sellId}).toString();
    return number.isEmpty() ? QString::number(sellId) : number;
}

double SerialUnits::stockAt(qint64 productId, qint64 place) {
    return place == 0
               ? db_.scalar(QStringLiteral("SELECT COALESCE(Available, 0) FROM Products WHERE id = ?"), {productId}).toDouble()
               : db_.scalar(QStringLiteral("SELECT COALESCE(sum(Available), 0) FROM SProducts WHERE Product = ? AND "
                                           "BranchID = ?"),
                            {productId, place})
                     .toDouble();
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

namespace {
const QString kNoLaterMove = QStringLiteral("NOT EXISTS (SELECT 1 FROM Serial_Moves AS n WHERE n.unit_id = m.unit_id AND n.id > m.id)");
}  // namespace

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

bool SerialUnits::movedWhole(qint64 purchaseId, const DocumentUnits& units, Pass& pass, std::optional<Linked>& linked) {
    // Read by set, never unit by unit: how many units the purchase holds and the range of their ids,
    // from its index alone.
    qint64 count = 0, first = 0, last = 0;
    {
        Query q = db_.query(QStringLiteral("SELECT count(*), min(id), max(id) FROM Serial_Table WHERE Comp_in_id = ?"));
        q.bindAll({purchaseId});
        if (q.next()) count = q.toInt(0), first = q.toInt(1), last = q.toInt(2);
    }
    linked = Linked{count, first, last};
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
void SerialUnits::giveBack(SerialDocument kind, qint64 documentId, const Move& move, Pass& pass) {
    if (undo(kind, documentId, move, pass)) return;
    const std::optional<Unit> unit = readUnit(move.unitId);
    if (!move.unnumbered(kind)) throw DocumentRefusal(heldText(unit->serial, holderOf(*unit)));
    giveBackInstead(kind, documentId, move, pass);
}

bool SerialUnits::giveBackInstead(SerialDocument kind, qint64 documentId, const Move& move, Pass& pass) {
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

bool SerialUnits::moved(SerialDocument kind, qint64 documentId, const NamedUnit& unit) {
    for (const Move& m : movesOf(kind, documentId))
        if (!m.unnamed && m.productId == unit.productId &&
            (m.serial.compare(unit.serial, Qt::CaseInsensitive) == 0 || MarkNumberOf(m.serial, unit.serial)))
            return true;
    return false;
}

std::optional<QString> SerialUnits::refusalFor(SerialDocument kind, qint64 documentId, const DocumentUnits& where,
                                               const NamedUnit& typed) {
    NamedUnit unit = typed;
    unit.serial = typed.stored ? TrimmedSerial(typed.serial) : readSerial(typed.serial);
    return refusalForRead(kind, documentId, where, unit);
}

std::optional<QString> SerialUnits::refusalForRead(SerialDocument kind, qint64 documentId, const DocumentUnits& where,
                                                   const NamedUnit& unit) {
    if (unit.serial.isEmpty()) return std::nullopt;
    Look& seen = look();
    if (documentId != 0) {
        if (!seen.movesRead || seen.kind != kind || seen.documentId != documentId) {
            seen.moved.clear();
            seen.marked.clear();
            for (const Move& m : movesOf(kind, documentId)) {
                if (m.unnamed) continue;
                seen.moved.insert({m.productId, m.serial.toCaseFolded()});
                const qsizetype open = m.serial.lastIndexOf(QStringLiteral(" ("));
                if (open > 0 && m.serial.endsWith(u')')) seen.marked[{m.productId, m.serial.left(open).toCaseFolded()}] << m.serial;
            }
            seen.movesRead = true;
            seen.kind = kind;
            seen.documentId = documentId;
        }
        if (seen.moved.contains({unit.productId, unit.serial.toCaseFolded()})) return std::nullopt;
        // A serial cut to fit its mark is found by the mark's own rule alone.
        if (unit.serial.size() + kLongestMark > kMaxSerialLength) {
            if (moved(kind, documentId, unit)) return std::nullopt;
        } else {
            for (const QString& marked : seen.marked.value({unit.productId, unit.serial.toCaseFolded()}))
                if (MarkNumberOf(marked, unit.serial)) return std::nullopt;
        }
    }
    if (kind == SerialDocument::Purchase) {
        if (knownElsewhere(unit.serial)) return registeredText(unit.serial);
        return unit.stored ? std::nullopt : SerialFault(unit.serial);
    }
    const Found found = lookUp(unit.productId, unit.serial);
    if (!found.unit && !unit.stored && !found.held)
        if (const std::optional<QString> fault = SerialFault(unit.serial)) return fault;
    std::optional<QString> refusal;
    if (found.unit) {
        refusal = refusalOf(kind, where, unit, found.unit);
    } else if (kind == SerialDocument::SalesReturn) {
        // A serial the register does not hold at all is taken back without a mark.
        if (found.held) refusal = notSoldText(unit.serial);
    } else if (found.held) {
        refusal = notInStockText(unit.serial);
    } else {
        // The store numbers an unnumbered unit standing at the place, or takes stock no unit covers:
        // read once a product and place.
        auto at = seen.room.find({unit.productId, where.from});
        if (at == seen.room.end())
            at = seen.room
                     .emplace(std::pair{unit.productId, where.from},
                              unnumberedAt(unit.productId, where.from).has_value() ||
                                  stockAt(unit.productId, where.from) - counts_.at(unit.productId, where.from) >= 1 - 1e-9)
                     .first;
        if (!at->second) refusal = uncoveredText(unit.serial, productName(unit.productId), placeName(where.from));
    }
    if (refusal && twinThatFits(kind, where, unit)) return std::nullopt;
    return refusal;
}

// Why a document of the kind could not take the unit the register holds (or does not hold) under this
// serial now; none when it can.
std::optional<QString> SerialUnits::refusalOf(SerialDocument kind, const DocumentUnits& where, const NamedUnit& unit,
                                              const std::optional<Unit>& found) {
    if (kind == SerialDocument::SalesReturn) {
        // A serial the register does not hold at all is taken back without a mark.
        if (!found) return knownElsewhere(unit.serial) ? std::optional<QString>(notSoldText(unit.serial)) : std::nullopt;
        if (found->status != 1 || found->sellId == 0) return notSoldText(unit.serial);
        // Sold means a sale holds it now, not a return to the supplier.
        std::optional<int> latest = found->latestKind;
        if (!found->soldRead) {
            Query q = db_.query(QStringLiteral("SELECT DocKind FROM Serial_Moves WHERE unit_id = ? ORDER BY id DESC LIMIT 1"));
            q.bindAll({found->id});
            if (q.next()) latest = int(q.toInt(0));
        }
        if (latest ? *latest != storedKind(SerialDocument::Sale) : found->reBuyId != 0) return notSoldText(unit.serial);
        return found->soldRead ? boughtByAnother(found->sellId, unit.serial, where.customerId, found->buyer)
                               : soldToAnother(found->sellId, unit.serial, where.customerId);
    }
    if (!found) {
        if (knownElsewhere(unit.serial)) return notInStockText(unit.serial);
        // The store numbers an unnumbered unit standing at the place, or takes stock no unit covers.
        if (unnumberedAt(unit.productId, where.from)) return std::nullopt;
        if (stockAt(unit.productId, where.from) - counts_.at(unit.productId, where.from) >= 1 - 1e-9)
            return std::nullopt;
        return uncoveredText(unit.serial, productName(unit.productId), placeName(where.from));
    }
    const bool fromPlace = takesFromStock(kind) || kind == SerialDocument::Quotation;
    if (found->status != 0 || (fromPlace && found->branch != where.from)) return notInStockText(unit.serial);
    return std::nullopt;
}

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
    std::optional<Linked> linked;
    if (purchase && documentId != 0 && !units.units.empty() && movedWhole(documentId, units, pass, linked)) {
        weigh({});
        return;
    }
    std::vector<Move> current = movesOf(kind, documentId, linked);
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

void SerialUnits::closePeriod(Database& db) {
    // Units still in stock stay known, so that they can be sold next period; their links to the
    // emptied documents go (a transfer's link stays, transfers are kept), and so do those documents' moves.
    db.exec(QStringLiteral("DELETE FROM Serial_Moves WHERE DocKind <> ? OR unit_id IN (SELECT id FROM Serial_Table "
                           "WHERE COALESCE(PicStatus, 0) <> 0)"),
            {storedKind(SerialDocument::Transfer)});
    db.exec(QStringLiteral("DELETE FROM Serial_Table WHERE COALESCE(PicStatus, 0) <> 0"));
    db.exec(QStringLiteral("UPDATE Serial_Table SET Comp_in_id = NULL, cmp_index = NULL, Sell_id = NULL, "
                           "ReBuyid = NULL, ReSellid = NULL"));
}

}  // namespace tirvex
