/*
 * Shows a small frameless message window whose position, height, transparency and closing are
 * decided by a ticker object and applied here. DisplayMessage() sizes the text, starts the ticker
 * and draws background and frame into a canvas image; after that a 10 ms timer asks the ticker for
 * the next step and carries it out. Each window holds a place from a slot value kept in the
 * session, taken on construction and given back on closing, so that several alerts can stand at
 * once.
 */
#include "controls/frmAlertWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "core/Session.h"
#include "core/Twips.h"

namespace tirvex {

namespace {

// The nearest pixel, also for the negative tops a sliding popup passes (twips() truncates those).
int toPixels(int twips) { return int(std::lround(double(twips) / kTwipsPerPixel)); }

// Screen space in twips: the work area's right and bottom edges and the screen's height.
struct ScreenTwips {
    int workRight = 0;
    int workBottom = 0;
    int screenHeight = 0;
};

// Without a primary screen the edges all stay zero.
ScreenTwips screenTwips() {
    ScreenTwips s;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect work = screen->availableGeometry();
        const QRect whole = screen->geometry();
        // Edges as the window system counts them: one past the last pixel.
        s.workRight = (work.x() + work.width()) * kTwipsPerPixel;
        s.workBottom = (work.y() + work.height()) * kTwipsPerPixel;
        s.screenHeight = (whole.y() + whole.height()) * kTwipsPerPixel;
    }
    return s;
}

QColor buttonFace() { return QGuiApplication::palette().color(QPalette::Button); }

// Interpolates two 16-bit vertex channels and keeps the high byte, as the gradient fill does.
int blend(quint16 from, quint16 to, double t) {
    const double v = from + (double(to) - double(from)) * t;
    // Halfway from 65280 to 0 is 32640, whose high byte is 127.
    return std::clamp(int(v) >> 8, 0, 255);
}

QRgb blendVertex(const AlertVertex& from, const AlertVertex& to, double t) {
    return qRgb(blend(from.red, to.red, t), blend(from.green, to.green, t), blend(from.blue, to.blue, t));
}

}  // namespace

AlertVertex ColorToVertex(const QColor& colour) {
    // Puts the 8-bit channel in the high byte: 255 becomes 65280, which still fits 16 bits, and
    // blend() brings it back as 255.
    return {quint16(colour.red() * 256), quint16(colour.green() * 256), quint16(colour.blue() * 256), 0};
}

QImage PaintGradientImage(const QColor& colour, int w, int h) {
    // At least one pixel each way, because an image of zero size is null and has no scan lines to
    // write.
    QImage image(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
    const AlertVertex white = ColorToVertex(Qt::white);
    const AlertVertex corner = ColorToVertex(colour);
    // Triangles (0,0)-(w,0)-(w,h) and (0,0)-(w,h)-(0,h): the bottom-right vertex's weight is
    // y/h above the diagonal and x/w below it.
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The smaller ratio is the right weight on both sides of the diagonal. In a 100 by 50
            // image the pixel (30, 10) has 0.3 and 0.2, so it is 20% of the way to the colour. The
            // top row and left column stay white.
            const double t = std::min(double(x) / std::max(w, 1), double(y) / std::max(h, 1));
            line[x] = blendVertex(white, corner, t);
        }
    }
    return image;
}

