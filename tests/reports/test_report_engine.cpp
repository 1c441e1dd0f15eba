/*
 * Checks report layouts from the drawn result: layouts and rows are built in memory, rendered to
 * PDF files in one temporary folder, and read back through pdfinfo and pdftotext. What the tools
 * report is compared with what Report works out for the same layout and rows (page count, scale,
 * placed bands) or with positions computed by hand. Layout coordinates are twips, twenty to the
 * point, while the PDF tools answer in points, so most geometric checks divide by 20 before
 * comparing. Tests that draw install a platform first, either the scoped test one or the real Qt
 * one for the preview dialogs; the latter is put back by hand at the end.
 */
#include <QApplication>
#include <QDate>
#include <QFontMetricsF>
#include <QImage>
#include <QMap>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "FailingDisks.h"
#include "PrintedAmounts.h"
#include "TestPlatform.h"
#include "Tools.h"
#include "core/QtPlatform.h"
#include "reports/FieldFormat.h"
#include "reports/Layout.h"
#include "reports/ReportEngine.h"

using namespace tirvex;
using namespace tirvex::reports;

namespace {

QString run(const QString& program, const QStringList& args) { return test::runTool(program, args).text(); }

// Letters only, blanks run together.
QString normalised(const QString& text) {
    // Line breaks are left out of the class because inOrder splits the normalised text at them.
    // With them folded too, a page would become one long line and the order of its tokens could no
    // longer be told.
    static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
    return test::foldPdfText(text).replace(blanks, QStringLiteral(" "));
}

// The text in the page's physical layout: lines from top to bottom; within a line pdftotext puts
// the runs from left to right, so an Arabic line's columns come in reverse reading order.
QString pdfText(const QString& pdf, int page = 0) { return normalised(test::pdfText(pdf, page)); }

// Gives -1 when pdfinfo prints no page line, so a file that could not be read cannot match a real
// page count.
int pdfPages(const QString& pdf) {
    const QString info = run("pdfinfo", {pdf});
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The size is in points. When the line is missing the result is a default QSizeF, whose width and
// height are -1, so the tolerance checks fail rather than pass on a blank size.
QSizeF pdfPageSize(const QString& pdf) {
    const QString info = run("pdfinfo", {pdf});
    const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

// Each token on the line of the one before it or on a line below it.
bool inOrder(const QString& text, const QStringList& tokens, QString* missing = nullptr) {
    // The text must have been normalised by the caller, as each token is normalised here. Order
    // within a line is not checked, since that depends on the reading direction: with the lines "A
    // B" and "C", the tokens B, A, C are in order but C, A are not.
    const QStringList lines = text.split(u'\n');
    qsizetype line = 0;
    for (const QString& t : tokens) {
        const QString wanted = normalised(t);
        // The search starts on the line of the last match, not below it, so the columns of one row
        // can be given one after another.
        qsizetype found = line;
        while (found < lines.size() && !lines[found].contains(wanted)) ++found;
        // The token is handed back as the caller wrote it, for the failure message. On success
        // `missing` is left untouched.
        if (found >= lines.size()) {
            if (missing) *missing = t;
            return false;
        }
        line = found;
    }
    return true;
}

// The default of 9 points is 180 twips, which is why the tests below expect a font of 180 pixels
// for a text that was not shrunk.
TextStyle style(Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter, bool bold = false, double size = 9) {
    TextStyle s;
    s.align = align;
    s.bold = bold;
    s.pointSize = size;
    return s;
}

// A sales list: company block and title, column heads, one line per invoice, page numbers, totals.
Layout salesList() {
    Layout l;
    l.name = "SalesQ";
    // 9000 twips are 450 points. That fits across A4 (595 points) at full size, but an 80 mm roll
    // is about 227 points wide, so there the whole report is scaled down.
    l.width = 9000;
    Section& head = l.reportHeader();
    head.height = 1900;
    // The empty captions are filled by name before printing, through setCaption. A test that
    // leaves them alone prints those places blank.
    head.add(label("Label1", "", QRect(4500, 0, 4500, 350), style(Qt::AlignRight | Qt::AlignVCenter, true, 12)));
    head.add(label("Label9", "", QRect(4500, 360, 4500, 300)));
    head.add(label("Label19", "", QRect(4500, 670, 4500, 300)));
    head.add(label("Label8", "Print date", QRect(0, 1000, 1100, 300), style(Qt::AlignLeft | Qt::AlignVCenter)));
    head.add(special("Label5", ControlKind::PrintDate, QRect(1150, 1000, 1200, 300), style(Qt::AlignLeft | Qt::AlignVCenter)));
    head.add(special("Label7", ControlKind::PrintTime, QRect(2400, 1000, 1200, 300), style(Qt::AlignLeft | Qt::AlignVCenter)));
    head.add(label("Label10", "استعلام عن المبيعات", QRect(0, 1400, 9000, 400), style(Qt::AlignCenter, true, 14)));
    // No file is given here, and none is drawn until setPictureFile names one; pictures() compares
    // the two cases.
    head.add(image("LogoImg", QRect(0, 0, 1500, 900)));

    Section& ph = l.pageHeader();
    ph.height = 350;
    TextStyle grey = style(Qt::AlignCenter, true);
    grey.back = QColor(224, 224, 224);
    // The columns read from right to left, so the first one has the largest x. Each head shares
    // its x and width with the field under it in the detail section, and a gap of 50 twips parts
    // the columns (4400 + 1550 = 5950, the next at 6000). Move a head and its field together.
    ph.add(label("Label6", "الموظف", QRect(6000, 0, 3000, 330), grey));
    ph.add(label("Label3", "رقم الفاتورة", QRect(4400, 0, 1550, 330), grey));
    ph.add(label("Label4", "التاريخ", QRect(2900, 0, 1450, 330), grey));
    ph.add(label("Label11", "الاجمالي", QRect(0, 0, 2850, 330), grey));

    Section& d = l.detail();
    d.height = 300;
    // The second argument names a column of ReportRows, so it must match the spelling in
    // salesRows.
    d.add(field("Text5", "Employee", QRect(6000, 0, 3000, 300)));
    d.add(field("Text4", "InvNo", QRect(4400, 0, 1550, 300), {}, style(Qt::AlignCenter)));
    d.add(field("Text3", "Sales_Date", QRect(2900, 0, 1450, 300), "yyyy/mm/dd", style(Qt::AlignCenter)));
    // The blank at the start of the format is part of the printed text: 1000.5 gives " 1,000.50".
    d.add(field("Text2", "Sum", QRect(0, 0, 2850, 300), " #,##0.00", style(Qt::AlignLeft | Qt::AlignVCenter)));

    Section& pf = l.pageFooter();
    pf.height = 350;
    // Four boxes placed from right to left, at 8100, 7600, 7200 and 6700, make up "page 1 of 4" in
    // Arabic reading order. A PDF reader may give them in either direction, which the footer check
    // in pagesOnEachPaper allows for.
    pf.add(label("Label14", "صفحة", QRect(8100, 0, 900, 300)));
    pf.add(special("Label15", ControlKind::PageNumber, QRect(7600, 0, 450, 300), style(Qt::AlignCenter)));
    pf.add(label("Label16", "من", QRect(7200, 0, 350, 300)));
    pf.add(special("Label17", ControlKind::PageCount, QRect(6700, 0, 450, 300), style(Qt::AlignCenter)));
    pf.add(label("Label13", "User :", QRect(0, 0, 800, 300), style(Qt::AlignLeft | Qt::AlignVCenter)));
    pf.add(label("Userlbl", "", QRect(850, 0, 2000, 300), style(Qt::AlignLeft | Qt::AlignVCenter)));

    Section& f = l.reportFooter();
    f.height = 700;
    f.add(label("Label22", "اجمالي المبيعات :", QRect(6000, 100, 3000, 300)));
    // The total is text set by the caller; nothing in the layout adds up the rows.
    f.add(label("Saleslbl", "", QRect(3500, 100, 2400, 300)));
    f.add(line("Line1", 0, 600, 9000, 600));
    return l;
}

// The values of a row must stand in the order of `columns`. Row 1 is 0000001, 2024/01/02 and
// 1,000.50; row 120 has the sum 1,060.00. The tests look for these very texts, so a change to the
// formulas has to be carried over to them.
ReportRows salesRows(int n) {
    ReportRows rows;
    rows.columns = QStringList{"Employee", "InvNo", "Sales_Date", "Sum"};
    for (int i = 1; i <= n; ++i)
        rows.rows.push_back({QStringLiteral("أحمد محمود %1").arg(i), QStringLiteral("%1").arg(i, 7, 10, QChar('0')),
                             QDate(2024, 1, 1).addDays(i), 1000.0 + i * 0.5});
    return rows;
}

// A report of 9000 twips with half-inch margins, its report header `height` tall. On A4 it stands
// centred between the margins, kCentredLeft twips from the paper's left edge.
constexpr double kCentredLeft = 720 + (11905.5 - 1440 - 9000) / 2.0;
// The paper is left at the layout's default, which kCentredLeft takes to be A4. For the 9000 twips
// set here it comes to 720 + 1465.5 / 2 = 1452.75 twips, or 72.64 points. Another width, margin or
// paper would need its own value.
Layout marginedReport(int height) {
    Layout l;
    l.width = 9000;
    l.margins = QMargins(720, 720, 720, 720);
    l.reportHeader().height = height;
    return l;
}

// Must stay the same as the number salesRows writes. The seven digits matter when texts are
// counted: 0000012 is not found inside 0000112, whereas a bare 12 would be.
QString invNo(int i) { return QStringLiteral("%1").arg(i, 7, 10, QChar('0')); }

}  // namespace

// Qt Test runs the private slots one by one, and a slot whose name ends in _data supplies the rows
// for the slot without that ending. Each test builds its own layout, so a caption or picture set
// in one does not reach the next. The folder is shared: rows that write the same file name replace
// the earlier file and read it back before the next row starts.
class TestReportEngine : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void formats_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("shown");
        QTest::newRow("amount") << QVariant(1234.5) << "#,##0.00" << "1,234.50";
        QTest::newRow("amount with leading blank") << QVariant(1234.5) << " #,##0.00" << " 1,234.50";
        // Text is read as a number even with its grouping commas in place, then grouped anew by
        // the format.
        QTest::newRow("amount from text") << QVariant("1,234.5") << " #,##0.00" << " 1,234.50";
        // A tie grows in size: 2.345 becomes 2.35, where rounding to the even digit would give
        // 2.34.
        QTest::newRow("half away from zero") << QVariant("2.345") << "#,##0.00" << "2.35";
        QTest::newRow("negative") << QVariant(-1234567.891) << "#,##0.00" << "-1,234,567.89";
        QTest::newRow("integer") << QVariant(qint64(7)) << "#,##0.00" << "7.00";
        // A value the format cannot apply to is shown as it came, not blanked or turned into zero.
        // The same holds for the text that is not a date, further down.
        QTest::newRow("text not a number") << QVariant("لا يوجد") << "#,##0.00" << "لا يوجد";
        // Empty text and null show nothing at all: neither the format's leading blank nor 0.00
        // appears.
        QTest::newRow("empty text") << QVariant("") << " #,##0.00" << "";
        QTest::newRow("null") << QVariant() << "#,##0.00" << "";
        QTest::newRow("no grouping") << QVariant(1234.5) << "0.00" << "1234.50";
        QTest::newRow("whole grouped") << QVariant(1234567.6) << "#,##0" << "1,234,568";
        QTest::newRow("date") << QVariant(QDate(2024, 3, 5)) << "yyyy/mm/dd" << "2024/03/05";
        QTest::newRow("iso date text") << QVariant("2024-03-05") << "yyyy/mm/dd" << "2024/03/05";
        QTest::newRow("date text as shown") << QVariant("2024/03/05") << "yyyy/mm/dd" << "2024/03/05";
        QTest::newRow("not a date") << QVariant("غدا") << "yyyy/mm/dd" << "غدا";
        // Here the minutes are written nn. In the next row mm stands for both: the month after
        // dd/, the minutes after hh:, so its place in the format decides.
        QTest::newRow("time minutes") << QVariant("14:07:09") << "hh:nn:ss" << "14:07:09";
        QTest::newRow("month after hour is minutes") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(9, 41)))
                                                     << "dd/mm/yyyy hh:mm" << "05/03/2024 09:41";
        QTest::newRow("plain double") << QVariant(150.0) << "" << "150";
        QTest::newRow("plain fraction") << QVariant(12.5) << "" << "12.5";
        // The sum is stored as 0.30000000000000004. Without a format the value is shown without
        // that binary remainder.
        QTest::newRow("plain sum of tenths") << QVariant(0.1 + 0.2) << "" << "0.3";
        QTest::newRow("plain text") << QVariant("نقدي") << "" << "نقدي";
    }
    void formats() {
        QFETCH(QVariant, value);
        QFETCH(QString, format);
        QFETCH(QString, shown);
        QCOMPARE(formatValue(value, format), shown);
    }

    void controlsByName() {
        Layout l = salesList();
        l.setCaption("Label1", "شركة تيرفكس");
        QCOMPARE(l.caption("Label1"), QStringLiteral("شركة تيرفكس"));
        // The section numbers do not follow the order on the page: 4 is the report header, 2 the
        // page header, 1 the detail, 3 the page footer and 5 the report footer. Callers address
        // sections by these names, so the mapping must hold.
        QCOMPARE(l.section("Section4").kind, SectionKind::ReportHeader);
        QCOMPARE(l.section("Section2").kind, SectionKind::PageHeader);
        QCOMPARE(l.section("Section1").kind, SectionKind::Detail);
        QCOMPARE(l.section("Section3").kind, SectionKind::PageFooter);
        QCOMPARE(l.section("Section5").kind, SectionKind::ReportFooter);
        // An unknown name throws instead of being ignored, so a misspelt caption shows up at once
        // and not as a blank on paper. A missing picture file is likewise refused when it is set,
        // before any drawing.
        QVERIFY_THROWS_EXCEPTION(ReportError, l.setCaption("NoSuchLabel", "x"));
        QVERIFY_THROWS_EXCEPTION(ReportError, l.section("Section9"));
        QVERIFY_THROWS_EXCEPTION(ReportError, l.setPictureFile("LogoImg", dir_.filePath("missing.jpg")));
        // A fresh layout carries nothing of an earlier print.
        QCOMPARE(salesList().caption("Label1"), QString());
    }

    void pagesOnEachPaper_data() {
        QTest::addColumn<int>("paper");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QSizeF>("pagePoints");  // height 0: follows the content
        // Points are millimetres / 25.4 * 72, so A4's 210 mm give 595.28 and the roll's 80 mm give
        // 226.77. Landscape swaps the two sides.
        QTest::newRow("A4") << int(Paper::A4) << false << QSizeF(595.28, 841.89);
        QTest::newRow("A4 landscape") << int(Paper::A4) << true << QSizeF(841.89, 595.28);
        QTest::newRow("A5") << int(Paper::A5) << false << QSizeF(419.53, 595.28);
        QTest::newRow("80 mm roll") << int(Paper::Roll80) << false << QSizeF(226.77, 0);
        QTest::newRow("custom") << int(Paper::Custom) << false << QSizeF(340.16, 481.89);  // 120 x 170 mm
    }
    void pagesOnEachPaper() {
        QFETCH(int, paper);
        QFETCH(bool, landscape);
        QFETCH(QSizeF, pagePoints);
        test::ScopedTestPlatform platform;
        // The print time comes from the platform's clock. Fixing it is what allows the check for
        // 14:07:09 below.
        platform->clock = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));

        Layout l = salesList();
        l.paper = Paper(paper);
        l.landscape = landscape;
        // Set in each row, though just the custom paper is expected to come out at 120 x 170 mm;
        // the other papers must not be affected by it.
        l.customPaperMm = QSizeF(120, 170);
        l.setCaption("Label1", "شركة تيرفكس للحاسبات");
        l.setCaption("Label9", "شارع الملك فهد - الرياض");
        l.setCaption("Label19", "0112345678");
        l.setCaption("Userlbl", "admin");
        l.setCaption("Saleslbl", "180,630.00");
        const ReportRows rows = salesRows(120);
        // A4 appears twice in the data, so the name needs the orientation as well as the paper to
        // keep the files apart.
        const QString pdf = dir_.filePath(QStringLiteral("sales-%1-%2.pdf").arg(paper).arg(landscape));
        renderPdf(l, rows, pdf);

        // Paginated a second time, apart from the rendering, so that the page count Report
        // announces is held against the pages really written. The "of N" in the footer depends on
        // the two agreeing.
        Report report(l, rows);
        report.paginate();
        const int pages = pdfPages(pdf);
        QCOMPARE(pages, report.pageCount());
        // The roll is one page as long as its content. On the cut papers 120 rows have to break,
        // otherwise the checks on repeated heads and footers would prove nothing.
        if (l.paper == Paper::Roll80)
            QCOMPARE(pages, 1);
        else
            QVERIFY2(pages > 1, qPrintable(QString::number(pages)));

        const QSizeF size = pdfPageSize(pdf);
        // One point of slack covers the rounding of paper sizes on their way through the printer
        // and pdfinfo.
        QVERIFY2(qAbs(size.width() - pagePoints.width()) < 1, qPrintable(QString::number(size.width())));
        if (pagePoints.height() > 0) QVERIFY2(qAbs(size.height() - pagePoints.height()) < 1, qPrintable(QString::number(size.height())));

        // Reading order: the header block, the column heads, every invoice once and in order, the totals.
        const QString all = pdfText(pdf);
        QStringList tokens{"شركة تيرفكس للحاسبات", "شارع الملك فهد", "0112345678", "استعلام عن المبيعات", "الموظف", "رقم الفاتورة"};
        for (int i = 1; i <= 120; ++i) tokens << invNo(i);
        tokens << "اجمالي المبيعات" << "180,630.00";
        QString missing;
        QVERIFY2(inOrder(all, tokens, &missing), qPrintable(missing));
        // inOrder would accept a row printed twice, for instance at the foot of one page and the
        // head of the next. The count rules that out.
        for (int i = 1; i <= 120; ++i) QCOMPARE(all.count(invNo(i)), 1);
        QVERIFY(all.contains("1,000.50"));
        QVERIFY(all.contains("1,060.00"));
        QVERIFY(all.contains("2024/01/02"));
        QVERIFY(all.contains("2024/03/05"));
        QVERIFY(all.contains("14:07:09"));
        QVERIFY(all.contains("Print date"));
        QVERIFY(QRegularExpression("User :\\s+admin").match(all).hasMatch());

        for (int p = 1; p <= pages; ++p) {
            const QString page = pdfText(pdf, p);
            // The page footer: this page's number out of the page count.
            // In reading order, or as the runs stand from left to right.
            const QRegularExpression footer(QStringLiteral("صفحة\\s+%1\\s+من\\s+%2|%2\\s+من\\s+%1\\s+صفحة").arg(p).arg(pages));
            QVERIFY2(footer.match(page).hasMatch(), qPrintable(QStringLiteral("page %1: %2").arg(p).arg(page.right(300))));
            QCOMPARE(page.count("الموظف"), 1);  // the page header on every page
            // The title belongs to the report header and the total to the report footer, so they
            // appear on the first and the last page. On the roll both are page 1.
            QCOMPARE(page.count("استعلام عن المبيعات"), p == 1 ? 1 : 0);
            QCOMPARE(page.count("اجمالي المبيعات"), p == pages ? 1 : 0);
        }
    }

    void rollFollowsContent() {
        test::ScopedTestPlatform platform;
        Layout l = salesList();
        l.paper = Paper::Roll80;
        const QString shortPdf = dir_.filePath("short-roll.pdf");
        const QString longPdf = dir_.filePath("long-roll.pdf");
        renderPdf(l, salesRows(5), shortPdf);
        renderPdf(l, salesRows(60), longPdf);
        // Header, footers and margins are the same in both files, so they cancel out in the
        // difference and leave just the added rows.
        const double shortHeight = pdfPageSize(shortPdf).height();
        const double longHeight = pdfPageSize(longPdf).height();
        QCOMPARE(pdfPages(longPdf), 1);
        // 55 more lines of 300 twips, scaled down to the roll's width.
        Report report(l, salesRows(1));
        report.paginate();
        // 55 * 300 = 16500 twips, or 825 points at full size; at a scale of 0.5 that would be
        // 412.5 points. One row is enough for this report because the scale is taken not to depend
        // on the number of rows.
        const double expected = 55 * 300 * report.scale() / 20.0;
        QVERIFY2(qAbs((longHeight - shortHeight) - expected) < 2,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(shortHeight).arg(longHeight).arg(expected)));
    }

    // A receipt comes out on its 80 mm roll wherever it goes: to a PDF file, to a printer whose
    // paper is another, after a print dialog or the preview's page setup chose another paper.
    void rollStaysARoll_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("PDF file") << "pdf";
        QTest::newRow("printer on Letter paper") << "printer";
        QTest::newRow("a print dialog chose Letter") << "dialog";
        QTest::newRow("the preview's page setup chose Letter") << "preview";
    }
    void rollStaysARoll() {
        QFETCH(QString, way);
        Layout l = salesList();
        l.paper = Paper::Roll80;
        const ReportRows rows = salesRows(12);
        Report expected(l, rows);
        expected.paginate();
        // The roll's height follows the rows, so the paper size is read after paginate(). Each way
        // of printing below has to arrive at this same size.
        const QSizeF rollPoints = expected.paperTwips() / 20.0;
        QCOMPARE(qRound(rollPoints.width() * 25.4 / 72), 80);
        const QString pdf = dir_.filePath(QStringLiteral("roll-%1.pdf").arg(way));
        QSizeF shownMm;
        if (way == u"pdf") {
            test::ScopedTestPlatform platform;
            renderPdf(l, rows, pdf);
        } else if (way == u"printer" || way == u"dialog") {
            test::ScopedTestPlatform platform;
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            // The printer starts out on Letter, and print() has to replace that with the layout's
            // paper.
            printer.setPageSize(QPageSize(QPageSize::Letter));
            if (way == u"printer") {
                print(l, rows, printer);
            } else {
                Report report(l, rows);
                // setupPrinter puts the roll on the printer, then the next line undoes it as a
                // print dialog would. The roll in the result therefore has to come from paint()
                // itself.
                setupPrinter(printer, report);
                printer.setPageSize(QPageSize(QPageSize::Letter));  // what the dialog leaves
                report.paint(&printer);
            }
        } else {
            // The real platform is needed to get a real dialog. The one it replaces is kept and
            // put back after the preview. No QVERIFY may stand between the two: a failing one
            // returns from the test and would leave the real platform in place for the tests that
            // follow.
            auto previous = Platform::install(std::make_unique<QtPlatform>());
            int ticks = 0;
            // preview() does not return until its dialog is closed, so the steps on the dialog run
            // from a timer started beforehand, inside the dialog's own event loop.
            QTimer poll;
            poll.setInterval(10);
            connect(&poll, &QTimer::timeout, this, [&] {
                // 1000 ticks of 10 ms are about ten seconds. After that the modal window is closed
                // so that the run goes on; shownMm then still holds no size and the check after
                // the preview fails.
                if (++ticks > 1000) {
                    poll.stop();
                    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
                    return;
                }
                for (QWidget* w : QApplication::topLevelWidgets()) {
                    auto* dialog = qobject_cast<QPrintPreviewDialog*>(w);
                    auto* view = dialog ? dialog->findChild<QPrintPreviewWidget*>() : nullptr;
                    // The dialog may not be up yet at the first ticks. The timer keeps trying
                    // until it is visible and has its preview widget.
                    if (!view || !dialog->isVisible()) continue;
                    // Stopped before the steps, so that no later tick repeats them.
                    poll.stop();
                    // Stands for the user's choice in the page setup. updatePreview() asks for the
                    // pages again, and that drawing has to bring the roll back; the size is read
                    // afterwards to see whether it did.
                    dialog->printer()->setPageSize(QPageSize(QPageSize::Letter));
                    view->updatePreview();
                    shownMm = dialog->printer()->pageLayout().fullRect(QPageLayout::Millimeter).size();
                    // And printing from it to a file.
                    dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
                    dialog->printer()->setOutputFileName(pdf);
                    // Letter is set once more because the preview has just restored the roll.
                    // Without this the printing step would start from the right paper and show
                    // nothing.
                    dialog->printer()->setPageSize(QPageSize(QPageSize::Letter));
                    view->print();
                    // Ends the dialog's event loop, which lets preview() return.
                    dialog->reject();
                }
            });
            poll.start();
            preview(l, rows);
            Platform::install(std::move(previous));
            // The width is compared in millimetres and the height in points, as the roll's height
            // is known from the pagination in points.
            QVERIFY2(qAbs(shownMm.width() - 80) < 0.5 && qAbs(shownMm.height() * 72 / 25.4 - rollPoints.height()) < 1,
                     qPrintable(QStringLiteral("%1 x %2 mm").arg(shownMm.width()).arg(shownMm.height())));
        }
        QCOMPARE(pdfPages(pdf), 1);
        const QSizeF size = pdfPageSize(pdf);
        QVERIFY2(qAbs(size.width() - rollPoints.width()) < 1 && qAbs(size.height() - rollPoints.height()) < 1,
                 qPrintable(QStringLiteral("%1 x %2 pts, not %3 x %4").arg(size.width()).arg(size.height())
                                .arg(rollPoints.width()).arg(rollPoints.height())));
        // The last row must be there as well, which shows that the page was long enough for the
        // content and not just of the right size.
        QVERIFY(pdfText(pdf).contains(invNo(12)));
    }

    void emptyReportStillPrintsHeaderAndTotals() {
        test::ScopedTestPlatform platform;
        Layout l = salesList();
        l.setCaption("Saleslbl", "0.00");
        const QString pdf = dir_.filePath("empty.pdf");
        // The columns are named although there are no rows, as for a query that found nothing. The
        // column heads are expected all the same.
        ReportRows none;
        none.columns = QStringList{"Employee", "InvNo", "Sales_Date", "Sum"};
        renderPdf(l, none, pdf);
        QCOMPARE(pdfPages(pdf), 1);
        QVERIFY(inOrder(pdfText(pdf), {"استعلام عن المبيعات", "الموظف", "اجمالي المبيعات"}));
    }

    void hiddenControlsLeaveTheirPlaceBlank() {
        test::ScopedTestPlatform platform;
        Layout l = salesList();
        l.setVisible("Label11", false);
        l.setVisible("Text2", false);
        // The caption is set before the label is hidden, so that its absence from the page comes
        // from the hiding and not from an empty text.
        l.setCaption("Saleslbl", "999,999.00");
        l.setVisible("Saleslbl", false);
        const QString pdf = dir_.filePath("hidden.pdf");
        renderPdf(l, salesRows(3), pdf);
        const QString text = pdfText(pdf);
        // This word with its article stands in Label11 alone. The total's caption has it without
        // the article, so it does not match here.
        QVERIFY(!text.contains("الاجمالي"));
        QVERIFY(!text.contains("1,000.50"));
        QVERIFY(!text.contains("999,999.00"));
        QVERIFY(text.contains("رقم الفاتورة"));
        QVERIFY(text.contains(invNo(3)));
    }

    // Right stays right: an Arabic text aligned right ends at its box's right edge, a Latin one
    // aligned left starts at its left edge, whatever the text's direction.
    void alignmentIsPhysical() {
        test::ScopedTestPlatform platform;
        // The three labels stand 500 twips apart, 25 points, so their lines cannot fall on the
        // same rounded height when the boxes are gathered below.
        Layout l = marginedReport(2000);
        Section& h = l.reportHeader();
        h.add(label("Arabic", "العميل", QRect(1000, 0, 4000, 400)));
        h.add(label("Latin", "Customer", QRect(1000, 500, 4000, 400), style(Qt::AlignLeft | Qt::AlignVCenter)));
        h.add(label("ArabicLeft", "المورد", QRect(5000, 1000, 4000, 400), style(Qt::AlignLeft | Qt::AlignVCenter)));
        const QString pdf = dir_.filePath("align.pdf");
        renderPdf(l, {}, pdf);

        // pdftotext boxes Arabic glyph by glyph: take the extent of each text line.
        const QString html = run("pdftotext", {"-bbox", pdf, "-"});
        QMap<int, QPair<double, double>> extents;  // yMin -> xMin, xMax
        QRegularExpression re(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\""));
        // Boxes with the same top, rounded to a whole point, are taken as one line, and its extent
        // widens to the leftmost and rightmost box. The check for three entries guards this: a
        // line split over two tops would add a fourth.
        for (auto it = re.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            const int y = qRound(m.captured(2).toDouble());
            const double x0 = m.captured(1).toDouble(), x1 = m.captured(3).toDouble();
            auto e = extents.find(y);
            if (e == extents.end()) extents.insert(y, {x0, x1});
            else *e = {qMin(e->first, x0), qMax(e->second, x1)};
        }
        QCOMPARE(extents.size(), 3);
        const auto lines = extents.values();  // top to bottom
        const double left = kCentredLeft;
        // The first box ends at 1000 + 4000 = 5000 twips, so its text must end at (1452.75 + 5000)
        // / 20 = 322.64 points. The Latin text starts at 122.64, and the left-aligned Arabic one
        // at 322.64, the left edge of its own box.
        QVERIFY2(qAbs(lines[0].second - (left + 5000) / 20.0) < 2, qPrintable(QString::number(lines[0].second)));
        QVERIFY2(qAbs(lines[1].first - (left + 1000) / 20.0) < 2, qPrintable(QString::number(lines[1].first)));
        QVERIFY2(qAbs(lines[2].first - (left + 5000) / 20.0) < 2, qPrintable(QString::number(lines[2].first)));
    }

    // A figure wider than its box is drawn smaller, on one line and whole within the box, whatever
    // its alignment; a figure that fits keeps its size, and so does any other text (cut as designed)
    // unless its box is styled to keep it whole.
    void figuresStandWholeInTheirBox_data() {
        QTest::addColumn<QString>("figure");
        QTest::addColumn<int>("align");
        QTest::addColumn<bool>("grows");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<bool>("smaller");
        QTest::newRow("wider, left") << "9,999,990.00" << int(Qt::AlignLeft) << false << false << true;
        QTest::newRow("wider, centred, a blank before") << " 9,999,999.99" << int(Qt::AlignHCenter) << false << false << true;
        QTest::newRow("wider, right, negative") << "-9,999,999.99" << int(Qt::AlignRight) << false << false << true;
        // Growing does not apply to a figure: it is drawn smaller and stays on one line. The
        // band's height, checked below, shows that no line was added.
        QTest::newRow("wider, in a growing box") << "9,999,999.99" << int(Qt::AlignLeft) << true << false << true;
        QTest::newRow("a rate") << "100%" << int(Qt::AlignRight) << false << false << false;
        QTest::newRow("fits") << "999,999.99" << int(Qt::AlignLeft) << false << false << false;
        // This text is not a number, so it would be cut like other text; `whole` is what makes it
        // shrink.
        QTest::newRow("a code and its price, kept whole") << "QI-77:999.99" << int(Qt::AlignHCenter) << false
                                                          << true << true;
    }
    void figuresStandWholeInTheirBox() {
        QFETCH(QString, figure);
        QFETCH(int, align);
        QFETCH(bool, grows);
        QFETCH(bool, whole);
        QFETCH(bool, smaller);
        test::ScopedTestPlatform platform;
        Layout l = marginedReport(1000);
        Section& h = l.reportHeader();
        TextStyle s = style(Qt::Alignment(align) | Qt::AlignVCenter, false, 8);
        s.canGrow = grows;
        s.whole = whole;
        // Taken as a copy, so it stays valid whatever the next add does to the section's controls.
        const Control box = h.add(label("Figure", figure, QRect(3000, 200, 850, 300), s));
        const Control words =
            h.add(label("Words", "اسم عميل طويل جداً لا يتسع له مربعه", QRect(6000, 200, 850, 300), style()));
        // The figure's style asks for 8 points, which is 160 pixels here. The words keep their 9
        // points, 180 pixels, although they are too long for their box.
        QCOMPARE(drawnFont(box, figure).pixelSize() < 160, smaller);
        QCOMPARE(drawnFont(words, words.caption).pixelSize(), 180);

        Report report(l, {});
        report.paginate();
        QCOMPARE(report.pages().front().bands.front().height, 1000.0);

        const QString pdf = dir_.filePath("figure.pdf");
        renderPdf(l, {}, pdf);
        const double left = kCentredLeft;
        const QList<test::PdfWord> read = test::pdfWords(pdf);
        // The figure has to be found as a single word, so one broken over two lines would fail
        // here. The PDF's words carry no blanks, hence the trimming.
        const auto it = std::find_if(read.begin(), read.end(),
                                     [&](const test::PdfWord& w) { return w.text == figure.trimmed(); });
        QVERIFY2(it != read.end(), qPrintable(pdfText(pdf)));
        // The box runs from 3000 to 3000 + 850 twips, which on the page is 222.64 to 265.14
        // points.
        QVERIFY2(it->box.left() >= (left + 3000) / 20.0 - 0.5 && it->box.right() <= (left + 3850) / 20.0 + 0.5,
                 qPrintable(QStringLiteral("%1 to %2 pt").arg(it->box.left()).arg(it->box.right())));
    }

    // Fitting never draws a text under 6 points, whatever its box: a figure stays whole on its line
    // (a box too small for it at 6 points is its layout's fault, which the printouts' tests catch);
    // a name takes two lines at 6 points, broken at a blank, then is cut with "…".
    void nothingFittedUnderSixPoints_data() {
        QTest::addColumn<int>("width");  // twips
        QTest::addColumn<double>("points");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<double>("shrunk");  // the report shrunk to its paper by this
        QTest::newRow("a figure that fits") << 2000 << 9.0 << "9,999,999.99" << 1 << false << 1.0;
        QTest::newRow("a figure drawn smaller") << 1000 << 9.0 << "9,999,999.99" << 1 << false << 1.0;
        QTest::newRow("a figure too wide at 6 points") << 600 << 9.0 << "99,999,999.99" << 1 << false << 1.0;
        QTest::newRow("a short name") << 2313 << 6.0 << test::longProductName(12) << 1 << false << 1.0;
        QTest::newRow("a name drawn smaller") << 2313 << 9.0 << test::longProductName(40) << 1 << false << 1.0;
        QTest::newRow("60 letters on two lines") << 2313 << 6.0 << test::longProductName(60) << 2 << false << 1.0;
        QTest::newRow("100 letters: two lines, then cut") << 2313 << 6.0 << test::longProductName(100) << 2 << true << 1.0;
        QTest::newRow("100 letters in a narrow box") << 1200 << 9.0 << test::longProductName(100) << 2 << true << 1.0;
        QTest::newRow("one word longer than two lines") << 1000 << 8.0 << "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789" << 2
                                                        << true << 1.0;
        // The six points count on paper, not in the layout. At a scale of 0.5 the 14 points print
        // as 7, and the smallest size allowed is 12 points in the layout.
        QTest::newRow("100 letters in a report shrunk to its paper") << 2313 << 14.0 << test::longProductName(100) << 2
                                                                     << true << 0.5;
    }
    void nothingFittedUnderSixPoints() {
        QFETCH(int, width);
        QFETCH(double, points);
        QFETCH(QString, text);
        QFETCH(int, lines);
        QFETCH(bool, cut);
        QFETCH(double, shrunk);
        test::ScopedTestPlatform platform;
        Layout l = marginedReport(1500);
        // Makes the report wider than the paper leaves room for: 10465.5 / 0.5 = 20931 twips,
        // which has to be scaled by half to fit. The scale is verified after the pagination, as
        // the later limits rest on it.
        if (shrunk < 1) l.width = int((11905.5 - 1440) / shrunk);  // A4 less its margins
        TextStyle s = style(Qt::AlignHCenter | Qt::AlignTop, true, points);
        s.whole = true;
        const Control box = l.reportHeader().add(label("Box", text, QRect(1000, 100, width, 800), s));
        Report report(l, {});
        report.paginate();
        QVERIFY(std::abs(report.scale() - shrunk) < 0.01);
        const FittedText fitted = fittedText(box, text, report.scale());
        // 6 points are 120 twips, and the font's pixels are twips before scaling. The half below
        // 120 leaves room for the scale not being exactly 0.5.
        QVERIFY2(fitted.font.pixelSize() * report.scale() >= 119.5, qPrintable(QString::number(fitted.font.pixelSize())));
        QCOMPARE(fitted.lines.size(), lines);
        QCOMPARE(fitted.lines.last().endsWith(QChar(0x2026)), cut);
        // A figure is left out because it may run past a box too narrow for it at 6 points; any
        // other text must fit each of its lines into the box.
        if (!isNumberText(text))
            for (const QString& line : fitted.lines)
                QVERIFY2(QFontMetricsF(fitted.font).horizontalAdvance(line) <= width, qPrintable(line));
        // The lines read the text from its start; uncut, the whole of it.
        QString read = fitted.lines.join(u' ');
        // Removes the "…" at the end of the last line. The first line can be compared as it is,
        // since the rows that are cut all have two lines.
        if (cut) read.chop(1);
        QVERIFY2(text.startsWith(fitted.lines.first()), qPrintable(fitted.lines.first()));
        // Joining the lines with one blank gives the text back, so a break replaces exactly one
        // blank and loses no word.
        if (!cut && text.contains(u' ')) QCOMPARE(read, text);

        const QString pdf = dir_.filePath("fitted.pdf");
        renderPdf(l, {}, pdf);
        const QList<test::PdfWord> words = test::pdfWords(pdf);
        QVERIFY(!words.isEmpty());
        QSet<int> tops;
        for (const test::PdfWord& w : words) {
            if (w.text != u"...") tops.insert(qRound(w.box.top()));  // "…" is drawn by another font
            const double printed = test::printedPoints(w, fitted.font);
            if (printed == 0) continue;  // drawn by the font that stands in for the family's
            // The printed size lies between 6 points and the designed size after scaling: 14 * 0.5
            // = 7 for the shrunk report. Where the design is itself 6 points, both limits meet
            // there.
            QVERIFY2(printed >= 5.95 && printed <= std::max(6.0, points * shrunk) + 0.05,
                     qPrintable(QStringLiteral("%1 at %2 pt").arg(w.text).arg(printed)));
        }
        // Words of one line share a rounded top, so the number of different tops is the number of
        // lines really drawn. It must agree with what fittedText announced.
        QCOMPARE(tops.size(), lines);
        const QString page = pdfText(pdf);
        // pdftotext reads "…" as three dots; Qt joins the letter before it to it as within a word.
        for (const QString& line : fitted.lines)
            for (QString word : line.split(u' ')) {
                word.remove(QChar(0x2026)).remove(QChar(0x200D));
                QVERIFY2(page.contains(normalised(word)), qPrintable(word + u'\n' + page));
            }
        QCOMPARE(page.contains(QStringLiteral("...")), cut);
    }

    // Serials of letters and digits, or of digits alone: both wrap at their blanks.
    void growingFieldWrapsAndPushesTheNextRow_data() {
        QTest::addColumn<QString>("prefix");
        QTest::newRow("letters and digits") << "SN";
        QTest::newRow("digits") << "";
    }
    void growingFieldWrapsAndPushesTheNextRow() {
        QFETCH(QString, prefix);
        test::ScopedTestPlatform platform;
        Layout l;
        l.width = 9000;
        // There is no header of any kind, so the first row starts at the top of the page's content
        // and the second one's top equals the first one's height.
        l.detail().height = 300;
        TextStyle grow = style();
        grow.canGrow = true;
        l.detail().add(field("Text4", "Component_Serial", QRect(3000, 0, 2500, 300), {}, grow));
        l.detail().add(field("Text6", "M", QRect(8000, 0, 1000, 300)));
        ReportRows rows;
        rows.columns = QStringList{"M", "Component_Serial"};
        QStringList serials;
        for (int i = 0; i < 30; ++i) serials << prefix + QString::number(1000 + i);
        rows.rows.push_back({1, serials.join(", ")});
        rows.rows.push_back({2, prefix + "9999"});
        // Digits parted by commas look much like a grouped number. The font staying at 180 shows
        // that the list is treated as text to wrap, not as a figure to shrink to one line.
        QCOMPARE(drawnFont(l.detail().controls[0], serials.join(", ")).pixelSize(), 180);

        Report report(l, rows);
        report.paginate();
        std::vector<PlacedBand> bands;
        for (const PlacedBand& b : report.pages().front().bands)
            if (b.section == SectionKind::Detail) bands.push_back(b);
        QCOMPARE(bands.size(), size_t(2));
        // The designed height is 300, so more than 1200 means that the row grew to over four times
        // that.
        QVERIFY2(bands[0].height > 1200, qPrintable(QString::number(bands[0].height)));
        QCOMPARE(bands[1].top, bands[0].height);
        // Growth belongs to its own row; the next one is back at the designed height.
        QCOMPARE(bands[1].height, 300.0);

        const QString pdf = dir_.filePath("grow.pdf");
        renderPdf(l, rows, pdf);
        QStringList order;
        for (const QString& s : serials) order << s;
        order << prefix + "9999";
        QString missing;
        QVERIFY2(inOrder(pdfText(pdf), order, &missing), qPrintable(missing));
    }

    // A growing value beside its caption in a band made tall by another control: its first line
    // stays on the caption's line however many lines it wraps to, and the band's other rows keep theirs.
    void growingLabelKeepsItsTop_data() {
        QTest::addColumn<int>("words");
        QTest::newRow("one line") << 1;
        QTest::newRow("two lines") << 12;
        QTest::newRow("many lines") << 60;
    }
    void growingLabelKeepsItsTop() {
        QFETCH(int, words);
        test::ScopedTestPlatform platform;
        Layout l;
        l.width = 9000;
        Section& header = l.reportHeader();
        header.height = 3000;
        TextStyle grow = style();
        grow.canGrow = true;
        // An ASCII caption: the reader gives Arabic letter by letter.
        header.add(label("Captionlbl", QStringLiteral("Statement"), QRect(7500, 200, 1500, 300), style()));
        QStringList text;
        // Each word is different, from W100 on. That matters below, where the boxes are kept by
        // text and a repeated word would replace the earlier one.
        for (int i = 0; i < words; ++i) text << QStringLiteral("W%1").arg(100 + i);
        header.add(label("Valuelbl", text.join(u' '), QRect(1000, 200, 6400, 300), grow));
        header.add(label("Lowerlbl", QStringLiteral("Fixed"), QRect(1000, 2600, 2000, 300), style()));
        const QString pdf = dir_.filePath(QStringLiteral("growing-%1.pdf").arg(words));
        renderPdf(l, ReportRows{}, pdf);

        QMap<QString, QRectF> at;
        for (const test::PdfWord& w : test::pdfWords(pdf)) at[w.text] = w.box;
        QVERIFY2(at.contains(QStringLiteral("Statement")), qPrintable(QStringList(at.keys()).join(u' ')));
        const QRectF caption = at.value(QStringLiteral("Statement"));
        const QRectF first = at.value(QStringLiteral("W100"));
        // Centres are compared, not tops, because letters and digits with different outlines may
        // have boxes of different height on the same line.
        QVERIFY2(qAbs(first.center().y() - caption.center().y()) < 2,
                 qPrintable(QStringLiteral("caption at %1, value at %2").arg(caption.center().y()).arg(first.center().y())));
        // Every word within the value's width, lines going down from the caption's.
        const double left = kCentredLeft;
        for (int i = 0; i < words; ++i) {
            const QRectF w = at.value(QStringLiteral("W%1").arg(100 + i));
            // The value's box runs from 1000 to 1000 + 6400 = 7400 twips, and no wrapped line may
            // leave it on either side.
            QVERIFY2(w.left() >= (left + 1000) / 20.0 - 1 && w.right() <= (left + 7400) / 20.0 + 1, qPrintable(QString::number(i)));
            QVERIFY(w.top() >= caption.top() - 1);
        }
        // What stands below keeps its place under one line, and moves down by the lines added.
        const double lowerTop = at.value(QStringLiteral("Fixed")).top();
        const double lastBottom = at.value(QStringLiteral("W%1").arg(100 + words - 1)).bottom();
        // With one line nothing has grown, so the label is where it was designed: between 2600 and
        // 2900 twips below the top margin of 720, that is from 166 to 181 points.
        if (words == 1)
            QVERIFY2(lowerTop > (720 + 2600) / 20.0 - 1 && lowerTop < (720 + 2900) / 20.0, qPrintable(QString::number(lowerTop)));
        // The distance from the first line's bottom to the last one's is the height of the lines
        // added. The label below has to clear the last line and have moved by about that much.
        const double added = lastBottom - first.bottom();
        QVERIFY2(lowerTop >= lastBottom - 1 && lowerTop > (720 + 2600) / 20.0 - 1 + added - 2,
                 qPrintable(QStringLiteral("%1 above %2").arg(lowerTop).arg(lastBottom)));
    }

    // Lines a growing text takes push down what stands wholly below it and stretch the frame
    // around it; what stands beside it keeps its place, and the band grows by as much.
    void growingTextPushesWhatStandsBelow() {
        test::ScopedTestPlatform platform;
        Layout l;
        l.width = 9000;
        Section& header = l.reportHeader();
        header.height = 1400;
        TextStyle grow = style();
        grow.canGrow = true;
        header.add(box("Frame", QRect(0, 50, 9000, 700)));
        QStringList many;
        for (int i = 0; i < 40; ++i) many << QStringLiteral("W%1").arg(100 + i);
        header.add(label("Words", many.join(u' '), QRect(1000, 100, 6000, 300), grow));
        header.add(label("Beside", QStringLiteral("Beside"), QRect(7200, 100, 1700, 300), style()));
        // Starts at 400, exactly where the growing text's box ends (100 + 300), and to the right
        // of it. Touching edges therefore count as below, and standing in another column does not
        // spare it from being pushed.
        header.add(label("Below", QStringLiteral("Below"), QRect(7200, 400, 1700, 300), style()));
        header.add(line("Rule", 0, 1000, 9000, 1000));
        header.add(label("Last", QStringLiteral("Last"), QRect(100, 1050, 1500, 300), style()));

        Report report(l, ReportRows{});
        report.paginate();
        const PlacedBand band = report.pages().front().bands.front();
        const std::vector<QRectF> at = report.placedRects(band);
        // The rectangles come in the order in which the controls were added, so a control inserted
        // above shifts these indexes.
        const QRectF frame = at[0], words = at[1], beside = at[2], below = at[3], rule = at[4], last = at[5];
        QVERIFY2(words.height() > 600, qPrintable(QString::number(words.height())));
        QCOMPARE(words.top(), 100.0);
        QCOMPARE(beside.top(), 100.0);
        // The growth over the designed 300. Were the text to take 900, the growth would be 600:
        // "Below" would move from 400 to 1000 and the band from 1400 to 2000.
        const double grown = words.height() - 300;
        QCOMPARE(below.top(), 400 + grown);
        QCOMPARE(frame.top(), 50.0);
        // The frame, from 50 to 750, encloses the growing text. Its top stays and its bottom
        // moves, so it still goes round the longer text.
        QCOMPARE(frame.bottom(), 750 + grown);
        QCOMPARE(rule.top(), 1000 + grown);
        QCOMPARE(last.top(), 1050 + grown);
        QCOMPARE(band.height, 1400 + grown);

        // And so it prints: the last word of the text above "Below", "Beside" on the first line.
        const QString pdf = dir_.filePath(QStringLiteral("pushed.pdf"));
        renderPdf(l, ReportRows{}, pdf);
        QMap<QString, QRectF> seen;
        for (const test::PdfWord& w : test::pdfWords(pdf)) seen[w.text] = w.box;
        QVERIFY(seen.contains("W139") && seen.contains("Below") && seen.contains("Beside"));
        QVERIFY2(seen["W139"].bottom() <= seen["Below"].top() + 1, qPrintable(QString::number(seen["Below"].top())));
        QVERIFY(qAbs(seen["Beside"].center().y() - seen["W100"].center().y()) < 2);
    }

    // A growing text designed several lines tall grows only past the lines its box holds.
    void tallGrowingTextGrowsOnlyWhenFull_data() {
        QTest::addColumn<int>("words");
        QTest::addColumn<bool>("grows");
        QTest::newRow("two lines in a box of four") << 16 << false;
        QTest::newRow("more lines than the box holds") << 120 << true;
    }
    void tallGrowingTextGrowsOnlyWhenFull() {
        QFETCH(int, words);
        QFETCH(bool, grows);
        test::ScopedTestPlatform platform;
        Layout l;
        l.width = 9000;
        Section& footer = l.reportFooter();
        footer.height = 1600;
        TextStyle grow = style();
        grow.canGrow = true;
        grow.align = Qt::AlignRight | Qt::AlignTop;
        QStringList text;
        for (int i = 0; i < words; ++i) text << QStringLiteral("W%1").arg(100 + i);
        footer.add(label("Guarantee", text.join(u' '), QRect(0, 0, 6000, 1400), grow));
        // Starts at 1400, where the text's box ends, so it moves as soon as the text needs more
        // than its box.
        footer.add(label("Under", QStringLiteral("Under"), QRect(0, 1400, 2000, 200), style()));
        Report report(l, ReportRows{});
        report.paginate();
        PlacedBand band;
        for (const PlacedBand& b : report.pages().front().bands)
            if (b.section == SectionKind::ReportFooter) band = b;
        QCOMPARE(band.section, SectionKind::ReportFooter);
        const std::vector<QRectF> at = report.placedRects(band);
        // The three go together: with the text inside its 1400 twips, neither the label under it
        // nor the band changes; once it needs more, all of them give way.
        QCOMPARE(at[0].height() > 1400, grows);
        QCOMPARE(at[1].top() > 1400, grows);
        QCOMPARE(band.height > 1600, grows);
    }

    void pictures() {
        test::ScopedTestPlatform platform;
        QImage logo(120, 60, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        const QString logoFile = dir_.filePath("Logo.jpg");
        QVERIFY(logo.save(logoFile, "JPG"));

        Layout with = salesList();
        with.setPictureFile("LogoImg", logoFile);
        const QString withPdf = dir_.filePath("logo.pdf");
        renderPdf(with, salesRows(2), withPdf);
        const QString withoutPdf = dir_.filePath("nologo.pdf");
        renderPdf(salesList(), salesRows(2), withoutPdf);

        // A picture control without a file must put no image into the PDF, not even an empty one.
        QCOMPARE(test::pdfImages(withPdf), 1);
        QCOMPARE(test::pdfImages(withoutPdf), 0);
    }

    void unwritableFileIsAnError() {
        test::ScopedTestPlatform platform;
        QVERIFY_THROWS_EXCEPTION(ReportError, renderPdf(salesList(), salesRows(1), dir_.filePath("no/such/folder/x.pdf")));
        // Run a second time to read the message. The check above has already made sure that this
        // call throws, since a call that did not would pass through the try unnoticed.
        try {
            renderPdf(salesList(), salesRows(1), dir_.filePath("no/such/folder/x.pdf"));
        } catch (const ReportError& e) {
            const QString folder = dir_.filePath("no/such/folder");
            // U+2068 and U+2069 isolate the path, so that its left-to-right text is not reordered
            // inside a right-to-left sentence.
            QVERIFY2(e.message().contains(QChar(0x2068) + folder + QChar(0x2069)), qPrintable(e.message()));
            QVERIFY2(test::isOurWords(e.message(), {folder}), qPrintable(e.message()));
        }
    }

    // A printer that takes the first page and refuses the next ends the job in our words.
    void printerRefusingANewPage() {
        class RefusingPrinter : public QPrinter {
        public:
            RefusingPrinter() : QPrinter(QPrinter::HighResolution) {}
            // The first page is begun without newPage(), so it goes through and the refusal comes
            // at the second.
            bool newPage() override { return false; }
        };
        test::ScopedTestPlatform platform;
        RefusingPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir_.filePath("refused.pdf"));
        QString told;
        try {
            // 70 rows of 300 twips take 1050 points, more than the 842 of an A4 page, so a second
            // page is asked for. If nothing is thrown, `told` stays empty and the comparison
            // fails.
            print(salesList(), salesRows(70), printer);
        } catch (const ReportError& e) {
            told = e.message();
        }
        QCOMPARE(told, kPrinterRefusedPageText);
        QVERIFY(test::isOurWords(told));
    }

    // A printer the caller set up keeps its output; the paper follows the layout.
    void printOnAChosenPrinter() {
        test::ScopedTestPlatform platform;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir_.filePath("printer.pdf"));
        printer.setPageSize(QPageSize(QPageSize::Letter));
        Layout l = salesList();
        l.paper = Paper::A5;
        print(l, salesRows(30), printer);
        Report report(l, salesRows(30));
        report.paginate();
        // The pages are counted in the file the caller named, which shows that print() kept the
        // output; the width of 419.53 points is A5's and not the Letter set above.
        QCOMPARE(pdfPages(printer.outputFileName()), report.pageCount());
        QVERIFY(qAbs(pdfPageSize(printer.outputFileName()).width() - 419.53) < 1);
    }

    void previewThroughThePlatform() {
        test::ScopedTestPlatform platform;
        // The test platform stands in for the dialog and leaves the previewed pages in this file,
        // where they can be counted.
        platform->previewPdf = dir_.filePath("preview.pdf");
        preview(salesList(), salesRows(70));
        QCOMPARE(platform->previews, 1);
        Report report(salesList(), salesRows(70));
        report.paginate();
        QCOMPARE(pdfPages(platform->previewPdf), report.pageCount());
    }

    // The real preview dialog opens and closes without a display.
    void qtPreviewDialogOpensAndCloses() {
        auto previous = Platform::install(std::make_unique<QtPlatform>());
        // Stays at -1 if no dialog with a preview widget turned up in time, which no page count
        // can equal.
        int shownPages = -1;
        int ticks = 0;
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&] {
            // Never hang the run: whatever modal window stands there after ten seconds is closed.
            if (++ticks > 1000) {
                poll.stop();
                if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
                return;
            }
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QPrintPreviewDialog*>(w);
                if (!dialog || !dialog->isVisible()) continue;
                if (auto* view = dialog->findChild<QPrintPreviewWidget*>()) shownPages = view->pageCount();
                poll.stop();
                dialog->reject();
            }
        });
        // Started before preview(), which holds on until the timer's handler rejects the dialog.
        poll.start();
        preview(salesList(), salesRows(70));
        Platform::install(std::move(previous));
        Report report(salesList(), salesRows(70));
        report.paginate();
        QCOMPARE(shownPages, report.pageCount());
    }
};

// Creates the QApplication that the widgets and fonts above need and runs the slots. The include
// after it is required because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestReportEngine)
#include "test_report_engine.moc"
