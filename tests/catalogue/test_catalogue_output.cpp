// What the product form makes of its list: the printed stock report, the spreadsheet copy, the
// XML and HTML files of the hidden export panel, and the barcode print file help/probar.mdb.
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "CatalogueFixture.h"
#include "PrintedAmounts.h"
#include "Tools.h"
#include "catalogue/BarcodePrintFile.h"
#include "catalogue/InventoryReport.h"
#include "core/Amount.h"
#include "core/ProgramFolder.h"
#include "reports/LayoutFile.h"
#include "reports/ListExport.h"
#include "reports/ReportPrint.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

// The Arabic here and in the product names makes the printed checks cover right-to-left text.
// Extracted PDF text is therefore searched for folded forms of these strings.
const QString kCompany = QStringLiteral("مؤسسة تيرفانا للحاسبات");
const QString kPrinter = QStringLiteral("طابعة ليزر HP");
// The ampersand and angle brackets are markup characters, so the XML and HTML exports must escape
// them. SQL checks pass the name as a bound parameter.
const QString kCable = QStringLiteral("Cable & Plug <USB>");

// Compatibility normalization turns Arabic presentation forms, which PDF fonts may use for joined
// letters, back into the plain letters typed in the tests. It also turns a single "…" into three
// full stops.
QString folded(const QString& s) { return s.normalized(QString::NormalizationForm_KC); }

// Only the token is folded here, so the text must already be in folded form. With no match the
// result is an empty string, which makes a following contains() check fail.
QString lineWith(const QString& text, const QString& token) {
    for (const QString& line : text.split(u'\n'))
        if (line.contains(folded(token))) return line;
    return QString();
}

// The barcode print file read with the stock sqlite3 program, not with our connection.
QJsonArray probarRows(const QString& file) {
    // Ordering by rowid gives the rows in insertion order, so comparing the arrays also checks the
    // order in which the products were written.
    const ToolRun r = runTool("sqlite3", {"-json", file,
                                  "SELECT Product, Available, Selling_Value, Barcode, company_name FROM Products ORDER BY rowid"});
    // A failed read only warns here. The caller then compares whatever was parsed with its
    // expected rows, and the warning explains the mismatch.
    if (r.exitCode != 0) qWarning() << "sqlite3:" << r.err;
    // For a query without rows sqlite3 prints nothing rather than an empty array, so empty output
    // is replaced with "[]" before parsing.
    return QJsonDocument::fromJson(r.out.isEmpty() ? QByteArray("[]") : r.out).array();
}

// QVERIFY2 returns from this helper only. A failure marks the test as failed, but the calling test
// function runs on.
void probarExec(const QString& file, const QString& sql) {
    const ToolRun r = runTool("sqlite3", {file, sql});
    QVERIFY2(r.exitCode == 0, r.err.constData());
}

// The keys must match the column names selected in probarRows. Stock and price are doubles, so a
// value stored as text would arrive as a JSON string and compare unequal.
QJsonObject probarRow(const QString& product, double available, double selling, const QString& barcode,
                      const QString& company) {
    return QJsonObject{{"Product", product}, {"Available", available}, {"Selling_Value", selling},
                       {"Barcode", barcode}, {"company_name", company}};
}

// This is an UPDATE without a WHERE clause, so it relies on Setup already holding its row and
// would silently do nothing on an empty table.
void setCompany() {
    db().exec("UPDATE Setup SET Company = ?, Address = ?, Tel = ?",
              {kCompany, QStringLiteral("جدة - حي الروضة"), QStringLiteral("0126543210")});
}

}  // namespace

