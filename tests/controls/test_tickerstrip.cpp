/*
 * Drives a TickerStrip by hand and checks where its line stands, when its timer runs and what is
 * painted, then checks the arrow picture and the AdvisoryButton. The scrolling tests fill a strip
 * through sample() and call advance() themselves instead of waiting for the timer, so each
 * position can be worked out exactly. Painting is judged by grabbing the widget into an image and
 * reading single pixels or counting those near a colour with pixelsLike().
 */
#include <QSignalSpy>
#include <QTest>

#include "controls/TickerStrip.h"

using namespace tirvex;

// Lets the direction travel through a test data column, whose values are stored by meta type.
Q_DECLARE_METATYPE(TickerDirection)

namespace {

// Ends each piece with ten non-breaking spaces, which keep a gap between neighbouring pieces.
TickerLine sample(TickerDirection direction, bool arabic) {
    TickerLine line;
    line.background = Qt::black;
    line.direction = direction;
    const QString nbsp(10, QChar::Nbsp);
    if (arabic) {
        line.pieces = {{QColor(0x80, 0xBF, 0x1C), QStringLiteral("اجمالي عدد العملاء = ") + QStringLiteral("57") + nbsp, false},
                       {QColor(0xFF, 0x7E, 0x5E), QStringLiteral("اجمالي رصيد العملاء = -1,234.50") + nbsp, true},
                       {QColor(0xFF, 0x93, 0x1F), QStringLiteral("اجمالي عدد الأصناف = 3") + nbsp, false}};
    } else {
        line.pieces = {{QColor(0x80, 0xBF, 0x1C), QStringLiteral("Morvello +") + nbsp, false},
                       {QColor(0xFF, 0x93, 0x1F), QStringLiteral("PLKZ +") + nbsp, false},
                       {QColor(0xFF, 0x7E, 0x5E), QStringLiteral("Version X24") + nbsp, false}};
    }
    return line;
}

// Pixels of the strip close to the colour.
int pixelsLike(const QImage& image, const QColor& colour) {
    // Antialiased text blends into the background, so each channel may differ by up to 11. For the
    // arrow's 255, 215, 0 this accepts green from 204 to 226.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) < 12 && qAbs(c.green() - colour.green()) < 12 &&
                qAbs(c.blue() - colour.blue()) < 12)
                ++n;
        }
    return n;
}

}  // namespace

class TestTickerStrip : public QObject {
    Q_OBJECT

private slots:
    void scrolling_data() {
        QTest::addColumn<TickerDirection>("direction");
        QTest::addColumn<bool>("arabic");
        QTest::newRow("banner to the left") << TickerDirection::Left << false;
        QTest::newRow("key figures to the right") << TickerDirection::Right << true;
    }
    void scrolling() {
        QFETCH(TickerDirection, direction);
        QFETCH(bool, arabic);
        TickerStrip strip;
        strip.resize(500, 30);
        strip.showLine(sample(direction, arabic));
        QVERIFY(strip.scrollTimer.isActive());
        QCOMPARE(strip.scrollTimer.interval(), 95);
        QVERIFY(strip.lineWidth() > 0);
        QCOMPARE(strip.rightToLeft(), arabic);

        // The line enters from one edge, steps 6 pixels and leaves by the other, then starts again.
        const int start = direction == TickerDirection::Left ? 500 : -strip.lineWidth();
        // Moving left, the line starts just past the right edge at 500; moving right, it starts
        // with its own end at the left edge, at minus its width.
        QCOMPARE(strip.offset(), start);
        strip.advance();
        QCOMPARE(strip.offset(), start + (direction == TickerDirection::Left ? -6 : 6));
        const int steps = (500 + strip.lineWidth() + 5) / 6;
        for (int i = 1; i < steps; ++i) strip.advance();
        QCOMPARE(strip.offset(), start);

        // Reading order: Arabic pieces from the right, Latin ones from the left.
        const QList<int> x = strip.pieceOffsets();
        for (int i = 1; i < x.size(); ++i) QVERIFY(arabic ? x[i] < x[i - 1] : x[i] > x[i - 1]);
    }

    void startsFromTheRealEdge() {
        // The main window writes its banner before it is shown at its size.
        TickerStrip strip;
        strip.resize(100, 30);
        strip.showLine(sample(TickerDirection::Left, false));
        strip.resize(700, 30);
        strip.show();
        // Until the first advance() the starting offset follows the width, so it is 700 and not
        // the 100 in force when the line was set.
        QCOMPARE(strip.offset(), 700);
        strip.advance();
        strip.resize(800, 30);
        QCOMPARE(strip.offset(), 694);  // once moving, a resize does not start it again
    }

    void paintsPiecesInTheirColours() {
        TickerStrip strip;
        strip.resize(900, 30);
        const TickerLine line = sample(TickerDirection::Right, true);
        strip.showLine(line);
        QCOMPARE(pixelsLike(strip.grab().toImage(), line.pieces[0].colour), 0);  // still out of sight
        while (strip.offset() < 900 - strip.lineWidth()) strip.advance();
        // The loop above ends with the end of the line at the right edge, or up to 5 pixels past
        // it because of the step size.
        const QImage shown = strip.grab().toImage();
        for (const TickerPiece& piece : line.pieces) QVERIFY(pixelsLike(shown, piece.colour) > 5);
        QVERIFY(pixelsLike(shown, QColor(255, 215, 0)) > 10);  // the arrow
        QCOMPARE(shown.pixelColor(3, 3), QColor(Qt::black));
    }

    void standingPage() {
        TickerStrip strip;
        strip.resize(300, 30);
        TickerLine empty;
        empty.background = QColor(0x50, 0x50, 0x50);
        strip.showLine(empty);
        QVERIFY(!strip.scrollTimer.isActive());
        strip.advance();
        QCOMPARE(strip.offset(), 0);
        const QImage shown = strip.grab().toImage();
        // Every pixel must carry the background. The count of 9000 holds at a device pixel ratio
        // of 1, since a grab on a scaled screen has more pixels.
        QCOMPARE(pixelsLike(shown, QColor(0x50, 0x50, 0x50)), 300 * 30);
    }

    void arrowPicture() {
        const QImage arrow = TickerArrow();
        QCOMPARE(arrow.size(), QSize(10, 13));
        // Row 6 is the middle of the 13 rows.
        QCOMPARE(arrow.pixelColor(8, 6), QColor(255, 215, 0));
    }

    void advisoryPicture() {
        AdvisoryButton picAd;
        QCOMPARE(picAd.objectName(), QStringLiteral("picAd"));
        QCOMPARE(picAd.size(), QSize(200, 31));
        QCOMPARE(picAd.cursor().shape(), Qt::PointingHandCursor);
        QSignalSpy clicked(&picAd, &AdvisoryButton::clicked);
        QTest::mouseClick(&picAd, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
        // The count stays at 1, so only the left button raises clicked.
        QTest::mouseClick(&picAd, Qt::RightButton);
        QCOMPARE(clicked.count(), 1);
        const QImage shown = picAd.grab().toImage();
        QCOMPARE(shown.pixelColor(195, 2), QColor(64, 64, 64));
        QVERIFY(pixelsLike(shown, Qt::white) > 20);  // the word ADVISORY
    }
};

QTEST_MAIN(TestTickerStrip)
#include "test_tickerstrip.moc"
