/*
 * Answers from the database where a serial came from and where it went. A trace starts at one
 * register row, whose product, purchase and sale ids lead on to the other tables, while the repair
 * card is searched by the serial text itself. unitsAnswering lists the candidates, and any of them
 * can be handed back to trace as the unit to follow.
 */
#include "documents/SerialTrakStore.h"

#include <QDate>

#include "database/Database.h"
#include "documents/SerialUnits.h"
#include "documents/TypedSerial.h"

namespace tirvex {

QString SerialTrakStore::shownDate(const QString& stored) {
    const QString text = stored.trimmed();
    // Only the first ten characters are parsed, so "2024-03-05 14:20" gives "2024/03/05"; text
    // that is no ISO date comes back trimmed but otherwise as stored.
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    if (date.isValid()) return date.toString(QStringLiteral("yyyy/MM/dd"));
    return text;
}

QString SerialTrakStore::nameOf(const QString& sql, qint64 id) {
    const QVariant name = db_.scalar(sql, {id});
    return name.isNull() ? QString() : name.toString();
}

std::optional<TracedDocument> SerialTrakStore::purchase(qint64 id) {
    // 0 is how a register row says it has no purchase, so no query is run for it.
    if (id == 0) return std::nullopt;
    Query q = db_.query(QStringLiteral("SELECT id, InvNo, Company_id, Date_of_Purchase FROM Comp_in WHERE id = ?1"));
    q.bindAll({id});
    if (!q.next()) return std::nullopt;
    TracedDocument doc{q.toInt(0), q.toText(1), {}, shownDate(q.toText(3))};
    const qint64 supplier = q.toInt(2);
    // Looked up apart from the invoice rather than joined, so an invoice whose supplier row is
    // gone is still shown.
    doc.party = nameOf(QStringLiteral("SELECT Name FROM Company WHERE id = ?1"), supplier);
    return doc;
}

std::optional<TracedDocument> SerialTrakStore::sale(qint64 id) {
    if (id == 0) return std::nullopt;
    Query q = db_.query(QStringLiteral("SELECT id, InvNo, CustomerId, DateofSale FROM Sell_Computer WHERE id = ?1"));
    q.bindAll({id});
    if (!q.next()) return std::nullopt;
    TracedDocument doc{q.toInt(0), q.toText(1), {}, shownDate(q.toText(3))};
    const qint64 customer = q.toInt(2);
    doc.party = nameOf(QStringLiteral("SELECT Name FROM Customers WHERE id = ?1"), customer);
    return doc;
}

std::optional<TracedDocument> SerialTrakStore::repairCard(const QString& serial) {
    Query q = db_.query(QStringLiteral(
        "SELECT id, InvNo, CustomerId, ReceiveDate FROM Maint WHERE SerialNo = ?1 ORDER BY id LIMIT 1"));
    q.bindAll({serial});
    if (!q.next()) return std::nullopt;
    TracedDocument doc{q.toInt(0), q.toText(1), {}, shownDate(q.toText(3))};
    const qint64 customer = q.toInt(2);
    doc.party = nameOf(QStringLiteral("SELECT Name FROM Customers WHERE id = ?1"), customer);
    return doc;
}

std::optional<SerialRegisterRow> SerialTrakStore::firstRegisterRow(const QString& serial) {
    if (serial.isEmpty()) return std::nullopt;
    // NULL links are read as 0, the value purchase() and sale() take as no document.
    Query q = db_.query(QStringLiteral(
        "SELECT product_id, COALESCE(Comp_in_id, 0), COALESCE(Sell_id, 0) FROM Serial_Table WHERE serial = ?1 "
        "ORDER BY id LIMIT 1"));
    q.bindAll({serial});
    if (!q.next()) return std::nullopt;
    return SerialRegisterRow{q.toInt(0), q.toInt(1), q.toInt(2)};
}

QStringList SerialTrakStore::unitsAnswering(const QString& typed) {
    const QString serial = TrimmedSerial(typed);
    QStringList out;
    if (serial.isEmpty()) return out;
    // Each as the register holds it.
    const QVariant own = db_.scalar(QStringLiteral("SELECT serial FROM Serial_Table WHERE serial = ?1 ORDER BY id LIMIT 1"), {serial});
    if (!own.isNull()) out << own.toString();
    for (const auto& [id, marked] : TwinsOf(db_, serial)) out << marked;
    return out;
}

std::optional<SerialTrace> SerialTrakStore::trace(const QString& typed, const QString& unitSerial) {
    // Blanks and marks around the typed serial are left out; an empty box traces nothing.
    const QString serial = TrimmedSerial(typed);
    const std::optional<SerialRegisterRow> unit = firstRegisterRow(unitSerial.isEmpty() ? serial : unitSerial);
    // The register decides alone: a serial found only on a repair card gives no trace.
    if (!unit) return std::nullopt;

    SerialTrace trace;
    trace.product = nameOf(QStringLiteral("SELECT Product FROM Products WHERE id = ?1"), unit->productId);
    trace.purchase = purchase(unit->purchaseId);
    trace.sale = sale(unit->saleId);
    // Searched by the typed serial even when another unit was picked: typed "Z1" with unit "Z1
    // (2)" takes the product, purchase and sale of "Z1 (2)" but the card written for "Z1".
    trace.repairCard = repairCard(serial);
    return trace;
}

}  // namespace tirvex
