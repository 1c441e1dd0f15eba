/*
 * Turns a statement into the data of its two printouts and starts the printing. The summary is
 * read back from the grid's shown texts, while the detail goes through the statement's own rows
 * and sums its own running balance. Each path ends in a ReportPrint, holding the scratch table,
 * its columns and rows, and a fill callback for the layout's title, header and footer. The
 * callbacks keep references to the kind and the statement, so both must live until the callback
 * has run. The Print functions turn away an empty statement before anything is built.
 */
#include "statements/StatementPrint.h"

#include "core/Amount.h"
#include "core/Session.h"
#include "reports/Layout.h"

namespace tirvex {

using namespace reports;

namespace {

// Reads a shown amount back into a value. A blank cell becomes a null and not 0, so the side a
// movement does not fill stays empty in the scratch table.
QVariant number(const QString& shown) {
    if (shown.trimmed().isEmpty()) return QVariant();
    return ParseAmount(shown, false);
}

// The way back from ShownDate: "2024/03/05" becomes "2024-03-05", and an empty or unreadable text
// becomes a null.
QVariant isoDate(const QString& shown) {
    const QDate d = QDate::fromString(shown, QStringLiteral("yyyy/MM/dd"));
    return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant();
}

// Header and footer of both printouts. Without the company block, the logo or the user's row a
// statement still prints unless the kind asks for the block.
void fillFrame(Layout& layout, const QString& title, const Statement& st, bool needsLetterhead,
               const std::optional<Currency>& total = std::nullopt) {
    Database& database = db();
    // When the block is required, a ReportError from these calls leaves the function and the
    // caller has to deal with it.
    if (needsLetterhead) {
        fillLetterhead(layout, readCompanyHeader(database));
        placeLogo(layout);
    } else {
        // The block and the logo are tried apart, so that a missing block does not cost the
        // statement its logo. ReportError alone is swallowed; other exceptions still get out.
        try {
            fillLetterhead(layout, readCompanyHeader(database));
        } catch (const ReportError&) {
        }
        try {
            placeLogo(layout);
        } catch (const ReportError&) {
        }
    }
    if (const std::optional<QString> user = staffUserName(database, session().CurrentStaffId))
        layout.setCaption(QStringLiteral("Userlbl"), *user);
    layout.setCaption(QStringLiteral("Label10"), title);
    // A total handed in wins over the one stored at the build, even when it is zero, since the
    // test is whether it was given.
    layout.setCaption(QStringLiteral("TotalBalancelbl"), total.value_or(st.total).toString());
}

}  // namespace

QString StatementTitle(const QString& lead, const Statement& st) { return StatementTitle(lead, st.partyName, st.period); }

QString StatementTitle(const QString& lead, const QString& name, const std::optional<StatementPeriod>& period) {
    QString title = lead + u' ' + name;
    if (period)
        title += QStringLiteral(" ") + QStringLiteral(" من الفترة ") + QStringLiteral(" ") +
                 period->from.toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral(" ") +
                 QStringLiteral(" إلى الفترة ") + QStringLiteral(" ") + period->to.toString(QStringLiteral("yyyy/MM/dd"));
    return title;
}

PrintOutcome PrintStatementSummary(const StatementKind& kind, const Statement& st, const StatementGridModel& grid,
                                   const SummaryPrintOptions& options) {
    return PrintStatementSummary(kind, st, grid, StatementTitle(kind.summaryTitle, st), options);
}

PrintOutcome PrintStatementSummary(const StatementKind& kind, const Statement& st, const StatementGridModel& grid,
                                   const std::optional<Currency>& total) {
    SummaryPrintOptions options;
    options.total = total;
    return PrintStatementSummary(kind, st, grid, options);
}

PrintOutcome PrintStatementDetail(const StatementKind& kind, const Statement& st) {
    return PrintStatementDetail(kind, st, StatementTitle(kind.detailTitle, st));
}

// The grid is read here and now, and the title and options are copied into the callback, so these
// three need not outlive the call.
ReportPrint StatementSummaryPrint(const StatementKind& kind, const Statement& st, const StatementGridModel& grid,
                                  const QString& title, const SummaryPrintOptions& options) {
    ReportPrint print;
    print.scratchTable = QStringLiteral("CustMoveRPT");
    print.columns = QStringList{QStringLiteral("Move"), QStringLiteral("M"), QStringLiteral("D"),
                                QStringLiteral("Rasid"), QStringLiteral("InvNo"), QStringLiteral("MoveDate")};
    // This must go with the matching append in the loop, so that each row has as many values as
    // there are columns.
    if (options.detail) print.columns << QStringLiteral("Detail");
    // An unfilled grid still counts one row and would give a row of empty texts and nulls here;
    // PrintStatementSummary checks filled() beforehand for that reason.
    for (int r = 0; r < grid.rowCount(); ++r) {
        QVariantList row{grid.cell(r, 0), number(grid.cell(r, 1)), number(grid.cell(r, 2)),
                         number(grid.cell(r, 3)), grid.cell(r, 4), isoDate(grid.cell(r, 5))};
        if (options.detail) row << StatementRow::text(grid.cell(r, 6));
        print.rows.push_back(std::move(row));
    }
    // The company block and the user's name are written by fillFrame in the callback below, with
    // its own handling of missing ones.
    print.letterhead = false;
    print.user = false;
    print.fill = [&kind, &st, title, options](Layout& layout, const ReportRows&) {
        layout.title = kind.caption;
        // The summary passes false whatever the kind says; detailNeedsLetterhead governs the
        // detailed printout alone.
        fillFrame(layout, title, st, false, options.total);
        if (!options.totalCaption.isEmpty()) layout.setCaption(QStringLiteral("Label23"), options.totalCaption);
        if (options.detail) {
            layout.setVisible(QStringLiteral("Label22"), true);
            layout.setVisible(QStringLiteral("Text7"), true);
        }
    };
    return print;
}

PrintOutcome PrintStatementSummary(const StatementKind& kind, const Statement& st, const StatementGridModel& grid,
                                   const QString& title, const SummaryPrintOptions& options) {
    if (!grid.filled()) return PrintOutcome::NoRows;
    return printReport(QStringLiteral("CustMoveRPT"), StatementSummaryPrint(kind, st, grid, title, options));
}

ReportPrint StatementDetailPrint(const StatementKind& kind, const Statement& st, const QString& title) {
    ReportPrint print;
    print.scratchTable = QStringLiteral("CustMoveRPT1");
    print.columns = QStringList{QStringLiteral("Move"),    QStringLiteral("M"),      QStringLiteral("D"),
                                QStringLiteral("Rasid"),   QStringLiteral("InvNo"),  QStringLiteral("MoveDate"),
                                QStringLiteral("Detail"),  QStringLiteral("Product"), QStringLiteral("Amount"),
                                QStringLiteral("Price"),   QStringLiteral("TotalSum")};
    // Sorting by the scratch table's id keeps the item lines under their document; a sort by date
    // or number would part them, as item lines have nulls there.
    print.orderBy = QStringList{QStringLiteral("id")};
    Currency balance;
    const auto orNull = [](const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); };
    for (const StatementRow& r : st.rows) {
        // Item lines fill just the last four of the eleven columns and skip the sum below, because
        // their document's movement row already carries the amount. A movement of 500, its item
        // line and a movement of -200 print the balances 500, nothing and 300.
        if (r.isItemLine()) {
            print.rows.push_back({QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                                  StatementRow::text(r.product), r.amount(), r.price(), r.totalSum()});
            continue;
        }
        // The rows run in the order written, not in the order of `shown` that the grid follows, so
        // the balance beside a movement can differ from the one in the summary.
        balance += r.change();
        print.rows.push_back({r.move, r.m(), r.d(), balance.toDouble(), r.invNo, orNull(r.moveDate), StatementRow::text(r.detail), QVariant(),
                              QVariant(), QVariant(), QVariant()});
    }
    print.letterhead = false;
    print.user = false;
    print.fill = [&kind, &st, title](Layout& layout, const ReportRows&) {
        layout.title = kind.detailPreviewTitle;
        fillFrame(layout, title, st, kind.detailNeedsLetterhead);
    };
    return print;
}

PrintOutcome PrintStatementDetail(const StatementKind& kind, const Statement& st, const QString& title) {
    if (st.empty()) return PrintOutcome::NoRows;
    // Layout and scratch table differ in name here: CustMoveRPT2 is printed over the rows of
    // CustMoveRPT1, while the summary uses CustMoveRPT for both.
    return printReport(QStringLiteral("CustMoveRPT2"), StatementDetailPrint(kind, st, title));
}

}  // namespace tirvex
