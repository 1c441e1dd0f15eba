/*
 * Exports grids to workbooks and reads them back to check cell order, types, number formats and
 * texts. Helpers unzip the workbook and parse its XML directly, so the results don't depend on the
 * exporter's own code; one test also loads a workbook with openpyxl. Before each test, init points
 * TMPDIR at a fresh folder and installs a test platform that records opened addresses and
 * messages. The tests then compare the returned path, the sheet and those records, including when
 * the folder can't be written or the workbook can't be opened.
 */
#include <QDir>
#include <QFileInfo>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <memory>

#include "TestPlatform.h"
#include "Tools.h"
#include "core/ExcelExport.h"
#include "database/FailureTexts.h"

using namespace tirvex;

namespace {

const QString kTitle = QStringLiteral("Export of Data");

// Prints one archive entry to standard output without unpacking to disk. A failed run gives an
// empty array, which readSheet turns into an empty cell list, so callers compare the references
// before they index cells.
QByteArray unzipEntry(const QString& workbook, const QString& entry) {
    const test::ToolRun unzip = test::runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), workbook, entry});
    return unzip.ok() ? unzip.out : QByteArray();
}

struct Cell {
    QString ref;
    // Empty when the cell has no type attribute, which is how the exported numbers appear.
    QString type;  // "s" for a shared string
    QString text;
    bool formula = false;
};

// The cells of the first sheet in the order the file lists them, their texts resolved.
QList<Cell> readSheet(const QString& workbook) {
    QStringList strings;
    QXmlStreamReader shared(unzipEntry(workbook, QStringLiteral("xl/sharedStrings.xml")));
    QString current;
    bool inItem = false;
    // Builds the string table first, because cells refer to shared strings by their position in
    // it. An item can hold several text runs, so the runs are joined and the item is added only at
    // its end tag.
    while (!shared.atEnd()) {
        shared.readNext();
        if (shared.isStartElement() && shared.name() == u"si") {
            inItem = true;
            current.clear();
        } else if (shared.isStartElement() && shared.name() == u"t" && inItem) {
            current += shared.readElementText();
        } else if (shared.isEndElement() && shared.name() == u"si") {
            strings.append(current);
            // Text outside an item must not be collected, or it would leak into an entry.
            inItem = false;
        }
    }

    QList<Cell> cells;
    QXmlStreamReader sheet(unzipEntry(workbook, QStringLiteral("xl/worksheets/sheet1.xml")));
    while (!sheet.atEnd()) {
        sheet.readNext();
        if (sheet.isStartElement() && sheet.name() == u"c") {
            Cell cell;
            cell.ref = sheet.attributes().value(QStringLiteral("r")).toString();
            cell.type = sheet.attributes().value(QStringLiteral("t")).toString();
            // Added at the start tag, before its contents are known; the formula and value
            // elements that follow fill in the last cell of the list.
            cells.append(cell);
        } else if (sheet.isStartElement() && sheet.name() == u"f" && !cells.isEmpty()) {
            cells.last().formula = true;
        } else if (sheet.isStartElement() && sheet.name() == u"v" && !cells.isEmpty()) {
            const QString v = sheet.readElementText();
            Cell& cell = cells.last();
            // For a shared string the value is an index: "0" means the first entry of the table.
            // An index outside the table gives an empty text instead of a crash.
            cell.text = cell.type == u"s" ? strings.value(v.toInt()) : v;
        }
    }
    // A parse error also ends the loop above, so without this warning a broken sheet would look
    // like one with fewer cells.
    if (sheet.hasError()) qWarning() << "sheet XML:" << sheet.errorString();
    return cells;
}

QStringList refsOf(const QList<Cell>& cells) {
    QStringList refs;
    for (const Cell& c : cells) refs.append(c.ref);
    return refs;
}

// A missing cell and an empty cell give equal results here, so a test that needs the cell to exist
// must check refsOf or the count too.
QString textAt(const QList<Cell>& cells, const QString& ref) {
    for (const Cell& c : cells)
        if (c.ref == ref) return c.text;
    return QString();
}

// A grid laid out as the forms' grids: row 0 the headings.
std::unique_ptr<QStandardItemModel> gridOf(const QList<QStringList>& rows) {
    // The first row sets the column count. The model takes ownership of the items placed in it.
    auto model = std::make_unique<QStandardItemModel>(int(rows.size()), rows.isEmpty() ? 0 : int(rows.first().size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) model->setItem(r, c, new QStandardItem(rows[r][c]));
    return model;
}

}  // namespace

