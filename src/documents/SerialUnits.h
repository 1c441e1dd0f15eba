#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "documents/UnitsInStock.h"
#include "documents/WorkingSerialsRegister.h"

namespace tirvex {

class Database;

// One unit a document names: its product and serial (empty: a received unit without one), and for a
// purchase the line position it belongs to.
struct NamedUnit {
    qint64 productId = 0;
    QString serial;
    int cmpIndex = 0;
    // As another shop's register stored it (a transfer file): taken as stored, only trimmed.
    bool stored = false;
};

// A line of a document that moves stock: its quantity and how many of its units carry a typed serial.
struct LineUnits {
    qint64 productId = 0;
    double quantity = 0;
    int typed = 0;
};

// What a document does with its units: where it takes them from and where it puts them (0 the sales
// hall, else a Branches.id), and for a sales return the customer whose sale the units must come from
// (0: any sale) and, for an edit, the customer it had before.
struct DocumentUnits {
    qint64 from = 0;
    qint64 to = 0;
    qint64 customerId = 0;
    std::optional<qint64> customerBefore;
    std::vector<NamedUnit> units;
    // Every line that moves stock: what it takes from `from` (a sale, a transfer, a purchase return) or
    // puts at `to` (a purchase, a transfer, a sales return).
    std::vector<LineUnits> lines;
    // The products whose stock the document's stored version gave back, with the place: the stock there
    // went down, so their units are weighed again.
    std::vector<std::pair<qint64, qint64>> givenBack;
    // What the stored version of an edited document took from each place (product, place): a change
    // that takes no more from a place is never refused for numbered units other documents left there.
    std::map<std::pair<qint64, qint64>, double> takenBefore;
    void tookBefore(qint64 productId, qint64 place, double quantity) { takenBefore[{productId, place}] += quantity; }

    // A line of a document that names units by typed serials (not a purchase): its serials, and its
    // stock when it moves any (a service line moves none).
    void addLine(qint64 productId, double quantity, const QStringList& serials, bool movesStock = true);
    // The serials that came as another shop's register stored them (a transfer file), trimmed: their
    // units are named stored (NamedUnit::stored).
    QStringList storedSerials;
    // The document is deleted (release()): nothing may keep its link.
    bool deleting = false;
};

// A unit of a stored document, as its form shows it again.
struct StoredUnit {
    qint64 productId = 0;
    QString serial;
    int cmpIndex = 0;
};

// The only code that writes the serial register Serial_Table. Each document brings its units to what
// it names now through write(), inside the caller's transaction: a unit it names anew is taken after
// its present state is checked (a sale, a purchase return and a transfer take only a unit in stock at
// their own place; a sales return only one sold to its customer; a purchase only a serial no row
// holds), and every change is recorded in Serial_Moves with the unit's state, place and serial before
// it. A unit the document no longer names goes back to exactly that state. A numbered unit a later
// document holds cannot go back: refused, naming the holder. Unnumbered units are interchangeable: in
// place of one a later document took, any other standing where it was goes back, and where none
// stands the document lets go of it (the later one keeps it, no longer linked to the document).
// Refusals throw DocumentRefusal with a message naming the serial.
//
// Serials are read trimmed; blanks alone are no serial; a control character or an overlong serial is
// refused, but for one the register holds already (a serial the document moved passes its every edit). A serial that finds no unit the document can take finds the first that fits among the same
// product's units the upgrade told apart from it ("Z1 (2)", "Z1 (3)", ...), never another product's. A serial the register does not hold, typed in a sale, a transfer or a purchase return,
// numbers an unnumbered unit in stock at the document's place; where none stands there it is taken as
// stock no unit covers. In a sales return it changes nothing.
//
// On the state the document leaves, for every product and place it touches, the units in stock never
// exceed the stock rounded up (none at or below zero): the lines of a taking document take as many
// unnumbered units as that needs (never more than their whole units less their serials); a line that
// would leave numbered units beyond the stock there is refused, naming how many serials to type; and
// unnumbered units beyond the stock where a document puts units or gives them back are struck out.
//
// Documents saved before moves were recorded are undone from their links: the unit goes back to the
// state the document kind takes it from (a sale's unit to the hall's stock, a transfer's to its
// source), while nothing later holds it. Deleted, such a document leaves no later move keeping its link
// to give back: the units later documents took from it go back without it.
//
// Its parts, one idea a file: SerialUnits.cpp the write and what it takes; SerialUnitsRules.cpp what it
// refuses and why; SerialUnitsReading.cpp how it reads its units and a document's moves;
// SerialUnitsGiveBack.cpp how a unit goes back (with InterchangeableUnits); SerialUnitsSetMove.cpp the
// move by set and a purchase's whole move, whose fallback is the write unit by unit;
// SerialUnitsPasses.cpp the upgrade's and the period close's passes; SerialUnitsTexts.cpp the messages;
// SerialUnitsParts.h what they share.
class SerialUnits {
public:
    explicit SerialUnits(Database& db) : db_(db), counts_(db) {}

