/*
 * Reads sold lines, group choices and shelf products into plain structs, keeping NULL numbers
 * apart from zeros. ReadSoldLines first checks that the period has an invoice, then runs the
 * joined statement of SoldLinesSql and binds its values in the order that statement adds the
 * placeholders. Periods are compared through the numeric day columns, while the stored date texts
 * are passed on as they are.
 */
#include "analysis/SalesReportStore.h"

#include <QHash>

#include "database/Database.h"
#include "documents/DocumentList.h"

namespace tirvex {

namespace {

std::optional<double> number(const Query& q, int column) {
    if (q.isNull(column)) return std::nullopt;
    return q.toDouble(column);
}

}  // namespace

QString SoldLinesSql(const SoldItemsFilter& f) {
    QString sql = QStringLiteral(
        "SELECT s.id, s.InvNo, s.DateofSale, c.Component_id, c.Amount, c.TotalSum, p.Product, p.BarCode "
        "FROM Sell_Computer s JOIN Components c ON c.SellComputer_id = s.id JOIN Products p ON p.id = c.Component_id "
        "WHERE s.DateofSaleNo BETWEEN ? AND ?");
    if (f.employeeId) sql += QStringLiteral(" AND s.Employee_Name = ?");
    if (f.groupId) sql += QStringLiteral(" AND p.Group_id = ?");
    // Keeps the lines of one invoice next to each other, which lets ReadSoldLines read the
    // invoice's texts once per invoice.
    return sql + QStringLiteral(" ORDER BY s.DateofSaleNo, s.id, c.rowid");
}

SoldLines ReadSoldLines(Database& db, const SoldItemsFilter& f) {
    const DayRange period = PeriodOf(f.from, f.to);
    SoldLines found;
    {
        // The group is left out of this check, so anyInvoice can be true while lines stays empty:
        // the period has invoices, but none with a product of that group.
        QString sql = QStringLiteral("SELECT 1 FROM Sell_Computer WHERE DateofSaleNo BETWEEN ? AND ?");
        if (f.employeeId) sql += QStringLiteral(" AND Employee_Name = ?");
        Query q = db.query(sql + QStringLiteral(" LIMIT 1"));
        q.bind(1, period.from);
        q.bind(2, period.to);
        if (f.employeeId) q.bind(3, *f.employeeId);
        found.anyInvoice = q.next();
    }
    if (!found.anyInvoice) return found;

    Query q = db.query(SoldLinesSql(f));
    // The positions shift with the filters: the group is bound as 3 when it stands alone, and as 4
    // when the employee takes 3.
    int k = 1;
    q.bind(k++, period.from);
    q.bind(k++, period.to);
    if (f.employeeId) q.bind(k++, *f.employeeId);
    if (f.groupId) q.bind(k++, *f.groupId);

    QHash<qint64, std::pair<QString, QString>> products;
    qint64 invoice = -1;
    QString invNo, saleDate;
    while (q.next()) {
        // The texts are read when the id changes, so an invoice of 20 lines reads its number and
        // date once and its lines share those QString buffers.
        if (const qint64 id = q.toInt(0); id != invoice) {
            invoice = id;
            invNo = q.toText(1);
            saleDate = q.toText(2);
        }
        const qint64 productId = q.toInt(3);
        // A product comes back in scattered invoices, not in one run, so its name and barcode are
        // kept by id instead of being compared with the previous row.
        auto it = products.find(productId);
        if (it == products.end()) it = products.insert(productId, {q.toText(6), q.toText(7)});
        SoldLine line{it->first, it->second, invNo, saleDate, number(q, 4), std::nullopt};
        if (!q.isNull(5)) line.total = Currency::fromDouble(q.toDouble(5));
        found.lines.push_back(std::move(line));
    }
    return found;
}

// In SQL a NULL name compared with 'Other' is not true, so without the IS NULL test a group with
// no name would drop out of the list.
std::vector<std::pair<qint64, QString>> ReportGroups(Database& db) {
    std::vector<std::pair<qint64, QString>> groups;
    // Groupt compares without letter case; only the exact name is left out.
    Query q = db.query(QStringLiteral(
        "SELECT id, Groupt FROM Products_Group WHERE Groupt IS NULL OR Groupt <> 'Other' COLLATE BINARY ORDER BY Groupt, id"));
    while (q.next()) groups.emplace_back(q.toInt(0), q.toText(1));
    return groups;
}

// A NULL LastSoldNo meets neither comparison. The statements set no order, so callers can't count
// on one.
std::vector<ShelfItem> ReadShelfItems(Database& db, const QDate& day, bool bestSelling) {
    Query q = db.query(bestSelling
                           ? QStringLiteral("SELECT Product, Available, Selling_Value, LastSold FROM Products WHERE LastSoldNo >= ?")
                           : QStringLiteral("SELECT Product, Available, Selling_Value, LastSold FROM Products WHERE LastSoldNo < ?"));
    q.bind(1, DayNumber(day));
    std::vector<ShelfItem> items;
    while (q.next()) items.push_back({q.toText(0), number(q, 1), number(q, 2), q.toText(3)});
    return items;
}

}  // namespace tirvex
