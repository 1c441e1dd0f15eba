#pragma once

#include <QFont>
#include <QImage>
#include <QList>
#include <QRegion>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>
#include <optional>

#include "controls/OwnerButtonColors.h"

namespace tirvex {

// The panel's gradient, computed in integers pixel by pixel. A = 0 runs from C1 at the left to
// C2 at the right, 90 from C1 at the bottom to C2 at the top; middle-out folds the line so that
// it runs C1 -> C2 -> C1.
struct PanelGradientPlan {
    int quadrant = 0;      // 0..3
    int theta = 0;         // degrees within the quadrant
    int length = 1;        // L, entries of the line
    int s = 0, c = 1000;   // the two factors, scaled by 1000
    bool swapped = false;  // C1 and C2 change places
    bool rowsFromBottom = true;
};
PanelGradientPlan PlanPanelGradient(int W, int H, float A, bool M);
// The used line of L entries (pixel values 0x00RRGGBB), folded when M.
QList<QRgb> PanelGradientLine(OleColor C1, OleColor C2, int L, bool M);
void DrawPanelGradient(QImage& surface, int X, int Y, int W, int H, OleColor C1, OleColor C2, float A, bool M);

// A rectangle (right and bottom edges excluded) with each corner cut along a quarter ellipse.
QRegion BuildRoundedRegion(int x1, int y1, int x2, int y2, int a, int b, int c, int d);

// Plain colours pass; a system colour becomes the palette's colour; one that cannot be
// translated gives -1 (all bits set), which reads white in a gradient.
OleColor PanelTranslateColor(OleColor colour);

// The colours a theme sets: header 1 and 2, back 1 and 2, border, caption.
struct PanelThemeColors {
    OleColor header1, header2, back1, back2, border, caption;
};
std::optional<PanelThemeColors> GradientPanelTheme(int theme);

// A container drawn as a panel: a gradient header with caption and icon, a gradient body, a
// border with corners rounded one by one (that also shape the window), a see-through mode, and
// collapse to the header and expand again, by code or a double-click on the header; it can be
// dragged by its header inside its container. Twelve themes set its six colours.
class GradientPanel : public QWidget {
    Q_OBJECT
public:
    explicit GradientPanel(QWidget* parent = nullptr);

    void ExpandContainer();
    void CollapseContainer();
    void Refresh();

    bool AutoResize() const { return autoResize_; }
    void setAutoResize(bool on);
    int AutoResizeOn() const { return autoResizeOn_; }
    void setAutoResizeOn(int button);
    float BackAngle() const { return backAngle_; }
    void setBackAngle(float degrees);
    OleColor BackColor1() const { return backColor1_; }
    void setBackColor1(OleColor colour);
    OleColor BackColor2() const { return backColor2_; }
    void setBackColor2(OleColor colour);
    bool BackMiddleOut() const { return backMiddleOut_; }
    void setBackMiddleOut(bool on);
    OleColor BorderColor() const { return borderColor_; }
    void setBorderColor(OleColor colour);
    int BorderWidth() const { return borderWidth_; }
    void setBorderWidth(int pixels);
    QString Caption() const { return caption_; }
    void setCaption(const QString& text);
    int CaptionAlignment() const { return captionAlignment_; }
    void setCaptionAlignment(int alignment);
    OleColor CaptionColor() const { return captionColor_; }
    void setCaptionColor(OleColor colour);
    std::optional<QFont> CaptionFont() const { return captionFont_; }
    void setCaptionFont(const std::optional<QFont>& font);
    int CurveBottomLeft() const { return curveBottomLeft_; }
    void setCurveBottomLeft(int radius);
    int CurveBottomRight() const { return curveBottomRight_; }
    void setCurveBottomRight(int radius);
    int CurveTopLeft() const { return curveTopLeft_; }
    void setCurveTopLeft(int radius);
    int CurveTopRight() const { return curveTopRight_; }
    void setCurveTopRight(int radius);
    // Kept and stored only; the panel and its children keep working whatever it says.
    bool Enabled() const { return enabled_; }
    void setEnabledSetting(bool on);
    bool Expanded() const { return expanded_; }
    float HeaderAngle() const { return headerAngle_; }
    void setHeaderAngle(float degrees);
    OleColor HeaderColor1() const { return headerColor1_; }
    void setHeaderColor1(OleColor colour);
    OleColor HeaderColor2() const { return headerColor2_; }
    void setHeaderColor2(OleColor colour);
    int HeaderHeight() const { return headerHeight_; }
    void setHeaderHeight(int pixels);
    QImage Icon() const { return icon_; }
    void setIcon(const QImage& icon);
    bool HeaderMiddleOut() const { return headerMiddleOut_; }
    void setHeaderMiddleOut(bool on);
    bool HeaderVisible() const { return headerVisible_; }
    void setHeaderVisible(bool on);
    int IconSize() const { return iconSize_; }
    void setIconSize(int size);
    int Theme() const { return theme_; }
    void setTheme(int theme);
    bool Movable() const { return movable_; }
    void setMovable(bool on);
    int IconAlignment() const { return iconAlignment_; }
    void setIconAlignment(int alignment);
    bool Transparent() const { return transparent_; }
    void setTransparent(bool on);
    QWidget* hWnd() { return this; }
    const QImage& hDC() const { return image_; }
    QImage Picture() const { return picture_; }
    void setPicture(const QImage& picture);

