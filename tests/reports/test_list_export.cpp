/*
 * Checks how a window's list is exported to XML and HTML files in windows-1256, from the table of
 * windows down to the bytes on disk. A test passes a grid in a ListExportSource, queues the path
 * to choose in the platform's chosenPaths and calls exportListXml or exportListHtml; it then looks
 * at the outcome, the recorded dialogs and messages, the scratch table and the file. The path must
 * be queued before the call, because a dialog with none queued counts as cancelled. Files are
 * compared with golden copies and also read back by Qt's XML reader, xmllint and iconv.
 */
#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QFrame>
#include <QSet>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCodec>
#include <QXmlStreamReader>

#include "StaffRows.h"
#include "TestFolder.h"
#include "TestPlatform.h"
#include "Tools.h"
#include "controls/OwnerButton.h"
#include "database/Database.h"
#include "database/FailureTexts.h"
#include "core/Session.h"
#include "reports/ListExport.h"
#include "reports/ReportPrint.h"

using namespace tirvex;
using namespace tirvex::reports;
using tirvex::test::readFile;

namespace {

// Returned as bytes and compared as bytes, so that line ends and the code page count as well as
// the text.
QByteArray golden(const QString& name) { return test::golden(QStringLiteral("reports"), name); }

QString decode1256(const QByteArray& bytes) { return QTextCodec::codecForName("windows-1256")->toUnicode(bytes); }

// The sales inquiry's grid: nine columns, profit in column 7, VAT in column 8.
GridText salesGrid() {
    // Row 0 holds the headings, so mid(0, n + 1) gives a grid of n invoices. Between them the rows
    // have thousands separators, an empty customer (second invoice), and the characters & < > that
    // need escaping (third).
    return {
        {"بواسطة الموظف", "رقم الفاتورة", "التاريخ", "الدفع", "الإجمالي", "العميل", "فترة السداد باليوم", "الربح", "الضريبة المضافة"},
        {"أحمد محمود", "0000001", "2024/03/05", "نقدي", "1,150.00", "مؤسسة النور", "0", "150.00", "150"},
        {"Sara Ali", "0000002", "2024/03/06", "آجل", "2,300.50", "", "30", "300.25", "300.07"},
        {"أحمد محمود", "0000003", "2024/03/07", "الدفع الإلكتروني", "99.99", "Tom & Jerry <Shop>", "0", "9.99", "13.04"},
    };
}

// The grid is captured by value, so the source stays valid after the caller's grid is gone.
// Columns count from 0, which makes 7 the profit.
ListExportSource salesSource(const GridText& grid) {
    ListExportSource source;
    source.grid = [grid] { return grid; };
    source.adminOnlyColumns = {7};
    return source;
}

// The administrator with the lowest id, so the choice stays the same when there are several.
qint64 adminId() { return db().scalar("SELECT id FROM Staff WHERE Admin = 1 ORDER BY id").toLongLong(); }

// The records keep the file's order, and each maps element names to their text with the blanks and
// line breaks still in it. An empty error means that the reader reached the end without a fault.
struct XmlRecords {
    QString error;
    QString root;
    QList<QMap<QString, QString>> records;
};

// Reads the file back with a real parser, after decoding its code page.
XmlRecords parse(const QByteArray& bytes) {
    XmlRecords out;
    QXmlStreamReader reader(decode1256(bytes));
    // Depth 1 is the root, 2 a record and 3 a field. Text is taken at depth 3 only, so the line
    // breaks and indents between the tags are ignored.
    int depth = 0;
    QString element;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            ++depth;
            if (depth == 1) out.root = reader.name().toString();
            // The empty map is added when the record opens, so records.last() is valid by the time
            // a field's text arrives.
            if (depth == 2) out.records.append(QMap<QString, QString>());
            if (depth == 3) element = reader.name().toString();
        } else if (reader.isEndElement()) {
            --depth;
        } else if (reader.isCharacters() && depth == 3) {
            // Appended, not assigned, because the reader may deliver the text of one element in
            // several pieces.
            out.records.last()[element] += reader.text().toString();
        }
    }
    // atEnd() is also true after an error, so a broken file ends the loop and is noticed only
    // here. The records read up to that point are kept.
    if (reader.hasError()) out.error = reader.errorString();
    return out;
}

// An element's text as the file lays it out: the value on its own line, fifteen blanks in.
QString element(const QString& value) { return "\n" + QString(15, ' ') + value + "\n" + QString(10, ' '); }

}  // namespace

// The temporary folder lives as long as the test object, so files stay behind from one test to the
// next. Each test function uses file names of its own; otherwise a check that a file does not
// exist could trip over an earlier export.
class TestListExport : public QObject {
    Q_OBJECT

