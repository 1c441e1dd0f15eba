#pragma once

#include <QSet>
#include <QString>

namespace tirvex {

class Database;

// A document's save refuses a party or a product deleted after the form picked it. The look-ups run
// inside the save's own transaction, by primary key, so a delete from another window a moment
// before the save can never leave a document stored on a row that is gone. A stored document saves
// again as it stands: the party and the products it already names are kept, deleted or not.

enum class PickedParty { Customer, Supplier };

// The refusals, naming the row as the form showed it.
QString GonePartyText(PickedParty kind, const QString& shownName);
// A line's product by its name; a line that shows no name (a line read from a file) by its number.
QString GoneProductText(int line, const QString& shownName);

// What an opened document shows for its party whose row is gone: the name went with the row, the id stays.
QString StoredGonePartyName(PickedParty kind, qint64 id);

// Where a document kind keeps its party and its lines' products (Component_id in every line table).
struct DocumentRows {
    QString header;        // Sell_Computer, Comp_in, ...
    QString partyColumn;   // CustomerId, Company_id; empty: the kind has no party
    QString lines;         // Components, Comp_in_data, ...; empty: the kind has no lines
    QString lineDocument;  // the line table's column of the header's id
};

// What the stored document names as it stands: its save may keep these even when their rows are gone.
struct StoodRows {
    qint64 partyId = 0;
    QSet<qint64> products;
};

// Nothing for a new document (id 0). Read inside the save's transaction, before it writes.
StoodRows StoodInStored(Database& db, const DocumentRows& rows, qint64 documentId);

// Throws a DocumentRefusal when the party `id` is no longer stored and the document did not name it
// already. 0 is no party picked, left to the form's own rule.
void RefuseGoneParty(Database& db, PickedParty kind, qint64 id, const QString& shownName, const StoodRows& stood = {});

// The lines' products, each looked up once; those the stored document names pass.
class PickedProducts {
public:
    PickedProducts(Database& db, const StoodRows& stood) : db_(db), stood_(stood) {}
    // Throws a DocumentRefusal when line `line` (from 1) names a product that is not stored.
    void refuseGone(int line, qint64 productId, const QString& shownName);

private:
    Database& db_;
    const StoodRows& stood_;
    QSet<qint64> found_;
};

// Every line of a document kind (each with its `productId` and the `product` name it shows).
template <class Lines>
void RefuseGoneProducts(Database& db, const Lines& lines, const StoodRows& stood = {}) {
    PickedProducts products(db, stood);
    int n = 0;
    for (const auto& l : lines) products.refuseGone(++n, l.productId, l.product);
}

// The party, then every line.
template <class Lines>
void RefuseGoneRows(Database& db, PickedParty kind, qint64 partyId, const QString& partyName, const Lines& lines,
                    const StoodRows& stood = {}) {
    RefuseGoneParty(db, kind, partyId, partyName, stood);
    RefuseGoneProducts(db, lines, stood);
}

}  // namespace tirvex
