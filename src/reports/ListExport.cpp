/*
 * Saves the list shown in a window as an XML or HTML file in the windows-1256 code page. The XML
 * path takes its rows from the database: a statement is read there, while any other list is first
 * written from the grid into its scratch table and read back. The HTML path writes the grid
 * directly. ListExportPanel joins a window's buttons to these two functions, which ask for a path,
 * build the bytes and pass them to writeFile(). Database and report errors are caught there,
 * logged and shown, and the caller learns the result from an ExportOutcome.
 */
#include "reports/ListExport.h"

#include <QAbstractItemModel>
#include <cmath>
#include <QAbstractItemView>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QTextCodec>
#include <QWidget>

#include "controls/OwnerButton.h"
#include "database/FailureTexts.h"
#include "core/Amount.h"
#include "database/Database.h"
#include "core/Platform.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "reports/FieldFormat.h"
#include "reports/ReportPrint.h"

Q_LOGGING_CATEGORY(lcListExport, "tirvex.listexport")

namespace tirvex::reports {

namespace {

// Written out explicitly because writeFile() opens the file without text translation, so these
// bytes reach the disk as they are on every platform.
const QString kCrLf = QStringLiteral("\r\n");
// Three depths, used by listXml(): a record at 5 blanks, a column's tags at 10 and its value at
// 15.
const QString kRecordIndent = QString(5, u' ');
const QString kTagIndent = QString(10, u' ');
const QString kValueIndent = QString(15, u' ');

// The values are passed on by position. The three button numbers stand in the order toggle, XML,
// HTML, and since all are plain ints a swapped pair would still compile: most windows use 3, 4, 6
// but InsuranceFrm has 4, 3, 6.
ListExportWindow row(const char* window, int toggle, int xml, int html, bool shown, const char* grid,
                     const char* xmlFile, const char* root, const char* record, const char* source,
                     const char* htmlFile) {
    return {QString::fromLatin1(window), toggle, xml, html, shown, QString::fromLatin1(grid),
            QString::fromLatin1(xmlFile), QString::fromLatin1(root), QString::fromLatin1(record),
            QString::fromLatin1(source), QString::fromLatin1(htmlFile)};
}

// Names for the bool in the table below, where a bare true or false among the numbers would be
// hard to read.
constexpr bool kShown = true;
constexpr bool kHidden = false;

// The grid with the administrators' columns emptied (headers kept) for anyone else.
GridText visibleGrid(const ListExportSource& source) {
    // A source without a grid function counts as an empty grid, without even a header row.
    GridText grid = source.grid ? source.grid() : GridText{};
    if (source.adminOnlyColumns.isEmpty() || IsAdmin(session().CurrentStaffId)) return grid;
    // Row 0 is the header and stays. Cells are emptied and not removed, because exportListXml()
    // finds them by their grid column and a removed one would shift all those after it. The grid
    // is a copy, so the window itself does not change.
    for (qsizetype r = 1; r < grid.size(); ++r)
        for (int c : source.adminOnlyColumns)
            if (c >= 0 && c < grid[r].size()) grid[r][c].clear();
    return grid;
}

// Whether CustMove still holds the statement a grid shows: as many rows, with the same movement,
// debit and credit (columns 0, 1 and 2 of every statement grid), in any order, since the file
// orders by date alone and the grid by date and time. Another party's rows of an equal count differ.
bool showsStatement(const GridText& grid, const ReportRows& rows) {
    // The grid carries a header row that the table does not, hence the 1; an entirely empty grid
    // counts as no rows.
    if (rows.size() != std::max<qsizetype>(0, grid.size() - 1)) return false;
    // Amounts are compared as whole hundredths, so "12.5" and 12.50 both become 1250 and tiny
    // floating-point differences do not count. The separator keeps neighbouring parts from running
    // together: without it movement "1" with 23 and movement "12" with 3 could give the same key.
    const auto key = [](const QString& move, double m, double d) {
        return move + QChar(0x1f) + QString::number(std::llround(m * 100)) + QChar(0x1f) +
               QString::number(std::llround(d * 100));
    };
    const auto at = [](const QStringList& cells, int c) { return c < cells.size() ? cells[c] : QString(); };
    QStringList shown, held;
    for (qsizetype r = 1; r < grid.size(); ++r)
        shown << key(at(grid[r], 0), ParseAmount(at(grid[r], 1)), ParseAmount(at(grid[r], 2)));
    // indexOf() gives -1 for a column the rows do not have; value() below turns that into an empty
    // value, which reads as an empty text or 0.
    const int move = int(rows.columns.indexOf(QLatin1String("Move")));
    const int m = int(rows.columns.indexOf(QLatin1String("M")));
    const int d = int(rows.columns.indexOf(QLatin1String("D")));
    const auto value = [](const QVariantList& v, int c) { return c >= 0 && c < v.size() ? v[c] : QVariant(); };
    for (const QVariantList& v : rows.rows)
        held << key(value(v, move).toString(), value(v, m).toDouble(), value(v, d).toDouble());
    // Sorting removes the order but keeps repeats: a movement that stands twice in the grid must
    // also stand twice in the table, which a comparison of sets would miss.
    shown.sort();
    held.sort();
    return shown == held;
}

// Both export functions take an empty path to mean that the user cancelled.
QString askPath(const QString& title, const QString& proposed, const QString& filter) {
    FileDialogRequest request;
    request.title = title;
    request.proposedName = proposed;
    request.filter = filter;
    return Platform::instance().saveFileName(request);
}

// Written whole or not at all: a failure leaves no half file and an existing file as it was.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // The order of the tests matters: commit() runs only after every byte was accepted. QSaveFile
    // writes to a temporary file and puts it in place on commit(), so leaving early drops the
    // temporary file and does not touch the target.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        qCWarning(lcListExport) << "cannot write" << path << file.errorString();
        showError(fileWriteFailureText(path));
        return false;
    }
    return true;
}

