#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "core/Currency.h"
#include "core/StoredDates.h"

namespace tirvex {

class Database;

// Rounds to whole hundredths, halves away from zero.
Currency roundCents(Currency value);

// What the salaries window proposes for an employee: his open incentives and deductions over his
// whole ledger, less his standing pair, and his fixed salary.
struct SalaryPick {
    Currency incentives;  // I
    Currency deductions;  // D
    double fixSalary = 0;
};
SalaryPick readSalaryPick(Database& db, qint64 staffId);

// The net: salary, less deductions, plus incentives, rounded to hundredths after each step.
// `salary` 0 gives none (the window shows "0").
Currency salaryNet(Currency salary, Currency deductions, Currency incentives);

// One row of the commission view.
struct CommissionRow {
    QString name;
    Currency sales;
    double percent = 0;
    Currency commission;
};
// Commission-paid members by first name, each with his sales of the period (both ends counted);
// a member whose sales net exactly 0 is left out.
// `anyCommissioned` tells whether any member earns a commission at all.
std::vector<CommissionRow> commissionView(Database& db, const QDate& from, const QDate& to,
                                          bool* anyCommissioned = nullptr);

// One saved payment as the payments grid lists it.
struct PaymentRow {
    qint64 id = 0;
    QString employee;  // empty when the member is gone
    QDate from, to;
    double amount = 0, tribute = 0, rebate = 0, safi = 0;
};
// The payments whose whole period lies within [from, to], of one employee (0: all), by id.
std::vector<PaymentRow> paymentsWithin(Database& db, qint64 staffId, const QDate& from, const QDate& to);

// The payment and the settlement row written with it, in one transaction. Its payment voucher is
// a voucher of its own and stays.
void deletePayment(Database& db, qint64 paymentId);

// Whether the employee already has a payment whose period shares a day with [from, to].
bool paidWithin(Database& db, qint64 staffId, const QDate& from, const QDate& to);

// A salary payment as the window holds it, read once from its boxes.
struct SalaryPayment {
    qint64 staffId = 0;
    QDate from, to;
    Currency amount, tribute, rebate, net;
};
// The payment and its settlement row ("سداد", dated the period's end, linked to the payment) in one
// transaction; returns the payment's id. Throws DbError; nothing is written then.
qint64 savePayment(Database& db, const SalaryPayment& payment);

}  // namespace tirvex
