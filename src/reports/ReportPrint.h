#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

#include "reports/Layout.h"

namespace tirvex {
class Database;
class Query;
}

namespace tirvex::reports {

// Scratch tables: emptied and refilled by the print or export that uses them, read back in the
// order their rows were written (rowid order). Table and column names come from the program's
// code, never from input; they are checked and quoted.

// Empties `table` and writes `rows` (values for `columns`, in that order) in one transaction.
void refillScratchTable(Database& db, const QString& table, const QStringList& columns,
                        const std::vector<QVariantList>& rows);

// Every column of every row the query gives, under the query's column names.
ReportRows readRows(Query& query);

// Every column of every row of `table`; `orderBy` names columns (none: the order written).
ReportRows readTable(Database& db, const QString& table, const QStringList& orderBy = {});

// The column names of a table, in the table's order.
QStringList tableColumns(Database& db, const QString& table);

// The company block of the report headers: the Setup row with id 1.
struct CompanyHeader {
    QString company;
    QString address;
    QString tel;
    QString taxNo;
};
// Throws ReportError when Setup holds no row 1.
CompanyHeader readCompanyHeader(Database& db);

// The letterhead's company lines as the layout names them (its company, address, tel and taxNo
// parts); a part the layout does not hold is left out.
void fillLetterhead(Layout& layout, const CompanyHeader& header);

// Logo.jpg into the layout's logo part, when the layout has one and the file exists.
// Throws ReportError when the file is not a picture.
void placeLogo(Layout& layout);

// Staff.UserName of a member (user names are stored as typed); nothing when the row is missing.
std::optional<QString> staffUserName(Database& db, qint64 staffId);

// The logo picture of the report headers: Logo.jpg in the program folder.
QString logoPath();

// The system's report print pattern, in this order: the scratch table is emptied and refilled,
// its rows are read back; no row ends the print without a message. The letterhead's company
// lines are set from Setup and its logo from Logo.jpg when the file exists, the footer's user
// from the current user when his Staff row exists (each where the layout has the part), then
// the print's own labels and totals (`fill`), and the report is shown modal. Any failure shows
// its description in an error box.
struct ReportPrint {
    QString scratchTable;
    QStringList columns;               // the columns `rows` fill
    std::vector<QVariantList> rows;
    bool refill = true;                // false: the table was filled before, only read it back
    QStringList orderBy;               // read-back order; empty: the order written

    // False leaves the letterhead (company lines and logo) or the user to the print's own fill.
    bool letterhead = true;
    bool user = true;

    // The print's own captions, totals and visibilities, on the layout about to be shown.
    std::function<void(Layout&, const ReportRows&)> fill;
};

enum class PrintOutcome { Shown, NoRows, Failed };

// Shows `layout` through the pattern; the layout is the caller's fresh copy.
PrintOutcome printReport(Layout layout, const ReportPrint& print);
// The same with the layout file of that name (a layout that cannot be read is a failure shown).
PrintOutcome printReport(const QString& layoutName, const ReportPrint& print);

// The same, up to the point of showing: returns the rows and leaves the filled layout in `layout`,
// or nothing when there is no row. Throws on failure (DbError, ReportError).
std::optional<ReportRows> prepareReport(Layout& layout, const ReportPrint& print);

}  // namespace tirvex::reports
