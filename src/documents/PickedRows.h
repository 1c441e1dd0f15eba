#pragma once

#include <QSet>
#include <QString>

namespace tirvex {

class Database;

// A document's save refuses a party or a product deleted after the form picked it. The look-ups run
// inside the save's own transaction, by primary key, so a delete from another window a moment
// before the save can never leave a document stored on a row that is gone.

enum class PickedParty { Customer, Supplier };

// The refusals, naming the row as the form showed it.
QString GonePartyText(PickedParty kind, const QString& shownName);
// A line's product by its name; a line that shows no name (a stored line whose product was gone
// before the document was opened, a line read from a file) by its number.
QString GoneProductText(int line, const QString& shownName);

// Throws a DocumentRefusal when the party `id` is no longer stored. 0 is no party picked, left to
// the form's own rule.
void RefuseGoneParty(Database& db, PickedParty kind, qint64 id, const QString& shownName);

// The lines' products, each looked up once.
class PickedProducts {
public:
    explicit PickedProducts(Database& db) : db_(db) {}
    // Throws a DocumentRefusal when line `line` (from 1) names a product that is not stored.
    void refuseGone(int line, qint64 productId, const QString& shownName);

private:
    Database& db_;
    QSet<qint64> found_;
};

// Every line of a document kind (each with its `productId` and the `product` name it shows).
template <class Lines>
void RefuseGoneProducts(Database& db, const Lines& lines) {
    PickedProducts products(db);
    int n = 0;
    for (const auto& l : lines) products.refuseGone(++n, l.productId, l.product);
}

// The party, then every line.
template <class Lines>
void RefuseGoneRows(Database& db, PickedParty kind, qint64 partyId, const QString& partyName, const Lines& lines) {
    RefuseGoneParty(db, kind, partyId, partyName);
    RefuseGoneProducts(db, lines);
}

}  // namespace tirvex
