#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <vector>

#include "catalogue/ProductStore.h"
#include "core/WebExchange.h"

namespace tirvex {

class Database;

// One node of the product tree: a group with the products that point to it.
struct TreeGroup {
    QString key;   // "Side" + running number + " "
    QString text;
    std::vector<std::pair<QString, QString>> products;  // key ("ProK" + running number + " "), name
};

// The product groups: the list of the groups window, its add, rename and delete, the import of a
// downloaded groups file, and the tree of groups and products.
class GroupStore {
public:
    explicit GroupStore(Database& db) : db_(db) {}

    // Every group by name except the hidden "Other" (any letter case).
    std::vector<ListEntry> listed();
    // Whether a group other than `exceptId` carries the name (letter case ignored, as the column compares).
    bool nameTaken(const QString& name, qint64 exceptId = 0);
    // Nothing is written, and nullopt comes back, when another group carries the name.
    std::optional<qint64> add(const QString& name);
    bool rename(qint64 id, const QString& name);
    void remove(qint64 id);

    // Names as downloaded, in grid order. Every name is checked before the first write; then, in one
    // transaction, the first group of the same name (letter case ignored) takes the downloaded
    // spelling, or a group of that name is added.
    ExchangeMergeResult importNames(const QList<QString>& names);

    // Every group in the table's order, "Other" included, each with its products in table order.
    std::vector<TreeGroup> tree();

private:
    Database& db_;
};

}  // namespace tirvex
