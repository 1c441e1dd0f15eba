/*
 * Paints a collapsible, draggable panel into an off-screen image and turns Qt input into the
 * panel's own signals. Setters store a value and go through changed(), which raises
 * PropertyChanged and, where the look depends on the value, runs Redraw. Redraw composes back,
 * body, header and border into image_, and paintEvent only copies that image to the screen. The
 * gradient helpers work in two steps, first a plan of length and direction, then a line of colours
 * that is looked up for each pixel. Collapse and expand change expanded_ before they resize,
 * because the resize redraws at once and reads it.
 */
#include "controls/GradientPanel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "controls/OwnerButton.h"

namespace tirvex {

namespace {

// Halves go to the even neighbour under the default rounding mode, so 4.5 gives 4 and 5.5 gives 6.
// Layout and gradient positions both depend on this, and std::round would shift some of them by a
// pixel.
int roundEven(double v) { return int(std::llrint(v)); }

constexpr float kDegToRad = float(3.14159265358979323846 / 180.0);
constexpr float kRadToDeg = float(180.0 / 3.14159265358979323846);
constexpr float kHalfPi = float(3.14159265358979323846 / 2.0);
constexpr int kTwipsPerPixel = 15;

// Entry 0 is exactly c1 and entry L - 1 exactly c2, with integer steps between. For a = 0, b = 255
// and L = 4 the entries are 0, 85, 170, 255. A line of one entry takes half of each colour, which
// also avoids dividing by L - 1 = 0. The alpha byte stays 0 here and is added when the pixel is
// written.
QRgb channelMix(OleColor c1, OleColor c2, int j, int L) {
    auto ch = [&](int a, int b) { return L == 1 ? a / 2 + b / 2 : a + (b - a) * j / (L - 1); };
    return QRgb((ch(oleRed(c1), oleRed(c2)) << 16) | (ch(oleGreen(c1), oleGreen(c2)) << 8) |
                ch(oleBlue(c1), oleBlue(c2)));
}

// NaN needs its own test because it fails both comparisons and would otherwise be returned
// unchanged.
float clampAngle(float degrees) {
    if (std::isnan(degrees) || degrees < 0) return 0;
    return degrees > 360 ? 360 : degrees;
}

// Codes a single button for press and release. Buttons other than these three give 0.
int vbButton(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

// Sums the held buttons for a move, so left and right together give 3 and a move with nothing
// pressed gives 0.
int vbButtons(Qt::MouseButtons b) {
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

bool hasPicture(const QImage& p) { return !p.isNull() && p.height() != 0 && p.width() != 0; }

}  // namespace

// W and H must be positive, which DrawPanelGradient checks first. Take W = 200, H = 25, A = 90:
// quadrant 0, theta 0, length 25, s = 0 and c = 1000, so the position depends on the row alone.
// With A = 0 the quadrant is 1, the length 200, s = 1000 and c = 0, so it depends on the column
// alone.
PanelGradientPlan PlanPanelGradient(int W, int H, float A, bool M) {
    PanelGradientPlan plan;
    // For whole degrees from 91 to 270 the quadrant is 2 or 3, so the later flip cancels this one.
    // A middle-out gradient therefore keeps C1 at its outer ends whichever way it points.
    plan.swapped = M && A >= 91 && A <= 270;
    int d = roundEven(90.0f - A);
    d %= 360;
    // The remainder of a negative number is negative in C++. For A = 180, d is -90 and becomes
    // 270, which is quadrant 3 with theta 0.
    if (d < 0) d += 360;
    plan.quadrant = d / 90;
    plan.theta = d % 90;
    const bool even = plan.quadrant % 2 == 0;
    // phi comes from the box's diagonal. Even quadrants measure it from the vertical side and odd
    // ones from the horizontal, to match how theta is measured there.
    const float phi = float((even ? std::atan(double(W) / H) : std::atan(double(H) / W)) * kRadToDeg);
    const float t = float((90.0f - std::fabs(float(plan.theta) - phi)) * kDegToRad);
    const qint32 squares = qint32(W) * W + qint32(H) * H;
    // Projects the diagonal onto the gradient's direction, which gives the number of colour steps
    // from corner to corner. The minimum of 1 keeps the line from being empty, since the lookup
    // needs at least one entry.
    plan.length = std::max(roundEven(std::sqrt(double(squares)) * std::sin(double(t))), 1);
    // Quadrants 2 and 3 run opposite to 0 and 1. Exchanging the colours lets the same non-negative
    // factors serve all four.
    if (plan.quadrant >= 2) plan.swapped = !plan.swapped;
    float thetaR = float(plan.theta) * kDegToRad;
    // Odd quadrants measure from the other axis, so the complement is taken. This exchanges the
    // roles of s and c, as the A = 0 case shows.
    if (!even) thetaR = kHalfPi - thetaR;
    plan.s = roundEven(1000 * std::sin(double(thetaR)));
    plan.c = roundEven(1000 * std::cos(double(thetaR)));
    plan.rowsFromBottom = even;
    return plan;
}

// Folding takes the even entries upward and then the odd ones downward, so every colour is used
// once and the length stays L. For L = 5 the order is 0, 2, 4, 3, 1, and for L = 6 it is 0, 2, 4,
// 5, 3, 1.
QList<QRgb> PanelGradientLine(OleColor C1, OleColor C2, int L, bool M) {
    QList<QRgb> line(L);
    for (int j = 0; j < L; ++j) line[j] = channelMix(C1, C2, j, L);
    if (!M) return line;
    QList<QRgb> folded;
    folded.reserve(L);
    for (int j = 0; j < L; j += 2) folded.append(line[j]);
    // Starts from the highest odd index, which is L - 1 when L is even and L - 2 when it is odd.
    // For L = 1 the start is -1 and nothing is added.
    for (int j = (L - 1) % 2 == 1 ? L - 1 : L - 2; j >= 1; j -= 2) folded.append(line[j]);
    return folded;
}

// The surface must have 32-bit pixels, since its rows are written as QRgb. The box may reach past
// the surface on any side, as rows and columns outside are skipped. An empty or negative box draws
// nothing, which covers a body left without room under the header.
void DrawPanelGradient(QImage& surface, int X, int Y, int W, int H, OleColor C1, OleColor C2, float A, bool M) {
    if (W <= 0 || H <= 0) return;
    const PanelGradientPlan plan = PlanPanelGradient(W, H, A, M);
    if (plan.swapped) std::swap(C1, C2);
    const QList<QRgb> line = PanelGradientLine(C1, C2, plan.length, M);
    const int last = int(line.size()) - 1;
    for (int row = 0; row < H; ++row) {
        const int y = Y + row;
        if (y < 0 || y >= surface.height()) continue;
        // Counting from the bottom puts entry 0, which is C1 unless swapped, in the lowest row.
        // With A = 90 and H = 25 the last row reads entry 0 and the top row entry 24.
        const int r = plan.rowsFromBottom ? H - 1 - row : row;
        const long long base = (long long)plan.c * r;
        QRgb* out = reinterpret_cast<QRgb*>(surface.scanLine(y));
        // Limits k so that X + k stays inside the row. For X = -5 the loop starts at k = 5 and
        // writes column 0, so the gradient is cut off and not shifted.
        const int k0 = std::max(0, -X), k1 = std::min(W, surface.width() - X);
        for (int k = k0; k < k1; ++k) {
            // The rounded factors can carry a position one entry past the line's end.
            const int at = int(std::min<long long>((plan.s * (long long)k + base) / 1000, last));
            // Full alpha makes the pixel opaque, so the same value is also valid in a
            // premultiplied image.
            out[X + k] = 0xFF000000u | line[at];
        }
    }
}

// The radii a, b, c and d belong to the top left, top right, bottom left and bottom right corners.
// For each one a square of that side is taken, the ellipse of twice the side is removed from it,
// and the sliver that remains is cut from the rectangle. A radius of 0 or less leaves the corner
// square.
QRegion BuildRoundedRegion(int x1, int y1, int x2, int y2, int a, int b, int c, int d) {
    // Accepts its corners in any order, which the right and bottom cuts rely on because they count
    // back from x2 and y2.
    auto box = [](int ax, int ay, int bx, int by) {
        return QRect(QPoint(std::min(ax, bx), std::min(ay, by)), QSize(std::abs(bx - ax), std::abs(by - ay)));
    };
    auto ellipse = [&](int ax, int ay, int bx, int by) { return QRegion(box(ax, ay, bx, by), QRegion::Ellipse); };
    QRegion R(box(x1, y1, x2, y2));
    if (a > 0) R -= QRegion(box(x1, y1, x1 + a, y1 + a)) - ellipse(x1, y1, x1 + 2 * a, y1 + 2 * a);
    if (b > 0) R -= QRegion(box(x2, y1, x2 - b, y1 + b)) - ellipse(x2 + 1, y1, x2 - 2 * b + 1, y1 + 2 * b);
    if (c > 0) R -= QRegion(box(x1, y2, x1 + c, y2 - c)) - ellipse(x1, y2 + 1, x1 + 2 * c, y2 - 2 * c + 1);
    if (d > 0) R -= QRegion(box(x2, y2, x2 - d, y2 - d)) - ellipse(x2 + 1, y2 + 1, x2 - 2 * d + 1, y2 - 2 * d + 1);
    return R;
}

// For a plain colour the top byte is dropped. System indexes above 30, and 25, are answered here
// with all bits set and never reach TranslateColor.
OleColor PanelTranslateColor(OleColor colour) {
    if (!(colour & kSystemColorFlag)) return colour & 0x00FFFFFFu;
    const OleColor index = colour & 0x7FFFFFFFu;
    if (index > 30 || index == 25) return 0xFFFFFFFFu;
    return TranslateColor(colour);
}

// The values are 0x00BBGGRR colours in the field order of PanelThemeColors. A number outside 0 to
// 11 gives no value, and ApplyTheme then leaves the colours alone.
std::optional<PanelThemeColors> GradientPanelTheme(int theme) {
    static const PanelThemeColors themes[12] = {
        {0x00EDC5A7, 0x00F7E0D3, 0x00FAE8DC, 0x00FCF4EF, 0x00DCC1AD, 0x007B2D02},
        {0x00DABAA8, 0x00ECDCD3, 0x00F1E5DD, 0x00F8F2EF, 0x00D6B4A0, 0x004B2A17},
        {0x00B1CB92, 0x00D8E5C8, 0x00E1EBD5, 0x00F1F5EB, 0x00AAC688, 0x00213B00},
        {0x00C2D6D1, 0x00E0EAE8, 0x00E7EFED, 0x00F4F8F7, 0x00BCD3CD, 0x00324741},
        {0x00E4C992, 0x00F1E3C8, 0x00F5EAD5, 0x00FAF5EB, 0x00E2C488, 0x00553900},
        {0x00B5E5C8, 0x00DAF2E3, 0x00E3F5EA, 0x00F1FAF5, 0x00AEE3C3, 0x00245738},
        {0x00A7C6FA, 0x00D2E2FD, 0x00DDE9FD, 0x00EFF5FE, 0x009FC0FA, 0x0016366D},
        {0x00C9C9AE, 0x00E3E3D6, 0x00EAEAE0, 0x00F5F5F0, 0x00C4C4A6, 0x0039391D},
        {0x00D5B0BF, 0x00EAD7DF, 0x00EFE1E6, 0x00F7F1F3, 0x00D1A9B9, 0x0046202F},
        {0x00AEA6F8, 0x00D6D2FB, 0x00E0DDFC, 0x00F0EFFE, 0x00A79EF7, 0x001D156A},
        {0x00D9D6D3, 0x00ECEAE9, 0x00F1EFEE, 0x00F8F7F7, 0x00D6D2CF, 0x004A4744},
        {0x00B9EEF4, 0x00E4FAFC, 0x00DCF7FA, 0x00EEFCFD, 0x0095E1EA, 0x0066D5E1},
    };
    if (theme < 0 || theme > 11) return std::nullopt;
    return themes[theme];
}

// ---- the control -------------------------------------------------------------------------------

GradientPanel::GradientPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("GradientPanel1"));
    // Moves must arrive with no button held as well, because lastMouseY_ is taken from them and a
    // double-click uses it to tell whether it hit the header.
    setMouseTracking(true);
    // This is a copy of the surrounding font at construction. A later font change in the parent
    // does not alter it.
    captionFont_ = ambientFont();
}

QFont GradientPanel::ambientFont() const { return parentWidget() ? parentWidget()->font() : QApplication::font(); }

// The callers assign the field first, so a handler of PropertyChanged reads the new value while
// image_ still shows the old one. The key is the name used in storage, for example HeaderIcon for
// setIcon. Pass redraw as false only for settings that the drawing does not read.
void GradientPanel::changed(const char* key, bool redraw) {
    emit PropertyChanged(QString::fromLatin1(key));
    if (redraw) Redraw();
}

void GradientPanel::setAutoResize(bool on) { autoResize_ = on; changed("AutoResize", false); }
void GradientPanel::setAutoResizeOn(int button) { autoResizeOn_ = button; changed("AutoResizeOn", false); }
void GradientPanel::setBackAngle(float degrees) { backAngle_ = clampAngle(degrees); changed("BackAngle", true); }
void GradientPanel::setBackColor1(OleColor colour) { backColor1_ = colour; changed("BackColor1", true); }
void GradientPanel::setBackColor2(OleColor colour) { backColor2_ = colour; changed("BackColor2", true); }
void GradientPanel::setBackMiddleOut(bool on) { backMiddleOut_ = on; changed("BackMiddleOut", true); }
void GradientPanel::setBorderColor(OleColor colour) { borderColor_ = colour; changed("BorderColor", true); }
// The width is cut to 16 bits before it is kept, the same type storedProperties writes it in.
void GradientPanel::setBorderWidth(int pixels) { borderWidth_ = qint16(pixels); changed("BorderWidth", true); }
void GradientPanel::setCaption(const QString& text) { caption_ = text; changed("Caption", true); }
void GradientPanel::setCaptionAlignment(int alignment) { captionAlignment_ = alignment; changed("CaptionAlignment", true); }
void GradientPanel::setCaptionColor(OleColor colour) { captionColor_ = colour; changed("CaptionColor", true); }
void GradientPanel::setCaptionFont(const std::optional<QFont>& font) { captionFont_ = font; changed("CaptionFont", true); }
void GradientPanel::setCurveBottomLeft(int radius) { curveBottomLeft_ = radius; changed("CurveBottomLeft", true); }
void GradientPanel::setCurveBottomRight(int radius) { curveBottomRight_ = radius; changed("CurveBottomRight", true); }
void GradientPanel::setCurveTopLeft(int radius) { curveTopLeft_ = radius; changed("CurveTopLeft", true); }
void GradientPanel::setCurveTopRight(int radius) { curveTopRight_ = radius; changed("CurveTopRight", true); }
void GradientPanel::setEnabledSetting(bool on) { enabled_ = on; changed("Enabled", false); }
void GradientPanel::setHeaderAngle(float degrees) { headerAngle_ = clampAngle(degrees); changed("HeaderAngle", true); }
void GradientPanel::setHeaderColor1(OleColor colour) { headerColor1_ = colour; changed("HeaderColor1", true); }
void GradientPanel::setHeaderColor2(OleColor colour) { headerColor2_ = colour; changed("HeaderColor2", true); }
void GradientPanel::setHeaderHeight(int pixels) { headerHeight_ = pixels; changed("HeaderHeight", true); }
void GradientPanel::setIcon(const QImage& icon) { icon_ = icon; changed("HeaderIcon", true); }
void GradientPanel::setHeaderMiddleOut(bool on) { headerMiddleOut_ = on; changed("HeaderMiddleOut", true); }
void GradientPanel::setHeaderVisible(bool on) { headerVisible_ = on; changed("HeaderVisible", true); }
void GradientPanel::setIconSize(int size) { iconSize_ = size; changed("IconSize", true); }
void GradientPanel::setMovable(bool on) { movable_ = on; changed("Movable", false); }
void GradientPanel::setIconAlignment(int alignment) { iconAlignment_ = alignment; changed("IconAlignment", true); }
void GradientPanel::setPicture(const QImage& picture) { picture_ = picture; changed("Picture", true); }

void GradientPanel::setTransparent(bool on) {
    transparent_ = on;
    changed("Transparent", true);
    // Redraw only schedules a paint, while this one paints at once, so the switch shows before the
    // setter returns.
    Refresh();
}

// The number is kept even when no such theme exists. Choosing a theme, even the current one again,
// overwrites colours that were set one by one.
void GradientPanel::setTheme(int theme) {
    theme_ = theme;
    changed("Theme", false);
    ApplyTheme();
}

// Goes through the setters, so each of the six colours raises its own PropertyChanged and redraws.
void GradientPanel::ApplyTheme() {
    const auto colours = GradientPanelTheme(theme_);
    if (!colours) return;
    setHeaderColor2(colours->header2);
    setHeaderColor1(colours->header1);
    setBackColor2(colours->back2);
    setBackColor1(colours->back1);
    setBorderColor(colours->border);
    setCaptionColor(colours->caption);
}

void GradientPanel::Refresh() { repaint(); }

// ---- persistence -------------------------------------------------------------------------------

QStringList GradientPanel::storedKeys() {
    // A new stored property needs its key here, a line in storedProperties and one in
    // applyProperties.
    return {QStringLiteral("HeaderAngle"),    QStringLiteral("BackAngle"),        QStringLiteral("IconSize"),
            QStringLiteral("HeaderColor2"),   QStringLiteral("HeaderColor1"),     QStringLiteral("BackColor2"),
            QStringLiteral("BackColor1"),     QStringLiteral("BorderColor"),      QStringLiteral("CaptionColor"),
            QStringLiteral("Caption"),        QStringLiteral("CaptionAlignment"), QStringLiteral("HeaderHeight"),
            QStringLiteral("CaptionFont"),    QStringLiteral("HeaderIcon"),       QStringLiteral("Enabled"),
            QStringLiteral("BorderWidth"),    QStringLiteral("BackMiddleOut"),    QStringLiteral("HeaderMiddleOut"),
            QStringLiteral("HeaderVisible"),  QStringLiteral("CurveTopLeft"),     QStringLiteral("CurveTopRight"),
            QStringLiteral("CurveBottomLeft"), QStringLiteral("CurveBottomRight"), QStringLiteral("Theme"),
            QStringLiteral("Expanded"),       QStringLiteral("AutoResize"),       QStringLiteral("AutoResizeOn"),
            QStringLiteral("Movable"),        QStringLiteral("IconAlignment"),    QStringLiteral("Transparent"),
            QStringLiteral("Picture")};
}

// The defaults must equal those in applyProperties. A value left out here is filled in from there,
// so a mismatch would change it on a round trip.
QVariantMap GradientPanel::storedProperties() const {
    QVariantMap m;
    auto put = [&m](const char* key, const QVariant& value, const QVariant& def) {
        if (value != def) m.insert(QString::fromLatin1(key), value);
    };
    put("HeaderAngle", headerAngle_, 90.0f);
    put("BackAngle", backAngle_, 90.0f);
    put("IconSize", iconSize_, 1);
    // Colours are written as signed 32-bit numbers, so one with the top bit set is stored as
    // negative. Reading goes through 64 bits and back to quint32, which restores the same bits.
    put("HeaderColor2", qint32(headerColor2_), qint32(0x00F7E0D3));
    put("HeaderColor1", qint32(headerColor1_), qint32(0x00EDC5A7));
    put("BackColor2", qint32(backColor2_), qint32(0x00FCF4EF));
    put("BackColor1", qint32(backColor1_), qint32(0x00FAE8DC));
    put("BorderColor", qint32(borderColor_), qint32(0x00DCC1AD));
    put("CaptionColor", qint32(captionColor_), qint32(0x007B2D02));
    put("Caption", caption_, QStringLiteral("GradientPanel"));
    put("CaptionAlignment", captionAlignment_, 0);
    put("HeaderHeight", headerHeight_, 25);
    // A null entry means no font at all, while a missing entry means the surrounding font. The two
    // must stay distinct, because without a font the header is not drawn.
    if (!captionFont_)
        m.insert(QStringLiteral("CaptionFont"), QVariant());
    else if (*captionFont_ != ambientFont())
        m.insert(QStringLiteral("CaptionFont"), *captionFont_);
    if (hasPicture(icon_)) m.insert(QStringLiteral("HeaderIcon"), icon_);
    put("Enabled", enabled_, false);
    put("BorderWidth", qint16(borderWidth_), qint16(1));
    put("BackMiddleOut", backMiddleOut_, true);
    put("HeaderMiddleOut", headerMiddleOut_, true);
    put("HeaderVisible", headerVisible_, true);
    put("CurveTopLeft", curveTopLeft_, 0);
    put("CurveTopRight", curveTopRight_, 0);
    put("CurveBottomLeft", curveBottomLeft_, 0);
    put("CurveBottomRight", curveBottomRight_, 0);
    put("Theme", theme_, 0);
    put("Expanded", expanded_, true);
    put("AutoResize", autoResize_, true);
    put("AutoResizeOn", autoResizeOn_, 1);
    put("Movable", movable_, false);
    put("IconAlignment", iconAlignment_, 0);
    put("Transparent", transparent_, false);
    if (hasPicture(picture_)) m.insert(QStringLiteral("Picture"), picture_);
    return m;
}

// Writes the fields directly, without PropertyChanged or Redraw, so the new look appears at the
// next Redraw, such as when the panel is shown or resized. A missing key sets the default, while a
// value that cannot be converted leaves the field as it was.
void GradientPanel::applyProperties(const QVariantMap& stored) {
    QHash<QString, QVariant> byKey;
    // If two keys differ only in case, the one later in the map's order wins, because insert
    // replaces the earlier entry.
    for (auto it = stored.begin(); it != stored.end(); ++it) byKey.insert(it.key().toLower(), it.value());
    auto get = [&byKey](const char* key) -> std::optional<QVariant> {
        auto it = byKey.constFind(QString::fromLatin1(key).toLower());
        if (it == byKey.constEnd()) return std::nullopt;
        return it.value();
    };
    auto number = [&](const char* key, auto def, auto& field) {
        const auto v = get(key);
        if (!v) { field = def; return; }
        bool ok = false;
        const double d = v->toDouble(&ok);
        // Converts to the type of the default, so a stored 25.7 becomes 25 for an int setting and
        // stays a fraction for an angle.
        if (ok) field = decltype(def)(d);
    };
    auto colour = [&](const char* key, OleColor def, OleColor& field) {
        const auto v = get(key);
        if (!v) { field = def; return; }
        bool ok = false;
        const qlonglong n = v->toLongLong(&ok);
        if (ok) field = OleColor(quint32(n));
    };
    auto flag = [&](const char* key, bool def, bool& field) {
        const auto v = get(key);
        if (!v) { field = def; return; }
        // Text counts only as true or false, in any case and with outer spaces ignored. Other
        // text, even "1", leaves the field unchanged. Values that are not text go through the
        // number test below, where anything but 0 is true.
        if (v->typeId() == QMetaType::QString) {
            const QString s = v->toString().trimmed().toLower();
            if (s == QLatin1String("true") || s == QLatin1String("false")) field = s == QLatin1String("true");
            return;
        }
        bool ok = false;
        const double d = v->toDouble(&ok);
        if (ok) field = d != 0;
    };
    auto picture = [&](const char* key, QImage& field) {
        const auto v = get(key);
        // A null entry clears the image just as a missing one does.
        if (!v || v->isNull()) { field = QImage(); return; }
        if (v->canConvert<QImage>()) field = v->value<QImage>();
    };

    picture("HeaderIcon", icon_);
    if (const auto v = get("CaptionFont")) {
        if (v->isNull()) captionFont_.reset();
        else if (v->canConvert<QFont>()) captionFont_ = v->value<QFont>();
    } else {
        captionFont_ = ambientFont();
    }
    number("IconSize", 1, iconSize_);
    number("HeaderAngle", 90.0f, headerAngle_);
    number("BackAngle", 90.0f, backAngle_);
    colour("HeaderColor2", 0x00F7E0D3, headerColor2_);
    colour("HeaderColor1", 0x00EDC5A7, headerColor1_);
    colour("BackColor2", 0x00FCF4EF, backColor2_);
    colour("BackColor1", 0x00FAE8DC, backColor1_);
    colour("BorderColor", 0x00DCC1AD, borderColor_);
    colour("CaptionColor", 0x007B2D02, captionColor_);
    if (const auto v = get("Caption")) caption_ = v->toString();
    else caption_ = QStringLiteral("GradientPanel");
    number("CaptionAlignment", 0, captionAlignment_);
    number("HeaderHeight", 25, headerHeight_);
    flag("Enabled", false, enabled_);
    number("BorderWidth", 1, borderWidth_);
    flag("BackMiddleOut", true, backMiddleOut_);
    flag("HeaderMiddleOut", true, headerMiddleOut_);
    flag("HeaderVisible", true, headerVisible_);
    number("CurveTopLeft", 0, curveTopLeft_);
    number("CurveTopRight", 0, curveTopRight_);
    number("CurveBottomLeft", 0, curveBottomLeft_);
    number("CurveBottomRight", 0, curveBottomRight_);
    // Only the number is loaded and ApplyTheme is not run, so the colours read from their own keys
    // are not overwritten.
    number("Theme", 0, theme_);
    flag("Expanded", true, expanded_);
    flag("AutoResize", true, autoResize_);
    number("AutoResizeOn", 1, autoResizeOn_);
    flag("Movable", false, movable_);
    number("IconAlignment", 0, iconAlignment_);
    flag("Transparent", false, transparent_);
    picture("Picture", picture_);
}

// ---- drawing -----------------------------------------------------------------------------------

void GradientPanel::Redraw() {
    // The minimum of 1 by 1 keeps the image from being null when the widget has no size, since a
    // painter cannot open on a null image.
    if (image_.size() != size()) image_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    if (transparent_) {
        // See-through: what the container shows behind the panel stays visible where nothing is drawn.
        image_.fill(Qt::transparent);
        DrawBorder();
        if (headerVisible_) DrawHeader();
    } else {
        image_.fill(toQColor(PanelTranslateColor(windowBack_)));
        if (hasPicture(windowPicture_)) QPainter(&image_).drawImage(0, 0, windowPicture_);
        if (expanded_) DrawBody();
        if (headerVisible_) DrawHeader();
        DrawBorder();
    }
    update();
}

// A picture replaces the gradient and is drawn unscaled from the top left. Otherwise the gradient
// fills what header and border leave: with height 200, header 25 and border 1 it covers 174 rows.
void GradientPanel::DrawBody() {
    if (hasPicture(picture_)) {
        windowPicture_ = picture_;
        QPainter(&image_).drawImage(0, 0, windowPicture_);
        return;
    }
    const OleColor c1 = PanelTranslateColor(backColor1_), c2 = PanelTranslateColor(backColor2_);
    if (headerVisible_)
        DrawPanelGradient(image_, 0, headerHeight_, width(), height() - headerHeight_ - borderWidth_, c1, c2, backAngle_,
                          backMiddleOut_);
    else
        DrawPanelGradient(image_, 0, 0, width(), height(), c1, c2, backAngle_, backMiddleOut_);
}

// Without a caption font nothing of the header is drawn, neither gradient nor icon. In transparent
// mode just the caption and icon appear.
void GradientPanel::DrawHeader() {
    if (!captionFont_) return;
    if (!transparent_)
        DrawPanelGradient(image_, 0, 0, width(), headerHeight_, PanelTranslateColor(headerColor1_),
                          PanelTranslateColor(headerColor2_), headerAngle_, headerMiddleOut_);
    QPainter p(&image_);
    p.setFont(*captionFont_);
    p.setPen(toQColor(PanelTranslateColor(captionColor_)));
    const QFontMetrics fm(*captionFont_);
    // The width of an A in the caption font serves as the side margin, so the margin grows with
    // the font.
    const int m = fm.horizontalAdvance(QLatin1Char('A'));
    int tw = 0;
    const QStringList lines = caption_.split(QLatin1Char('\n'));
    for (const QString& line : lines) tw = std::max(tw, fm.horizontalAdvance(line));
    const int th = fm.height() * int(lines.size());
    int left = 0;
    // 2 centres the caption, 0 puts it at the left, and other values put it at the right. At the
    // left, an icon moves it on by the header's height, whatever side the icon itself is on.
    if (captionAlignment_ == 2) left = roundEven((width() - tw) / 2.0);
    else if (captionAlignment_ == 0) left = hasPicture(icon_) ? headerHeight_ + m : m;
    else left = roundEven(width() - tw - m);
    const int top = roundEven((headerHeight_ - th) / 2.0);
    // QRect built from two points includes the second, hence the - 1. With left = 10 and tw = 60
    // the right edge is 69 and the width 60.
    captionRect_ = QRect(QPoint(left, top), QPoint(roundEven(tw + left) - 1, roundEven(th + top) - 1));
    p.save();
    p.setClipRect(captionRect_);
    // AlignAbsolute keeps the text at the left of its box even in a right-to-left layout, where
    // plain AlignLeft would be mirrored.
    p.drawText(captionRect_, Qt::AlignLeft | Qt::AlignTop | Qt::AlignAbsolute | Qt::TextShowMnemonic, caption_);
    p.restore();
    if (hasPicture(icon_)) {
        const int x = IconLeft();
        if (iconSize_ != 0)
            p.drawImage(QRect(x, 2, headerHeight_ - 2, headerHeight_ - 3), icon_);
        else
            p.drawImage(x, 2, icon_);
    }
}

// With a border of 1 the left position is 5. At the right, with width 300, header height 25 and
// icon size 1, it is 300 - 25 - 3 - 1 = 271.
int GradientPanel::IconLeft() const {
    if (iconAlignment_ == 0) return qint16(2 * borderWidth_ + 3);
    if (iconSize_ == 1) return roundEven(width() - headerHeight_ - 3 - borderWidth_);
    return roundEven(width() - icon_.width() - 3 - borderWidth_);
}

// The border is the outer shape minus the same shape inset by the border width. Both use the same
// radii.
void GradientPanel::DrawBorder() {
    const QRegion outer = BuildRoundedRegion(0, 0, width(), height(), curveTopLeft_, curveTopRight_, curveBottomLeft_,
                                             curveBottomRight_);
    const QRegion inner = BuildRoundedRegion(borderWidth_, borderWidth_, width() - borderWidth_,
                                             height() - borderWidth_, curveTopLeft_, curveTopRight_, curveBottomLeft_,
                                             curveBottomRight_);
    // With a border width of 0 both shapes are equal and the ring is empty.
    const QRegion ring = outer - inner;
    {
        QPainter p(&image_);
        p.setClipRegion(ring);
        p.fillRect(image_.rect(), toQColor(PanelTranslateColor(borderColor_)));
    }
    // The mask cuts the widget itself to the rounded outline, so clicks in the cut corners miss
    // the panel. A plain rectangle needs none, and clearing it removes a mask left from earlier
    // radii.
    if (outer == QRegion(rect())) clearMask();
    else setMask(outer);
}

// ---- collapse, expand and the mouse ------------------------------------------------------------

void GradientPanel::CollapseContainer() {
    if (!expanded_) return;
    // The height is kept in twips, so 200 pixels are stored as 3000. ExpandContainer divides by
    // the same factor.
    savedHeight_ = height() * kTwipsPerPixel;
    image_.fill(toQColor(PanelTranslateColor(windowBack_)));
    windowBack_ = fromQColor(parentWidget() ? parentWidget()->palette().color(QPalette::Window)
                                            : QApplication::palette().color(QPalette::Window));
    // Must come before the resize, whose Redraw would otherwise still draw the body.
    expanded_ = false;
    // HeaderHeight taken as twips lies below the header; the resize rule lifts it to the header.
    resize(width(), roundEven(double(headerHeight_) / kTwipsPerPixel));
    // A hidden widget gets its resize event only when it is shown, so the minimum height is
    // enforced here as well.
    if (height() < headerHeight_) resize(width(), headerHeight_);
    // Lets the pending paint run before returning. Other waiting events run too, so handlers may
    // be entered from inside this call.
    QCoreApplication::processEvents();
}

void GradientPanel::ExpandContainer() {
    if (expanded_) return;
    image_.fill(toQColor(PanelTranslateColor(windowBack_)));
    expanded_ = true;
    resize(width(), roundEven(double(savedHeight_) / kTwipsPerPixel));
    // If the height is already enough, Redraw is called directly, because a resize to the same
    // size sends no event.
    if (height() < headerHeight_) resize(width(), headerHeight_);
    else Redraw();
    QCoreApplication::processEvents();
}

void GradientPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The nested resize can run this handler again before the outer call goes on, so Resize may be
    // raised twice for one change. It ends there, because the height then equals headerHeight_.
    if (height() < headerHeight_) resize(width(), headerHeight_);
    Redraw();
    emit Resize();
}

void GradientPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Brings the image up to date with settings loaded while the panel was hidden.
    Redraw();
}

void GradientPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, image_);
}

void GradientPanel::mousePressEvent(QMouseEvent* event) {
    mouseIsDown_ = true;
    pressedButton_ = vbButton(event->button());
    // Arms the click. A drag or a double-click disarms it, so the release that follows raises no
    // Click.
    clickArmed_ = true;
    int button = pressedButton_, shift = ShiftMask(event->modifiers());
    float x = float(event->position().x()), y = float(event->position().y());
    emit MouseDown(button, shift, x, y);
}

void GradientPanel::mouseReleaseEvent(QMouseEvent* event) {
    mouseIsDown_ = false;
    // Ends a drag: the mouse is let go first, then the MouseMove held back at its start is raised
    // with the values from that moment. The order seen by handlers is MouseDown, MouseMove,
    // MouseUp.
    if (dragging_) {
        dragging_ = false;
        releaseMouse();
        if (pendingMoveEvent_) {
            pendingMoveEvent_ = false;
            emit MouseMove(pendingButton_, pendingShift_, pendingX_, pendingY_);
        }
        clickArmed_ = false;
    }
    int button = vbButton(event->button()), shift = ShiftMask(event->modifiers());
    float x = float(event->position().x()), y = float(event->position().y());
    emit MouseUp(button, shift, x, y);
    // A click counts only if the button is released over the panel, and it is raised after
    // MouseUp.
    if (clickArmed_ && rect().contains(event->position().toPoint())) emit Click();
    clickArmed_ = false;
}

