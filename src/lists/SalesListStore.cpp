#include "lists/SalesListStore.h"

#include <QHash>

#include "core/Amount.h"
#include "core/Database.h"
#include "documents/InvoiceTotals.h"

namespace tirvex {

namespace {

// No credit period is longer: a sale older than this before the period cannot fall due in it.
constexpr int kLongestCreditDays = 365;

const QString kSelect = QStringLiteral(
    "SELECT s.id, s.InvNo, s.DateofSale, s.PayKind, s.CheckNo, s.Pure_Amount, s.Rem_Amount, s.Buying_Price, "
    "st.id, st.First_Name, st.Last_Name, c.id, c.Name "
    "FROM Sell_Computer s LEFT JOIN Staff st ON st.id = s.Employee_Name "
    "LEFT JOIN Customers c ON c.id = s.CustomerId WHERE ");

// A period compares the eight-digit day numbers, both ends included.
void addPeriod(QString& sql, std::vector<QVariant>& values, const QString& column, const DayRange& range) {
    sql += QStringLiteral(" AND %1 >= ? AND %1 <= ?").arg(column);
    values.push_back(range.from);
    values.push_back(range.to);
}

std::optional<double> number(const Query& q, int column) {
    if (q.isNull(column)) return std::nullopt;
    return q.toDouble(column);
}
std::optional<qint64> whole(const Query& q, int column) {
    if (q.isNull(column)) return std::nullopt;
    return q.toInt(column);
}

QDate storedDate(const QString& stored) { return QDate::fromString(stored.left(10), Qt::ISODate); }

}  // namespace

QString PaddedInvoiceNumber(const QString& typed) { return (QStringLiteral("0000000") + AsciiDigits(typed)).right(7); }

QDate DueDate(const QDate& saleDate, qint64 creditDays) { return saleDate.addDays(creditDays); }

bool FallsDueIn(const QDate& saleDate, qint64 creditDays, const QDate& from, const QDate& to) {
    if (!saleDate.isValid() || creditDays < 1 || creditDays > kLongestCreditDays) return false;
    const QDate due = DueDate(saleDate, creditDays);
    return due >= from && due <= to;
}

SalesListStore::Statement SalesListStore::searchStatement(const SalesListFilter& f) {
    Statement st;
    QString& sql = st.sql;
    sql = kSelect;
    const DayRange period = PeriodOf(f.from, f.to);
    switch (f.mode) {
    case SalesListMode::InvoiceNumber:
        sql += QStringLiteral("s.InvNo = ?");
        st.values.push_back(PaddedInvoiceNumber(f.invoiceNumber));
        break;
    case SalesListMode::Customer:
        if (f.customerId) {
            sql += QStringLiteral("s.CustomerId = ?");
            st.values.push_back(*f.customerId);
        } else {
            sql += QStringLiteral("1 = 1");
        }
        addPeriod(sql, st.values, QStringLiteral("s.DateofSaleNo"), period);
        break;
    case SalesListMode::Employee:
        if (f.employeeId) {
            sql += QStringLiteral("s.Employee_Name = ?");
            st.values.push_back(*f.employeeId);
        } else {
            sql += QStringLiteral("1 = 1");
        }
        addPeriod(sql, st.values, QStringLiteral("s.DateofSaleNo"), period);
        break;
    case SalesListMode::Cash:
    case SalesListMode::Credit:
    case SalesListMode::Electronic:
        sql += QStringLiteral("s.PayKind = ?");
        st.values.push_back(f.mode == SalesListMode::Cash     ? int(PayKind::Cash)
                            : f.mode == SalesListMode::Credit ? int(PayKind::Credit)
                                                              : int(PayKind::Electronic));
        addPeriod(sql, st.values, QStringLiteral("s.DateofSaleNo"), period);
        break;
    case SalesListMode::All:
        sql += QStringLiteral("1 = 1");
        addPeriod(sql, st.values, QStringLiteral("s.DateofSaleNo"), period);
        break;
    case SalesListMode::Due:
        // The terms of the unpaid-credit index, written out so the engine can use it.
        sql += QStringLiteral("s.Payed = 0 AND s.CheckNo > 0");
        addPeriod(sql, st.values, QStringLiteral("s.DateofSaleNo"),
                  {DayNumber(f.from.addDays(-kLongestCreditDays)), period.to});
        break;
    }
    sql += QStringLiteral(" ORDER BY s.DateofSaleNo, s.id");
    return st;
}

SalesListStore::Statement SalesListStore::returnsStatement(const SalesListFilter& f) {
    Statement st;
    st.sql = QStringLiteral("SELECT sum(TotalSum), sum(Buying_Price), total(CheckNo) FROM ReSComp_in WHERE ");
    if (f.mode == SalesListMode::Customer && f.customerId) {
        st.sql += QStringLiteral("Company_id = ?");
        st.values.push_back(*f.customerId);
    } else if (f.mode == SalesListMode::Employee && f.employeeId) {
        st.sql += QStringLiteral("Employee_ID = ?");
        st.values.push_back(*f.employeeId);
    } else {
        st.sql += QStringLiteral("1 = 1");
    }
    addPeriod(st.sql, st.values, QStringLiteral("DateNo_of_Purchase"), PeriodOf(f.from, f.to));
    return st;
}

void ListedSales::clear() {
    rows.clear();
    invNos.resize(0);
    dates.clear();
    names.clear();
}

std::optional<QString> ListedSales::invNo(size_t row) const {
    const ListedSale& s = rows[row];
    if (s.invNoSize < 0) return std::nullopt;
    return QString::fromUtf8(invNos.constData() + s.invNoAt, s.invNoSize);
}

std::optional<QString> ListedSales::saleDate(size_t row) const {
    const ListedSale& s = rows[row];
    if (s.date < 0) return std::nullopt;
    return dates[size_t(s.date)];
}

namespace {

// A list names the same sellers and customers again and again: each name is taken from its
// joined row once, and the invoices that show it hold its place in the list's names.
class NamePlaces {
public:
    explicit NamePlaces(std::vector<QString>& names) : names_(names) {}
    template <class MakeName>
    int of(qint64 id, MakeName&& make) {
        auto place = places_.find(id);
        if (place == places_.end()) {
            names_.push_back(make());
            place = places_.insert(id, int(names_.size() - 1));
        }
        return *place;
    }

private:
    std::vector<QString>& names_;
    QHash<qint64, int> places_;
};

}  // namespace

SalesListStore::Found SalesListStore::search(const SalesListFilter& filter, ListedSales storage) {
    const Statement st = searchStatement(filter);
    Query q = db_.query(st.sql);
    q.bindAll(st.values);
    const bool due = filter.mode == SalesListMode::Due;
    Found found;
    storage.clear();
    found.sales = std::move(storage);
    ListedSales& sales = found.sales;
    NamePlaces sellers(sales.names), customers(sales.names);
    // Invoices come by day: a day's date is read into text once, and with it whether it falls due.
    QByteArray lastDate;
    bool haveDate = false;
    QDate lastDay;
    while (q.next()) {
        found.anyInvoice = true;
        int date = -1;
        if (const QByteArrayView stored = q.textView(2); stored.data()) {
            if (!haveDate || stored != lastDate) {
                lastDate = stored.toByteArray();
                sales.dates.push_back(QString::fromUtf8(lastDate));
                lastDay = storedDate(sales.dates.back());
                haveDate = true;
            }
            date = int(sales.dates.size() - 1);
        }
        const std::optional<qint64> checkNo = whole(q, 4);
        if (due && !(date >= 0 && checkNo && FallsDueIn(lastDay, *checkNo, filter.from, filter.to))) continue;
        ListedSale& sale = sales.rows.emplace_back();
        sale.date = date;
        sale.checkNo = checkNo;
        sale.id = q.toInt(0);
        if (const QByteArrayView number = q.textView(1); number.data()) {
            sale.invNoAt = sales.invNos.size();
            sale.invNoSize = int(number.size());
            sales.invNos.append(number);
        }
        sale.payKind = whole(q, 3);
        sale.pure = number(q, 5);
        sale.rem = number(q, 6);
        sale.buying = number(q, 7);
        if (!q.isNull(8))
            sale.seller = sellers.of(q.toInt(8), [&] {
                return (q.isNull(9) ? QString() : q.toText(9)) + u' ' + (q.isNull(10) ? QString() : q.toText(10));
            });
        if (!q.isNull(11))
            sale.customer = customers.of(q.toInt(11), [&] { return q.isNull(12) ? QString() : q.toText(12); });
    }
    // An unpaid credit invoice anywhere makes a searched, if empty, due list.
    if (due && !found.anyInvoice)
        found.anyInvoice =
            db_.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM Sell_Computer WHERE Payed = 0 AND CheckNo > 0)"))
                .toLongLong() != 0;
    return found;
}

ReturnsSums SalesListStore::returns(const SalesListFilter& filter) {
    const Statement st = returnsStatement(filter);
    Query q = db_.query(st.sql);
    q.bindAll(st.values);
    ReturnsSums sums;
    if (!q.next()) return sums;
    if (!q.isNull(0)) sums.total = Currency::fromDouble(q.toDouble(0));
    if (!q.isNull(1)) sums.buying = Currency::fromDouble(q.toDouble(1));
    sums.vat = Currency::fromDouble(q.toDouble(2));
    return sums;
}

std::vector<std::pair<qint64, QString>> SalesListStore::staffNames() {
    std::vector<std::pair<qint64, QString>> entries;
    Query q = db_.query(QStringLiteral("SELECT id, First_Name, Last_Name FROM Staff ORDER BY First_Name, id"));
    while (q.next())
        entries.emplace_back(q.toInt(0), (q.isNull(1) ? QString() : q.toText(1)) + u' ' +
                                             (q.isNull(2) ? QString() : q.toText(2)));
    return entries;
}

}  // namespace tirvex
