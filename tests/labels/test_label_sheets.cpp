/*
 * Tests label printing from stored settings to the finished PDF. Each test presets the designer's
 * choices, opens the sheet window or runs the print command by name, then reads the resulting PDF
 * back as page counts, text and Code 39 symbols. The stored settings, the session flag and the
 * shared label printer outlive a single test, so init() resets them before each one. Presets must
 * be stored before the forms load, because the forms pick them up from there. Two tests skip the
 * printing and check the sheet arithmetic directly, in twips and pixels.
 */
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "LabelReading.h"
#include "PrintedAmounts.h"
#include "TestFolder.h"
#include "TestForms.h"
#include "TestPlatform.h"
#include "Tools.h"
#include "database/Database.h"
#include "core/Session.h"
#include "core/UserSettings.h"
#include "labels/Form1.h"
#include "labels/LabelForms.h"
#include "purchases/ReceivedLabels.h"
#include "labels/LabelSheet.h"
#include "labels/frmPrint.h"
#include "mainwindow/Commands.h"
#include "reports/Layout.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

// The settings owner that SaveSetting, GetSetting and the direct QSettings calls share. init()
// clears the store under this name, so a preset written under another name would leak from one
// test to the next.
const QString kApp = QStringLiteral("VerorevIvovivi2");
// Letter paper in twips, 1440 to the inch: 8.5 x 1440 = 12240 and 11 x 1440 = 15840.
const QSizeF kLetter(12240, 15840);

void preset(const char* key, const QString& value) { SaveSetting(kApp, QStringLiteral("Form1"), QString::fromLatin1(key), value); }

// Zero-padded to three digits, so numbered(1, 3) is 001, 002, 003 and sorting as text is sorting
// by number. A from above to gives an empty list.
QStringList numbered(int from, int to) {
    QStringList list;
    for (int i = from; i <= to; ++i) list << QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
    return list;
}

// Both lists run left, right, top, bottom and need four entries, as they are indexed without a
// length check. The values stay text because the geometry code parses what was typed into the
// boxes.
SheetBoxes boxes(bool inches, const QString& w, const QString& h, QStringList label, QStringList page) {
    SheetBoxes b;
    b.inches = inches;
    b.labelWidth = w;
    b.labelHeight = h;
    b.labelLeft = label[0];
    b.labelRight = label[1];
    b.labelTop = label[2];
    b.labelBottom = label[3];
    b.pageLeft = page[0];
    b.pageRight = page[1];
    b.pageTop = page[2];
    b.pageBottom = page[3];
    return b;
}

// What each reader finds in each cell of a page, cell by cell: zbar takes identical symbols of one
// picture for one.
struct CellReads {
    // One entry per cell, row by row from the top left. A cell where nothing was read still adds
    // an entry, so the list length is always columns x rows and a missed label shows as a
    // mismatch.
    QStringList zbar, zxing;
};
// The cells are cut from the page's top left corner with no offset, so this suits sheets without
// left or top page margins. The cell size is in pixels at the resolution the page was rasterised
// at.
CellReads readCells(const QImage& page, const QSize& cell, int columns, int rows) {
    CellReads reads;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const QImage one = page.copy(c * cell.width(), r * cell.height(), cell.width(), cell.height());
            // Joining with a bar keeps two symbols in one cell visible: the entry becomes "A|A"
            // and no longer equals the single expected text.
            reads.zbar << zbarCode39(one).join(u'|');
            reads.zxing << zxingCode39(one).join(u'|');
        }
    return reads;
}

}  // namespace

// Makes the type known to QMetaType so that a data column can carry it through addColumn and
// QFETCH. The macro belongs at global scope, hence its place after the namespace closes.
Q_DECLARE_METATYPE(tirvex::SheetBoxes)

class LabelSheetsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    // Owns the platform that tp points to. cleanup() destroys it, so tp is valid only from init()
    // to cleanup().
    std::unique_ptr<ScopedTestPlatform> platform;
    // The folder handed to the platform as printFolder. It is left in place by cleanup() and
    // replaced by the next init().
    std::unique_ptr<QTemporaryDir> out;
    TestPlatform* tp = nullptr;

    // The designer with the stored choices, and its sheet window opened by code (no wait).
    frmPrint& openSheet() {
        // Presets have to be in place before this, since the designer loads with the stored
        // choices. The flag is set before the menu call because it decides how the sheet opens;
        // init() puts it back to false for the next test.
        forms().show(&forms().form<Form1>(), ShowMode::Window);
        session().AutoLabelPrint = true;
        forms().form<Form1>().mnuPrint_Click();
        frmPrint* sheet = forms().loaded<frmPrint>();
        // The function returns a reference, so there is nothing to hand back without a window;
        // qFatal ends the whole run here.
        if (!sheet) qFatal("no sheet window");
        return *sheet;
    }
    // Moves the choice from the fixed text, option1, to the sequence, option2. Start and end are
    // stored as text, so their leading zeros survive: "001" is not the same start as "1".
    void storeSequence(const QString& start, const QString& end) {
        preset("option1", QStringLiteral("0"));
        preset("option2", QStringLiteral("1"));
        preset("text2", start);
        preset("text3", end);
    }
    // The unit shown is inches but the size is passed in twips: 2880 x 1440 is a label of 2 x 1
    // inches. A "mesure" of 0 stands for centimetres, as the title test below uses it.
    void storeInches(int widthTwips, int heightTwips) {
        preset("mesure", QStringLiteral("1"));
        preset("bcxw", QString::number(widthTwips));
        preset("bcxh", QString::number(heightTwips));
    }
    // Sets no option, because with cleared settings the designer prints its fixed text.
    void storeFixed(const QString& text) { preset("Caption", text); }

