#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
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

// A line of a document that takes stock from its place (a sale, a transfer, a purchase return): the
// quantity it takes and how many of its units carry a typed serial. Its other whole units take
// unnumbered units standing there, so that the units left never outnumber the stock left.
struct LineUnits {
    qint64 productId = 0;
    double quantity = 0;
    int typed = 0;
};

// What a document does with its units: where it takes them from and where it puts them (0 the sales
// hall, else a Branches.id), and for a sales return the customer whose sale the units must come from
// (0: any sale).
struct DocumentUnits {
    qint64 from = 0;
    qint64 to = 0;
    qint64 customerId = 0;
    std::vector<NamedUnit> units;
    std::vector<LineUnits> lines;

    // A line of a document that names units by typed serials (not a purchase): its serials, and its
    // stock when it moves any (a service line moves none).
    void addLine(qint64 productId, double quantity, const QStringList& serials, bool movesStock = true);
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
// it. A unit the document no longer names goes back to exactly that state, which is refused while a
// later document holds the unit. Refusals throw DocumentRefusal with a message naming the serial.
//
// A serial the register does not hold, typed in a sale, a transfer or a purchase return, numbers an
// unnumbered unit in stock at the document's place; where none stands there it is taken as stock no
// unit covers, while the stock the document leaves there stays at or above the units left. In a
// sales return it changes nothing. The units a line takes without serials are unnumbered ones.
//
// Documents saved before moves were recorded are undone from their links: the unit goes back to the
// state the document kind takes it from (a sale's unit to the hall's stock, a transfer's to its
// source), while nothing later holds it.
class SerialUnits {
public:
    explicit SerialUnits(Database& db) : db_(db) {}

    // Call after the document's old stock was given back and before its new stock moves (`units.lines`
    // says what those moves take from `units.from`).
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
    static QString notSoldToCustomerText(const QString& serial, const QString& invoiceNumber = {});
    static QString uncoveredText(const QString& serial, const QString& product, const QString& place);
    static QString heldText(const QString& serial, const QString& holder);
    static QString heldUnnumberedText(const QString& product, const QString& holder);

private:
    struct Move;
    struct Unit;
    std::vector<Move> movesOf(SerialDocument kind, qint64 documentId);
    void undo(SerialDocument kind, qint64 documentId, const Move& move);
    void take(SerialDocument kind, qint64 documentId, const DocumentUnits& where, const NamedUnit& unit,
              QHash<qint64, QString>& uncoveredUsed);
    void takeUnnumbered(SerialDocument kind, qint64 documentId, const DocumentUnits& where, qint64 productId, int count);
    void checkCovered(const DocumentUnits& where, const QHash<qint64, QString>& uncoveredUsed);
    void recordMove(SerialDocument kind, qint64 documentId, qint64 unitId, bool added, const Unit* before,
                    qint64 branchAfter, const QVariant& serialBefore = {}, bool unnamed = false);
    std::optional<Unit> findUnit(qint64 productId, const QString& serial);
    std::optional<Unit> unnumberedAt(qint64 productId, qint64 place);
    std::optional<Unit> readUnit(qint64 unitId);
    bool held(SerialDocument kind, qint64 documentId, const Unit& unit, const Move& move);
    bool heldByLater(SerialDocument kind, qint64 documentId, const Move& move);
    QString holderOf(const Unit& unit);
    QString soldInvoiceOf(qint64 sellId);
    std::optional<QString> soldToAnother(const Unit& unit, const QString& serial, qint64 customerId);
    QString productName(qint64 productId);
    QString placeName(qint64 place);
    double stockAt(qint64 productId, qint64 place);
    double unitsInStockAt(qint64 productId, qint64 place);
    bool knownElsewhere(const QString& serial);

    Database& db_;
};

}  // namespace tirvex
