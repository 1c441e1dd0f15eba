// The owner-drawn button's painting: its faces for each state and style, its caption and focus,
// and its pictures. Its properties, layout and events are in OwnerButton.cpp.
#include "controls/OwnerButton.h"

#include <QPainter>
#include <cmath>

#include "controls/OwnerButtonCanvas.h"

namespace tirvex {

// ---- Painting ------------------------------------------------------------------------------

void OwnerButton::DrawButton(int state, bool force) {
    // A checked check box is drawn pressed whatever state the caller asks for. The state is
    // replaced before the comparison below, so lastState_ holds what was really drawn.
    if (checkBoxBehaviour_ && value_) state = 2;
    // Only the state and the caption are compared, so a change of hover, focus, colours or size
    // reaches the image only when force is set.
    if (!force && state == lastState_ && caption_ == lastCaption_) return;
    const int w = width(), h = height();
    if (h == 0 || w == 0 || !redrawEnabled_) {
        // Nothing is drawn, and lastState_ and lastCaption_ keep describing the last face that
        // was. The flag records that a repaint is still owed.
        faceStale_ = true;
        return;
    }
    faceStale_ = false;
    // Must be set before the drawing starts, because drawCaptionEffect reads lastState_ to tell
    // the resting face from the pressed one.
    lastState_ = state;
    lastCaption_ = caption_;

    if (image_.size() != QSize(w, h)) image_ = QImage(w, h, QImage::Format_RGB32);
    image_.fill(Qt::black);

    // Custom colours show the hover back colour while the pointer is over.
    const bool swapped = isOver_ && colorScheme_ == 2;
    // The draw methods read colors_ directly, so the whole set is exchanged for this one paint and
    // put back at the end. An early return between the two would leave the hover colours in place.
    const ButtonColors restColors = colors_;
    if (swapped) colors_ = buttonColors(backOver_);
    // This fill is the ground on which the styles draw. Some of them add no fill of their own,
    // such as style 9 at rest, and let it show through.
    ButtonCanvas(image_).fill(0, 0, w, h, colors_.FaceColor);

    // Picture states are numbered differently from button states: 0 at rest, 1 pressed, 2
    // disabled. A disabled button ignores the state, and an enabled one with a state other than 0
    // or 2 keeps the bare face with no caption or picture.
    int pictureState = -1;
    if (!Enabled()) {
        drawDisabled();
        pictureState = 2;
    } else if (state == 0) {
        drawNormal();
        pictureState = 0;
    } else if (state == 2) {
        drawPressed();
        pictureState = 1;
    }
    if (pictureState >= 0) drawPicture(pictureState);

    if (swapped) colors_ = restColors;
    update();
}

void OwnerButton::drawText(QPainter& painter, const PixelBox& rect, OleColor colour) {
    // Only the top left corner of the rectangle is used; line breaks and centring come from the
    // last layout of the caption text.
    captionText_.draw(painter, rect.left, rect.top, toQColor(colour));
}

void OwnerButton::drawCaptionEffect(const PixelBox& rect, QPainter& painter) {
    // The shifted copies lie under the caption, so this runs before the caption itself is drawn.
    // Effect 1 puts the -40 copy one pixel down and right and the 40 copy up and left, effect 2
    // exchanges the two, and effect 3 draws only the first.
    if (specialEffect_ < 1 || specialEffect_ > 3) return;
    OleColor base = colors_.FaceColor;
    // The copies are derived from the colour of the ground under the caption, which is not the
    // plain face colour in these styles.
    if (buttonType_ == 3 || buttonType_ == 4 || buttonType_ == 14) base = colors_.ToneColor;
    else if (buttonType_ == 9 && isOver_ && lastState_ == 0 && colorScheme_ != 2) base = colors_.HoverFillColor;
    drawText(painter, rect.moved(1, 1), s(base, specialEffect_ == 2 ? 40 : -40));
    if (specialEffect_ == 1 || specialEffect_ == 2) drawText(painter, rect.moved(-1, -1), s(base, specialEffect_ == 2 ? -40 : 40));
}

void OwnerButton::drawCaption(int mode) {
    // Kept even for an empty caption, because drawPicture uses it to draw the caption again over a
    // picture that lies behind it.
    lastCaptionMode_ = mode;
    if (captionText_.isEmpty()) return;
    const ButtonColors& c = colors_;
    const PixelBox& at = layout_.captionRect;
    const PixelBox& pressed = layout_.pressedCaptionRect;
    QPainter painter(&image_);
    switch (mode) {
    case 0:
        drawCaptionEffect(at, painter);
        drawText(painter, at, c.TextColor);
        break;
    case 1:
        drawCaptionEffect(at, painter);
        drawText(painter, at, c.HoverTextColor);
        break;
    case 2:
        drawCaptionEffect(pressed, painter);
        // In style 4 the pressed face is filled from the shadow colour, so the caption takes the
        // light colour there instead of the hover text colour.
        drawText(painter, pressed, buttonType_ == 4 ? c.LightColor : c.HoverTextColor);
        break;
    case 3:
        // The highlight copy, one pixel down and right, has to come first. The shadow text then
        // covers all but its edge, which gives the embossed look of a disabled caption.
        drawText(painter, pressed, c.HighlightColor);
        drawText(painter, at, c.ShadowColor);
        break;
    case 4:
        drawText(painter, at, c.ShadowColor);
        break;
    case 5:
        drawText(painter, at, p(c.ToneColor, -104));
        break;
    case 6:
        drawText(painter, pressed, c.HighlightColor);
        drawText(painter, at, c.FaceColor);
        break;
    case 7:
        drawText(painter, pressed, s(c.ShadowColor, -50));
        drawText(painter, at, c.HighlightColor);
        break;
    default:
        break;
    }
}

void OwnerButton::drawFocus() {
    // Needs both the setting and the focus. The rectangle goes straight onto the image, so the
    // callers draw it after the fills that would cover it.
    if (!showFocusRect_ || !hasFocus_) return;
    ButtonCanvas(image_).focusRect(focusRect_.left, focusRect_.top, focusRect_.right, focusRect_.bottom,
                                   colors_.TextColor);
}

namespace {

// The row offsets of the gradients: -(span / h) * i, the step in single precision, rounded to
// the nearest integer with halves to even.
int gradientOffset(int span, int h, int i) {
    // With span 25 and h 20 the step is 1.25: row 2 gives 2.5 and becomes -2, row 6 gives 7.5 and
    // becomes -8, and row 20 gives -25. A height of 0 cannot get here from DrawButton, which
    // returns before painting.
    const float step = float(double(span) / double(h));
    return -int(std::nearbyint(double(step) * double(i)));
}

}  // namespace

void OwnerButton::drawStyle3Rows(bool pressed) {
    ButtonCanvas cv(image_);
    const int w = width(), h = height();
    const OleColor base = pressed ? p(colors_.ToneColor, -32) : colors_.ToneColor;
    for (int i = 1; i <= h; ++i) {
        // Pressed, the walk starts at the bottom row h - 1 and ends at row 0, so the strongest
        // offset is at the top. At rest it starts at row 1, and row 0 is left to the frame the
        // callers draw afterwards.
        const int y = pressed ? h - i : i;
        cv.line(0, y, w, y, p(base, gradientOffset(25, h, i)));
    }
}

void OwnerButton::drawStyle14Rows() {
    ButtonCanvas cv(image_);
    const int w = width(), h = height();
    // With h 29 the step is 2, so row 10 has offset -20. Row 0 is left to drawStyle14Frame, which
    // both callers run later.
    for (int i = 1; i <= h; ++i) cv.line(0, i, w, i, s(colors_.HighlightColor, gradientOffset(58, h, i)));
}

// The light face and rim of style 4, at rest and disabled.
void OwnerButton::drawStyle4Raised(int captionMode) {
    ButtonCanvas cv(image_);
    const ButtonColors& c = colors_;
    const int w = width(), h = height();
    cv.fill(1, 1, w - 2, h - 2, c.LightColor);
    // The caption comes after the fill, which would erase it, and before the rim, which stays
    // whole even where a long caption reaches the edge. The mode is 0 or 1 at rest and 3 when
    // disabled; the rest of the drawing is the same.
    drawCaption(captionMode);
    cv.frame(0, 0, w, h, c.DarkShadowColor);
    cv.corners(c.DarkShadowColor);
    cv.line(1, 2, 2, 0, c.FaceColor);
    cv.line(3, 2, w - 3, 2, c.HighlightColor);
    cv.line(2, 2, 2, h - 3, c.HighlightColor);
    cv.dot(3, 3, c.HighlightColor);
    cv.line(w - 3, 1, w - 3, h - 3, c.FaceColor);
    cv.line(1, h - 3, w - 3, h - 3, c.FaceColor);
    cv.dot(w - 4, h - 4, c.FaceColor);
    cv.line(w - 2, 2, w - 2, h - 2, c.ShadowColor);
    cv.line(2, h - 2, w - 2, h - 2, c.ShadowColor);
    cv.dot(w - 3, h - 3, c.ShadowColor);
}

void OwnerButton::drawStyle14Frame() {
    ButtonCanvas cv(image_);
    const ButtonColors& c = colors_;
    const int w = width(), h = height();
    cv.frame(0, 0, w, h, s(c.ShadowColor, -50));
    cv.frame(1, 1, w - 2, h - 2, s(c.FaceColor, -9));
    cv.fill(2, 2, w - 4, 2, c.HighlightColor);
    // The left band starts at 4, just below the two rows of the top band, and ends at h - 2,
    // inside both frames.
    cv.fill(2, 4, 2, h - 6, c.HighlightColor);
}

// Style 5 marks the focus with a frame around the caption.
void OwnerButton::drawCaptionFocus() {
    if (!hasFocus_ || !showFocusRect_) return;
    const PixelBox& r = layout_.captionRect;
    // Leaves two pixels free at the sides and one above and below. The resting rectangle also fits
    // the pressed face, because drawPressed does not shift the caption of style 5.
    ButtonCanvas(image_).frame(r.left - 2, r.top - 1, r.width() + 4, r.height() + 2, 0x00CC9999);
}

void OwnerButton::drawNormal() {
    ButtonCanvas cv(image_);
    const ButtonColors& c = colors_;
    const int w = width(), h = height();
    // Mode 1 differs from mode 0 only in taking the hover text colour.
    const int cm = isOver_ ? 1 : 0;
    switch (buttonType_) {
    case 1:
        drawCaption(cm);
        cv.bevel(c.HighlightColor, c.ShadowColor, c.HighlightColor, c.ShadowColor, 1);
        cv.frame(0, 0, w, h, c.DarkShadowColor);
        drawFocus();
        break;
    case 2:
        // Only a default button of this style gets the dark outline and can show the focus
        // rectangle. Any other one shows neither, even while it has the focus.
        if (showFocusRect_ && displayAsDefault_) {
            drawCaption(cm);
            cv.bevel(c.HighlightColor, c.DarkShadowColor, c.LightColor, c.ShadowColor, 1);
            drawFocus();
            cv.frame(0, 0, w, h, c.DarkShadowColor);
        } else {
            drawCaption(cm);
            cv.bevel(c.HighlightColor, c.DarkShadowColor, c.LightColor, c.ShadowColor, 0);
        }
        break;
    case 3: {
        drawStyle3Rows(false);
        drawCaption(cm);
        cv.frame(0, 0, w, h, 0x00733C00);
        cv.corners(0x007B4D10);
        const OleColor T = c.ToneColor;
        // The hover rim and the focus rim have the same shape and differ only in these five
        // colours. The later lines overwrite parts of the frame drawn first, so their order
        // matters.
        auto rim = [&](OleColor frame, OleColor bottom, OleColor top1, OleColor top2, OleColor sides) {
            cv.frame(1, 2, w - 2, h - 4, frame);
            cv.line(2, h - 2, w - 2, h - 2, bottom);
            cv.line(2, 1, w - 2, 1, top1);
            cv.line(1, 2, w - 1, 2, top2);
            cv.line(2, 3, 2, h - 3, sides);
            cv.line(w - 3, 3, w - 3, h - 3, sides);
        };
        // Hover is tested first, so a focused button under the pointer shows the hover rim. The
        // constants have red in the low byte: 0x0031B2FF is red 255, green 178, blue 49, an
        // orange.
        if (isOver_) {
            rim(0x0031B2FF, 0x000096E7, 0x00CEF3FF, 0x008CDBFF, 0x006BCBFF);
        } else if (showFocusRect_ && (hasFocus_ || displayAsDefault_)) {
            rim(0x00E7AE8C, 0x00EF826B, 0x00FFE7CE, 0x00F7D7BD, 0x00F0D1B5);
        } else {
            // The plain rim is derived from the tone colour and so follows the colour scheme,
            // unlike the fixed colours of the two rims above.
            cv.line(2, h - 2, w - 2, h - 2, p(T, -48));
            cv.line(1, h - 3, w - 2, h - 3, p(T, -32));
            cv.line(w - 2, 2, w - 2, h - 2, p(T, -36));
            cv.line(w - 3, 3, w - 3, h - 3, p(T, -24));
            cv.line(2, 1, w - 2, 1, p(T, 16));
            cv.line(1, 2, w - 2, 2, p(T, 10));
            cv.line(1, 2, 1, h - 2, p(T, -5));
            cv.line(2, 3, 2, h - 3, p(T, -10));
        }
        break;
    }
    case 4:
        drawStyle4Raised(cm);
        break;
    case 5:
        cv.fill(1, 1, w - 1, h - 1, s(c.FaceColor, 12));
        drawCaption(cm);
        cv.frame(1, 1, w - 1, h - 1, c.HighlightColor);
        cv.frame(0, 0, w - 1, h - 1, s(c.ShadowColor, -26));
        cv.dot(1, h - 2, s(c.ShadowColor, 26));
        cv.dot(w - 2, 1, s(c.ShadowColor, 26));
        // Unlike drawFocus, this frames the measured caption and not focusRect_.
        drawCaptionFocus();
        break;
    case 6:
        drawCaption(cm);
        cv.bevel(s(c.LightColor, 8), c.ShadowColor, s(c.LightColor, 8), c.ShadowColor, 0);
        drawFocus();
        break;
    case 7:
    case 8:
    case 12:
        drawCaption(cm);
        // The three styles differ in their edge: 7 has it at all times, while 8 and 12 stay flat
        // until the pointer is over them.
        if (buttonType_ == 7 || (buttonType_ == 8 && isOver_)) cv.bevel(c.HighlightColor, c.ShadowColor, 0, 0, 0, true);
        if (buttonType_ == 12 && isOver_) cv.bevel(c.HighlightColor, c.DarkShadowColor, c.LightColor, c.ShadowColor, 0);
        drawFocus();
        break;
    case 9:
        // The fill has to come before the caption and the frame after it. Without the pointer this
        // style shows just the face, the caption and the focus.
        if (isOver_) cv.fill(1, 1, w, h, c.HoverFillColor);
        drawCaption(cm);
        if (isOver_) cv.frame(0, 0, w, h, c.HoverFrameColor);
        drawFocus();
        break;
    case 10:
        break;
    case 11:
        // Without a background image the face fill stays visible. The painter is a temporary that
        // ends with this statement, which matters because drawCaption opens its own and an image
        // takes only one active painter at a time.
        if (!backgroundImage_.isNull()) QPainter(&image_).drawImage(0, 0, backgroundImage_);
        drawCaption(cm);
        drawFocus();
        break;
    case 13:
        cv.ellipse(isOver_ ? c.ShadowColor : c.FaceColor, c.FaceColor);
        drawCaption(cm);
        break;
    case 14:
        if (isOver_) cv.fill(0, 0, w, h, c.LightColor);
        else drawStyle14Rows();
        if (displayAsDefault_) {
            QFont bold = font();
            bold.setBold(true);
            // A default button shows its caption in bold, so the layout is worked out with a bold
            // copy of the font just for this caption. The call after drawCaption returns to the
            // usual layout, from which drawPicture then takes the picture position.
            calcLayout(bold);
        }
        drawCaption(cm);
        if (displayAsDefault_) calcLayout();
        drawStyle14Frame();
        drawFocus();
        break;
    default:
        break;
    }
}

void OwnerButton::drawPressed() {
    ButtonCanvas cv(image_);
    // Not const, because style 4 changes ToneColor while it draws its caption.
    ButtonColors& c = colors_;
    const int w = width(), h = height();
    switch (buttonType_) {
    case 1:
        drawCaption(2);
        // Highlight and shadow have changed places compared with drawNormal, which turns the
        // raised edge into a sunken one.
        cv.bevel(c.ShadowColor, c.HighlightColor, c.ShadowColor, c.HighlightColor, 1);
        cv.frame(0, 0, w, h, c.DarkShadowColor);
        drawFocus();
        break;
    case 2:
        if (showFocusRect_ && displayAsDefault_) {
            drawCaption(2);
            cv.frame(0, 0, w, h, c.DarkShadowColor);
            cv.frame(1, 1, w - 2, h - 2, c.ShadowColor);
            drawFocus();
        } else {
            drawCaption(2);
            cv.bevel(c.DarkShadowColor, c.HighlightColor, c.ShadowColor, c.LightColor, 0);
        }
        break;
    case 3: {
        drawStyle3Rows(true);
        drawCaption(2);
        cv.frame(0, 0, w, h, 0x00733C00);
        cv.corners(0x007B4D10);
        const OleColor T = c.ToneColor;
        // The same base that drawStyle3Rows uses for the pressed rows, so the rim matches them;
        // the two offsets of -32 belong together. Hover and focus make no difference to this rim.
        const OleColor P = p(T, -32);
        cv.line(2, h - 2, w - 2, h - 2, p(P, 16));
        cv.line(1, h - 3, w - 2, h - 3, p(P, 10));
        cv.line(w - 2, 2, w - 2, h - 2, p(P, 5));
        cv.line(w - 3, 3, w - 3, h - 3, T);
        cv.line(2, 1, w - 2, 1, p(P, -32));
        cv.line(1, 2, w - 2, 2, p(P, -24));
        cv.line(1, 2, 1, h - 2, p(P, -32));
        cv.line(2, 2, 2, h - 2, p(P, -22));
        break;
    }
    case 4: {
        const OleColor S = c.ShadowColor;
        cv.fill(1, 1, w - 2, h - 2, s(S, -16));
        c.ToneColor = s(S, -16);  // the caption effect sits on the sunken face
        drawCaption(2);
        // Puts the tone back after the caption, derived from the face with 48, the offset
        // SetButtonColors uses as well. Without this the sunken colour would stay in colors_ for
        // later paints.
        c.ToneColor = s(c.FaceColor, 48);
        cv.frame(0, 0, w, h, c.DarkShadowColor);
        cv.frame(1, 1, w - 2, h - 2, s(S, -64));
        cv.frame(2, 2, w - 4, h - 4, s(S, -32));
        cv.dot(2, 2, s(S, -64));
        cv.dot(3, 3, s(S, -32));
        cv.corners(c.DarkShadowColor);
        cv.line(w - 3, 1, w - 3, h - 3, S);
        cv.line(1, h - 3, w - 2, h - 3, S);
        cv.dot(w - 4, h - 4, S);
        cv.line(w - 2, 3, w - 2, h - 2, s(S, -16));
        cv.line(3, h - 2, w - 2, h - 2, s(S, -16));
        cv.line(w - 2, h - 3, w - 4, h - 1, s(S, -32));
        cv.dot(2, h - 2, s(S, -32));
        cv.dot(w - 2, 2, s(S, -32));
        break;
    }
    case 5: {
        cv.fill(1, 1, w - 2, h - 2, s(c.ShadowColor, 16));
        cv.frame(0, 0, w - 1, h - 1, s(c.ShadowColor, -26));
        cv.line(w - 1, 1, w - 1, h, c.HighlightColor);
        cv.line(1, h - 1, w - 1, h - 1, c.HighlightColor);
        if (!captionText_.isEmpty()) {
            QPainter painter(&image_);
            // Drawn directly and not through drawCaption, whose pressed mode would shift the text
            // and add the special effect. In this style the caption keeps its resting place.
            drawText(painter, layout_.captionRect, c.HoverTextColor);
        }
        drawCaptionFocus();
        break;
    }
    case 6:
        drawCaption(2);
        cv.bevel(c.ShadowColor, s(c.LightColor, 8), c.ShadowColor, s(c.LightColor, 8), 0);
        drawFocus();
        break;
    case 7:
    case 8:
    case 12:
        drawCaption(2);
        // The pointer is not asked for here, so styles 8 and 12 show a sunken edge whenever they
        // are pressed, for instance a checked button that the pointer has left.
        if (buttonType_ == 12) cv.bevel(c.DarkShadowColor, c.HighlightColor, c.ShadowColor, c.LightColor, 0);
        else cv.bevel(c.ShadowColor, c.HighlightColor, 0, 0, 0, true);
        drawFocus();
        break;
    case 9:
        // Stronger than the hover fill: base 128 gives a channel of 0 the value 128, where the
        // hover fill has 176. When the pointer is elsewhere, a checked button keeps the plain face
        // and is marked by its frame.
        if (isOver_) cv.fill(0, 0, w, h, colorScheme_ == 2 ? s(c.HoverFillColor, -32) : BlendWithWhite(c.HoverFrameColor, 128));
        drawCaption(2);
        cv.frame(0, 0, w, h, c.HoverFrameColor);
        drawFocus();
        break;
    case 10:
        break;
    case 11:
        if (!backgroundImage_.isNull()) QPainter(&image_).drawImage(0, 0, backgroundImage_);
        drawCaption(2);
        drawFocus();
        break;
    case 13:
        cv.ellipse(c.DarkShadowColor, s(c.FaceColor, -32));
        drawCaption(2);
        break;
    case 14:
        cv.fill(1, 1, w, h, s(c.FaceColor, -9));
        cv.frame(0, 0, w, h, s(c.ShadowColor, -48));
        cv.line(2, h - 2, w - 2, h - 2, c.HighlightColor);
        cv.line(w - 2, 2, w - 2, h - 1, c.HighlightColor);
        // Mode 7 draws the caption in the highlight colour over a shifted copy derived from the
        // shadow colour, and leaves out the special effect.
        drawCaption(7);
        drawFocus();
        break;
    default:
        break;
    }
}

void OwnerButton::drawDisabled() {
    ButtonCanvas cv(image_);
    const ButtonColors& c = colors_;
    const int w = width(), h = height();
    // No style draws a focus rectangle here, and the caption modes used, 3 to 6, leave out the
    // special effect.
    switch (buttonType_) {
    case 1:
        drawCaption(3);
        cv.bevel(c.HighlightColor, c.ShadowColor, c.HighlightColor, c.ShadowColor, 1);
        cv.frame(0, 0, w, h, c.DarkShadowColor);
        break;
    case 2:
        drawCaption(3);
        cv.bevel(c.HighlightColor, c.DarkShadowColor, c.LightColor, c.ShadowColor, 0);
        break;
    case 3:
        // A flat fill replaces the gradient rows of the enabled faces.
        cv.fill(0, 0, w, h, p(c.ToneColor, -24));
        drawCaption(5);
        cv.frame(0, 0, w, h, p(c.ToneColor, -84));
        cv.corners(p(c.ToneColor, -72));
        break;
    case 4:
        drawStyle4Raised(3);
        break;
    case 5:
        drawCaption(4);
        cv.frame(0, 0, w, h, c.ShadowColor);
        break;
    case 6:
        drawCaption(4);
        cv.bevel(s(c.LightColor, 8), c.ShadowColor, s(c.LightColor, 8), c.ShadowColor, 0);
        break;
    case 7:
    case 8:
    case 12:
        drawCaption(3);
        // Only style 7 keeps its edge. Styles 8 and 12 have one just for hover or press, so they
        // are flat when disabled.
        if (buttonType_ == 7) cv.bevel(c.HighlightColor, c.ShadowColor, 0, 0, 0, true);
        break;
    case 9:
        drawCaption(4);
        break;
    case 10:
        break;
    case 11:
        if (!backgroundImage_.isNull()) QPainter(&image_).drawImage(0, 0, backgroundImage_);
        drawCaption(3);
        break;
    case 13:
        drawCaption(3);
        break;
    case 14:
        // The rows and the frame come before the caption here, while drawNormal puts the frame on
        // top of the caption.
        drawStyle14Rows();
        drawStyle14Frame();
        drawCaption(6);
        break;
    default:
        break;
    }
}

// ---- Pictures ------------------------------------------------------------------------------

const QImage& OwnerButton::preparedNormal() {
    // The prepared picture is kept until the source picture or the mask colour changes. The cache
    // key changes with the picture's contents, so no pixels have to be compared.
    if (preparedNormalKey_ != pictureNormal_.cacheKey() || preparedNormalMask_ != colors_.MaskRgb) {
        preparedNormal_ = PreparePicture(pictureNormal_, colors_.MaskRgb);
        if (!preparedNormal_.isNull() && preparedNormal_.size() != QSize(pictureWidth_, pictureHeight_))
            preparedNormal_ = preparedNormal_.copy(0, 0, pictureWidth_, pictureHeight_);
        preparedNormalKey_ = pictureNormal_.cacheKey();
        preparedNormalMask_ = colors_.MaskRgb;
    }
    return preparedNormal_;
}

const QImage& OwnerButton::preparedOver() {
    // The size is checked as well, because the result is as large as the normal picture, which can
    // change while the hover picture stays the same.
    if (preparedOverKey_ != pictureOver_.cacheKey() || preparedOverMask_ != colors_.MaskRgb ||
        preparedOver_.size() != QSize(pictureWidth_, pictureHeight_)) {
        // The hover picture is drawn in the size of the normal one; what it lacks takes the mask.
        QImage out(pictureWidth_, pictureHeight_, QImage::Format_RGB32);
        out.fill(toQRgb(colors_.MaskRgb));
        const QImage over = PreparePicture(pictureOver_, colors_.MaskRgb);
        // A picture size of zero gives a null image, on which a painter cannot work.
        if (!over.isNull() && !out.isNull()) QPainter(&out).drawImage(0, 0, over);
        preparedOver_ = out;
        preparedOverKey_ = pictureOver_.cacheKey();
        preparedOverMask_ = colors_.MaskRgb;
    }
    return preparedOver_;
}

void OwnerButton::blit(int x, int y, const QImage& picture, qint64 colour, bool silhouetteDark, bool grey, bool fade) {
    BlitOptions o;
    o.mask = colors_.MaskRgb;
    o.useMask = useMaskColor_;
    // The parameter is wider than a colour so that -1 can stand beside all 32-bit colour values;
    // callers pass it when the picture should keep its own colours.
    o.colour = colour;
    o.silhouetteDark = silhouetteDark;
    o.grey = grey;
    o.fade = fade;
    TransparentBlit(image_, x, y, picture, o);
}

void OwnerButton::drawPictureEffect(int a, const QImage& picture) {
    if (specialEffect_ < 1 || specialEffect_ > 3) return;
    const int X = layout_.pictureX, Y = layout_.pictureY;
    OleColor base = colors_.FaceColor;
    if (buttonType_ == 3) base = colors_.ToneColor;
    else if (a == -1 && colorScheme_ != 2) base = colors_.HoverFillColor;
    // The copies move along with the picture drawn over them: with a = 1 they lie at X + 2 and X,
    // around a pressed picture at X + 1.
    blit(X + a + 1, Y + a + 1, picture, s(base, specialEffect_ == 2 ? 40 : -40));
    if (specialEffect_ == 1 || specialEffect_ == 2)
        blit(X + a - 1, Y + a - 1, picture, s(base, specialEffect_ == 2 ? -40 : 40));
}

void OwnerButton::drawPicture(int pictureState) {
    // The normal picture is required even when a hover picture is set, because the drawing size
    // comes from it.
    if (pictureNormal_.isNull() || pictureWidth_ == 0 || pictureHeight_ == 0) return;
    const int X = layout_.pictureX, Y = layout_.pictureY;
    const QImage& normal = preparedNormal();
    const bool hasOver = !pictureOver_.isNull();
    const int t = buttonType_;
    switch (pictureState) {
    case 0:
        if (!isOver_) {
            drawPictureEffect(0, normal);
            // Greyscale applies only while the pointer is elsewhere, so the colours return on
            // hover. The fade is limited to style 9 at rest.
            blit(X, Y, normal, -1, false, useGreyscale_, t == 9);
        } else if (t == 9) {
            drawPictureEffect(-1, normal);
            // A copy in the shadow colour one pixel down and right, then the picture one pixel up
            // and left, makes it look lifted. Style 9 does this with the normal picture even when
            // a hover picture is set.
            blit(X + 1, Y + 1, normal, colors_.ShadowColor);
            blit(X - 1, Y - 1, normal);
        } else if (!hasOver) {
            drawPictureEffect(0, normal);
            blit(X, Y, normal);
        } else {
            const QImage& over = preparedOver();
            drawPictureEffect(0, over);
            blit(X, Y, over);
        }
        break;
    case 1:
        // The hover picture also serves the pressed state, without the effect copies, except in
        // style 9. Styles 5 and 9 keep the picture in place; the others move it one pixel right
        // and down, the same step as the pressed caption.
        if (!hasOver || t == 9) {
            if (t == 5 || t == 9) {
                drawPictureEffect(0, normal);
                blit(X, Y, normal);
            } else {
                drawPictureEffect(1, normal);
                blit(X + 1, Y + 1, normal);
            }
        } else {
            const QImage& over = preparedOver();
            if (t == 5) blit(X, Y, over);
            else blit(X + 1, Y + 1, over);
        }
        break;
    case 2:
        if (t == 3) {
            blit(X + 1, Y + 1, normal, -1, false, true);
        } else if (t == 5 || t == 6 || t == 9) {
            // These styles show a single flat copy in one colour, which goes with their disabled
            // caption, drawn in mode 4 without a highlight copy.
            blit(X, Y, normal, t == 9 ? s(colors_.ShadowColor, 13) : colors_.ShadowColor, true);
        } else {
            // The highlight copy goes first and the shadow copy over it, the same embossing as
            // caption mode 3.
            blit(X + 1, Y + 1, normal, colors_.HighlightColor, true);
            blit(X, Y, normal, colors_.ShadowColor, true);
        }
        break;
    default:
        break;
    }
    // A picture behind the caption must not hide it; a picture-only button has no caption.
    if (picturePosition_ == 4 && t != 10) drawCaption(lastCaptionMode_);
}

}  // namespace tirvex