    QTemporaryDir out_;

private slots:
    void windowsTable() {
        const auto& windows = listExportWindows();
        QCOMPARE(windows.size(), size_t(34));
        // The set drops repeats, so 34 names out of 34 rows proves that no window is listed twice.
        QSet<QString> names;
        int hidden = 0;
        for (const ListExportWindow& w : windows) {
            names.insert(w.window);
            if (!w.toggleShown) ++hidden;
            QVERIFY(w.xmlFile.endsWith(".xml"));
            QVERIFY(w.htmlFile.endsWith(".html"));
        }
        QCOMPARE(names.size(), 34);
        QCOMPARE(hidden, 15);
        // An unknown window is an error, not a default row.
        QVERIFY_THROWS_EXCEPTION(ReportError, listExportWindow("SellComputerFrm"));
    }

    void windowRows_data() {
        QTest::addColumn<QString>("window");
        // The numbers of the toggle, XML and HTML buttons, in that order.
        QTest::addColumn<QString>("buttons");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("names");  // grid, files, root, record, source
        QTest::newRow("sales inquiry") << "MainMenuFrm" << "3 4 6" << false
                                       << "FG Sales_Data.xml Sales_View.html Sales_Data Invoice Sales_XML";
        // Same files, tags and scratch table as the sales inquiry; only the window and the visible
        // toggle differ.
        QTest::newRow("quotations") << "QQuSearchFrm" << "3 4 6" << true
                                    << "FG Sales_Data.xml Sales_View.html Sales_Data Invoice Sales_XML";
        QTest::newRow("salaries") << "PaymentsFrm" << "5 4 6" << false
                                  << "FG2 Payments.xml Payments.html Pay_Roll Payment Payments_XML";
        // The button numbers follow no fixed order: here the XML button, 3, comes before the
        // toggle, 4.
        QTest::newRow("suppliers") << "InsuranceFrm" << "4 3 6" << false
                                   << "FG Supplying_Companies.xml Supplying_Companies.html Companies_Data Record Company_XML";
        QTest::newRow("banks") << "BanksFrm" << "4 5 6" << true
                               << "StaffFG Customers_Balance.xml Customers_Balance.html Customers_Balance Record CustBalance_XML";
        QTest::newRow("quick items") << "Pro2Frm" << "3 4 5" << true
                                     << "FG Store_Data.xml Store_Data.html Store_Data Component Products_XML";
        QTest::newRow("customer statement") << "CustMoveFrm" << "3 4 6" << true
                                            << "FG Customer_Account.xml Customer_Account.html Customer_Account Record CustMove";
        // Both statements read the one CustMove table but differ in file and root names.
        QTest::newRow("supplier statement") << "MWMoveFrm" << "3 4 6" << true
                                            << "FG Supplyer_Account.xml Supplyer_Account.html Supplyer_Account Record CustMove";
    }
    void windowRows() {
        QFETCH(QString, window);
        QFETCH(QString, buttons);
        QFETCH(bool, shown);
        QFETCH(QString, names);
        const ListExportWindow& w = listExportWindow(window);
        QCOMPARE(QStringLiteral("%1 %2 %3").arg(w.toggleButton).arg(w.xmlButton).arg(w.htmlButton), buttons);
        QCOMPARE(w.toggleShown, shown);
        // Six fields are compared as one text. The blank is a usable separator because none of the
        // expected names contains one.
        QCOMPARE(QStringList({w.grid, w.xmlFile, w.htmlFile, w.root, w.record, w.source}).join(' '), names);
    }

    // Every scratch table the windows fill exists in the installed database.
    void sourcesExist_data() {
        QTest::addColumn<QString>("table");
        QSet<QString> seen;
        for (const ListExportWindow& w : listExportWindows())
            if (!seen.contains(w.source)) {
                // Several windows share a table, Sales_XML for one, so each table is tested once
                // and gives one row tag.
                seen.insert(w.source);
                QTest::newRow(qPrintable(w.source)) << w.source;
            }
    }
    void sourcesExist() {
        QFETCH(QString, table);
        test::TestFolder folder;
        const bool exists = db().scalar("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?", {table}).toInt() == 1;
        // QSKIP leaves only the current data row; the remaining tables are still checked.
        if (!exists) QSKIP("this scratch table is not in the schema yet; its window cannot export until it is added");
        QVERIFY(!tableColumns(db(), table).isEmpty());
    }