void GradientPanel::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) {
        // The panel follows the pointer; the point it was taken by stays inside the container.
        if (QWidget* container = parentWidget()) {
            // Container coordinates are needed because the panel moves under the pointer. Taken at
            // (10, 5) with the pointer now at (110, 45), the panel goes to (100, 40).
            QPoint at = container->mapFromGlobal(event->globalPosition().toPoint());
            // The inner max keeps the upper bound from falling below 0 in a container without
            // width, as std::clamp requires ordered bounds.
            at.setX(std::clamp(at.x(), 0, std::max(container->width() - 1, 0)));
            at.setY(std::clamp(at.y(), 0, std::max(container->height() - 1, 0)));
            move(at - dragGrab_);
        }
        return;
    }
    // Not updated during a drag, since that branch returns earlier.
    lastMouseY_ = float(event->position().y());
    int button = vbButtons(event->buttons()), shift = ShiftMask(event->modifiers());
    float x = float(event->position().x()), y = float(event->position().y());
    // Left must be the only button held, and a parent is required because the drag is measured in
    // its coordinates.
    if (headerVisible_ && mouseIsDown_ && y < headerHeight_ && movable_ && event->buttons() == Qt::LeftButton &&
        parentWidget()) {
        // Moved as by a title bar; the move's own MouseMove is raised when the move has ended.
        dragging_ = true;
        dragGrab_ = event->position().toPoint();
        // Keeps moves and the release coming to the panel even when the pointer leaves it.
        // mouseReleaseEvent gives the grab back.
        grabMouse();
        pendingMoveEvent_ = true;
        pendingButton_ = button;
        pendingShift_ = shift;
        pendingX_ = x;
        pendingY_ = y;
        return;
    }
    emit MouseMove(button, shift, x, y);
}

