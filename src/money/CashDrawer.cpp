/*
 * Works out the cash drawer's debit and credit sums from its opening balance and the vouchers in
 * Receipt (debit) and Pays (credit). The SQL adds amounts as whole ten-thousandths, and units()
 * turns the results into Currency, so no floating-point error builds up across vouchers. sums()
 * serves a single date range, while CashDrawerPeriodTotals gets several ranges from one statement.
 * Both add the opening row separately, through ReadCashDrawerOpening.
 */
#include "money/CashDrawer.h"

#include <algorithm>

#include "database/Database.h"
#include "money/VoucherStore.h"

namespace tirvex {

namespace {

// Each amount rounded to the ten-thousandth before it is added, as the statement's running
// balance adds them, so that both agree to the last unit.
QString unitSum(const QString& table, const QString& dayCondition) {
    // Rounding each amount first matters: two amounts of 10.00004 give 100000 + 100000 = 200000
    // units, while rounding their sum would give 200001. The numbered ?1 may occur in several of
    // these subqueries and is still bound just once.
    return QStringLiteral("(SELECT sum(CAST(round(Amount * 10000) AS INTEGER)) FROM %1 AS v WHERE %2%3)")
        .arg(table, CashDrawerVoucherCondition(QStringLiteral("v"), QStringLiteral("?1")), dayCondition);
}

// SQL's sum over no rows is NULL, which counts as zero here.
Currency units(const Query& q, int column) { return q.isNull(column) ? Currency() : Currency::fromUnits(q.toInt(column)); }

// dayCondition uses ?2 (and ?3).
CashDrawerSums sums(Database& db, const QString& dayCondition, const QVariant& from, const QVariant& to, bool opening) {
    Query q = db.query(QStringLiteral("SELECT ") + unitSum(QStringLiteral("Receipt"), dayCondition) + QStringLiteral(", ") +
                       unitSum(QStringLiteral("Pays"), dayCondition));
    q.bind(1, kNoChoice);
    // An invalid variant means that the day condition does not use this parameter, so it is not
    // bound.
    if (from.isValid()) q.bind(2, from);
    if (to.isValid()) q.bind(3, to);
    CashDrawerSums s;
    if (q.next()) {
        s.debit = units(q, 0);
        s.credit = units(q, 1);
    }
    if (opening) {
        const CashDrawerOpening o = ReadCashDrawerOpening(db);
        s.debit += o.debit();
        s.credit += o.credit();
    }
    return s;
}

}  // namespace

// A missing side equals neither value, so such an opening adds nothing to debit or credit, even if
// it has an amount.
Currency CashDrawerOpening::debit() const {
    return md == int(DrawerSide::Debit) ? Currency::fromDouble(rsd.value_or(0)) : Currency();
}

Currency CashDrawerOpening::credit() const {
    return md == int(DrawerSide::Credit) ? Currency::fromDouble(rsd.value_or(0)) : Currency();
}

// exists tells a missing row from a row with null columns; the null columns simply leave md or rsd
// without a value.
CashDrawerOpening ReadCashDrawerOpening(Database& db) {
    CashDrawerOpening o;
    Query q = db.query(QStringLiteral("SELECT MD, RSD FROM CashDrawer WHERE id = ?"));
    q.bind(1, kCashDrawerRow);
    if (!q.next()) return o;
    o.exists = true;
    if (!q.isNull(0)) o.md = int(q.toInt(0));
    if (!q.isNull(1)) o.rsd = q.toDouble(1);
    return o;
}

void SaveCashDrawerOpening(Database& db, double rsd, std::optional<int> md) {
    Transaction tx(db);
    const QVariant side = md ? QVariant(*md) : QVariant();
    // With no side given, coalesce keeps the stored one. If the row has to be inserted instead,
    // its side is stored as null.
    db.exec(QStringLiteral("UPDATE CashDrawer SET RSD = ?, MD = coalesce(?, MD) WHERE id = ?"), {rsd, side, kCashDrawerRow});
    // Every reader asks for id 1, so a missing row is added under that id, not a new automatic one.
    if (db.changes() == 0)
        db.exec(QStringLiteral("INSERT INTO CashDrawer (id, MD, RSD) VALUES (?, ?, ?)"), {kCashDrawerRow, side, rsd});
    tx.commit();
}

QString PlainAmountText(double value) {
    QString text = Currency::fromDouble(value).toPlainText();
    // Zeros may be cut only after a decimal point, or "100" would shrink to "1". "12.5000" becomes
    // "12.5", and "100.0000" first becomes "100." and then "100".
    if (!text.contains(u'.')) return text;
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
    if (text == QLatin1String("-0")) text = QStringLiteral("0");
    return text;
}

QString CashDrawerVoucherCondition(const QString& alias, const QString& placeholder) {
    // The unary plus makes PayKind an expression, so SQLite does not pick an index for it and is
    // left to search by Bank. Both arguments enter the SQL as they are, so pass only fixed names
    // and placeholders.
    return QStringLiteral("%1.Bank = %2 AND +%1.PayKind = 0").arg(alias, placeholder);
}

CashDrawerSums CashDrawerTotals(Database& db) { return sums(db, QString(), QVariant(), QVariant(), true); }

// The day itself is excluded. Vouchers without a date fail the comparison and are left out too,
// though CashDrawerTotals counts them.
CashDrawerSums CashDrawerTotalsBefore(Database& db, int dayNo) {
    return sums(db, QStringLiteral(" AND v.ReceDateNo < ?2"), dayNo, QVariant(), true);
}


CashDrawerPeriodSums CashDrawerPeriodTotals(Database& db, int fromDay, int toDay) {
    // Four disjoint ranges of the bank name's index (before, in, after the period, no date), so
    // each voucher is read once and the total is their sum.
    const QString before = QStringLiteral(" AND v.ReceDateNo < ?2");
    const QString in = QStringLiteral(" AND v.ReceDateNo BETWEEN ?2 AND ?3");
    const QString after = QStringLiteral(" AND v.ReceDateNo >= ?4");
    const QString undated = QStringLiteral(" AND v.ReceDateNo IS NULL");
    QString sql = QStringLiteral("SELECT ");
    for (const QString& table : {QStringLiteral("Receipt"), QStringLiteral("Pays")})
        for (const QString& range : {before, in, after, undated})
            sql += unitSum(table, range) + QStringLiteral(", ");
    sql.chop(2);
    Query q = db.query(sql);
    q.bind(1, kNoChoice);
    q.bind(2, fromDay);
    q.bind(3, toDay);
    // The maximum keeps the ranges disjoint when the period is reversed. From 100 to 110, "after"
    // starts at 111. From 110 to 100, nothing lies in the period and "after" starts at 110, not
    // 101, so days 101 to 109 are not counted twice.
    q.bind(4, std::max(toDay + 1, fromDay));
    CashDrawerPeriodSums s;
    if (q.next()) {
        // The columns follow the loops above: 0 to 3 are the receipts before, in and after the
        // period and undated, 4 to 7 the payments in the same order.
        s.before.debit = units(q, 0);
        s.in.debit = units(q, 1);
        s.all.debit = s.before.debit + s.in.debit + units(q, 2) + units(q, 3);
        s.before.credit = units(q, 4);
        s.in.credit = units(q, 5);
        s.all.credit = s.before.credit + s.in.credit + units(q, 6) + units(q, 7);
    }
    const CashDrawerOpening o = ReadCashDrawerOpening(db);
    // The opening precedes any period, so it belongs to the total and to the sums before the
    // period, but not to those within it.
    for (CashDrawerSums* sides : {&s.all, &s.before}) {
        sides->debit += o.debit();
        sides->credit += o.credit();
    }
    return s;
}

Currency CashDrawerBalance(Database& db) { return CashDrawerTotals(db).balance(); }

Currency CashDrawerBalanceBefore(Database& db, int dayNo) { return CashDrawerTotalsBefore(db, dayNo).balance(); }

}  // namespace tirvex
