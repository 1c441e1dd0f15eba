/*
 * Builds and runs the database queries behind the sales lists: the invoice search, the sums of
 * returns and the staff names. A search first turns its filter into SQL with bound values, then
 * reads the rows into a compact list whose numbers, dates and names are stored once and referred
 * to by position. Due dates are not worked out in SQL: the query fetches every unpaid credit sale
 * that could fall due, and the reading loop drops those that do not.
 */
#include "lists/SalesListStore.h"


#include "core/Amount.h"
#include "database/Database.h"
#include "documents/InvoiceTotals.h"

namespace tirvex {

namespace {

// No credit period is longer: a sale older than this before the period cannot fall due in it.
constexpr int kLongestCreditDays = 365;

// search reads these columns by position, 0 to 12, so a change here has to be matched there. The
// left joins keep a sale listed when its staff or customer row is gone. The text ends in WHERE, so
// a condition must follow.
const QString kSelect = QStringLiteral(
    "SELECT s.id, s.InvNo, s.DateofSale, s.PayKind, s.CheckNo, s.Pure_Amount, s.Rem_Amount, s.Buying_Price, "
    "st.id, st.First_Name, st.Last_Name, c.id, c.Name "
    "FROM Sell_Computer s LEFT JOIN Staff st ON st.id = s.Employee_Name "
    "LEFT JOIN Customers c ON c.id = s.CustomerId WHERE ");

// A period compares the eight-digit day numbers, both ends included.
void addPeriod(QString& sql, std::vector<QVariant>& values, const QString& column, const DayRange& range) {
    // Begins with AND, so the SQL must already hold a condition. The two values are appended in
    // the order of their placeholders, after those of earlier conditions.
    sql += QStringLiteral(" AND %1 >= ? AND %1 <= ?").arg(column);
    values.push_back(range.from);
    values.push_back(range.to);
}

// Keeps NULL apart from a stored 0, which the lists show differently.
std::optional<double> number(const Query& q, int column) {
    if (q.isNull(column)) return std::nullopt;
    return q.toDouble(column);
}
std::optional<qint64> whole(const Query& q, int column) {
    if (q.isNull(column)) return std::nullopt;
    return q.toInt(column);
}

// Only the first ten characters count, so "2024-03-05 00:00:00" reads as 2024-03-05. Text that is
// no date gives an invalid QDate, which FallsDueIn rejects.
QDate storedDate(const QString& stored) { return QDate::fromString(stored.left(10), Qt::ISODate); }

// An unsettled credit sale. A cash or electronic sale is stored with the settled tick off too (the
// form shows it for credit only), and with the days typed before the kind was changed; the kind
// tells it apart. The first two terms are the unpaid-credit index's, so the engine takes it.
const QString kUnsettledCredit = QStringLiteral("s.Payed = 0 AND s.CheckNo > 0 AND COALESCE(s.PayKind, 1) = 1");

}  // namespace

// The zeros in front guarantee seven characters even for empty input, which gives "0000000".
// Longer input loses its front: "12345678" becomes "2345678".
QString PaddedInvoiceNumber(const QString& typed) { return (QStringLiteral("0000000") + AsciiDigits(typed)).right(7); }

QDate DueDate(const QDate& saleDate, qint64 creditDays) { return saleDate.addDays(creditDays); }

bool FallsDueIn(const QDate& saleDate, qint64 creditDays, const QDate& from, const QDate& to) {
    // The upper limit must stay the one searchStatement uses to widen its period; a longer credit
    // accepted here would belong to sales the query never reads.
    if (!saleDate.isValid() || creditDays < 1 || creditDays > kLongestCreditDays) return false;
    const QDate due = DueDate(saleDate, creditDays);
    // Both ends count: a sale of 2024-01-10 with 30 days falls due on 2024-02-09 and is found by a
    // period that starts or ends on that day.
    return due >= from && due <= to;
}

// Each mode appends its condition and pushes its values in the same order, since they are bound by
// position. Every mode except InvoiceNumber also limits the sale date.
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
            // A condition that is always true, there only to give addPeriod's AND something to
            // follow.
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
        sql += kUnsettledCredit;
        // Reads from 365 days before the period, as the longest credit may start that early: for a
        // period from 2023-03-01, a sale of 2022-03-01 with 365 days falls due on its first day.
        addPeriod(sql, st.values, QStringLiteral("s.DateofSaleNo"),
                  {DayNumber(f.from.addDays(-kLongestCreditDays)), period.to});
        break;
    }
    sql += QStringLiteral(" ORDER BY s.DateofSaleNo, s.id");
    return st;
}