// The log gets the raw message and the statement, if there is one; the user sees only the text
// that shownFailureText() makes of the message.
void reportFailure(const QString& what, const QString& message, const QString& sql = QString()) {
    qCWarning(lcListExport) << what << "failed:" << message << sql;
    showError(shownFailureText(message));
}

}  // namespace

// Reads the model and not the view, so columns hidden in the view are included and keep their
// model index. Row 0 always holds the headers, even for a model without rows, and the other
// functions here rely on that when they start at row 1.
GridText gridText(const QAbstractItemModel& model) {
    GridText grid;
    const int columns = model.columnCount();
    QStringList header;
    for (int c = 0; c < columns; ++c) header << model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    grid << header;
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < columns; ++c) cells << model.data(model.index(r, c), Qt::DisplayRole).toString();
        grid << cells;
    }
    return grid;
}

// Built on the first call and kept until the program ends, so references into it stay valid. The
// grid name must equal the widget's object name, since the panel looks it up by that. Several
// windows may share one source and file name; the root "Sales_Data" also changes how listXml()
// closes the file.
const std::vector<ListExportWindow>& listExportWindows() {
    static const std::vector<ListExportWindow> windows = {
        row("MainMenuFrm", 3, 4, 6, kHidden, "FG", "Sales_Data.xml", "Sales_Data", "Invoice", "Sales_XML", "Sales_View.html"),
        row("SalesSearchFrm", 3, 4, 6, kHidden, "FG", "Sales_Data.xml", "Sales_Data", "Invoice", "Sales_XML", "Sales_View.html"),
        row("QQuSearchFrm", 3, 4, 6, kShown, "FG", "Sales_Data.xml", "Sales_Data", "Invoice", "Sales_XML", "Sales_View.html"),
        row("QOutStoreFrm", 3, 4, 6, kHidden, "FG", "Sales_Data.xml", "Sales_Data", "Invoice", "Sales_XML", "Sales_View.html"),
        row("OutStoreSearchFrm", 3, 4, 6, kHidden, "FG", "Sales_Data.xml", "Sales_Data", "Invoice", "Sales_XML", "Sales_View.html"),
        row("ViewCompinFrm", 3, 4, 6, kShown, "FG", "Purchase_data.xml", "Purchase_data", "Invoice", "Purchase_XML", "Purchase_View.html"),
        row("PurchaseSearchFrm", 3, 4, 6, kShown, "FG", "Purchase_data.xml", "Purchase_data", "Invoice", "Purchase_XML", "Purchase_View.html"),
        row("QRePurchaseFrm", 3, 4, 6, kShown, "FG", "Purchase_data.xml", "Purchase_data", "Invoice", "Purchase_XML", "Purchase_View.html"),
        row("QReSalesFrm", 3, 4, 6, kShown, "FG", "Purchase_data.xml", "Purchase_data", "Invoice", "Purchase_XML", "Purchase_View.html"),
        row("RePurchaseSearchFrm", 3, 4, 6, kShown, "FG", "Purchase_data.xml", "Purchase_data", "Invoice", "Purchase_XML", "Purchase_View.html"),
        row("ReSalesSearchFrm", 3, 4, 6, kShown, "FG", "Purchase_data.xml", "Purchase_data", "Invoice", "Purchase_XML", "Purchase_View.html"),
        row("ViewMaintFrm", 3, 4, 6, kHidden, "FG", "Maintenance_data.xml", "Maintenance_data", "Invoice", "Maint_XML", "Maintenance_View.html"),
        row("StaffFrm", 3, 4, 6, kShown, "StaffFG", "Employees.xml", "Employees", "Record", "Staff_XML", "Employees.html"),
        row("PaymentsFrm", 5, 4, 6, kHidden, "FG2", "Payments.xml", "Pay_Roll", "Payment", "Payments_XML", "Payments.html"),
        row("InsuranceFrm", 4, 3, 6, kHidden, "FG", "Supplying_Companies.xml", "Companies_Data", "Record", "Company_XML", "Supplying_Companies.html"),
        row("StoresFrm", 4, 3, 6, kHidden, "FG", "Supplying_Companies.xml", "Companies_Data", "Record", "Company_XML", "Supplying_Companies.html"),
        row("CustomersFrm", 4, 5, 6, kHidden, "StaffFG", "Customers_Balance.xml", "Customers_Balance", "Record", "CustBalance_XML", "Customers_Balance.html"),
        row("BanksFrm", 4, 5, 6, kShown, "StaffFG", "Customers_Balance.xml", "Customers_Balance", "Record", "CustBalance_XML", "Customers_Balance.html"),
        row("ProductsFrm", 3, 4, 5, kHidden, "FG", "Store_Data.xml", "Store_Data", "Component", "Products_XML", "Store_Data.html"),
        row("Pro2Frm", 3, 4, 5, kShown, "FG", "Store_Data.xml", "Store_Data", "Component", "Products_XML", "Store_Data.html"),
        row("SProductsFrm", 3, 4, 5, kShown, "FG", "Store_Data.xml", "Store_Data", "Component", "SProducts_XML", "Store_Data.html"),
        row("AccountsysFrm", 3, 4, 6, kHidden, "FG", "Account_Move.xml", "Account_Data", "Move", "AccountsMove_XML", "Account_Move.html"),
        row("ChecksFrm", 4, 5, 6, kShown, "FG", "Checks_due.xml", "Checks_due", "Move", "Checksdue_XML", "Checks_due.html"),
        row("MonthlyReview", 3, 4, 6, kShown, "FG", "Monthly_Review.xml", "Monthly_Review", "Month", "Monthly_XML", "Monthly_Review.html"),
        row("SoldComponentsFrm", 3, 4, 6, kShown, "FG", "Sold_Components.xml", "Sold_Components", "Component", "SoldComponents_XML", "Sold_Components.html"),
        row("ExactFrm", 3, 4, 6, kHidden, "FG", "Sold_Components.xml", "Sold_Components", "Component", "SoldComponents_XML", "Sold_Components.html"),
        row("LastSoldFRm", 3, 4, 6, kShown, "FG", "Sold_Components.xml", "Sold_Components", "Component", "SoldComponents_XML", "Sold_Components.html"),
        row("LastBuyFrm", 3, 4, 6, kShown, "FG", "Sold_Components.xml", "Sold_Components", "Component", "SoldComponents_XML", "Sold_Components.html"),
        row("ProMoveFrm", 3, 4, 6, kShown, "FG", "Sold_Components.xml", "Sold_Components", "Component", "SoldComponents_XML", "Sold_Components.html"),
        row("CustMoveFrm", 3, 4, 6, kShown, "FG", "Customer_Account.xml", "Customer_Account", "Record", "CustMove", "Customer_Account.html"),
        row("BoxMoveFrm", 3, 4, 6, kHidden, "FG", "Customer_Account.xml", "Customer_Account", "Record", "CustMove", "Customer_Account.html"),
        row("BankMoveFrm", 3, 4, 6, kHidden, "FG", "Customer_Account.xml", "Customer_Account", "Record", "CustMove", "Customer_Account.html"),
        row("CustMWMovefrm", 3, 4, 6, kHidden, "FG", "Customer_Account.xml", "Customer_Account", "Record", "CustMove", "Customer_Account.html"),
        row("MWMoveFrm", 3, 4, 6, kShown, "FG", "Supplyer_Account.xml", "Supplyer_Account", "Record", "CustMove", "Supplyer_Account.html"),
    };
    return windows;
}

