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
// The white each side of a symbol, in narrow elements, that readers need to find it.
constexpr int kQuietModules = 10;
// Wide enough for every symbol of the tables at every module size.
constexpr int kWidePicture = 1800;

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

// What zbar reads: the text of the one symbol it finds, or what went wrong.
QString zbarScan(const QImage& image, const QString& kind) {
    const QList<test::BarcodeRead> found = test::zbarRead(image);
    if (found.size() != 1) return QStringLiteral("<%1 symbols>").arg(found.size());
    const QString name = kind == u"39" ? QStringLiteral("CODE-39")
                       : kind == u"128" ? QStringLiteral("CODE-128")
                       : kind == u"2/5" ? QStringLiteral("I2/5")
                                        : QStringLiteral("Codabar");
    if (found.first().symbology != name) return QStringLiteral("<%1>").arg(found.first().symbology);
    QString text = found.first().text;
    // zbar keeps Codabar's start and stop, which are always "A".
    if (kind == u"Codabar" && text.size() >= 2 && text.startsWith(u'A') && text.endsWith(u'A'))
        text = text.mid(1, text.size() - 2);
    return text;
}

// The runs of dark and of light pixels along row y, from the first dark pixel to the last.
QList<int> runs(const QImage& image, int y) {
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x) {
        if (!isDark(image, x, y)) continue;
        if (first < 0) first = x;
        last = x;
    }
    QList<int> widths;
    for (int x = first; first >= 0 && x <= last; ++x) {
        if (x == first || isDark(image, x, y) != isDark(image, x - 1, y))
            widths.append(1);
        else
            ++widths.last();
    }
    return widths;
}

// The rightmost dark column of rows [top, bottom); -1 when they are white.
int lastDark(const QImage& image, int top, int bottom) {
    int last = -1;
    for (int y = top; y < bottom; ++y)
        for (int x = image.width() - 1; x > last; --x)
            if (isDark(image, x, y)) {
                last = x;
                break;
            }
    return last;
}

