// The gradient container: its integer gradient line and fold, the angle clamps, the themes and
// stored settings, the drawn header, caption, icon, border, rounded shape and see-through mode,
// collapse and expand with the header as the least height, the header double-click and the drag.
#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <memory>

#include "TestForms.h"
#include "controls/GradientPanel.h"

using namespace tirvex;

// The data tables carry these two enums as columns, in captionPlaces and headerDoubleClick, and
// QFETCH takes them back out of a QVariant by their metatype.
Q_DECLARE_METATYPE(Qt::LayoutDirection)
Q_DECLARE_METATYPE(Qt::MouseButton)

namespace {

// An OleColor keeps red in its lowest byte, so 0x00EDC5A7 reads as (167,197,237). Expected colours
// written as hex go through here before they are compared with pixels.
QRgb rgb(OleColor c) { return toQRgb(c); }

// Gives the failure messages channel values in the same form as the colours in the data tables.
QString rgbText(QRgb p) { return QStringLiteral("(%1,%2,%3)").arg(qRed(p)).arg(qGreen(p)).arg(qBlue(p)); }

}  // namespace

// The tests that need a window share host_ and get their panel from panel(); the others build a
// GradientPanel on the stack or call the gradient functions directly. Rows ending in _data feed
// the test of the same name, once per row.
class TestGradientPanel : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> host_;

    // The returned panel belongs to host_, so the pointer is good only until the next panel() call
    // or cleanup(). The place (50,50) matters to later tests: seeThroughAndNoFont samples host
    // pixels offset by it, and dragByTheHeader measures movement from it.
    GradientPanel* panel(QSize size = QSize(200, 100), Qt::LayoutDirection direction = Qt::LeftToRight) {
        host_ = std::make_unique<QWidget>();
        host_->setLayoutDirection(direction);
        host_->resize(400, 400);
        auto* p = new GradientPanel(host_.get());
        p->setGeometry(50, 50, size.width(), size.height());
        // The panel has to exist before this call, because showing a parent shows the children it
        // already has, while a child added later would stay hidden.
        host_->show();
        QCoreApplication::processEvents();
        return p;
    }

