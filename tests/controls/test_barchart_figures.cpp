// The chart's arithmetic: the axis top, the grid-line values, the legend caption cut, the turned
// start point of rotated text, the gradient fill's colours and the bar colour pairs.
#include <QPainter>
#include <QTest>

#include "controls/BarChartPaint.h"

using namespace tirvex;

// Checks the chart's calculations and painting through free functions, without a chart widget.
// Numbers and points are compared directly, while gradients, bars and turned text are painted into
// a small QImage whose pixels are read back. A slot ending in _data fills a table, and Qt Test
// runs the slot of the same name without that ending once per row. The slots share no state, so
// each can run alone.
class TestBarChartFigures : public QObject {
    Q_OBJECT

private slots:
    // The expected tops fit this rule: round the two leading digits up to a multiple of five, with
    // 10 as the lowest result. 1234 starts with 12, which gives 15 and so 1500. Later digits do
    // not count, so 2501 starts with 25 and gives 2500, just below the maximum itself.
    void axisTop_data() {
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("top");
        QTest::newRow("7") << 7 << 10;
        QTest::newRow("10") << 10 << 10;
        QTest::newRow("negative") << -40 << 10;
        QTest::newRow("95") << 95 << 95;
        QTest::newRow("96") << 96 << 100;
        QTest::newRow("1234") << 1234 << 1500;
        QTest::newRow("1780") << 1780 << 2000;
        QTest::newRow("2000") << 2000 << 2000;
        QTest::newRow("2501 drops its tail") << 2501 << 2500;
        QTest::newRow("11") << 11 << 15;
    }
    void axisTop() {
        QFETCH(int, max);
        QFETCH(int, top);
        QCOMPARE(GetYTopLegend(max), top);
    }

    void gridLines_data() {
        QTest::addColumn<int>("top");
        QTest::addColumn<QList<double>>("values");
        auto eleven = [](int top) {
            QList<double> v;
            for (int i = 0; i <= 10; ++i) v.append(top * i / 10.0);
            return v;
        };
        for (int top : {10, 20, 30, 50, 100, 150, 1500, 2500})
            QTest::newRow(qPrintable(QStringLiteral("all eleven at %1").arg(top))) << top << eleven(top);
        // At 35 the tenths 2 to 6 and 10 are absent, so 7 to 21 and 35 itself have no line. At 15
        // the tenths 2, 6 and 10 are absent, which are 3, 9 and 15. A full set of eleven for these
        // tops fails here.
        QTest::newRow("35") << 35 << QList<double>{0, 3.5, 24.5, 28, 31.5};
        QTest::newRow("15") << 15 << QList<double>{0, 1.5, 4.5, 6, 7.5, 10.5, 12, 13.5};
    }
    void gridLines() {
        QFETCH(int, top);
        QFETCH(QList<double>, values);
        const QList<double> got = GridLineValues(top);
        // QCOMPARE leaves the slot on a mismatch, so the loop below cannot index past the end of
        // the shorter list.
        QCOMPARE(got.size(), values.size());
        for (int i = 0; i < got.size(); ++i) QVERIFY2(qAbs(got[i] - values[i]) < 1e-9, qPrintable(QString::number(got[i])));
    }

