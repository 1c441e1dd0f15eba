#pragma once

#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <QVariantMap>
#include <QWidget>

#include "controls/OwnerButtonColors.h"
#include "controls/OwnerButtonLayout.h"

class QKeyEvent;

namespace tirvex {

enum class OwnerButtonType : int {
    FramedBevel = 1,
    Classic = 2,
    RoundedGradient = 3,
    RoundedLight = 4,
    FlatFramed = 5,
    LightRaised = 6,
    ThinRaised = 7,
    FlatHover = 8,
    HighlightHover = 9,
    PictureOnly = 10,
    Transparent = 11,
    FlatClassicHover = 12,
    Ellipse = 13,
    GradientFramed = 14,
};

enum class OwnerSpecialEffect : int { None = 0, Raised = 1, Sunken = 2, Shadow = 3 };

// Windows virtual-key code of a key event (Space 32, Left 37, F1 112 ... F12 123, A 65 ...), the
// codes that KeyDown and KeyUp carry, and the shift mask 1 Shift, 2 Ctrl, 4 Alt.
int VirtualKeyCode(const QKeyEvent* event);
int ShiftMask(Qt::KeyboardModifiers modifiers);

// The owner-drawn push button of the forms. It paints itself into its own image in one of
// fourteen styles, follows the pointer for its hover look, and raises Click.
//
// A form gives it the values stored with the original form through applyProperties(), keyed as
// stored ("BTYPE", "TX", "BCOL", ...; keys match whatever their case; missing keys take their
// defaults), or through the typed setters. Colours are OleColor values &H00BBGGRR.
class OwnerButton : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int ButtonType READ ButtonType WRITE setButtonType)
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(int ColorScheme READ ColorScheme WRITE setColorScheme)
    Q_PROPERTY(bool ShowFocusRect READ ShowFocusRect WRITE setShowFocusRect)
    Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(quint32 BackOver READ BackOver WRITE setBackOver)
    Q_PROPERTY(quint32 ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(quint32 ForeOver READ ForeOver WRITE setForeOver)
    Q_PROPERTY(quint32 MaskColor READ MaskColor WRITE setMaskColor)
    Q_PROPERTY(int MousePointer READ MousePointer WRITE setMousePointer)
    Q_PROPERTY(QPixmap MouseIcon READ MouseIcon WRITE setMouseIcon)
    Q_PROPERTY(QImage PictureNormal READ PictureNormal WRITE setPictureNormal)
    Q_PROPERTY(QImage PictureOver READ PictureOver WRITE setPictureOver)
    Q_PROPERTY(bool UseMaskColor READ UseMaskColor WRITE setUseMaskColor)
    Q_PROPERTY(bool SoftBevel READ SoftBevel WRITE setSoftBevel)
    Q_PROPERTY(int PicturePosition READ PicturePosition WRITE setPicturePosition)
    Q_PROPERTY(bool UseGreyscale READ UseGreyscale WRITE setUseGreyscale)
    Q_PROPERTY(int SpecialEffect READ SpecialEffect WRITE setSpecialEffect)
    Q_PROPERTY(bool HandPointer READ HandPointer WRITE setHandPointer)
    Q_PROPERTY(bool CheckBoxBehaviour READ CheckBoxBehaviour WRITE setCheckBoxBehaviour)
    Q_PROPERTY(bool Value READ Value WRITE setValue)
    Q_PROPERTY(bool DisplayAsDefault READ DisplayAsDefault WRITE setDisplayAsDefault)
    Q_PROPERTY(QString Version READ Version CONSTANT)

public:
    explicit OwnerButton(QWidget* parent = nullptr);
    ~OwnerButton() override;

    // Stored values of a form, as the original form kept them.
    void applyProperties(const QVariantMap& stored);
    // All stored keys in their order (pictures only when set).
    QVariantMap storedProperties() const;
    static QStringList storedKeys();

    QString caption() const { return caption_; }
    void setCaption(const QString& caption);

    // Clicks as a user would (also used by the keyboard routes of forms); nothing while disabled.
    void click();

    int ButtonType() const { return buttonType_; }
    void setButtonType(int type);
    void setButtonType(OwnerButtonType type) { setButtonType(int(type)); }
    int ColorScheme() const { return colorScheme_; }
    void setColorScheme(int scheme);
    void setColorScheme(OwnerColorScheme scheme) { setColorScheme(int(scheme)); }
    bool ShowFocusRect() const { return showFocusRect_; }
    void setShowFocusRect(bool on);
    OleColor BackColor() const { return backColor_; }
    void setBackColor(OleColor colour);
    OleColor BackOver() const { return backOver_; }
    void setBackOver(OleColor colour);
    OleColor ForeColor() const { return foreColor_; }
    void setForeColor(OleColor colour);
    OleColor ForeOver() const { return foreOver_; }
    void setForeOver(OleColor colour);
    OleColor MaskColor() const { return maskColor_; }
    void setMaskColor(OleColor colour);
    int MousePointer() const { return mousePointer_; }
    void setMousePointer(int pointer);
    QPixmap MouseIcon() const { return mouseIcon_; }
    void setMouseIcon(const QPixmap& icon);
    QImage PictureNormal() const { return pictureNormal_; }
    void setPictureNormal(const QImage& picture);
    void setPictureNormal(const QPixmap& picture) { setPictureNormal(picture.toImage()); }
    QImage PictureOver() const { return pictureOver_; }
    void setPictureOver(const QImage& picture);
    void setPictureOver(const QPixmap& picture) { setPictureOver(picture.toImage()); }
    bool UseMaskColor() const { return useMaskColor_; }
    void setUseMaskColor(bool on);
    bool SoftBevel() const { return softBevel_; }
    void setSoftBevel(bool on);
    int PicturePosition() const { return picturePosition_; }
    void setPicturePosition(int position);
    void setPicturePosition(PicturePos position) { setPicturePosition(int(position)); }
    bool UseGreyscale() const { return useGreyscale_; }
    void setUseGreyscale(bool on);
    int SpecialEffect() const { return specialEffect_; }
    void setSpecialEffect(int effect);
    void setSpecialEffect(OwnerSpecialEffect effect) { setSpecialEffect(int(effect)); }
    bool HandPointer() const { return handPointer_; }
    void setHandPointer(bool on);
    bool CheckBoxBehaviour() const { return checkBoxBehaviour_; }
    void setCheckBoxBehaviour(bool on);
    bool Value() const { return value_; }
    void setValue(bool on);
    // Whether the form shows this button as its default button.
    bool DisplayAsDefault() const { return displayAsDefault_; }
    void setDisplayAsDefault(bool on);

    bool Enabled() const { return !testAttribute(Qt::WA_ForceDisabled); }
    QFont Font() const { return font(); }
    bool FontBold() const { return font().bold(); }
    void setFontBold(bool on);
    bool FontItalic() const { return font().italic(); }
    void setFontItalic(bool on);
    bool FontUnderline() const { return font().underline(); }
    void setFontUnderline(bool on);
    QString FontName() const { return font().family(); }
    void setFontName(const QString& name);
    int FontSize() const;
    void setFontSize(double points);
    QString Version() const { return QStringLiteral("2.0.6 B"); }

    // Recomputes colours and layout and repaints; DisableRefresh stops repaints until then.
    void Refresh();
    void DisableRefresh();

    // The repaint: state 0 normal (hovered while the pointer is over), 2 pressed.
    void DrawButton(int state, bool force);

    // What the button shows, and the pieces of its state that tests and forms may read.
    const QImage& buttonImage() const { return image_; }
    const ButtonColors& colors() const { return colors_; }
    PixelBox captionRect() const { return layout_.captionRect; }
    PixelBox pressedCaptionRect() const { return layout_.pressedCaptionRect; }
    QPoint picturePos() const { return {layout_.pictureX, layout_.pictureY}; }
    QSize pictureSize() const { return {pictureWidth_, pictureHeight_}; }
    PixelBox focusRect() const { return focusRect_; }
    bool isOver() const { return isOver_; }
    int lastState() const { return lastState_; }
    QChar accessKey() const { return accessKey_; }

signals:
    void Click();
    void MouseDown(int& button, int& shift, float& x, float& y);
    void MouseMove(int& button, int& shift, float& x, float& y);
    void MouseUp(int& button, int& shift, float& x, float& y);
    void KeyPress(int& keyAscii);
    void KeyDown(int& keyCode, int& shift);
    void KeyUp(int& keyCode, int& shift);
    void MouseOver();
    void MouseOut();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    void changeEvent(QEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void keyReleaseEvent(QKeyEvent*) override;

private:
    void setButtonColors();
    ButtonColors buttonColors(OleColor backColor) const;
    void recolour();
    void calcLayout();
    void calcLayout(const QFont& font);
    void measurePicture();
    void setAccessKey();
    void makeButtonRegion();
    void resizeProcedure();
    void captureBackground();
    void press(int& button, int& shift, float& x, float& y, bool secondOfDoubleClick);
    void clickPath();
    bool isMouseOver(const QPointF& globalPos) const;
    void pointerGone();
    void applyPointer();

    // Painting.
    void drawNormal();
    void drawPressed();
    void drawDisabled();
    void drawCaption(int mode);
    void drawCaptionEffect(const PixelBox& rect, QPainter& painter);
    void drawText(QPainter& painter, const PixelBox& rect, OleColor colour);
    void drawFocus();
    void drawStyle3Rows(bool pressed);
    void drawStyle14Rows();
    void drawStyle4Raised(int captionMode);
    void drawStyle14Frame();
    void drawCaptionFocus();
    void drawPicture(int pictureState);
    void drawPictureEffect(int a, const QImage& picture);
    void blit(int x, int y, const QImage& picture, qint64 colour = -1, bool silhouetteDark = false,
              bool grey = false, bool fade = false);
    const QImage& preparedNormal();
    const QImage& preparedOver();
    OleColor s(OleColor c, int n) const { return ShiftColor(c, n, false, softBevel_); }
    OleColor p(OleColor c, int n) const { return ShiftColor(c, n, true, softBevel_); }

    // Stored properties.
    int buttonType_ = 2;
    QString caption_;
    int colorScheme_ = 1;
    bool showFocusRect_ = true;
    OleColor backColor_ = systemColor(COLOR_BTNFACE);
    OleColor backOver_ = systemColor(COLOR_BTNFACE);
    OleColor foreColor_ = systemColor(COLOR_BTNTEXT);
    OleColor foreOver_ = systemColor(COLOR_BTNTEXT);
    OleColor maskColor_ = 0x00C0C0C0;
    int mousePointer_ = 0;
    QPixmap mouseIcon_;
    QImage pictureNormal_, pictureOver_;
    bool useMaskColor_ = true;
    bool softBevel_ = false;
    int picturePosition_ = 0;
    bool useGreyscale_ = false;
    int specialEffect_ = 0;
    bool handPointer_ = false;
    bool checkBoxBehaviour_ = false;
    bool value_ = false;
    bool displayAsDefault_ = false;

    // Run-time state.
    bool isOver_ = false;
    bool hasFocus_ = false;
    int lastButton_ = 0;
    int lastKey_ = 0;
    int lastState_ = 0;
    QString lastCaption_;
    bool redrawEnabled_ = true;
    // A draw was asked for while none could be made (hidden, no size): the face is not what it asks.
    bool faceStale_ = true;
    bool inCapture_ = false;
    bool overTracking_ = false;     // the pointer watch is running (the button is hovered)
    bool pressedInside_ = false;    // a press on this button awaits its release
    bool doubleClickPress_ = false; // the pending press is the second press of a double-click
    int lastCaptionMode_ = 0;
    PixelBox focusRect_;
    LayoutResult layout_;
    int pictureWidth_ = 0, pictureHeight_ = 0;
    ButtonColors colors_;
    QImage image_;
    QImage backgroundImage_;
    QChar accessKey_;
    int shortcutId_ = 0;
    CaptionText captionText_;
    QTimer pointerWatch_;
    QImage preparedNormal_, preparedOver_;
    qint64 preparedNormalKey_ = -1, preparedOverKey_ = -1;
    OleColor preparedNormalMask_ = 0, preparedOverMask_ = 0;
};

}  // namespace tirvex
