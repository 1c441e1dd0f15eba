// The button's derived colours, layout figures, access keys and picture blending, as tables.
#include <QApplication>
#include <QPalette>
#include <QTest>
#include <QtMath>

#include "controls/OwnerButtonCanvas.h"
#include "controls/OwnerButtonColors.h"
#include "controls/OwnerButtonLayout.h"

using namespace tirvex;

// Checks the helpers behind the button on plain values: colours go in as numbers, layouts as sizes
// and pictures as small images, and the results are compared with fixed figures or with another
// helper's result. A test with a _data twin runs once per row, fetching the columns its twin
// declared, so names and types must match on both sides. The other tests fill one input structure
// and may alter it between checks, so their lines depend on order. The class keeps no state.
// Helper colours hold blue in the highest of three bytes and red in the lowest, while picture
// pixels are QRgb.
Q_DECLARE_METATYPE(tirvex::PixelBox)

class TestOwnerButtonColors : public QObject {
    Q_OBJECT
private slots:
    // The offset is added to each channel and the result is held within 0..255. 0x0080FFFF is blue
    // 128, green 255 and red 255, so +31 takes blue to 159 (9F) and leaves the other two at their
    // ceiling.
    void shiftColor_data() {
        QTest::addColumn<quint32>("colour");
        QTest::addColumn<int>("offset");
        QTest::addColumn<bool>("proportionalBlue");
        QTest::addColumn<bool>("softBevel");
        QTest::addColumn<quint32>("expected");
        QTest::newRow("white +47 stays white") << 0x00FFFFFFu << 47 << false << false << 0x00FFFFFFu;
        QTest::newRow("black -64 stays black") << 0x00000000u << -64 << false << false << 0x00000000u;
        QTest::newRow("grey by 0 unchanged") << 0x00808080u << 0 << false << false << 0x00808080u;
        // Soft bevel halves the offset and drops the fraction toward zero, so -1 becomes 0.
        // Rounding down would keep it at -1 and turn the grey into 7F7F7F.
        QTest::newRow("soft -1 halves to 0") << 0x00808080u << -1 << false << true << 0x00808080u;
        QTest::newRow("soft +31 becomes +15") << 0x00808080u << 31 << false << true << 0x008F8F8Fu;
        QTest::newRow("soft -64 becomes -32") << 0x00808080u << -64 << false << true << 0x00606060u;
        QTest::newRow("pale yellow +31") << 0x0080FFFFu << 31 << false << false << 0x009FFFFFu;
        QTest::newRow("pale yellow +47") << 0x0080FFFFu << 47 << false << false << 0x00AFFFFFu;
        QTest::newRow("pale yellow -64") << 0x0080FFFFu << -64 << false << false << 0x0040BFBFu;
        // Blue would reach 128 - 192 and stops at 0, while green and red end at 255 - 192 = 63
        // (3F). The channels clamp separately, so a strong shift can change the hue as well as the
        // brightness.
        QTest::newRow("pale yellow -192") << 0x0080FFFFu << -192 << false << false << 0x00003F3Fu;
        QTest::newRow("pale yellow -128") << 0x0080FFFFu << -128 << false << false << 0x00007F7Fu;
        // With proportional blue the rows fit a blue step of blue * offset / 192. Here that is 128
        // * 48 / 192 = 32, so blue goes from 128 to 160 (A0). Green and red still take the full
        // offset.
        QTest::newRow("pale yellow +48 proportional") << 0x0080FFFFu << 48 << true << false << 0x00A0FFFFu;
        QTest::newRow("pale yellow +48 flat") << 0x0080FFFFu << 48 << false << false << 0x00B0FFFFu;
        QTest::newRow("blue 0 never moves") << 0x0000FFFFu << 48 << true << false << 0x0000FFFFu;
        QTest::newRow("blue 128 +48 gives 160") << 0x00800000u << 48 << true << false << 0x00A03030u;
        // At blue 192 the proportional step equals the offset, so blue becomes 240 (F0). The other
        // channels go from 10 to 58 (3A).
        QTest::newRow("blue 192 moves fully") << 0x00C00A0Au << 48 << true << false << 0x00F03A3Au;
        // 100 * -25 / 192 is about -13.02. Dropping the fraction leaves 87 (57), where rounding
        // down would leave 86.
        QTest::newRow("proportional truncates toward zero") << 0x00640000u << -25 << true << false << 0x00570000u;
        QTest::newRow("channels clamp at 255") << 0x00F0F0F0u << 31 << false << false << 0x00FFFFFFu;
        // Red is the one channel that stays above zero: 48 - 40 = 8. Green 32 and blue 16 stop at
        // 0 instead of borrowing from the neighbouring byte.
        QTest::newRow("channels clamp at 0") << 0x00102030u << -40 << false << false << 0x00000008u;
    }
    void shiftColor() {
        QFETCH(quint32, colour);
        QFETCH(int, offset);
        QFETCH(bool, proportionalBlue);
        QFETCH(bool, softBevel);
        QFETCH(quint32, expected);
        QCOMPARE(ShiftColor(colour, offset, proportionalBlue, softBevel), expected);
    }

