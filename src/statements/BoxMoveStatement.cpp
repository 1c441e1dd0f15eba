/*
 * Describes the cash drawer to the general statement builder and works out its figures, either as
 * dated rows or as sums. The detailed path hands a StatementKind to BuildStatement, which writes
 * CustMove and reads it back; the summary path takes its sums straight from the voucher totals and
 * only empties that table. With a period, both paths call CashDrawerPeriodTotals once and carry
 * the balance before it rounded to the cent, so their sides agree.
 */
#include "statements/BoxMoveStatement.h"

#include "database/Database.h"
#include "core/Session.h"
#include "documents/DocumentList.h"
#include "money/CashDrawer.h"
#include "money/VoucherStore.h"

namespace tirvex {

namespace {

StatementSource drawerVouchers(const QString& move, bool debit, VoucherBook book) {
    // The condition is written for alias h and parameter ?1. A valid partyValue makes
    // BuildStatement bind kNoChoice there in place of the drawer's row id, which is still used to
    // find the opening row.
    StatementSource s = VoucherSource(move, debit, book, CashDrawerVoucherCondition(QStringLiteral("h"), QStringLiteral("?1")));
    s.partyValue = kNoChoice;
    s.detail = QStringLiteral("Detail");
    return s;
}

}  // namespace

const StatementKind& CashDrawerStatementKind() {
    static const StatementKind kind = [] {
        StatementKind k;
        k.window = QStringLiteral("BoxMoveFrm");
        k.caption = QStringLiteral("كشف حساب الخزنة");
        k.partyTable = QStringLiteral("CashDrawer");
        // Payments first, then receipts: the order of one day's lines at the same time.
        k.sources = {drawerVouchers(QStringLiteral("سند صرف"), false, VoucherBook::Payment),
                     drawerVouchers(QStringLiteral("سند قبض"), true, VoucherBook::Receipt)};
        k.balance = [](qint64, qint64) { return CashDrawerBalance(db()); };
        k.balanceBefore = [](qint64, qint64, int day) { return CashDrawerBalanceBefore(db(), day); };
        k.headings = {QStringLiteral("الحركة"), QStringLiteral("مدين (سندات القبض)"),
                      QStringLiteral("دائن (سندات الصرف)"), QStringLiteral("الرصيد"),
                      QStringLiteral("فاتورة/ سند رقم"), QStringLiteral("التاريخ")};
        k.widths = {2000, 2400, 2400, 2000, 1700, 1700};
        // The printed title is the lead alone: the drawer has no name ("كشف حساب الخزنة ").
        k.summaryTitle = QStringLiteral("كشف حساب الخزنة");
        k.detailTitle = k.summaryTitle;
        k.detailPreviewTitle = k.caption;
        k.detailNeedsLetterhead = false;
        return k;
    }();
    return kind;
}

Statement BuildCashDrawerStatement(Database& db, const std::optional<StatementPeriod>& period) {
    if (!period) return BuildStatement(db, CashDrawerStatementKind(), kCashDrawerRow, period, QString(), 0, false);
    // The total and the previous balance from one pass over the drawer's vouchers.
    const CashDrawerPeriodSums sums = CashDrawerPeriodTotals(db, DayNumber(period->from), DayNumber(period->to));
    // A copy, because the shared kind is static and const. The replaced functions hold their sums
    // by value and ignore the day asked for, so this kind fits only this period.
    StatementKind kind = CashDrawerStatementKind();
    kind.balance = [total = sums.all.balance()](qint64, qint64) { return total; };
    kind.balanceBefore = [previous = sums.before.balance()](qint64, qint64, int) { return previous; };
    return BuildStatement(db, kind, kCashDrawerRow, period, QString(), 0, false);
}

CashDrawerSummary BuildCashDrawerSummary(Database& db, const std::optional<StatementPeriod>& period) {
    CashDrawerSummary s;
    if (!period) {
        const CashDrawerSums all = CashDrawerTotals(db);
        s.total = all.balance();
        s.debit = all.debit;
        s.credit = all.credit;
    } else {
        const CashDrawerPeriodSums sums = CashDrawerPeriodTotals(db, DayNumber(period->from), DayNumber(period->to));
        s.total = sums.all.balance();
        // A previous balance of -12.345 becomes -12.35 and starts credit at 12.35; receipts of 50
        // and payments of 30 then give debit 50, credit 42.35 and balance 7.65. A zero leaves both
        // sides at 0.
        const Currency previous = RoundedToCents(sums.before.balance());
        if (previous > Currency()) s.debit = previous;
        if (previous < Currency()) s.credit = -previous;
        s.debit += sums.in.debit;
        s.credit += sums.in.credit;
    }
    db.exec(QStringLiteral("DELETE FROM CustMove"));
    return s;
}

}  // namespace tirvex
