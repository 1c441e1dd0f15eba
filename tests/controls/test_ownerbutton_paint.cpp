// The button's looks, pixel by pixel, on real widgets: the styles the forms use at rest, hovered,
// pressed, focused and disabled, the window shapes, pictures and the see-through style.
// With TIRVEX_BUTTON_SHEET=<file.png> the sheet of every style in every state is also written.
#include <QApplication>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>
#include <memory>

#include "TestForms.h"
#include "controls/OwnerButton.h"
#include "controls/OwnerButtonCanvas.h"

using namespace tirvex;

namespace {

// Pure magenta, painted over the whole stage. It matches none of the face colours the tests set,
// so a magenta pixel at a probed place means the form shows there and not the button.
const QColor kBackdrop(255, 0, 255);

// Eight digits with leading zeros, so 0x0080FFFF reads "&H0080FFFF&". Expected and found colours
// are compared in this one notation, and failure messages quote it.
QString hex(OleColor c) { return QStringLiteral("&H%1&").arg(c, 8, 16, QLatin1Char('0')).toUpper(); }

// QImage keeps red in the higher bytes, while the tables here keep it in the lowest. Converting at
// this one point lets qRgb(255, 0, 0) be compared with 0x000000FF.
OleColor pixelAt(const QImage& img, int x, int y) { return fromQRgb(img.pixel(x, y)); }

// "x,y=&H00BBGGRR" items separated by ";"; x may be written w-N and y h-N.
struct Probe {
    // Counted in the button's own pixels from its top left corner; the w- and h- forms are already
    // resolved.
    QPoint at;
    OleColor colour;
};

// Turns one probe text into points and colours for a button of w by h pixels. An empty text gives
// an empty list, which the shape rows use for "no cut pixels".
QList<Probe> parseProbes(const QString& text, int w, int h) {
    QList<Probe> probes;
    // Groups 1 and 3 catch the optional "w-" and "h-", groups 2 and 4 the numbers, group 5 the
    // colour. The anchors and the fixed eight digits make a mistyped item fail to match instead of
    // being half read.
    static const QRegularExpression item(QStringLiteral(R"(^\s*(w-)?(\d+)\s*,\s*(h-)?(\d+)\s*=\s*&H([0-9A-Fa-f]{8})\s*$)"));
    for (const QString& part : text.split(u';', Qt::SkipEmptyParts)) {
        const auto m = item.match(part);
        // A typing error in a table ends the run at once. Skipping the item would let a row pass
        // with fewer pixels checked than it lists.
        if (!m.hasMatch()) qFatal("bad probe %s", qPrintable(part));
        // An unmatched optional group comes back empty, which tells the two forms apart. With w =
        // 100, "2,0" gives x = 2 and "w-3,16" gives x = 97; "w-1" is the last column.
        const int x = m.captured(1).isEmpty() ? m.captured(2).toInt() : w - m.captured(2).toInt();
        const int y = m.captured(3).isEmpty() ? m.captured(4).toInt() : h - m.captured(4).toInt();
        probes.append({QPoint(x, y), OleColor(m.captured(5).toUInt(nullptr, 16))});
    }
    return probes;
}

// The property bag shared by most tests: colour type 2, under which the probed faces follow the
// colours passed in. The caption colour is the same with and without the pointer, so looks differ
// by face and frame.
QVariantMap formButton(int type, OleColor back, OleColor over, OleColor fore = 0) {
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    // The colours go in as qint64, so the variant holds one signed number type wide enough for the
    // full unsigned range.
    return {{"BTYPE", type}, {"COLTYPE", 2}, {"BCOL", qint64(back)}, {"BCOLO", qint64(over)},
            {"FCOL", qint64(fore)}, {"FCOLO", qint64(fore)}, {"FONT", font}};
}

// Draws a disc with a black bar on a transparent square, so one picture offers three kinds of
// pixel to probe. At size 16 the disc fills the square from 1 to 14 and the bar covers columns 7
// and 8, rows 3 to 12.
QImage roundIcon(int size, QColor colour) {
    QImage icon(size, size, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    // Without smoothing a pixel is either fully painted or fully transparent, so tests can expect
    // exact colours.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(1, 1, size - 2, size - 2);
    p.setBrush(Qt::black);
    p.drawRect(size / 2 - 1, 3, 2, size - 6);
    return icon;
}

}  // namespace

// Data-driven Qt test on live widgets. Each data row gets a fresh stage window from init(),
// place() puts buttons on it, bringTo() drives one into a look with real pointer, focus or enable
// changes, and the test then reads buttonImage(), the mask or a grab of the stage. Tables hold
// literal pixel colours, so a deliberate change to the drawing code needs the matching rows
// changed as well.
class TestOwnerButtonPaint : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> stage_;

    QWidget* stage() { return stage_.get(); }

    // The parent owns the button, so callers need not delete it; it goes with the stage unless a
    // test deletes it earlier. Geometry and properties are set before show(), so the first
    // painting already has its final size and style.
    OwnerButton* place(const QVariantMap& props, QRect geometry, QWidget* parent = nullptr) {
        auto* b = new OwnerButton(parent ? parent : stage());
        b->setGeometry(geometry);
        b->applyProperties(props);
        b->show();
        return b;
    }

    // For the 480 by 320 stage this is (478, 318), clear of the places where the tests put their
    // buttons.
    QPoint corner() { return QPoint(stage()->width() - 2, stage()->height() - 2); }
    void releaseButtons() { test::releaseMouseButtons(stage(), corner()); }

    // Puts the pointer somewhere over the backdrop only.
    void pointerAway() {
        // The release comes first because Qt keeps sending moves to the pressed widget while a
        // mouse button is held, so the move alone would not count as leaving it.
        releaseButtons();
        QTest::mouseMove(stage(), corner());
    }

    // Pressed and HoverPressed are separate because the styles colour them differently: the main
    // button's face at 5,16 is 7DD2D2 when only pressed and 00D2D2 when pressed under the pointer.
    enum Look { Rest, Hover, Pressed, HoverPressed, Focus, Disabled };