class TestExcelExport : public QObject {
    Q_OBJECT
private slots:
    // The temporary folder comes first because the variable needs its path, and TMPDIR is set
    // before the platform is installed.
    void init() {
        temp_ = std::make_unique<QTemporaryDir>();
        tmpVariable_ = std::make_unique<test::ScopedEnv>("TMPDIR", QFile::encodeName(temp_->path()));
        platform_ = std::make_unique<test::ScopedTestPlatform>();
    }
    // Tears down in the reverse order of init. Leaving it to the next init would build each new
    // object before the assignment destroyed the old one, so their lifetimes would overlap.
    void cleanup() {
        platform_.reset();
        tmpVariable_.reset();
        temp_.reset();
    }

    void cellsInOrder() {
        const auto grid = gridOf({{"الصنف", "الكمية"}, {"Dell 5420", "3"}, {"HP 450", "1,234.50"}});
        const QString path = ExportGridToExcel(*grid, kTitle, GridHeader::FirstRow);
        QVERIFY(!path.isEmpty());
        QCOMPARE(QFileInfo(path).absolutePath(), QDir(temp_->path()).absolutePath());
        QVERIFY(path.endsWith(QLatin1String(".xlsx")));
        // The export must open its workbook exactly once, as a local file address. The first star
        // reaches the scoped object, whose arrow leads to the recording platform.
        QCOMPARE((*platform_)->openedUrls, QList<QUrl>{QUrl::fromLocalFile(path)});
        QVERIFY((*platform_)->messages.isEmpty());

        const QList<Cell> cells = readSheet(path);
        // References run row by row. This check also fixes the count at six, which keeps the
        // indexes in the loop below within the two lists.
        QCOMPARE(refsOf(cells), (QStringList{"A1", "B1", "A2", "B2", "A3", "B3"}));
        // Texts as shared strings, quantities and amounts as numbers.
        const QStringList texts{"الصنف", "الكمية", "Dell 5420", "3", "HP 450", "1234.5"};
        // The empty types are the two quantities, stored as numbers: "1,234.50" loses its
        // separator and final zero and becomes 1234.5.
        const QStringList types{"s", "s", "s", "", "s", ""};
        for (int i = 0; i < cells.size(); ++i) {
            QCOMPARE(cells[i].type, types[i]);
            QCOMPARE(cells[i].text, texts[i]);
        }
    }

    // What a shown text becomes in the sheet.
    void cellKinds_data() {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("number");
        QTest::addColumn<QString>("format");
        // The test columns are declared as int, so the enumerators are converted before they are
        // streamed into the rows.
        const int text = SheetCell::Text, number = SheetCell::Number, date = SheetCell::DateTime;
        QTest::newRow("amount") << "1,150.00" << number << 1150.0 << "#,##0.00";
        QTest::newRow("amount with a blank before") << " 1,234,567.89" << number << 1234567.89 << "#,##0.00";
        QTest::newRow("negative amount") << "-1,234.50" << number << -1234.5 << "#,##0.00";
        QTest::newRow("small amount") << "500.00" << number << 500.0 << "#,##0.00";
        // The format follows the shown text: one decimal place, no grouping.
        QTest::newRow("amount without separators") << "2500.5" << number << 2500.5 << "0.0";
        QTest::newRow("quantity") << "3" << number << 3.0 << "#,##0";
        QTest::newRow("zero") << "0" << number << 0.0 << "#,##0";
        // Formatted without grouping, since "#,##0" would turn the shown 2500 into 2,500. For 3 or
        // 0 both formats look alike.
        QTest::newRow("whole number") << "2500" << number << 2500.0 << "0";
        // As a number this would lose its leading zeros; the telephone number below has the same
        // problem.
        QTest::newRow("document number") << "0000001" << text << 0.0 << "";
        QTest::newRow("barcode") << "6281234567890" << text << 0.0 << "";
        QTest::newRow("telephone") << "0551234567" << text << 0.0 << "";
        // The group after the comma has two digits instead of three, so this isn't read as 115 or
        // 1,150.
        QTest::newRow("badly grouped") << "1,15.00" << text << 0.0 << "";
        QTest::newRow("formula") << "=1+1" << text << 0.0 << "";
        QTest::newRow("sum") << "-2+3" << text << 0.0 << "";
        QTest::newRow("serial") << "SN-1234" << text << 0.0 << "";
        // Date formats keep the separators that were shown, so slashes and hyphens give different
        // formats.
        QTest::newRow("date") << "2026/12/16" << date << 0.0 << "yyyy/mm/dd";
        QTest::newRow("iso date") << "2026-12-16" << date << 0.0 << "yyyy-mm-dd";
        QTest::newRow("date and time") << "2026/12/16 01:47:41" << date << 0.0 << "yyyy/mm/dd hh:mm:ss";
        QTest::newRow("time") << "10:30:00" << date << 0.0 << "hh:mm:ss";
        // It has the shape of a date, but February has no day 30, so the text is kept.
        QTest::newRow("no such day") << "2026/02/30" << text << 0.0 << "";
        QTest::newRow("Arabic") << "نقدي" << text << 0.0 << "";
        QTest::newRow("empty") << "" << text << 0.0 << "";
    }
    void cellKinds() {
        QFETCH(QString, shown);
        QFETCH(int, kind);
        QFETCH(double, number);
        QFETCH(QString, format);
        const SheetCell cell = sheetCellOf(shown);
        QCOMPARE(int(cell.kind), kind);
        QCOMPARE(cell.format, format);
        // Text and date rows carry 0.0 only to fill the column; it is not an expected value for
        // them.
        if (kind == SheetCell::Number) QCOMPARE(cell.number, number);
    }