    // Call after the document's old stock was given back and before its new stock moves (`units.lines`
    // says what those moves take from `units.from` or put at `units.to`).
    void write(SerialDocument kind, qint64 documentId, const DocumentUnits& units);
    // The delete of a document, after its stock was given back: every unit it moved goes back.
    void release(SerialDocument kind, qint64 documentId, std::vector<std::pair<qint64, qint64>> givenBack = {}) {
        DocumentUnits none;
        none.givenBack = std::move(givenBack);
        none.deleting = true;
        write(kind, documentId, none);
    }

    // The units the document moved, in register order, whether or not a later document holds them now.
    std::vector<StoredUnit> unitsOf(SerialDocument kind, qint64 documentId);

    // Whether the document moved this unit (product and serial).
    bool moved(SerialDocument kind, qint64 documentId, const NamedUnit& unit);

    // Why the document could not take this unit now; none when it can. `documentId` is the document
    // being edited (0 a new one): the units it moved itself pass. Used by the serial windows: what it
    // reads once for many units (the document's moves, a product's stock and units at the place) is
    // kept for the object's life, so one object judges one window's units at one moment.
    std::optional<QString> refusalFor(SerialDocument kind, qint64 documentId, const DocumentUnits& where,
                                      const NamedUnit& unit);
    // The same for a unit whose serial is read already (TrimmedSerial when stored, readSerial when typed),
    // as a window's close test reads each of its serials once.
    std::optional<QString> refusalForRead(SerialDocument kind, qint64 documentId, const DocumentUnits& where,
                                          const NamedUnit& unit);

    // A serial as the register reads it, wherever it comes from: trimmed (TrimmedSerial); one the register
    // does not hold as it stands is read as typed (TypedSerialText), the marks inside it dropped.
    QString readSerial(const QString& given);

    // Why a typed serial cannot be kept (`SerialFault`), unless the register already holds it: a serial
    // stored as an older program or a scanner left it is taken as it stands.
    std::optional<QString> newSerialFault(const QString& trimmed);

    // The period close: the units gone out are forgotten with the documents emptied, those in stock
    // stay without their links (a transfer's stays, transfers are kept).
    static void closePeriod(Database& db);

    // The upgrade of an older shop (schema step 8; steps 9 and 10 read the same way): every stored serial
    // trimmed as every serial is read (TrimmedSerial), its other characters kept, and no serial standing
    // for two units as the register compares them (trimmed, letter case ignored, any product). A unit whose
    // stored text the step leaves unchanged keeps it; the twins whose text it changed take a visible mark
    // after it (MarkedSerial), " (2)", " (3)", ..., the next number no serial holds, oldest first. Only the
    // rows whose serial changes are written.
    static void tellStoredSerialsApart(Database& db);