// Each test writes products straight into a new test folder's database, works the product form
// through its controls, then reads the result from outside: PDF text, exported files, or the print
// file through sqlite3. The test platform records messages, dialogs, previews and opened files.
class TestCatalogueOutput : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    // Borrowed from platform and set again in init. It must not be used after cleanup resets
    // platform.
    TestPlatform* tp = nullptr;
    ProductsDriver ui;
    // Lives as long as the test object, not one test, so a file name used by two tests, such as
    // inventory.pdf, refers to the same file.
    QTemporaryDir out;
    // The id of the group that holds this class's products, taken anew in init because each test
    // has its own database.
    qint64 printers = 0;

    // Clearing the record after the form is up lets the tests expect exact numbers of messages and
    // previews from their own actions.
    void openForm() {
        ui.open();
        tp->clear();
    }
    // The three products of the export files, listed by name: the ampersand and brackets, a
    // negative stock, Arabic, an empty barcode.
    void addExportItems() {
        // Fields follow the order of Item: name, group, supplier, stock, buying price, selling
        // price, barcode. Supplier 0 means no supplier row is created for these products.
        addItem({kCable, printers, 0, 2.0, 4.5, 6.0, QString()});
        addItem({QStringLiteral("Mouse"), printers, 0, -2.0, 0.0, 25.75, QStringLiteral("0000001")});
        addItem({kPrinter, printers, 0, 3.0, 1234.5, 1500.0, QStringLiteral("6221234567890")});
    }
    QString probar() const { return folder->file("help/probar.mdb"); }
    void oldProbarRows() {
        // The INSERT names no columns, so the table must have exactly five. Both rows must stay in
        // step with oldRows(), which the tests use to prove that nothing was replaced.
        probarExec(probar(), "INSERT INTO Products VALUES ('old 1', 1, 1, 'o1', 'old'), ('old 2', 2, 2, 'o2', 'old')");
    }
    QJsonArray oldRows() const {
        return {probarRow("old 1", 1, 1, "o1", "old"), probarRow("old 2", 2, 2, "o2", "old")};
    }

