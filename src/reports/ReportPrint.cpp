/*
 * Passes a print's rows through a database table, sets the layout's captions around them and shows
 * the result in the preview. Both printReport overloads give printWith a way to obtain a layout;
 * it runs prepareReport and then preview inside one try block. prepareReport writes, reads back,
 * sets captions and calls the print's own fill last, so fill sees the rows as the table returned
 * them and can replace captions set before it. The helpers report failure by throwing, and
 * printWith turns that into an outcome.
 */
#include "reports/ReportPrint.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>

#include "core/Guarded.h"
#include "core/CompanySetup.h"
#include "database/Database.h"
#include "core/Platform.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"
#include "reports/LayoutFile.h"
#include "reports/ReportEngine.h"

Q_LOGGING_CATEGORY(lcReports, "tirvex.reports")

namespace tirvex::reports {

namespace {

// Names of tables and columns are the program's own; refuse anything else rather than splice it into SQL.
QString quoted(const QString& identifier) {
    // SQL parameters can stand for values but not for identifiers, hence this check. A name with a
    // blank, such as "Unit Price", throws before its statement is built.
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!valid.match(identifier).hasMatch())
        throw ReportError(QStringLiteral("Not a table or column name: %1").arg(identifier));
    // The quotes let a name that is also an SQL keyword, such as Order, stand as an identifier.
    return u'"' + identifier + u'"';
}

}  // namespace

void refillScratchTable(Database& db, const QString& table, const QStringList& columns,
                        const std::vector<QVariantList>& rows) {
    QStringList names, marks;
    // Both lists grow in step: columns A and B give ("A","B") and (?,?).
    for (const QString& c : columns) {
        names << quoted(c);
        marks << QStringLiteral("?");
    }
    // Opened before the delete, so a throw further down skips the commit for the delete and the
    // inserts alike.
    Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM %1").arg(quoted(table)));
    // With no rows the delete is still committed, and `columns` may then be empty.
    if (!rows.empty()) {
        if (columns.isEmpty()) throw ReportError(QStringLiteral("No columns to fill in %1").arg(table));
        Query insert = db.query(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(quoted(table), names.join(u','), marks.join(u',')));
        for (const QVariantList& row : rows) {
            // Checked row by row: a third row of 2 values for 3 columns throws after two inserts,
            // which stay uncommitted.
            if (row.size() != columns.size())
                throw ReportError(QStringLiteral("A row for %1 has %2 values for %3 columns")
                                      .arg(table)
                                      .arg(row.size())
                                      .arg(columns.size()));
            insert.bindAll(std::vector<QVariant>(row.begin(), row.end()));
            insert.exec();
        }
    }
    tx.commit();
}

ReportRows readRows(Query& q) {
    ReportRows result;
    const int n = q.columnCount();
    // Taken before the first next(), so a result without rows still carries its column names.
    for (int i = 0; i < n; ++i) result.columns << q.columnName(i);
    while (q.next()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i) row << q.value(i);
        result.rows.push_back(std::move(row));
    }
    return result;
}

ReportRows readTable(Database& db, const QString& table, const QStringList& orderBy) {
    QStringList order;
    for (const QString& c : orderBy) order << quoted(c);
    // SQL promises no row order without ORDER BY, so SQLite's rowid stands in when no column is
    // named.
    if (order.isEmpty()) order << QStringLiteral("rowid");
    Query q = db.query(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(quoted(table), order.join(u',')));
    return readRows(q);
}

QStringList tableColumns(Database& db, const QString& table) {
    // LIMIT 0 gives the column names without fetching a row.
    Query q = db.query(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(quoted(table)));
    QStringList names;
    for (int i = 0; i < q.columnCount(); ++i) names << q.columnName(i);
    return names;
}

CompanyHeader readCompanyHeader(Database& db) {
    const CompanySetup setup = readCompanySetup(db);
    if (!setup.found) throw ReportError(QStringLiteral("The company data is missing: Setup holds no row"));
    return {setup.company, setup.address, setup.tel, setup.taxNo};
}