    // The messages, for the tests and the windows that show them.
    static QString repeatedText(const QString& serial);
    static QString registeredText(const QString& serial);
    static QString notInStockText(const QString& serial);
    static QString notSoldText(const QString& serial);
    static QString notSoldToCustomerText(const QString& serial, const QString& invoiceNumber = {});
    static QString uncoveredText(const QString& serial, const QString& product, const QString& place);
    static QString heldText(const QString& serial, const QString& holder);
    static QString serialsNeededText(const QString& product, const QString& place, int count);
    static QString unitsElsewhereText(const QString& serial, const QString& product, const QString& place, int standing,
                                      const QString& elsewhere);
    // `elsewhere`: a place where others of them stand now, named beside the holder.
    static QString unitsTakenText(const QString& serial, const QString& product, const QString& place, int standing,
                                  const QString& holder, const QString& elsewhere = {});

private:
    struct Move;
    struct Unit;
    struct Pass;
    struct Look;
    struct Found;
    Look& look();
    Found lookUp(qint64 productId, const QString& serial);
    // What a document's link names: how many units and the range of their ids, which its index gives
    // alone, and whether it recorded a move.
    struct Linked {
        qint64 count = 0, first = 0, last = 0;
        bool recorded = false;
    };
    Linked linkedOf(SerialDocument kind, qint64 documentId);
    std::vector<Move> movesOf(SerialDocument kind, qint64 documentId);
    // `linked`: read already for the document, which moved nothing since.
    std::vector<Move> movesOf(SerialDocument kind, qint64 documentId, const Linked& linked);
    void movesInRange(SerialDocument kind, qint64 documentId, qint64 first, qint64 last, std::vector<Move>& moves);
    bool undo(SerialDocument kind, qint64 documentId, const Move& move, Pass& pass);
    void giveBack(SerialDocument kind, qint64 documentId, const Move& move, Pass& pass);
    bool giveBackInstead(SerialDocument kind, qint64 documentId, const Move& move, Pass& pass);
    // The move's unit as the register holds it now (a stand-in's trade moves a move to another unit);
    // false when the move is gone.
    bool current(Move& move);
    void take(SerialDocument kind, qint64 documentId, const DocumentUnits& where, const NamedUnit& unit, Pass& pass);
    int takeUnnumbered(SerialDocument kind, qint64 documentId, const DocumentUnits& where, qint64 productId, int count,
                       Pass& pass);
    void strikeOut(qint64 productId, qint64 place, int count);
    void recordMove(SerialDocument kind, qint64 documentId, qint64 unitId, bool added, const Unit* before,
                    qint64 branchAfter, const QVariant& serialBefore = {}, bool unnamed = false);
    std::optional<QString> refusalOf(SerialDocument kind, const DocumentUnits& where, const NamedUnit& unit,
                                     const std::optional<Unit>& found);
    // For a sales return (`sold`), with what its refusal weighs: the kind of the unit's latest move and
    // the customer its sale names.
    std::optional<Unit> findUnit(qint64 productId, const QString& serial, bool sold = false);
    // Reads by set the stock and the kept units of each product and place not known yet.
    void readPlaces(const std::set<std::pair<qint64, qint64>>& places, std::map<std::pair<qint64, qint64>, double>& stock);
    std::optional<Unit> twinThatFits(SerialDocument kind, const DocumentUnits& where, const NamedUnit& unit);
    std::optional<Unit> unnumberedAt(qint64 productId, qint64 place);
    // `withLatest`: with the id of the unit's latest move, which held() weighs.
    std::optional<Unit> readUnit(qint64 unitId, bool withLatest = false);
    bool held(SerialDocument kind, qint64 documentId, const Unit& unit, const Move& move);
    QString holderOf(const Unit& unit);
    QString soldInvoiceOf(qint64 sellId);
    std::optional<QString> soldToAnother(qint64 sellId, const QString& serial, qint64 customerId);
    // The same, with the sale's customer already read.
    std::optional<QString> boughtByAnother(qint64 sellId, const QString& serial, qint64 customerId, std::optional<qint64> buyer);
    qint64 saleBefore(const Move& move);
    QString productName(qint64 productId);
    QString placeName(qint64 place);
    double stockAt(qint64 productId, qint64 place);
    void releaseStanding(qint64 purchaseId, Pass& pass);
    QSet<qint64> moveStanding(SerialDocument kind, qint64 documentId, qint64 to, const std::vector<Move>& moves, Pass& pass);
    // `linked`: what the purchase's link names now.
    bool movedWhole(qint64 purchaseId, const DocumentUnits& units, Pass& pass, const Linked& linked);
    bool knownElsewhere(const QString& serial);
    void refuseNewSerial(SerialDocument kind, const NamedUnit& unit);

    Database& db_;
    UnitsInStock counts_;
    std::shared_ptr<Look> look_;  // refusalFor's readings; a write drops them
};

// The units the upgrade told apart from `serial` ("Z1 (2)", "Z1 (3)", ...), of the product (any product
// when 0), in the order of their marks: each unit's id and serial.
std::vector<std::pair<qint64, QString>> TwinsOf(Database& db, const QString& serial, qint64 productId = 0);

// Gives the schema upgrade the register's own steps; before any upgrade runs.
void registerSerialUpgradeSteps();

}  // namespace tirvex
