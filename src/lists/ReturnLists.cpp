/*
 * Turns lists of returns into the headings, column widths and display rows of two layouts, one row
 * per return and one row per item line. Heading and width lists follow the order of the matching
 * column enum, and the row builders place cells by that same enum, so a column change has to be
 * made in all three together. Both builders add up amounts as rounded for display, so the total
 * agrees with the cells above it.
 */
#include "lists/ReturnLists.h"

#include "lists/SalesLists.h"

namespace tirvex {

namespace {

QString partyHeading(ReturnParty party) {
    return party == ReturnParty::Customer ? QStringLiteral("العميل") : QStringLiteral("الشركة");
}

}  // namespace

QStringList ReturnSummaryHeaders(ReturnParty party) {
    return {QStringLiteral("رقم المرتجع"), QStringLiteral("الموظف"), QStringLiteral("التاريخ"),
            partyHeading(party),          QStringLiteral("الدفع"),  QStringLiteral("الإجمالي")};
}
QList<int> ReturnSummaryWidths() { return {1000, 3000, 1300, 3000, 1000, 1500}; }

QStringList ReturnLinesHeaders(ReturnParty party) {
    // One heading for each ReturnLinesCol value, in enum order; only the party heading depends on
    // the argument.
    return {QStringLiteral("رقم الفاتورة"), QStringLiteral("الموظف"), QStringLiteral("المنتج"),
            QStringLiteral("تاريخ الشراء"), partyHeading(party),     QStringLiteral("الدفع"),
            QStringLiteral("الإجمالي")};
}
QList<int> ReturnLinesWidths() { return {1000, 1500, 3000, 1000, 2500, 700, 1500}; }

QString ReturnPayWord(std::optional<qint64> payKind) {
    if (!payKind) return QString();
    if (*payKind == 0) return kCashWord;
    if (*payKind == 1) return kCreditWord;
    return QString();
}

// Fields a return lacks leave their cells empty, and a return without a total adds nothing to the
// sum. An empty input gives no rows and still writes the starting sum to `total`.
ListedRows ReturnSummaryRows(const std::vector<ListedReturn>& returns, Currency* total) {
    Currency sum;
    ListedRows rows;
    for (const ListedReturn& r : returns) {
        ListedRow& row = rows.emplace_back();
        row.id = r.id;
        QStringList& c = row.cells;
        // The cells are created empty up front so that the lines below can assign by column index
        // and skip what is missing.
        c = QStringList(ReturnSummaryCol::Count, QString());
        if (r.invNo) c[ReturnSummaryCol::InvNo] = *r.invNo;
        if (r.employee) c[ReturnSummaryCol::Employee] = *r.employee;
        if (r.date) c[ReturnSummaryCol::Date] = ListDate(*r.date);
        if (r.party) c[ReturnSummaryCol::Party] = *r.party;
        c[ReturnSummaryCol::Pay] = ReturnPayWord(r.payKind);
        if (r.total) {
            ShownAmount shown = ShowAmount(*r.total);
            c[ReturnSummaryCol::Total] = std::move(shown.text);
            // Adds the rounded figure, not the raw one: two returns of 0.004 show as 0.00 each,
            // and the total stays 0.00 instead of becoming 0.01.
            sum += shown.shown;
        }
    }
    if (total) *total = sum;
    return rows;
}

// Expects the lines of one return to stand next to each other, because a return is recognised only
// by comparing its id with the line above. Separated lines of one return would count as several.
ListedRows ReturnLinesRows(const std::vector<ListedReturn>& lines, Currency* total) {
    Currency sum;
    ListedRows rows;
    // Needed because the first id may equal the starting value of `current`.
    bool first = true;
    qint64 current = 0;
    ListedRow::Band band = ListedRow::Band::White;
    for (const ListedReturn& r : lines) {
        const bool newReturn = first || r.id != current;
        first = false;
        current = r.id;
        ListedRow& row = rows.emplace_back();
        row.id = r.id;
        // A new return starts white and its further lines alternate: ids 7, 7, 7, 9 give white,
        // cream, white, white.
        band = newReturn || band == ListedRow::Band::Cream ? ListedRow::Band::White : ListedRow::Band::Cream;
        row.band = band;
        QStringList& c = row.cells;
        c = QStringList(ReturnLinesCol::Count, QString());
        if (r.invNo) c[ReturnLinesCol::InvNo] = *r.invNo;
        if (r.employee) c[ReturnLinesCol::Employee] = *r.employee;
        if (r.product) c[ReturnLinesCol::Product] = *r.product;
        if (r.date) c[ReturnLinesCol::Date] = ListDate(*r.date);
        if (r.party) c[ReturnLinesCol::Party] = *r.party;
        c[ReturnLinesCol::Pay] = ReturnPayWord(r.payKind);
        if (r.total) {
            ShownAmount shown = ShowAmount(*r.total);
            c[ReturnLinesCol::Total] = std::move(shown.text);
            // Every line shows its total, but only the first line of a return adds to the sum.
            if (newReturn) sum += shown.shown;
        }
    }
    if (total) *total = sum;
    return rows;
}

}  // namespace tirvex
