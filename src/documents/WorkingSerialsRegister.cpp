#include "documents/WorkingSerialsRegister.h"

#include <QSet>
#include <map>

#include "database/Database.h"
#include "documents/SerialUnits.h"
#include "documents/TypedSerial.h"

namespace tirvex {

namespace {

// The register column that names the document; never built from a caller's text.
QString documentColumn(SerialDocument kind) {
    switch (kind) {
    case SerialDocument::Sale: return QStringLiteral("Sell_id");
    case SerialDocument::Purchase: return QStringLiteral("Comp_in_id");
    case SerialDocument::SalesReturn: return QStringLiteral("ReSellid");
    case SerialDocument::PurchaseReturn: return QStringLiteral("ReBuyid");
    case SerialDocument::Transfer: return QStringLiteral("Out_id");
    case SerialDocument::Quotation: break;
    }
    return {};
}

}  // namespace

bool SerialPickOffFor(SerialDocument kind) {
    return kind == SerialDocument::Purchase || kind == SerialDocument::SalesReturn ||
           kind == SerialDocument::PurchaseReturn;
}

QStringList SerialRegister::inStock(qint64 productId, std::optional<qint64> store) {
    QStringList out;
    if (store) {
        Query q = db_.query(QStringLiteral("SELECT serial FROM Serial_Table WHERE PicStatus = 0 AND product_id = ?1 "
                                           "AND COALESCE(BranchID, 0) = ?2 AND serial <> '' ORDER BY id"));
        q.bindAll({productId, *store});
        while (q.next()) out << q.toText(0);
    } else {
        Query q = db_.query(
            QStringLiteral("SELECT serial FROM Serial_Table WHERE PicStatus = 0 AND product_id = ?1 AND serial <> '' ORDER BY id"));
        q.bindAll({productId});
        while (q.next()) out << q.toText(0);
    }
    return out;
}

void SerialRegister::fill(WorkingSerials& list, SerialDocument kind, qint64 documentId, const QList<WorkingLine>& lines) {
    if (documentColumn(kind).isEmpty() || documentId == 0) return;
    // Every unit the document moved, also one a later document holds now: saved again, it stays as it is.
    std::map<qint64, QStringList> pending;
    for (const StoredUnit& u : SerialUnits(db_).unitsOf(kind, documentId)) pending[u.productId] << u.serial;
    std::map<qint64, int> lastLineOf;
    for (int i = 0; i < lines.size(); ++i) lastLineOf[lines[i].productId] = i;
    for (int i = 0; i < lines.size(); ++i) {
        const WorkingLine& line = lines[i];
        QStringList& serials = pending[line.productId];
        const int take = lastLineOf[line.productId] == i ? int(serials.size())
                                                          : std::min(int(serials.size()), WorkingSerials::serialRoom(kind, line.quantity));
        for (int k = 0; k < take; ++k) list.addRow(line.cmpIndex, line.productId, line.component, serials.takeFirst());
    }
}

std::optional<SerialRefusal> SerialRegister::closeTest(SerialDocument kind, qint64 documentId,
                                                       const QList<SerialUnit>& units) {
    // Serials as the register reads them: blanks and marks around them dropped, blanks alone no serial.
    SerialUnits register_(db_);
    QStringList trimmed;
    for (const SerialUnit& unit : units) trimmed << (unit.stored ? TrimmedSerial(unit.serial) : register_.readSerial(unit.serial));
    // The serials above, letter case ignored: a repeat is found by one look, however many units the window holds.
    QSet<QString> above;
    above.reserve(units.size());
    for (int i = 0; i < units.size(); ++i) {
        const SerialUnit& unit = units[i];
        if (trimmed[i].isEmpty()) continue;
        if (!unit.stored)
            if (const std::optional<QString> fault = register_.newSerialFault(trimmed[i])) return SerialRefusal{i, *fault};
        const QString folded = FoldedSerial(trimmed[i]);
        if (above.contains(folded)) return SerialRefusal{i, kDuplicateSerialText};
        above.insert(folded);

        if (kind == SerialDocument::Transfer) continue;  // the transfer's own window checks its source
        // The register's own rule, from the sales hall, where sales and returns to the supplier take units.
        const NamedUnit named{unit.productId, trimmed[i], 0, unit.stored};
        const qint64 own = kind == SerialDocument::Quotation ? 0 : documentId;
        // A serial the register does not hold passes where an unnumbered unit or stock no unit covers
        // stands in the hall; the store checks it again on the state the document leaves.
        const std::optional<QString> refused = register_.refusalForRead(kind, own, DocumentUnits{}, named);
        if (!refused) continue;
        switch (kind) {
        case SerialDocument::Purchase: return SerialRefusal{i, kDuplicateSerialText};
        case SerialDocument::SalesReturn: return SerialRefusal{i, kSerialNotSoldText};
        default: return SerialRefusal{i, kSerialNotInStockText};
        }
    }
    return std::nullopt;
}

}  // namespace tirvex