private slots:
    // QTest calls this before each test function and each data row, so damage done to the files in
    // one case does not reach the next.
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        // A fixed clock lets the report test look for the exact date 2026/05/17 and time 10:30:15.
        tp->clock = QDateTime(QDate(2026, 5, 17), QTime(10, 30, 15));
        // Staff member 1 is printed as "admin" on the report and is let through to the barcode
        // file. The refusal test replaces this id after init.
        session().CurrentStaffId = 1;
        setCompany();
        printers = addGroup(QStringLiteral("Printers"));
    }
    // Undoes init in reverse: the form goes first, while the platform and the folder it works with
    // still exist.
    void cleanup() {
        ui.close();
        platform.reset();
        folder.reset();
    }

    // ---- the printed list ----------------------------------------------------------------------

    void printsTheListedRows() {
        addExportItems();
        QImage logo(90, 40, QImage::Format_RGB32);
        logo.fill(Qt::darkGreen);
        // Placed in the test folder under the name the report looks for. The image count at the
        // end of the test depends on it.
        QVERIFY(logo.save(folder->file("Logo.jpg"), "JPG"));
        // A leftover row shows that printing empties the scratch table first: otherwise the count
        // below would be 4 instead of 3.
        db().exec("INSERT INTO Products_RPT (Product) VALUES ('from an earlier print')");
        openForm();
        ui.search();
        QCOMPARE(ui.text("TQlbl"), QStringLiteral("3"));
        // Stock times buying price, summed: 2 × 4.5 + (-2) × 0 + 3 × 1234.5 = 3712.5. The quantity
        // above is 2 - 2 + 3 = 3, so negative stock lowers the total.
        QCOMPARE(ui.text("TBlbl"), QStringLiteral("3712.5"));
        // Must be set before the button is pressed, because the preview is produced during the
        // click.
        tp->previewPdf = out.filePath("inventory.pdf");

        ui.press("ownerButton1");

        QCOMPARE(tp->previews, 1);
        QVERIFY2(tp->messages.isEmpty(), qPrintable(tp->texts().join('\n')));
        // The scratch table holds the list, the barcode in Group, numbers as numbers.
        QCOMPARE(count("SELECT COUNT(*) FROM Products_RPT"), 3);
        // All conditions sit in one query, so they must hold for the same row. BarCode itself
        // stays NULL because the barcode travels in the Group column.
        QCOMPARE(count("SELECT COUNT(*) FROM Products_RPT WHERE Product = ? AND \"Group\" = '6221234567890' "
                       "AND Available = 3 AND Buying_Value = 1234.5 AND Selling_Value = 1500 AND BarCode IS NULL",
                       {kPrinter}),
                 1);
        // typeof reports how SQLite stored the value, which a numeric comparison alone would not
        // show.
        QCOMPARE(db().scalar("SELECT typeof(Available) FROM Products_RPT WHERE Product = 'Mouse'").toString(),
                 QStringLiteral("real"));

        const QString text = pdfText(tp->previewPdf);
        for (const QString& token : {QStringLiteral("المخزون بصالة المبيعات"), kCompany, QStringLiteral("0126543210"),
                                     QStringLiteral("Print date"), QStringLiteral("2026/05/17"), QStringLiteral("10:30:15"),
                                     QStringLiteral("الباركــــــود"), QStringLiteral("التوقيع"), QString(21, u'_'),
                                     QStringLiteral("Tirvex")})
            QVERIFY2(text.contains(folded(token)), qPrintable(token));
        // Money through " #,##0.00"; the stock as it is.
        const QString printer = lineWith(text, kPrinter);
        QVERIFY2(printer.contains("1,234.50") && printer.contains("1,500.00"), qPrintable(printer));
        QVERIFY(lineWith(text, "Mouse").contains("-2"));
        QVERIFY(lineWith(text, QStringLiteral("Cable & Plug")).contains("4.50"));
        // Right to left: the name stands right of the barcode, the name's heading right of the barcode's.
        QVERIFY2(printer.indexOf("6221234567890") < printer.indexOf(folded(kPrinter)), qPrintable(printer));
        const QString headings = lineWith(text, QStringLiteral("الباركــــــود"));
        QVERIFY2(headings.indexOf(folded(QStringLiteral("الباركــــــود"))) < headings.indexOf(folded(QStringLiteral("الصنف"))),
                 qPrintable(headings));
        // The three totals in their plain form, all shown.
        QVERIFY2(QRegularExpression(folded(QStringLiteral("3\\s+اجمالي الكمية :"))).match(text).hasMatch(), qPrintable(text));
        QVERIFY(QRegularExpression(folded(QStringLiteral("3712.5\\s+اجمالي سعر الشراء :"))).match(text).hasMatch());
        // Selling prices follow the same sum: 2 × 6 + (-2) × 25.75 + 3 × 1500 = 4460.5. The number
        // precedes its label because the label stands to its right.
        QVERIFY(QRegularExpression(folded(QStringLiteral("4460.5\\s+اجمالي سعر البيع :"))).match(text).hasMatch());
        QVERIFY(QRegularExpression("User :\\s+admin").match(text).hasMatch());
        QVERIFY(QRegularExpression(folded(QStringLiteral("1\\s+من\\s+1\\s+صفحة"))).match(text).hasMatch());
        QCOMPARE(pdfImages(tp->previewPdf), 1);  // the logo
    }

    // A name of 100 letters too long for its column even on two lines at 6 points ends with "…"
    // within the column; the quantity beside it prints whole.
    void longNameEndsInItsOwnColumn() {
        const QString name = QStringLiteral("طابعة ليزر متعددة الوظائف HP LASERJET PRO MFP M428FDW WIRELESS MONOCHROME "
                                            "WITH DUPLEX SCANNER AND FAX")
                                 .left(100);
        // left(100) would quietly return a shorter string if the literal were shortened, so the
        // length is checked before the test relies on it.
        QCOMPARE(name.size(), 100);
        addItem({name, printers, 0, 12345.0, 1234.5, 1500.0, QStringLiteral("6221234567890")});
        openForm();
        ui.search();
        tp->previewPdf = out.filePath("long.pdf");
        ui.press("ownerButton1");
        QCOMPARE(tp->previews, 1);

        const QString text = pdfText(tp->previewPdf);
        // The ellipsis is looked for as three full stops, the form it has after folding. Exactly
        // one means that only the name was cut.
        QCOMPARE(text.count(QStringLiteral("...")), 1);
        // The lookarounds reject a neighbouring digit, separator or capital letter, so the
        // quantity must be neither part of a longer number nor run together with the name's Latin
        // text.
        QVERIFY2(QRegularExpression(QStringLiteral("(?<![\\d.,A-Z])12345(?![\\d.,A-Z])")).match(text).hasMatch(), qPrintable(text));
        const QList<PdfWord> words = pdfWords(tp->previewPdf);
        const auto quantity = std::find_if(words.begin(), words.end(), [](const PdfWord& w) { return w.text == u"12345"; });
        // Guards the dereferences below, which take the quantity's box as the reference for both
        // the column edge and the row.
        QVERIFY(quantity != words.end());
        // The name's column begins where the quantity's, whose figure is set to its right edge, ends.
        const reports::Layout layout = InventoryLayout();
        // Layout widths are divided by 20 to get the points used by the word boxes, so a width of
        // 2000 would span 100 points.
        const double from = quantity->box.right(), to = from + layout.control(QStringLiteral("Text5")).rect.width() / 20.0;
        QList<double> lines;
        int arabic = 0;
        for (const PdfWord& w : words) {
            // Keeps words that are pieces of the name and lie within 10 points vertically of the
            // quantity, dropping the same words elsewhere on the page. A trailing "..." is chopped
            // first, since the full name does not contain it; a lone "..." becomes empty, which
            // every string contains, so it is still checked.
            if (!name.contains(w.text.chopped(w.text.endsWith(QStringLiteral("...")) ? 3 : 0)) ||
                std::abs(w.box.center().y() - quantity->box.center().y()) > 10)
                continue;
            // Half a point of tolerance on each side absorbs rounding in the measured boxes.
            QVERIFY2(w.box.left() >= from - 0.5 && w.box.right() <= to + 0.5,
                     qPrintable(QStringLiteral("%1 at %2 to %3 pt, the column %4 to %5").arg(w.text).arg(w.box.left()).arg(w.box.right()).arg(from).arg(to)));
            // Measured where the report's family drew the word (its Arabic).
            const double points = printedPoints(w, QFont(reports::defaultFontFamily()));
            // A result of 0 is passed over as not measured. Otherwise 5.95 allows a little
            // measuring error below the 6-point minimum.
            QVERIFY2(points == 0 || points >= 5.95, qPrintable(QStringLiteral("%1 at %2 pt").arg(w.text).arg(points)));
            arabic += points > 0;
            // Word centres less than 2 points apart count as one line, so the list ends up with
            // one entry for each printed line of the name.
            if (std::none_of(lines.begin(), lines.end(), [&](double y) { return std::abs(y - w.box.center().y()) < 2; }))
                lines << w.box.center().y();
        }
        QCOMPARE(lines.size(), 2);
        // Without at least one measured word the size check above would have passed without
        // testing anything.
        QVERIFY(arabic > 0);
    }

    // The largest prices print whole in their columns at the columns' own size, beside the barcode;
    // the price totals too.
    void largestPricesPrintWhole() {
        // The first row holds the headings and the others hold text as the grid would show it. The
        // report is built directly from this, without the form or a search.
        const reports::GridText list{
            {QStringLiteral("الصنف"), QStringLiteral("الكمية"), QStringLiteral("سعر الشراء"), QStringLiteral("سعر البيع"),
             QStringLiteral("الباركود")},
            {kPrinter, QStringLiteral("1"), QStringLiteral("9,999,999.99"), QStringLiteral("9,999,999.99"),
             QStringLiteral("6221234567890")},
            {QStringLiteral("Mouse"), QStringLiteral("1"), QStringLiteral("9,999,999.99"), QStringLiteral("9,999,999.99"),
             QStringLiteral("0000001")}};
        // Each entry pairs a control with the text expected in it. The prices keep the leading
        // space of their format, while the totals have no separators: 2 × 9,999,999.99 =
        // 19999999.98.
        const QStringList boxes{"Text3= 9,999,999.99", "Text2= 9,999,999.99", "Text1=6221234567890",
                                "Label25=19999999.98", "Label27=19999999.98"};
        const reports::Layout layout = InventoryLayout();
        // One helper looks for text that is cut, the other for text drawn smaller to fit. The
        // joined list must be empty, so shrinking a price is no way to pass.
        const QStringList cut = amountsCut(layout, InventoryReport(list, {"2", "19,999,999.98", "19,999,999.98"}), boxes) +
                                amountsDrawnSmaller(layout, boxes);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    }

    // A total beyond the currency range prints as the list shows it, not as 0 or a wrapped number.
    void printedTotalBeyondTheCurrencySaysSo() {
        // Each price fits the currency range, whose limit is about 922,337,203,685,477, but the
        // sum of 1,000,000,000,000,000 does not. Only the total can therefore go out of range.
        addItem({QStringLiteral("Server A"), printers, 0, 1.0, 5e14, 2.0, QStringLiteral("1")});
        addItem({QStringLiteral("Server B"), printers, 0, 1.0, 5e14, 2.0, QStringLiteral("2")});
        openForm();
        ui.search();
        QCOMPARE(ui.text("TBlbl"), OutOfRangeText());
        tp->previewPdf = out.filePath("inventory.pdf");
        ui.press("ownerButton1");
        QCOMPARE(tp->previews, 1);
        const QString text = pdfText(tp->previewPdf);
        QVERIFY2(QRegularExpression(folded(OutOfRangeText() + QStringLiteral("\\s+اجمالي سعر الشراء :"))).match(text).hasMatch(),
                 qPrintable(text));
        // These are the leading digits of the currency limit, so a total clamped to the largest
        // value is caught as well.
        QVERIFY(!text.contains(QStringLiteral("922337203685477")));
    }

    // A list that is not loaded prints nothing and copies nothing, and opens no export panel.
    void nothingWhileTheListIsNotLoaded_data() {
        QTest::addColumn<bool>("searched");
        QTest::newRow("never searched") << false;
        QTest::newRow("search found nothing") << true;
    }
    void nothingWhileTheListIsNotLoaded() {
        QFETCH(bool, searched);
        addExportItems();
        // This row must still be there at the end, which shows that a refused print does not even
        // empty the scratch table.
        db().exec("INSERT INTO Products_RPT (Product) VALUES ('from an earlier print')");
        openForm();
        if (searched) {
            ui.type("SearchValuetxt", "zz");
            ui.search();
        }
        // The disabled grid is the visible sign that no list is loaded, both before a search and
        // after one without results.
        QVERIFY(!ui.grid()->isEnabled());
        ui.press("ownerButton1");
        ui.press("ownerButton8");
        ui.form->exportPanel()->toggle();
        QCOMPARE(tp->previews, 0);
        QVERIFY(tp->openedUrls.isEmpty());
        QVERIFY(tp->messages.isEmpty());
        QVERIFY(ui.w<QGroupBox>("ExportFrm")->isHidden());
        QCOMPARE(db().scalar("SELECT Product FROM Products_RPT").toString(), QStringLiteral("from an earlier print"));
    }

    void printWithoutCompanyRowIsReported() {
        addExportItems();
        // Removes the row that init filled in. Printing then has to stop with one critical message
        // before any preview appears.
        db().exec("DELETE FROM Setup");
        openForm();
        ui.search();
        ui.press("ownerButton1");
        QCOMPARE(tp->previews, 0);
        QCOMPARE(tp->messages.size(), 1);
        QCOMPARE(tp->last().icon, MsgIcon::Critical);
        QCOMPARE(tp->last().title, QStringLiteral("Tirvana - Tirvex"));
    }

    void spreadsheetCopyOfTheList() {
        addExportItems();
        openForm();
        ui.search();
        ui.press("ownerButton8");
        QCOMPARE(tp->openedUrls.size(), 1);
        const QString workbook = tp->openedUrls[0].toLocalFile();
        QVERIFY(workbook.endsWith(".xlsx"));
        // An xlsx workbook is a zip archive whose shared text cells are in this entry. Finding the
        // barcode there also shows that it was written as text, not as a number.
        const QString strings = QString::fromUtf8(runTool("unzip", {"-p", workbook, "xl/sharedStrings.xml"}).out);
        // The workbook lies outside the test's own folders, and a failing QVERIFY leaves the
        // function at once, so the file is removed before the checks.
        QFile::remove(workbook);
        QVERIFY(strings.contains(QStringLiteral("الباركــــــود")));
        QVERIFY(strings.contains(kPrinter));
        QVERIFY(strings.contains("6221234567890"));
    }

    // ---- the hidden export panel ---------------------------------------------------------------

    void exportPanelFilesToTheByte() {
        addExportItems();
        openForm();
        QVERIFY(ui.button("ownerButton3")->isHidden());
        QVERIFY(ui.w<QGroupBox>("ExportFrm")->isHidden());
        ui.search();

        const QString xml = out.filePath("Store_Data.xml");
        const QString html = out.filePath("Store_Data.html");
        // The paths answer the save dialogs in order, so the XML export has to run first.
        tp->chosenPaths = {xml, html};
        // What the hidden opener would do: the frame shows while the list is loaded.
        ui.form->exportPanel()->toggle();
        QVERIFY(!ui.w<QGroupBox>("ExportFrm")->isHidden());
        ui.press("ownerButton4");
        // An export hides the panel again, which is why it is toggled a second time before the
        // HTML button is pressed.
        QVERIFY(ui.w<QGroupBox>("ExportFrm")->isHidden());
        ui.form->exportPanel()->toggle();
        ui.press("ownerButton5");
        QVERIFY(ui.w<QGroupBox>("ExportFrm")->isHidden());

        QVERIFY2(tp->messages.isEmpty(), qPrintable(tp->texts().join('\n')));
        QCOMPARE(tp->dialogs.size(), 2);
        QCOMPARE(tp->dialogs[0].title, QStringLiteral("Save XML File"));
        QCOMPARE(tp->dialogs[0].proposedName, QStringLiteral("Store_Data.xml"));
        QCOMPARE(tp->dialogs[1].title, QStringLiteral("Save HTML File"));
        QCOMPARE(tp->dialogs[1].proposedName, QStringLiteral("Store_Data.html"));
        QCOMPARE(readFile(xml), golden("catalogue", "Store_Data.xml"));
        QCOMPARE(readFile(html), golden("catalogue", "Store_Data.html"));
        // Comparing with the golden file proves only that the bytes are unchanged; xmllint
        // separately proves that the XML is well formed.
        const ToolRun lint = runTool("xmllint", {"--noout", xml});
        QVERIFY2(lint.exitCode == 0, lint.err.constData());
        // The table keeps the name unescaped, so escaping belongs to the files alone. The empty
        // Group must be '' because NULL would not match the comparison.
        QCOMPARE(count("SELECT COUNT(*) FROM Products_XML WHERE Product = ? AND \"Group\" = ''", {kCable}), 1);
    }

    // ---- the barcode print file ----------------------------------------------------------------

    void barcodeFileRefusedToNonAdministrators() {
        addExportItems();
        oldProbarRows();
        const QByteArray before = readFile(probar());
        // An empty list of refusals grants every right, so the refusal below cannot come from a
        // missing right in that row.
        session().CurrentStaffId = addStaffWithout({});
        openForm();
        ui.search();
        ui.press("ExprtDataBut");
        QCOMPARE(tp->messages.size(), 1);
        QCOMPARE(tp->last().text, QStringLiteral("عفواً ليس لديك صلاحية"));
        QCOMPARE(tp->last().title, QStringLiteral("Vudodod Ezo"));
        QCOMPARE(tp->last().icon, MsgIcon::Critical);
        QCOMPARE(readFile(probar()), before);
    }

    void barcodeFileHoldsTheRowsOnScreen_data() {
        QTest::addColumn<QString>("search");  // empty: no search, the grid as its reset leaves it
        QTest::addColumn<QJsonArray>("expected");
        QTest::newRow("three of a larger catalogue")
            << "Lamp"
            << QJsonArray{probarRow("Lamp 1", 1250, 1999.5, "111", kCompany), probarRow("Lamp 2", 0, 0, "", kCompany),
                          probarRow("Lamp 3", -4, 7, "333", kCompany)};
        // Products exist but no search was made, so the reset grid's single blank row is exported
        // with zeros and the company name.
        QTest::newRow("list never loaded") << "" << QJsonArray{probarRow("", 0, 0, "", kCompany)};
    }
    void barcodeFileHoldsTheRowsOnScreen() {
        QFETCH(QString, search);
        QFETCH(QJsonArray, expected);
        addExportItems();
        // A stock stored with its thousands separator, and a product without stock or price.
        addItem({QStringLiteral("Lamp 1"), printers, 0, QStringLiteral("1,250"), 1.0, 1999.5, QStringLiteral("111")});
        // The invalid QVariant values bind as NULL. Both stock and price are expected as the
        // number 0 in the print file, and the barcode as an empty string.
        addItem({QStringLiteral("Lamp 2"), printers, 0, QVariant(), 1.0, QVariant(), QString()});
        addItem({QStringLiteral("Lamp 3"), printers, 0, -4.0, 1.0, 7.0, QStringLiteral("333")});
        oldProbarRows();
        openForm();
        if (!search.isEmpty()) {
            ui.type("SearchValuetxt", search);
            ui.search();
            // The catalogue holds six products here, so three rows prove that the search narrowed
            // the list and that the export follows the grid rather than the table.
            QCOMPARE(ui.gridRows(), 3);
        }
        ui.press("ExprtDataBut");
        QCOMPARE(tp->messages.size(), 1);
        QCOMPARE(tp->last().text, QStringLiteral("Export data completed successfully"));
        QCOMPARE(tp->last().title, QStringLiteral("Export data"));
        QCOMPARE(tp->last().icon, MsgIcon::Information);
        QCOMPARE(probarRows(probar()), expected);
        // One plain file for the outside program: no key, no log beside it.
        QVERIFY(readFile(probar()).startsWith("SQLite format 3"));
        QVERIFY(!QFile::exists(probar() + "-wal"));
        // Write-ahead mode is recorded in the database file itself, so a separate program would
        // report "wal" here if the file had been left in it.
        QCOMPARE(runTool("sqlite3", {probar(), "PRAGMA journal_mode"}).out.trimmed(), QByteArray("delete"));
    }

    // Unlike the never-loaded case with products present, a catalogue without products writes no
    // blank row, shows no message and leaves the old rows.
    void emptyCatalogueKeepsTheOldRows() {
        oldProbarRows();
        openForm();
        ui.press("ExprtDataBut");
        QVERIFY(tp->messages.isEmpty());
        QCOMPARE(probarRows(probar()), oldRows());
    }

    // Every failure is reported and leaves the file as it was: never a half file, never a new one.
    void barcodeFileFailures_data() {
        QTest::addColumn<QString>("failure");
        QTest::newRow("file missing") << "missing";
        QTest::newRow("file without the table") << "no table";
        QTest::newRow("not a database") << "foreign";
        QTest::newRow("no company row") << "no setup";
        QTest::newRow("a row fails midway") << "midway";
    }
    void barcodeFileFailures() {
        QFETCH(QString, failure);
        addExportItems();
        oldProbarRows();
        if (failure == "missing") {
            QVERIFY(QFile::remove(probar()));
        } else if (failure == "no table") {
            // The replacement table keeps the file a valid database, so the failure comes from the
            // absent Products table and not from opening the file.
            probarExec(probar(), "DROP TABLE Products; CREATE TABLE Labels (Product TEXT)");
        } else if (failure == "foreign") {
            // The QFile closes at the end of this branch, which flushes the bytes before they are
            // read into before.
            QFile f(probar());
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray("Standard Jet DB").append(2000, '\x01'));
        } else if (failure == "no setup") {
            db().exec("DELETE FROM Setup");
        } else {
            // The rows go in by name, so the cable is inserted before Mouse fails. ABORT undoes
            // only the failing statement; getting the old rows back needs the whole replacement to
            // be rolled back as one transaction.
            probarExec(probar(), "CREATE TRIGGER full BEFORE INSERT ON Products WHEN NEW.Product = 'Mouse' "
                                 "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
        }
        const QByteArray before = readFile(probar());
        openForm();
        ui.search();
        ui.press("ExprtDataBut");

        QCOMPARE(tp->messages.size(), 1);
        QCOMPARE(tp->last().icon, MsgIcon::Critical);
        QCOMPARE(tp->last().title, QStringLiteral("Tirvana - Tirvex"));
        QVERIFY(!tp->last().text.isEmpty());
        if (failure == "missing") {
            QVERIFY(!QFile::exists(probar()));
        } else if (failure == "no table") {
            // Labels must be the only entry, so the failed export may not have created a Products
            // table of its own.
            QCOMPARE(runTool("sqlite3", {probar(), "SELECT name FROM sqlite_master"}).out.trimmed(), QByteArray("Labels"));
        } else if (failure == "foreign") {
            // sqlite3 cannot query this file, so its bytes are compared instead of its rows.
            QCOMPARE(readFile(probar()), before);
        } else {
            QCOMPARE(probarRows(probar()), oldRows());
        }
        // A rollback journal left beside the file would mean that a transaction was never
        // finished.
        QVERIFY(!QFile::exists(probar() + "-journal"));
    }
};

QTEST_MAIN(TestCatalogueOutput)
#include "test_catalogue_output.moc"
