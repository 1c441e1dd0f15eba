#pragma once

// What the serial register's files share: the rows it reads, a document's moves, one write's pass.
// For the register's own files only.

#include <QHash>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>
#include <optional>
#include <set>

#include "database/Database.h"
#include "database/FailureTexts.h"
#include "documents/SerialMoveKinds.h"
#include "documents/SerialUnits.h"
#include "documents/TypedSerial.h"

namespace tirvex {

namespace SerialUnitsParts {

using SerialMoveKinds::kindOfStored;
using SerialMoveKinds::linkColumn;
using SerialMoveKinds::statusAfter;
using SerialMoveKinds::storedKind;

// Whether the kind sets the unit's place, and takes its units from one.
inline bool placesUnits(SerialDocument kind) {
    return kind == SerialDocument::Purchase || kind == SerialDocument::Transfer || kind == SerialDocument::SalesReturn;
}

inline bool takesFromStock(SerialDocument kind) {
    return kind == SerialDocument::Sale || kind == SerialDocument::PurchaseReturn || kind == SerialDocument::Transfer;
}

// Set apart from the Arabic around it, so a serial, a product's or a place's name reads as typed.
inline QString quotedSerial(const QString& serial) { return QStringLiteral(" ' ") + isolated(serial) + QStringLiteral(" ' "); }

// Every mark of a twin (" (2)", " (3)", ...) is at most this long; a serial cut to fit its mark lost the rest.
inline constexpr int kLongestMark = 14;

// The state counts_.move() gives a unit that is gone or no longer there.
inline constexpr int kGone = 1;

// A moved unit as it stands now, read beside its move; SerialUnitsReading.cpp, the only file that reads one, holds it.
struct UnitNow;

inline const QString kUnitColumns = QStringLiteral(
    "id, product_id, COALESCE(serial, ''), COALESCE(cmp_index, 0), Comp_in_id, COALESCE(BranchID, 0), "
    "COALESCE(PicStatus, 0), COALESCE(Sell_id, 0), COALESCE(ReBuyid, 0), COALESCE(ReSellid, 0), COALESCE(Out_id, 0)");

}  // namespace SerialUnitsParts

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
    static QString columns(const QString& prefix);
    // A recorded move from its row, with its unit as it stands now and what its later moves did.
    static Move read(const Query& q, const SerialUnitsParts::UnitNow& now, qint64 laterKinds);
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

}  // namespace tirvex
