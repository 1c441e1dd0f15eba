/*
 * Reads the data behind the item reports: purchase lines, movements and monthly sales. Movements
 * take two steps: BuildItemMovement refills the ProMove table for one product, then
 * ReadItemMovement and ReadMovementTotals read that table, so both show the last build. Purchase
 * lines and monthly sales are read straight from the documents. The movement names written by the
 * build are the keys by which the totals are told apart.
 */
#include "analysis/ItemReportStore.h"

#include <QLocale>
#include <algorithm>
#include <map>

#include "database/Database.h"
#include "documents/DocumentList.h"

namespace tirvex {

namespace {

// Keeps a NULL cell distinct from a stored 0.
std::optional<double> number(const Query& q, int column) {
    if (q.isNull(column)) return std::nullopt;
    return q.toDouble(column);
}

}  // namespace

// The product's lines drive every item read (the "+" keeps the engine off the date indexes): an
// item has far fewer lines than a period has documents.
QString PurchaseLinesSql() {
    // The left joins keep a line whose product or supplier row is missing; only the name is then
    // NULL. Lines come out by invoice and, within one, by rowid.
    return QStringLiteral(
        "SELECT h.id, h.Date_of_Purchase, d.Amount, d.Price, p.Product, c.Name "
        "FROM Comp_in_data d JOIN Comp_in h ON h.id = d.Comp_in_id "
        "LEFT JOIN Products p ON p.id = d.Component_id LEFT JOIN Company c ON c.id = h.Company_id "
        "WHERE d.Component_id = ? AND +h.DateNo_of_Purchase >= ? ORDER BY h.id, d.rowid");
}

PurchaseLines ReadPurchaseLines(Database& db, qint64 productId, const QDate& from) {
    const int day = DayNumber(from);
    PurchaseLines found;
    {
        // This flag lets a caller tell a period without any purchase invoice from one whose
        // invoices lack this product. One row is enough to answer, hence the LIMIT.
        Query q = db.query(QStringLiteral("SELECT 1 FROM Comp_in WHERE DateNo_of_Purchase >= ? LIMIT 1"));
        q.bind(1, day);
        found.anyInvoice = q.next();
    }
    if (!found.anyInvoice) return found;
    Query q = db.query(PurchaseLinesSql());
    // Parameters are bound from 1, while result columns are read from 0.
    q.bind(1, productId);
    q.bind(2, day);
    QString product;
    while (q.next()) {
        PurchaseLine line;
        line.invoiceId = q.toInt(0);
        line.purchaseDate = q.toText(1);
        line.amount = number(q, 2);
        line.price = number(q, 3);
        // Every line names the same product: share one copy of its name.
        if (product.isEmpty()) product = q.toText(4);
        line.product = product;
        line.supplier = q.toText(5);
        found.lines.push_back(std::move(line));
    }
    return found;
}

QStringList ItemMovementSql() {
    struct Source {
        const char* headers;
        const char* lines;
        const char* link;
        const char* parties;
        const char* party;
        const char* date;
        const char* dateNo;
        bool sale;
    };
    // The order of these entries is part of the contract with BuildItemMovement, which labels the
    // statements by index.
    static const Source sources[] = {
        {"Comp_in", "Comp_in_data", "Comp_in_id", "Company", "Company_id", "Date_of_Purchase", "DateNo_of_Purchase", false},
        {"ReComp_in", "ReComp_in_data", "Comp_in_id", "Company", "Company_id", "Date_of_Purchase", "DateNo_of_Purchase", false},
        {"ReSComp_in", "ReSComp_in_data", "Comp_in_id", "Customers", "Company_id", "Date_of_Purchase", "DateNo_of_Purchase", false},
        {"Sell_Computer", "Components", "SellComputer_id", "Customers", "CustomerId", "DateofSale", "DateofSaleNo", true},
    };
    QStringList statements;
    // For a sale the Price column of ProMove receives the value of the whole line: 3 pieces at 20
    // with 2.5 off each store 3 * 17.5 = 52.5. The other three sources store the line's price
    // unchanged. A NULL discount counts as 0.
    for (const Source& s : sources) {
        // A sale's value: quantity × price less the line's discount, which the sales form stores as
        // money per unit, to the cent.
        const QString price = s.sale
            ? QStringLiteral("round(d.Amount * (d.Price - COALESCE(d.ReAmount, 0)), 2)")
            : QStringLiteral("d.Price");
        // The numbered marks take table and column names from the fixed list above; the question
        // marks are bound on execution as movement name, product id and first day, in that order.
        statements << QStringLiteral(
                          "INSERT INTO ProMove (Move, InvNo, InvDate, Q, Price, Cust) "
                          "SELECT ?, h.InvNo, h.%6, d.Amount, %8, p.Name "
                          "FROM %2 d JOIN %1 h ON h.id = d.%3 LEFT JOIN %4 p ON p.id = h.%5 "
                          "WHERE d.Component_id = ? AND +h.%7 >= ? ORDER BY h.id, d.rowid")
                          .arg(QLatin1String(s.headers), QLatin1String(s.lines),
                               QLatin1String(s.link), QLatin1String(s.parties), QLatin1String(s.party),
                               QLatin1String(s.date), QLatin1String(s.dateNo), price);
    }
    return statements;
}

void BuildItemMovement(Database& db, qint64 productId, const QDate& from) {
    const int day = DayNumber(from);
    // The delete and the four inserts are committed together, so a half-filled ProMove is never
    // committed.
    Transaction t(db);
    db.exec(QStringLiteral("DELETE FROM ProMove"));
    // Matches the sources of ItemMovementSql one by one: purchases, purchase returns, sales
    // returns, sales. Reordering only one of the two lists would give rows the wrong movement
    // name.
    const QString moves[] = {kMovePurchase, kMovePurchaseReturn, kMoveSalesReturn, kMoveSale};
    const QStringList statements = ItemMovementSql();
    for (int i = 0; i < statements.size(); ++i) db.exec(statements[i], {moves[i], productId, day});
    t.commit();
}

std::vector<MovementRow> ReadItemMovement(Database& db) {
    std::vector<MovementRow> rows;
    // Rows with the same date keep the order of insertion, so that day's purchases come before its
    // returns and its sales last.
    Query q = db.query(QStringLiteral("SELECT Move, InvNo, InvDate, Q, Price, Cust FROM ProMove ORDER BY InvDate, rowid"));
    while (q.next()) {
        MovementRow row;
        row.move = q.toText(0);
        row.invNo = q.toText(1);
        row.invDate = q.toText(2);
        row.quantity = number(q, 3);
        row.price = number(q, 4);
        row.party = q.toText(5);
        rows.push_back(std::move(row));
    }
    return rows;
}

MovementTotals ReadMovementTotals(Database& db) {
    MovementTotals totals;
    // A movement name without rows forms no group, so its field keeps the value that
    // MovementTotals starts with.
    Query q = db.query(QStringLiteral("SELECT Move, TOTAL(Q) FROM ProMove GROUP BY Move"));
    while (q.next()) {
        const QString move = q.toText(0);
        const double sum = q.toDouble(1);
        if (move == kMovePurchase) totals.purchases = sum;
        else if (move == kMovePurchaseReturn) totals.purchaseReturns = sum;
        else if (move == kMoveSale) totals.sales = sum;
        else if (move == kMoveSalesReturn) totals.salesReturns = sum;
    }
    return totals;
}

// Integer division cuts the day off the day number: 20240315 / 100 = 202403, the key under which
// the caller looks up a month. The product is matched by name, so products sharing a name are
// summed together.
QString ItemMonthlySql() {
    return QStringLiteral(
        "SELECT s.DateofSaleNo / 100, TOTAL(c.Amount) AS MonthlyAmount FROM Components c "
        "JOIN Sell_Computer s ON s.id = c.SellComputer_id "
        "WHERE c.Component_id IN (SELECT id FROM Products WHERE Product = ?) AND +s.DateofSaleNo BETWEEN ? AND ? "
        "GROUP BY s.DateofSaleNo / 100");
}

// Returns nothing only when no product has this name; a known product without sales gives a table
// of zeros.
std::optional<MonthlySalesTable> ItemMonthlySales(Database& db, const QString& product, const QStringList& years) {
    {
        Query q = db.query(QStringLiteral("SELECT 1 FROM Products WHERE Product = ? LIMIT 1"));
        q.bind(1, product);
        if (!q.next()) return std::nullopt;
    }
    MonthlySalesTable table;
    table.years = years;
    const QLocale locale = QLocale::system();
    for (int m = 1; m <= 12; ++m) table.months[size_t(m - 1)] = locale.monthName(m, QLocale::ShortFormat);
    // One grouped read over the span of the chosen years; each year takes its months from it.
    int first = 0, last = 0;
    // Finds the earliest and latest year, with 0 in first meaning none yet. For 2021 and 2024 the
    // single read runs from 20210101 to 20241231; the years between are fetched too but not put
    // into the table.
    for (const QString& yearText : years) {
        const int year = yearText.toInt();
        first = first == 0 ? year : std::min(first, year);
        last = std::max(last, year);
    }
    std::map<int, double> sold;  // year * 100 + month
    // With no years chosen, first is still 0 and the query is skipped.
    if (first > 0) {
        Query q = db.query(ItemMonthlySql());
        q.bind(1, product);
        q.bind(2, DayNumber(QDate(first, 1, 1)));
        q.bind(3, DayNumber(QDate(last, 12, 31)));
        while (q.next()) sold[int(q.toInt(0))] = q.toDouble(1);
    }
    // Adds one row of twelve months per entry of years, in the same order, so both lists can be
    // read by the same index. Months absent from the map stay 0.
    for (const QString& yearText : years) {
        const int year = yearText.toInt();
        std::array<double, 12> months{};
        for (int m = 1; m <= 12; ++m)
            if (const auto it = sold.find(year * 100 + m); it != sold.end()) months[size_t(m - 1)] = it->second;
        table.sales.push_back(months);
    }
    return table;
}

QString ItemMonthlyTitle(const QStringList& years) {
    // The separator repeats the word for year, so 2022 and 2023 end the title as "2022 وعام 2023".
    return QStringLiteral("دورة مبيعات صنف في عام ") + years.join(QStringLiteral(" وعام "));
}

std::vector<std::pair<qint64, QString>> ReportProducts(Database& db) {
    std::vector<std::pair<qint64, QString>> entries;
    Query q = db.query(QStringLiteral("SELECT id, Product FROM Products ORDER BY Product"));
    while (q.next()) entries.emplace_back(q.toInt(0), q.toText(1));
    return entries;
}

}  // namespace tirvex
