#include "parties/KeyFigures.h"

#include "core/Amount.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "parties/CustomerBalance.h"
#include "parties/StockValue.h"

namespace tirvex {

namespace {

qint64 countOf(const QString& sql) { return db().scalar(sql).toLongLong(); }

// Amounts are added up as currency, row by row; empty amounts add nothing but are counted in `rows`.
Currency sumOf(Query& q, qint64* rows = nullptr) {
    Currency sum;
    qint64 n = 0;
    for (; q.next(); ++n)
        if (!q.isNull(0)) sum += Currency::fromDouble(q.toDouble(0));
    if (rows) *rows = n;
    return sum;
}

Currency salesBetween(const QDate& first, const QDate& last) {
    Query q = db().query(QStringLiteral(
        "SELECT Pure_Amount FROM Sell_Computer WHERE DateofSaleNo >= ? AND DateofSaleNo <= ?"));
    q.bindAll({first.toString(QStringLiteral("yyyyMMdd")).toLongLong(),
               last.toString(QStringLiteral("yyyyMMdd")).toLongLong()});
    return sumOf(q);
}

}  // namespace

void ReadOpenCheques(const QString& table, qint64& count, Currency& total) {
    // One scan gives both the count and the total.
    Query q = db().query(QStringLiteral("SELECT Amount FROM %1 WHERE Cleared = 0").arg(table));
    total = sumOf(q, &count);
}

KeyFigures ReadKeyFigures(const QDate& today) {
    KeyFigures f;
    f.customers = countOf(QStringLiteral("SELECT count(*) FROM Customers"));
    f.customersBalance = TotalCustomersBalance(true);
    f.products = countOf(QStringLiteral("SELECT count(*) FROM Products"));

    // Stock at the current prices, hall and stores, without the damaged goods.
    const StockValue stock = ReadStockValue();
    f.stockAtBuying = stock.atBuying;
    f.stockAtSelling = stock.atSelling;

    const QDate monthStart(today.year(), today.month(), 1);
    f.monthSales = salesBetween(monthStart, QDate(today.year(), today.month(), DaysInMonth(today)));
    f.yearSales = salesBetween(QDate(today.year(), 1, 1), QDate(today.year(), 12, 31));

    ReadOpenCheques(QStringLiteral("IncomeCheck"), f.incomeCheques, f.incomeChequesTotal);
    ReadOpenCheques(QStringLiteral("OutcomeCheck"), f.outcomeCheques, f.outcomeChequesTotal);
    return f;
}

KeyFigures ReadKeyFiguresNow() { return ReadKeyFigures(Platform::instance().today()); }

}  // namespace tirvex