const ListExportWindow& listExportWindow(const QString& window) {
    // The name must match exactly, including case, as in "LastSoldFRm". An unknown window throws,
    // so callers need no check for a missing row.
    for (const ListExportWindow& w : listExportWindows())
        if (w.window == window) return w;
    throw ReportError(QStringLiteral("The window %1 has no list export").arg(window));
}

namespace {

// Characters of XML 1.0 outside the surrogates (pairs are taken whole by the callers).
bool isXmlChar(char16_t u) {
    // Of the control characters only tab, line feed and carriage return are allowed. The gap from
    // D800 to DFFF holds the surrogates, and FFFE and FFFF are not XML characters either.
    return u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u <= 0xD7FF) || (u >= 0xE000 && u <= 0xFFFD);
}

// Qt owns the codec, so it must not be deleted. When the code page is missing, the null pointer is
// remembered and every call throws.
QTextCodec* windows1256() {
    static QTextCodec* codec = QTextCodec::codecForName("windows-1256");
    if (!codec) throw ReportError(QStringLiteral("The code page windows-1256 is not available"));
    return codec;
}

// Character -> byte for every character the code page holds; -1 for the rest. Built from the
// page's own decoding, so a character written as a byte reads back as itself.
const std::vector<int>& windows1256Bytes() {
    // One entry for each 16-bit code unit, filled by decoding the 256 bytes one at a time: byte 65
    // decodes to "A", so entry 0x41 holds 65. If the codec is missing, the exception leaves the
    // table unbuilt and the next call tries again.
    static const std::vector<int> table = [] {
        std::vector<int> t(0x10000, -1);
        QTextCodec* codec = windows1256();
        for (int b = 0; b < 256; ++b) {
            const QString c = codec->toUnicode(QByteArray(1, char(b)));
            // A byte without a character of its own decodes to the replacement character and is
            // left out, otherwise that character would seem to be part of the code page.
            if (c.size() == 1 && c.at(0) != QChar(QChar::ReplacementCharacter)) t[c.at(0).unicode()] = b;
        }
        return t;
    }();
    return table;
}

}  // namespace