    // Starts from a released pointer over the backdrop, so hover or a press left by an earlier
    // step does not leak into the new look. The pressed looks return with the mouse button still
    // down; cleanup() or the next pointerAway() lets it go.
    void bringTo(OwnerButton* b, int look) {
        pointerAway();
        switch (look) {
        case Hover:
            QTest::mouseMove(b, QPoint(b->width() / 2, b->height() / 2));
            // The hover change may arrive through the event loop, so this polls until the button
            // reports it instead of reading the flag once.
            QTRY_VERIFY(b->isOver());
            break;
        case Pressed:
            // No move is sent before the press, and the expected pixels for this look keep the
            // normal back colour, not the hover one.
            QTest::mousePress(b, Qt::LeftButton, {}, QPoint(b->width() / 2, b->height() / 2));
            break;
        case HoverPressed:
            // Hover has to be in place before the press, or the button would be painted in the
            // plain pressed look.
            QTest::mouseMove(b, QPoint(b->width() / 2, b->height() / 2));
            QTRY_VERIFY(b->isOver());
            QTest::mousePress(b, Qt::LeftButton, {}, QPoint(b->width() / 2, b->height() / 2));
            break;
        case Focus:
            b->setFocus();
            QTRY_VERIFY(b->hasFocus());
            break;
        case Disabled:
            b->setEnabled(false);
            break;
        // Rest needs nothing more: pointerAway() has already brought the button there.
        default:
            break;
        }
    }

private slots:
    // Qt Test runs this before each test function and again for each data row, so rows share no
    // widgets.
    void init() {
        stage_ = std::make_unique<QWidget>();
        stage_->resize(480, 320);
        QPalette pal = stage_->palette();
        pal.setColor(QPalette::Window, kBackdrop);
        stage_->setPalette(pal);
        stage_->setAutoFillBackground(true);
        stage_->show();
        QVERIFY(QTest::qWaitForWindowExposed(stage_.get()));
        stage_->activateWindow();
        // A widget reports hasFocus() only inside the active window, so the Focus look depends on
        // this wait.
        QVERIFY(QTest::qWaitForWindowActive(stage_.get()));
    }
    void cleanup() {
        // Must come before the reset: a row may end with the mouse button held, and the release is
        // sent through the stage. Resetting then deletes the stage with the buttons still on it.
        releaseButtons();
        stage_.reset();
    }

