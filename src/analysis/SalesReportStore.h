#pragma once

// What the sales reports read: every sold line of a period in one joined pass, the groups of the
// group filter, and the products last sold on either side of a day. Typed values only; the
// windows form the texts.

#include <QDate>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "core/Currency.h"

namespace tirvex {

class Database;

struct SoldItemsFilter {
    QDate from;
    QDate to;
    std::optional<qint64> employeeId;  // Sell_Computer.Employee_Name
    std::optional<qint64> groupId;     // the product's group in the catalogue now
};

// One sales line. Names, barcodes and invoice texts repeat over many lines: they share one copy.
struct SoldLine {
    QString product;
    QString barcode;
    QString invNo;
    QString saleDate;                  // as stored, "yyyy-MM-dd"
    std::optional<double> amount;      // the quantity as stored
    std::optional<Currency> total;     // the line total
};

// Every line of every invoice of the period (both days included), invoices by date then as
// saved, lines as saved; a line whose product is gone from the catalogue is not listed.
// `anyInvoice` tells whether an invoice of the period (and employee) exists at all.
struct SoldLines {
    bool anyInvoice = false;
    std::vector<SoldLine> lines;
};
SoldLines ReadSoldLines(Database& db, const SoldItemsFilter& filter);
// The statement of the lines' read: the period's two days, then the employee and the group when set.
QString SoldLinesSql(const SoldItemsFilter& filter);

// The group filter's entries: every group by name except one named exactly "Other".
std::vector<std::pair<qint64, QString>> ReportGroups(Database& db);

// A product of the shelf list.
struct ShelfItem {
    QString product;
    std::optional<double> available;
    std::optional<double> selling;
    QString lastSold;  // as stored
};
// Best-selling: last sold on the day or after; stagnant: before it. A product never sold (no
// last-sale day) is in neither list.
std::vector<ShelfItem> ReadShelfItems(Database& db, const QDate& day, bool bestSelling);

}  // namespace tirvex
