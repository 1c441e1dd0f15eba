#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "Tools.h"
#include "core/Barcode.h"

using namespace tirvex;

namespace {

// The picture box of the document forms: 481 x 121 pixels, cleared to white.
constexpr int kBoxWidth = 481;
constexpr int kBoxHeight = 121;
constexpr int kUnit = 2;
constexpr double kBarHeight = 60;
constexpr double kLeft = 20;
constexpr double kTop = 20;

QImage clearedBox(int width = kBoxWidth, int height = kBoxHeight) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

QString pattern(const QString& kind, const QString& text) {
    if (kind == u"39") return Code39Pattern(text);
    if (kind == u"128") return Code128Pattern(text);
    if (kind == u"2/5") return Interleaved25Pattern(text);
    if (kind == u"Codabar") return CodabarPattern(text);
    return QStringLiteral("unknown kind");
}

ZXing::BarcodeFormat formatOf(const QString& kind) {
    if (kind == u"39") return ZXing::BarcodeFormat::Code39;
    if (kind == u"128") return ZXing::BarcodeFormat::Code128;
    if (kind == u"2/5") return ZXing::BarcodeFormat::ITF;
    return ZXing::BarcodeFormat::Codabar;
}

// What a plain scan (no extra effort) reads from the picture; empty when it reads nothing of
// that symbology.
QString scan(const QImage& image, ZXing::BarcodeFormat format) {
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                int(gray.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(format);
    hints.setTryHarder(false);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid() || result.format() != format) return QString();
    return QString::fromStdString(result.text());
}

bool isDark(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

QString code39(const char* c) {
    // Widths of one Code 39 character followed by the narrow gap.
    return QLatin1String(c) + u'1';
}

}  // namespace

class TestBarcode : public QObject {
    Q_OBJECT
private slots:
    void patterns_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QString start39 = QStringLiteral("121121211");
        QTest::newRow("39 AB") << "39" << "AB"
                               << start39 + "1" + code39("211112112") + code39("112112112") + start39;
        QTest::newRow("39 empty: start and stop") << "39" << "" << start39 + "1" + start39;
        QTest::newRow("39 lower case is not in the table") << "39" << "ab" << start39 + "1" + start39;
        QTest::newRow("39 star as start and stop") << "39" << "*" << start39 + "1" + code39("121121211") + start39;
        QTest::newRow("39 blank and punctuation")
            << "39" << " -." << start39 + "1" + code39("122111211") + code39("121111212") + code39("221111211") + start39;
        QTest::newRow("39 arabic skipped") << "39" << "1ب" << start39 + "1" + code39("211211112") + start39;

        // Start B, then the check value (104 mod 103 = 1), then stop.
        QTest::newRow("128 empty") << "128" << "" << "211214" "222122" "2331112";
        // I = 41, l = 76; check (104 + 41 + 2 * 76) mod 103 = 91.
        QTest::newRow("128 Il") << "128" << "Il" << "211214" "231311" "221114" "412121" "2331112";
        // The letter counts no position: (104 + 17 + 2 * 18) mod 103 = 54.
        QTest::newRow("128 arabic between digits") << "128" << "1ب2" << "211214" "123221" "223211" "311123" "2331112";
        // Blank is value 0, "~" value 94: (104 + 0 + 2 * 94) mod 103 = 86.
        QTest::newRow("128 ends of set B") << "128" << " ~" << "211214" "212222" "131141" "411212" "2331112";
        QTest::newRow("128 DEL is not a character") << "128" << "\x7f" << "211214" "222122" "2331112";

        // 1 = 31113 bars, 2 = 13113 spaces; 3 = 33111 bars, 0 = 11331 spaces.
        QTest::newRow("2/5 1230") << "2/5" << "1230" << "1111" "3113111133" "3131131311" "311";
        QTest::newRow("2/5 12") << "2/5" << "12" << "1111" "3113111133" "311";
        QTest::newRow("2/5 empty") << "2/5" << "" << "1111" "311";
        QTest::newRow("2/5 odd count cannot be made") << "2/5" << "123" << "";
        QTest::newRow("2/5 letter cannot be made") << "2/5" << "1a" << "";
        QTest::newRow("2/5 twenty digits") << "2/5" << "00000000000000000000"
                                           << "1111" + QString("1111333311").repeated(10) + "311";
        QTest::newRow("2/5 more than twenty digits") << "2/5" << "0000000000000000000000" << "";

