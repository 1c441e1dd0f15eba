#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

namespace tirvex {

class Database;

// The returns a list reads: those the shop sent back to its suppliers, or those its customers
// brought back.
enum class ReturnParty { Supplier, Customer };

struct ReturnListFilter {
    bool byNumber = false;
    QString number;                 // byNumber: as typed, neither padded nor trimmed
    std::optional<qint64> partyId;  // period: none lists every party
    QDate from, to;
};

// One return, or one of its item lines, as the lists read it; a value the row lacks is empty.
struct ListedReturn {
    qint64 id = 0;
    std::optional<QString> invNo;
    std::optional<QString> date;  // stored "yyyy-MM-dd"
    std::optional<qint64> payKind;
    std::optional<double> total;
    std::optional<QString> employee;  // "First_Name Last_Name"; none when the Staff row is gone
    std::optional<QString> party;     // the supplier's or customer's name; none when the row is gone
    std::optional<QString> product;   // item lines: Products.Product; none when the row is gone
};

class ReturnListStore {
public:
    ReturnListStore(Database& db, ReturnParty party) : db_(db), party_(party) {}

    struct Statement {
        QString sql;
        std::vector<QVariant> values;
    };
    // The SQL of a search: one row per return, or one per item line (lines joined to their return
    // and product, by return and then line).
    static Statement searchStatement(ReturnParty party, const ReturnListFilter& filter, bool itemLines);

    // Throws DbError.
    std::vector<ListedReturn> search(const ReturnListFilter& filter, bool itemLines);

    // The party list of the filter, in table order: every supplier, or every customer, inactive
    // ones included.
    std::vector<std::pair<qint64, QString>> parties();

private:
    Database& db_;
    ReturnParty party_;
};

}  // namespace tirvex
