#pragma once

#include <QStringList>
#include <vector>

#include "sales/SaleInvoice.h"

namespace tirvex {

class Database;

// What a restore gives the form: the grid rows and the sums it shows.
struct SaleDraftRows {
    bool ok = true;
    QString error;
    // Grid rows 1..n as kSaleGridColumns texts: column 0 renumbered 1, 2, 3…, price, total and
    // buying value formatted "#,##0.00", the other cells as they were stored.
    std::vector<QStringList> rows;
    QString total;        // Totallbl: the sum of column 6, formatted
    QString buyingTotal;  // TotalBuyinglbl: the sum of column 7, formatted
    // The highest serial key (column 8) restored: the form's line counter goes on after it,
    // so a line added after the restore never shares a restored line's key.
    int highestSerialKey = 0;
};

// The unsaved-invoice draft in Comin_Detail_Temp1: one row per grid line, written on every
// change of the lines of a NEW invoice and restored when the form opens for a new one. It lives
// in the database file, so it outlasts the form and the program.
class SaleDraft {
public:
    explicit SaleDraft(Database& db);

    // Rewrites the draft from the grid rows in one transaction (a failure leaves the draft as it
    // was). No rows empties it. An invoice being edited is never drafted: with `newInvoice`
    // false nothing is written. On failure shows the error and returns false.
    bool save(const std::vector<QStringList>& rows, bool newInvoice = true);
    SaleDraftRows load();
    // The new buttons and the removal of the last line. On failure shows the error, returns false.
    bool empty();
    bool isEmpty();

private:
    Database& db_;
};

}  // namespace tirvex
