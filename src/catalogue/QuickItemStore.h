#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

#include "catalogue/ProductStore.h"

namespace tirvex {

class Database;

// What the quick item window writes: nine columns of a Products row and nothing else.
struct QuickItemInput {
    QString name;  // as typed
    double available = 0;
    double exact = 0;  // ExactQ, the counted stock
    double buying = 0;
    double selling = 0;
    QString barcode;  // as typed; an empty barcode is a value too
    qint64 groupId = 0;
    qint64 manufId = 0;  // Manuf.id, 0 = none
    double orderLimit = 0;
};

// The nine columns as stored; a null stays null so the window leaves its box at the reset value.
struct QuickItemRecord {
    qint64 id = 0;
    QVariant name, available, exact, buying, selling, barcode, orderLimit, groupId, manufId;
};

// The quick item window's reads and writes. Numbering, barcode checks and the register row are
// the product form's own (ProductStore), so both windows number products the same way.
class QuickItemStore {
public:
    explicit QuickItemStore(Database& db) : db_(db), products_(db) {}

    ProductStore& products() { return products_; }

    // The product and its register row in one transaction; a refusal writes nothing.
    SaveResult add(const QuickItemInput& input);
    // Rewrites the nine columns; the name may match another product's, the barcode may not.
    SaveResult change(qint64 id, const QuickItemInput& input);
    // The product row only: its register row and document lines stay.
    void remove(qint64 id);

    std::optional<QuickItemRecord> load(qint64 id);

    // The groups in the table's own order, without the hidden group "Other" (exact compare).
    std::vector<ListEntry> groups();
    // The origins (Manuf rows) in the table's own order.
    std::vector<ListEntry> origins();
    // Every group's name by id, for the list's group column.
    QHash<qint64, QString> groupNames();

private:
    static SaveOutcome validate(const QuickItemInput& input);
    static std::vector<QVariant> columnValues(const QuickItemInput& input);

    Database& db_;
    ProductStore products_;
};

}  // namespace tirvex
