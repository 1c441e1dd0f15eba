#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "documents/WorkingSerialsRegister.h"

namespace tirvex {

class Database;

// One unit a document names: its product and serial (empty: a received unit without one), and for a
// purchase the line position it belongs to.
struct NamedUnit {
    qint64 productId = 0;
    QString serial;
    int cmpIndex = 0;
};

// What a document does with its units: where it takes them from and where it puts them (0 the sales
// hall, else a Branches.id), and for a sales return the customer whose sale the units must come from
// (0: any sale).
struct DocumentUnits {
    qint64 from = 0;
    qint64 to = 0;
    qint64 customerId = 0;
    std::vector<NamedUnit> units;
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
// their own place; a sales return only one sold; a purchase only a serial no row holds), and every
// change is recorded in Serial_Moves with the unit's state and place before it. A unit the document
// no longer names goes back to exactly that state, which is refused while a later document holds the
// unit. Refusals throw DocumentRefusal with a message naming the serial.
//
// Documents saved before moves were recorded are undone from their links: the unit goes back to the
// state the document kind takes it from (a sale's unit to the hall's stock, a transfer's to its
// source), while nothing later holds it.
class SerialUnits {
public:
    explicit SerialUnits(Database& db) : db_(db) {}

    // Call after the document's old stock was given back and before its new stock moves: a serial the
    // register does not know is taken (sale, transfer) only while the place holds stock of the product
    // that no unit in stock stands for.
    void write(SerialDocument kind, qint64 documentId, const DocumentUnits& units);
    // The delete of a document: every unit it moved goes back.
    void release(SerialDocument kind, qint64 documentId) { write(kind, documentId, DocumentUnits{}); }

    // The units the document moved, in register order, whether or not a later document holds them now.
    std::vector<StoredUnit> unitsOf(SerialDocument kind, qint64 documentId);

    // Whether the document moved this unit (product and serial).
    bool moved(SerialDocument kind, qint64 documentId, const NamedUnit& unit);

    // Why the document could not take this unit now; none when it can. `documentId` is the document
    // being edited (0 a new one): the units it moved itself pass. Used by the serial windows.
    std::optional<QString> refusalFor(SerialDocument kind, qint64 documentId, const DocumentUnits& where,
                                      const NamedUnit& unit);

    // The period close: the units gone out are forgotten with the documents emptied, those in stock
    // stay without their links (a transfer's stays, transfers are kept).
    static void closePeriod(Database& db);

    // The messages, for the tests and the windows that show them.
    static QString repeatedText(const QString& serial);
    static QString registeredText(const QString& serial);
    static QString notInStockText(const QString& serial);
    static QString notSoldText(const QString& serial);
    static QString notSoldToCustomerText(const QString& serial);
    static QString uncoveredText(const QString& serial);
    static QString heldText(const QString& serial, const QString& holder);

private:
    struct Move;
    struct Unit;
    std::vector<Move> movesOf(SerialDocument kind, qint64 documentId);
    void undo(SerialDocument kind, qint64 documentId, const Move& move);
    void take(SerialDocument kind, qint64 documentId, const DocumentUnits& where, const NamedUnit& unit,
              std::vector<std::pair<qint64, qint64>>& uncoveredUsed);
    std::optional<Unit> findUnit(qint64 productId, const QString& serial);
    bool held(SerialDocument kind, qint64 documentId, const Unit& unit, const Move& move);
    QString holderOf(const Unit& unit);
    double uncovered(qint64 productId, qint64 place);

    Database& db_;
};

}  // namespace tirvex
