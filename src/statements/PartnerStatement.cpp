/*
 * Prepares partner account statements from two separate places: vouchers of one party kind, built
 * through BuildStatement and CustMove, and the movements stored in AccountsMove, read directly.
 * Both end as rows of five text cells with debit in column 2 and credit in column 3, the columns
 * PartnerGridBalance adds up. PartnerStatementBalance works from the statement's own rows instead,
 * so it does not depend on how cells are formatted.
 */
#include "statements/PartnerStatement.h"

#include "core/Amount.h"
#include "database/Database.h"
#include "documents/DocumentList.h"
#include "parties/PartnerBalance.h"
#include "statements/StatementGrid.h"

namespace tirvex {

namespace {

// Without oneAccount the condition has no ?1, so the account id the builder binds has no effect.
// The table is read under alias h: party and order carry that prefix here, while the plain column
// names get it in SourceInsertSql.
StatementSource voucher(const char* move, bool debit, const char* table, const char* time, bool oneAccount) {
    StatementSource s;
    s.move = QString::fromUtf8(move);
    s.debit = debit;
    s.table = QString::fromLatin1(table);
    s.party = oneAccount ? QStringLiteral("h.CustKind = %1 AND h.CustID = ?1").arg(kPartnerCustKind)
                         : QStringLiteral("h.CustKind = %1").arg(kPartnerCustKind);
    s.invNo = QStringLiteral("ReceNo");
    s.date = QStringLiteral("ReceDate");
    s.time = QString::fromLatin1(time);
    s.amount = QStringLiteral("Amount");
    s.dayNo = QStringLiteral("ReceDateNo");
    s.order = QStringLiteral("h.rowid");
    return s;
}

StatementKind partnerKind(bool oneAccount) {
    StatementKind k;
    k.window = QStringLiteral("AccountsysFrm");
    k.caption = QStringLiteral("حساب الشركاء");
    k.partyTable = QStringLiteral("AccountsName");
    k.sources = {voucher("سند صرف", false, "Pays", "PTime", oneAccount),
                 voucher("سند قبض", true, "Receipt", "RTime", oneAccount)};
    // The balance functions must cover the same vouchers as the sources' condition, one account or
    // the whole party kind; otherwise the previous balance would not belong to the rows that
    // follow it.
    if (oneAccount) {
        k.balance = [](qint64 id, qint64) { return PartnerBalance(id); };
        k.balanceBefore = [](qint64 id, qint64, int day) { return PartnerBalance(id, day); };
    } else {
        k.balance = [](qint64, qint64) { return PartnerBalance(std::nullopt); };
        k.balanceBefore = [](qint64, qint64, int day) { return PartnerBalance(std::nullopt, day); };
    }
    k.partyList = QStringLiteral("SELECT id, AccountName FROM AccountsName");
    k.headings = {QStringLiteral("التاريخ"), QStringLiteral("البيان"), QStringLiteral("مدين (قبض)"),
                  QStringLiteral("دائن (صرف)"), QStringLiteral("رقم السند"), QString()};
    k.widths = {1500, 4500, 1500, 1500, 2000, 0};
    k.detailNeedsLetterhead = false;
    k.opening = false;
    k.emptySideNull = true;
    for (StatementSource& s : k.sources) s.detail = QStringLiteral("Detail");
    return k;
}

QString textOf(const Query& q, int c) { return q.isNull(c) ? QString() : q.toText(c); }

QString amountOf(const Query& q, int c) { return q.isNull(c) ? QString() : FormatAmount(q.toDouble(c)); }

}  // namespace

const StatementKind& PartnerStatementKind() {
    static const StatementKind kind = partnerKind(true);
    return kind;
}

const StatementKind& AllPartnersStatementKind() {
    static const StatementKind kind = partnerKind(false);
    return kind;
}

Statement BuildPartnerStatement(Database& db, qint64 accountId, const std::optional<StatementPeriod>& period) {
    return BuildStatement(db, accountId != 0 ? PartnerStatementKind() : AllPartnersStatementKind(), accountId, period,
                          QString(), 0, false);
}

std::vector<QStringList> PartnerStatementRows(const Statement& st) {
    std::vector<QStringList> rows;
    rows.reserve(st.shown.size());
    for (int i : st.shown) {
        const StatementRow& r = st.rows[size_t(i)];
        const QVariant m = r.m();
        const QVariant d = r.d();
        rows.push_back({ShownDate(r.moveDate), r.detail, m.isNull() ? QString() : FormatAmount(m.toDouble()),
                        d.isNull() ? QString() : FormatAmount(d.toDouble()), r.invNo});
    }
    return rows;
}

std::vector<QStringList> PartnerMovementRows(Database& db, qint64 accountId, const QDate& from, const QDate& to) {
    Query q = db.query(QStringLiteral(
        "SELECT m.ADate, m.Description, m.Debts, m.Demand, s.id, s.First_Name, s.Last_Name FROM AccountsMove AS m "
        "LEFT JOIN Staff AS s ON s.id = m.TheUser "
        "WHERE m.AccountName = ? AND m.Dateno BETWEEN ? AND ? AND m.ActiveChk = 1 ORDER BY m.ADate, m.id"));
    q.bindAll({accountId, DayNumber(from), DayNumber(to)});
    std::vector<QStringList> rows;
    while (q.next()) {
        // The left join keeps a movement whose recorder is missing; testing s.id avoids a cell
        // that holds just the joining space.
        const QString recorder = q.isNull(4) ? QString() : textOf(q, 5) + u' ' + textOf(q, 6);
        rows.push_back({ShownDate(textOf(q, 0)), textOf(q, 1), amountOf(q, 2), amountOf(q, 3), recorder});
    }
    return rows;
}

Currency PartnerStatementBalance(const Statement& st) {
    // Starts from the unrounded balance and skips the row that carries it rounded. With 10.005
    // before the period and a receipt of 5 the result is 15.005; counting that row (10.01) as well
    // would give 25.015.
    Currency balance = st.period ? st.previous : Currency();
    for (int i : st.shown) {
        const StatementRow& r = st.rows[size_t(i)];
        if (r.move != kPreviousMove) balance += r.change();
    }
    return balance;
}

Currency PartnerGridBalance(const std::vector<QStringList>& rows) {
    Currency debit, credit;
    for (const QStringList& row : rows) {
        // value() returns empty text when a row has fewer cells, so a short row does not fail.
        debit += Currency::fromDouble(ParseAmount(row.value(2)));
        credit += Currency::fromDouble(ParseAmount(row.value(3)));
    }
    return debit - credit;
}

}  // namespace tirvex
