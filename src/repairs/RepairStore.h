#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "repairs/RepairCard.h"

namespace tirvex {

class Database;

// An entry of a list filled from a table: its id and the text it shows.
struct NamedRow {
    qint64 id = 0;
    QString name;
};

struct RepairCustomer {
    qint64 id = 0;
    QString name, address, mobile;
    bool active = false;
};

// What an edit found.
enum class CardUpdate { Updated, Missing };

// The SQL of the repair card: the number, one card read, the insert and the update (with the
// card's own cheque row), and the lists the form offers. Every write runs in one transaction.
class RepairStore {
public:
    explicit RepairStore(Database& db) : db_(db) {}

    // Cards are only added or emptied all at once, so the highest number is the count of cards.
    QString nextCardNumber();
    // The card, or none when no row has that id. Throws DbError when it cannot be read.
    std::optional<RepairCard> read(qint64 id);
    // The new card's id.
    qint64 insert(const RepairCard& card);
    // Rewrites every column but the number. With `replaceCheque`, the cheque row the card carried
    // when it was loaded (`oldChequeNo`) gives way to the card's cheque now.
    CardUpdate update(qint64 id, const RepairCard& card, bool replaceCheque, const QString& oldChequeNo);

    std::vector<NamedRow> activeCustomers();
    std::optional<RepairCustomer> customer(qint64 id);
    // The first customer, active or not, whose mobile is `mobile`.
    std::optional<RepairCustomer> customerByMobile(const QString& mobile);
    std::vector<NamedRow> deviceTypes();
    std::vector<NamedRow> models(qint64 deviceType);
    QString deviceTypeName(qint64 id);
    QString modelName(qint64 id);

private:
    Database& db_;
};

}  // namespace tirvex
