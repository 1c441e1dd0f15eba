/*
 * Reads and writes three tables for the staff windows: expense items, the dated ledger of
 * incentives and deductions, and the standing pair per employee. Each write runs in its own
 * transaction, and for expense items and ledger rows an id of 0 means insert. The done column
 * decides how a ledger row is treated, both when it is listed and when it is edited. The windows
 * pass typed amounts through strictAmount first and hand over the resulting Currency values.
 */
#include "staff/LedgerStore.h"

#include <QRegularExpression>
#include <QVariant>

#include "core/Amount.h"
#include "database/Database.h"
#include "staff/SalaryStore.h"

namespace tirvex {

std::vector<ExpenseItem> expenseItems(Database& db) {
    Query q = db.query(QStringLiteral("SELECT id, Name FROM Masrofat ORDER BY Name"));
    std::vector<ExpenseItem> items;
    while (q.next()) items.push_back({q.toInt(0), q.toText(1)});
    return items;
}

qint64 saveExpenseItem(Database& db, qint64 id, const QString& name) {
    Transaction t(db);
    if (id == 0) {
        db.exec(QStringLiteral("INSERT INTO Masrofat (Name) VALUES (?)"), {name});
        // Read before the commit and before any other insert, so that it is the id of this row.
        id = db.lastInsertId();
    } else {
        db.exec(QStringLiteral("UPDATE Masrofat SET Name = ? WHERE id = ?"), {name, id});
    }
    t.commit();
    return id;
}

void deleteExpenseItem(Database& db, qint64 id) {
    Transaction t(db);
    db.exec(QStringLiteral("DELETE FROM Masrofat WHERE id = ?"), {id});
    t.commit();
}

qint64 saveLedgerEntry(Database& db, qint64 id, const LedgerEntry& e) {
    Transaction t(db);
    // The day is stored twice, as ISO text and as a day number: ledgerRows filters on the number
    // and sorts on the text, so both must come from the same date.
    const QString day = e.day.toString(Qt::ISODate);
    if (id == 0) {
        // done is not set here and takes the column's default; ledgerRows shows the typed amounts
        // only where it is 0.
        db.exec(QStringLiteral("INSERT INTO ElMasrofat (MId, DT_Purchase, DT_Purchaseno, Tribute, Rebate, Description) "
                               "VALUES (?, ?, ?, ?, ?, ?)"),
                {e.staffId, day, DayNumber(e.day), e.tribute.toDouble(), e.rebate.toDouble(), e.description});
        id = db.lastInsertId();
    } else {
        // A settlement's amounts are what a salary paid: its edit never turns them into entry amounts.
        db.exec(QStringLiteral("UPDATE ElMasrofat SET MId = ?, DT_Purchase = ?, DT_Purchaseno = ?, Description = ?, "
                               "Tribute = CASE WHEN done = 1 THEN Tribute ELSE ? END, "
                               "Rebate = CASE WHEN done = 1 THEN Rebate ELSE ? END WHERE id = ?"),
                {e.staffId, day, DayNumber(e.day), e.description, e.tribute.toDouble(), e.rebate.toDouble(), id});
    }
    t.commit();
    return id;
}

void deleteLedgerRow(Database& db, qint64 id) {
    Transaction t(db);
    db.exec(QStringLiteral("DELETE FROM ElMasrofat WHERE id = ?"), {id});
    t.commit();
}

std::vector<LedgerRow> ledgerRows(Database& db, qint64 staffId, const QDate& from, const QDate& to) {
    Query q = db.query(QStringLiteral(
        "SELECT e.id, s.id, s.First_Name, s.Last_Name, e.done, e.Tribute, e.Rebate, e.ETribute, e.ERebate, "
        "e.Description, e.DT_Purchase FROM ElMasrofat e LEFT JOIN Staff s ON s.id = e.MId "
        "WHERE e.MId = ? AND e.DT_Purchaseno BETWEEN ? AND ? ORDER BY e.DT_Purchase"));
    // BETWEEN takes both ends, and a from later than to gives no rows.
    q.bindAll({staffId, DayNumber(from), DayNumber(to)});
    std::vector<LedgerRow> rows;
    while (q.next()) {
        LedgerRow r;
        r.id = q.toInt(0);
        // The left join keeps rows whose employee is gone from Staff; their name stays empty.
        if (!q.isNull(1)) r.employee = q.toText(2) + u' ' + q.toText(3);
        const qint64 done = q.isNull(4) ? -1 : q.toInt(4);
        if (done == 0) {
            r.tribute = Currency::fromDouble(q.toDouble(5));
            r.rebate = Currency::fromDouble(q.toDouble(6));
        } else if (done == 1) {
            r.settlement = true;
            // Settled amounts come from ETribute and ERebate and are negated so that a plain sum
            // nets them: an entry of 300 and a settlement of 300 add up to 0.
            r.tribute = -Currency::fromDouble(q.toDouble(7));
            r.rebate = -Currency::fromDouble(q.toDouble(8));
        } else {
            r.amounts = false;
        }
        r.description = q.toText(9);
        r.day = QDate::fromString(q.toText(10), Qt::ISODate);
        rows.push_back(r);
    }
    return rows;
}

std::optional<StandingPair> readStandingPair(Database& db, qint64 staffId) {
    Query q = db.query(QStringLiteral("SELECT Tribute, Rebate FROM Emps WHERE EmpID = ?"));
    q.bind(1, staffId);
    if (!q.next()) return std::nullopt;
    return StandingPair{Currency::fromDouble(q.toDouble(0)), Currency::fromDouble(q.toDouble(1))};
}

void saveStandingPair(Database& db, qint64 staffId, const StandingPair& p) {
    Transaction t(db);
    db.exec(QStringLiteral("UPDATE Emps SET Tribute = ?, Rebate = ? WHERE EmpID = ?"),
            {p.tribute.toDouble(), p.rebate.toDouble(), staffId});
    // The insert runs only when the update met no row, so changes() has to be read right after it.
    if (db.changes() == 0)
        db.exec(QStringLiteral("INSERT INTO Emps (EmpID, Tribute, Rebate) VALUES (?, ?, ?)"),
                {staffId, p.tribute.toDouble(), p.rebate.toDouble()});
    t.commit();
}

std::optional<Currency> strictAmount(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)$"));
    // \d matches ASCII digits only here, hence the conversion first. "12.", ".5" and "12.50" pass;
    // "-5" and "1,000" do not, since neither sign nor separator is allowed.
    const QString plain = AsciiDigits(text.trimmed());
    if (!number.match(plain).hasMatch()) return std::nullopt;
    const Currency value = Currency::fromAmountText(plain);
    if (!value.isValid()) return std::nullopt;
    return value;
}

}  // namespace tirvex
