// The bordered container: its four outlines on the edge, their colours and the stored colours.
#include <QSignalSpy>
#include <QTest>

#include "controls/BorderPanel.h"

using namespace tirvex;

// Places the panel in a host window, compares its four nested rectangles and the pixels painted on
// them, then checks which properties it stores and reads back. The two slots share nothing. Layout
// direction is a test column and so is declared as a metatype; both of its rows expect the same
// places, as the outlines must not be mirrored.
Q_DECLARE_METATYPE(Qt::LayoutDirection)

class TestBorderPanel : public QObject {
    Q_OBJECT

private slots:
    void fourOutlines_data() {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("left to right") << Qt::LeftToRight;
        QTest::newRow("right to left") << Qt::RightToLeft;
    }
    void fourOutlines() {
        QFETCH(Qt::LayoutDirection, direction);
        QWidget host;
        host.setLayoutDirection(direction);
        host.resize(200, 100);
        auto* b = new BorderPanel(&host);
        b->setGeometry(10, 10, 100, 40);
        host.show();
        // Each outline lies one pixel further in: at step k it is (k, k, 100 - 2k, 40 - 2k), so
        // bri2 at step 3 is 94 by 34.
        QCOMPARE(b->br2(), QRect(0, 0, 100, 40));
        QCOMPARE(b->br1(), QRect(1, 1, 98, 38));
        QCOMPARE(b->ibr(), QRect(2, 2, 96, 36));
        QCOMPARE(b->bri2(), QRect(3, 3, 94, 34));
        const QImage img = b->grab().toImage();
        QCOMPARE(img.pixel(0, 20), qRgb(227, 224, 208));   // ShadowColor2
        QCOMPARE(img.pixel(99, 39), qRgb(227, 224, 208));
        QCOMPARE(img.pixel(1, 20), qRgb(208, 206, 191));   // ShadowColor1
        QCOMPARE(img.pixel(97, 20), qRgb(128, 128, 128));  // BorderColor
        QCOMPARE(img.pixel(50, 3), qRgb(255, 255, 255));   // InsideBorderColor
        QCOMPARE(img.pixel(50, 36), qRgb(255, 255, 255));
        QCOMPARE(img.pixel(50, 20), qRgb(236, 233, 216));  // BackColor

        // Five pixels wide: the inner outline cannot shrink below zero and keeps its last place.
        b->resize(5, 40);
        // This outline still fits, as 5 - 4 = 1; the next would need 5 - 6 = -1.
        QCOMPARE(b->ibr(), QRect(2, 2, 1, 36));
        QCOMPARE(b->bri2(), QRect(3, 3, 94, 34));
    }

    void storedColours() {
        BorderPanel b;
        QVERIFY(b.storedProperties().isEmpty());
        QSignalSpy changes(&b, &BorderPanel::PropertyChanged);
        b.setBorderColor(0x000000FF);
        b.setScaleMode(1);
        QCOMPARE(changes.size(), 2);
        QCOMPARE(changes.at(0).at(0).toString(), QStringLiteral("BorderColor"));
        const QVariantMap stored = b.storedProperties();
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored.value("BorderColor").toLongLong(), 0xFF);
        BorderPanel read;
        // Names match whatever their case, and properties left out keep their defaults.
        read.applyProperties({{"bordercolor", 0xFF}, {"SHADOWCOLOR1", 0x123456}});
        QCOMPARE(read.BorderColor(), OleColor(0xFF));
        QCOMPARE(read.ShadowColor1(), OleColor(0x123456));
        // The bytes run blue, green, red: D0, E0, E3 is the 227, 224, 208 painted as the outermost
        // outline.
        QCOMPARE(read.ShadowColor2(), OleColor(0x00D0E0E3));
        QCOMPARE(read.ScaleMode(), 3);
    }
};

QTEST_MAIN(TestBorderPanel)
#include "test_borderpanel.moc"
