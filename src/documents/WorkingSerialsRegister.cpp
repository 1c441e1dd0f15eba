#include "documents/WorkingSerialsRegister.h"

#include <map>

#include "core/Database.h"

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
                                           "AND COALESCE(BranchID, 0) = ?2 ORDER BY id"));
        q.bindAll({productId, *store});
        while (q.next()) out << q.toText(0);
    } else {
        Query q = db_.query(
            QStringLiteral("SELECT serial FROM Serial_Table WHERE PicStatus = 0 AND product_id = ?1 ORDER BY id"));
        q.bindAll({productId});
        while (q.next()) out << q.toText(0);
    }
    return out;
}

void SerialRegister::fill(WorkingSerials& list, SerialDocument kind, qint64 documentId, const QList<WorkingLine>& lines) {
    const QString column = documentColumn(kind);
    if (column.isEmpty() || documentId == 0) return;
    Query q = db_.query(QStringLiteral("SELECT serial FROM Serial_Table WHERE %1 = ?1 AND product_id = ?2 ORDER BY id")
                            .arg(column));
    // The serials of each product on the document, handed out line by line.
    std::map<qint64, QStringList> pending;
    std::map<qint64, int> lastLineOf;
    for (int i = 0; i < lines.size(); ++i) {
        const qint64 product = lines[i].productId;
        lastLineOf[product] = i;
        if (pending.count(product)) continue;
        QStringList serials;
        q.bindAll({documentId, product});
        while (q.next()) serials << (q.isNull(0) ? QString() : q.toText(0));
        pending[product] = serials;
    }
    for (int i = 0; i < lines.size(); ++i) {
        const WorkingLine& line = lines[i];
        QStringList& serials = pending[line.productId];
        const int take = lastLineOf[line.productId] == i ? int(serials.size())
                                                          : std::min(int(serials.size()), WorkingSerials::wholeUnits(line.quantity));
        for (int k = 0; k < take; ++k) list.addRow(line.cmpIndex, line.productId, line.component, serials.takeFirst());
    }
}

std::optional<SerialRefusal> SerialRegister::closeTest(SerialDocument kind, qint64 documentId,
                                                       const QList<SerialUnit>& units) {
    for (int i = 0; i < units.size(); ++i) {
        const SerialUnit& unit = units[i];
        if (unit.serial.isEmpty()) continue;
        for (int k = 0; k < i; ++k)
            if (units[k].serial.compare(unit.serial, Qt::CaseInsensitive) == 0) return SerialRefusal{i, kDuplicateSerialText};

        switch (kind) {
        case SerialDocument::Transfer:
            break;  // the transfer's save adds a serial that is not in stock at its source
        case SerialDocument::Purchase: {
            const QVariant found = db_.scalar(QStringLiteral("SELECT 1 FROM Serial_Table WHERE serial = ?1 "
                                                             "AND (?2 = 0 OR COALESCE(Comp_in_id, 0) <> ?2) LIMIT 1"),
                                              {unit.serial, documentId});
            if (!found.isNull()) return SerialRefusal{i, kDuplicateSerialText};
            break;
        }
        case SerialDocument::Sale:
        case SerialDocument::Quotation:
        case SerialDocument::PurchaseReturn: {
            // A quotation keeps no serials of its own, so only stock counts for it.
            const qint64 own = kind == SerialDocument::Quotation ? 0 : documentId;
            const QString ownColumn = kind == SerialDocument::PurchaseReturn ? QStringLiteral("ReBuyid") : QStringLiteral("Sell_id");
            const QVariant found = db_.scalar(
                QStringLiteral("SELECT 1 FROM Serial_Table WHERE serial = ?1 AND product_id = ?2 "
                               "AND (PicStatus = 0 OR (?3 <> 0 AND %1 = ?3)) LIMIT 1").arg(ownColumn),
                {unit.serial, unit.productId, own});
            if (found.isNull()) return SerialRefusal{i, kSerialNotInStockText};
            break;
        }
        case SerialDocument::SalesReturn: {
            const QVariant found = db_.scalar(
                QStringLiteral("SELECT 1 FROM Serial_Table WHERE serial = ?1 AND product_id = ?2 "
                               "AND ((PicStatus = 1 AND COALESCE(Sell_id, 0) <> 0) OR (?3 <> 0 AND ReSellid = ?3)) LIMIT 1"),
                {unit.serial, unit.productId, documentId});
            if (found.isNull()) return SerialRefusal{i, kSerialNotSoldText};
            break;
        }
        }
    }
    return std::nullopt;
}

}  // namespace tirvex
