#include "reports/ReportPrint.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>

#include "core/CompanySetup.h"
#include "core/Database.h"
#include "core/Platform.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"
#include "reports/ReportEngine.h"

Q_LOGGING_CATEGORY(lcReports, "tirvex.reports")

namespace tirvex::reports {

namespace {

// Names of tables and columns are the program's own; refuse anything else rather than splice it into SQL.
QString quoted(const QString& identifier) {
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!valid.match(identifier).hasMatch())
        throw ReportError(QStringLiteral("Not a table or column name: %1").arg(identifier));
    return u'"' + identifier + u'"';
}

}  // namespace

void refillScratchTable(Database& db, const QString& table, const QStringList& columns,
                        const std::vector<QVariantList>& rows) {
    QStringList names, marks;
    for (const QString& c : columns) {
        names << quoted(c);
        marks << QStringLiteral("?");
    }
    Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM %1").arg(quoted(table)));
    if (!rows.empty()) {
        if (columns.isEmpty()) throw ReportError(QStringLiteral("No columns to fill in %1").arg(table));
        Query insert = db.query(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(quoted(table), names.join(u','), marks.join(u',')));
        for (const QVariantList& row : rows) {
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
    if (order.isEmpty()) order << QStringLiteral("rowid");
    Query q = db.query(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(quoted(table), order.join(u',')));
    return readRows(q);
}

QStringList tableColumns(Database& db, const QString& table) {
    Query q = db.query(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(quoted(table)));
    QStringList names;
    for (int i = 0; i < q.columnCount(); ++i) names << q.columnName(i);
    return names;
}

CompanyHeader readCompanyHeader(Database& db) {
    const CompanySetup setup = readCompanySetup(db);
    if (!setup.found) throw ReportError(QStringLiteral("The company data is missing: Setup holds no row"));
    return {setup.company, setup.address, setup.tel};
}

std::optional<QString> staffUserName(Database& db, qint64 staffId) {
    Query q = db.query(QStringLiteral("SELECT UserName FROM Staff WHERE id = ?"));
    q.bind(1, staffId);
    if (!q.next()) return std::nullopt;
    return q.toText(0);
}

QString logoPath() { return QDir(programFolder()).filePath(QStringLiteral("Logo.jpg")); }

std::optional<ReportRows> prepareReport(Layout& layout, const ReportPrint& print) {
    Database& database = db();
    if (print.refill) refillScratchTable(database, print.scratchTable, print.columns, print.rows);
    ReportRows rows = readTable(database, print.scratchTable, print.orderBy);
    if (rows.empty()) return std::nullopt;

    if (!print.companyLabel.isEmpty() || !print.addressLabel.isEmpty() || !print.telLabel.isEmpty()) {
        const CompanyHeader header = readCompanyHeader(database);
        if (!print.companyLabel.isEmpty()) layout.setCaption(print.companyLabel, header.company);
        if (!print.addressLabel.isEmpty()) layout.setCaption(print.addressLabel, header.address);
        if (!print.telLabel.isEmpty()) layout.setCaption(print.telLabel, header.tel);
    }
    if (!print.logoImage.isEmpty() && QFile::exists(logoPath())) layout.setPictureFile(print.logoImage, logoPath());
    if (!print.userLabel.isEmpty()) {
        if (const auto name = staffUserName(database, session().CurrentStaffId)) layout.setCaption(print.userLabel, *name);
    }
    if (print.fill) print.fill(layout, rows);
    return rows;
}

PrintOutcome printReport(Layout layout, const ReportPrint& print) {
    try {
        const std::optional<ReportRows> rows = prepareReport(layout, print);
        if (!rows) return PrintOutcome::NoRows;
        preview(layout, *rows);
        return PrintOutcome::Shown;
    } catch (const DbError& e) {
        qCWarning(lcReports) << "print of" << layout.name << "failed:" << e.message() << e.sql();
        showError(e.message());
    } catch (const ReportError& e) {
        qCWarning(lcReports) << "print of" << layout.name << "failed:" << e.message();
        showError(e.message());
    } catch (const std::exception& e) {
        qCWarning(lcReports) << "print of" << layout.name << "failed:" << e.what();
        showError(QString::fromUtf8(e.what()));
    }
    return PrintOutcome::Failed;
}

}  // namespace tirvex::reports