    // The stored settings: reading takes every key with its reading default (keys match whatever
    // their case); writing leaves out values equal to their default.
    void applyProperties(const QVariantMap& stored);
    QVariantMap storedProperties() const;
    static QStringList storedKeys();

    // Run-time state.
    int SavedHeight() const { return savedHeight_; }
    float LastMouseY() const { return lastMouseY_; }
    int PressedButton() const { return pressedButton_; }
    bool MouseIsDown() const { return mouseIsDown_; }
    bool isDragging() const { return dragging_; }
    int captionLeft() const { return captionRect_.left(); }
    QRect captionRect() const { return captionRect_; }
    int IconLeft() const;
    OleColor windowBackColor() const { return windowBack_; }

signals:
    void PropertyChanged(const QString& key);
    void Click();
    void DblClick();
    void KeyDown(int& KeyCode, int& Shift);
    void KeyPress(int& KeyAscii);
    void KeyUp(int& KeyCode, int& Shift);
    void MouseDown(int& Button, int& Shift, float& X, float& Y);
    void MouseMove(int& Button, int& Shift, float& X, float& Y);
    void MouseUp(int& Button, int& Shift, float& X, float& Y);
    void Resize();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void keyReleaseEvent(QKeyEvent*) override;

private:
    void Redraw();
    void DrawBody();
    void DrawHeader();
    void DrawBorder();
    void changed(const char* key, bool redraw);
    void ApplyTheme();
    QFont ambientFont() const;

    bool autoResize_ = true;
    int autoResizeOn_ = 1;
    float backAngle_ = 90;
    OleColor backColor1_ = 0x00FAE8DC, backColor2_ = 0x00FCF4EF;
    bool backMiddleOut_ = true;
    OleColor borderColor_ = 0x00DCC1AD;
    int borderWidth_ = 1;
    QString caption_ = QStringLiteral("GradientPanel");
    int captionAlignment_ = 0;
    OleColor captionColor_ = 0x007B2D02;
    std::optional<QFont> captionFont_;
    int curveBottomLeft_ = 0, curveBottomRight_ = 0, curveTopLeft_ = 0, curveTopRight_ = 0;
    bool enabled_ = false;
    bool expanded_ = true;
    float headerAngle_ = 90;
    OleColor headerColor1_ = 0x00EDC5A7, headerColor2_ = 0x00F7E0D3;
    int headerHeight_ = 25;
    QImage icon_;
    bool headerMiddleOut_ = true;
    bool headerVisible_ = true;
    int iconSize_ = 0;
    int theme_ = 0;
    bool movable_ = false;
    int iconAlignment_ = 0;
    bool transparent_ = false;
    QImage picture_;

    int savedHeight_ = 0;
    float lastMouseY_ = 0;
    int pressedButton_ = 0;
    bool mouseIsDown_ = false;
    OleColor windowBack_ = 0x00FFC0C0;
    QImage windowPicture_;
    QImage image_;
    QRect captionRect_;
    bool dragging_ = false;
    QPoint dragGrab_;  // where in the panel the drag took hold
    bool pendingMoveEvent_ = false;
    int pendingButton_ = 0, pendingShift_ = 0;
    float pendingX_ = 0, pendingY_ = 0;
    bool clickArmed_ = false;
};

}  // namespace tirvex
