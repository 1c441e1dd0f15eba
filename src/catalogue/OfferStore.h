#pragma once

#include <QString>
#include <QVariant>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "catalogue/ProductStore.h"

namespace tirvex {

class Database;

// The offers window's rows: row k stands for the group whose id is k; rows 1 to 50 offer their
// group's products, the free rows 51 to 56 every product.
inline constexpr int kOfferRows = 56;
inline constexpr int kOwnGroupRows = 50;
inline constexpr int kFirstFreeRow = kOwnGroupRows + 1;

// What one row holds while a bundle is composed; all 0 for an empty row.
struct OfferRow {
    double sellPrice = 0;
    double buyPrice = 0;
    double qty = 0;
    double discount = 0;  // percent of the selling value

    double value() const { return sellPrice * qty - sellPrice * qty * discount / 100; }
    double buyValue() const { return buyPrice * qty; }
};

// "Memory(2,1,300.00)": the group name, then the quantity and the row's value in brackets.
QString offerCaption(const QString& groupName, const OfferRow& row);
// The discount label's text: "R%" alone at 0, else "R% " and the number.
QString discountText(double discount);

// One stored component of a bundle.
struct OfferComponent {
    qint64 productId = 0;
    double qty = 0;
    double discount = 0;
};

struct OfferProduct {
    qint64 id = 0;
    QString name;
    qint64 groupId = 0;
    QVariant available;
    double selling = 0;
    double buying = 0;
};

// What the window shows in one row before anything is chosen.
struct OfferRowSource {
    bool exists = false;  // a row without a group (rows 1 to 50) offers nothing
    QString groupName;
    std::vector<ListEntry> products;  // in the table's order
};

// The row that receives a stored component: its group's row when that row can take it, else the
// first free row (51 to 56) that can; 0 when none can.
int offerRowFor(qint64 groupId, const std::function<bool(int row)>& canTake);

// Bundles in Computer_System and their components in Systems_Components.
class OfferStore {
public:
    explicit OfferStore(Database& db) : db_(db) {}

    // Every bundle in the table's order.
    std::vector<ListEntry> bundles();
    std::vector<OfferComponent> components(qint64 bundleId);
    std::optional<OfferProduct> product(qint64 id);
    // Rows 1 to 56 (entry 0 unused); every row empty when there is no group at all. The free rows
    // list every product even when no group carries their number.
    std::array<OfferRowSource, kOfferRows + 1> rowSources();

    // Each in one transaction. A new bundle's id comes from its insert.
    qint64 saveNew(const QString& name, const std::vector<OfferComponent>& components);
    void saveChanges(qint64 bundleId, const QString& name, const std::vector<OfferComponent>& components);
    void remove(qint64 bundleId);

private:
    void writeComponents(qint64 bundleId, const std::vector<OfferComponent>& components);
    Database& db_;
};

}  // namespace tirvex
