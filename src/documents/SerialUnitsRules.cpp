// What the serial register refuses and why: a serial read as meant, a unit judged by its state, a
// sales return by the sale it came from.
#include "documents/SerialUnits.h"

#include "database/Database.h"
#include "documents/DocumentStore.h"
#include "documents/SerialMoveKinds.h"
#include "documents/SerialUnitsParts.h"
#include "documents/TypedSerial.h"

namespace tirvex {

using namespace SerialUnitsParts;

QString SerialUnits::readSerial(const QString& given) {
    const QString trimmed = TrimmedSerial(given);
    const QString typed = TypedSerialText(trimmed);
    if (typed.size() == trimmed.size() || knownElsewhere(trimmed)) return trimmed;
    return typed;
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

}  // namespace tirvex
