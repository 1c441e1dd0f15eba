#include "lists/PurchaseListStore.h"

#include <QHash>

#include "database/Database.h"

namespace tirvex {

namespace {

// No payment period is longer: a purchase older than this before the period cannot fall due in it.
constexpr int kLongestCreditDays = 365;

const QString kSelect = QStringLiteral(
    "SELECT c.id, c.InvNo, c.Date_of_Purchase, c.Payed, c.CheckDueNo, c.TotalSum, "
    "st.id, st.First_Name, st.Last_Name, co.id, co.Name, c.PayKind "
    "FROM Comp_in c LEFT JOIN Staff st ON st.id = c.Employee_ID LEFT JOIN Company co ON co.id = c.Company_id WHERE ");

std::optional<QString> text(const Query& q, int column) {
    if (q.isNull(column)) return std::nullopt;
    return q.toText(column);
}
std::optional<qint64> whole(const Query& q, int column) {
    if (q.isNull(column)) return std::nullopt;
    return q.toInt(column);
}

QDate storedDate(const QString& stored) { return QDate::fromString(stored.left(10), Qt::ISODate); }

// An unsettled purchase: one on credit whose settled tick is off. A cash purchase is stored with
// the tick off too (the form shows it for credit only), and with the days typed before the
// kind was changed; the kind tells it apart. The first two terms are the index's.
const QString kUnsettled = QStringLiteral("c.Payed = 0 AND c.CheckDueNo > 0 AND COALESCE(c.PayKind, 1) = 1");

}  // namespace

bool PurchaseFallsDueIn(const QDate& purchaseDate, qint64 creditDays, const QDate& from, const QDate& to) {
    if (!purchaseDate.isValid() || creditDays < 1 || creditDays > kLongestCreditDays) return false;
    const QDate due = purchaseDate.addDays(creditDays);
    return due >= from && due <= to;
}

PurchaseListStore::Statement PurchaseListStore::searchStatement(const PurchaseListFilter& f) {
    Statement st;
    st.sql = kSelect;
    // The eight-digit day numbers compare as the blank-led texts of str() do, and on the index.
    const auto period = [&](const DayRange& range) {
        st.sql += QStringLiteral("c.DateNo_of_Purchase >= ? AND c.DateNo_of_Purchase <= ?");
        st.values.push_back(range.from);
        st.values.push_back(range.to);
    };
    switch (f.mode) {
    case PurchaseListMode::Number:
        st.sql += QStringLiteral("c.InvNo = ?");
        st.values.push_back(f.number);
        break;
    case PurchaseListMode::Period:
        if (f.supplierId) {
            st.sql += QStringLiteral("c.Company_id = ? AND ");
            st.values.push_back(*f.supplierId);
        }
        period(PeriodOf(f.from, f.to));
        break;
    case PurchaseListMode::Due:
        // The terms of the unpaid-purchase index, written out so the engine takes it.
        st.sql += kUnsettled + QStringLiteral(" AND ");
        period({DayNumber(f.from.addDays(-kLongestCreditDays)), DayNumber(f.to)});
        break;
    }
    st.sql += QStringLiteral(" ORDER BY c.DateNo_of_Purchase, c.id");
    return st;
}

PurchaseListStore::Statement PurchaseListStore::purchaseStatement(qint64 id) {
    return {kSelect + QStringLiteral("c.id = ?"), {id}};
}

std::vector<ListedPurchase> PurchaseListStore::read(const Statement& st, const PurchaseListFilter* due) {
    Query q = db_.query(st.sql);
    q.bindAll(st.values);
    std::vector<ListedPurchase> found;
    // The same employees and suppliers come back row after row: each name is made once.
    QHash<qint64, QString> employees, suppliers;
    while (q.next()) {
        ListedPurchase p;
        p.date = text(q, 2);
        p.creditDays = whole(q, 4);
        if (due && !(p.date && p.creditDays &&
                     PurchaseFallsDueIn(storedDate(*p.date), *p.creditDays, due->from, due->to)))
            continue;
        p.id = q.toInt(0);
        p.invNo = text(q, 1);
        p.payed = whole(q, 3);
        p.payKind = whole(q, 11);
        if (!q.isNull(5)) p.total = q.toDouble(5);
        if (!q.isNull(6)) {
            auto e = employees.find(q.toInt(6));
            if (e == employees.end())
                e = employees.insert(q.toInt(6), (q.isNull(7) ? QString() : q.toText(7)) + u' ' +
                                                     (q.isNull(8) ? QString() : q.toText(8)));
            p.employee = *e;
        }
        if (!q.isNull(9)) {
            auto s = suppliers.find(q.toInt(9));
            if (s == suppliers.end()) s = suppliers.insert(q.toInt(9), q.isNull(10) ? QString() : q.toText(10));
            p.supplier = *s;
        }
        found.push_back(std::move(p));
    }
    return found;
}

PurchaseListStore::Found PurchaseListStore::search(const PurchaseListFilter& filter) {
    const bool due = filter.mode == PurchaseListMode::Due;
    Found found;
    found.purchases = read(searchStatement(filter), due ? &filter : nullptr);
    found.anyPurchase = !found.purchases.empty();
    // An unpaid purchase with a payment period anywhere makes a searched, if empty, due list.
    if (due && !found.anyPurchase)
        found.anyPurchase =
            db_.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM Comp_in AS c WHERE %1)").arg(kUnsettled))
                .toLongLong() != 0;
    return found;
}

std::optional<ListedPurchase> PurchaseListStore::purchase(qint64 id) {
    std::vector<ListedPurchase> found = read(purchaseStatement(id), nullptr);
    if (found.empty()) return std::nullopt;
    return std::move(found.front());
}

std::vector<std::pair<qint64, QString>> PurchaseListStore::suppliers() {
    std::vector<std::pair<qint64, QString>> entries;
    Query q = db_.query(QStringLiteral("SELECT id, Name FROM Company ORDER BY id"));
    while (q.next()) entries.emplace_back(q.toInt(0), q.isNull(1) ? QString() : q.toText(1));
    return entries;
}

}  // namespace tirvex