// The width of picture the drawn symbol needs: its bars with their quiet zone, and its text.
int neededWidth(const QImage& image, int unit) {
    const int barsEnd = lastDark(image, 0, int(kTop + kBarHeight)) + 1;
    return std::max(barsEnd + kQuietModules * unit, lastDark(image, 0, image.height()) + 1);
}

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
        QTest::newRow("39 lower case is not in the table") << "39" << "ab" << "";
        QTest::newRow("39 star is only start and stop") << "39" << "*" << "";
        QTest::newRow("39 blank and punctuation")
            << "39" << " -." << start39 + "1" + code39("122111211") + code39("121111212") + code39("221111211") + start39;
        QTest::newRow("39 arabic refused") << "39" << "1ب" << "";

        // Start B, then the check value (104 mod 103 = 1), then stop.
        QTest::newRow("128 empty") << "128" << "" << "211214" "222122" "2331112";
        // I = 41, l = 76; check (104 + 41 + 2 * 76) mod 103 = 91.
        QTest::newRow("128 Il") << "128" << "Il" << "211214" "231311" "221114" "412121" "2331112";
        // (104 + 17 + 2 * 18) mod 103 = 54.
        QTest::newRow("128 two digits") << "128" << "12" << "211214" "123221" "223211" "311123" "2331112";
        QTest::newRow("128 arabic between digits refused") << "128" << "1ب2" << "";
        // Blank is value 0, "~" value 94: (104 + 0 + 2 * 94) mod 103 = 86.
        QTest::newRow("128 ends of set B") << "128" << " ~" << "211214" "212222" "131141" "411212" "2331112";
        QTest::newRow("128 DEL is not a character") << "128" << "\x7f" << "";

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
        QTest::newRow("Codabar 1 and $") << "Codabar" << "1$" << "1122121" "1" "1111221" "1" "1122111" "1" "1122121";
        QTest::newRow("Codabar D inside refused") << "Codabar" << "1D" << "";
        QTest::newRow("Codabar lower case refused") << "Codabar" << "d" << "";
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
        QTest::newRow("2/5 odd gets a leading zero") << "2/5" << "123" << true << "0123";
        QTest::newRow("2/5 invoice 1 stays 1") << "2/5" << "1" << true << "01";
        QTest::newRow("2/5 even unchanged") << "2/5" << "12" << true << "12";
        QTest::newRow("2/5 letter not drawn") << "2/5" << "12a4" << false << "12a4";
        QTest::newRow("Codabar upper-cased letter is not data") << "Codabar" << "a1" << false << "a1";
        QTest::newRow("39 empty not drawn") << "39" << "" << false << "";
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
        QVERIFY(DrawBarcode(QStringLiteral("39"), a, lower, kUnit, kBarHeight, kLeft, kTop));
        QVERIFY(DrawBarcode(QStringLiteral("39"), b, upper, kUnit, kBarHeight, kLeft, kTop));
        QCOMPARE(lower, upper);
    }

    // The program's windows run right to left; the picture reads left to right all the same.
    void rightToLeftPainter() {
        QImage leftToRight = clearedBox(), rightToLeft = clearedBox();
        QString a = QStringLiteral("0000012"), b = a;
        QVERIFY(DrawBarcode(QStringLiteral("39"), a, leftToRight, kUnit, kBarHeight, kLeft, kTop));
        {
            QPainter painter(&rightToLeft);
            painter.setLayoutDirection(Qt::RightToLeft);  // as on a right-to-left form
            QVERIFY(DrawBarcode(QStringLiteral("39"), b, painter, kUnit, kBarHeight, kLeft, kTop));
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
        // Start "12112…": a narrow bar 2 wide, a wide space 5 wide, a narrow bar at 27, a narrow
        // space at 29, then a wide bar 5 wide at 31.
        QVERIFY(!isDark(image, 22, 50) && !isDark(image, 26, 50));
        QVERIFY(isDark(image, 27, 50) && isDark(image, 28, 50));
        QVERIFY(!isDark(image, 29, 50) && !isDark(image, 30, 50));
        QVERIFY(isDark(image, 31, 50) && isDark(image, 35, 50));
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

    // Every bar and space of one width comes out equally wide, in whole pixels, also on a painter
    // that scales (as on paper): narrow elements are the unit, wide ones 2.5 to 3 units (3 for
    // Interleaved 2 of 5), and Code 128's modules are the unit.
    void moduleWidths_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("unit");
        QTest::addColumn<double>("scale");
        const QList<QPair<const char*, const char*>> symbols{
            {"39", "HELLO WORLD"}, {"128", "Il ~{x}"}, {"2/5", "1234567890"}, {"Codabar", "12-34$5:6/7.8+9"}};
        for (const auto& [kind, text] : symbols)
            for (int unit : {1, 2, 3})
                for (double scale : {1.0, 1.5, 3.125})
                    QTest::addRow("%s unit %d scale %g", kind, unit, scale) << kind << text << unit << scale;
    }
    void moduleWidths() {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(int, unit);
        QFETCH(double, scale);
        QImage image = clearedBox(int(kWidePicture * scale), int(kBoxHeight * scale));
        {
            QPainter painter(&image);
            painter.scale(scale, scale);
            QVERIFY(DrawBarcode(kind, text, painter, unit, kBarHeight, kQuietModules * unit, kTop));
        }
        const int narrow = qRound(unit * scale);
        const QString widths = pattern(kind, text);
        const QList<int> drawn = runs(image, int((kTop + kBarHeight / 2) * scale));
        QCOMPARE(drawn.size(), widths.size());
        int wide = 0;
        for (int i = 0; i < widths.size(); ++i) {
            const int digit = widths.at(i).unicode() - u'0';
            const QByteArray where = QByteArray::number(i) + (i % 2 == 0 ? " (bar)" : " (space)");
            if (kind == u"128" || digit == 1) {
                QVERIFY2(drawn.at(i) == digit * narrow, where + ": " + QByteArray::number(drawn.at(i)));
                continue;
            }
            if (wide == 0) wide = drawn.at(i);
            QVERIFY2(drawn.at(i) == wide, where + ": " + QByteArray::number(drawn.at(i)));
        }
        if (kind == u"2/5")
            QCOMPARE(wide, 3 * narrow);
        else if (kind != u"128")
            QVERIFY2(wide >= 2.5 * narrow && wide <= 3 * narrow, qPrintable(QString::number(wide)));
    }

    // Each symbology and value, at three module sizes, read back by two readers; what a symbology
    // cannot hold is refused with nothing drawn. A null `read` is a refusal.
    void reads_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("read");
        QTest::addColumn<int>("unit");
        const QString refused;
        const QString twenty = QStringLiteral("12345678901234567890");
        const struct {
            const char* name;
            const char* kind;
            QString value;
            QString read;
        } rows[] = {
            {"39 digits", "39", "12345678", "12345678"},
            {"39 letters and punctuation", "39", "A-1 B.2", "A-1 B.2"},
            {"39 words", "39", "HELLO WORLD", "HELLO WORLD"},
            {"39 lower case", "39", "hello world", "HELLO WORLD"},
            {"39 one digit", "39", "9", "9"},
            {"39 invoice number", "39", "0000012", "0000012"},
            {"39 letters upper-cased", "39", "ab-1", "AB-1"},
            {"39 star inside", "39", "12*3", refused},
            {"39 underscore", "39", "a_b", refused},
            {"39 accented letter", "39", "CAFÉ", refused},
            {"39 arabic digits", "39", "١٢٣", refused},
            {"39 empty", "39", "", refused},
            {"128 digits", "128", "12345678", "12345678"},
            {"128 letters and punctuation", "128", "A-1 B.2", "A-1 B.2"},
            {"128 words", "128", "HELLO WORLD", "HELLO WORLD"},
            {"128 mixed case", "128", "Hello World", "Hello World"},
            {"128 one digit", "128", "9", "9"},
            {"128 invoice number", "128", "0000012", "0000012"},
            {"128 braces and tilde", "128", "Il ~{x}", "Il ~{x}"},
            {"128 ends of set B", "128", " ~", " ~"},
            {"128 accented letter", "128", "café", refused},
            {"128 arabic digits", "128", "١٢٣", refused},
            {"128 tab", "128", "a\tb", refused},
            {"128 empty", "128", "", refused},
            {"2/5 even", "2/5", "12345678", "12345678"},
            {"2/5 one digit", "2/5", "9", "09"},
            {"2/5 invoice 1", "2/5", "1", "01"},
            {"2/5 invoice number gets a leading zero", "2/5", "0000012", "00000012"},
            {"2/5 six digits", "2/5", "123456", "123456"},
            {"2/5 twenty digits", "2/5", twenty, twenty},
            {"2/5 nineteen digits", "2/5", twenty.mid(1), "0" + twenty.mid(1)},
            {"2/5 twenty-one digits", "2/5", twenty + "1", refused},
            {"2/5 letters and punctuation", "2/5", "A-1 B.2", refused},
            {"2/5 words", "2/5", "HELLO WORLD", refused},
            {"2/5 blank between digits", "2/5", "12 34", refused},
            {"2/5 arabic digits", "2/5", "١٢", refused},
            {"2/5 empty", "2/5", "", refused},
            {"Codabar digits", "Codabar", "12345678", "12345678"},
            {"Codabar one digit", "Codabar", "9", "9"},
            {"Codabar invoice number", "Codabar", "0000012", "0000012"},
            {"Codabar some punctuation", "Codabar", "12-34$5", "12-34$5"},
            {"Codabar punctuation", "Codabar", "12-34$5:6/7.8+9", "12-34$5:6/7.8+9"},
            {"Codabar letters and punctuation", "Codabar", "A-1 B.2", refused},
            {"Codabar words", "Codabar", "HELLO WORLD", refused},
            {"Codabar letter inside", "Codabar", "1D2", refused},
            {"Codabar lower-case letter", "Codabar", "a1", refused},
            {"Codabar own start and stop", "Codabar", "A123A", refused},
            {"Codabar empty", "Codabar", "", refused},
        };
        for (int unit : {2, 3, 4})
            for (const auto& row : rows)
                QTest::addRow("%s, unit %d", row.name, unit) << row.kind << row.value << row.read << unit;
    }
    void reads() {
        QFETCH(QString, kind);
        QFETCH(QString, value);
        QFETCH(QString, read);
        QFETCH(int, unit);
        QImage image = clearedBox(kWidePicture);
        QString text = value;
        const bool drawn = DrawBarcode(kind, text, image, unit, kBarHeight, kQuietModules * unit, kTop);
        if (read.isNull()) {
            QVERIFY(!drawn);
            QCOMPARE(text, value);
            QVERIFY(image == clearedBox(kWidePicture));
            return;
        }
        QVERIFY(drawn);
        QCOMPARE(text, read);  // the text printed under the bars
        // ZXing reads no Interleaved 2 of 5 under six digits, nor Codabar under two characters.
        const int zxingShortest = kind == u"2/5" ? 6 : kind == u"Codabar" ? 2 : 1;
        if (read.size() >= zxingShortest) QCOMPARE(scan(image, formatOf(kind)), read);
        QCOMPARE(zbarScan(image, kind), read);
    }

    // The longest value that fits the document forms' picture box is drawn whole and read back;
    // one character more does not fit, and is refused rather than clipped.
    void longestThatFits_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("character");
        QTest::addColumn<int>("unit");
        for (int unit : {2, 3}) {
            QTest::addRow("39, unit %d", unit) << "39" << "W" << unit;
            QTest::addRow("128, unit %d", unit) << "128" << "w" << unit;
            QTest::addRow("2/5, unit %d", unit) << "2/5" << "7" << unit;
            QTest::addRow("Codabar, unit %d", unit) << "Codabar" << "/" << unit;
        }
    }
    void longestThatFits() {
        QFETCH(QString, kind);
        QFETCH(QString, character);
        QFETCH(int, unit);
        // The picture drawn on a cleared box `width` wide, and the text it holds (null when refused).
        const auto draw = [&](const QString& value, int width, QString& drawnText) {
            QImage image = clearedBox(width);
            drawnText = value;
            if (!DrawBarcode(kind, drawnText, image, unit, kBarHeight, kQuietModules * unit, kTop)) drawnText = QString();
            return image;
        };
        QString longest, text;
        while (longest.size() < kBoxWidth && (draw(longest + character, kBoxWidth, text), !text.isNull()))
            longest += character;
        QVERIFY(!longest.isEmpty() && longest.size() < kBoxWidth);

        const QImage image = draw(longest, kBoxWidth, text);
        QVERIFY(neededWidth(image, unit) <= kBoxWidth);
        QCOMPARE(scan(image, formatOf(kind)), text);
        QCOMPARE(zbarScan(image, kind), text);

        // One more is refused because it needs more room than the box has, or more digits than
        // Interleaved 2 of 5 holds.
        QVERIFY(draw(longest + character, kBoxWidth, text) == clearedBox());
        const QImage onWide = draw(longest + character, kWidePicture, text);
        if (text.isNull()) {
            QCOMPARE(kind, QStringLiteral("2/5"));
            QCOMPARE(longest.size(), 20);
            return;
        }
        QVERIFY2(neededWidth(onWide, unit) > kBoxWidth, qPrintable(QString::number(neededWidth(onWide, unit))));
    }

    // A symbol that would be cut off by the picture's edges or the painter's clip is not drawn.
    void doesNotFit_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRect>("clip");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("top");
        QTest::addColumn<bool>("drawn");
        const QRect none;
        for (const char* kind : {"39", "128", "2/5", "Codabar"}) {
            QTest::addRow("%s in the box", kind) << kind << QSize(kBoxWidth, kBoxHeight) << none << kLeft << kTop << true;
            QTest::addRow("%s text below the bottom", kind) << kind << QSize(kBoxWidth, 100) << none << kLeft << kTop << false;
            QTest::addRow("%s bars below the bottom", kind) << kind << QSize(kBoxWidth, 70) << none << kLeft << kTop << false;
            QTest::addRow("%s no room for the right quiet zone", kind) << kind << QSize(170, kBoxHeight) << none << kLeft << kTop << false;
            QTest::addRow("%s no room for the left quiet zone", kind) << kind << QSize(kBoxWidth, kBoxHeight) << none << 19.0 << kTop << false;
            QTest::addRow("%s above the top", kind) << kind << QSize(kBoxWidth, kBoxHeight) << none << kLeft << -1.0 << false;
            QTest::addRow("%s inside the clip", kind) << kind << QSize(kBoxWidth, kBoxHeight) << QRect(0, 0, 400, 121) << kLeft << kTop << true;
            QTest::addRow("%s cut by the clip", kind) << kind << QSize(kBoxWidth, kBoxHeight) << QRect(0, 0, 150, 121) << kLeft << kTop << false;
        }
    }
    void doesNotFit() {
        QFETCH(QString, kind);
        QFETCH(QSize, picture);
        QFETCH(QRect, clip);
        QFETCH(double, left);
        QFETCH(double, top);
        QFETCH(bool, drawn);
        QImage image = clearedBox(picture.width(), picture.height());
        QString text = QStringLiteral("0000012");
        {
            QPainter painter(&image);
            if (clip.isValid()) painter.setClipRect(clip);
            QCOMPARE(DrawBarcode(kind, text, painter, kUnit, kBarHeight, left, top), drawn);
        }
        QCOMPARE(image == clearedBox(picture.width(), picture.height()), !drawn);
        if (drawn) QCOMPARE(zbarScan(image, kind), text);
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
        QImage image = clearedBox(kWidePicture, kBoxHeight);
        QString drawn = text;
        QVERIFY(DrawBarcode(kind, drawn, image, kUnit, kBarHeight, kLeft, kTop));
        QCOMPARE(scan(image, formatOf(kind)), text);
        QCOMPARE(zbarScan(image, kind), text);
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
        const QImage top = page.copy(0, 0, page.width(), page.height() / 4);
        QCOMPARE(scan(top, ZXing::BarcodeFormat::Code39), QStringLiteral("0000012"));
        QCOMPARE(zbarScan(top, QStringLiteral("39")), QStringLiteral("0000012"));
    }
};

QTEST_MAIN(TestBarcode)
#include "test_barcode.moc"