QImage PaintTubeImage(const QColor& colour, int w, int h) {
    QImage image(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
    const AlertVertex white = ColorToVertex(Qt::white);
    const AlertVertex edge = ColorToVertex(colour);
    // For a height of 41 the first 20 rows go from the colour towards white, and the other 21
    // start at white and go back towards the colour.
    const int half = h / 2;
    for (int y = 0; y < image.height(); ++y) {
        QRgb value;
        if (y < half) {
            value = blendVertex(edge, white, double(y) / std::max(half, 1));
        } else {
            value = blendVertex(white, edge, double(y - half) / std::max(h - half, 1));
        }
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(line, line + image.width(), value);
    }
    return image;
}

frmAlertWindow::frmAlertWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmAlertWindow"));
    // The window deletes itself after closing, so a pointer from popup() holds only until then.
    setAttribute(Qt::WA_DeleteOnClose);
    // The form being worked in keeps the keyboard focus when an alert appears.
    setAttribute(Qt::WA_ShowWithoutActivating);

    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setText(QStringLiteral("Label1"));
    lblMessage->setTextFormat(Qt::PlainText);
    lblMessage->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblMessage->setWordWrap(true);
    lblMessage->setAttribute(Qt::WA_TranslucentBackground);
    // A press on the text goes through to the window, so it counts as a click on the alert.
    lblMessage->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette p = lblMessage->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    lblMessage->setPalette(p);

    Timer1.setInterval(10);
    connect(&Timer1, &QTimer::timeout, this, &frmAlertWindow::Timer1_Timer);

    const ScreenTwips s = screenTwips();
    leftPixels_ = toPixels(s.workRight - kWidthTwips);
    ticker_.open(s.workBottom, s.screenHeight);
    AllocateSlot(true);
    canvas_ = QImage(toPixels(kWidthTwips), toPixels(kHeightTwips), QImage::Format_RGB32);
    canvas_.fill(kAlertYellow);
    applyGeometry();
}

// Does nothing after a normal close, which has already freed the place; it covers a window deleted
// without being closed.
frmAlertWindow::~frmAlertWindow() { AllocateSlot(false); }

void frmAlertWindow::AllocateSlot(bool take) {
    unsigned& taken = session().AlertSlots;
    if (take) {
        // A second take would overwrite the place held by the ticker, and the first could then no
        // longer be given back.
        if (slotTaken_) return;
        ticker_.setPlace(AllocateAlertSlot(taken));
        slotTaken_ = true;
    } else if (slotTaken_) {
        FreeAlertSlot(taken, ticker_.place());
        slotTaken_ = false;
    }
}

void frmAlertWindow::applyGeometry() {
    setGeometry(leftPixels_, toPixels(ticker_.top), toPixels(kWidthTwips), toPixels(ticker_.height));
}

void frmAlertWindow::DisplayMessage(const QString& SMessage, int DisplaySeconds, bool bFade, bool bAutoFit,
                                    bool bSquare, const QColor& iBackColor, bool bTubeFill) {
    QString text = SMessage;
    ticker_.setDisplay(DisplaySeconds);
    if (DisplaySeconds == 0) text = QStringLiteral("(click here to close)\r\n") + SMessage;

    const int innerWidth = toPixels(kWidthTwips);
    const int labelTop = ticker_.ticksLeft() == 1 ? 5 : 10;
    lblMessage->setText(text);
    lblMessage->setFixedWidth(innerWidth - 10);
    // At least one line high, even when the label reports no usable height for its text.
    const int labelHeight = std::max(lblMessage->heightForWidth(innerWidth - 10), lblMessage->fontMetrics().height());
    lblMessage->setGeometry(5, labelTop, innerWidth - 10, labelHeight);

    // Only a window in place 1 fits its height to the text; the others keep the ticker's height. A
    // label 32 high at top 10 gives 57 pixels. This has to come before the geometry and the
    // canvas, which are sized from it.
    if (ticker_.place() == 1 && bAutoFit) ticker_.height = (labelTop + labelHeight + 15) * kTwipsPerPixel;

    const AlertTicker::Effects started = ticker_.start(bFade);
    applyGeometry();
    // An effect without a value means no change, so it is skipped here and in Timer1_Timer().
    if (started.transparency) SetOpacity(*started.transparency);
    if (started.topmost) SetTopmost(*started.topmost);

    const int w = innerWidth, h = toPixels(ticker_.height);
    canvas_ = QImage(w, h, QImage::Format_RGB32);
    if (bTubeFill) {
        PaintTube(iBackColor);
    } else {
        PaintGradient(iBackColor);
    }
    // Drawn after the fill, because the gradient and the tube replace the whole canvas.
    drawFrame(bSquare, iBackColor);
    update();

    show();
    Timer1.start();
}

frmAlertWindow* frmAlertWindow::popup(const QString& SMessage, int DisplaySeconds, bool bFade, bool bAutoFit,
                                      bool bSquare, const QColor& iBackColor, bool bTubeFill) {
    auto* window = new frmAlertWindow();
    window->DisplayMessage(SMessage, DisplaySeconds, bFade, bAutoFit, bSquare, iBackColor, bTubeFill);
    return window;
}

