#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

#include "documents/DocumentList.h"

namespace tirvex {

class Database;

// The searches of the purchase lists.
enum class PurchaseListMode {
    Period,  // a period, one supplier or all
    Due,     // unpaid purchases whose payment period runs out within the period, any supplier
    Number,  // the number exactly as typed
};

struct PurchaseListFilter {
    PurchaseListMode mode = PurchaseListMode::Period;
    QString number;                    // Number: as typed, neither padded nor trimmed
    std::optional<qint64> supplierId;  // Period: none lists every supplier
    QDate from, to;
};

// One purchase as the lists read it; a value the row lacks is empty.
struct ListedPurchase {
    qint64 id = 0;
    std::optional<QString> invNo;
    std::optional<QString> date;  // stored "yyyy-MM-dd"
    std::optional<qint64> payed;      // the settled tick, which the form offers for credit only
    std::optional<qint64> payKind;    // 0 cash, 1 credit
    std::optional<qint64> creditDays;  // CheckDueNo: the payment period in days
    std::optional<double> total;
    std::optional<QString> employee;  // "First_Name Last_Name"; none when the Staff row is gone
    std::optional<QString> supplier;  // Company.Name; none when the row is gone
};

// The due test: a payment period of 1 to 365 days whose last day lies in the period.
bool PurchaseFallsDueIn(const QDate& purchaseDate, qint64 creditDays, const QDate& from, const QDate& to);

class PurchaseListStore {
public:
    explicit PurchaseListStore(Database& db) : db_(db) {}

    struct Statement {
        QString sql;
        std::vector<QVariant> values;
    };
    // The SQL and values of a search, for the search itself, the plan checks and the benchmarks.
    static Statement searchStatement(const PurchaseListFilter& filter);
    // The trace's one purchase, by id.
    static Statement purchaseStatement(qint64 id);

    struct Found {
        std::vector<ListedPurchase> purchases;
        // Whether the search found purchases: in the due mode also when none of the unpaid ones
        // falls due in the period (the list then stands empty but searched).
        bool anyPurchase = false;
    };
    // The purchases of the filter, by date and then in the order written. The due mode reads only
    // the unpaid purchases of the 365 days before the period and of the period. Throws DbError.
    Found search(const PurchaseListFilter& filter);
    // The purchase `id`, when it exists. Throws DbError.
    std::optional<ListedPurchase> purchase(qint64 id);

    // The supplier list of the filters: every supplier, in table order.
    std::vector<std::pair<qint64, QString>> suppliers();

private:
    std::vector<ListedPurchase> read(const Statement& st, const PurchaseListFilter* due);

    Database& db_;
};

}  // namespace tirvex
