#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "reports/Layout.h"

class QAbstractItemModel;
class QWidget;

namespace tirvex {
class Database;
}

namespace tirvex::reports {

// The list export of the list, statement and master windows: the rows of a result grid as a
// windows-1256 XML file (through the window's scratch table) or as a right-to-left HTML page.

// The cells of a result grid as the window shows them: row 0 holds the column headers.
using GridText = QList<QStringList>;

// A model's display texts, its horizontal headers as row 0.
GridText gridText(const QAbstractItemModel& model);

// One window that carries the export, as its design has it.
struct ListExportWindow {
    QString window;        // form name, e.g. "MainMenuFrm"
    int toggleButton;      // ownerButton<N> that shows and hides ExportFrm
    int xmlButton;         // ownerButton<N> "XML"
    int htmlButton;        // ownerButton<N> "HTML"
    bool toggleShown;      // false: the toggle is hidden and nothing shows it, so the window offers no export
    QString grid;          // object name of the result grid
    QString xmlFile;       // name proposed by the save dialogs
    QString root;
    QString record;
    QString source;        // scratch table filled from the grid, or CustMove for the account statements
    QString htmlFile;

    // The account statements read their CustMove rows instead of filling a scratch table.
    bool readsStatement() const { return source == QLatin1String("CustMove"); }
    QString toggleName() const { return QStringLiteral("ownerButton%1").arg(toggleButton); }
    QString xmlButtonName() const { return QStringLiteral("ownerButton%1").arg(xmlButton); }
    QString htmlButtonName() const { return QStringLiteral("ownerButton%1").arg(htmlButton); }
};

// Every window with the export, in the order of the system's table of them.
const std::vector<ListExportWindow>& listExportWindows();
// Throws ReportError for a window that has no export.
const ListExportWindow& listExportWindow(const QString& window);

inline const QString kSaveXmlTitle = QStringLiteral("Save XML File");
inline const QString kSaveHtmlTitle = QStringLiteral("Save HTML File");
// The dialogs' filters "(*.xml)|*.xml" and "(*.html)|*.html" in Qt's notation.
inline const QString kXmlFilter = QStringLiteral("(*.xml)");
inline const QString kHtmlFilter = QStringLiteral("(*.html)");

// A cell's text as markup: "&", "<" and ">" as XML's predefined entities, and the characters
// XML 1.0 forbids (control characters, lone surrogates, U+FFFE, U+FFFF) dropped.
QString escapeMarkup(const QString& text);
// The text in code page windows-1256; a character the code page lacks becomes "?".
QByteArray encodeWindows1256(const QString& text);
// Markup in code page windows-1256; a character the code page lacks is written as a numeric
// character reference ("&#1633;"), so nothing is lost and the file stays windows-1256.
QByteArray encodeMarkupWindows1256(const QString& markup);

// The XML file of the rows (every column, in the rows' column order), CR LF line ends, windows-1256.
QByteArray listXml(const QString& root, const QString& record, const ReportRows& rows);
// The HTML page of the grid: every column of every row, the header row in bold; its head
// declares the page's code page, windows-1256.
QByteArray listHtml(const GridText& grid);

// The account statement rows of CustMove as the statement exports read them: rows whose Move is
// not "-", by MoveDate (rows without a date first), then in the order written.
ReportRows statementRows(Database& db);

enum class ExportOutcome {
    Written,    // the file was written
    NoRows,     // nothing to export: no dialog, no file
    Cancelled,  // the save dialog was cancelled: nothing written
    Failed,     // the failure was shown to the user; no file was written
};

// What a window gives its export.
struct ListExportSource {
    // The result grid as the window shows it.
    std::function<GridText()> grid;
    // For each column of the scratch table, in the table's order, the grid column it takes;
    // -1 leaves the column empty. Empty list: column by column, in order.
    QList<int> sourceColumns;
    // Grid columns shown only to administrators: written empty for other users, in both exports.
    QList<int> adminOnlyColumns;
    // A window whose table keeps a number converts the cell here (tableColumn, cell text).
    std::function<QVariant(int, const QString&)> convert;
    // A statement window that keeps the rows of its own build gives them here (the statement
    // rows as statementRows reads them); unset, the XML export reads CustMove.
    std::function<ReportRows()> statement;
};

// The "XML" button: empties and refills the scratch table from the grid (the statements read
// CustMove), asks for the file and writes it.
ExportOutcome exportListXml(const ListExportWindow& window, const ListExportSource& source);
// The "HTML" button: asks for the file and writes the grid's page.
ExportOutcome exportListHtml(const ListExportWindow& window, const ListExportSource& source);

// Wires a window's export controls by their names: the toggle ownerButton, the frame ExportFrm
// and its XML and HTML buttons. The toggle shows as the window's design says; the frame starts
// hidden; the toggle works only while the grid is enabled; both exports hide the frame first.
class ListExportPanel : public QObject {
    Q_OBJECT
public:
    // Throws ReportError when the window lacks one of the controls.
    ListExportPanel(QWidget* window, const ListExportWindow& row, ListExportSource source);

    const ListExportWindow& row() const { return row_; }
    QWidget* frame() const { return frame_; }

    void toggle();
    // A window whose grid changes layout gives the scratch table's columns of the layout shown.
    void setSourceColumns(QList<int> columns) { source_.sourceColumns = std::move(columns); }
    ExportOutcome exportXml();
    ExportOutcome exportHtml();

private:
    ListExportWindow row_;
    ListExportSource source_;
    QWidget* grid_ = nullptr;
    QWidget* frame_ = nullptr;
};

}  // namespace tirvex::reports