    void legendCaption_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shown");
        QTest::newRow("17 whole") << QStringLiteral("12345678901234567") << QStringLiteral("12345678901234567");
        // One character too many costs three: the first 15 stay and two dots follow, so the result
        // is 17 long again.
        QTest::newRow("18 cut") << QStringLiteral("123456789012345678") << QStringLiteral("123456789012345..");
        QTest::newRow("arabic 18") << QStringLiteral("الكمية بالمشتريات1") << QStringLiteral("الكمية بالمشتري..");
        QTest::newRow("empty") << QString() << QString();
    }
    void legendCaption() {
        QFETCH(QString, caption);
        QFETCH(QString, shown);
        QCOMPARE(LegendCaption(caption), shown);
    }

    void rotatePoint_data() {
        QTest::addColumn<float>("angle");
        QTest::addColumn<QPoint>("turned");
        // The start point of a text 40 x 10 centred on (100, 100).
        QTest::newRow("0") << 0.0f << QPoint(80, 95);
        // The start lies at (-20, -5) from the centre. A turn of 90 maps an offset (x, y) to (y,
        // -x), here (-5, 20), which gives (95, 120). With y pointing down that is anticlockwise,
        // opposite to QPainter::rotate.
        QTest::newRow("90") << 90.0f << QPoint(95, 120);
        QTest::newRow("270") << 270.0f << QPoint(105, 80);
        QTest::newRow("180") << 180.0f << QPoint(120, 105);
    }
    void rotatePoint() {
        QFETCH(float, angle);
        QFETCH(QPoint, turned);
        QCOMPARE(RotatePoint(QPoint(100, 100), QPoint(80, 95), angle), turned);
    }

    // A label turned by 270 degrees reads downwards: its ink lies in a tall, narrow box on the centre.
    void rotatedTextStaysCentred_data() {
        QTest::addColumn<float>("angle");
        QTest::addColumn<bool>("tall");
        QTest::newRow("level") << 0.0f << false;
        QTest::newRow("270") << 270.0f << true;
        QTest::newRow("90") << 90.0f << true;
    }
    void rotatedTextStaysCentred() {
        QFETCH(float, angle);
        QFETCH(bool, tall);
        QImage img(200, 200, QImage::Format_RGB32);
        img.fill(Qt::black);
        QPainter p(&img);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(14);
        p.setFont(f);
        p.setPen(Qt::white);
        QVERIFY(DrawRotatedText(p, QStringLiteral("WWWWWWWW"), 100, 100, angle));
        p.end();
        // Grows from a null rectangle, which the union ignores, to the box around the pixels
        // brighter than half; the faint edges of smoothed letters stay out.
        QRect ink;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qRed(img.pixel(x, y)) > 128) ink |= QRect(x, y, 1, 1);
        QVERIFY(!ink.isEmpty());
        QCOMPARE(ink.height() > ink.width(), tall);
        QVERIFY2(qAbs(ink.center().x() - 100) <= 4 && qAbs(ink.center().y() - 100) <= 4,
                 qPrintable(QStringLiteral("%1,%2").arg(ink.center().x()).arg(ink.center().y())));
    }

    void gradientRect_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QRect>("area");  // x, y, w, h as given (w, h may be negative)
        QTest::addColumn<QPoint>("first");  // pixel next to the corner (x, y): colour1, within one step
        QTest::addColumn<QPoint>("outside");
        QTest::newRow("down") << 1 << QRect(2, 2, 10, 20) << QPoint(5, 2) << QPoint(5, 22);
        // A negative height runs upwards from y: 22 with -20 covers rows 2 to 21, so the first
        // colour is at row 21 and row 1 is already outside. QRect is only a carrier here and hands
        // back -20 unchanged.
        QTest::newRow("up from the lower edge") << 1 << QRect(2, 22, 10, -20) << QPoint(5, 21) << QPoint(5, 1);
        QTest::newRow("across") << 0 << QRect(2, 2, 20, 10) << QPoint(2, 5) << QPoint(22, 5);
        QTest::newRow("back across") << 0 << QRect(22, 2, -20, 10) << QPoint(21, 5) << QPoint(1, 5);
    }
    void gradientRect() {
        QFETCH(int, mode);
        QFETCH(QRect, area);
        QFETCH(QPoint, first);
        QFETCH(QPoint, outside);
        QImage img(30, 30, QImage::Format_RGB32);
        img.fill(Qt::black);
        QVERIFY(GradientRect(img, oleRgb(255, 0, 0), oleRgb(0, 0, 255), mode, area.x(), area.y(), area.width(), area.height()));
        const QRgb near = img.pixel(first);
        // Over 20 pixels each step changes a channel by 255 / 20, about 13, so a first pixel one
        // step along still has red 242 and blue 13.
        QVERIFY2(qRed(near) >= 240 && qBlue(near) <= 15, qPrintable(QString::number(near, 16)));
        QCOMPARE(img.pixel(outside), qRgb(0, 0, 0));
    }

    // 16-bit channels carry the 8-bit value in the high byte: 255 becomes 65280 and comes back whole.
    void gradientEnds() {
        QImage img(256, 1, QImage::Format_RGB32);
        GradientRect(img, oleRgb(0, 255, 10), oleRgb(255, 0, 10), 0, 0, 0, 256, 1);
        QCOMPARE(img.pixel(0, 0), qRgb(0, 255, 10));
        // Halfway, each channel is 65280 / 2 = 32640, whose high byte is 127.
        QCOMPARE(img.pixel(128, 0), qRgb(127, 127, 10));
        // The last pixel is 255/256 of the way along, so red stops at 65025, high byte 254, and
        // the second colour itself is not reached.
        QCOMPARE(img.pixel(255, 0), qRgb(254, 0, 10));
    }

    void barColours() {
        const BarColorTable t = LoadBarColors();
        QCOMPARE(t[0][0], oleRgb(185, 239, 255));
        QCOMPARE(t[2][1], oleRgb(0, 122, 0));
        QCOMPARE(t[9][1], oleRgb(250, 197, 12));
        QCOMPARE(t[10][0], OleColor(0));
        QCOMPARE(t[15][1], OleColor(0));
    }

    void themeLineColours_data() {
        QTest::addColumn<int>("theme");
        QTest::addColumn<quint32>("line");
        // The cast matches the type given to addColumn; Qt Test rejects a row value of another
        // type.
        QTest::newRow("0") << 0 << quint32(oleRgb(0, 129, 199));
        QTest::newRow("1") << 1 << quint32(oleRgb(141, 178, 227));
        QTest::newRow("2") << 2 << quint32(oleRgb(40, 40, 40));
        QTest::newRow("3 black") << 3 << quint32(0);
    }
    void themeLineColours() {
        QFETCH(int, theme);
        QFETCH(quint32, line);
        QCOMPARE(ChartThemeColors(theme).line, line);
    }

    // Theme 0 frames the bar: dark at the top edge, then a light inset; the others are tubes
    // running dark at the left edge.
    void barStyles() {
        QImage img(40, 60, QImage::Format_RGB32);
        img.fill(Qt::black);
        DrawBar(img, 0, oleRgb(0, 254, 0), oleRgb(0, 122, 0), 10, 10, 20, 40);
        QCOMPARE(img.pixel(20, 10), qRgb(0, 122, 0));
        QCOMPARE(img.pixel(20, 12), qRgb(0, 254, 0));
        QCOMPARE(img.pixel(9, 20), qRgb(0, 0, 0));
        img.fill(Qt::black);
        DrawBar(img, 1, oleRgb(0, 254, 0), oleRgb(0, 122, 0), 10, 10, 20, 40);
        QCOMPARE(img.pixel(10, 30), qRgb(0, 122, 0));
        QCOMPARE(img.pixel(12, 30), qRgb(0, 254, 0));
        // A bar of height 0 leaves the picture as it was.
        img.fill(Qt::black);
        DrawBar(img, 0, oleRgb(0, 254, 0), oleRgb(0, 122, 0), 10, 30, 20, 0);
        DrawBar(img, 2, oleRgb(0, 254, 0), oleRgb(0, 122, 0), 10, 30, 20, 0);
        // Column 20 runs through the middle of the bar's width, so even a single stray edge line
        // at row 30 would be found.
        for (int y = 0; y < img.height(); ++y) QCOMPARE(img.pixel(20, y), qRgb(0, 0, 0));
    }
};

QTEST_MAIN(TestBarChartFigures)
#include "test_barchart_figures.moc"
