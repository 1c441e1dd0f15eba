#pragma once

#include <QString>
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

// The reads of the serial tracking; it writes nothing.
class SerialTrakStore {
public:
    explicit SerialTrakStore(Database& db) : db_(db) {}

    // Traces the typed serial (blanks around it ignored). No register row (or nothing typed): no trace.
    // The first register row and the first repair card, by their order of entry, are the ones shown.
    std::optional<SerialTrace> trace(const QString& typed);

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
