/*
 * Adds up one column of one table over a range of day numbers and hands the result on as Currency
 * or as display text. The source chooses table, columns and party kind, from which one SQL
 * statement is put together. A period without values stays distinct from a sum of zero until
 * FigureText shows both as numbers.
 */
#include "analysis/FinanceSums.h"

#include "core/Amount.h"
#include "core/Session.h"
#include "documents/DocumentList.h"

namespace tirvex {

namespace {

// Table, summed column, day column and party kind (0: none); names from the code only.
struct SourceSql {
    const char* table;
    const char* column;
    const char* day;
    int party;
};

SourceSql sqlOf(PeriodSource source) {
    switch (source) {
    case PeriodSource::Sales: return {"Sell_Computer", "Pure_Amount", "DateofSaleNo", 0};
    case PeriodSource::SalesVat: return {"Sell_Computer", "Rem_Amount", "DateofSaleNo", 0};
    case PeriodSource::Repairs: return {"Maint", "Amount", "ReceiveDateno", 0};
    case PeriodSource::Revenues: return {"Receipt", "Amount", "ReceDateNo", int(VoucherParty::Unnamed)};
    case PeriodSource::Expenses: return {"Pays", "Amount", "ReceDateNo", int(VoucherParty::Unnamed)};
    case PeriodSource::Salaries: return {"Pays", "Amount", "ReceDateNo", int(VoucherParty::Salaries)};
    case PeriodSource::Purchases: return {"Comp_in", "TotalSum", "DateNo_of_Purchase", 0};
    case PeriodSource::PurchaseReturns: return {"ReComp_in", "TotalSum", "DateNo_of_Purchase", 0};
    case PeriodSource::SalesReturns: return {"ReSComp_in", "TotalSum", "DateNo_of_Purchase", 0};
    }
    return {};
}

}  // namespace

std::optional<Currency> PeriodSum(PeriodSource source, const QDate& from, const QDate& to) {
    const SourceSql s = sqlOf(source);
    // Whole ten-thousandths summed by the engine: the very sum of the rows as currency, exactly.
    QString sql = QStringLiteral("SELECT sum(CAST(round(%1 * 10000) AS INTEGER)) FROM %2 WHERE ")
                      .arg(QLatin1String(s.column), QLatin1String(s.table));
    // Receipt and Pays hold vouchers of several party kinds, so without this condition Salaries
    // and Expenses would both sum all of Pays. A party of 0 adds no condition.
    if (s.party) sql += QStringLiteral("CustKind = %1 AND ").arg(s.party);
    sql += QStringLiteral("%1 >= ? AND %1 <= ?").arg(QLatin1String(s.day));
    const QVariant units = db().scalar(sql, {DayNumber(from), DayNumber(to)});
    // SQL's sum gives NULL when no row has a value. Otherwise units are ten-thousandths: a single
    // row of 12.34567 becomes 123457, which is 12.3457.
    if (units.isNull()) return std::nullopt;
    return Currency::fromUnits(units.toLongLong());
}

QString FigureText(const std::optional<Currency>& sum) { return sum ? sum->toString() : QStringLiteral("0"); }

}  // namespace tirvex
