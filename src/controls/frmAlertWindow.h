#pragma once

#include <QColor>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include "controls/AlertTicker.h"

class QLabel;

namespace tirvex {

// The back colours the alert styles offer.
inline const QColor kAlertYellow = QColor(255, 255, 192);  // the designed colour
inline const QColor kAlertBlue = QColor(160, 195, 255);
inline const QColor kAlertRed = QColor(255, 200, 200);
inline const QColor kAlertGreen = QColor(200, 255, 200);

// A gradient vertex channel: the 8-bit channel in the high byte of 16 bits.
struct AlertVertex {
    quint16 red, green, blue, alpha;
};
AlertVertex ColorToVertex(const QColor& colour);

// The corner gradient (the colour at the bottom right, white in the other three corners) and
// the tube (colour, white in the middle, colour), as painted on a popup of w x h pixels.
QImage PaintGradientImage(const QColor& colour, int w, int h);
QImage PaintTubeImage(const QColor& colour, int w, int h);

// A small borderless popup at the bottom right of the work area showing one short text for a while.
// One instance per message; it stacks in the lowest free of seven places and deletes itself on closing.
class frmAlertWindow : public QWidget {
    Q_OBJECT
public:
    // Places the new window under the work area and takes a stacking place.
    explicit frmAlertWindow(QWidget* parent = nullptr);
    ~frmAlertWindow() override;

    void DisplayMessage(const QString& SMessage, int DisplaySeconds, bool bFade, bool bAutoFit, bool bSquare,
                        const QColor& iBackColor, bool bTubeFill);

    // A new popup showing the text.
    static frmAlertWindow* popup(const QString& SMessage, int DisplaySeconds, bool bFade, bool bAutoFit,
                                 bool bSquare, const QColor& iBackColor, bool bTubeFill);

    // True makes the popup leave at the next tick; reads always false.
    void setCloseActivate(bool value);
    bool CloseActivate() const { return false; }

    void SetTopmost(bool on);
    void SetOpacity(int percent);
    void AllocateSlot(bool take);

    // One tick of the popup's clock (every 10 ms while shown).
    void Timer1_Timer();

    const AlertTicker& ticker() const { return ticker_; }
    // The background and frame as painted (pixels).
    const QImage& canvas() const { return canvas_; }

    QLabel* lblMessage = nullptr;
    QTimer Timer1;
    // Qt paints gradients everywhere and sets window opacity where the window system can.
    AlertGraphics GraphicsLevel = AlertGraphics::Layered;

    static constexpr int kWidthTwips = 2400;
    static constexpr int kHeightTwips = 2000;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void click();
    void applyGeometry();
    void PaintGradient(const QColor& colour);
    void PaintTube(const QColor& colour);
    void drawFrame(bool square, const QColor& backColour);

    AlertTicker ticker_;
    int leftPixels_ = 0;
    bool slotTaken_ = false;
    bool pressed_ = false;
    QImage canvas_;
};

}  // namespace tirvex