void frmAlertWindow::PaintGradient(const QColor& colour) {
    if (GraphicsLevel == AlertGraphics::Plain) {
        canvas_.fill(colour);
        return;
    }
    // The new image takes its size from the old canvas, which must therefore already have the
    // window's size.
    canvas_ = PaintGradientImage(colour, canvas_.width(), canvas_.height());
}

void frmAlertWindow::PaintTube(const QColor& colour) {
    if (GraphicsLevel == AlertGraphics::Plain) {
        canvas_.fill(colour);
        return;
    }
    canvas_ = PaintTubeImage(colour, canvas_.width(), canvas_.height());
}

void frmAlertWindow::drawFrame(bool square, const QColor& backColour) {
    const int W = canvas_.width(), H = canvas_.height();
    QPainter p(&canvas_);
    if (square) {
        // The outermost ring of pixels gets the button colour, and the ring just inside it the
        // back colour.
        p.setPen(buttonFace());
        p.drawLine(W - 1, H - 1, W - 1, 0);
        p.drawLine(W - 1, H - 1, 0, H - 1);
        p.drawLine(W - 1, 0, 0, 0);
        p.drawLine(0, H - 1, 0, 0);
        p.setPen(backColour);
        p.drawLine(W - 2, H - 2, W - 2, 1);
        p.drawLine(W - 2, H - 2, 1, H - 2);
        p.drawLine(W - 2, 1, 1, 1);
        p.drawLine(1, H - 2, 1, 1);
        // Removes the rounded shape of an earlier message, which would otherwise still cut the
        // corners.
        clearMask();
        return;
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    p.setPen(buttonFace());
    // A one pixel outline reaches one pixel past the rectangle's size: at a width of 200, the 199
    // wide rectangle covers columns 0 to 199.
    p.drawRoundedRect(QRect(0, 0, W - 1, H - 1), 10, 10);
    p.setPen(backColour);
    p.drawRoundedRect(QRect(1, 1, W - 3, H - 3), 9, 9);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, 0, W, H), 9.5, 9.5);
    // Cuts the corners off the window itself, so what lies behind them shows and takes the clicks.
    setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

void frmAlertWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Drawn from the top left, so a window lower than its canvas shows the upper rows.
    p.drawImage(0, 0, canvas_);
}

void frmAlertWindow::setCloseActivate(bool value) {
    // Passing false does nothing; it cannot call back a close already asked for.
    if (value) ticker_.closeSoon();
}

void frmAlertWindow::click() { ticker_.click(); }

void frmAlertWindow::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
}

void frmAlertWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) click();
    pressed_ = false;
}

void frmAlertWindow::SetTopmost(bool on) {
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    // Changing the hint through setWindowFlags would hide the window; tell the window system directly.
    overrideWindowFlags(flags);
    // Before the first show there may be no native window yet; the flags set above are then used
    // when it is created.
    if (QWindow* handle = windowHandle()) handle->setFlags(flags);
    // DisplayMessage() can come here before its own show(), so the window may already appear at
    // this point.
    if (!isVisible()) show();
}

void frmAlertWindow::SetOpacity(int percent) {
    if (GraphicsLevel != AlertGraphics::Layered) return;
    // Without an alpha value the opacity stays as it was; Qt wants 0 to 1, so 51 becomes 0.2.
    if (const std::optional<int> alpha = AlertAlpha(percent)) setWindowOpacity(*alpha / 255.0);
}

void frmAlertWindow::Timer1_Timer() {
    const AlertTicker::Effects e = ticker_.tick();
    if (e.close) {
        Timer1.stop();
        // closeEvent() frees the place during this call. The return keeps further effects and
        // geometry off a closing window.
        close();
        return;
    }
    if (e.transparency) SetOpacity(*e.transparency);
    if (e.topmost) SetTopmost(*e.topmost);
    applyGeometry();
}

void frmAlertWindow::closeEvent(QCloseEvent* event) {
    Timer1.stop();
    // Given back here, not left to the destructor, because deletion on close is deferred and a new
    // alert may want the place sooner.
    AllocateSlot(false);
    event->accept();
}

}  // namespace tirvex
