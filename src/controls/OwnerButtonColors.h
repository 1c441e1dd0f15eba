#pragma once

#include <QColor>
#include <QtGlobal>
#include <functional>

namespace tirvex {

// Colours are kept as the stored form values are written: &H00BBGGRR (red in the low byte).
// A value with the high bit set (&H800000nn) refers to system colour nn.
using OleColor = quint32;

constexpr OleColor kSystemColorFlag = 0x80000000u;
constexpr OleColor systemColor(int index) { return kSystemColorFlag | OleColor(index); }

constexpr int oleRed(OleColor c) { return int(c & 0xFF); }
constexpr int oleGreen(OleColor c) { return int((c >> 8) & 0xFF); }
constexpr int oleBlue(OleColor c) { return int((c >> 16) & 0xFF); }
constexpr OleColor oleRgb(int r, int g, int b) { return OleColor(r) | (OleColor(g) << 8) | (OleColor(b) << 16); }
constexpr QRgb toQRgb(OleColor c) { return 0xFF000000u | (QRgb(oleRed(c)) << 16) | (QRgb(oleGreen(c)) << 8) | QRgb(oleBlue(c)); }
inline QColor toQColor(OleColor c) { return QColor(oleRed(c), oleGreen(c), oleBlue(c)); }
inline OleColor fromQColor(const QColor& c) { return oleRgb(c.red(), c.green(), c.blue()); }
constexpr OleColor fromQRgb(QRgb c) { return oleRgb(qRed(c), qGreen(c), qBlue(c)); }

// System colour indices used by the button.
enum SystemColorIndex : int {
    COLOR_HIGHLIGHT = 13,
    COLOR_BTNFACE = 15,
    COLOR_BTNSHADOW = 16,
    COLOR_BTNTEXT = 18,
    COLOR_BTNHIGHLIGHT = 20,
    COLOR_3DDKSHADOW = 21,
    COLOR_3DLIGHT = 22,
};

// A lighter (offset > 0) or darker colour; with proportionalBlue the blue channel moves by
// blue * offset / 192. softBevel halves the offset first.
OleColor ShiftColor(OleColor colour, int offset, bool proportionalBlue = false, bool softBevel = false);

// Each channel c becomes base + (255 - base) * c / 255.
OleColor BlendWithWhite(OleColor colour, int base);

// Plain RGB passes through; a system colour reference becomes the application palette's colour
// of that index; anything else becomes black.
OleColor TranslateColor(OleColor colour);

enum class OwnerColorScheme : int { SystemColors = 1, CustomColors = 2, FixedGrey = 3, ContainerColors = 4 };

struct ButtonColors {
    OleColor FaceColor = 0;
    OleColor LightColor = 0;
    OleColor HighlightColor = 0;
    OleColor ShadowColor = 0;
    OleColor DarkShadowColor = 0;
    OleColor TextColor = 0;
    OleColor HoverTextColor = 0;
    OleColor HoverFrameColor = 0;
    OleColor HoverFillColor = 0;
    OleColor MaskRgb = 0;
    OleColor ToneColor = 0;
    bool operator==(const ButtonColors&) const = default;
};

struct ColorInputs {
    int colorScheme = 1;
    int buttonType = 2;
    bool softBevel = false;
    OleColor backColor = systemColor(COLOR_BTNFACE);
    OleColor foreColor = systemColor(COLOR_BTNTEXT);
    OleColor foreOver = systemColor(COLOR_BTNTEXT);
    OleColor maskColor = 0x00C0C0C0;
    OleColor containerBack = 0x00FFFFFF;  // container's surface colours (scheme 4)
    OleColor containerText = 0x00000000;
};

// The derived colours. A scheme outside 1..4 keeps the scheme-dependent colours of `previous`.
ButtonColors SetButtonColors(const ColorInputs& in, const ButtonColors& previous = {},
                             const std::function<OleColor(OleColor)>& translate = TranslateColor);

}  // namespace tirvex