// Turns "a<b & c" into "a&lt;b &amp; c". Quotes are left as they are, so the result belongs
// between tags and not inside an attribute value.
QString escapeMarkup(const QString& text) {
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // A valid pair is copied whole and the index moves past its second half. Taken singly,
        // each half would fail isXmlChar() and the character would be lost.
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
            continue;
        }
        switch (c.unicode()) {
        case u'&': out += QStringLiteral("&amp;"); break;
        case u'<': out += QStringLiteral("&lt;"); break;
        case u'>': out += QStringLiteral("&gt;"); break;
        default:
            if (isXmlChar(c.unicode())) out += c;  // a lone surrogate or control character is dropped
        }
    }
    return out;
}

// For plain text. A character outside the code page is left to the codec's own substitution, since
// a numeric reference would only be understood in markup.
QByteArray encodeWindows1256(const QString& text) { return windows1256()->fromUnicode(text); }

// Expects text that is already escaped and must run last: it writes "&" itself, and escaping
// afterwards would spoil its references. A character in the code page becomes one byte; any other
// becomes a decimal reference, so U+4E2D is written as "&#20013;".
QByteArray encodeMarkupWindows1256(const QString& markup) {
    const std::vector<int>& bytes = windows1256Bytes();
    QByteArray out;
    out.reserve(markup.size());
    const qsizetype n = markup.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = markup.at(i);
        char32_t code = c.unicode();
        if (c.isHighSurrogate() && i + 1 < n && markup.at(i + 1).isLowSurrogate()) {
            // The pair is joined into one code point because a reference names a whole character:
            // D83D DE00 becomes U+1F600 and is written as "&#128512;".
            code = QChar::surrogateToUcs4(c, markup.at(++i));
        } else if (c.isSurrogate()) {
            continue;  // no reference may name a lone surrogate
        } else if (bytes[code] >= 0) {
            out += char(bytes[code]);
            continue;
        }
        out += "&#" + QByteArray::number(quint32(code)) + ';';
    }
    return out;
}

