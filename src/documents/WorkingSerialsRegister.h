#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "documents/WorkingSerials.h"

namespace tirvex {

class Database;

// The purchase and both returns type serials in a modal window without the in-stock pick list.
bool SerialPickOffFor(SerialDocument kind);

// A line of a document opened for editing, as the working list needs it.
struct WorkingLine {
    int cmpIndex = 0;
    qint64 productId = 0;
    QString component;
    double quantity = 0;
};

// One filled unit of a serial window, top to bottom, for the close test.
struct SerialUnit {
    qint64 productId = 0;
    QString serial;
    bool stored = false;  // as a transfer file gave it (WorkingSerialRow::stored): taken as stored
};

// Why the close test kept the window open: the unit (index into the units tested) and the message.
struct SerialRefusal {
    int unit = -1;
    QString message;
};

inline const QString kDuplicateSerialText = QStringLiteral("هناك رقم مكرر");
inline const QString kSerialNotInStockText = QStringLiteral("هذا الرقم التسلسلي غير موجود بالمخزن لهذا الصنف");
inline const QString kSerialNotSoldText = QStringLiteral("هذا الرقم التسلسلي غير مباع لهذا الصنف");

// What the working lists and the serial windows read of the serial register Serial_Table.
class SerialRegister {
public:
    explicit SerialRegister(Database& db) : db_(db) {}

    // The serials in stock of one product, in register order (units without one left out); with a store,
    // only those that store holds (0 the sales hall).
    QStringList inStock(qint64 productId, std::optional<qint64> store = std::nullopt);

    // A document opened for editing: after the list was emptied, each line gets the serials the register
    // records for its product on that document. When one product stands on several lines, each line takes
    // up to the serials it may carry in grid order and the last of them takes the rest, so no serial is given to
    // two lines and none is lost. A quotation records no serials: nothing is added.
    void fill(WorkingSerials& list, SerialDocument kind, qint64 documentId, const QList<WorkingLine>& lines);

    // The close test of a serial window, units top to bottom, empty serials skipped. Every document
    // refuses a serial given to two units; a purchase refuses a serial already registered (except by the
    // purchase being edited); a sale, a quotation and a purchase return refuse a serial that stands for a
    // unit not in stock in the hall, and one the register does not hold where the hall has neither an
    // unnumbered unit nor stock no unit covers; a sales return refuses one held but not sold to the
    // customer. `documentId` is the document opened for editing, 0 for a new one: its own serials pass.
    std::optional<SerialRefusal> closeTest(SerialDocument kind, qint64 documentId, const QList<SerialUnit>& units);

private:
    Database& db_;
};

}  // namespace tirvex
