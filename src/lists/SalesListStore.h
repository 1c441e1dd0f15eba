#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

#include "core/ListedTexts.h"
#include "core/Currency.h"
#include "documents/DocumentList.h"

namespace tirvex {

class Database;

// The search modes of the sales lists, by their option buttons.
enum class SalesListMode {
    InvoiceNumber = 1,  // Option1
    Customer,           // Option2: a period, one customer or all
    Employee,           // Option3: a period, one seller or all
    Cash,               // Option4
    Credit,             // Option5
    Electronic,         // Option6
    All,                // Option7
    Due,                // Option8: unpaid credit invoices falling due in the period
};

struct SalesListFilter {
    SalesListMode mode = SalesListMode::Customer;
    QString invoiceNumber;             // as typed, for InvoiceNumber
    std::optional<qint64> customerId;  // Customer: none lists every customer
    std::optional<qint64> employeeId;  // Employee: none lists every seller
    QDate from, to;
};

// One invoice as the lists read it, without a text of its own: a year's list is tens of thousands
// of invoices, so their numbers, days and names are held once in the list (ListedSales) and the
// cells are written only when shown. A value the row lacks is empty.
struct ListedSale {
    qint64 id = 0;
    std::optional<qint64> payKind;
    std::optional<qint64> checkNo;  // the credit period in days
    std::optional<double> pure, rem, buying;
    ListedBytes::Place invNo;  // the number's bytes in the list's numbers
    int date = -1;             // the stored date in the list's dates; -1: none
    int seller = -1;        // the "First_Name Last_Name" in the list's names; -1 when the Staff row is gone
    int customer = -1;      // Customers.Name in the list's names; -1 when the row is gone
};

struct ListedSales {
    std::vector<ListedSale> rows;
    ListedBytes invNos;
    ListedDays dates;   // as stored, "yyyy-MM-dd"
    ListedNames names;  // sellers and customers

    size_t size() const { return rows.size(); }
    bool empty() const { return rows.empty(); }
    // Empties the list and keeps its room for the next.
    void clear();
    const ListedSale& operator[](size_t row) const { return rows[row]; }
    std::optional<QString> invNo(size_t row) const { return invNos.text(rows[row].invNo); }
    std::optional<QString> saleDate(size_t row) const { return dates.text(rows[row].date); }
    std::optional<QString> seller(size_t row) const { return names.name(rows[row].seller); }
    std::optional<QString> customer(size_t row) const { return names.name(rows[row].customer); }
};

// The number the invoice-number search looks for: the last seven characters of "0000000" and the
// typed text, its Arabic digits read as ASCII ("١٢" and "12" give "0000012").
QString PaddedInvoiceNumber(const QString& typed);

// The day an invoice of `saleDate` with `creditDays` falls due, by the calendar.
QDate DueDate(const QDate& saleDate, qint64 creditDays);
// The due test: a credit period of 1 to 365 days whose due date lies in the period.
bool FallsDueIn(const QDate& saleDate, qint64 creditDays, const QDate& from, const QDate& to);

// What the sales returns of the period take off (the inquiry's customer and employee modes).
struct ReturnsSums {
    std::optional<Currency> total;   // sum of TotalSum; none when no return
    std::optional<Currency> buying;  // sum of Buying_Price; none when no return holds one
    Currency vat;                    // sum of the returns' VAT (CheckNo)
};

class SalesListStore {
public:
    explicit SalesListStore(Database& db) : db_(db) {}

    // The SQL and values of a search, for the search itself and the plan checks.
    struct Statement {
        QString sql;
        std::vector<QVariant> values;
    };
    static Statement searchStatement(const SalesListFilter& filter);
    static Statement returnsStatement(const SalesListFilter& filter);

    struct Found {
        ListedSales sales;
        // Whether the mode's query found invoices: in the due mode also when none of them falls
        // due in the period (the list then stands empty but searched).
        bool anyInvoice = false;
    };
    // The invoices of the filter, by date and then in the order written. The due mode reads
    // only unpaid credit sales of the 365 days before the period and of the period, and keeps
    // those falling due in it. Throws DbError.
    // `storage` is a former list whose room the new one takes over.
    Found search(const SalesListFilter& filter, ListedSales storage = {});

    // The returns of the filter's period, and of its customer or employee. Throws DbError.
    ReturnsSums returns(const SalesListFilter& filter);

    // The employee list: every staff member, active or not, by first name, as "First Last".
    std::vector<std::pair<qint64, QString>> staffNames();

private:
    Database& db_;
};

}  // namespace tirvex
