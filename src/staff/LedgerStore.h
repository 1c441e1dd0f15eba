#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "core/Currency.h"

namespace tirvex {

class Database;

// Expense items, the heads payment vouchers of kind 3 are booked on.
struct ExpenseItem {
    qint64 id = 0;
    QString name;
};
std::vector<ExpenseItem> expenseItems(Database& db);  // by name
// Adds the item (id 0) or renames it, in one transaction; returns its id.
qint64 saveExpenseItem(Database& db, qint64 id, const QString& name);
void deleteExpenseItem(Database& db, qint64 id);

// One line of an employee's incentives and deductions ledger as typed.
struct LedgerEntry {
    qint64 staffId = 0;
    QDate day;
    Currency tribute, rebate;
    QString description;
};
// Adds an entry row (id 0) or rewrites one; a settlement row keeps its amounts and its kind,
// only its employee, date and text change. One transaction. Returns the row's id.
qint64 saveLedgerEntry(Database& db, qint64 id, const LedgerEntry& entry);
void deleteLedgerRow(Database& db, qint64 id);

// A listed ledger row: entries with their amounts, settlements with the settled amounts negated.
struct LedgerRow {
    qint64 id = 0;
    QString employee;
    Currency tribute, rebate;
    bool amounts = true;   // false: a row of another kind, its amount cells stay empty
    bool settlement = false;
    QString description;
    QDate day;
};
// One employee's rows dated within [from, to], both ends included, by date.
std::vector<LedgerRow> ledgerRows(Database& db, qint64 staffId, const QDate& from, const QDate& to);

// The standing pair of an employee; none while he has no row.
struct StandingPair {
    Currency tribute, rebate;
};
std::optional<StandingPair> readStandingPair(Database& db, qint64 staffId);
// Updates his row or adds it, in one transaction: one row per employee.
void saveStandingPair(Database& db, qint64 staffId, const StandingPair& pair);

// A typed amount box read strictly: digits with at most one point (Arabic digits as ASCII), within
// the currency range; none for anything else ("", ".", "1.2.3"), which a number column must not get.
std::optional<Currency> strictAmount(const QString& text);

}  // namespace tirvex