    // Moves each channel into the range base..255. The rows fit base + channel * (255 - base) /
    // 255 with the fraction dropped, so black becomes the base itself and white stays white.
    void blendWithWhite_data() {
        QTest::addColumn<quint32>("colour");
        QTest::addColumn<int>("base");
        QTest::addColumn<quint32>("expected");
        QTest::newRow("black at 176") << 0x00000000u << 176 << 0x00B0B0B0u;
        QTest::newRow("white at 128") << 0x00FFFFFFu << 128 << 0x00FFFFFFu;
        // Blue is 176 + 128 * 79 / 255 = 176 + 39 = 215 (D7), and the empty channels land on 176
        // (B0). With base 128 the same blue gives 128 + 63 = 191 (BF).
        QTest::newRow("navy at 176") << 0x00800000u << 176 << 0x00D7B0B0u;
        QTest::newRow("navy at 128") << 0x00800000u << 128 << 0x00BF8080u;
    }
    void blendWithWhite() {
        QFETCH(quint32, colour);
        QFETCH(int, base);
        QFETCH(quint32, expected);
        QCOMPARE(BlendWithWhite(colour, base), expected);
    }

    // A plain colour passes through, a system colour is looked up in the application palette, and
    // a value of neither kind comes back as black. The palette's Active group is the one that
    // counts, not the inactive or disabled one.
    void translateColor() {
        QCOMPARE(TranslateColor(0x0080FFFF), 0x0080FFFFu);
        QCOMPARE(TranslateColor(systemColor(COLOR_BTNFACE)),
                 fromQColor(QGuiApplication::palette().color(QPalette::Active, QPalette::Button)));
        QCOMPARE(TranslateColor(systemColor(COLOR_HIGHLIGHT)),
                 fromQColor(QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight)));
        QCOMPARE(TranslateColor(systemColor(25)), 0u);   // no such system colour
        QCOMPARE(TranslateColor(systemColor(200)), 0u);
        QCOMPARE(TranslateColor(0x81000005u), 0u);       // neither RGB nor a system colour
    }

    // The colours of the forms' common face under the custom scheme.
    void customSchemeOfThePaleYellowFace() {
        // Scheme 2 derives the bevel from backColor with fixed offsets: +31 light, +47 highlight,
        // -64 shadow, -192 dark shadow and -128 hover frame. The text colours are used as given.
        // Fields left unset keep their defaults, which is where the grey mask comes from.
        ColorInputs in;
        in.colorScheme = 2;
        in.buttonType = 3;
        in.backColor = 0x0080FFFF;
        in.foreColor = 0x00000000;
        in.foreOver = 0x000000FF;
        const ButtonColors c = SetButtonColors(in);
        QCOMPARE(c.FaceColor, 0x0080FFFFu);
        QCOMPARE(c.LightColor, 0x009FFFFFu);
        QCOMPARE(c.HighlightColor, 0x00AFFFFFu);
        QCOMPARE(c.ShadowColor, 0x0040BFBFu);
        QCOMPARE(c.DarkShadowColor, 0x00003F3Fu);
        QCOMPARE(c.HoverFrameColor, 0x00007F7Fu);
        QCOMPARE(c.HoverFillColor, 0x0080FFFFu);
        QCOMPARE(c.TextColor, 0x00000000u);
        QCOMPARE(c.HoverTextColor, 0x000000FFu);
        QCOMPARE(c.MaskRgb, 0x00C0C0C0u);
        // The tone is a shift of +48, with proportional blue for button type 3: blue 128 gains 32
        // and becomes 160 (A0).
        QCOMPARE(c.ToneColor, 0x00A0FFFFu);

        // Without blue in the face the proportional step is 0, and green and red are already at
        // 255, so the tone equals the face.
        in.backColor = 0x0000FFFF;  // hovered: the face comes from BackOver
        QCOMPARE(SetButtonColors(in).ToneColor, 0x0000FFFFu);
        // The face with blue 128 has to be put back for this check. The full +48 then takes blue
        // to 176 (B0), where type 3 gave 160.
        in.buttonType = 7;
        in.backColor = 0x0080FFFF;
        QCOMPARE(SetButtonColors(in).ToneColor, 0x00B0FFFFu);  // flat blue outside style 3
    }

    void softBevelHalvesTheSchemeShifts() {
        ColorInputs in;
        in.colorScheme = 2;
        in.softBevel = true;
        in.backColor = 0x00808080;
        const ButtonColors c = SetButtonColors(in);
        QCOMPARE(c.LightColor, 0x008F8F8Fu);       // +31 -> +15
        QCOMPARE(c.HighlightColor, 0x00979797u);   // +47 -> +23
        QCOMPARE(c.ShadowColor, 0x00606060u);      // -64 -> -32
        QCOMPARE(c.DarkShadowColor, 0x00202020u);  // -192 -> -96
        // buttonType keeps its default here, which does not get proportional blue: blue moves the
        // full 24 to 152 (98), where a proportional step would add 16.
        QCOMPARE(c.ToneColor, 0x00989898u);        // +48 -> +24
    }

    // Scheme 3 starts from a constant C0C0C0. Light and both shadows match the offsets of scheme 2
    // (192 + 31 = 223, DF; 192 - 192 = 0), but the highlight is full white where +47 would give
    // EF.
    void fixedGreyIgnoresBackColor() {
        ColorInputs in;
        in.colorScheme = 3;
        in.buttonType = 3;
        in.backColor = 0x0000FFFF;
        const ButtonColors c = SetButtonColors(in);
        QCOMPARE(c.FaceColor, 0x00C0C0C0u);
        QCOMPARE(c.LightColor, 0x00DFDFDFu);
        QCOMPARE(c.HighlightColor, 0x00FFFFFFu);
        QCOMPARE(c.ShadowColor, 0x00808080u);
        QCOMPARE(c.DarkShadowColor, 0x00000000u);
        QCOMPARE(c.TextColor, 0x00000000u);
        QCOMPARE(c.HoverTextColor, 0x00000000u);
        QCOMPARE(c.HoverFrameColor, 0x00800000u);
        QCOMPARE(c.HoverFillColor, 0x00D1ADADu);
        // Blue 192 takes the whole +48 even under type 3, so the tone is an even grey of 240 (F0).
        QCOMPARE(c.ToneColor, 0x00F0F0F0u);
    }

    void systemSchemeReadsTheSystemColours() {
        // Replaces the system colour lookup, so the expected figures do not depend on the
        // machine's palette. The low byte selects the entry and other values come back unchanged.
        // A plain colour whose low byte equals a listed index would be taken for that entry, so
        // choose inputs with care.
        auto fake = [](OleColor c) -> OleColor {
            switch (c & 0xFF) {
            case COLOR_BTNFACE: return 0x00D8E9EC;
            case COLOR_3DLIGHT: return 0x00E3E3E3;
            case COLOR_BTNHIGHLIGHT: return 0x00FFFFFF;
            case COLOR_BTNSHADOW: return 0x0099A8AC;
            case COLOR_3DDKSHADOW: return 0x00716F64;
            case COLOR_BTNTEXT: return 0x00000001;
            case COLOR_HIGHLIGHT: return 0x00C56A31;
            default: return c;
            }
        };
        ColorInputs in;
        in.colorScheme = 1;
        in.backColor = 0x0000FFFF;  // ignored
        const ButtonColors c = SetButtonColors(in, {}, fake);
        QCOMPARE(c.FaceColor, 0x00D8E9ECu);
        QCOMPARE(c.LightColor, 0x00E3E3E3u);
        QCOMPARE(c.HighlightColor, 0x00FFFFFFu);
        QCOMPARE(c.ShadowColor, 0x0099A8ACu);
        QCOMPARE(c.DarkShadowColor, 0x00716F64u);
        QCOMPARE(c.TextColor, 0x00000001u);
        QCOMPARE(c.HoverTextColor, 0x00000001u);
        QCOMPARE(c.HoverFrameColor, 0x00C56A31u);
        // The expected value goes through BlendWithWhite itself, so this line fixes the source
        // colour and the base of 176 and leaves the arithmetic to that function's own rows.
        QCOMPARE(c.HoverFillColor, BlendWithWhite(0x00C56A31, 176));
    }

    // Scheme 4 takes the face from the container's background and both text colours from the
    // container's text, then shifts the face as scheme 2 does. The hover frame is not a shift of
    // the face but the system highlight.
    void containerSchemeReadsTheContainer() {
        ColorInputs in;
        in.colorScheme = 4;
        in.containerBack = 0x00D08C5F;
        in.containerText = 0x00FFFFFF;
        in.foreColor = 0x000000FF;  // ignored
        const ButtonColors c = SetButtonColors(in);
        QCOMPARE(c.FaceColor, 0x00D08C5Fu);
        QCOMPARE(c.LightColor, ShiftColor(0x00D08C5F, 31));
        QCOMPARE(c.ShadowColor, ShiftColor(0x00D08C5F, -64));
        QCOMPARE(c.TextColor, 0x00FFFFFFu);
        QCOMPARE(c.HoverTextColor, 0x00FFFFFFu);
        QCOMPARE(c.HoverFrameColor, TranslateColor(systemColor(COLOR_HIGHLIGHT)));
    }

    void maskColourMayBeASystemColour() {
        ColorInputs in;
        in.colorScheme = 2;
        in.backColor = 0x0080FFFF;
        // The mask colour is translated like the others, so MaskRgb ends up as a plain colour that
        // pixels can be compared with.
        in.maskColor = systemColor(COLOR_BTNFACE);
        QCOMPARE(SetButtonColors(in).MaskRgb, TranslateColor(systemColor(COLOR_BTNFACE)));
    }

    // Layout with a caption that measures 40 by 13 pixels whatever the box.
    void calcLayout_data() {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("pw");
        QTest::addColumn<int>("ph");
        QTest::addColumn<QString>("caption");
        // The metatype declaration near the top lets a PixelBox be stored in a column and fetched
        // again. Its fields run left, top, right, bottom, so {30, 9, 70, 22} is 40 by 13.
        QTest::addColumn<PixelBox>("captionRect");
        QTest::addColumn<int>("pictureX");
        QTest::addColumn<int>("pictureY");
        // The figures fit text that starts at (1, 1), ends at (41, 14) and is then moved by (100 -
        // 41) / 2 = 29 and (30 - 14) / 2 = 8, which puts it at (30, 9).
        QTest::newRow("no picture, centred") << 100 << 30 << 0 << 0 << 0 << "Save" << PixelBox{30, 9, 70, 22} << -1 << -1;
        // The picture's width pushes the start to 17, so the text ends at 57 and moves by (100 -
        // 57) / 2 = 21 to 38. The picture stands 4 pixels before it, at 38 - 16 - 4 = 18, and is
        // centred vertically at (30 - 16) / 2 = 7.
        QTest::newRow("picture left") << 100 << 30 << 0 << 16 << 16 << "Save" << PixelBox{38, 9, 78, 22} << 18 << 7;
        // On this side the free width also loses the picture and its gap: (100 - 41 - 32 - 4) / 2
        // = 11. The text runs from 12 to 52 and the picture starts at 56.
        QTest::newRow("picture right") << 100 << 40 << 1 << 32 << 32 << "Save" << PixelBox{12, 14, 52, 27} << 56 << 4;
        // Vertically the gap is 2 pixels: the text starts at 22, so the picture starts at 22 - 16
        // - 2 = 4. In the next row the text ends at 17 and the picture starts at 19.
        QTest::newRow("picture top") << 100 << 40 << 2 << 16 << 16 << "Save" << PixelBox{30, 22, 70, 35} << 42 << 4;
        QTest::newRow("picture bottom") << 100 << 40 << 3 << 16 << 16 << "Save" << PixelBox{30, 4, 70, 17} << 42 << 19;
        QTest::newRow("picture behind") << 100 << 40 << 4 << 16 << 16 << "Save" << PixelBox{30, 14, 70, 27} << 42 << 12;
        // The caption box is still worked out as for a picture on the left, but spaces alone do
        // not push the picture aside: it goes to (100 - 16) / 2 = 42.
        QTest::newRow("blank caption centres the picture") << 100 << 40 << 0 << 16 << 16 << "   " << PixelBox{38, 14, 78, 27} << 42 << 12;
        // (20 - 41) / 2 is -10.5 and becomes -10, so the text starts at 1 - 10 = -9 and overhangs
        // both edges. Rounding down would start it at -10.
        QTest::newRow("too wide: halves truncate toward zero") << 20 << 30 << 0 << 0 << 0 << "Save" << PixelBox{-9, 9, 31, 22} << -1 << -1;
        QTest::newRow("odd sizes") << 101 << 31 << 0 << 0 << 0 << "Save" << PixelBox{31, 9, 71, 22} << -1 << -1;
    }
    void calcLayout() {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(int, position);
        QFETCH(int, pw);
        QFETCH(int, ph);
        QFETCH(QString, caption);
        QFETCH(PixelBox, captionRect);
        QFETCH(int, pictureX);
        QFETCH(int, pictureY);
        LayoutInput in;
        in.w = w;
        in.h = h;
        in.pw = pw;
        in.ph = ph;
        in.picturePosition = position;
        // Without a picture to place, the position must come back as it was passed in, which is
        // why the rows with no picture expect -1.
        in.placePicture = pw > 0;
        in.caption = caption;
        in.pictureX = -1;
        in.pictureY = -1;
        // The measurer ignores its box, so the results depend on the layout arithmetic and not on
        // any font.
        in.measure = [](const PixelBox&) { return QSize(40, 13); };
        const LayoutResult r = CalcLayout(in);
        QCOMPARE(r.captionRect, captionRect);
        QCOMPARE(r.pressedCaptionRect, captionRect.moved(1, 1));
        QCOMPARE(r.pictureX, pictureX);
        QCOMPARE(r.pictureY, pictureY);
    }

    void calcLayoutMeasuresInsideThePictureBox() {
        QList<PixelBox> boxes;
        LayoutInput in;
        in.w = 100;
        in.h = 40;
        in.pw = 16;
        in.ph = 20;
        in.caption = "x";
        // Records the box offered for each measurement. The list is captured by reference and must
        // outlive the calls that use this function.
        in.measure = [&boxes](const PixelBox& b) { boxes.append(b); return QSize(10, 10); };
        for (int position = 0; position <= 4; ++position) {
            in.picturePosition = position;
            CalcLayout(in);
        }
        // Five layouts give five entries, so the caption is measured once per layout.
        QCOMPARE(boxes.size(), 5);
        // The inner area is 1..98 by 1..38, and the picture's 16 by 20 is taken off the side it
        // stands on: left 1 + 16 = 17, right 98 - 16 = 82, top 1 + 20 = 21, bottom 38 - 20 = 18.
        // Position 4 puts the picture behind the text and takes nothing.
        QCOMPARE(boxes[0], (PixelBox{17, 1, 98, 38}));
        QCOMPARE(boxes[1], (PixelBox{1, 1, 82, 38}));
        QCOMPARE(boxes[2], (PixelBox{1, 21, 98, 38}));
        QCOMPARE(boxes[3], (PixelBox{1, 1, 98, 18}));
        QCOMPARE(boxes[4], (PixelBox{1, 1, 98, 38}));
    }

    // A 32-pixel picture on the right moves the caption 18 pixels left of where it sits alone.
    void pictureOnTheRightShiftsTheCaption() {
        LayoutInput in;
        in.w = 120;
        in.h = 40;
        in.caption = "Print";
        in.measure = [](const PixelBox&) { return QSize(30, 13); };
        // The text ends at 31 before centring and moves by (120 - 31) / 2 = 44, so it starts at
        // 45. Both later differences are taken from this value.
        const LayoutResult alone = CalcLayout(in);
        in.picturePosition = 1;
        // Without a picture the right-hand position still keeps its 4 pixels aside.
        QCOMPARE(alone.captionRect.left - CalcLayout(in).captionRect.left, 2);
        in.pw = in.ph = 32;
        in.placePicture = true;
        // (120 - 31 - 32 - 4) / 2 = 26 starts the text at 27, which is 18 less than 45. With no
        // picture but the same position it was (120 - 31 - 4) / 2 = 42, a start of 43.
        const LayoutResult withPicture = CalcLayout(in);
        QCOMPARE(alone.captionRect.left - withPicture.captionRect.left, 18);
        QCOMPARE(withPicture.pictureX, withPicture.captionRect.right + 4);
    }

    // The key is the character after a single ampersand, in lower case. A doubled ampersand is
    // skipped as a pair and does not end the search.
    void accessKey_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("key");
        QTest::newRow("none") << "Save" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("lone ampersand") << "&" << "";
        QTest::newRow("first letter") << "&Save" << "s";
        QTest::newRow("inner letter") << "Sa&ve" << "v";
        QTest::newRow("ampersand last") << "Save&" << "";
        QTest::newRow("only a doubled pair") << "A&&B" << "";
        QTest::newRow("pair then a prefix") << "A&&B &Cut" << "c";
        // Reading from the left, the first two ampersands make the pair and the third is the
        // prefix of B.
        QTest::newRow("pair then a prefix at once") << "A&&&B" << "b";
        QTest::newRow("two doubled pairs") << "A&&B&&C" << "";
        QTest::newRow("just a pair") << "&&" << "";
        QTest::newRow("Arabic letter") << QString::fromUtf8("&حفظ") << QString::fromUtf8("ح");
    }
    void accessKey() {
        QFETCH(QString, caption);
        QFETCH(QString, key);
        const QChar k = AccessKeyOf(caption);
        // A null character means that there is no key. It is turned into an empty string so that
        // it can be compared with the text column.
        QCOMPARE(k.isNull() ? QString() : QString(k), key);
    }

    // "&&" shows one ampersand and takes its room; a prefix "&" takes none.
    void captionPrefixesTakeNoRoom_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shown");
        QTest::newRow("doubled pair") << "A&&B" << "A&B";
        QTest::newRow("prefix") << "&Save" << "Save";
        QTest::newRow("pair and prefix") << "A&&B &Cut" << "A&B Cut";
        QTest::newRow("trailing prefix") << "Save&" << "Save";
    }
    void captionPrefixesTakeNoRoom() {
        QFETCH(QString, caption);
        QFETCH(QString, shown);
        // The expected size is measured with this same font object, so the test also holds where
        // Tahoma is missing and another font is substituted.
        QFont font(QStringLiteral("Tahoma"));
        font.setPointSizeF(8.25);
        CaptionText text;
        text.setFont(font);
        text.setText(caption);
        const QSize size = text.layout(500);
        // One pixel of leeway absorbs rounding between the text layout and the font metrics.
        QVERIFY2(qAbs(size.width() - qCeil(QFontMetricsF(font).horizontalAdvance(shown))) <= 1,
                 qPrintable(QString::number(size.width())));
        QCOMPARE(size.height(), QFontMetrics(font).height());
    }

    // The rows fit weights of 0.3, 0.59 and 0.11 with two roundings to even, red first and then
    // the sum. For white, 76.5 becomes 76, and 76 + 150.45 + 28.05 = 254.5 becomes 254, so white
    // does not stay at 255.
    void grey_data() {
        QTest::addColumn<int>("r");
        QTest::addColumn<int>("g");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("grey");
        QTest::newRow("white") << 255 << 255 << 255 << 254;
        QTest::newRow("black") << 0 << 0 << 0 << 0;
        // Red gives 4.5, rounded to 4; then 4 + 8.85 + 1.65 = 14.5 is rounded to 14.
        QTest::newRow("halves to even") << 15 << 15 << 15 << 14;
        QTest::newRow("colour") << 100 << 150 << 200 << 140;
        QTest::newRow("brown") << 128 << 64 << 32 << 79;
    }
    void grey() {
        QFETCH(int, r);
        QFETCH(int, g);
        QFETCH(int, b);
        QFETCH(int, grey);
        QCOMPARE(GreyOf(r, g, b), grey);
    }

    void blit_data() {
        QTest::addColumn<bool>("useMask");
        // -1 means that the picture keeps its own colours. The 64-bit column keeps that value
        // apart from every 32-bit colour.
        QTest::addColumn<qint64>("colour");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("greyOn");
        QTest::addColumn<bool>("fade");
        // Expected results for the three source pixels: silver (the mask), dark red, light blue.
        QTest::addColumn<QRgb>("onSilver");
        QTest::addColumn<QRgb>("onDark");
        QTest::addColumn<QRgb>("onLight");
        const QRgb bg = qRgb(10, 20, 30);
        QTest::newRow("plain") << true << qint64(-1) << false << false << false << bg << qRgb(128, 0, 0) << qRgb(200, 220, 255);
        QTest::newRow("mask off") << false << qint64(-1) << false << false << false << qRgb(192, 192, 192) << qRgb(128, 0, 0) << qRgb(200, 220, 255);
        QTest::newRow("silhouette") << true << qint64(0x0000FF00) << false << false << false << bg << qRgb(0, 255, 0) << qRgb(0, 255, 0);
        // Only the dark pixel is painted in the given colour; the light one lets the background
        // through.
        QTest::newRow("dark silhouette") << true << qint64(0x0000FF00) << true << false << false << bg << qRgb(0, 255, 0) << bg;
        QTest::newRow("grey") << true << qint64(-1) << false << true << false << bg << qRgb(38, 38, 38) << qRgb(218, 218, 218);
        // Fade mixes two parts of picture with one part of background and drops the fraction: red
        // is (2 * 128 + 10) / 3 = 88 and green (0 + 20) / 3 = 6. Masked pixels stay pure
        // background.
        QTest::newRow("fade") << true << qint64(-1) << false << false << true << bg
                              << qRgb((256 + 10) / 3, 20 / 3, 30 / 3) << qRgb((400 + 10) / 3, (440 + 20) / 3, (510 + 30) / 3);
    }
    void blit() {
        QFETCH(bool, useMask);
        QFETCH(qint64, colour);
        QFETCH(bool, dark);
        QFETCH(bool, greyOn);
        QFETCH(bool, fade);
        QFETCH(QRgb, onSilver);
        QFETCH(QRgb, onDark);
        QFETCH(QRgb, onLight);
        // 15 pixels wide: a row of 45 bytes, not a multiple of four.
        QImage picture(15, 3, QImage::Format_RGB32);
        // The colours repeat every three columns, so x % 3 gives the kind of pixel both here and
        // in the check after the blit.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 15; ++x)
                picture.setPixel(x, y, x % 3 == 0 ? qRgb(192, 192, 192) : x % 3 == 1 ? qRgb(128, 0, 0) : qRgb(200, 220, 255));
        QImage target(20, 6, QImage::Format_RGB32);
        target.fill(qRgb(10, 20, 30));
        BlitOptions o;
        o.useMask = useMask;
        o.colour = colour;
        o.silhouetteDark = dark;
        o.grey = greyOn;
        o.fade = fade;
        // Drawn at (2, 1), the picture covers columns 2 to 16 and rows 1 to 3. The three points
        // checked last lie just left of it, right of it and below it.
        TransparentBlit(target, 2, 1, picture, o);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 15; ++x) {
                const QRgb expected = x % 3 == 0 ? onSilver : x % 3 == 1 ? onDark : onLight;
                QVERIFY2(target.pixel(2 + x, 1 + y) == expected, qPrintable(QString("pixel %1,%2").arg(x).arg(y)));
            }
        }
        QCOMPARE(target.pixel(1, 1), qRgb(10, 20, 30));   // nothing outside the picture
        QCOMPARE(target.pixel(17, 1), qRgb(10, 20, 30));
        QCOMPARE(target.pixel(2, 4), qRgb(10, 20, 30));
    }

    // The oval's rows, as drawn and as cut out of the window, cover exactly its pixels.
    void ovalRowsMatchThePixelTest() {
        // One function gives a row's first and last column, the other tests single pixels. They
        // have to agree at every point, or the drawn oval and the window's shape would differ by
        // stray pixels along the edge.
        for (int w : {1, 2, 3, 7, 25, 100, 101, 300})
            for (int h : {1, 2, 5, 19, 33, 80})
                for (int inset : {0, 2})
                    for (int y = 0; y < h; ++y) {
                        int x0 = -1, x1 = -1;
                        const bool any = ellipseSpan(y, w, h, inset, x0, x1);
                        for (int x = 0; x < w; ++x) {
                            // Both ends of the span count as inside. For a row without a span, x0
                            // and x1 are not consulted.
                            const bool inside = any && x >= x0 && x <= x1;
                            QVERIFY2(inside == insideEllipse(x, y, w, h, inset),
                                     qPrintable(QString("%1x%2 inset %3 at %4,%5").arg(w).arg(h).arg(inset).arg(x).arg(y)));
                        }
                    }
    }

    void iconTransparencyTakesTheMaskColour() {
        QImage icon(4, 4, QImage::Format_ARGB32);
        icon.fill(Qt::transparent);
        icon.setPixel(1, 1, qRgba(255, 0, 0, 255));
        // Transparent pixels are filled with the mask colour and come out opaque, so the later
        // blit can leave them out by colour alone, without looking at alpha.
        const QImage prepared = PreparePicture(icon, 0x00C0C0C0);
        QCOMPARE(prepared.pixel(0, 0), qRgb(192, 192, 192));
        QCOMPARE(prepared.pixel(1, 1), qRgb(255, 0, 0));
        QImage target(4, 4, QImage::Format_RGB32);
        target.fill(qRgb(1, 2, 3));
        TransparentBlit(target, 0, 0, prepared, BlitOptions{});
        QCOMPARE(target.pixel(0, 0), qRgb(1, 2, 3));
        QCOMPARE(target.pixel(1, 1), qRgb(255, 0, 0));
    }
};

// Creates the application object that the palette and font checks need. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestOwnerButtonColors)
#include "test_ownerbutton_colors.moc"
