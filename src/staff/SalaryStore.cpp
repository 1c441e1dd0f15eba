/*
 * Reads and writes salary payments together with the ledger ElMasrofat that feeds them. Incentives
 * and deductions stand in Tribute and Rebate, and savePayment offsets what it settles through
 * ETribute and ERebate in a row tied to the payment. readSalaryPick takes the difference as the
 * open amount, so deleting that row opens the amount again. Ledger and sales sums are formed in
 * whole ten-thousandths, and periods are compared by day number.
 */
#include "staff/SalaryStore.h"

#include <QVariant>

#include "database/Database.h"

namespace tirvex {

namespace {

// Amounts summed as whole ten-thousandths, so the sum carries no binary residue.
const QString kUnits = QStringLiteral("CAST(ROUND(IFNULL(%1, 0) * 10000) AS INTEGER)");

// A NULL column counts as 0, and 12.35 becomes 123500.
QString unitsOf(const char* column) { return kUnits.arg(QLatin1String(column)); }

// Fits only columns selected through unitsOf; a plain amount read here would come out ten thousand
// times too small.
Currency unitsAt(Query& q, int column) { return Currency::fromUnits(q.toInt(column)); }

}  // namespace

Currency roundCents(Currency value) {
    if (!value.isValid()) return value;
    const qint64 u = value.units();
    // A hundredth is 100 units. Division truncates toward zero, so the remainder keeps the sign of
    // the value: 12350 gives 123 and 50, hence 1.24, while -12350 gives -123 and -50, hence -1.24.
    const qint64 q = u / 100, r = u % 100;
    qint64 cents = q;
    if (r >= 50) ++cents;
    else if (r <= -50) --cents;
    return Currency::fromUnits(cents * 100);
}

SalaryPick readSalaryPick(Database& db, qint64 staffId) {
    SalaryPick pick;
    {
        Query q = db.query(QStringLiteral("SELECT IFNULL(SUM(%1), 0), IFNULL(SUM(%2), 0), IFNULL(SUM(%3), 0), IFNULL(SUM(%4), 0) FROM ElMasrofat WHERE MId = ?")
                               .arg(unitsOf("Tribute"), unitsOf("ETribute"), unitsOf("Rebate"), unitsOf("ERebate")));
        q.bind(1, staffId);
        if (q.next()) {
            pick.incentives = unitsAt(q, 0) - unitsAt(q, 1);
            pick.deductions = unitsAt(q, 2) - unitsAt(q, 3);
        }
    }
    {
        Query q = db.query(QStringLiteral("SELECT %1, %2 FROM Emps WHERE EmpID = ?").arg(unitsOf("Tribute"), unitsOf("Rebate")));
        q.bind(1, staffId);
        if (q.next()) {
            pick.incentives -= unitsAt(q, 0);
            pick.deductions -= unitsAt(q, 1);
        }
    }
    // A missing member or a NULL salary reads as 0.
    pick.fixSalary = db.scalar(QStringLiteral("SELECT FixSalary FROM Staff WHERE id = ?"), {staffId}).toDouble();
    return pick;
}

Currency salaryNet(Currency salary, Currency deductions, Currency incentives) {
    if (salary == Currency()) return Currency();
    // Rounding at each step can differ from rounding once. Salary 1000.005, deductions 200.004 and
    // incentives 50 give 1000.01, then 800.01, then 850.01, while a single rounding of 850.001
    // would give 850.00.
    Currency net = roundCents(salary);
    net = roundCents(net - deductions);
    return roundCents(net + incentives);
}

std::vector<CommissionRow> commissionView(Database& db, const QDate& from, const QDate& to, bool* anyCommissioned) {
    std::vector<CommissionRow> rows;
    if (anyCommissioned) *anyCommissioned = false;
    // A NULL percentage is left out too, since a comparison with NULL is not true in SQL.
    Query staff = db.query(QStringLiteral("SELECT id, First_Name, Last_Name, SalaryPercent FROM Staff "
                                          "WHERE SalaryPercent <> 0 ORDER BY First_Name"));
    Query sales = db.query(QStringLiteral("SELECT SUM(%1) AS StaffPercent FROM Sell_Computer "
                                          "WHERE Employee_Name = ? AND DateofSaleNo BETWEEN ? AND ?")
                               .arg(unitsOf("Pure_Amount")));
    const qint64 first = DayNumber(from), last = DayNumber(to);
    while (staff.next()) {
        // Set before the sales are looked at, so the caller can tell no commission-paid staff from
        // staff without sales.
        if (anyCommissioned) *anyCommissioned = true;
        sales.bindAll({staff.toInt(0), first, last});
        Currency total;
        if (sales.next() && !sales.isNull(0)) total = Currency::fromUnits(sales.toInt(0));
        // The one sales query serves every member, so it is read to its end before being bound
        // again.
        while (sales.next()) {}
        if (total == Currency()) continue;
        CommissionRow row;
        row.name = staff.toText(1) + u' ' + staff.toText(2);
        row.sales = total;
        row.percent = staff.toDouble(3);
        // Sales of 2500 at 2.5 percent give 62.5.
        row.commission = Currency::fromDouble(total.toDouble() * row.percent / 100);
        rows.push_back(row);
    }
    return rows;
}

std::vector<PaymentRow> paymentsWithin(Database& db, qint64 staffId, const QDate& from, const QDate& to) {
    // The left join keeps payments whose member is gone. A period only partly inside the range is
    // not listed: 25 February to 5 March is absent from a March list, though paidWithin would
    // report it as overlapping.
    QString sql = QStringLiteral(
        "SELECT p.id, s.id, s.First_Name, s.Last_Name, p.DateFrom, p.DateTo, p.Amount, p.Tribute, p.Rebate, p.Safi "
        "FROM Payments p LEFT JOIN Staff s ON s.id = p.DoctorId WHERE p.DateFromNo >= ? AND p.DateToNo <= ?");
    std::vector<QVariant> values{DayNumber(from), DayNumber(to)};
    // The condition and its value are added together, after the two dates, because values bind in
    // the order of the placeholders.
    if (staffId != 0) {
        sql += QStringLiteral(" AND p.DoctorId = ?");
        values.push_back(staffId);
    }
    sql += QStringLiteral(" ORDER BY p.id");
    Query q = db.query(sql);
    q.bindAll(values);
    std::vector<PaymentRow> rows;
    while (q.next()) {
        PaymentRow r;
        r.id = q.toInt(0);
        if (!q.isNull(1)) r.employee = q.toText(2) + u' ' + q.toText(3);
        r.from = QDate::fromString(q.toText(4), Qt::ISODate);
        r.to = QDate::fromString(q.toText(5), Qt::ISODate);
        r.amount = q.toDouble(6);
        r.tribute = q.toDouble(7);
        r.rebate = q.toDouble(8);
        r.safi = q.toDouble(9);
        rows.push_back(r);
    }
    return rows;
}

void deletePayment(Database& db, qint64 paymentId) {
    // Both deletes take effect at the commit or not at all; a payment removed without its ledger
    // row would leave its incentives counted as settled.
    Transaction t(db);
    // What the payment settled is open again, so that a new payment can pay or deduct it.
    db.exec(QStringLiteral("DELETE FROM ElMasrofat WHERE PaymentId = ?"), {paymentId});
    db.exec(QStringLiteral("DELETE FROM Payments WHERE id = ?"), {paymentId});
    t.commit();
}

bool paidWithin(Database& db, qint64 staffId, const QDate& from, const QDate& to) {
    // Two periods overlap when each starts no later than the other ends. A payment for days 1 to
    // 15 therefore meets a new one for days 15 to 31.
    return !db.scalar(QStringLiteral("SELECT 1 FROM Payments WHERE DoctorId = ? AND DateFromNo <= ? AND DateToNo >= ? "
                                     "LIMIT 1"),
                      {staffId, DayNumber(to), DayNumber(from)})
                .isNull();
}

qint64 savePayment(Database& db, const SalaryPayment& p) {
    Transaction t(db);
    db.exec(QStringLiteral("INSERT INTO Payments (DoctorId, DateFrom, DateFromNo, DateTo, DateToNo, Amount, Tribute, "
                           "Rebate, Safi) VALUES (?,?,?,?,?,?,?,?,?)"),
            {p.staffId, p.from.toString(Qt::ISODate), DayNumber(p.from), p.to.toString(Qt::ISODate), DayNumber(p.to),
             p.amount.toDouble(), p.tribute.toDouble(), p.rebate.toDouble(), p.net.toDouble()});
    // Must be read before the next insert, which would replace it with the id of the ledger row.
    const qint64 id = db.lastInsertId();
    db.exec(QStringLiteral("INSERT INTO ElMasrofat (MId, DT_Purchase, DT_Purchaseno, ETribute, ERebate, Description, done, "
                           "PaymentId) VALUES (?,?,?,?,?,?,1,?)"),
            {p.staffId, p.to.toString(Qt::ISODate), DayNumber(p.to), p.tribute.toDouble(), p.rebate.toDouble(),
             QStringLiteral("سداد"), id});
    t.commit();
    return id;
}

}  // namespace tirvex
