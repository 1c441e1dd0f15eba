#pragma once

#include <QVariant>
#include <QtGlobal>

#include "documents/WorkingSerialsRegister.h"

namespace tirvex {

class Database;

// Unnumbered units are interchangeable: where a document must give back a unit a later document took,
// another unnumbered unit standing where the document left its own goes back in its place, the two
// trading histories at the point where both stood unnumbered at that place; where none stands, the
// document lets go of its unit and the later document keeps it.
namespace InterchangeableUnits {

// Another unnumbered unit of the product in stock at the place that the document never moved; 0: none.
qint64 standIn(Database& db, qint64 productId, qint64 place, SerialDocument kind, qint64 documentId);

// The stand-in takes the unit's moves up to and with `moveId`, so it is the document's as the document
// left it; the unit takes the stand-in's moves, then its own later ones, written again after them in
// their order, so every move stays true to its unit. A serial goes with the moves that gave it: it
// stays with the unit only where a later move numbered it or named it.
void swapHistories(Database& db, qint64 unitId, qint64 moveId, qint64 standIn);

// The document no longer names the unit a later document holds: its move (0: saved before moves were
// recorded) goes, and the unit keeps no link to it; the link the move replaced passes to the next move
// of the kind. `dropSerial`: the serial was the document's, and goes with it.
void letGo(Database& db, SerialDocument kind, qint64 unitId, qint64 moveId, const QVariant& linkBefore,
           bool dropSerial = false);

}  // namespace InterchangeableUnits

}  // namespace tirvex