SalesListStore::Statement SalesListStore::returnsStatement(const SalesListFilter& f) {
    Statement st;
    // In SQLite sum gives NULL when there is nothing to add while total gives 0.0; returns relies
    // on this to tell "no returns" from a zero amount, and reads the VAT without a null check.
    st.sql = QStringLiteral("SELECT sum(TotalSum), sum(Buying_Price), total(CheckNo) FROM ReSComp_in WHERE ");
    // Only a chosen customer or employee narrows the returns. Every other filter, whatever its
    // mode, sums all returns of the period.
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
    invNos.clear();
    dates.clear();
    names.clear();
}

SalesListStore::Found SalesListStore::search(const SalesListFilter& filter, ListedSales storage) {
    const Statement st = searchStatement(filter);
    Query q = db_.query(st.sql);
    q.bindAll(st.values);
    const bool due = filter.mode == SalesListMode::Due;
    Found found;
    storage.clear();
    found.sales = std::move(storage);
    // Bound to the list inside `found`, after the move, because the name lookups below go on
    // writing to its names.
    ListedSales& sales = found.sales;
    // Separate lookups over one shared name store: staff and customer ids come from different
    // tables, so the same number can mean two different people.
    ListedNames::ById sellers(sales.names), customers(sales.names);
    // Invoices come by day: a day's date is read into text once, and with it whether it falls due.
    int lastDate = -1;
    QDate lastDay;
    while (q.next()) {
        found.anyInvoice = true;
        const int date = sales.dates.keep(q.textView(2));
        if (date >= 0 && date != lastDate) {
            lastDay = storedDate(*sales.dates.text(date));
            lastDate = date;
        }
        const std::optional<qint64> checkNo = whole(q, 4);
        // Stands after anyInvoice is set, so an invoice that is not due still marks the list as
        // searched, and before the row is added, so it leaves no entry. A sale without a date or
        // credit period is dropped too.
        if (due && !(date >= 0 && checkNo && FallsDueIn(lastDay, *checkNo, filter.from, filter.to))) continue;
        ListedSale& sale = sales.rows.emplace_back();
        sale.date = date;
        sale.checkNo = checkNo;
        sale.id = q.toInt(0);
        sale.invNo = sales.invNos.keep(q.textView(1));
        sale.payKind = whole(q, 3);
        sale.pure = number(q, 5);
        sale.rem = number(q, 6);
        sale.buying = number(q, 7);
        if (!q.isNull(8))
            sale.seller = sellers.of(q.toInt(8), [&] {
                // The blank is added even when one name is missing, so a last name alone keeps a
                // leading blank.
                return (q.isNull(9) ? QString() : q.toText(9)) + u' ' + (q.isNull(10) ? QString() : q.toText(10));
            });
        if (!q.isNull(11))
            sale.customer = customers.of(q.toInt(11), [&] { return q.isNull(12) ? QString() : q.toText(12); });
    }
    // An unpaid credit invoice anywhere makes a searched, if empty, due list.
    if (due && !found.anyInvoice)
        found.anyInvoice =
            db_.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM Sell_Computer AS s WHERE %1)").arg(kUnsettledCredit))
                .toLongLong() != 0;
    return found;
}

ReturnsSums SalesListStore::returns(const SalesListFilter& filter) {
    const Statement st = returnsStatement(filter);
    Query q = db_.query(st.sql);
    q.bindAll(st.values);
    ReturnsSums sums;
    // An aggregate query without grouping gives one row even when nothing matches, so missing
    // returns show up as NULL sums below.
    if (!q.next()) return sums;
    if (!q.isNull(0)) sums.total = Currency::fromDouble(q.toDouble(0));
    if (!q.isNull(1)) sums.buying = Currency::fromDouble(q.toDouble(1));
    sums.vat = Currency::fromDouble(q.toDouble(2));
    return sums;
}

std::vector<std::pair<qint64, QString>> SalesListStore::staffNames() {
    std::vector<std::pair<qint64, QString>> entries;
    // The id settles the order of equal first names, so the list comes out the same each time.
    Query q = db_.query(QStringLiteral("SELECT id, First_Name, Last_Name FROM Staff ORDER BY First_Name, id"));
    while (q.next())
        entries.emplace_back(q.toInt(0), (q.isNull(1) ? QString() : q.toText(1)) + u' ' +
                                             (q.isNull(2) ? QString() : q.toText(2)));
    return entries;
}

}  // namespace tirvex