    // A second reader (openpyxl) sees a right-to-left sheet whose amounts add up, whose dates are
    // dates and whose formula-like texts are plain texts.
    void anotherReaderAddsTheAmounts() {
        if (!QFileInfo::exists(QStringLiteral("/usr/bin/python3")))
            QSKIP("no /usr/bin/python3 (scripts/install-deps installs it with python3-openpyxl)");
        // Column C adds up to 1,150.00 + 500.00 + 12,345,678.90 = 12,347,328.90, and column D to
        // 0.00 + 165.50 - 25.25 = 140.25. The second data row holds a formula-like description
        // that must not be evaluated.
        const auto grid = gridOf({{"التاريخ", "البيان", "مدين", "دائن"},
                                  {"2026/12/01", "رصيد سابق", "1,150.00", "0.00"},
                                  {"2026/12/05", "=SUM(C2:C3)", "500.00", "165.50"},
                                  {"2026/12/16", "فاتورة 0000012", "12,345,678.90", "-25.25"}});
        const QString path = ExportGridToExcel(*grid, kTitle, GridHeader::FirstRow);
        QVERIFY(!path.isEmpty());
        // The Python lines start at the left margin because their indentation is part of the
        // program. range(2, 5) covers rows 2 to 4, the data below the headings. A value of the
        // wrong type trips an assert, which ends the script with a failure.
        const char* script = R"(
import sys, datetime, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
print("rtl", ws.sheet_view.rightToLeft)
for col in "CD":
    vals = [ws[col + str(r)].value for r in range(2, 5)]
    assert all(isinstance(v, (int, float)) for v in vals), vals
    print("sum", col, "%.2f" % sum(vals), ws[col + "4"].number_format)
for r in range(2, 5):
    v = ws["A" + str(r)].value
    assert isinstance(v, datetime.datetime), v
    print("date", v.strftime("%Y-%m-%d"), ws["A" + str(r)].number_format)
b = ws["B3"]
print("text", b.data_type, b.value)
)";
        // With -c, the argument after the script becomes sys.argv[1], the workbook's path. The
        // script must stay plain ASCII, as it is converted from Latin-1.
        const test::ToolRun r = test::runTool(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(script), path});
        // Shows Python's own error output, where a failed assert or a missing module is named.
        QVERIFY2(r.ok(), r.err.constData());
        const QStringList lines = QString::fromUtf8(r.out).split(u'\n', Qt::SkipEmptyParts);
        // The "s" in the last line is openpyxl's type for a string; a formula would be reported as
        // "f".
        QCOMPARE(lines, (QStringList{"rtl True", "sum C 12347328.90 #,##0.00", "sum D 140.25 #,##0.00",
                                     "date 2026-12-01 yyyy/mm/dd", "date 2026-12-05 yyyy/mm/dd",
                                     "date 2026-12-16 yyyy/mm/dd", "text s =SUM(C2:C3)"}));
    }

    // Texts that a spreadsheet would otherwise take for formulas or numbers stay as typed.
    void textStaysText_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("equals") << "=SUM(A1:A2)";
        QTest::newRow("hyperlink") << "=HYPERLINK(\"http://example.com\",\"x\")";
        QTest::newRow("plus") << "+1+1";
        QTest::newRow("minus") << "-2+3";
        QTest::newRow("at") << "@SUM(A1)";
        QTest::newRow("document number") << "0000001";
        // The text itself contains an entity, so it must be escaped once on writing: unescaped it
        // would come back as a bare ampersand or break the XML.
        QTest::newRow("markup") << "<b>&amp;</b>";
        // Spreadsheet readers may trim outer blanks unless the XML marks them as significant.
        QTest::newRow("blanks kept") << "  مسافة  ";
    }
    void textStaysText() {
        QFETCH(QString, text);
        const auto grid = gridOf({{"الاسم"}, {text}});
        const QString path = ExportGridToExcel(*grid, kTitle, GridHeader::FirstRow);
        const QList<Cell> cells = readSheet(path);
        // Makes sure that the second cell exists before it is indexed.
        QCOMPARE(refsOf(cells), (QStringList{"A1", "A2"}));
        QCOMPARE(cells[1].type, QStringLiteral("s"));
        QVERIFY(!cells[1].formula);
        QCOMPARE(cells[1].text, text);
    }

    // A table widget with its headings in the header: they become row 1; every column goes,
    // hidden ones too, and the grid is left on its bottom-right cell.
    void tableWidget() {
        QTableWidget grid(2, 3);
        grid.setHorizontalHeaderLabels({"م", "ID", "الصنف"});
        const QStringList texts{"1", "17", "شاشة", "2", "18", "فأرة"};
        // Fills row by row: i = 4 gives row 1, column 1, which is "18". The widget owns the items.
        for (int i = 0; i < texts.size(); ++i) grid.setItem(i / 3, i % 3, new QTableWidgetItem(texts[i]));
        grid.setColumnHidden(1, true);
        // Starts in the opposite corner, so the final position can only come from the export.
        grid.setCurrentCell(0, 0);

        const QString path = ExportGridToExcel(&grid, kTitle);
        const QList<Cell> cells = readSheet(path);
        QCOMPARE(refsOf(cells), (QStringList{"A1", "B1", "C1", "A2", "B2", "C2", "A3", "B3", "C3"}));
        QCOMPARE(textAt(cells, "A1"), QStringLiteral("م"));
        QCOMPARE(textAt(cells, "B1"), QStringLiteral("ID"));
        QCOMPARE(textAt(cells, "C1"), QStringLiteral("الصنف"));
        // The first three cells are the headings, so the data starts at index 3.
        for (int i = 0; i < texts.size(); ++i) QCOMPARE(cells[3 + i].text, texts[i]);
        QCOMPARE(grid.currentRow(), 1);
        QCOMPARE(grid.currentColumn(), 2);
    }

    void onlyHeaderRow() {
        QTableWidget grid(0, 2);
        grid.setHorizontalHeaderLabels({"التاريخ", "البيان"});
        const QList<Cell> cells = readSheet(ExportGridToExcel(&grid, kTitle));
        QCOMPARE(refsOf(cells), (QStringList{"A1", "B1"}));

        // The same result is expected when the headings are the model's only row instead of a
        // widget's header.
        const auto fixedRowOnly = gridOf({{"التاريخ", "البيان"}});
        QCOMPARE(refsOf(readSheet(ExportGridToExcel(*fixedRowOnly, kTitle, GridHeader::FirstRow))),
                 (QStringList{"A1", "B1"}));
    }

    void emptyCellsStayEmpty() {
        const auto grid = gridOf({{"a", "b"}, {"", "x"}});
        const QList<Cell> cells = readSheet(ExportGridToExcel(*grid, kTitle, GridHeader::FirstRow));
        // Holds whether the exporter leaves the cell out or writes it without a value.
        QCOMPARE(textAt(cells, "A2"), QString());
        QCOMPARE(textAt(cells, "B2"), QStringLiteral("x"));
    }

    // Wider grids than A to Z keep every column.
    void beyondColumnZ() {
        QStringList heads;
        // Each heading is its own zero-based column number: Z holds 25, and the two-letter names
        // continue with AA for 26 and AB for 27.
        for (int c = 0; c < 28; ++c) heads.append(QString::number(c));
        const QList<Cell> cells = readSheet(ExportGridToExcel(*gridOf({heads}), kTitle, GridHeader::FirstRow));
        QCOMPARE(cells.size(), 28);
        QCOMPARE(textAt(cells, "Z1"), QStringLiteral("25"));
        QCOMPARE(textAt(cells, "AA1"), QStringLiteral("26"));
        QCOMPARE(textAt(cells, "AB1"), QStringLiteral("27"));
    }

    // Each export is a workbook of its own; the earlier one is left alone.
    void newWorkbookEachTime() {
        const auto first = gridOf({{"first"}});
        const auto second = gridOf({{"second"}});
        const QString a = ExportGridToExcel(*first, kTitle, GridHeader::FirstRow);
        const QString b = ExportGridToExcel(*second, kTitle, GridHeader::FirstRow);
        // Both exports use the same title and folder, so the name can't depend on the title alone.
        QVERIFY(a != b);
        // Read only after the second export, so an overwritten first workbook would show up here.
        QCOMPARE(textAt(readSheet(a), "A1"), QStringLiteral("first"));
        QCOMPARE(textAt(readSheet(b), "A1"), QStringLiteral("second"));
        QCOMPARE((*platform_)->openedUrls.size(), 2);
    }

    // A temporary folder that is missing, is a file, or lies under a file ("Not a directory"): the
    // person reads which folder is missing in our words.
    void cannotWrite_data() {
        QTest::addColumn<QString>("folder");
        QTest::newRow("missing folder") << "missing/folder";
        QTest::newRow("a file, not a folder") << "plain.txt";
        QTest::newRow("under a file") << "plain.txt/inner";
    }
    void cannotWrite() {
        QFETCH(QString, folder);
        // Created while the folder is still intact; two of the cases use this file where a folder
        // is expected.
        QFile plain(temp_->filePath(QStringLiteral("plain.txt")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        // Replaces the value set by init, so that the export is the first to meet the bad folder.
        qputenv("TMPDIR", QFile::encodeName(temp_->filePath(folder)));
        const auto grid = gridOf({{"a"}});
        // An empty path is the caller's sign of failure; the person is told by the message checked
        // below.
        QCOMPARE(ExportGridToExcel(*grid, kTitle, GridHeader::FirstRow), QString());
        QVERIFY((*platform_)->openedUrls.isEmpty());
        QCOMPARE((*platform_)->messages.size(), 1);
        QCOMPARE((*platform_)->last().icon, MsgIcon::Critical);
        QCOMPARE((*platform_)->last().text, QStringLiteral("المجلد المؤقت %1 غير موجود، أنشئ هذا المجلد ثم أعد المحاولة")
                                                .arg(isolated(temp_->filePath(folder))));
        // No partly written workbook may be left in the parent folder.
        QCOMPARE(QDir(temp_->path()).entryList(QDir::Files), QStringList{"plain.txt"});
    }

    void cannotOpen() {
        (*platform_)->openUrlResult = false;
        const auto grid = gridOf({{"a"}});
        const QString path = ExportGridToExcel(*grid, kTitle, GridHeader::FirstRow);
        // The workbook was written before opening failed, so it is kept and its path returned; the
        // message names the path so that the person can find it.
        QVERIFY(QFileInfo::exists(path));
        QCOMPARE((*platform_)->messages.size(), 1);
        QCOMPARE((*platform_)->last().icon, MsgIcon::Critical);
        QVERIFY((*platform_)->last().text.contains(path));
    }

private:
    // Declared in the order init fills them, so destroying the test object would also release the
    // platform first and the folder last.
    std::unique_ptr<QTemporaryDir> temp_;
    std::unique_ptr<test::ScopedEnv> tmpVariable_;
    std::unique_ptr<test::ScopedTestPlatform> platform_;
};

// The table widget tests need a QApplication, which this macro creates.
QTEST_MAIN(TestExcelExport)
#include "test_excelexport.moc"