private slots:
    // Qt Test runs this after each row as well as after each plain test, so no panel state passes
    // from one row to the next.
    void cleanup() { host_.reset(); }

    // ---- the gradient ---------------------------------------------------------------------------

    void lineLength_data() {
        QTest::addColumn<QSize>("area");
        QTest::addColumn<float>("angle");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("quadrant");
        // The length is the area's extent along the gradient's direction: at 90 degrees only the
        // height counts, at 0 only the width.
        QTest::newRow("header 200 x 25 at 90") << QSize(200, 25) << 90.0f << 25 << 0;
        // The quadrant number does not follow angle / 90: the angles 0, 90, 180 and 270 give 1, 0,
        // 3 and 2.
        QTest::newRow("left to right") << QSize(200, 25) << 0.0f << 200 << 1;
        QTest::newRow("right to left") << QSize(100, 50) << 180.0f << 100 << 3;
        QTest::newRow("top to bottom") << QSize(100, 50) << 270.0f << 50 << 2;
        // 100 x cos 45 + 50 x sin 45 is 106.07, kept as the whole number 106. The line is longer
        // than either side because it must reach from corner to corner.
        QTest::newRow("45 degrees") << QSize(100, 50) << 45.0f << 106 << 0;
        QTest::newRow("one pixel") << QSize(1, 1) << 90.0f << 1 << 0;
    }
    void lineLength() {
        QFETCH(QSize, area);
        QFETCH(float, angle);
        QFETCH(int, length);
        QFETCH(int, quadrant);
        const PanelGradientPlan plan = PlanPanelGradient(area.width(), area.height(), angle, false);
        QCOMPARE(plan.length, length);
        QCOMPARE(plan.quadrant, quadrant);
    }

    void foldedLine_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<QList<int>>("order");
        // The numbers are indexes into the unfolded line. The fold takes the even entries upwards
        // and comes back over the odd ones, so both ends sit near the first colour and the last
        // colour lands in the middle.
        QTest::newRow("5") << 5 << QList<int>{0, 2, 4, 3, 1};
        // With an even length the upward run must turn at 2, since the next even index, 4, would
        // lie past the last entry, 3.
        QTest::newRow("4 stays on the ramp") << 4 << QList<int>{0, 2, 3, 1};
        QList<int> of25;
        // Thirteen even entries, then twelve odd ones, make 25; entry 24, the pure second colour,
        // ends up at position 12.
        for (int j = 0; j <= 24; j += 2) of25 << j;
        for (int j = 23; j >= 1; j -= 2) of25 << j;
        QTest::newRow("25") << 25 << of25;
        QTest::newRow("1") << 1 << QList<int>{0};
    }
    void foldedLine() {
        QFETCH(int, length);
        QFETCH(QList<int>, order);
        const OleColor c1 = 0x00EDC5A7, c2 = 0x00F7E0D3;
        const QList<QRgb> straight = PanelGradientLine(c1, c2, length, false);
        const QList<QRgb> folded = PanelGradientLine(c1, c2, length, true);
        QCOMPARE(folded.size(), order.size());
        // The fold may only reorder the straight line's entries, never compute new colours, so it
        // is checked against that line and not against fixed values.
        for (int i = 0; i < order.size(); ++i) QCOMPARE(folded[i], straight[order[i]]);
        if (length == 25) {
            // The alpha byte is forced on here because the comparison is about the colour
            // channels, while a line entry need not carry an opaque alpha.
            QCOMPARE(straight.first() | 0xFF000000u, rgb(c1));
            QCOMPARE(straight.last() | 0xFF000000u, rgb(c2));
        }
    }

    // The halves of both colours, channel by channel.
    void onePixel() {
        QImage img(1, 1, QImage::Format_RGB32);
        DrawPanelGradient(img, 0, 0, 1, 1, oleRgb(200, 100, 51), oleRgb(101, 50, 1), 90, true);
        // Each channel is halved before the two are added. Blue shows it: 51 / 2 + 1 / 2 is 25 + 0
        // = 25 in whole numbers, while (51 + 1) / 2 would give 26.
        QCOMPARE(img.pixel(0, 0), qRgb(150, 75, 25));
    }

    // On a 641 x 641 area the rounded factors reach one entry past the line at these angles; the
    // far corner takes the last entry instead.
    void farCornerStaysOnTheLine_data() {
        QTest::addColumn<float>("angle");
        for (float a : {6.0f, 84.0f, 96.0f, 174.0f, 186.0f, 264.0f, 276.0f, 354.0f})
            QTest::newRow(qPrintable(QString::number(a))) << a;
    }
    void farCornerStaysOnTheLine() {
        QFETCH(float, angle);
        const PanelGradientPlan plan = PlanPanelGradient(641, 641, angle, false);
        // Proves that the row still exercises the edge. At 6 degrees the factors, in thousandths,
        // round to 105 and 995, and 1100 x 640 / 1000 is 704, while a line of 704 entries ends at
        // index 703. If the factors or the length were computed differently, the test could
        // otherwise pass without testing anything.
        QVERIFY2((plan.s * 640LL + plan.c * 640LL) / 1000 >= plan.length, "the case does not arise");
        QImage img(641, 641, QImage::Format_RGB32);
        // Black is not on the ramp between the two colours, so a corner that was skipped cannot
        // pass for a painted one.
        img.fill(Qt::black);
        const OleColor c1 = oleRgb(10, 20, 30), c2 = oleRgb(250, 240, 230);
        DrawPanelGradient(img, 0, 0, 641, 641, c1, c2, angle, false);
        // The plan may run the line from the second colour to the first, so the expected line has
        // to be built in the plan's order and not in the caller's.
        const QList<QRgb> line = PanelGradientLine(plan.swapped ? c2 : c1, plan.swapped ? c1 : c2, plan.length, false);
        // The far corner is the one with the highest line index. It is at the right edge in either
        // case, but at the top when the plan counts rows from the bottom.
        const QPoint corner = plan.rowsFromBottom ? QPoint(640, 0) : QPoint(640, 640);
        QCOMPARE(img.pixel(corner), line.last() | 0xFF000000u);
    }

    void angleClamps_data() {
        QTest::addColumn<float>("written");
        QTest::addColumn<float>("stored");
        QTest::newRow("400") << 400.0f << 360.0f;
        QTest::newRow("-5") << -5.0f << 0.0f;
        // The upper bound is itself a valid value: 360 is kept and not wrapped round to 0.
        QTest::newRow("360") << 360.0f << 360.0f;
        QTest::newRow("45.5") << 45.5f << 45.5f;
        // NaN compares false with both bounds, so a plain range check would let it through; it has
        // to come out as 0.
        QTest::newRow("not a number") << std::nanf("") << 0.0f;
    }
    void angleClamps() {
        QFETCH(float, written);
        QFETCH(float, stored);
        GradientPanel p;
        p.setBackAngle(written);
        p.setHeaderAngle(written);
        QCOMPARE(p.BackAngle(), stored);
        QCOMPARE(p.HeaderAngle(), stored);
    }

    // ---- themes and stored settings ------------------------------------------------------------

    void themes() {
        GradientPanel p;
        // The spy must be in place before setTheme, as it records only what is emitted after it
        // was made.
        QSignalSpy changes(&p, &GradientPanel::PropertyChanged);
        p.setTheme(8);
        QCOMPARE(p.HeaderColor1(), OleColor(0x00D5B0BF));
        QCOMPARE(p.HeaderColor2(), OleColor(0x00EAD7DF));
        QCOMPARE(p.BackColor1(), OleColor(0x00EFE1E6));
        QCOMPARE(p.BackColor2(), OleColor(0x00F7F1F3));
        QCOMPARE(p.BorderColor(), OleColor(0x00D1A9B9));
        QCOMPARE(p.CaptionColor(), OleColor(0x0046202F));
        QStringList keys;
        for (const auto& c : changes) keys << c.at(0).toString();
        // The order is part of what is checked: the theme itself first, then the second colour of
        // each pair before the first. Comparing whole lists also rules out extra or repeated
        // notices.
        QCOMPARE(keys, (QStringList{"Theme", "HeaderColor2", "HeaderColor1", "BackColor2", "BackColor1", "BorderColor",
                                    "CaptionColor"}));
        // A theme number without colours of its own is stored, but the colours set by theme 8
        // stay.
        p.setTheme(12);
        QCOMPARE(p.Theme(), 12);
        QCOMPARE(p.HeaderColor1(), OleColor(0x00D5B0BF));
        p.setTheme(0);
        // Theme 0 brings the default colour back. It shows in the stored map, which leaves out
        // values equal to their default.
        QCOMPARE(p.storedProperties().contains("HeaderColor1"), false);
    }

    void storedSettings() {
        GradientPanel placed;
        // Two defaults are in play. A newly made panel has IconSize 0, while a panel read from
        // settings that lack the key gets 1, as checked below. The 0 must therefore be written
        // out, or it would come back as 1.
        QCOMPARE(placed.IconSize(), 0);
        QVariantMap stored = placed.storedProperties();
        QCOMPARE(stored.value("IconSize").toInt(), 0);
        QCOMPARE(stored.size(), 1);  // everything else is at its default
        QSignalSpy iconNotice(&placed, &GradientPanel::PropertyChanged);
        placed.setIcon(QImage(4, 4, QImage::Format_RGB32));
        // The setter is setIcon, but the notice names the property HeaderIcon.
        QCOMPARE(iconNotice.first().at(0).toString(), QStringLiteral("HeaderIcon"));

        GradientPanel read;
        // The keys are in lower case here and in mixed case in storedProperties; reading has to
        // accept both, since the map written out is fed back in further down.
        read.applyProperties({{"caption", QStringLiteral("جدول المصروفات")}, {"captionalignment", 2},
                              {"backangle", 400.0f}, {"expanded", false}, {"theme", 8}});
        QCOMPARE(read.IconSize(), 1);
        QCOMPARE(read.Caption(), QStringLiteral("جدول المصروفات"));
        QCOMPARE(read.CaptionAlignment(), 2);
        QCOMPARE(read.BackAngle(), 400.0f);  // reading neither clamps
        QCOMPARE(read.HeaderColor1(), OleColor(0x00EDC5A7));  // nor applies the theme
        QCOMPARE(read.Expanded(), false);
        const QVariantMap back = read.storedProperties();
        // The value 1 is what reading assumes when the key is absent, so it is the one that can be
        // left out.
        QVERIFY(!back.contains("IconSize"));
        QCOMPARE(back.value("Theme").toInt(), 8);
        QCOMPARE(back.value("Expanded").toBool(), false);
        GradientPanel again;
        again.applyProperties(back);
        // A full round trip loses nothing, including the angle of 400, which would change if
        // reading clamped it.
        QCOMPARE(again.storedProperties(), back);
        for (const QString& key : back.keys()) QVERIFY2(GradientPanel::storedKeys().contains(key), qPrintable(key));
        // A setting added to or dropped from the stored keys changes this count, so it has to be
        // updated together with that list.
        QCOMPARE(GradientPanel::storedKeys().size(), 31);
    }

    // ---- drawing -------------------------------------------------------------------------------

    void headerRows_data() {
        QTest::addColumn<bool>("middleOut");
        QTest::addColumn<int>("row");
        QTest::addColumn<QRgb>("colour");
        // Header 200 x 25 at 90 degrees, HeaderColor1 (167,197,237) to HeaderColor2 (211,224,247).
        QTest::newRow("bottom row") << false << 24 << qRgb(167, 197, 237);
        // At 90 degrees entry 0 is at the bottom, so row 1 shows entry 23 of 0 to 24. Red is 167 +
        // 44 x 23 / 24 = 209, with the fraction dropped.
        QTest::newRow("entry 23") << false << 1 << qRgb(209, 222, 246);
        QTest::newRow("folded bottom") << true << 24 << qRgb(167, 197, 237);
        // Row 12 is position 12 from the bottom, where the fold of 25 has entry 24, the full
        // second colour.
        QTest::newRow("folded middle") << true << 12 << qRgb(211, 224, 247);
        // Row 1 is position 23 from the bottom, and the fold has entry 3 there: red is 167 + 44 x
        // 3 / 24 = 172.
        QTest::newRow("folded entry 3") << true << 1 << qRgb(172, 200, 238);
    }
    void headerRows() {
        QFETCH(bool, middleOut);
        QFETCH(int, row);
        QFETCH(QRgb, colour);
        GradientPanel* p = panel();
        // Without a caption no letter can cover the sampled column.
        p->setCaption(QString());
        p->setHeaderMiddleOut(middleOut);
        const QImage img = p->grab().toImage();
        QVERIFY2(img.pixel(100, row) == colour, qPrintable(rgbText(img.pixel(100, row))));
        QCOMPARE(img.pixel(0, 50), qRgb(173, 193, 220));   // the border
        // The body takes rows 25 to 98, so this is its last row before the border in row 99.
        QCOMPARE(img.pixel(100, 98), qRgb(220, 232, 250));  // BackColor1 at the body's lower edge
    }

    void bodyDirections_data() {
        QTest::addColumn<float>("angle");
        QTest::addColumn<QRgb>("left");
        QTest::addColumn<QRgb>("right");
        // Body 200 x 74 between the header and the bottom border, BackColor1 (220,232,250) to (239,244,252).
        QTest::newRow("0 runs left to right") << 0.0f << qRgb(220, 232, 250) << qRgb(238, 243, 251);
        // Not the mirror image of the row above, because this line is computed from BackColor2
        // downwards and fractions are dropped towards the starting colour. One step in from the
        // left is still 239, and the right end stops at 221, one short of BackColor1.
        QTest::newRow("180 runs right to left") << 180.0f << qRgb(239, 244, 252) << qRgb(221, 233, 251);
    }
    void bodyDirections() {
        QFETCH(float, angle);
        QFETCH(QRgb, left);
        QFETCH(QRgb, right);
        GradientPanel* p = panel();
        // With the fold on, both edges would show colours near BackColor1 and the direction could
        // not be told.
        p->setBackMiddleOut(false);
        p->setBackAngle(angle);
        const QImage img = p->grab().toImage();
        QVERIFY2(img.pixel(1, 60) == left, qPrintable(rgbText(img.pixel(1, 60))));
        QVERIFY2(img.pixel(198, 60) == right, qPrintable(rgbText(img.pixel(198, 60))));
    }

    void captionPlaces_data() {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        // The expected place depends on the alignment alone: neither the layout direction nor the
        // script of the text may mirror it. Alignment 7 stands for values outside the known ones
        // and must behave like 1, on the right.
        for (Qt::LayoutDirection d : {Qt::LeftToRight, Qt::RightToLeft})
            for (int a : {0, 1, 2, 7})
                for (const QString& text : {QStringLiteral("Expenses"), QStringLiteral("نصائح هامة لك")})
                    QTest::addRow("%d %s %s", a, d == Qt::LeftToRight ? "ltr" : "rtl", text.at(0).unicode() < 128 ? "latin" : "arabic")
                        << a << text << d;
    }
    void captionPlaces() {
        QFETCH(int, alignment);
        QFETCH(QString, caption);
        QFETCH(Qt::LayoutDirection, direction);
        GradientPanel* p = panel(QSize(200, 100), direction);
        QFont f(QStringLiteral("DejaVu Sans"));
        // A size in pixels keeps the letter width, and with it the margins checked below,
        // independent of the screen's resolution.
        f.setPixelSize(12);
        p->setCaptionFont(f);
        p->setCaption(caption);
        p->setCaptionAlignment(alignment);
        const QImage img = p->grab().toImage();
        QRect ink;
        // Collects the bounding box of the dark pixels inside the border. The header gradient has
        // red of at least 167, so the limit of 120 picks out the letters and not the background.
        for (int y = 1; y < 24; ++y)
            for (int x = 1; x < 199; ++x)
                if (qRed(img.pixel(x, y)) < 120) ink |= QRect(x, y, 1, 1);
        QVERIFY(!ink.isEmpty());
        // The caption's side margin is the width of a capital A in its own font. The few pixels of
        // slack below allow for the blank space that glyphs carry at their sides and for faint
        // edge pixels above the ink limit.
        const int m = QFontMetrics(f).horizontalAdvance(QLatin1Char('A'));
        const QString where = QStringLiteral("ink %1..%2, m %3").arg(ink.left()).arg(ink.right()).arg(m);
        if (alignment == 0) QVERIFY2(ink.left() >= m && ink.left() <= m + 3, qPrintable(where));
        else if (alignment == 2) QVERIFY2(qAbs(ink.center().x() - 100) <= 3, qPrintable(where));
        else QVERIFY2(ink.right() <= 200 - m && ink.right() >= 200 - m - 4, qPrintable(where));
        QVERIFY(ink.top() >= 3 && ink.bottom() <= 22);
    }

    void headerIcon_data() {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("size");
        QTest::addColumn<QRect>("drawn");
        // Size 1 stretches the icon to the header without keeping its proportions: the 8 x 8
        // square becomes 23 x 22.
        QTest::newRow("left, fitted") << 0 << 1 << QRect(5, 2, 23, 22);
        QTest::newRow("right, fitted") << 1 << 1 << QRect(171, 2, 23, 22);
        QTest::newRow("left, natural") << 0 << 0 << QRect(5, 2, 8, 8);
        // Size 0 draws the icon at its own 8 x 8 pixels, and alignment 3 goes to the right just as
        // 1 does.
        QTest::newRow("right, natural") << 3 << 0 << QRect(188, 2, 8, 8);
    }
    void headerIcon() {
        QFETCH(int, alignment);
        QFETCH(int, size);
        QFETCH(QRect, drawn);
        GradientPanel* p = panel();
        p->setCaption(QString());
        QImage icon(8, 8, QImage::Format_RGB32);
        icon.fill(Qt::red);
        p->setIconSize(size);
        p->setIconAlignment(alignment);
        p->setIcon(icon);
        const QImage img = p->grab().toImage();
        QRect red;
        // The scan runs past the header's 25 rows, so an icon spilling into the body would enlarge
        // the box and fail the comparison.
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 200; ++x)
                if (img.pixel(x, y) == qRgb(255, 0, 0)) red |= QRect(x, y, 1, 1);
        QCOMPARE(red, drawn);
    }

    void roundedCorners() {
        GradientPanel* p = panel();
        // An empty mask means that the widget has its plain rectangular shape.
        QVERIFY(p->mask().isEmpty());
        p->setCurveTopLeft(10);
        const QRegion shape = p->mask();
        QVERIFY(!shape.contains(QPoint(0, 0)));
        QVERIFY(!shape.contains(QPoint(1, 1)));
        QVERIFY(shape.contains(QPoint(5, 5)));
        // The curve has ended by column 12 and row 12, so the edges are whole again from there,
        // and the corners on the right stay square.
        QVERIFY(shape.contains(QPoint(12, 0)));
        QVERIFY(shape.contains(QPoint(0, 12)));
        QVERIFY(shape.contains(QPoint(199, 0)));
        QVERIFY(shape.contains(QPoint(199, 99)));
        p->setCurveTopLeft(0);
        QVERIFY(p->mask().isEmpty());
    }

    void seeThroughAndNoFont() {
        GradientPanel* p = panel();
        QPalette green = host_->palette();
        green.setColor(QPalette::Window, QColor(0, 200, 0));
        host_->setPalette(green);
        host_->setAutoFillBackground(true);
        p->setCaption(QString());
        p->setTransparent(true);
        QImage img = host_->grab().toImage();
        // Host coordinates, with the panel at (50,50): this is panel pixel (100,50), the next one
        // is (100,10) in the header, and the last is (0,50) on the left border.
        QCOMPARE(img.pixel(150, 100), qRgb(0, 200, 0));  // body
        QCOMPARE(img.pixel(150, 60), qRgb(0, 200, 0));   // header: no gradient
        QCOMPARE(img.pixel(50, 100), qRgb(173, 193, 220));  // the border is still drawn

        p->setTransparent(false);
        // Without a font the header loses its gradient as well as its text, while the border and
        // the body are still drawn.
        p->setCaptionFont(std::nullopt);
        img = p->grab().toImage();
        QCOMPARE(img.pixel(100, 12), qRgb(192, 192, 255));  // the window's own back colour
        QCOMPARE(img.pixel(0, 12), qRgb(173, 193, 220));
        QCOMPARE(img.pixel(100, 98), qRgb(220, 232, 250));
    }

    void pictureTakesTheBody() {
        GradientPanel* p = panel();
        QImage picture(40, 40, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        // With the header shown, the pixel at row 20 would belong to it and not to the picture.
        p->setHeaderVisible(false);
        p->setPicture(picture);
        QImage img = p->grab().toImage();
        QCOMPARE(img.pixel(20, 20), qRgb(0, 0, 255));
        // The picture is neither stretched nor tiled. Beyond its 40 x 40 pixels the window's back
        // colour shows, not the gradient.
        QCOMPARE(img.pixel(100, 50), qRgb(192, 192, 255));
        // Emptied, the window keeps the picture and the gradient goes over it.
        p->setPicture(QImage());
        img = p->grab().toImage();
        QVERIFY(img.pixel(20, 20) != qRgb(0, 0, 255));
    }

    // ---- collapse, expand and minimum height --------------------------------------------------

    void collapseAndExpand() {
        GradientPanel* p = panel(QSize(200, 200));
        QSignalSpy resized(p, &GradientPanel::Resize);
        p->CollapseContainer();
        QCOMPARE(p->height(), 25);
        // The saved height counts 15 units to a pixel: 200 x 15 = 3000.
        QCOMPARE(p->SavedHeight(), 3000);
        QVERIFY(!p->Expanded());
        QVERIFY(resized.size() >= 1);
        p->CollapseContainer();
        // A second collapse must not save the header's height over the real one; that would leave
        // 25 x 15 = 375, and expanding could not return to 200.
        QCOMPARE(p->SavedHeight(), 3000);
        QCOMPARE(p->windowBackColor(), fromQColor(host_->palette().color(QPalette::Window)));
        p->ExpandContainer();
        QCOMPARE(p->height(), 200);
        QVERIFY(p->Expanded());
        p->resize(200, 10);
        // The header's height is the floor for resizing, so 10 becomes 25.
        QCOMPARE(p->height(), 25);
        p->setHeaderHeight(40);
        QCOMPARE(p->height(), 25);  // until the next resize
        p->resize(200, 30);
        QCOMPARE(p->height(), 40);
    }

    void readCollapsedHasNoHeightToReturnTo() {
        GradientPanel* p = panel(QSize(200, 120));
        // Reading sets only the state: the panel keeps its size and no height is saved for a later
        // expand.
        p->applyProperties({{"expanded", false}});
        p->resize(200, 121);
        const QImage img = p->grab().toImage();
        QCOMPARE(img.pixel(100, 60), qRgb(192, 192, 255));  // drawn without its body
        p->ExpandContainer();
        // With nothing saved, expanding falls back to the least height, that of the header.
        QCOMPARE(p->height(), 25);
    }

    void headerDoubleClick_data() {
        // 1 lets the right button toggle the panel and 0 the left one; the middle button does so
        // for neither.
        QTest::addColumn<int>("autoResizeOn");
        QTest::addColumn<bool>("autoResize");
        QTest::addColumn<bool>("headerVisible");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<int>("y");
        QTest::addColumn<bool>("toggles");
        QTest::newRow("right on the header") << 1 << true << true << Qt::RightButton << 10 << true;
        QTest::newRow("left with the default") << 1 << true << true << Qt::LeftButton << 10 << false;
        QTest::newRow("left when set so") << 0 << true << true << Qt::LeftButton << 10 << true;
        QTest::newRow("right when left is set") << 0 << true << true << Qt::RightButton << 10 << false;
        QTest::newRow("middle never") << 1 << true << true << Qt::MiddleButton << 10 << false;
        QTest::newRow("below the header") << 1 << true << true << Qt::RightButton << 60 << false;
        QTest::newRow("header hidden") << 1 << true << false << Qt::RightButton << 10 << false;
        QTest::newRow("no auto resize") << 1 << false << true << Qt::RightButton << 10 << false;
    }
    void headerDoubleClick() {
        QFETCH(int, autoResizeOn);
        QFETCH(bool, autoResize);
        QFETCH(bool, headerVisible);
        QFETCH(Qt::MouseButton, button);
        QFETCH(int, y);
        QFETCH(bool, toggles);
        GradientPanel* p = panel(QSize(200, 150));
        p->setAutoResizeOn(autoResizeOn);
        p->setAutoResize(autoResize);
        p->setHeaderVisible(headerVisible);
        QSignalSpy dbl(p, &GradientPanel::DblClick);
        const QPoint at(100, y);
        QMouseEvent move(QEvent::MouseMove, at, p->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
        // sendEvent delivers at once, so LastMouseY can be checked on the next line without
        // running the event loop.
        QApplication::sendEvent(p, &move);
        QCOMPARE(p->LastMouseY(), float(y));
        // The first click of the pair is a press of its own; the second arrives as the double-click.
        QTest::mouseClick(p, button, {}, at);
        QTest::mouseDClick(p, button, {}, at);
        // The signal comes once in each row, whether or not the double-click toggles the panel.
        QCOMPARE(dbl.size(), 1);
        QCOMPARE(p->Expanded(), !toggles);
        QCOMPARE(p->height(), toggles ? 25 : 150);
        if (!toggles) return;
        // The same point serves for the way back, since row 10 is still inside the 25 rows that
        // remain after the collapse.
        QTest::mouseClick(p, button, {}, at);
        QTest::mouseDClick(p, button, {}, at);
        QVERIFY(p->Expanded());
        QCOMPARE(p->height(), 150);
    }

    void clickAndKeys() {
        GradientPanel* p = panel();
        QSignalSpy clicks(p, &GradientPanel::Click);
        QList<int> downs, presses;
        connect(p, &GradientPanel::KeyDown, p, [&downs](int& code, int&) { downs << code; });
        connect(p, &GradientPanel::KeyPress, p, [&presses](int& ascii) { presses << ascii; });
        QTest::mouseClick(p, Qt::LeftButton, {}, QPoint(50, 50));
        QCOMPARE(clicks.size(), 1);
        // The last button stays readable after its release, while MouseIsDown has already gone
        // back to false.
        QCOMPARE(p->PressedButton(), 1);
        QVERIFY(!p->MouseIsDown());
        QTest::keyClick(p, Qt::Key_A);
        QTest::keyClick(p, Qt::Key_F5);
        // KeyDown reports key codes, so the A key gives 65 even without Shift. KeyPress reports
        // characters: 'a' is 97, and F5 has none and raises nothing.
        QCOMPARE(downs, (QList<int>{65, 116}));
        QCOMPARE(presses, QList<int>{'a'});
    }

    // ---- dragging by the header ----------------------------------------------------------------

    void dragByTheHeader_data() {
        QTest::addColumn<bool>("movable");
        QTest::addColumn<int>("y");
        QTest::addColumn<bool>("twoButtons");
        QTest::addColumn<bool>("moves");
        QTest::newRow("movable, header") << true << 10 << false << true;
        QTest::newRow("not movable") << false << 10 << false << false;
        QTest::newRow("from the body") << true << 60 << false << false;
        QTest::newRow("two buttons") << true << 10 << true << false;
    }
    void dragByTheHeader() {
        QFETCH(bool, movable);
        QFETCH(int, y);
        QFETCH(bool, twoButtons);
        QFETCH(bool, moves);
        GradientPanel* p = panel(QSize(200, 150));
        p->setMovable(movable);
        QStringList events;
        connect(p, &GradientPanel::MouseMove, p, [&events](int&, int&, float&, float&) { events << "move"; });
        connect(p, &GradientPanel::MouseUp, p, [&events](int&, int&, float&, float&) { events << "up"; });
        QTest::mousePress(p, Qt::LeftButton, {}, QPoint(30, y));
        if (twoButtons) QTest::mousePress(p, Qt::RightButton, {}, QPoint(30, y));
        // The drag measures from this first move and not from the press: the next one is (20,8)
        // further on, which takes the panel from (50,50) to (70,58).
        QTest::mouseMove(p, QPoint(60, y + 2));
        QTest::mouseMove(p, QPoint(80, y + 10));
        if (twoButtons) QTest::mouseRelease(p, Qt::RightButton, {}, QPoint(80, y + 10));
        // Positions are relative to the panel. Once it has moved by (20,8), the same spot on the
        // screen is that much less in its own coordinates.
        QTest::mouseRelease(p, Qt::LeftButton, {}, QPoint(80 + (moves ? -20 : 0), y + 10 + (moves ? -8 : 0)));
        QCOMPARE(p->pos(), moves ? QPoint(70, 58) : QPoint(50, 50));
        QVERIFY(!p->isDragging());
        // Two mouse moves give a single MouseMove, and it comes before MouseUp.
        if (moves) QCOMPARE(events, (QStringList{"move", "up"}));  // the move is raised once the drag ended
        test::releaseMouseButtons(p, QPoint(1, 1));
    }
};

// Supplies main() with a QApplication, which widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestGradientPanel)
#include "test_gradientpanel.moc"
