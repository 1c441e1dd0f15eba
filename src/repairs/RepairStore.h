#pragma once

#include <QString>
#include <QVariant>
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

// A sales invoice linked to a card; `exists` false for a link to an invoice that is gone.
struct LinkedSale {
    qint64 id = 0;
    QString number;
    QString net;  // Pure_Amount as plain text
    bool exists = false;
};

// A line of a sales invoice as the card shows it.
struct SoldLine {
    QString product, quantity, price;
    double total = 0;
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
    // The new card's id. A customer deleted after the form picked him is refused (DocumentRefusal),
    // here and at the update, and nothing is written.
    qint64 insert(const RepairCard& card);
    // Rewrites every column but the number. With `replaceCheque`, the card's own open cheque row
    // gives way to the card's cheque now (none for an empty number); `oldChequeNo`, the number the
    // card was loaded with, finds that row for a card that keeps no cheque id yet.
    CardUpdate update(qint64 id, const RepairCard& card, bool replaceCheque, const QString& oldChequeNo);

    // The invoices linked to the card, each once, in the order the links were stored.
    std::vector<LinkedSale> linkedSales(qint64 cardId);
    // The first invoice of that number.
    std::optional<qint64> saleByNumber(const QString& number);
    // Its lines whose product still exists.
    std::vector<SoldLine> soldLines(qint64 saleId);

    std::vector<NamedRow> activeCustomers();
    std::optional<RepairCustomer> customer(qint64 id);
    // The first customer, active or not, whose mobile is `mobile`.
    std::optional<RepairCustomer> customerByMobile(const QString& mobile);
    std::vector<NamedRow> deviceTypes();
    std::vector<NamedRow> models(qint64 deviceType);

private:
    void replaceCardCheque(qint64 cardId, const RepairCard& card, const QVariant& linked, const QString& oldChequeNo);

    Database& db_;
};

}  // namespace tirvex