    // Each row gives the properties, the size, the look and the probes. The probes sample outline,
    // bevel lines, corners and face instead of whole images, and they stay near the edges, away
    // from the centred caption.
    void looks_data() {
        QTest::addColumn<QVariantMap>("props");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("look");
        QTest::addColumn<QString>("probes");
        // Back and hover colour differ only in blue (80 against 00). At 5,16 the face is
        // accordingly 96F3F3 at rest and 00F3F3 hovered, with red and green the same.
        const QVariantMap yellow3 = formButton(3, 0x0080FFFF, 0x0000FFFF);
        const QSize std(100, 33);
        // The forms' main button: pale yellow, yellow under the pointer.
        QTest::newRow("3 rest") << yellow3 << std << int(Rest)
            << "2,0=&H00733C00; 50,0=&H00733C00; 0,16=&H00733C00; w-1,16=&H00733C00; 50,h-1=&H00733C00;"
               "1,1=&H007B4D10; w-2,1=&H007B4D10; 1,h-2=&H007B4D10; w-2,h-2=&H007B4D10;"
               "50,1=&H00ADFFFF; 50,2=&H00A8FFFF; 1,2=&H009CFAFA; 1,16=&H009CFAFA; 2,16=&H0098F5F5;"
               "w-2,2=&H0082DBDB; w-2,16=&H0082DBDB; w-3,16=&H008CE7E7; 50,h-2=&H0078CFCF; 50,h-3=&H0086DFDF;"
               "2,h-3=&H0086DFDF; 1,h-3=&H009CFAFA; 5,3=&H009FFDFD; 5,16=&H0096F3F3; 5,29=&H008EE9E9";
        QTest::newRow("3 hovered") << yellow3 << std << int(Hover)
            << "1,16=&H0031B2FF; w-2,16=&H0031B2FF; 50,h-3=&H0031B2FF; 50,h-2=&H000096E7; 50,1=&H00CEF3FF;"
               "50,2=&H008CDBFF; 1,2=&H008CDBFF; w-2,2=&H008CDBFF; 2,16=&H006BCBFF; w-3,16=&H006BCBFF;"
               "5,16=&H0000F3F3; 5,3=&H0000FDFD; 2,0=&H00733C00; 1,1=&H007B4D10";
        // Focus recolours the lines just inside the outline and leaves the face alone: 5,16 is
        // 96F3F3, as at rest.
        QTest::newRow("3 focused") << yellow3 << std << int(Focus)
            << "1,16=&H00E7AE8C; 50,h-3=&H00E7AE8C; 50,h-2=&H00EF826B; 50,1=&H00FFE7CE; 50,2=&H00F7D7BD;"
               "2,16=&H00F0D1B5; w-3,16=&H00F0D1B5; 5,16=&H0096F3F3; 2,0=&H00733C00";
        // The gradient turns round. At rest the face darkens downwards (9FFDFD at row 3, 96F3F3 at
        // row 16); pressed it lightens (76C8C8, then 7DD2D2).
        QTest::newRow("3 pressed") << yellow3 << std << int(Pressed)
            << "5,16=&H007DD2D2; 5,3=&H0076C8C8; 50,h-2=&H0091EFEF; 50,h-3=&H008CE9E9; w-2,16=&H0089E4E4;"
               "w-3,16=&H00A0FFFF; 50,1=&H0070BFBF; 50,2=&H0076C7C7; 1,16=&H0070BFBF; 2,16=&H0077C9C9;"
               "2,0=&H00733C00; 1,1=&H007B4D10";
        QTest::newRow("3 pressed under the pointer") << yellow3 << std << int(HoverPressed)
            << "5,16=&H0000D2D2; w-3,16=&H0000FFFF; 2,0=&H00733C00";
        // Disabled has no gradient between the two face probes: row 16 and row h-3 are both
        // 8CE7E7.
        QTest::newRow("3 disabled") << yellow3 << std << int(Disabled)
            << "5,16=&H008CE7E7; 50,h-3=&H008CE7E7; 2,0=&H005AABAB; 0,16=&H005AABAB; 50,h-1=&H005AABAB;"
               "1,1=&H0064B7B7; w-2,h-2=&H0064B7B7";

        // Both colours are equal here, so what changes under the pointer comes from the style
        // itself.
        const QVariantMap blue14 = formButton(14, 0x00F0DDD0, 0x00F0DDD0);
        QTest::newRow("14 rest") << blue14 << std << int(Rest)
            << "1,0=&H007E6B5E; 50,h-1=&H007E6B5E; 1,1=&H00E7D4C7; 50,1=&H00E7D4C7; w-2,16=&H00E7D4C7;"
               "5,h-2=&H00E7D4C7; 50,2=&H00FFFFFF; 50,3=&H00FFFFFF; 2,16=&H00FFFFFF; 3,16=&H00FFFFFF;"
               "5,4=&H00F8F8F8; 5,16=&H00E3E3E3";
        // The hovered face is the back colour raised by 31 in each channel: DD becomes FC, D0
        // becomes EF, and F0 stops at FF.
        QTest::newRow("14 hovered") << blue14 << std << int(Hover) << "5,16=&H00FFFCEF; 1,0=&H007E6B5E; 50,2=&H00FFFFFF";
        // The pressed face is the back colour lowered by 9: F0DDD0 becomes E7D4C7. The outline
        // changes slightly too, from 7E6B5E to 806D60.
        QTest::newRow("14 pressed") << blue14 << std << int(Pressed)
            << "5,16=&H00E7D4C7; 1,0=&H00806D60; w-1,16=&H00806D60; 50,h-2=&H00FFFFFF; w-2,16=&H00FFFFFF";
        // The focus frame is dotted by inverting alternate pixels: 6,6 is 0B0B0B, the inverse of
        // F4F4F4 beside it.
        QTest::newRow("14 focused") << blue14 << std << int(Focus) << "6,6=&H000B0B0B; 7,6=&H00F4F4F4; 5,16=&H00E3E3E3";
        QTest::newRow("14 disabled") << blue14 << std << int(Disabled) << "5,16=&H00E3E3E3; 1,0=&H007E6B5E; 50,2=&H00FFFFFF";

        const QVariantMap blue7 = formButton(7, 0x00F0DDD0, 0x00F0DDD0);
        // White on the left and top, shadow on the right and bottom. The shadow is the face minus
        // 64 in each channel (F0DDD0 gives B09D90). The corners 0,h-1 and w-1,0 belong to the
        // shadow lines.
        QTest::newRow("7 rest") << blue7 << std << int(Rest)
            << "0,0=&H00FFFFFF; 50,0=&H00FFFFFF; 0,16=&H00FFFFFF; 0,h-1=&H00B09D90; w-1,0=&H00B09D90;"
               "w-1,16=&H00B09D90; 50,h-1=&H00B09D90; w-1,h-1=&H00B09D90; 1,1=&H00F0DDD0; 5,16=&H00F0DDD0";
        // The two tones change places, and the shared corners 0,h-1 and w-1,0 now take the light
        // one.
        QTest::newRow("7 pressed") << blue7 << std << int(Pressed)
            << "0,0=&H00B09D90; 50,0=&H00B09D90; 0,h-1=&H00FFFFFF; w-1,0=&H00FFFFFF; 50,h-1=&H00FFFFFF";
        // Here the dotted frame starts at 3,3: 0F222F is F0DDD0 inverted, and the next pixel is
        // left as it was.
        QTest::newRow("7 focused") << blue7 << std << int(Focus) << "3,3=&H000F222F; 4,3=&H00F0DDD0; 0,0=&H00FFFFFF";
        QTest::newRow("7 disabled") << blue7 << std << int(Disabled) << "0,0=&H00FFFFFF; w-1,h-1=&H00B09D90; 5,16=&H00F0DDD0";

        const QVariantMap yellow1 = formButton(1, 0x0080FFFF, 0x0080FFFF);
        // The tones are fixed steps from 80FFFF with each channel held between 00 and FF. The
        // outline is 192 darker (80 stops at 00, FF becomes 3F), the light edge 47 lighter
        // (AFFFFF) and the shadow 64 darker (40BFBF). Both bevel sides are two pixels thick.
        QTest::newRow("1 rest") << yellow1 << std << int(Rest)
            << "1,0=&H00003F3F; 0,16=&H00003F3F; 1,1=&H00AFFFFF; 1,16=&H00AFFFFF; 50,1=&H00AFFFFF;"
               "w-2,1=&H0040BFBF; w-2,16=&H0040BFBF; 1,h-2=&H0040BFBF; 50,h-2=&H0040BFBF; 2,2=&H00AFFFFF;"
               "2,16=&H00AFFFFF; w-3,16=&H0040BFBF; 50,h-3=&H0040BFBF; 5,16=&H0080FFFF";
        QTest::newRow("1 pressed") << yellow1 << std << int(Pressed)
            << "1,1=&H0040BFBF; w-2,16=&H00AFFFFF; 2,2=&H0040BFBF; 1,0=&H00003F3F";
        // In this style the dotted frame starts at 4,4, again as the inverse of the face: 80FFFF
        // gives 7F0000.
        QTest::newRow("1 focused") << yellow1 << std << int(Focus) << "4,4=&H007F0000; 5,4=&H0080FFFF";
        QTest::newRow("1 disabled") << yellow1 << std << int(Disabled) << "1,1=&H00AFFFFF; w-2,16=&H0040BFBF";

        const QVariantMap yellow5 = [] {
            QVariantMap m = formButton(5, 0x0080FFFF, 0x0080FFFF);
            m.insert("TX", QString());  // small document-form button: no caption over the probes
            return m;
        }();
        // The outline stops one pixel short of the right and bottom, where the last column and row
        // carry the light edge. 1,h-2 and w-2,1 are in-between tones next to the two cut corners.
        QTest::newRow("5 rest") << yellow5 << QSize(25, 19) << int(Rest)
            << "5,5=&H008CFFFF; 0,5=&H0026A5A5; 5,0=&H0026A5A5; 0,0=&H0026A5A5; w-2,5=&H0026A5A5; 5,h-2=&H0026A5A5;"
               "w-1,5=&H00AFFFFF; 5,h-1=&H00AFFFFF; w-1,h-1=&H00AFFFFF; 1,h-2=&H005AD9D9; w-2,1=&H005AD9D9";
        // Only the face is expected to sink, to 80FFFF minus 48, which is 50CFCF; the probed
        // outline and light edge keep their colours.
        QTest::newRow("5 pressed") << yellow5 << QSize(25, 19) << int(Pressed)
            << "2,2=&H0050CFCF; 0,5=&H0026A5A5; w-2,5=&H0026A5A5; w-1,5=&H00AFFFFF; 5,h-1=&H00AFFFFF";
        QTest::newRow("5 disabled") << yellow5 << QSize(25, 19) << int(Disabled)
            << "0,0=&H0040BFBF; w-1,5=&H0040BFBF; 5,h-1=&H0040BFBF; 2,2=&H0080FFFF";

        // With back and hover colour equal, the hovered row shows only the frame this style gains
        // under the pointer.
        const QVariantMap bar8 = [] {
            QVariantMap m = formButton(8, 0x00D08C5F, 0x00D08C5F, 0x00FFFFFF);
            m.insert("FX", 3);
            return m;
        }();
        // At rest there is no frame: both corners have the plain face colour. Hovering adds a
        // light edge 47 up (FFBB8E) and a shadow 64 down (904C1F), and pressing swaps them.
        QTest::newRow("8 rest") << bar8 << std << int(Rest) << "0,0=&H00D08C5F; w-1,h-1=&H00D08C5F; 5,5=&H00D08C5F";
        QTest::newRow("8 hovered") << bar8 << std << int(Hover) << "0,0=&H00FFBB8E; w-1,0=&H00904C1F; w-1,h-1=&H00904C1F";
        QTest::newRow("8 pressed") << bar8 << std << int(Pressed) << "0,0=&H00904C1F; w-1,h-1=&H00FFBB8E";

        const QVariantMap yellow4 = formButton(4, 0x0080FFFF, 0x0080FFFF);
        // Walks inwards through the rounded frame: outline in rows and columns 0 to 1 near the
        // corner, a light side at column 2, then the face. The right and bottom sides have their
        // shadow at w-2 and h-2.
        QTest::newRow("4 rest") << yellow4 << std << int(Rest)
            << "2,0=&H00003F3F; 0,5=&H00003F3F; 1,1=&H00003F3F; 1,2=&H0080FFFF; 2,1=&H0080FFFF; 3,2=&H00AFFFFF;"
               "2,5=&H00AFFFFF; 3,3=&H00AFFFFF; w-3,5=&H0080FFFF; 5,h-3=&H0080FFFF; w-4,h-4=&H0080FFFF;"
               "w-2,5=&H0040BFBF; 5,h-2=&H0040BFBF; w-3,h-3=&H0040BFBF; 5,5=&H009FFFFF";
        // Pressed, the tones lighten step by step from the left edge: 128 below the back colour at
        // column 1 (007F7F), 96 below at column 2 (209F9F) and 80 below on the face (30AFAF).
        QTest::newRow("4 pressed") << yellow4 << std << int(Pressed)
            << "5,16=&H0030AFAF; 1,5=&H00007F7F; 2,5=&H00209F9F; w-3,5=&H0040BFBF; 1,1=&H00003F3F";

        // The classic style: a raised 3D bevel, sunk when pressed.
        const QVariantMap grey2 = {{"BTYPE", 2}, {"COLTYPE", 3}};
        // No back colour is passed, so the greys expected here are the fixed ones of colour type
        // 3. Two lines a side: white then DFDFDF on the light side, black then 808080 on the dark
        // one.
        QTest::newRow("2 rest") << grey2 << std << int(Rest)
            << "0,0=&H00FFFFFF; w-1,0=&H00000000; 0,h-1=&H00000000; 1,1=&H00DFDFDF; w-2,16=&H00808080; 5,5=&H00C0C0C0";
        QTest::newRow("2 pressed") << grey2 << std << int(Pressed)
            << "0,0=&H00000000; w-1,h-1=&H00FFFFFF; 1,1=&H00808080; w-2,16=&H00DFDFDF";
        // The pixel where style 1 starts its dotted frame stays plain face here: focus alone draws
        // nothing at that spot.
        QTest::newRow("2 focused without being the default") << grey2 << std << int(Focus) << "4,4=&H00C0C0C0";
        // Scheme 3 ignores BackColor.
        QTest::newRow("fixed grey ignores yellow") << QVariantMap{{"BTYPE", 7}, {"COLTYPE", 3}, {"BCOL", 0xFFFF}}
            << std << int(Rest) << "5,5=&H00C0C0C0; 0,0=&H00FFFFFF; w-1,h-1=&H00808080";
        // Nothing marks the edge at rest: row 1 has the same colour as the middle. The hovered
        // outline is two rows thick, so row 2 is face again.
        QTest::newRow("13 rest") << formButton(13, 0x0080FFFF, 0x0080FFFF) << std << int(Rest) << "20,16=&H0080FFFF; 50,1=&H0080FFFF";
        QTest::newRow("13 hovered") << formButton(13, 0x0080FFFF, 0x0080FFFF) << std << int(Hover) << "50,0=&H0040BFBF; 50,1=&H0040BFBF; 50,2=&H0080FFFF";
        // Pressed, the top outline darkens from 40BFBF to 003F3F, and the face goes 32 down to
        // 60DFDF.
        QTest::newRow("13 pressed") << formButton(13, 0x0080FFFF, 0x0080FFFF) << std << int(Pressed) << "50,0=&H00003F3F; 5,16=&H0060DFDF; 50,4=&H0060DFDF";
    }
    void looks() {
        QFETCH(QVariantMap, props);
        QFETCH(QSize, size);
        QFETCH(int, look);
        QFETCH(QString, probes);
        OwnerButton* b = place(props, QRect(QPoint(20, 20), size));
        // Rows that bring their own TX keep it; the others get a caption here, so the looks are
        // checked with text on the button. The second applyProperties() call passes it on.
        if (!props.contains("TX")) props.insert("TX", "Save");
        b->applyProperties(props);
        bringTo(b, look);
        // Read after bringTo(), so this is the image painted for the requested look.
        const QImage img = b->buttonImage();
        // Checked before the probes, because points given as w-N and h-N fall inside the image
        // only if it has the requested size.
        QCOMPARE(img.size(), size);
        for (const Probe& pr : parseProbes(probes, size.width(), size.height())) {
            QVERIFY2(hex(pixelAt(img, pr.at.x(), pr.at.y())) == hex(pr.colour),
                     qPrintable(QStringLiteral("pixel %1,%2 is %3, expected %4")
                                    .arg(pr.at.x()).arg(pr.at.y()).arg(hex(pixelAt(img, pr.at.x(), pr.at.y())), hex(pr.colour))));
        }
    }