// Writes one element per row and, inside it, one per column, with each value on a line of its own,
// so the indent and line break become part of the element's text. Root, record and column names go
// in unescaped and must therefore be valid XML names.
QByteArray listXml(const QString& root, const QString& record, const ReportRows& rows) {
    QString text;
    // The declared encoding has to agree with the encoder called at the end of this function.
    text += QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1256\" ?>") + kCrLf;
    text += u'<' + root + u'>' + kCrLf;
    for (const QVariantList& values : rows.rows) {
        text += kRecordIndent + u'<' + record + u'>' + kCrLf;
        for (int c = 0; c < rows.columns.size(); ++c) {
            const QString& name = rows.columns.at(c);
            text += kTagIndent + u'<' + name + u'>' + kCrLf;
            // A row shorter than the column list still gets all its tags, with an empty value for
            // the missing ones.
            text += kValueIndent + escapeMarkup(plainText(c < values.size() ? values.at(c) : QVariant())) + kCrLf;
            text += kTagIndent + QStringLiteral("</") + name + u'>' + kCrLf;
        }
        text += kRecordIndent + QStringLiteral("</") + record + u'>' + kCrLf;
    }
    // The sales lists' file has always closed its root with a blank before the bracket.
    text += QStringLiteral("</") + root + (root == QLatin1String("Sales_Data") ? QStringLiteral(" >") : QStringLiteral(">")) +
            kCrLf;
    return encodeMarkupWindows1256(text);
}

QByteArray listHtml(const GridText& grid) {
    QString text;
    text += QStringLiteral("<HTML dir=rtl>") + kCrLf;
    // The bytes are windows-1256: a browser reads the Arabic only when the page says so.
    text += QStringLiteral("<HEAD><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1256\"></HEAD>") + kCrLf;
    text += QStringLiteral("<BODY ALIGN=CENTER>") + kCrLf;
    text += QStringLiteral("<TABLE ALIGN=CENTER  BORDER=1>") + kCrLf;
    // The header row sets the width of the table: shorter rows are filled up with empty cells and
    // anything beyond it is left out. An empty grid gives a page with an empty table.
    const qsizetype columns = grid.isEmpty() ? 0 : grid.first().size();
    for (qsizetype r = 0; r < grid.size(); ++r) {
        text += QStringLiteral("<TR>") + kCrLf;
        for (qsizetype c = 0; c < columns; ++c) {
            const QString cell = escapeMarkup(c < grid[r].size() ? grid[r][c] : QString());
            // Row 0 is the header, set in bold.
            text += r == 0 ? QStringLiteral("<TD><B>") + cell + QStringLiteral("</B></TD>")
                           : QStringLiteral("<TD>") + cell + QStringLiteral("</TD>");
            text += kCrLf;
        }
        text += QStringLiteral("</TR>") + kCrLf;
    }
    text += QStringLiteral("</TABLE>") + kCrLf;
    text += QStringLiteral("</BODY>") + kCrLf;
    text += QStringLiteral("</HTML>") + kCrLf;
    return encodeMarkupWindows1256(text);
}