void fillLetterhead(Layout& layout, const CompanyHeader& header) {
    const FilledParts& parts = layout.parts;
    if (!parts.company.isEmpty()) layout.setCaption(parts.company, header.company);
    if (!parts.address.isEmpty()) layout.setCaption(parts.address, header.address);
    if (!parts.tel.isEmpty()) layout.setCaption(parts.tel, header.tel);
    if (!parts.taxNo.isEmpty()) layout.setCaption(parts.taxNo, QStringLiteral("الرقم الضريبي: ") + header.taxNo);
}

void placeLogo(Layout& layout) {
    if (!layout.parts.logo.isEmpty() && QFile::exists(logoPath())) layout.setPictureFile(layout.parts.logo, logoPath());
}

std::optional<QString> staffUserName(Database& db, qint64 staffId) {
    Query q = db.query(QStringLiteral("SELECT UserName FROM Staff WHERE id = ?"));
    // Parameters count from 1, result columns from 0.
    q.bind(1, staffId);
    if (!q.next()) return std::nullopt;
    return q.toText(0);
}

QString logoPath() { return QDir(programFolder()).filePath(QStringLiteral("Logo.jpg")); }

std::optional<ReportRows> prepareReport(Layout& layout, const ReportPrint& print) {
    Database& database = db();
    if (print.refill) refillScratchTable(database, print.scratchTable, print.columns, print.rows);
    ReportRows rows = readTable(database, print.scratchTable, print.orderBy);
    // Returns before any caption is set or `fill` is called, so the layout is unchanged.
    if (rows.empty()) return std::nullopt;

    if (print.letterhead) {
        const FilledParts& parts = layout.parts;
        // Setup is read only when the layout has a company line to fill; a layout without one
        // prints even if Setup holds no row.
        if (!parts.company.isEmpty() || !parts.address.isEmpty() || !parts.tel.isEmpty() || !parts.taxNo.isEmpty())
            fillLetterhead(layout, readCompanyHeader(database));
        placeLogo(layout);
    }
    if (print.user && !layout.parts.user.isEmpty()) {
        if (const auto name = staffUserName(database, session().CurrentStaffId)) layout.setCaption(layout.parts.user, *name);
    }
    if (print.fill) print.fill(layout, rows);
    return rows;
}

namespace {

// The pattern from a layout that `design` gives, every failure shown in an error box.
template <class Design>
PrintOutcome printWith(const QString& name, Design&& design, const ReportPrint& print) {
    // `design` runs inside the try so that a layout that fails to load is reported like any other
    // failure.
    try {
        Layout layout = design();
        const std::optional<ReportRows> rows = prepareReport(layout, print);
        if (!rows) return PrintOutcome::NoRows;
        preview(layout, *rows);
        // Shown means the preview was displayed, not that the user printed.
        return PrintOutcome::Shown;
    } catch (const DbError& e) {
        // The SQL text goes to the log only; the error box gets the message alone.
        qCWarning(lcReports) << "print of" << name << "failed:" << e.message() << e.sql();
        showError(e.message());
    } catch (const ReportError& e) {
        qCWarning(lcReports) << "print of" << name << "failed:" << e.message();
        showError(failureDescription(e));
    } catch (const std::exception& e) {
        qCWarning(lcReports) << "print of" << name << "failed:" << e.what();
        showError(failureDescription(e));
    }
    return PrintOutcome::Failed;
}

}  // namespace

PrintOutcome printReport(Layout layout, const ReportPrint& print) {
    // Copied before the lambda moves the layout away, since printWith still needs the name for its
    // log lines.
    const QString name = layout.name;
    return printWith(name, [&layout] { return std::move(layout); }, print);
}

PrintOutcome printReport(const QString& layoutName, const ReportPrint& print) {
    return printWith(layoutName, [&layoutName] { return loadLayout(layoutName); }, print);
}

}  // namespace tirvex::reports