    // The disabled main button writes its caption in the dim tone.
    void disabledRoundedCaptionTone() {
        // Disables through the property bag instead of setEnabled(), so this also covers a button
        // that is disabled from its first painting.
        QVariantMap props = formButton(3, 0x0080FFFF, 0x0000FFFF);
        props.insert("TX", "MMMM");
        props.insert("ENAB", false);
        OwnerButton* b = place(props, QRect(20, 20, 100, 33));
        const QImage img = b->buttonImage();
        const OleColor tone = 0x004A9797;  // the tone shifted by -104, blue proportionally
        bool found = false;
        // Searches inside the frame for one pixel close to the tone. Smoothed letters blend into
        // the face, so each channel may be off by 6. The disabled outline 5AABAB is still ruled
        // out, its blue being 16 away from 4A.
        for (int y = 3; y < 30 && !found; ++y)
            for (int x = 3; x < 97 && !found; ++x) {
                const OleColor c = pixelAt(img, x, y);
                found = qAbs(oleRed(c) - oleRed(tone)) <= 6 && qAbs(oleGreen(c) - oleGreen(tone)) <= 6 &&
                        qAbs(oleBlue(c) - oleBlue(tone)) <= 6;
            }
        QVERIFY(found);
    }

    // The "cut" points must lie outside the button's shape and the "kept" points on it. Listing
    // the pixels next to each cut pins the exact step of the corner, so a cut one pixel too large
    // fails as well.
    void shapes_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("cut");
        QTest::addColumn<QString>("kept");
        QTest::newRow("3 three pixels a corner") << 3 << QSize(100, 33)
            << "0,0; 1,0; 0,1; w-1,0; w-2,0; w-1,1; 0,h-1; 1,h-1; 0,h-2; w-1,h-1; w-2,h-1; w-1,h-2"
            << "2,0; 1,1; 0,2; w-3,0; w-2,1; 2,h-1; w-2,h-2; w-3,h-1";
        QTest::newRow("4 three pixels a corner") << 4 << QSize(60, 24) << "0,0; 1,0; 0,1; w-1,h-1; w-2,h-1; w-1,h-2" << "2,0; 1,1";
        QTest::newRow("1 corner pixels") << 1 << QSize(100, 33) << "0,0; w-1,0; 0,h-1; w-1,h-1" << "1,0; 0,1; w-2,0; w-1,h-2";
        QTest::newRow("14 corner pixels") << 14 << QSize(100, 33) << "0,0; w-1,0; 0,h-1; w-1,h-1" << "1,0; 0,1";
        // This style loses only the top right and bottom left corners; the other two are checked
        // as still there.
        QTest::newRow("5 two corners") << 5 << QSize(25, 19) << "w-1,0; 0,h-1" << "0,0; w-1,h-1";
        QTest::newRow("13 oval") << 13 << QSize(100, 33) << "0,0; w-1,0; 0,h-1; w-1,h-1; 5,0" << "50,0; 50,h-1; 0,16; w-1,16; 50,16";
        // The empty cut list makes the first loop in shapes() do nothing, so this row checks only
        // that the four corners are drawn.
        QTest::newRow("7 full rectangle") << 7 << QSize(100, 33) << "" << "0,0; w-1,0; 0,h-1; w-1,h-1";
    }
    void shapes() {
        QFETCH(int, type);
        QFETCH(QSize, size);
        QFETCH(QString, cut);
        QFETCH(QString, kept);
        OwnerButton* b = place(formButton(type, 0x0080FFFF, 0x0000FFFF), QRect(QPoint(30, 40), size));
        pointerAway();
        // Grabs the stage together with its children, so the pixels show what the mask really lets
        // through. The button is a direct child, so pos() + p finds a button pixel in the grab.
        const QImage screen = stage()->grab().toImage();
        // Reuses the probe parser for bare points. The colour appended to each item only satisfies
        // its syntax and is dropped, so "w-1,0" at width 100 becomes (99, 0).
        auto points = [&](const QString& list) {
            QList<QPoint> out;
            for (const QString& item : list.split(u';', Qt::SkipEmptyParts))
                for (const Probe& p : parseProbes(item + "=&H00000000", size.width(), size.height())) out.append(p.at);
            return out;
        };
        for (const QPoint& p : points(cut)) {
            QVERIFY2(!b->mask().contains(p), qPrintable(QStringLiteral("%1,%2 should be cut").arg(p.x()).arg(p.y())));
            QVERIFY2(screen.pixelColor(b->pos() + p) == kBackdrop, qPrintable(QStringLiteral("backdrop at %1,%2").arg(p.x()).arg(p.y())));
            // The pointer over a cut corner is over the form, not the button.
            QVERIFY(QApplication::widgetAt(b->mapToGlobal(p)) != b);
        }
        for (const QPoint& p : points(kept)) {
            // Qt returns an empty region for a widget without a mask. That means the full
            // rectangle counts, not that nothing does.
            if (b->mask().isEmpty()) QVERIFY(b->rect().contains(p));
            else QVERIFY2(b->mask().contains(p), qPrintable(QStringLiteral("%1,%2 should stay").arg(p.x()).arg(p.y())));
            // The kept pixel must also reach the screen unchanged: the widget shows its prepared
            // image one to one.
            QCOMPARE(screen.pixel(b->pos() + p), b->buttonImage().pixel(p));
        }
    }

    // At 2 by 2 the corner cuts cover the whole button: the top left one takes 0,0, 1,0 and 0,1,
    // and the bottom right one takes 1,1. What remains on screen is the backdrop.
    void tinyRoundedButtonShowsNothing() {
        OwnerButton* b = place(formButton(3, 0x0080FFFF, 0x0000FFFF), QRect(30, 40, 2, 2));
        const QImage screen = stage()->grab().toImage();
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) QCOMPARE(screen.pixelColor(b->pos() + QPoint(x, y)), kBackdrop);
    }

    // Pressed, the caption moves one pixel right and down, except for the flat framed style;
    // the gradient framed style keeps it in place over a dark copy moved right and down.
    void pressedCaptionPlacement_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QPoint>("shift");
        QTest::addColumn<QPoint>("grow");
        // Style 10 is not listed because it shows no caption, so there would be no ink to measure.
        for (int t : {1, 2, 3, 4, 6, 7, 8, 9, 12, 13}) QTest::addRow("%d", t) << t << QPoint(1, 1) << QPoint(0, 0);
        QTest::newRow("5") << 5 << QPoint(0, 0) << QPoint(0, 0);
        QTest::newRow("14") << 14 << QPoint(0, 0) << QPoint(1, 1);
    }
    void pressedCaptionPlacement() {
        QFETCH(int, type);
        QFETCH(QPoint, shift);
        QFETCH(QPoint, grow);
        // The ink of the caption: where a button with the caption differs from one without.
        auto ink = [&](bool pressed) {
            // Two buttons that differ only in the caption are compared pixel by pixel. Frame and
            // face cancel out, and the box around the differences is the extent of the text.
            QVariantMap props = formButton(type, 0x0080FFFF, 0x0080FFFF);
            OwnerButton* blank = place(props, QRect(10, 10, 120, 40));
            props.insert("TX", "Wide");
            OwnerButton* text = place(props, QRect(10, 60, 120, 40));
            blank->setFocusPolicy(Qt::NoFocus);  // a press would give focus and its frame
            text->setFocusPolicy(Qt::NoFocus);
            pointerAway();
            if (pressed) {
                // Both are pressed, so the sunken frame and darker face appear on both sides and
                // cancel out again.
                QTest::mousePress(blank, Qt::LeftButton);
                QTest::mousePress(text, Qt::LeftButton);
            }
            const QImage a = blank->buttonImage(), b = text->buttonImage();
            QRect box;
            // Grows the box by each differing pixel. It stays empty when the images are equal,
            // which the test rules out before comparing positions.
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x)
                    if (a.pixel(x, y) != b.pixel(x, y)) box |= QRect(x, y, 1, 1);
            // Removes the pair so that the next call starts on an empty stage; the box is a plain
            // value and outlives them.
            delete blank;
            delete text;
            return box;
        };
        const QRect rest = ink(false), pressed = ink(true);
        QVERIFY(!rest.isEmpty());
        // The top left corner gives the shift, the bottom right one the shift plus the growth. For
        // style 14 the first stays and the second moves by (1, 1), since the displaced dark copy
        // widens the ink.
        QCOMPARE(pressed.topLeft(), rest.topLeft() + shift);
        QCOMPARE(pressed.bottomRight(), rest.bottomRight() + shift + grow);
    }

    void captionIsCentred() {
        QVariantMap props = formButton(7, 0x00F0DDD0, 0x00F0DDD0);
        props.insert("TX", "Save");
        OwnerButton* b = place(props, QRect(10, 10, 120, 40));
        const PixelBox r = b->captionRect();
        // The caption is centred in the height less one pixel, then moved one down, with integer
        // division. A caption 13 high in 40 gives 1 + (40 - 14) / 2 = 14. The left side follows
        // the same rule.
        QCOMPARE(r.top, 1 + (40 - (1 + r.height())) / 2);
        QCOMPARE(r.left, 1 + (120 - (1 + r.width())) / 2);
        QCOMPARE(b->pressedCaptionRect(), r.moved(1, 1));
    }

    void longCaptionWrapsAndStaysCentred() {
        QVariantMap props = formButton(7, 0x00F0DDD0, 0x00F0DDD0);
        props.insert("TX", "Alpha Beta Gamma Delta");
        OwnerButton* b = place(props, QRect(10, 10, 60, 60));
        // Uses the button's own font, so the check does not depend on which font the platform
        // really supplies.
        const int line = QFontMetrics(b->font()).height();
        const PixelBox r = b->captionRect();
        // At least two lines, and by the next check a whole number of them, so no line is cut
        // through. The width limit of 57 leaves three of the 60 pixels free.
        QVERIFY(r.height() >= 2 * line);
        QCOMPARE(r.height() % line, 0);
        QVERIFY(r.width() <= 57);
        QCOMPARE(r.top, 1 + (60 - (1 + r.height())) / 2);
    }

    // On a right-to-left form the caption and the picture sit where they sit on a left-to-right one.
    void rightToLeftFormLooksTheSame_data() {
        QTest::addColumn<int>("position");
        // One row for each picture position, because the position decides the side of the caption
        // on which the picture lies, and that is what a mirrored layout could swap.
        for (int p = 0; p <= 4; ++p) QTest::addRow("position %d", p) << p;
    }
    void rightToLeftFormLooksTheSame() {
        QFETCH(int, position);
        // Two panels of equal size side by side, differing only in direction, with the buttons at
        // the same place inside each. The stage owns both panels.
        QWidget* rtl = new QWidget(stage());
        rtl->setGeometry(0, 0, 240, 160);
        rtl->setLayoutDirection(Qt::RightToLeft);
        QWidget* ltr = new QWidget(stage());
        ltr->setGeometry(240, 0, 240, 160);
        ltr->setLayoutDirection(Qt::LeftToRight);
        rtl->show();
        ltr->show();
        QVariantMap props = formButton(3, 0x0080FFFF, 0x0000FFFF);
        props.insert("TX", QString::fromUtf8("حفظ الفاتورة (F5)"));
        props.insert("PICN", roundIcon(16, Qt::green));
        props.insert("PICPOS", position);
        OwnerButton* a = place(props, QRect(10, 10, 150, 60), rtl);
        OwnerButton* b = place(props, QRect(10, 10, 150, 60), ltr);
        // Confirms that the button took the direction from its panel. Without this the comparisons
        // below would pass while testing two left-to-right buttons.
        QCOMPARE(a->layoutDirection(), Qt::RightToLeft);
        QCOMPARE(a->picturePos(), b->picturePos());
        QCOMPARE(a->captionRect(), b->captionRect());
        QCOMPARE(a->buttonImage(), b->buttonImage());
        // Equal results could still both be mirrored, so positions 0 and 1 are also checked
        // against a fixed side; 16 is the width of the icon.
        if (position == 0) QVERIFY(a->picturePos().x() + 16 <= a->captionRect().left);  // picture on the left
        if (position == 1) QVERIFY(a->picturePos().x() >= a->captionRect().right);
    }

    void iconShowsTheFaceThroughItsTransparency() {
        QVariantMap props = formButton(7, 0x00F0DDD0, 0x00F0DDD0);
        props.insert("PICN", roundIcon(16, Qt::green));
        props.insert("MCOL", qint64(systemColor(COLOR_BTNFACE)));  // a system colour as the mask
        OwnerButton* b = place(props, QRect(10, 10, 60, 40));
        const QPoint at = b->picturePos();
        QCOMPARE(at, QPoint((60 - 16) / 2, (40 - 16) / 2));  // no caption: centred
        QCOMPARE(hex(pixelAt(b->buttonImage(), at.x(), at.y())), hex(0x00F0DDD0));     // transparent corner
        // Column 4, row 8 of the icon lies inside the disc and to the left of the black bar at
        // columns 7 and 8.
        QCOMPARE(hex(pixelAt(b->buttonImage(), at.x() + 4, at.y() + 8)), hex(0x0000FF00));  // the green disc
    }

    // The picture has no alpha channel and no mask colour is passed, so silver has to be left out
    // by default. The red pixel shows that the rest is still drawn.
    void silverBitmapPixelsAreTransparent() {
        QImage bitmap(8, 8, QImage::Format_RGB32);
        bitmap.fill(qRgb(192, 192, 192));
        bitmap.setPixel(3, 3, qRgb(255, 0, 0));
        QVariantMap props = formButton(7, 0x00F0DDD0, 0x00F0DDD0);
        props.insert("PICN", bitmap);
        OwnerButton* b = place(props, QRect(10, 10, 40, 40));
        const QPoint at = b->picturePos();
        QCOMPARE(hex(pixelAt(b->buttonImage(), at.x(), at.y())), hex(0x00F0DDD0));
        QCOMPARE(hex(pixelAt(b->buttonImage(), at.x() + 3, at.y() + 3)), hex(0x000000FF));
        // Without the mask the same corner must show silver itself, and the image must already be
        // repainted when it is next read.
        b->setUseMaskColor(false);
        QCOMPARE(hex(pixelAt(b->buttonImage(), at.x(), at.y())), hex(0x00C0C0C0));
    }

    // The expected colours are in the blue-green-red order of the tables: 00000080 is the dark red
    // pixel (128, 0, 0) and 00FFE0C8 the light one (200, 224, 255).
    void pictureLooks_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("look");
        QTest::addColumn<QPoint>("offset");      // where the dark pixel of the picture lands
        QTest::addColumn<quint32>("dark");       // its colour there
        QTest::addColumn<quint32>("light");      // the colour of the light pixel (or the face: not drawn)
        // Pictures: a light pixel at (2,2), a dark one at (5,5), the rest silver (transparent).
        const OleColor F = 0x00F0DDD0, S = ShiftColor(F, -64), Hi = ShiftColor(F, 47);
        QTest::newRow("normal") << 7 << int(Rest) << QPoint(0, 0) << 0x00000080u << 0x00FFE0C8u;
        QTest::newRow("pressed moves right and down") << 7 << int(Pressed) << QPoint(1, 1) << 0x00000080u << 0x00FFE0C8u;
        QTest::newRow("flat framed pressed stays") << 5 << int(Pressed) << QPoint(0, 0) << 0x00000080u << 0x00FFE0C8u;
        // Grey is expected as one GreyOf() value in the three channels, for the light pixel as
        // well: this style greys the picture instead of engraving it.
        QTest::newRow("rounded disabled is grey and moved") << 3 << int(Disabled) << QPoint(1, 1)
            << oleRgb(GreyOf(128, 0, 0), GreyOf(128, 0, 0), GreyOf(128, 0, 0)) << oleRgb(GreyOf(200, 224, 255), GreyOf(200, 224, 255), GreyOf(200, 224, 255));
        // Engraved: the dark pixel takes the face colour less 64, while the light one is not drawn
        // and leaves the face visible.
        QTest::newRow("framed bevel disabled is engraved") << 1 << int(Disabled) << QPoint(0, 0) << S << F;
        QTest::newRow("light raised disabled is a shadow") << 6 << int(Disabled) << QPoint(0, 0) << S << F;
        QTest::newRow("highlight hover disabled") << 9 << int(Disabled) << QPoint(0, 0) << ShiftColor(S, 13) << F;
        // Faded means two parts picture to one part face. For the dark pixel red is (2 * 128 +
        // 208) / 3 = 154, green 221 / 3 = 73 and blue 240 / 3 = 80.
        QTest::newRow("highlight hover at rest is faded") << 9 << int(Rest) << QPoint(0, 0)
            << oleRgb((2 * 128 + 0xD0) / 3, (0 + 0xDD) / 3, (0 + 0xF0) / 3) << oleRgb((400 + 0xD0) / 3, (448 + 0xDD) / 3, (510 + 0xF0) / 3);
        QTest::newRow("highlight hover lifts the picture") << 9 << int(Hover) << QPoint(-1, -1) << 0x00000080u << 0x00FFE0C8u;
        Q_UNUSED(Hi);
    }
    void pictureLooks() {
        QFETCH(int, type);
        QFETCH(int, look);
        QFETCH(QPoint, offset);
        QFETCH(quint32, dark);
        QFETCH(quint32, light);
        QImage bitmap(8, 8, QImage::Format_RGB32);
        bitmap.fill(qRgb(192, 192, 192));
        bitmap.setPixel(2, 2, qRgb(200, 224, 255));
        bitmap.setPixel(5, 5, qRgb(128, 0, 0));
        QVariantMap props = formButton(type, 0x00F0DDD0, 0x00F0DDD0);
        props.insert("PICN", bitmap);
        OwnerButton* b = place(props, QRect(10, 10, 60, 40));
        bringTo(b, look);
        // picturePos() is the place at rest, so the row's offset says how far the look moves the
        // picture from there.
        const QPoint at = b->picturePos() + offset;
        QCOMPARE(hex(pixelAt(b->buttonImage(), at.x() + 5, at.y() + 5)), hex(dark));
        QCOMPARE(hex(pixelAt(b->buttonImage(), at.x() + 2, at.y() + 2)), hex(light));
        // The copy of the dark pixel (5,5) lands on (6,6), in the face colour raised by 47. It
        // forms the lit edge of the engraving.
        if (type == 1 && look == Disabled)  // the highlight copy one pixel right and down
            QCOMPARE(hex(pixelAt(b->buttonImage(), at.x() + 6, at.y() + 6)), hex(ShiftColor(0x00F0DDD0, 47)));
        // The offset here is -1, so this point is picturePos() + 6: the shadow of pixel (5,5) lies
        // one pixel right and down of the resting place, two from the lifted picture.
        if (type == 9 && look == Hover)     // over its shadow silhouette
            QCOMPARE(hex(pixelAt(b->buttonImage(), at.x() + 7, at.y() + 7)), hex(b->colors().ShadowColor));
    }

    void onlyAHoverPictureDrawsNothing() {
        QVariantMap props = formButton(7, 0x00F0DDD0, 0x00F0DDD0);
        props.insert("TX", "Save");
        OwnerButton* plain = place(props, QRect(10, 10, 100, 33));
        props.insert("PICH", roundIcon(16, Qt::green));
        OwnerButton* over = place(props, QRect(10, 60, 100, 33));
        // A hover picture without a normal one reserves no room, so the caption sits exactly where
        // it sits on a button without pictures.
        QCOMPARE(over->captionRect(), plain->captionRect());
        QCOMPARE(over->buttonImage(), plain->buttonImage());
        bringTo(over, Hover);
        bringTo(plain, Hover);
        QCOMPARE(over->buttonImage(), plain->buttonImage());
    }

    void shadowEffectOfTheButtonBar() {
        QVariantMap props = formButton(8, 0x00D08C5F, 0x00D08C5F, 0x00FFFFFF);
        props.insert("FX", 3);
        QImage block(8, 8, QImage::Format_RGB32);
        block.fill(qRgb(255, 255, 0));
        props.insert("PICN", block);
        OwnerButton* b = place(props, QRect(10, 10, 60, 40));
        const QPoint at = b->picturePos();
        // The block covers 0 to 7, so (8,8) is the first pixel beyond it and shows the shadow, 40
        // darker than the face. Pixel (7,7) is still picture, and (-1,-1) is plain face: the
        // shadow falls to the right and down only.
        QCOMPARE(hex(pixelAt(b->buttonImage(), at.x() + 8, at.y() + 8)), hex(ShiftColor(0x00D08C5F, -40)));
        QCOMPARE(hex(pixelAt(b->buttonImage(), at.x() + 7, at.y() + 7)), hex(0x0000FFFF));
        QCOMPARE(hex(pixelAt(b->buttonImage(), at.x() - 1, at.y() - 1)), hex(0x00D08C5F));
    }

    void captionBehindPictureStaysReadable() {
        QImage block(40, 20, QImage::Format_RGB32);
        block.fill(qRgb(0, 0, 255));
        QVariantMap props = formButton(7, 0x00F0DDD0, 0x00F0DDD0);
        props.insert("PICN", block);
        props.insert("PICPOS", 4);
        props.insert("TX", "MMM");
        OwnerButton* b = place(props, QRect(10, 10, 100, 40));
        // Position 4 centres the picture regardless of the caption: (100 - 40) / 2 = 30 and (40 -
        // 20) / 2 = 10. The loops below cover exactly that area.
        QCOMPARE(b->picturePos(), QPoint(30, 10));
        int notBlue = 0;
        for (int y = 10; y < 30; ++y)
            for (int x = 30; x < 70; ++x) notBlue += b->buttonImage().pixel(x, y) != qRgb(0, 0, 255);
        // The block is solid blue, so other colours inside it come from the caption drawn on top.
        // More than ten such pixels show that the letters are not hidden.
        QVERIFY(notBlue > 10);
    }

    void pictureOnlyNeverShowsItsCaption() {
        QVariantMap props = formButton(10, 0x00F0DDD0, 0x00F0DDD0);
        OwnerButton* blank = place(props, QRect(10, 10, 100, 33));
        props.insert("TX", "Save");
        props.insert("PICPOS", 4);
        OwnerButton* text = place(props, QRect(10, 60, 100, 33));
        // The whole image must match a button without a caption, even at picture position 4, where
        // text and picture would share the middle.
        QCOMPARE(text->buttonImage(), blank->buttonImage());
    }

    void seeThroughShowsTheFormBehind() {
        QVariantMap props = formButton(11, 0x0080FFFF, 0x0080FFFF);
        OwnerButton* b = place(props, QRect(20, 20, 80, 30));
        QCOMPARE(b->buttonImage().pixelColor(3, 3), kBackdrop);
        // The last pixel of the 80 by 30 button, so the copied background reaches the full first
        // size.
        QCOMPARE(b->buttonImage().pixelColor(79, 29), kBackdrop);
        // Resized after it was first shown, it still copies the background of its first size.
        b->resize(100, 40);
        QCOMPARE(b->buttonImage().pixelColor(79, 29), kBackdrop);
        // (95, 35) lies outside the first 80 by 30 pixels, so there is no copied background there
        // and the back colour shows.
        QCOMPARE(hex(pixelAt(b->buttonImage(), 95, 35)), hex(0x0080FFFF));
    }

    void heightZeroPaintsNothing() {
        OwnerButton* b = place(formButton(3, 0x0080FFFF, 0x0000FFFF), QRect(20, 20, 80, 0));
        QVERIFY(b->buttonImage().isNull());
        // Even a forced draw must return before it records the new state, so lastState() keeps its
        // 0.
        b->DrawButton(2, true);
        QCOMPARE(b->lastState(), 0);
    }

    // The cache key of a QImage changes when its pixels are written, so an equal key shows that
    // the unforced draw in the same state did not paint again.
    void repaintWithoutChangeIsSkipped() {
        OwnerButton* b = place(formButton(3, 0x0080FFFF, 0x0000FFFF), QRect(20, 20, 80, 30));
        const qint64 key = b->buttonImage().cacheKey();
        b->DrawButton(0, false);
        QCOMPARE(b->buttonImage().cacheKey(), key);
        b->DisableRefresh();
        // While refreshing is off even a forced draw is dropped and leaves no trace: after
        // Refresh() the state is still 0, not the 2 asked for.
        b->DrawButton(2, true);
        QCOMPARE(b->lastState(), 0);
        b->Refresh();
        QCOMPARE(b->lastState(), 0);
    }

    // Every style in every look on one sheet; written out when TIRVEX_BUTTON_SHEET names a file.
    void sheetOfEveryStyle() {
        // The order matters: the column number picks the look further down, so a new heading needs
        // its own branch there.
        const QStringList looks = {"normal", "hovered", "pressed", "focused", "disabled"};
        const int cellW = 150, cellH = 44, left = 40, top = 22;
        // Room for 16 rows, the 14 styles and the two extra ones appended below: 790 by 726
        // pixels. A further row needs a larger factor here.
        QImage sheet(left + looks.size() * cellW, top + 16 * cellH, QImage::Format_RGB32);
        sheet.fill(qRgb(236, 233, 216));
        QPainter sp(&sheet);
        sp.setPen(Qt::black);
        for (int i = 0; i < looks.size(); ++i) sp.drawText(left + i * cellW + 4, 15, looks[i]);
        struct Row {
            QString label;
            QVariantMap props;
        };
        QList<Row> rows;
        for (int t = 1; t <= 14; ++t) {
            QVariantMap props = formButton(t, 0x0080FFFF, 0x0000FFFF);
            props.insert("TX", t == 3 ? "&Save" : QString("Style &%1").arg(t));
            props.insert("PICN", roundIcon(16, QColor(40, 160, 40)));
            rows.append({QString::number(t), props});
        }
        QVariantMap bar = formButton(8, 0x00D08C5F, 0x00D08C5F, 0x00FFFFFF);
        bar.insert("FX", 3);
        bar.insert("TX", QString::fromUtf8("المبيعات"));
        bar.insert("PICN", roundIcon(16, QColor(250, 200, 40)));
        bar.insert("PICPOS", 2);
        rows.append({"8fx", bar});
        QVariantMap blue = formButton(14, 0x00F0DDD0, 0x00F0DDD0);
        blue.insert("TX", QString::fromUtf8("خروج"));
        blue.insert("PICN", roundIcon(16, QColor(200, 40, 40)));
        blue.insert("PICPOS", 1);
        rows.append({"14b", blue});

        QList<QImage> cells;
        for (int r = 0; r < rows.size(); ++r) {
            sp.drawText(4, top + r * cellH + 24, rows[r].label);
            for (int l = 0; l < looks.size(); ++l) {
                OwnerButton* b = place(rows[r].props, QRect(10, 10, cellW - 10, cellH - 10));
                // The pressed column uses the press under the pointer, which is what a user sees
                // when clicking.
                const int look = l == 0 ? Rest : l == 1 ? Hover : l == 2 ? HoverPressed : l == 3 ? Focus : Disabled;
                bringTo(b, look);
                const QImage img = b->buttonImage();
                QVERIFY(!img.isNull());
                cells.append(img);
                sp.save();
                const QPoint at(left + l * cellW, top + r * cellH);
                // Clipping to the mask leaves the sheet's background in the cut corners, as the
                // form would show there. An unmasked button has an empty region, and clipping to
                // that would draw nothing.
                if (!b->mask().isEmpty()) sp.setClipRegion(b->mask().translated(at));
                sp.drawImage(at, img);
                sp.restore();
                // The mouse button is released while the pressed widget still exists; only then is
                // it deleted, so that the next cell starts on an empty stage.
                pointerAway();
                delete b;
            }
        }
        // The painter has to let go of the sheet before the image is saved and copied from.
        sp.end();
        // Each style shows at least three different looks of its five.
        for (int r = 0; r < rows.size(); ++r) {
            QSet<qint64> distinct;
            QList<QImage> seen;
            for (int l = 0; l < looks.size(); ++l) {
                // The cells were added row by row, so row 2, column 1 is entry 2 * 5 + 1 = 11.
                // Images are compared by content, and only new ones are counted.
                const QImage& img = cells[r * looks.size() + l];
                bool same = false;
                for (const QImage& s : seen) same = same || s == img;
                if (!same) seen.append(img);
            }
            // Rows 10 and 11 are excused from the count; the others must show at least three
            // different images.
            QVERIFY2(seen.size() >= 3 || rows[r].label == "10" || rows[r].label == "11",
                     qPrintable(rows[r].label));
        }
        const QString out = qEnvironmentVariable("TIRVEX_BUTTON_SHEET");
        if (!out.isEmpty()) {
            QVERIFY(sheet.save(out));
            // The left ends of the main style's five looks, enlarged six times.
            const int zx = 40, zy = 36, zoomBy = 6;
            // Takes 40 by 36 pixels from row 2, which is style 3, starting two pixels outside the
            // button so that its outline and corners are in view. Each piece becomes 240 by 216,
            // and the five make a strip 1200 wide.
            QImage zoom(looks.size() * zx * zoomBy, zy * zoomBy, QImage::Format_RGB32);
            QPainter zp(&zoom);
            for (int l = 0; l < looks.size(); ++l)
                zp.drawImage(QRect(l * zx * zoomBy, 0, zx * zoomBy, zy * zoomBy),
                             sheet.copy(left + l * cellW - 2, top + 2 * cellH - 2, zx, zy));
            zp.end();
            // replace() changes the string it is called on, so it works on a copy and the sheet's
            // own name stays intact.
            QVERIFY(zoom.save(QString(out).replace(".png", "-zoom.png")));
        }
    }
};

// Supplies main() with a QApplication, which the widgets need. The generated .moc is included
// after it because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestOwnerButtonPaint)
#include "test_ownerbutton_paint.moc"
