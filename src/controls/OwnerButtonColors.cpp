/*
 * Derives a button's full colour set from a scheme number and a few input colours. SetButtonColors
 * copies a previous set, fills the scheme-dependent colours from system colours, from shades of
 * one face colour or from fixed values, and then works out the mask and tone colours for every
 * scheme. Input colours pass through the translate function first, because the channel arithmetic
 * of ShiftColor and BlendWithWhite needs plain RGB and not a system colour reference. Nothing is
 * cached, so a palette change shows only after the set is derived again.
 */
#include "controls/OwnerButtonColors.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>

namespace tirvex {

// The channels move apart from each other, so one can stop at its limit while the others go on.
// Offset 48 turns 0x00C0C0C0 into 0x00F0F0F0, or into 0x00D8D8D8 with softBevel.
OleColor ShiftColor(OleColor colour, int offset, bool proportionalBlue, bool softBevel) {
    if (softBevel) offset /= 2;  // C++ division truncates toward zero, as wanted
    int r = oleRed(colour), g = oleGreen(colour), b = oleBlue(colour);
    r += offset;
    g += offset;
    // Multiplying before dividing keeps small steps: blue 96 with offset 48 moves by 24 to 120,
    // and blue 0 stays 0.
    b = proportionalBlue ? b + b * offset / 192 : b + offset;
    // The sign of the offset tells which limit can be crossed. Without the limits, oleRgb would
    // let a value such as 298 spill into the next channel.
    if (offset > 0) {
        r = std::min(r, 255);
        g = std::min(g, 255);
        b = std::min(b, 255);
    } else if (offset < 0) {
        r = std::max(r, 0);
        g = std::max(g, 0);
        b = std::max(b, 0);
    }
    return oleRgb(r, g, b);
}

// For a base within 0..255, base is the lowest value a channel can get: with 176, channel 0 gives
// 176, 128 gives 215 and 255 stays 255.
OleColor BlendWithWhite(OleColor colour, int base) {
    auto mix = [base](int c) { return std::min(255, base + (255 - base) * c / 255); };
    return oleRgb(mix(oleRed(colour)), mix(oleGreen(colour)), mix(oleBlue(colour)));
}

namespace {

// Which palette entry stands for each system colour index (-1: none).
struct PaletteEntry {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// Returns false and leaves entry untouched for an index without a case, such as 25 or 31.
bool paletteEntryFor(int index, PaletteEntry& entry) {
    using P = QPalette;
    switch (index) {
    case 0: entry = {P::Active, P::Button}; return true;             // scroll bar
    case 1: entry = {P::Active, P::Dark}; return true;               // desktop
    case 2: entry = {P::Active, P::Highlight}; return true;          // active caption
    case 3: entry = {P::Inactive, P::Mid}; return true;              // inactive caption
    case 4: entry = {P::Active, P::Window}; return true;             // menu
    case 5: entry = {P::Active, P::Base}; return true;               // window
    case 6: entry = {P::Active, P::Shadow}; return true;             // window frame
    case 7: entry = {P::Active, P::WindowText}; return true;         // menu text
    case 8: entry = {P::Active, P::Text}; return true;               // window text
    case 9: entry = {P::Active, P::HighlightedText}; return true;    // caption text
    case 10: entry = {P::Active, P::Button}; return true;            // active border
    case 11: entry = {P::Inactive, P::Button}; return true;          // inactive border
    case 12: entry = {P::Active, P::Dark}; return true;              // MDI workspace
    case 13: entry = {P::Active, P::Highlight}; return true;
    case 14: entry = {P::Active, P::HighlightedText}; return true;
    case 15: entry = {P::Active, P::Button}; return true;            // button face
    case 16: entry = {P::Active, P::Dark}; return true;              // button shadow
    case 17: entry = {P::Disabled, P::Text}; return true;            // grey text
    case 18: entry = {P::Active, P::ButtonText}; return true;
    case 19: entry = {P::Inactive, P::HighlightedText}; return true; // inactive caption text
    case 20: entry = {P::Active, P::Light}; return true;             // button highlight
    case 21: entry = {P::Active, P::Shadow}; return true;            // 3D dark shadow
    case 22: entry = {P::Active, P::Midlight}; return true;          // 3D light
    case 23: entry = {P::Active, P::ToolTipText}; return true;
    case 24: entry = {P::Active, P::ToolTipBase}; return true;
    case 26: entry = {P::Active, P::Link}; return true;              // hot-track
    case 27: entry = {P::Active, P::Highlight}; return true;         // gradient active caption
    case 28: entry = {P::Inactive, P::Mid}; return true;             // gradient inactive caption
    case 29: entry = {P::Active, P::Highlight}; return true;         // menu highlight
    case 30: entry = {P::Active, P::Window}; return true;            // menu bar
    default: return false;
    }
}

}  // namespace

OleColor TranslateColor(OleColor colour) {
    if (!(colour & kSystemColorFlag)) return colour & 0x00FFFFFFu;
    // Only the flag and an index in the low byte may be set: 0x80000012 is index 18, while
    // 0x80010012 gives black.
    if ((colour & 0x7FFFFF00u) != 0) return 0;
    PaletteEntry entry{};
    if (!paletteEntryFor(int(colour & 0xFF), entry)) return 0;
    // This is the application-wide palette, so a palette set on one widget has no effect here.
    return fromQColor(QGuiApplication::palette().color(entry.group, entry.role));
}

ButtonColors SetButtonColors(const ColorInputs& in, const ButtonColors& previous,
                             const std::function<OleColor(OleColor)>& translate) {
    ButtonColors c = previous;
    auto s = [&in](OleColor colour, int offset) { return ShiftColor(colour, offset, false, in.softBevel); };
    // The custom and container schemes shade every part from one face colour.
    auto shadeFrom = [&](OleColor face) {
        // With face 0x00C0C0C0 and no soft bevel this gives light 0x00DFDFDF, highlight
        // 0x00EFEFEF, shadow 0x00808080 and dark shadow 0x00000000.
        c.FaceColor = face;
        c.LightColor = s(face, 31);
        c.HighlightColor = s(face, 47);
        c.ShadowColor = s(face, -64);
        c.DarkShadowColor = s(face, -192);
    };
    switch (in.colorScheme) {
    case 1:
        c.FaceColor = translate(systemColor(COLOR_BTNFACE));
        c.LightColor = translate(systemColor(COLOR_3DLIGHT));
        c.HighlightColor = translate(systemColor(COLOR_BTNHIGHLIGHT));
        c.ShadowColor = translate(systemColor(COLOR_BTNSHADOW));
        c.DarkShadowColor = translate(systemColor(COLOR_3DDKSHADOW));
        c.TextColor = translate(systemColor(COLOR_BTNTEXT));
        c.HoverTextColor = c.TextColor;
        c.HoverFrameColor = translate(systemColor(COLOR_HIGHLIGHT));
        // Blended from the frame colour, which therefore has to be set first.
        c.HoverFillColor = BlendWithWhite(c.HoverFrameColor, 176);
        break;
    case 2:
        shadeFrom(translate(in.backColor));
        c.TextColor = translate(in.foreColor);
        c.HoverTextColor = translate(in.foreOver);
        c.HoverFrameColor = s(c.FaceColor, -128);
        c.HoverFillColor = c.FaceColor;
        break;
    case 3:
        // Fixed values ignore the palette and the input colours; only the mask and tone below
        // still depend on the inputs.
        c.FaceColor = 0x00C0C0C0;
        c.LightColor = 0x00DFDFDF;
        c.HighlightColor = 0x00FFFFFF;
        c.ShadowColor = 0x00808080;
        c.DarkShadowColor = 0x00000000;
        c.TextColor = 0x00000000;
        c.HoverTextColor = 0x00000000;
        c.HoverFrameColor = 0x00800000;
        c.HoverFillColor = 0x00D1ADAD;
        break;
    case 4:
        shadeFrom(translate(in.containerBack));
        c.TextColor = translate(in.containerText);
        c.HoverTextColor = c.TextColor;
        c.HoverFrameColor = translate(systemColor(COLOR_HIGHLIGHT));
        c.HoverFillColor = BlendWithWhite(c.HoverFrameColor, 176);
        break;
    default:
        break;
    }
    c.MaskRgb = translate(in.maskColor);
    // Comes after the switch because it follows whichever face colour was chosen or kept. For
    // button type 3 the blue channel moves in proportion.
    c.ToneColor = ShiftColor(c.FaceColor, 48, in.buttonType == 3, in.softBevel);
    return c;
}

}  // namespace tirvex
