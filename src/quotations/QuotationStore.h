#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <stdexcept>
#include <vector>

#include "documents/DocumentStore.h"

namespace tirvex {

class Database;

// A quotation's header as the form shows and the save stores it: typed values only.
struct QuotationHeader {
    QString number;  // InvNo
    QDate date;
    qint64 customerId = 0;
    QString customerName;  // as the form shows it, for a refusal; not stored
    int payKind = 0;  // 0 cash, 1 credit
    QString checkNo;
    QString bank;
    QDate checkDue;
    double amount = 0;  // the lines' gross
    bool rebatePercent = false;
    double rebate = 0;
    bool tributePercent = false;
    double tribute = 0;  // the addition
    double net = 0;
    double buying = 0;
    bool payed = false;  // as stored: 1 only
};

struct QuotationLine {
    qint64 productId = 0;
    QString product;  // read with the line when it is opened; empty when the product is gone
    double quantity = 0;
    double price = 0;
    double discount = 0;  // percent of the line value
    double total = 0;
    double buying = 0;
};

struct Quotation {
    QuotationHeader header;
    std::vector<QuotationLine> lines;
};

// A stored quotation opened again: its header when the row is there, and its lines in the order
// they were written.
struct OpenedQuotation {
    std::optional<QuotationHeader> header;
    std::vector<QuotationLine> lines;
};

// Refusals of the store, in Arabic, for the form to show.
class QuotationRefusal : public DocumentRefusal {
public:
    using DocumentRefusal::DocumentRefusal;
    QString text() const { return message(); }
};

// The quotation tables: the headers QSell_Computer, the lines QComponents and the number register
// QInvNo. A quotation moves no stock, serial or money, so these three are all a save touches.
// Each save, edit and delete is one transaction.
class QuotationStore {
public:
    explicit QuotationStore(Database& db) : db_(db) {}

    // The number the next new quotation gets: the register's largest rowid + 1 in seven digits
    // (the register only grows; 9999999 wraps to "0000000" as the seven rightmost digits).
    QString nextNumber();
    static QString numberAfter(qint64 count);

    struct Saved {
        qint64 id = 0;
        QString number;
    };
    // A new quotation: its number counted now, header, register row, lines in order. Both saves refuse
    // a customer or product deleted after the form picked it, and write nothing.
    Saved insert(const Quotation& quotation, qint64 staffId);
    // The stored quotation `id` rewritten: header but its number, lines replaced. Refuses one no
    // longer stored.
    void update(qint64 id, const Quotation& quotation, qint64 staffId);
    // The header and lines removed; the register row stays. Refuses one no longer stored.
    void remove(qint64 id);

    bool exists(qint64 id);
    OpenedQuotation open(qint64 id);

    static QString missingText(qint64 id);

private:
    void writeLines(qint64 id, const std::vector<QuotationLine>& lines);
    // Inside the save's transaction: the customer and products the form picked are still stored.
    // `id` 0 for a new quotation; a stored one keeps the customer and the products it names.
    void refuseGoneRows(const Quotation& quotation, qint64 id);

    Database& db_;
};

}  // namespace tirvex
