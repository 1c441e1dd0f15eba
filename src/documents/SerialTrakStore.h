#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tirvex {

class Database;

// One document a serial passed through, as the tracking shows it.
struct TracedDocument {
    qint64 id = 0;
    QString number;
    QString party;  // supplier or customer name; empty when that row no longer exists
    QString date;   // "yyyy/mm/dd"
};

// Where one serial number came from and went: its product, the purchase that brought it in, the sale
// that sold it and a repair card that names it. A section is empty when its document does not exist.
struct SerialTrace {
    QString product;  // empty when the product row no longer exists
    std::optional<TracedDocument> purchase;
    std::optional<TracedDocument> sale;
    std::optional<TracedDocument> repairCard;
};

// The register row a serial's look-up finds: the lowest id of that serial.
struct SerialRegisterRow {
    qint64 productId = 0;
    qint64 purchaseId = 0;  // Comp_in_id; 0 for a unit no purchase recorded
    qint64 saleId = 0;      // Sell_id; 0 when none
};

// The reads of the serial tracking; it writes nothing.
class SerialTrakStore {
public:
    explicit SerialTrakStore(Database& db) : db_(db) {}

    // Traces the typed serial (trimmed as every serial is read). No register row (or nothing typed): no
    // trace. The first register row and the first repair card, by their order of entry, are the ones
    // shown. `unit`: the serial of one of the units that answer to it, traced in its place.
    std::optional<SerialTrace> trace(const QString& typed, const QString& unit = {});

    // The serials of the units that answer to the typed serial: its own first, then those the upgrade told
    // apart from it ("Z1 (2)", "Z1 (3)", ...), whatever their products; empty when none does.
    QStringList unitsAnswering(const QString& typed);

    // The register row of exactly this serial (compared as the register compares it); none for an
    // empty text, which would match every unit whose serial was never typed, or an unknown serial.
    std::optional<SerialRegisterRow> firstRegisterRow(const QString& serial);

    // A stored date "yyyy-MM-dd" as the tracking shows it, "yyyy/MM/dd".
    static QString shownDate(const QString& stored);

private:
    std::optional<TracedDocument> purchase(qint64 id);
    std::optional<TracedDocument> sale(qint64 id);
    std::optional<TracedDocument> repairCard(const QString& serial);
    QString nameOf(const QString& sql, qint64 id);

    Database& db_;
};

}  // namespace tirvex