        QTest::newRow("Codabar empty") << "Codabar" << "" << "1122121" "1" "1122121";
        QTest::newRow("Codabar 1 and D inside")
            << "Codabar" << "1D" << "1122121" "1" "1111221" "1" "1112221" "1" "1122121";
        QTest::newRow("Codabar lower case skipped") << "Codabar" << "d" << "1122121" "1" "1122121";
    }
    void patterns() {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(pattern(kind, text), expected);
    }

    void drawnText_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("drawn");
        QTest::addColumn<QString>("after");
        QTest::newRow("39 upper-cases") << "39" << "ab" << true << "AB";
        QTest::newRow("128 keeps case") << "128" << "ab" << true << "ab";
        QTest::newRow("2/5 odd gets a trailing zero") << "2/5" << "123" << true << "1230";
        QTest::newRow("2/5 even unchanged") << "2/5" << "12" << true << "12";
        QTest::newRow("2/5 letter not drawn") << "2/5" << "12a4" << false << "12a4";
        QTest::newRow("Codabar upper-cases") << "Codabar" << "a1" << true << "A1";
        QTest::newRow("unknown kind not drawn") << "QR" << "123" << false << "123";
        QTest::newRow("kind is case-sensitive") << "codabar" << "1" << false << "1";
    }
    void drawnText() {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(bool, drawn);
        QFETCH(QString, after);
        QImage image = clearedBox();
        QCOMPARE(DrawBarcode(kind, text, image, kUnit, kBarHeight, kLeft, kTop), drawn);
        QCOMPARE(text, after);
        QCOMPARE(image == clearedBox(), !drawn);
    }

    // The bars of "ab" in Code 39 are those of "AB".
    void lowerCaseDrawsUpperCase() {
        QImage lower = clearedBox(), upper = clearedBox();
        QString a = QStringLiteral("ab"), b = QStringLiteral("AB");
        DrawBarcode(QStringLiteral("39"), a, lower, kUnit, kBarHeight, kLeft, kTop);
        DrawBarcode(QStringLiteral("39"), b, upper, kUnit, kBarHeight, kLeft, kTop);
        QCOMPARE(lower, upper);
    }

    // The program's windows run right to left; the picture reads left to right all the same.
    void rightToLeftPainter() {
        QImage leftToRight = clearedBox(), rightToLeft = clearedBox();
        QString a = QStringLiteral("0000012"), b = a;
        DrawBarcode(QStringLiteral("39"), a, leftToRight, kUnit, kBarHeight, kLeft, kTop);
        {
            QPainter painter(&rightToLeft);
            painter.setLayoutDirection(Qt::RightToLeft);  // as on a right-to-left form
            DrawBarcode(QStringLiteral("39"), b, painter, kUnit, kBarHeight, kLeft, kTop);
            QCOMPARE(painter.layoutDirection(), Qt::RightToLeft);
        }
        QCOMPARE(rightToLeft, leftToRight);
    }

    void geometry() {
        QImage image = clearedBox();
        QString text = QStringLiteral("0000012");
        QCOMPARE(scan(image, ZXing::BarcodeFormat::Code39), QString());
        QVERIFY(DrawBarcode(QStringLiteral("39"), text, image, kUnit, kBarHeight, kLeft, kTop));

        // Bars from y = 20 to y = 80; the first starts at x = 20 with no quiet zone of its own.
        QVERIFY(!isDark(image, 19, 50));
        QVERIFY(isDark(image, 20, 20) && isDark(image, 20, 79) && isDark(image, 21, 50));
        QVERIFY(!isDark(image, 20, 19) && !isDark(image, 20, 80));
        // Start "12112…": a narrow bar 2 wide, a wide space advancing 5.2, a narrow bar at 27.2,
        // a narrow space advancing 2.6, then a wide bar 4 wide at 31.8.
        QVERIFY(!isDark(image, 22, 50) && !isDark(image, 26, 50));
        QVERIFY(isDark(image, 27, 50) && isDark(image, 28, 50));
        QVERIFY(!isDark(image, 29, 50) && !isDark(image, 31, 50));
        QVERIFY(isDark(image, 32, 50) && isDark(image, 35, 50));
        QVERIFY(!isDark(image, 36, 50));

        // Only white between the bars and the text, which starts at y = 84 from x = 20.
        int firstTextRow = -1, leftmost = kBoxWidth;
        for (int y = 80; y < kBoxHeight; ++y) {
            for (int x = 0; x < kBoxWidth; ++x) {
                if (!isDark(image, x, y)) continue;
                if (firstTextRow < 0) firstTextRow = y;
                leftmost = std::min(leftmost, x);
            }
        }
        QVERIFY2(firstTextRow >= 84 && firstTextRow < 84 + 12, qPrintable(QString::number(firstTextRow)));
        QVERIFY2(leftmost >= 20 && leftmost < 26, qPrintable(QString::number(leftmost)));

        // 16-point digits (about 21 pixels at 96 dots per inch) fit in the box.
        int lastTextRow = -1;
        for (int y = kBoxHeight - 1; y >= 84 && lastTextRow < 0; --y)
            for (int x = 0; x < kBoxWidth; ++x)
                if (isDark(image, x, y)) { lastTextRow = y; break; }
        QVERIFY2(lastTextRow - firstTextRow >= 10 && lastTextRow - firstTextRow <= 22,
                 qPrintable(QString::number(lastTextRow - firstTextRow)));
    }

    // What the document forms draw, read back by a scanner.
    void scans_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("read");
        QTest::newRow("39 invoice number") << "39" << "0000012" << "0000012";
        QTest::newRow("39 letters upper-cased") << "39" << "ab-1" << "AB-1";
        QTest::newRow("128 invoice number") << "128" << "0000012" << "0000012";
        QTest::newRow("128 mixed case") << "128" << "Il ~{x}" << "Il ~{x}";
        QTest::newRow("2/5 invoice number with its zero") << "2/5" << "0000012" << "00000120";
        QTest::newRow("2/5 six digits") << "2/5" << "123456" << "123456";
        QTest::newRow("Codabar invoice number") << "Codabar" << "0000012" << "0000012";
        QTest::newRow("Codabar punctuation") << "Codabar" << "12-34$5" << "12-34$5";
    }
    void scans() {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(QString, read);
        QImage image = clearedBox();
        QVERIFY(DrawBarcode(kind, text, image, kUnit, kBarHeight, kLeft, kTop));
        QCOMPARE(scan(image, formatOf(kind)), read);
    }

    // Every character of every table, read back (on a wider surface, so that all fit).
    void tables_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("39") << "39" << "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
        QString set128;
        for (char16_t c = 32; c <= 126; ++c) set128.append(QChar(c));
        QTest::newRow("128 first half") << "128" << set128.left(48);
        QTest::newRow("128 second half") << "128" << set128.mid(48);
        QTest::newRow("2/5") << "2/5" << "12345678909876543210";
        QTest::newRow("Codabar") << "Codabar" << "0123456789-$:/.+";
    }
    void tables() {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QImage image = clearedBox(1700, kBoxHeight);
        QString drawn = text;
        QVERIFY(DrawBarcode(kind, drawn, image, kUnit, kBarHeight, kLeft, kTop));
        QVERIFY2(isDark(image, 1700 - 200, 50) == false, "pattern too wide for the test surface");
        QCOMPARE(scan(image, formatOf(kind)), text);
    }

    // On a printer the callers' units are scaled by the painter; bars still scan and the text
    // stays 16 points high.
    void printer() {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("barcode.pdf"));
        {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            QPainter painter(&printer);
            const double scale = printer.resolution() / 96.0;  // picture-box pixels on paper
            painter.scale(scale, scale);
            QString text = QStringLiteral("0000012");
            QVERIFY(DrawBarcode(QStringLiteral("39"), text, painter, kUnit, kBarHeight, kLeft, kTop));
        }

        const test::ToolRun words = test::runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        QVERIFY(words.exitCode != -1);
        const QString html = QString::fromUtf8(words.out);
        const QRegularExpression word(QStringLiteral(R"re(yMin="([\d.]+)"[^>]*yMax="([\d.]+)">0000012<)re"));
        const QRegularExpressionMatch m = word.match(html);
        QVERIFY2(m.hasMatch(), qPrintable(html));
        const double points = m.captured(2).toDouble() - m.captured(1).toDouble();
        QVERIFY2(points > 14 && points < 24, qPrintable(QString::number(points)));

        const test::ToolRun raster =
            test::runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                                       QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page"))});
        QVERIFY(raster.exitCode != -1);
        const QImage page(dir.filePath(QStringLiteral("page.png")));
        QVERIFY(!page.isNull());
        QCOMPARE(scan(page.copy(0, 0, page.width(), page.height() / 4), ZXing::BarcodeFormat::Code39),
                 QStringLiteral("0000012"));
    }
};

QTEST_MAIN(TestBarcode)
#include "test_barcode.moc"