ReportRows statementRows(Database& db) {
    // IS NOT also keeps rows whose Move is null, which a plain <> would drop. The id settles the
    // order of movements on the same date.
    Query q = db.query(QStringLiteral("SELECT * FROM CustMove WHERE Move IS NOT '-' ORDER BY MoveDate, id"));
    return readRows(q);
}

// Collects the rows first, in one of three ways: from the source's own statement function, from
// CustMove after comparing it with the grid, or through the scratch table. Only then does it ask
// for a path, so nobody is asked to name a file when there is nothing to write.
ExportOutcome exportListXml(const ListExportWindow& window, const ListExportSource& source) {
    ReportRows rows;
    try {
        // Opened inside the try block, so that a database error raised here is reported like any
        // other.
        Database& database = db();
        const GridText grid = visibleGrid(source);
        const qsizetype dataRows = std::max<qsizetype>(0, grid.size() - 1);
        if (window.readsStatement() && source.statement) {
            // Rows from this function are taken as they come; the comparison with the grid below
            // applies only to rows read from the shared CustMove table.
            rows = source.statement();
            if (rows.empty()) return ExportOutcome::NoRows;
        } else if (window.readsStatement()) {
            rows = statementRows(database);
            if (rows.empty()) return ExportOutcome::NoRows;
            // Another statement window may have rebuilt the table since this grid was filled.
            if (!showsStatement(grid, rows)) {
                reportFailure(window.window,
                              QStringLiteral("تغير الكشف منذ عرضه: اعرض الكشف من جديد"));
                return ExportOutcome::Failed;
            }
        } else {
            // The table's own column order decides the order of the values and of the tags in the
            // file.
            const QStringList columns = tableColumns(database, window.source);
            std::vector<QVariantList> values;
            values.reserve(size_t(dataRows));
            // Starts at 1 to leave out the header row.
            for (qsizetype r = 1; r < grid.size(); ++r) {
                QVariantList v;
                for (int c = 0; c < columns.size(); ++c) {
                    // Finds the grid column that feeds table column c. Without a mapping both have
                    // the same index. With {2, 0, -1}, table column 0 takes grid column 2, column
                    // 1 takes grid column 0, and column 2 stays null, as does any column past the
                    // end of the mapping.
                    const int gridColumn = source.sourceColumns.isEmpty() ? c
                                           : c < source.sourceColumns.size() ? source.sourceColumns.at(c)
                                                                            : -1;
                    if (gridColumn < 0) {
                        v << QVariant();
                        continue;
                    }
                    const QString cell = gridColumn < grid[r].size() ? grid[r][gridColumn] : QString();
                    // The converter is given the table's column index, not the grid's, so its
                    // cases must follow the table.
                    v << (source.convert ? source.convert(c, cell) : QVariant(cell));
                }
                values.push_back(std::move(v));
            }
            // The file is written from what the table gives back and not from the grid values
            // directly. An empty grid also goes through the refill, and the check after it then
            // ends the export with NoRows.
            refillScratchTable(database, window.source, columns, values);
            rows = readTable(database, window.source);
            if (rows.empty()) return ExportOutcome::NoRows;
        }
    } catch (const DbError& e) {
        reportFailure(window.window, e.message(), e.sql());
        return ExportOutcome::Failed;
    } catch (const ReportError& e) {
        reportFailure(window.window, e.message());
        return ExportOutcome::Failed;
    }

    const QString path = askPath(kSaveXmlTitle, window.xmlFile, kXmlFilter);
    if (path.isEmpty()) return ExportOutcome::Cancelled;
    // Set only after the dialog has closed, so the busy cursor covers just the building and
    // writing of the file.
    BusyCursor busy;
    // A second try block is needed because the encoder throws ReportError when the code page is
    // not available, well after the rows were read.
    try {
        return writeFile(path, listXml(window.root, window.record, rows)) ? ExportOutcome::Written
                                                                           : ExportOutcome::Failed;
    } catch (const ReportError& e) {
        reportFailure(window.window, e.message());
        return ExportOutcome::Failed;
    }
}

