#pragma once

// What the item reports read: one product's purchase lines since a day, in one joined pass.
// Typed values only; the windows form the texts.

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

#include "parties/MonthlySales.h"

namespace tirvex {

class Database;

// One purchase line of the product. A product or supplier row that is gone leaves its name empty.
struct PurchaseLine {
    qint64 invoiceId = 0;
    QString product;
    QString purchaseDate;  // as stored, "yyyy-MM-dd"
    std::optional<double> amount;
    std::optional<double> price;
    QString supplier;
};

// `anyInvoice` tells whether a purchase invoice of any store dates on or after the day at all.
struct PurchaseLines {
    bool anyInvoice = false;
    std::vector<PurchaseLine> lines;
};
// The product's lines of every purchase invoice dated on or after the day (no end), invoices as
// saved, lines as saved.
PurchaseLines ReadPurchaseLines(Database& db, qint64 productId, const QDate& from);
QString PurchaseLinesSql();

// One row of an item's movement cycle as the scratch table ProMove keeps it.
struct MovementRow {
    QString move;     // "مشتريات", "مرتجع مشتريات", "مرتجع مبيعات" or "مبيعات"
    QString invNo;
    QString invDate;  // as stored, "yyyy-MM-dd"
    std::optional<double> quantity;
    std::optional<double> price;  // a sale's net line value
    QString party;    // the supplier or customer; empty when its row is gone
};

inline const QString kMovePurchase = QStringLiteral("مشتريات");
inline const QString kMovePurchaseReturn = QStringLiteral("مرتجع مشتريات");
inline const QString kMoveSalesReturn = QStringLiteral("مرتجع مبيعات");
inline const QString kMoveSale = QStringLiteral("مبيعات");

// Empties ProMove and fills it, in one transaction, with the product's lines of every purchase,
// purchase return, sales return and sale dated on or after the day: each source in one joined
// read, headers and lines as saved.
void BuildItemMovement(Database& db, qint64 productId, const QDate& from);
// The rows of ProMove by date, rows of one day as written.
std::vector<MovementRow> ReadItemMovement(Database& db);
// The statements that fill ProMove, one per source, in their order.
QStringList ItemMovementSql();

// The total quantity per kind of movement in ProMove: purchases, purchase returns, sales, sales returns.
struct MovementTotals {
    double purchases = 0, purchaseReturns = 0, sales = 0, salesReturns = 0;
};
MovementTotals ReadMovementTotals(Database& db);

// The quantities sold of every product of that name (exactly so) in each month of the years, in
// one grouped read over the product's lines joined to their invoices' days; nothing when no
// product has the name.
std::optional<MonthlySalesTable> ItemMonthlySales(Database& db, const QString& product, const QStringList& years);
QString ItemMonthlySql();
QString ItemMonthlyTitle(const QStringList& years);

// The product box's entries: every product by name, with its id.
std::vector<std::pair<qint64, QString>> ReportProducts(Database& db);

}  // namespace tirvex