void GradientPanel::mouseDoubleClickEvent(QMouseEvent*) {
    // Uses the button of the first press, since Qt sends the second one here and not to
    // mousePressEvent. With autoResizeOn_ at 1 the right button toggles the panel, with 0 the
    // left, and other values turn this off.
    const bool byButton = (pressedButton_ == 2 && autoResizeOn_ == 1) || (pressedButton_ == 1 && autoResizeOn_ == 0);
    if (headerVisible_ && lastMouseY_ < headerHeight_ && autoResize_ && byButton) {
        if (expanded_) CollapseContainer();
        else ExpandContainer();
    }
    clickArmed_ = false;
    emit DblClick();
}

void GradientPanel::keyPressEvent(QKeyEvent* event) {
    int code = VirtualKeyCode(event), shift = ShiftMask(event->modifiers());
    // The code is passed by reference, so a directly connected handler can change it. Setting it
    // to 0 for Esc makes the event count as handled below. Changes to shift have no effect.
    emit KeyDown(code, shift);
    if (!event->text().isEmpty()) {
        int ascii = event->text().at(0).unicode();
        emit KeyPress(ascii);
    }
    // Esc that no handler took goes on to the window, which it may close.
    event->setAccepted(code != 27);
}

void GradientPanel::keyReleaseEvent(QKeyEvent* event) {
    int code = VirtualKeyCode(event), shift = ShiftMask(event->modifiers());
    emit KeyUp(code, shift);
}

}  // namespace tirvex