// Needs no scratch table. A grid with headers but no rows is still written, so unlike the XML
// export this one never returns NoRows.
ExportOutcome exportListHtml(const ListExportWindow& window, const ListExportSource& source) {
    const QString path = askPath(kSaveHtmlTitle, window.htmlFile, kHtmlFilter);
    if (path.isEmpty()) return ExportOutcome::Cancelled;
    BusyCursor busy;
    try {
        // The grid is read after the dialog has closed, and inside the try block so that an error
        // thrown while reading it is reported too.
        return writeFile(path, listHtml(visibleGrid(source))) ? ExportOutcome::Written : ExportOutcome::Failed;
    } catch (const DbError& e) {
        reportFailure(window.window, e.message(), e.sql());
    } catch (const ReportError& e) {
        reportFailure(window.window, e.message());
    }
    // Reached only after one of the handlers above has reported the error.
    return ExportOutcome::Failed;
}

namespace {

template <typename T>
T* childNamed(QWidget* window, const QString& name) {
    // The search covers all levels below the window and matches both type and object name, so a
    // control with the right name but another class counts as missing.
    T* child = window->findChild<T*>(name);
    if (!child) throw ReportError(QStringLiteral("%1 has no control %2").arg(window->objectName(), name));
    return child;
}

}  // namespace

// The window becomes the parent and deletes the panel with itself. Every control is looked up
// here, so a window that lacks one fails at construction with a ReportError and not at the first
// click.
ListExportPanel::ListExportPanel(QWidget* window, const ListExportWindow& row, ListExportSource source)
    : QObject(window), row_(row), source_(std::move(source)) {
    grid_ = childNamed<QWidget>(window, row_.grid);
    frame_ = childNamed<QWidget>(window, QStringLiteral("ExportFrm"));
    auto* toggleButton = childNamed<OwnerButton>(window, row_.toggleName());
    auto* xmlButton = childNamed<OwnerButton>(window, row_.xmlButtonName());
    auto* htmlButton = childNamed<OwnerButton>(window, row_.htmlButtonName());
    // A grid function given by the caller wins, and the control then need not be an item view.
    if (!source_.grid) {
        auto* view = qobject_cast<QAbstractItemView*>(grid_);
        if (!view) throw ReportError(QStringLiteral("%1 is not a grid").arg(row_.grid));
        // The model is asked for at each export, so one set or replaced after construction is
        // picked up; until there is one, the grid counts as empty.
        source_.grid = [view] { return view->model() ? gridText(*view->model()) : GridText{}; };
    }
    // The toggle is connected even when it starts hidden, so it works as soon as it is made
    // visible.
    toggleButton->setVisible(row_.toggleShown);
    frame_->hide();
    connect(toggleButton, &OwnerButton::Click, this, &ListExportPanel::toggle);
    connect(xmlButton, &OwnerButton::Click, this, [this] { exportXml(); });
    connect(htmlButton, &OwnerButton::Click, this, [this] { exportHtml(); });
}

void ListExportPanel::toggle() {
    // While the grid is disabled a click does nothing. isHidden() tells whether the frame itself
    // was hidden, whatever the state of its parents, so the toggle flips exactly that.
    if (grid_->isEnabled()) frame_->setVisible(frame_->isHidden());
}

ExportOutcome ListExportPanel::exportXml() {
    // Closed before the save dialog opens, and it stays closed whether the export succeeds, fails
    // or is cancelled.
    frame_->hide();
    return exportListXml(row_, source_);
}

ExportOutcome ListExportPanel::exportHtml() {
    frame_->hide();
    return exportListHtml(row_, source_);
}

}  // namespace tirvex::reports