private slots:
    // Runs once, before any test asks forms() for the designer or the sheet by type.
    void initTestCase() { registerLabelForms(); }

    // The order matters: clearing the settings comes before storeInches(), which would otherwise
    // be wiped, and the platform exists before its print folder is set. Letter paper and a 2 x 1
    // inch label give the 4 x 11 = 44 labels a page that many tests count on.
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        out = std::make_unique<QTemporaryDir>();
        tp->printFolder = out->path();
        QSettings(kApp, QStringLiteral("Tirvex")).clear();
        ResetLabelTexts();
        session().AutoLabelPrint = false;
        LabelPrinter().setPageSize(QPageSize(QPageSize::Letter));
        storeInches(2880, 1440);
    }
    // Forms go first, while the platform and the folder they were opened with still exist; those
    // two then go in the reverse of their order in init().
    void cleanup() {
        unloadAllForms();
        platform.reset();
        folder.reset();
    }

    // Columns and rows are the paper less the page margins, divided by the cell and rounded down.
    // For the first row, 12240 / 2880 = 4.25 gives 4 and 15840 / 1440 gives exactly 11.
    void gridOnLetter_data() {
        QTest::addColumn<SheetBoxes>("typed");
        QTest::addColumn<double>("cw");
        QTest::addColumn<double>("ch");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        const QStringList none{"0", "0", "0", "0"};
        QTest::newRow("inches 2 x 1, no margins") << boxes(true, "2", "1", none, none) << 2880.0 << 1440.0 << 4 << 11;
        // Label margins widen the cell: 2880 + 360 + 360 = 3600 twips, and 12240 / 3600 = 3.4
        // leaves 3 columns.
        QTest::newRow("label left and right 0.25")
            << boxes(true, "2", "1", {"0.25", "0.25", "0", "0"}, none) << 3600.0 << 1440.0 << 3 << 11;
        // A centimetre counts as 567 twips, so 5 x 567 = 2835 and 2.5 x 567 = 1417.5. The height
        // is not a whole number, so the cell sizes must stay floating point.
        QTest::newRow("cm 5 x 2.5") << boxes(false, "5", "2.5", none, none) << 2835.0 << 1417.5 << 4 << 11;
        // Page margins shrink the paper and label margins grow the cell: (12240 - 1440) / 2880 =
        // 3.75 gives 3 columns, and (15840 - 1440) / 1800 = 8 rows exactly.
        QTest::newRow("page 0.5 each side, label top and bottom 0.125")
            << boxes(true, "2", "1", {"0", "0", "0.125", "0.125"}, {"0.5", "0.5", "0.5", "0.5"}) << 2880.0 << 1800.0
            << 3 << 8;
        // (12240 - 14400) / 2880 = -0.75 has to round down to -1; cutting off the fraction would
        // give 0. Code that uses the column count must therefore expect values below zero.
        QTest::newRow("page margins wider than the paper")
            << boxes(true, "2", "1", none, {"5", "5", "0", "0"}) << 2880.0 << 1440.0 << -1 << 11;
    }
    void gridOnLetter() {
        QFETCH(SheetBoxes, typed);
        QFETCH(double, cw);
        QFETCH(double, ch);
        QFETCH(int, columns);
        QFETCH(int, rows);
        const SheetGeometry g = sheetGeometry(typed, kLetter);
        QCOMPARE(g.CW, cw);
        QCOMPARE(g.CH, ch);
        QCOMPARE(g.NC, columns);
        QCOMPARE(g.NR, rows);
    }

    void labelsLandOnWholePixels() {
        const QStringList label{"0", "0", "0.125", "0.125"}, page{"0.5", "0.5", "0.5", "0.5"};
        SheetGeometry g = sheetGeometry(boxes(true, "2", "1", label, page), kLetter);
        // Row 1, column 2, at 2.4 twips a pixel, which is 600 dpi. x is (720 + 2 x 2880) / 2.4 =
        // 2700 and y is (720 + 1 x 1800) / 2.4 = 1050. The step down is the whole 1800 twip cell,
        // while the height is the bare label, 1440 / 2.4 = 600.
        QCOMPARE(g.labelRect(1, 2, 2.4, 2.4), QRect(2700, 1050, 1200, 600));
        // Halves go to the even neighbour: 2.5 to 2, 3.5 to 4.
        g.pageLeft = 6;
        QCOMPARE(g.labelRect(0, 0, 2.4, 2.4).x(), 2);
        g.pageLeft = 8.4;
        QCOMPARE(g.labelRect(0, 0, 2.4, 2.4).x(), 4);
        double v = 0;
        QVERIFY(!readSheetNumber(QString(), v));
        QVERIFY(!readSheetNumber(QStringLiteral("abc"), v));
        // Arabic-Indic digits with the Arabic decimal separator count as a number, since they can
        // be typed into the boxes. Empty text and letters are refused through the return value.
        QVERIFY(readSheetNumber(QStringLiteral("٠٫٢٥"), v));
        QCOMPARE(v, 0.25);
    }

    void sequencePrintsUntilItEnds_data() {
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QStringList>("lastPage");
        // A page holds 44 labels, so the third page starts at 2 x 44 + 1 = 89.
        QTest::newRow("100 labels: 44, 44 and 12") << "100" << 3 << numbered(89, 100);
        // 88 is exactly two full pages. It catches a page break made after the last cell before
        // checking that a label is left.
        QTest::newRow("ends in the last cell: no empty page") << "088" << 2 << numbered(45, 88);
    }
    void sequencePrintsUntilItEnds() {
        QFETCH(QString, end);
        QFETCH(int, pages);
        QFETCH(QStringList, lastPage);
        storeSequence(QStringLiteral("001"), end);
        frmPrint& sheet = openSheet();
        QTest::mouseClick(sheet.OKButton, Qt::LeftButton);
        // Checked before the job is looked at, so that a refusal fails with the message's own
        // words.
        QVERIFY2(tp->messages.isEmpty(), qPrintable(tp->last().text));
        QVERIFY(!forms().loaded<frmPrint>());
        // All pages belong to one print job; a job per page would show up here.
        QCOMPARE(tp->printJobs.size(), 1);
        const QString pdf = tp->printJobs.first();
        QCOMPARE(pdfPages(pdf), pages);
        const QList<QImage> images = rasterPages(pdf, 200);
        QCOMPARE(images.size(), pages);
        QCOMPARE(zbarCode39(images.last()), lastPage);
        // The designer's drawer still has its 10 point text after the job. The refusal and
        // no-printer tests ask the same, so every way out of printing has to leave this size in
        // place.
        QCOMPARE(forms().form<Form1>().BarcodeX1.fontSize, 10.0);
    }

    // Every label of a full sheet reads back to its text, with both readers.
    void everyLabelOfASheetScans() {
        storeSequence(QStringLiteral("001"), QStringLiteral("044"));
        frmPrint& sheet = openSheet();
        // Return pressed on the window must print just as a click on OK does.
        QTest::keyClick(&sheet, Qt::Key_Return);
        QVERIFY2(tp->messages.isEmpty(), qPrintable(tp->last().text));
        const QList<QImage> pages = rasterPages(tp->printJobs.first(), 300);
        QCOMPARE(pages.size(), 1);
        QCOMPARE(zbarCode39(pages.first()), numbered(1, 44));
        // ZXing reads one cell at a time: 2 x 1 inches, 600 x 300 pixels at 300 dpi.
        QStringList read;
        for (int r = 0; r < 11; ++r)
            for (int c = 0; c < 4; ++c) read << zxingCode39(pages.first().copy(c * 600, r * 300, 600, 300));
        // Sorted, so the test does not depend on the order in which the sheet fills its cells.
        read.sort();
        QCOMPARE(read, numbered(1, 44));
    }

    void turnedLabelsScan_data() {
        QTest::addColumn<QString>("degrees");
        QTest::addColumn<int>("widthTwips");
        QTest::addColumn<int>("heightTwips");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        // The quarter turns use an upright label, so the bars still run along its 2 inch side.
        // 12240 / 1440 = 8.5 gives 8 columns and 15840 / 2880 = 5.5 gives 5 rows.
        QTest::newRow("90") << "90" << 1440 << 2880 << 8 << 5;
        QTest::newRow("180") << "180" << 2880 << 1440 << 4 << 11;
        QTest::newRow("270") << "270" << 1440 << 2880 << 8 << 5;
    }
    void turnedLabelsScan() {
        QFETCH(QString, degrees);
        QFETCH(int, widthTwips);
        QFETCH(int, heightTwips);
        QFETCH(int, columns);
        QFETCH(int, rows);
        storeInches(widthTwips, heightTwips);
        preset("Orientation", degrees);
        storeFixed(QStringLiteral("ROT") + degrees);
        frmPrint& sheet = openSheet();
        QVERIFY(sheet.OKButton_Click());
        const QList<QImage> pages = rasterPages(tp->printJobs.first(), 300);
        QCOMPARE(pages.size(), 1);  // the fixed text fills one page
        // The integer division comes first, which is exact only for whole inches: 2880 / 1440 *
        // 300 = 600. A 1.5 inch label would come out as 300 instead of 450; the tests that use
        // that width multiply first.
        const CellReads reads = readCells(pages.first(), QSize(widthTwips / 1440 * 300, heightTwips / 1440 * 300),
                                          columns, rows);
        QCOMPARE(reads.zbar, QStringList(columns * rows, QStringLiteral("ROT") + degrees));
        QCOMPARE(reads.zxing, QStringList(columns * rows, QStringLiteral("ROT") + degrees));
    }

    // The encoded text under the bars is the drawer's option; the bars read the same either way.
    void encodedTextUnderTheBars_data() {
        QTest::addColumn<QString>("hasText");
        QTest::addColumn<bool>("shown");
        QTest::newRow("shown") << "1" << true;
        QTest::newRow("hidden") << "0" << false;
    }
    void encodedTextUnderTheBars() {
        QFETCH(QString, hasText);
        QFETCH(bool, shown);
        preset("hasText", hasText);
        storeFixed(QStringLiteral("TXT-9"));
        QVERIFY(openSheet().OKButton_Click());
        const QString pdf = tp->printJobs.first();
        // One text under each of the 44 labels, or none at all. Bars are drawn, not written as
        // text, so they add nothing to the count.
        QCOMPARE(pdfText(pdf).count(QStringLiteral("TXT-9")), shown ? 44 : 0);
        // Two cells are enough, as the fixed text is the same on the whole sheet. At 200 dpi a 2 x
        // 1 inch cell is 400 x 200 pixels.
        const CellReads reads = readCells(rasterPages(pdf, 200).first(), QSize(400, 200), 1, 2);
        QCOMPARE(reads.zbar, QStringList(2, QStringLiteral("TXT-9")));
        QCOMPARE(reads.zxing, QStringList(2, QStringLiteral("TXT-9")));
    }

    // A label file with titles: a barcode line, then its title line; an empty line ends the job.
    void labelFileWithTitles() {
        QTemporaryDir dir;
        const QString list = dir.filePath(QStringLiteral("labels.txt"));
        QFile file(list);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The empty line stands where the third barcode is due, so 333 and Cut after it must not
        // print. The lines end in CR LF, and neither character may end up in a barcode.
        file.write("111\r\nPen\r\n222\r\nInk\r\n\r\n333\r\nCut\r\n");
        file.close();
        preset("option1", QStringLiteral("0"));
        preset("option3", QStringLiteral("1"));
        preset("text4", list);
        // Turns the titles on, which makes the file read as pairs of lines rather than one barcode
        // a line.
        preset("Check3", QStringLiteral("1"));
        QVERIFY(openSheet().OKButton_Click());
        const QString pdf = tp->printJobs.first();
        QCOMPARE(pdfPages(pdf), 1);
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("Pen")) && text.contains(QStringLiteral("Ink")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("Cut")), qPrintable(text));
        QCOMPARE(zbarCode39(rasterPages(pdf, 200).first()), (QStringList{"111", "222"}));
    }

    void refusedBeforeTheJob_data() {
        QTest::addColumn<QString>("fixedText");  // empty: a sequence 1 to 5
        QTest::addColumn<QString>("box");        // the box typed into
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("named");      // the message names it
        QTest::newRow("a letter Code 39 lacks") << "é1" << "" << "" << "é1";
        // Each of the 36 characters exists in Code 39, so only the length can be the reason for
        // the refusal.
        QTest::newRow("too long for the label") << "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ" << "" << ""
                                                << "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        // Ten inches of margin is more than the 8.5 inch width of the paper, so not one column is
        // left.
        QTest::newRow("no label fits the page") << "" << "Text6" << "10" << "";
        QTest::newRow("an empty margin box") << "" << "Text1" << "" << "Left:";
        QTest::newRow("letters in a margin box") << "" << "Text8" << "abc" << "Top:";
        QTest::newRow("a label of no width") << "" << "designerWidth" << "0" << "";
    }
    void refusedBeforeTheJob() {
        QFETCH(QString, fixedText);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, named);
        if (fixedText.isEmpty()) storeSequence(QStringLiteral("1"), QStringLiteral("5"));
        else storeFixed(fixedText);
        frmPrint& sheet = openSheet();
        // "designerWidth" is no box of the sheet but a mark for the designer's own width box. It
        // changes after the sheet has opened, so OK has to take the label size afresh instead of
        // using one kept from opening.
        if (box == u"designerWidth") forms().form<Form1>().Text5->setText(typed);
        else if (!box.isEmpty()) sheet.findChild<QLineEdit*>(box)->setText(typed);
        QTest::mouseClick(sheet.OKButton, Qt::LeftButton);
        QCOMPARE(tp->messages.size(), 1);
        QCOMPARE(tp->last().title, QStringLiteral("Printing error!"));
        QVERIFY2(tp->last().text.contains(named), qPrintable(tp->last().text));
        // The sheet stays open after a refusal, with the typed values still there to correct.
        QVERIFY(forms().loaded<frmPrint>());
        // A listed job is no failure in itself; what must not exist is its file on disk.
        for (const QString& job : tp->printJobs) QVERIFY2(!QFile::exists(job), qPrintable(job));
        QCOMPARE(forms().form<Form1>().BarcodeX1.fontSize, 10.0);
    }

    // With no printer a run of prints by code says so once, in Arabic, and tries no further label.
    void noPrinterStopsTheRun_data() {
        QTest::addColumn<bool>("purchase");  // the purchase's jobs, else the designer's count button
        QTest::newRow("a purchase of three labels") << true;
        QTest::newRow("the count button for three runs") << false;
    }
    void noPrinterStopsTheRun() {
        QFETCH(bool, purchase);
        // Set before either path starts, so the very first label already meets the missing
        // printer.
        tp->printerMissing = true;
        if (purchase) {
            const QVariant jobs = LabelJobsArgument({{"PUR-1", "a 1.00"}, {"PUR-2", "b 2.00"}, {"PUR-3", "c 3.00"}});
            QVERIFY(runNamedCommand(kLabelPrintCommand, jobs));
        } else {
            storeFixed(QStringLiteral("FIX-1"));
            Form1& designer = forms().form<Form1>();
            forms().show(&designer, ShowMode::Window);
            designer.PQBtxt->setText(QStringLiteral("3"));
            QTest::mouseClick(designer.ownerButton24, Qt::LeftButton);
        }
        QCOMPARE(tp->messages.size(), 1);
        QCOMPARE(tp->last().title, QStringLiteral("Printing error!"));
        QCOMPARE(tp->last().text, QStringLiteral("تعذر فتح الطابعة، تأكد منها ثم أعد الطباعة"));
        // The failed attempt is listed as a job too. One entry shows that the run stopped at the
        // first label; three would mean it went on through the rest.
        QCOMPARE(tp->printJobs.size(), 1);
        QVERIFY(!forms().loaded<frmPrint>());
        if (!purchase) QCOMPARE(forms().form<Form1>().BarcodeX1.fontSize, 10.0);

        // A printer again: the same run prints every label.
        tp->printerMissing = false;
        tp->messages.clear();
        if (purchase) QVERIFY(runNamedCommand(kLabelPrintCommand, LabelJobsArgument({{"PUR-1", "a 1.00"}, {"PUR-2", "b 2.00"}})));
        else QTest::mouseClick(forms().form<Form1>().ownerButton24, Qt::LeftButton);
        QVERIFY2(tp->messages.isEmpty(), qPrintable(tp->last().text));
        // The list still holds the failed attempt from above: 1 + 2 purchase labels = 3, or 1 + 3
        // runs of the count button = 4.
        QCOMPARE(tp->printJobs.size(), purchase ? 3 : 4);
    }

    void marginsAreKeptAsTyped_data() {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("stored");
        QTest::newRow("Cancel forgets the edit") << true << "0";
        // The text is stored raw, without being parsed: "0.3 x" is no number and still comes back
        // as typed. Only printing refuses such text.
        QTest::newRow("the close box keeps it") << false << "0.3 x";
    }
    void marginsAreKeptAsTyped() {
        QFETCH(bool, cancel);
        QFETCH(QString, stored);
        frmPrint& sheet = openSheet();
        QCOMPARE(sheet.Text1->text(), QStringLiteral("0"));
        QCOMPARE(sheet.Text9->text(), QStringLiteral("0"));
        QVERIFY(sheet.Option4->isChecked());  // the designer's unit
        QCOMPARE(sheet.unitFactor(), 1440.0);
        QTest::mouseClick(sheet.Option5, Qt::LeftButton);
        // Twips per unit: 1440 for an inch and 567 for a centimetre, which is 1440 / 2.54 rounded.
        // Switching the unit takes effect at once, before anything is stored.
        QCOMPARE(sheet.unitFactor(), 567.0);
        sheet.Text1->setText(QStringLiteral("0.3 x"));
        if (cancel) QTest::mouseClick(sheet.CancelButton, Qt::LeftButton);
        else sheet.close();
        // Retries for a while, as the window may unload only once the event loop has run.
        QTRY_VERIFY(!forms().loaded<frmPrint>());
        QCOMPARE(GetSetting(kApp, QStringLiteral("Label margins"), QStringLiteral("Left")), stored);
        QCOMPARE(GetSetting(kApp, QStringLiteral("Page margins"), QStringLiteral("Bottom")), QStringLiteral("0"));
        // A newly opened sheet must show what was stored, which proves the reading side as well as
        // the writing side.
        QCOMPARE(openSheet().Text1->text(), stored);
    }

    void printerSetupCancelledKeepsThePrinter() {
        frmPrint& sheet = openSheet();
        // The expected text is taken from the box itself, so the check does not hang on what a
        // particular machine shows there.
        const QString shown = sheet.Text3->text();
        QTest::mouseClick(sheet.Command1, Qt::LeftButton);
        QCOMPARE(tp->printerDialogs, 1);
        QCOMPARE(sheet.Text3->text(), shown);
    }

    // A title of the longest name and the largest price prints whole in each label, drawn smaller
    // where wider than the label, as the designer and the purchase form title their labels; the bars
    // still scan.
    void titleWithTheLargestPricePrintsWhole_data() {
        QTest::addColumn<bool>("purchase");  // the purchase form's labels, else the designer's
        QTest::addColumn<bool>("inches");
        QTest::newRow("designer, 2 x 1 inches") << false << true;
        QTest::newRow("designer, 5 x 2.5 cm") << false << false;
        QTest::newRow("purchase form, 2 x 1 inches") << true << true;
    }
    void titleWithTheLargestPricePrintsWhole() {
        QFETCH(bool, purchase);
        QFETCH(bool, inches);
        const QString name = longestLabelName(), code = QStringLiteral("PUR-1");
        if (!inches) {
            // The same label in centimetres: 5 x 567 = 2835 and 2.5 x 567 = 1417.5 twips. These
            // replace the inch size from init() and must be stored before the designer loads.
            preset("mesure", QStringLiteral("0"));
            preset("bcxw", QStringLiteral("2835"));
            preset("bcxh", QStringLiteral("1417.5"));
        }
        if (purchase) {
            QVERIFY(runNamedCommand(kLabelPrintCommand, LabelJobsArgument({{code, name + u' ' + kLargestPrice}})));
        } else {
            Form1& designer = forms().form<Form1>();
            designer.openFor(code, name, kLargestPrice);
            // A font whose Arabic the PDF's text maps back to its letters.
            designer.Combo2->setCurrentText(reports::defaultFontFamily());
            // Setting a combo box from code does not emit activated(), the signal for a user's
            // choice, so the handler is called by hand.
            designer.Combo2_Click();
            QVERIFY(openSheet().OKButton_Click());
        }
        QVERIFY2(tp->messages.isEmpty(), qPrintable(tp->last().text));
        QCOMPARE(tp->printJobs.size(), 1);
        const QString pdf = tp->printJobs.first();

        // Every word of the title within its label's cell, four across a page; the price one figure.
        const double cellPoints = (inches ? 2880 : 2835) / 20.0;
        int prices = 0;
        for (const PdfWord& w : pdfWords(pdf)) {
            if (w.text == code) continue;
            const int column = int(w.box.center().x() / cellPoints);
            QVERIFY2(w.box.left() >= column * cellPoints - 0.5 && w.box.right() <= (column + 1) * cellPoints + 0.5,
                     qPrintable(QStringLiteral("%1 at %2 to %3 pt").arg(w.text).arg(w.box.left()).arg(w.box.right())));
            // Only a price that comes out as one word counts, so a price broken apart makes the
            // total fall short of the 4 x 11 = 44 labels.
            if (w.text == kLargestPrice) ++prices;
        }
        QCOMPARE(prices, 44);
        const QString text = pdfText(pdf);
        QVERIFY2(text.count(name) == 44, qPrintable(text));

        // 5 x 2.5 cm at 200 dpi is 393.7 x 196.9 pixels, rounded to 394 x 197. The rounding error
        // adds up from cell to cell, so only the first two cells are read.
        const CellReads reads = readCells(rasterPages(pdf, 200).first(), inches ? QSize(400, 200) : QSize(394, 197), 2, 1);
        QCOMPARE(reads.zbar, QStringList(2, code));
        QCOMPARE(reads.zxing, QStringList(2, code));
    }

    // A long name in a label's title prints at 6 points on two lines, cut with "…" where they
    // cannot hold it, on labels 2 and 1.5 inches wide; the bars under it still scan with both readers.
    void longTitleTakesTwoLinesAtSixPoints_data() {
        QTest::addColumn<int>("widthTwips");
        QTest::addColumn<int>("letters");
        QTest::addColumn<bool>("cut");
        // The same 100 letters fit on 2 inches and are cut on 1.5, so the rows hold the limit from
        // both sides: by length at one width and by width at one length.
        QTest::newRow("60 letters, 2 inches") << 2880 << 60 << false;
        QTest::newRow("100 letters, 2 inches") << 2880 << 100 << false;
        QTest::newRow("140 letters, 2 inches") << 2880 << 140 << true;
        QTest::newRow("100 letters, 1.5 inches") << 2160 << 100 << true;
    }
    void longTitleTakesTwoLinesAtSixPoints() {
        QFETCH(int, widthTwips);
        QFETCH(int, letters);
        QFETCH(bool, cut);
        storeInches(widthTwips, 1440);
        const QString name = longProductName(letters), code = QStringLiteral("LBL-1");
        Form1& designer = forms().form<Form1>();
        // These are the designer's boxes, the code and the title. The sheet window has a Text1 and
        // a Text9 of its own, which hold margins.
        designer.Text1->setText(code);
        designer.Text9->setText(name);
        // A font whose Arabic the PDF's text maps back to its letters.
        designer.Combo2->setCurrentText(reports::defaultFontFamily());
        designer.Combo2_Click();
        QVERIFY(openSheet().OKButton_Click());
        QVERIFY2(tp->messages.isEmpty(), qPrintable(tp->last().text));
        const QString pdf = tp->printJobs.first();

        // The title of the first label.
        const PrintedName title = printedName(pdf, QRectF(0, 0, widthTwips / 20.0, 72), QFont(reports::defaultFontFamily()), {code});
        // A twentieth of a point either way allows for rounding in the PDF. Both ends are checked,
        // so the two lines must share one size.
        QVERIFY2(title.smallest >= 5.95 && title.largest <= 6.05, qPrintable(QStringLiteral("%1 to %2 pt").arg(title.smallest).arg(title.largest)));
        QCOMPARE(title.lines, 2);
        QCOMPARE(title.ellipses, cut ? 1 : 0);
        const QString fault = nameReadFault(name, title.words, cut);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));

        // Multiplied before dividing, since 2160 / 1440 would be 1 in integers: 2160 x 300 / 1440
        // = 450 pixels.
        const CellReads reads = readCells(rasterPages(pdf, 300).first(), QSize(widthTwips * 300 / 1440, 300), 2, 2);
        QCOMPARE(reads.zbar, QStringList(4, code));
        QCOMPARE(reads.zxing, QStringList(4, code));
    }

    // A received product's label titles its long name with its price: at 1.5 inches the name is cut
    // with "…" before the price, which stays whole; at 2 inches both print whole. The bars still scan.
    void purchaseLabelKeepsItsPriceWhole_data() {
        QTest::addColumn<int>("widthTwips");
        QTest::addColumn<bool>("cut");
        QTest::newRow("1.5 inches") << 2160 << true;
        QTest::newRow("2 inches") << 2880 << false;
    }
    void purchaseLabelKeepsItsPriceWhole() {
        QFETCH(int, widthTwips);
        QFETCH(bool, cut);
        storeInches(widthTwips, 1440);
        const QString name = longProductName(82), code = QStringLiteral("LBL-82"), price = QStringLiteral("12,345.50");
        db().exec(QStringLiteral("INSERT INTO Products (Product, Selling_Value, BarCode) VALUES (?, 12345.5, ?)"), {name, code});
        // The pair is the new product's id and the quantity received. One unit must give exactly
        // one job; an empty optional fails the test on the next line.
        const std::optional<std::vector<LabelJob>> jobs = ReceivedGoodsLabels(db(), {{db().lastInsertId(), QStringLiteral("1")}});
        QVERIFY(jobs && jobs->size() == 1);
        QVERIFY(runNamedCommand(kLabelPrintCommand, LabelJobsArgument(*jobs)));
        QVERIFY2(tp->messages.isEmpty(), qPrintable(tp->last().text));
        QCOMPARE(tp->printJobs.size(), 1);
        const QString pdf = tp->printJobs.first();

        // The title of the first label: two lines at 6 points, the price whole and last.
        const QFont font(reports::defaultFontFamily());
        PrintedName title = printedName(pdf, QRectF(0, 0, widthTwips / 20.0, 72), font, {code});
        QVERIFY2(title.smallest >= 5.95, qPrintable(QString::number(title.smallest)));
        QCOMPARE(title.lines, 2);
        QCOMPARE(title.ellipses, cut ? 1 : 0);
        // Does two things at once: it proves the price is there once as a whole word, and it takes
        // it out of the list so that nameReadFault() compares the name alone.
        QVERIFY2(title.words.removeAll(price) == 1, qPrintable(title.words.join(u' ')));
        const QString fault = nameReadFault(name, title.words, cut);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));

        const CellReads reads = readCells(rasterPages(pdf, 300).first(), QSize(widthTwips * 300 / 1440, 300), 2, 2);
        QCOMPARE(reads.zbar, QStringList(4, code));
        QCOMPARE(reads.zxing, QStringList(4, code));
    }

    // The purchase form hands its labels by name: one label a unit, each printed by code.
    void purchaseLabelJobs() {
        QVERIFY(hasNamedCommand(kLabelPrintCommand));
        storeInches(2880, 1440);
        // 6.5 inches is 9360 twips, and (12240 - 9360) / 2880 = 1 column. It is written straight
        // into the store under the section and key that the sheet reads its margins from.
        QSettings(kApp, QStringLiteral("Tirvex")).setValue(QStringLiteral("Page margins/Right"), QStringLiteral("6.5"));
        const QVariant jobs = LabelJobsArgument({{"PUR-1", "قلم 12.50"}, {"PUR-2", "حبر 3.00"}});
        QVERIFY(runNamedCommand(kLabelPrintCommand, jobs));
        QVERIFY2(tp->messages.isEmpty(), qPrintable(tp->last().text));
        QCOMPARE(tp->printJobs.size(), 2);
        // The command opens the forms itself and has to unload them, so that printing from the
        // purchase form leaves no label window behind.
        QVERIFY(!forms().loaded<Form1>() && !forms().loaded<frmPrint>());
        // init() set the flag to false, so the run switched it on, and it stays on afterwards.
        QVERIFY(session().AutoLabelPrint);
        const QList<QStringList> titles{{QStringLiteral("قلم"), QStringLiteral("12.50")},
                                        {QStringLiteral("حبر"), QStringLiteral("3.00")}};
        for (int i = 0; i < 2; ++i) {
            const QString pdf = tp->printJobs.at(i);
            // The page margin leaves one column of 11 labels, all of this unit.
            const QList<QImage> pages = rasterPages(pdf, 200);
            QCOMPARE(pages.size(), 1);
            const CellReads reads = readCells(pages.first(), QSize(400, 200), 1, 11);
            QCOMPARE(reads.zbar, QStringList(11, QStringLiteral("PUR-%1").arg(i + 1)));
            QCOMPARE(reads.zxing, QStringList(11, QStringLiteral("PUR-%1").arg(i + 1)));
            const QString text = pdfText(pdf);
            // The words are counted one by one, so the order in which right-to-left text and
            // figures come out of the PDF does not matter. Each word appears once on each of the
            // 11 labels.
            for (const QString& word : titles.at(i)) QVERIFY2(text.count(word) == 11, qPrintable(text));
        }
        // A label may carry this font name from its settings; fontFamily() must then answer with
        // the reports' default family, the one the other title tests pick by hand.
        BarcodeLabel label;
        label.fontName = QStringLiteral("Arabic Transparent");
        QCOMPARE(label.fontFamily(), reports::defaultFontFamily());
    }
};

// Supplies main() with the application object that widgets need. The test class is declared in
// this .cpp, so its moc output has to be included here, after the class.
QTEST_MAIN(LabelSheetsTest)
#include "test_label_sheets.moc"