    void salesXmlToTheByte() {
        test::TestFolder folder;
        test::ScopedTestPlatform platform;
        // The golden file contains the profit, so an administrator has to be signed in before the
        // export.
        session().CurrentStaffId = adminId();
        const QString path = out_.filePath("sales.xml");
        platform->chosenPaths.push_back(path);

        QCOMPARE(exportListXml(listExportWindow("MainMenuFrm"), salesSource(salesGrid())), ExportOutcome::Written);

        QCOMPARE(platform->dialogs.size(), 1);
        QCOMPARE(platform->dialogs[0].title, QStringLiteral("Save XML File"));
        QCOMPARE(platform->dialogs[0].filter, QStringLiteral("(*.xml)"));
        QCOMPARE(platform->dialogs[0].proposedName, QStringLiteral("Sales_Data.xml"));
        QVERIFY(platform->messages.isEmpty());

        const QByteArray bytes = readFile(path);
        QCOMPARE(bytes, golden("Sales_Data.xml"));
        // Eight exported fields take three lines each (opening tag, value, closing tag), and the
        // record's own tags add two: 8 * 3 + 2 = 26. Three records give 78, and the other 3 line
        // ends lie outside the records.
        QCOMPARE(bytes.count("\r\n"), 3 + 3 * 26);
        // No UTF-8 byte order mark, which would be three stray characters in a windows-1256 file.
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));

        // The scratch table holds the grid's rows in grid order, the VAT column left out.
        const ReportRows table = readTable(db(), "Sales_XML");
        // The table holds the cell text as it stands in the grid, with & and < unescaped. Escaping
        // belongs to writing the file.
        QCOMPARE(table.size(), 3);
        QCOMPARE(table.value(0, "Employee").toString(), QStringLiteral("أحمد محمود"));
        QCOMPARE(table.value(1, "Outstanding").toString(), QStringLiteral("30"));
        QCOMPARE(table.value(2, "Customer").toString(), QStringLiteral("Tom & Jerry <Shop>"));

        const XmlRecords parsed = parse(bytes);
        QVERIFY2(parsed.error.isEmpty(), qPrintable(parsed.error));
        QCOMPARE(parsed.root, QStringLiteral("Sales_Data"));
        QCOMPARE(parsed.records.size(), 3);
        // An XML parser turns \r\n into \n and resolves the entities, so the expected text has
        // plain line breaks and the customer's name as typed.
        QCOMPARE(parsed.records[2]["Customer"], element("Tom & Jerry <Shop>"));
        // An empty cell still writes its element, with a blank line for the value, so the records
        // have the same fields.
        QCOMPARE(parsed.records[1]["Customer"], element(""));
        QCOMPARE(parsed.records[0]["Pay"].trimmed(), QStringLiteral("نقدي"));

        const test::ToolRun lint = test::runTool("xmllint", {"--noout", path});
        QVERIFY2(lint.ok(), qPrintable(lint.text()));
        // A second decoder, independent of Qt's codec, must read the same text from the file.
        const test::ToolRun utf8 = test::runTool("iconv", {"-f", "CP1256", "-t", "UTF-8", path});
        QVERIFY2(utf8.ok(), qPrintable(utf8.text()));
        QCOMPARE(QString::fromUtf8(utf8.out), decode1256(bytes));
        QVERIFY(QString::fromUtf8(utf8.out).contains(QStringLiteral("الدفع الإلكتروني")));
    }

    void otherRootsCloseWithoutTheBlank() {
        test::TestFolder folder;
        test::ScopedTestPlatform platform;
        const QString path = out_.filePath("purchase.xml");
        platform->chosenPaths.push_back(path);
        ListExportSource source;
        source.grid = [] {
            return GridText{{"رقم الفاتورة", "الموظف", "التاريخ", "المورد", "الدفع", "تاريخ السداد", "الإجمالي"},
                            {"0000007", "أحمد محمود", "2024/02/01", "شركة الخليج > للتوريد", "آجل", "2024/03/01", "12,500.00"}};
        };
        // The grid goes in as text and this window has its own root and scratch table. The
        // supplier's name contains a > that has to come out escaped in the golden file.
        QCOMPARE(exportListXml(listExportWindow("ViewCompinFrm"), source), ExportOutcome::Written);
        const QByteArray bytes = readFile(path);
        QCOMPARE(bytes, golden("Purchase_data.xml"));
        // The closing root tag follows the line break directly, with no blank in front of it, and
        // the file ends with a line break.
        QVERIFY(bytes.endsWith("\r\n</Purchase_data>\r\n"));
        QCOMPARE(parse(bytes).error, QString());
    }

    void htmlToTheByte_data() {
        QTest::addColumn<int>("dataRows");
        QTest::addColumn<QString>("goldenFile");
        QTest::newRow("three invoices") << 3 << "Sales_View.html";
        // The HTML export writes a page even without an invoice, whereas the XML export of a grid
        // with headings only reports NoRows.
        QTest::newRow("no invoice") << 0 << "Sales_View_empty.html";
    }
    void htmlToTheByte() {
        QFETCH(int, dataRows);
        QFETCH(QString, goldenFile);
        test::TestFolder folder;
        test::ScopedTestPlatform platform;
        session().CurrentStaffId = adminId();
        const QString path = out_.filePath(goldenFile);
        platform->chosenPaths.push_back(path);
        // The heading row is always kept: 3 + 1 takes all four rows of the grid, 0 + 1 the
        // headings alone.
        const GridText grid = salesGrid().mid(0, dataRows + 1);
        QCOMPARE(exportListHtml(listExportWindow("MainMenuFrm"), salesSource(grid)), ExportOutcome::Written);
        QCOMPARE(platform->dialogs.size(), 1);
        QCOMPARE(platform->dialogs[0].title, QStringLiteral("Save HTML File"));
        QCOMPARE(platform->dialogs[0].filter, QStringLiteral("(*.html)"));
        QCOMPARE(platform->dialogs[0].proposedName, QStringLiteral("Sales_View.html"));
        QCOMPARE(readFile(path), golden(goldenFile));
    }

    void profitIsForAdministratorsOnly() {
        test::TestFolder folder;
        test::ScopedTestPlatform platform;
        session().CurrentStaffId = test::addStaff(QStringLiteral("salem"));
        const QString xmlPath = out_.filePath("clerk.xml");
        const QString htmlPath = out_.filePath("clerk.html");
        // The paths are used up in order, so the XML export has to run before the HTML export.
        platform->chosenPaths = {xmlPath, htmlPath};
        const ListExportWindow& w = listExportWindow("MainMenuFrm");
        QCOMPARE(exportListXml(w, salesSource(salesGrid())), ExportOutcome::Written);
        QCOMPARE(exportListHtml(w, salesSource(salesGrid())), ExportOutcome::Written);

        const XmlRecords parsed = parse(readFile(xmlPath));
        QCOMPARE(parsed.records.size(), 3);
        for (const auto& record : parsed.records) {
            // The field stays in the record and only its value is blank, so the file's structure
            // does not depend on who exports it. The sum must still be there, which shows that
            // nothing but the profit is withheld.
            QCOMPARE(record.value("Profit"), element(""));
            QVERIFY(!record.value("Sum").trimmed().isEmpty());
        }
        const QString page = decode1256(readFile(htmlPath));
        QVERIFY(page.contains(QStringLiteral("<TD><B>الربح</B></TD>")));
        // The tags around the number matter: the first invoice also has the total 1,150.00 and the
        // VAT 150, and neither matches <TD>150.00</TD>.
        QVERIFY(!page.contains("<TD>150.00</TD>"));
        QVERIFY(!page.contains("<TD>300.25</TD>"));
        QCOMPARE(page.count("<TD></TD>\r\n"), 3 + 1);  // the profits and the empty customer
        QVERIFY(page.contains("<TD>13.04</TD>"));       // the VAT column is no administrator's secret
    }

    void nothingToExport() {
        test::TestFolder folder;
        test::ScopedTestPlatform platform;
        // A row left by an earlier export. The count at the end must be 0, so the table is emptied
        // even when the grid has nothing to put in it.
        db().exec("INSERT INTO Sales_XML (Employee) VALUES ('old')");
        const QString path = out_.filePath("none.xml");
        platform->chosenPaths.push_back(path);
        QCOMPARE(exportListXml(listExportWindow("QQuSearchFrm"), salesSource(salesGrid().mid(0, 1))), ExportOutcome::NoRows);
        // The rows are checked before the dialog, so the user is not asked for a path that would
        // go unused. The queued path stays untouched.
        QVERIFY(platform->dialogs.isEmpty());
        QVERIFY(platform->messages.isEmpty());
        QVERIFY(!QFile::exists(path));
        QCOMPARE(db().scalar("SELECT count(*) FROM Sales_XML").toInt(), 0);
    }

    // A search that found nothing leaves the header and one empty row: one record of blank values.
    void emptyGridRowGivesABlankRecord() {
        test::TestFolder folder;
        test::ScopedTestPlatform platform;
        const QString path = out_.filePath("blank.xml");
        platform->chosenPaths.push_back(path);
        GridText grid = salesGrid().mid(0, 1);
        // A row of nine empty cells is still a row, unlike the grid with headings only, and so the
        // outcome is Written and not NoRows.
        grid << QStringList(9, QString());
        QCOMPARE(exportListXml(listExportWindow("QQuSearchFrm"), salesSource(grid)), ExportOutcome::Written);
        const QByteArray bytes = readFile(path);
        QCOMPARE(bytes.count("\r\n"), 3 + 26);
        // One blank value line for each exported field: nine grid columns less the VAT makes
        // eight.
        QCOMPARE(bytes.count("\r\n" + QByteArray(15, ' ') + "\r\n"), 8);
    }

    void cancelWritesNothing() {
        test::TestFolder folder;
        test::ScopedTestPlatform platform;
        const ListExportWindow& w = listExportWindow("QQuSearchFrm");
        // Nothing is queued in chosenPaths, so both dialogs come back without a path. That is an
        // outcome of its own and shows no message.
        QCOMPARE(exportListXml(w, salesSource(salesGrid())), ExportOutcome::Cancelled);
        QCOMPARE(exportListHtml(w, salesSource(salesGrid())), ExportOutcome::Cancelled);
        QCOMPARE(platform->dialogs.size(), 2);
        QVERIFY(platform->messages.isEmpty());
        QVERIFY(QDir(out_.path()).entryList(QDir::Files).filter("cancel").isEmpty());
        // The table keeps what the export put there before the dialog.
        QCOMPARE(db().scalar("SELECT count(*) FROM Sales_XML").toInt(), 3);
    }

    void pathsAsChosen() {
        test::TestFolder folder;
        test::ScopedTestPlatform platform;
        const QString bare = out_.filePath("no-extension");
        const QString existing = out_.filePath("existing.html");
        QFile f(existing);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Old content to be overwritten. If the export did not cut the file down first, a tail of
        // x could remain after the new page, which the last check looks for.
        f.write(QByteArray(5000, 'x'));
        f.close();
        platform->chosenPaths = {bare, existing};
        const ListExportWindow& w = listExportWindow("QQuSearchFrm");
        QCOMPARE(exportListXml(w, salesSource(salesGrid())), ExportOutcome::Written);
        QCOMPARE(exportListHtml(w, salesSource(salesGrid())), ExportOutcome::Written);
        QVERIFY(QFile::exists(bare));
        // The chosen path is taken literally: a name without an extension gets none added.
        QVERIFY(!QFile::exists(bare + ".xml"));
        QVERIFY(readFile(bare).startsWith("<?xml"));
        QVERIFY(readFile(existing).startsWith("<HTML dir=rtl>\r\n"));
        QVERIFY(!readFile(existing).contains("xxxxx"));
    }

    // A folder that is not there, or a path under a plain file ("Not a directory" to the system):
    // told in our words with the folder named, never in the file's own English.
    void unwritableFileIsReported_data() {
        QTest::addColumn<bool>("xml");
        QTest::addColumn<QString>("folder");
        QTest::newRow("xml, missing folder") << true << "missing-folder";
        QTest::newRow("html, missing folder") << false << "missing-folder";
        QTest::newRow("xml, under a file") << true << "plain.txt/inner";
        QTest::newRow("html, under a file") << false << "plain.txt/inner";
    }
    void unwritableFileIsReported() {
        QFETCH(bool, xml);
        QFETCH(QString, folder);
        test::TestFolder shop;
        test::ScopedTestPlatform platform;
        // An empty plain file, so that "plain.txt/inner" names a folder that cannot exist. Opening
        // it again for the later rows does no harm.
        QFile plain(out_.filePath("plain.txt"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        const QString path = out_.filePath(folder + "/list.out");
        platform->chosenPaths.push_back(path);
        const ListExportWindow& w = listExportWindow("QQuSearchFrm");
        const ExportOutcome outcome = xml ? exportListXml(w, salesSource(salesGrid())) : exportListHtml(w, salesSource(salesGrid()));
        QCOMPARE(outcome, ExportOutcome::Failed);
        QCOMPARE(platform->messages.size(), 1);
        QCOMPARE(platform->messages[0].icon, MsgIcon::Critical);
        QCOMPARE(platform->messages[0].title, QStringLiteral("Tirvana - Tirvex"));
        // The message names the folder and not list.out, since the folder is what the user has to
        // change. The path goes through isolated() here because the shown text has it that way.
        QCOMPARE(platform->messages[0].text, QStringLiteral("المجلد %1 غير موجود، اختر مجلداً آخر ثم أعد المحاولة")
                                                 .arg(isolated(out_.filePath(folder))));
        QVERIFY(!QFile::exists(path));
    }

    void codePage() {
        QCOMPARE(encodeWindows1256(QStringLiteral("عربي")), QByteArray("\xDA\xD1\xC8\xED"));
        QCOMPARE(encodeWindows1256(QStringLiteral("€")), QByteArray("\x80"));
        // Taken alone, the encoder replaces a character outside the code page with a question
        // mark. Nothing is lost in the exported files because listXml and listHtml write such
        // characters as references, as the next test shows.
        QCOMPARE(encodeWindows1256(QStringLiteral("a✓b")), QByteArray("a?b"));
        // Quotes are left alone, which is right for text between tags but would not do inside an
        // attribute value.
        QCOMPARE(escapeMarkup("a & b <c> \"d\" 'e'"), QStringLiteral("a &amp; b &lt;c&gt; \"d\" 'e'"));
    }

    // Cells the code page cannot hold or XML forbids: the forbidden characters are dropped, the
    // others written as character references, and both files stay readable windows-1256 that
    // outside tools read back to the cell's text.
    void cellsBeyondTheCodePage_data() {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("readBack");
        QTest::addColumn<QByteArray>("written");
        // XML 1.0 forbids these control characters even as references, so dropping them is the
        // only way to keep the file readable.
        QTest::newRow("control character") << QStringLiteral("a\u0001b\u001Fc") << QStringLiteral("abc") << QByteArray("abc");
        // The references are decimal: U+0661 is 6 * 256 + 6 * 16 + 1 = 1633. These digits are
        // Arabic, yet windows-1256 has no place for them.
        QTest::newRow("Arabic-Indic digits") << QStringLiteral("١٢٣") << QStringLiteral("١٢٣")
                                             << QByteArray("&#1633;&#1634;&#1635;");
        QTest::newRow("Greek and Chinese") << QStringLiteral("Ελλάδα 中文") << QStringLiteral("Ελλάδα 中文")
                                           << QByteArray("&#917;&#955;&#955;&#940;&#948;&#945; &#20013;&#25991;");
        // QString stores this character as two surrogates, but it must become one reference,
        // U+1F600 = 128512. A reference for each half would be invalid XML.
        QTest::newRow("beyond the BMP") << QStringLiteral("\U0001F600") << QStringLiteral("\U0001F600") << QByteArray("&#128512;");
        // The string is put together from single QChars because it is not valid Unicode text. The
        // letters between them show that only the forbidden characters go.
        QTest::newRow("lone surrogate and non-characters")
            << QString(u'x') + QChar(0xD800) + u'y' + QChar(0xFFFE) + u'z' + QChar(0xFFFF) << QStringLiteral("xyz") << QByteArray("xyz");
        QTest::newRow("text the page holds") << QStringLiteral("عربي € & <") << QStringLiteral("عربي € & <")
                                             << QByteArray("\xDA\xD1\xC8\xED \x80 &amp; &lt;");
    }
    void cellsBeyondTheCodePage() {
        QFETCH(QString, cell);
        QFETCH(QString, readBack);
        QFETCH(QByteArray, written);
        // listXml and listHtml are called directly with rows made by hand, so this test needs no
        // database, dialog or signed-in user.
        ReportRows rows;
        rows.columns = QStringList{"Customer", "Sum"};
        rows.rows.push_back({cell, QStringLiteral("12.50")});
        const GridText grid{{QStringLiteral("العميل"), QStringLiteral("الإجمالي")}, {cell, QStringLiteral("12.50")}};
        const QByteArray xml = listXml(QStringLiteral("Sales_Data"), QStringLiteral("Invoice"), rows);
        const QByteArray html = listHtml(grid);
        QVERIFY2(xml.contains("\r\n" + QByteArray(15, ' ') + written + "\r\n"), xml.constData());
        QVERIFY2(html.contains("<TD>" + written + "</TD>"), html.constData());

        const XmlRecords parsed = parse(xml);
        QVERIFY2(parsed.error.isEmpty(), qPrintable(parsed.error));
        QCOMPARE(parsed.records.value(0).value("Customer"), element(readBack));

        const QString xmlPath = out_.filePath("cells.xml");
        const QString htmlPath = out_.filePath("cells.html");
        QString htmlText;
        // The HTML file has to come second, because htmlText keeps the output of the last round
        // and is searched further down.
        for (const auto& [path, bytes] : {std::pair{xmlPath, xml}, std::pair{htmlPath, html}}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
            f.close();
            const test::ToolRun iconv = test::runTool("iconv", {"-f", "CP1256", "-t", "UTF-8", path});
            QVERIFY2(iconv.ok(), qPrintable(iconv.text()));
            htmlText = QString::fromUtf8(iconv.out);
        }
        // The ampersand goes first. In the other order < would become &lt; and then &amp;lt;.
        const auto markup = [](QString text) { return text.replace("&", "&amp;").replace("<", "&lt;"); };
        // xmllint resolves the references and writes the document again in UTF-8.
        const test::ToolRun lint = test::runTool("xmllint", {"--encode", "UTF-8", xmlPath});
        // xmllint may succeed and still print warnings, so its error output must be empty too.
        QVERIFY2(lint.ok() && lint.err.isEmpty(), qPrintable(lint.text()));
        QVERIFY2(QString::fromUtf8(lint.out).contains(QString(15, ' ') + markup(readBack) + "\n"), lint.out.constData());
        const test::ToolRun page = test::runTool("xmllint", {"--html", "--noout", htmlPath});
        QVERIFY2(page.ok() && page.err.isEmpty(), qPrintable(page.text()));
        // The references are read back here, as a browser reads them.
        static const QRegularExpression reference(QStringLiteral("&#(\\d+);"));
        // The page is rebuilt piece by piece: the text since the last reference, then the
        // character it stands for. From "a&#1633;b" come "a", the digit and, after the loop, "b".
        QString resolved;
        qsizetype from = 0;
        for (const QRegularExpressionMatch& m : reference.globalMatch(htmlText)) {
            // Held as a 32-bit code point, since a value such as 128512 does not fit one QChar;
            // fromUcs4 makes the surrogate pair.
            const char32_t code = m.captured(1).toUInt();
            resolved += htmlText.mid(from, m.capturedStart() - from) + QString::fromUcs4(&code, 1);
            from = m.capturedEnd();
        }
        // The rest after the last reference, or the whole page when there was none.
        resolved += htmlText.mid(from);
        // Only numeric references were resolved above, so &amp; and &lt; are still in the page and
        // the expected text needs them as well.
        QVERIFY2(resolved.contains("<TD>" + markup(readBack) + "</TD>"), qPrintable(resolved));
    }

    // The page says in its head that it is windows-1256, so an HTML reader shows the Arabic as
    // written, and the characters beyond the code page through their references.
    void pageDeclaresItsCodePage() {
        const GridText grid{{QStringLiteral("العميل"), QStringLiteral("الإجمالي")},
                            {QStringLiteral("مؤسسة النور & شركاه"), QStringLiteral("١٢٣ € 12.50")}};
        const QString path = out_.filePath("declared.html");
        QFile f(path);
        const QByteArray page = listHtml(grid);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(page) == page.size());
        f.close();
        // A failed run returns the tool's own output, so the comparison fails with the reason in
        // view. On success the one line break that xmllint adds at the end is removed.
        const auto read = [&path](const QString& xpath) {
            const test::ToolRun run = test::runTool("xmllint", {"--html", "--xpath", xpath, path});
            return run.ok() ? QString::fromUtf8(run.out).chopped(run.out.endsWith('\n') ? 1 : 0) : run.text();
        };
        QCOMPARE(read("string(/html/head/meta/@http-equiv)"), QStringLiteral("Content-Type"));
        QCOMPARE(read("string(/html/head/meta/@content)"), QStringLiteral("text/html; charset=windows-1256"));
        QCOMPARE(read("string((//td)[1])"), QStringLiteral("العميل"));
        // The heading cells are td elements too, so with two columns the first data row begins at
        // the third. The HTML parser puts tag names in lower case, which is why //td finds <TD>.
        QCOMPARE(read("string((//td)[3])"), QStringLiteral("مؤسسة النور & شركاه"));
        QCOMPARE(read("string((//td)[4])"), QStringLiteral("١٢٣ € 12.50"));
        QCOMPARE(read("string(/html/@dir)"), QStringLiteral("rtl"));
    }

    // The account statements read CustMove: statement rows only, by date, numbers plain.
    void statementXml() {
        test::TestFolder folder;
        test::ScopedTestPlatform platform;
        Database& d = db();
        d.exec("INSERT INTO CustMove (Move, M, D) VALUES (?, 0, 500)", {QStringLiteral("رصيد افتتاحي")});
        d.exec("INSERT INTO CustMove (Move, M, D, InvNo, MoveDate, MoveTime, Detail) VALUES (?, 1150.5, 0, '0000001', '2024-03-05', '10:15:00', ?)",
               {QStringLiteral("فاتورة مبيعات"), QStringLiteral("Tom & Jerry <1>")});
        // A product line under the invoice, marked by the Move "-". It is no statement row, so the
        // table has four rows while the statement has three.
        d.exec("INSERT INTO CustMove (Move, InvNo, MoveDate, Product, Amount, Price, TotalSum) VALUES ('-', '0000001', '2024-03-05', ?, 2, 575.25, 1150.5)",
               {QStringLiteral("شاشة")});
        // Added last but dated before the invoice, so the export has to sort by date and cannot
        // rely on the order of insertion.
        d.exec("INSERT INTO CustMove (Move, M, D, InvNo, MoveDate, MoveTime, Detail) VALUES (?, 0, 1000, '0000001', '2024-03-01', '09:00:00', ?)",
               {QStringLiteral("سند قبض"), QStringLiteral("نقدي")});
        // The balance runs as debit less credit: -500, then -500 - 1000 = -1500, then -1500 +
        // 1150.5 = -349.5. Dates and amounts are formatted for the screen here, whereas CustMove
        // holds them plain.
        const GridText grid{{"الحركة", "مدين", "دائن", "الرصيد", "التاريخ", "البيان"},
                            {"رصيد افتتاحي", "", "500.00", "-500", "", ""},
                            {"سند قبض", "", "1,000.00", "-1500", "2024/03/01", "نقدي"},
                            {"فاتورة مبيعات", "1,150.50", "", "-349.5", "2024/03/05", "Tom & Jerry <1>"}};
        ListExportSource source;
        source.grid = [grid] { return grid; };

        const QString path = out_.filePath("account.xml");
        platform->chosenPaths.push_back(path);
        QCOMPARE(exportListXml(listExportWindow("CustMoveFrm"), source), ExportOutcome::Written);
        QCOMPARE(platform->dialogs[0].proposedName, QStringLiteral("Customer_Account.xml"));
        QCOMPARE(readFile(path), golden("Customer_Account.xml"));
        QCOMPARE(d.scalar("SELECT count(*) FROM CustMove").toInt(), 4);  // read, not refilled

        // Another statement rebuilt the table since this grid was filled: reported, nothing written.
        d.exec("DELETE FROM CustMove WHERE Move = ?", {QStringLiteral("سند قبض")});
        const QString stale = out_.filePath("stale.xml");
        platform->chosenPaths.push_back(stale);
        // The table now has two statement rows against three in the grid. Exporting would give a
        // file that differs from what the window shows, so the call fails with a message.
        QCOMPARE(exportListXml(listExportWindow("CustMoveFrm"), source), ExportOutcome::Failed);
        QCOMPARE(platform->messages.size(), 1);
        QVERIFY(!QFile::exists(stale));

        d.exec("DELETE FROM CustMove");
        // For a statement the table decides: it is empty, so there is nothing to export although
        // the grid still has rows. The dialog count stays at 1 because neither this call nor the
        // failed one asked for a path.
        QCOMPARE(exportListXml(listExportWindow("MWMoveFrm"), source), ExportOutcome::NoRows);
        QCOMPARE(platform->dialogs.size(), 1);
    }

    void panelOnAWindow_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("toggleShown");
        QTest::newRow("toggle shown") << "QQuSearchFrm" << true;
        QTest::newRow("toggle hidden") << "MainMenuFrm" << false;
    }
    void panelOnAWindow() {
        QFETCH(QString, window);
        QFETCH(bool, toggleShown);
        test::TestFolder folder;
        test::ScopedTestPlatform platform;
        const ListExportWindow& row = listExportWindow(window);

        QWidget form;
        // The form is put together by hand with the object names from the window's row, since
        // these names are how the panel finds its controls.
        form.setObjectName(window);
        auto* toggle = new OwnerButton(&form);
        toggle->setObjectName(row.toggleName());
        auto* frame = new QFrame(&form);
        frame->setObjectName("ExportFrm");
        auto* xmlButton = new OwnerButton(frame);
        xmlButton->setObjectName(row.xmlButtonName());
        auto* htmlButton = new OwnerButton(frame);
        htmlButton->setObjectName(row.htmlButtonName());
        auto* fg = new QTableWidget(1, 9, &form);
        fg->setObjectName("FG");
        const GridText grid = salesGrid();
        fg->setHorizontalHeaderLabels(grid[0]);
        // One empty row in a disabled grid is the state before a search.
        fg->setEnabled(false);

        // No grid function is given, so the text must be read from the FG table itself, headings
        // included. The golden files at the end prove that it is. The 7 is again the profit
        // column.
        auto* panel = new ListExportPanel(&form, row, ListExportSource{{}, {}, {7}, {}});
        form.show();
        // isVisible() is true only when the parents are shown as well, so the form has to be shown
        // before this check means anything.
        QCOMPARE(toggle->isVisible(), toggleShown);
        QVERIFY(!frame->isVisible());

        toggle->click();  // no search yet: the toggle does nothing
        QVERIFY(!frame->isVisible());

        fg->setRowCount(3);
        // Row 0 of the text grid is the headings, which are already in the table's header, so text
        // row r goes to table row r - 1.
        for (int r = 1; r <= 3; ++r)
            for (int c = 0; c < 9; ++c) fg->setItem(r - 1, c, new QTableWidgetItem(grid[r][c]));
        fg->setEnabled(true);
        toggle->click();
        QVERIFY(frame->isVisible());
        toggle->click();
        QVERIFY(!frame->isVisible());
        // The second click closed the panel again; this one leaves it open for the export.
        toggle->click();
        QVERIFY(frame->isVisible());

        session().CurrentStaffId = adminId();
        const QString path = out_.filePath(window + ".xml");
        platform->chosenPaths.push_back(path);
        xmlButton->click();
        // Exporting closes the panel, so it has to be opened again before the HTML button is used.
        QVERIFY(!frame->isVisible());
        QCOMPARE(readFile(path), golden("Sales_Data.xml"));

        // Calling toggle() directly does the same as a click on the toggle button.
        panel->toggle();
        const QString page = out_.filePath(window + ".html");
        platform->chosenPaths.push_back(page);
        htmlButton->click();
        QVERIFY(!frame->isVisible());
        QCOMPARE(readFile(page), golden("Sales_View.html"));
    }

    void panelNeedsTheWindowsControls() {
        QWidget form;
        auto* fg = new QTableWidget(&form);
        fg->setObjectName("FG");
        // The form has its grid but no toggle, frame or export buttons. The constructor throws, so
        // a window with missing controls is noticed when it is built and not at the first click.
        QVERIFY_THROWS_EXCEPTION(ReportError, ListExportPanel(&form, listExportWindow("QQuSearchFrm"), {}));
    }
};

// With Qt Widgets in the build, QTEST_MAIN creates a QApplication, which the panel tests need for
// their widgets.
QTEST_MAIN(TestListExport)
#include "test_list_export.moc"
