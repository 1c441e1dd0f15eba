// The owner-drawn button's stored values, properties, layout and events; its painting is in
// OwnerButtonPaint.cpp.
#include "controls/OwnerButton.h"

#include <QApplication>
#include <QCursor>
#include <QFocusEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>
#include <cmath>

#include "controls/OwnerButtonCanvas.h"

namespace tirvex {

namespace {

// The hover ends on Qt's leave event, or on a move while a mouse button is held (no leave comes
// then); this slow watch only catches the rare case of a button moved or covered under a still
// pointer, which the original's 3 ms pointer poll would also have noticed.
constexpr int kPointerWatchMs = 50;

// ---- Reading stored values -------------------------------------------------------------

bool parseNumber(QString text, qint64& out) {
    text = text.trimmed();
    // A closing & is dropped before the prefix is looked at, so "&HC0EEFF&" and "&HC0EEFF" read as
    // the same number.
    if (text.endsWith(u'&')) text.chop(1);
    bool ok = false;
    if (text.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        // Hex is read unsigned, so a value with the top bit set fits: "&H8000000F" comes out as
        // 2147483663, and the caller narrows it to the width it needs.
        out = qint64(text.mid(2).toULongLong(&ok, 16));
    } else if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        out = qint64(text.mid(2).toULongLong(&ok, 16));
    } else {
        out = text.toLongLong(&ok);
    }
    return ok;
}

int toInt(const QVariant& v, int fallback) {
    // Text goes through parseNumber() because QVariant's own conversion does not know the &H
    // prefix. An empty variant, as a missing key gives, fails the conversion below and yields the
    // fallback.
    if (v.typeId() == QMetaType::QString) {
        qint64 n = 0;
        return parseNumber(v.toString(), n) ? int(n) : fallback;
    }
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok ? n : fallback;
}

bool toBool(const QVariant& v, bool fallback) {
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    // The words are tried first, in either letter case, then a number, where anything but 0 counts
    // as true, so "-1" is true. Text that is neither gives the fallback.
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
        qint64 n = 0;
        return parseNumber(t, n) ? n != 0 : fallback;
    }
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    return ok ? n != 0 : fallback;
}

OleColor toColor(const QVariant& v, OleColor fallback) {
    if (v.typeId() == QMetaType::QColor) return fromQColor(v.value<QColor>());
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        if (t.startsWith(u'#')) {
            const QColor c(t);
            return c.isValid() ? fromQColor(c) : fallback;
        }
        qint64 n = 0;
        // The mask keeps the low 32 bits, so a negative number and its unsigned form name the same
        // colour: -2147483633 and 2147483663 both become 0x8000000F.
        return parseNumber(t, n) ? OleColor(quint64(n) & 0xFFFFFFFFu) : fallback;
    }
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    return ok ? OleColor(quint64(n) & 0xFFFFFFFFu) : fallback;
}

QFont toFont(const QVariant& v, const QFont& fallback) {
    if (v.typeId() == QMetaType::QFont) return v.value<QFont>();
    if (v.typeId() == QMetaType::QString) {
        QFont f = fallback;
        // Parsed into a copy, so text that Qt cannot read leaves the fallback font as it was.
        return f.fromString(v.toString()) ? f : fallback;
    }
    if (v.typeId() == QMetaType::QVariantMap) {
        const QVariantMap m = v.toMap();
        // A map changes just the traits it names and takes the others from the fallback; keys
        // match in either letter case and unknown ones are passed over.
        QFont f = fallback;
        for (auto it = m.begin(); it != m.end(); ++it) {
            const QString k = it.key().toLower();
            if (k == QLatin1String("name")) f.setFamily(it.value().toString());
            else if (k == QLatin1String("size")) f.setPointSizeF(it.value().toDouble());
            else if (k == QLatin1String("bold")) f.setBold(toBool(it.value(), false));
            else if (k == QLatin1String("italic")) f.setItalic(toBool(it.value(), false));
            else if (k == QLatin1String("underline")) f.setUnderline(toBool(it.value(), false));
            else if (k == QLatin1String("strikethrough")) f.setStrikeOut(toBool(it.value(), false));
        }
        return f;
    }
    return fallback;
}

QImage toImage(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::QImage: return v.value<QImage>();
    case QMetaType::QPixmap: return v.value<QPixmap>().toImage();
    case QMetaType::QIcon: {
        const QIcon icon = v.value<QIcon>();
        const QList<QSize> sizes = icon.availableSizes();
        // An icon has no single picture, so the last of its listed sizes is taken; one that lists
        // no sizes gives a null image.
        return sizes.isEmpty() ? QImage() : icon.pixmap(sizes.last()).toImage();
    }
    case QMetaType::QByteArray: return QImage::fromData(v.toByteArray());
    // Text is taken as the path of an image file, while a byte array holds the encoded image
    // itself. Either one gives a null image when it cannot be read.
    case QMetaType::QString: return QImage(v.toString());
    default: return {};
    }
}

Qt::CursorShape cursorShapeFor(int pointer) {
    switch (pointer) {
    case 2: return Qt::CrossCursor;
    case 3: return Qt::IBeamCursor;
    case 5: case 15: return Qt::SizeAllCursor;
    case 6: return Qt::SizeBDiagCursor;
    case 7: return Qt::SizeVerCursor;
    case 8: return Qt::SizeFDiagCursor;
    case 9: return Qt::SizeHorCursor;
    case 10: return Qt::UpArrowCursor;
    case 11: return Qt::WaitCursor;
    case 12: return Qt::ForbiddenCursor;
    case 13: return Qt::BusyCursor;
    case 14: return Qt::WhatsThisCursor;
    default: return Qt::ArrowCursor;
    }
}

int mouseButtonCode(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

int mouseButtonsCode(Qt::MouseButtons b) {
    // The codes add up, so left and right held together give 3; mouseButtonCode() above names the
    // single button that changed.
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

// X11 key codes of the letter and digit keys, for keyboard layouts whose letters are not Latin.
int virtualKeyFromScanCode(quint32 scanCode) {
    static const char rows[][2] = {
        {24, 'Q'}, {25, 'W'}, {26, 'E'}, {27, 'R'}, {28, 'T'}, {29, 'Y'}, {30, 'U'}, {31, 'I'}, {32, 'O'},
        {33, 'P'}, {38, 'A'}, {39, 'S'}, {40, 'D'}, {41, 'F'}, {42, 'G'}, {43, 'H'}, {44, 'J'}, {45, 'K'},
        {46, 'L'}, {52, 'Z'}, {53, 'X'}, {54, 'C'}, {55, 'V'}, {56, 'B'}, {57, 'N'}, {58, 'M'},
        {10, '1'}, {11, '2'}, {12, '3'}, {13, '4'}, {14, '5'}, {15, '6'}, {16, '7'}, {17, '8'}, {18, '9'},
        {19, '0'},
    };
    for (const auto& r : rows)
        if (quint32(r[0]) == scanCode) return r[1];
    return 0;
}

}  // namespace

int ShiftMask(Qt::KeyboardModifiers m) {
    // Shift is 1, Ctrl 2 and Alt 4, added together: Ctrl+Shift gives 3.
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

int VirtualKeyCode(const QKeyEvent* e) {
    const int key = e->key();
    const bool keypad = e->modifiers() & Qt::KeypadModifier;
    // Must come before the plain digit test, since Qt reports the same key for both rows and tells
    // them apart by the modifier: keypad 5 gives 101, the 5 above the letters 53.
    if (keypad && key >= Qt::Key_0 && key <= Qt::Key_9) return 96 + (key - Qt::Key_0);
    // Qt's codes for the Latin letters and the digits equal the virtual key codes, so they pass
    // through unchanged: A is 65.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return key;
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return key;
    // F1 gives 112, F5 gives 116 and F24 gives 135.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
    case Qt::Key_Clear: return 12;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Print: return 44;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Help: return 47;
    // Off the keypad the asterisk answers with 56, the code of the digit 8 that carries it on a US
    // keyboard; the plus below likewise shares 187 with the equals sign.
    case Qt::Key_Asterisk: return keypad ? 106 : 56;
    case Qt::Key_Plus: return keypad ? 107 : 187;
    case Qt::Key_Minus: return keypad ? 109 : 189;
    case Qt::Key_Period: return keypad ? 110 : 190;
    case Qt::Key_Slash: return keypad ? 111 : 191;
    case Qt::Key_NumLock: return 144;
    case Qt::Key_ScrollLock: return 145;
    case Qt::Key_Semicolon: return 186;
    case Qt::Key_Equal: return 187;
    case Qt::Key_Comma: return 188;
    case Qt::Key_QuoteLeft: return 192;
    case Qt::Key_BracketLeft: return 219;
    case Qt::Key_Backslash: return 220;
    case Qt::Key_BracketRight: return 221;
    case Qt::Key_Apostrophe: return 222;
    default: break;
    }
    // A key that matched nothing so far, such as a Cyrillic letter, is named by its place on the
    // keyboard: scan code 38 gives 65, the code of A. A place outside the table gives 0.
    if (const int vk = virtualKeyFromScanCode(e->nativeScanCode())) return vk;
    return 0;
}

// ---- Life cycle -------------------------------------------------------------------------

OwnerButton::OwnerButton(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends moves only while a button is held, and mouseMoveEvent() could not
    // notice the pointer arriving.
    setMouseTracking(true);
    // The button fills its whole area from its own image, so Qt need not paint the parent's
    // background beneath it first. captureBackground() lifts this for a moment.
    setAttribute(Qt::WA_OpaquePaintEvent);
    pointerWatch_.setInterval(kPointerWatchMs);
    // The timer runs only during a hover: mouseMoveEvent() starts it when the pointer arrives and
    // pointerGone() stops it.
    connect(&pointerWatch_, &QTimer::timeout, this, [this] {
        if (!isMouseOver(QCursor::pos())) pointerGone();
    });
    // A new button takes the colours of the system scheme as its own custom colours.
    setButtonColors();
    backColor_ = backOver_ = colors_.FaceColor;
    foreColor_ = foreOver_ = colors_.TextColor;
    calcLayout();
}

OwnerButton::~OwnerButton() {
    redrawEnabled_ = false;
}

// storedProperties() writes under these same names, leaving out MICON, PICN and PICH while their
// pictures are null. A new stored value needs its key here, there and in applyProperties().
QStringList OwnerButton::storedKeys() {
    return {QStringLiteral("BTYPE"), QStringLiteral("TX"),    QStringLiteral("ENAB"),   QStringLiteral("FONT"),
            QStringLiteral("COLTYPE"), QStringLiteral("FOCUSR"), QStringLiteral("BCOL"), QStringLiteral("BCOLO"),
            QStringLiteral("FCOL"),  QStringLiteral("FCOLO"), QStringLiteral("MCOL"),   QStringLiteral("MPTR"),
            QStringLiteral("MICON"), QStringLiteral("PICN"),  QStringLiteral("PICH"),   QStringLiteral("UMCOL"),
            QStringLiteral("SOFT"),  QStringLiteral("PICPOS"), QStringLiteral("NGREY"), QStringLiteral("FX"),
            QStringLiteral("HAND"),  QStringLiteral("CHECK"), QStringLiteral("VALUE")};
}

void OwnerButton::applyProperties(const QVariantMap& stored) {
    // Keys are brought to upper case, so "Btype" is found as "BTYPE". Should two keys differ only
    // in case, the one later in the map's order wins.
    QHash<QString, QVariant> byKey;
    for (auto it = stored.begin(); it != stored.end(); ++it) byKey.insert(it.key().toUpper(), it.value());
    auto read = [&byKey](const char* key) -> QVariant { return byKey.value(QLatin1String(key)); };
    auto has = [&byKey](const char* key) { return byKey.contains(QLatin1String(key)); };

    // The earlier setting is put back rather than simply switched on, so a button that is hidden
    // or under DisableRefresh() stays undrawn.
    const bool wasRedraw = redrawEnabled_;
    redrawEnabled_ = false;  // one repaint at the end, not one per value (the font's included)

    // A missing key reads as an empty value, which each conversion turns into its default.
    buttonType_ = toInt(read("BTYPE"), 2);
    caption_ = read("TX").toString();
    const bool enabled = toBool(read("ENAB"), true);
    // Without the key the button keeps the font it has, one inherited from its parent included.
    if (has("FONT")) setFont(toFont(read("FONT"), font()));
    colorScheme_ = toInt(read("COLTYPE"), 1);
    showFocusRect_ = toBool(read("FOCUSR"), true);
    backColor_ = toColor(read("BCOL"), systemColor(COLOR_BTNFACE));
    // The hover colour falls back to the normal colour read just before it, so each pair has to be
    // read in this order.
    backOver_ = toColor(read("BCOLO"), backColor_);
    foreColor_ = toColor(read("FCOL"), systemColor(COLOR_BTNTEXT));
    foreOver_ = toColor(read("FCOLO"), foreColor_);
    maskColor_ = toColor(read("MCOL"), 0x00C0C0C0);
    pictureNormal_ = toImage(read("PICN"));
    pictureOver_ = toImage(read("PICH"));
    useMaskColor_ = toBool(read("UMCOL"), true);
    softBevel_ = toBool(read("SOFT"), false);
    picturePosition_ = toInt(read("PICPOS"), 0);
    useGreyscale_ = toBool(read("NGREY"), false);
    specialEffect_ = toInt(read("FX"), 0);
    // The hand setting decides the pointer whatever "MPTR" and "MICON" said.
    setHandPointer(toBool(read("HAND"), false));
    checkBoxBehaviour_ = toBool(read("CHECK"), false);
    value_ = toBool(read("VALUE"), false);
    // Done while drawing is still off, because the EnabledChange event asks for a redraw at once.
    setEnabled(enabled);
    redrawEnabled_ = wasRedraw;
    // The picture's size must be known before resizeProcedure() below, whose layout reads it.
    measurePicture();
    setAccessKey();
    // The original computed the colours when the form showed the button; a form may apply its
    // values after showing, so they are computed here too, and the shape follows the size.
    setButtonColors();
    if (buttonType_ == 11 && isVisible() && redrawEnabled_) captureBackground();
    // Comes last because it draws from everything set above: it works out the focus rectangle, the
    // layout and the shape, then draws the face.
    resizeProcedure();
}

QVariantMap OwnerButton::storedProperties() const {
    QVariantMap m;
    m.insert(QStringLiteral("BTYPE"), buttonType_);
    m.insert(QStringLiteral("TX"), caption_);
    m.insert(QStringLiteral("ENAB"), Enabled());
    m.insert(QStringLiteral("FONT"), font());
    m.insert(QStringLiteral("COLTYPE"), colorScheme_);
    m.insert(QStringLiteral("FOCUSR"), showFocusRect_);
    // Colours are stored as signed 32-bit numbers, so 0x8000000F is written as -2147483633;
    // toColor() turns it back into the same bits.
    m.insert(QStringLiteral("BCOL"), qint32(backColor_));
    m.insert(QStringLiteral("BCOLO"), qint32(backOver_));
    m.insert(QStringLiteral("FCOL"), qint32(foreColor_));
    m.insert(QStringLiteral("FCOLO"), qint32(foreOver_));
    m.insert(QStringLiteral("MCOL"), qint32(maskColor_));
    m.insert(QStringLiteral("MPTR"), QVariant::fromValue<qint16>(qint16(mousePointer_)));
    if (!mouseIcon_.isNull()) m.insert(QStringLiteral("MICON"), mouseIcon_);
    if (!pictureNormal_.isNull()) m.insert(QStringLiteral("PICN"), pictureNormal_);
    if (!pictureOver_.isNull()) m.insert(QStringLiteral("PICH"), pictureOver_);
    m.insert(QStringLiteral("UMCOL"), useMaskColor_);
    m.insert(QStringLiteral("SOFT"), softBevel_);
    m.insert(QStringLiteral("PICPOS"), picturePosition_);
    m.insert(QStringLiteral("NGREY"), useGreyscale_);
    m.insert(QStringLiteral("FX"), specialEffect_);
    m.insert(QStringLiteral("HAND"), handPointer_);
    m.insert(QStringLiteral("CHECK"), checkBoxBehaviour_);
    m.insert(QStringLiteral("VALUE"), value_);
    return m;
}

// ---- Properties ------------------------------------------------------------------------

void OwnerButton::setCaption(const QString& caption) {
    caption_ = caption;
    setAccessKey();
    calcLayout();
    DrawButton(0, true);
}

void OwnerButton::setButtonType(int type) {
    buttonType_ = type;
    // Style 11 captures what lies behind the button, and does so before resizeProcedure() draws
    // the new face.
    if (type == 11 && redrawEnabled_ && isVisible()) captureBackground();
    setButtonColors();  // the tone depends on the style
    resizeProcedure();
}

void OwnerButton::setColorScheme(int scheme) {
    colorScheme_ = scheme;
    setButtonColors();
    DrawButton(0, true);
}

void OwnerButton::setShowFocusRect(bool on) {
    showFocusRect_ = on;
    // Drawn in the state it already has, so a button held down at this moment stays down.
    DrawButton(lastState_, true);
}

// A colour setting changes the derived colours, then the face.
void OwnerButton::recolour() {
    setButtonColors();
    DrawButton(lastState_, true);
}

void OwnerButton::setBackColor(OleColor colour) {
    backColor_ = colour;
    recolour();
}

void OwnerButton::setBackOver(OleColor colour) {
    backOver_ = colour;
    recolour();
}

void OwnerButton::setForeColor(OleColor colour) {
    foreColor_ = colour;
    recolour();
}

void OwnerButton::setForeOver(OleColor colour) {
    foreOver_ = colour;
    recolour();
}

void OwnerButton::setMaskColor(OleColor colour) {
    // The mask colour is one of the inputs of buttonColors(), hence the full recolouring and not
    // just a redraw.
    maskColor_ = colour;
    recolour();
}

void OwnerButton::setSoftBevel(bool on) {
    softBevel_ = on;
    recolour();
}

void OwnerButton::setMousePointer(int pointer) {
    mousePointer_ = qint16(pointer);
    applyPointer();
}

void OwnerButton::setMouseIcon(const QPixmap& icon) {
    mouseIcon_ = icon;
    applyPointer();
}

void OwnerButton::setHandPointer(bool on) {
    handPointer_ = on;
    // Drops any icon set before, and the pointer number with it: 99 for the hand, 1 for the arrow.
    // A caller that wants its own icon has to set it after this call.
    mouseIcon_ = QPixmap();
    mousePointer_ = on ? 99 : 1;
    applyPointer();
}

void OwnerButton::applyPointer() {
    // 0 gives up the button's own cursor, so its parent's shows through. 99 means a custom one:
    // the icon if there is one, else the hand or the arrow. Other numbers go through
    // cursorShapeFor().
    if (mousePointer_ == 0) {
        unsetCursor();
    } else if (mousePointer_ == 99) {
        if (!mouseIcon_.isNull()) setCursor(QCursor(mouseIcon_));
        else setCursor(handPointer_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
    } else {
        setCursor(cursorShapeFor(mousePointer_));
    }
}

void OwnerButton::setPictureNormal(const QImage& picture) {
    pictureNormal_ = picture;
    measurePicture();
    calcLayout();
    DrawButton(lastState_, true);
}

void OwnerButton::setPictureOver(const QImage& picture) {
    pictureOver_ = picture;
    if (isOver_) DrawButton(lastState_, true);
}

void OwnerButton::setUseMaskColor(bool on) {
    useMaskColor_ = on;
    if (!pictureNormal_.isNull()) DrawButton(lastState_, true);
}

void OwnerButton::setUseGreyscale(bool on) {
    useGreyscale_ = on;
    if (!pictureNormal_.isNull()) DrawButton(lastState_, true);
}

void OwnerButton::setPicturePosition(int position) {
    picturePosition_ = position;
    calcLayout();
    DrawButton(lastState_, true);
}

void OwnerButton::setSpecialEffect(int effect) {
    specialEffect_ = effect;
    DrawButton(lastState_, true);
}

void OwnerButton::setCheckBoxBehaviour(bool on) {
    checkBoxBehaviour_ = on;
    DrawButton(lastState_, true);
}

void OwnerButton::setValue(bool on) {
    value_ = on;
    // The value is kept in either case but redrawn only for a button that behaves as a check box.
    // Unlike a click, setting it emits no Click.
    if (checkBoxBehaviour_) DrawButton(0, true);
}

void OwnerButton::setDisplayAsDefault(bool on) {
    displayAsDefault_ = on;
    recolour();
}

void OwnerButton::setFontBold(bool on) {
    QFont f = font();
    f.setBold(on);
    // Needs no layout or drawing here: setFont() raises a FontChange event, and changeEvent() does
    // both. The other font setters rely on the same path.
    setFont(f);
}

void OwnerButton::setFontItalic(bool on) {
    QFont f = font();
    f.setItalic(on);
    setFont(f);
}

void OwnerButton::setFontUnderline(bool on) {
    QFont f = font();
    f.setUnderline(on);
    setFont(f);
}

void OwnerButton::setFontName(const QString& name) {
    QFont f = font();
    f.setFamily(name);
    setFont(f);
}

int OwnerButton::FontSize() const {
    // A size halfway between two whole numbers goes to the even one in the default rounding mode:
    // 8.5 gives 8 and 9.5 gives 10. A font sized in pixels gives -1.
    return int(std::nearbyint(font().pointSizeF()));
}

void OwnerButton::setFontSize(double points) {
    QFont f = font();
    f.setPointSizeF(points);
    setFont(f);
}

void OwnerButton::Refresh() {
    if (buttonType_ == 11) captureBackground();
    setButtonColors();
    calcLayout();
    // Ends a DisableRefresh(), and has to come before the draw for that draw to take effect.
    redrawEnabled_ = true;
    DrawButton(lastState_, true);
}

void OwnerButton::DisableRefresh() {
    // Drawing stays off until Refresh() or the next show, so a caller can change several
    // properties and pay for one redraw.
    redrawEnabled_ = false;
}

void OwnerButton::click() {
    // clickPath() takes only a left press, so a click from code or from the access key poses as
    // one. A disabled button still ignores it there.
    lastButton_ = 1;
    clickPath();
}

// ---- Colours, layout, shape --------------------------------------------------------------

void OwnerButton::setButtonColors() {
    // buttonColors() computes without storing, so the same sum can be made for another back colour
    // while the button keeps its present set; this is where the result is stored.
    colors_ = buttonColors(backColor_);
}

ButtonColors OwnerButton::buttonColors(OleColor backColor) const {
    ColorInputs in;
    in.colorScheme = colorScheme_;
    in.buttonType = buttonType_;
    in.softBevel = softBevel_;
    in.backColor = backColor;
    in.foreColor = foreColor_;
    in.foreOver = foreOver_;
    in.maskColor = maskColor_;
    // The container's palette feeds the colours, so a change of parent or palette has to run this
    // again, as changeEvent() does. A button without a parent uses its own palette.
    const QWidget* container = parentWidget() ? parentWidget() : this;
    in.containerBack = fromQColor(container->palette().color(container->backgroundRole()));
    in.containerText = fromQColor(container->palette().color(container->foregroundRole()));
    return SetButtonColors(in, colors_);
}

void OwnerButton::measurePicture() {
    if (pictureNormal_.isNull()) {
        pictureWidth_ = pictureHeight_ = 0;
        return;
    }
    // Measured in logical pixels: a picture 32 pixels wide with a device pixel ratio of 2 counts
    // as 16.
    const QSizeF size = pictureNormal_.deviceIndependentSize();
    pictureWidth_ = int(std::nearbyint(size.width()));
    pictureHeight_ = int(std::nearbyint(size.height()));
}

void OwnerButton::calcLayout() {
    calcLayout(font());
}

void OwnerButton::calcLayout(const QFont& font) {
    // The caption and font go in before CalcLayout() runs, because the measuring function below
    // lays out this same text at the widths it is asked about.
    captionText_.setText(caption_);
    captionText_.setFont(font);
    LayoutInput in;
    in.w = width();
    in.h = height();
    in.pw = pictureWidth_;
    in.ph = pictureHeight_;
    in.picturePosition = picturePosition_;
    in.placePicture = !pictureNormal_.isNull() || !pictureOver_.isNull();
    in.caption = caption_;
    in.pictureX = layout_.pictureX;
    in.pictureY = layout_.pictureY;
    in.measure = [this](const PixelBox& box) { return captionText_.layout(box.width()); };
    layout_ = CalcLayout(in);
}

void OwnerButton::setAccessKey() {
    // The old shortcut is released first; otherwise a changed caption would leave the previous Alt
    // key still clicking the button.
    if (shortcutId_) {
        releaseShortcut(shortcutId_);
        shortcutId_ = 0;
    }
    accessKey_ = AccessKeyOf(caption_);
    // An access key of S grabs Alt+S. A caption without one leaves the id at 0, which event()
    // takes as no shortcut.
    if (!accessKey_.isNull()) shortcutId_ = grabShortcut(QKeySequence::mnemonic(QStringLiteral("&") + accessKey_));
}

void OwnerButton::makeButtonRegion() {
    const int w = width(), h = height();
    // Starts from the whole box and takes out single pixels. Styles 1 and 14 lose one pixel at
    // each corner, style 5 one at two opposite corners, and styles 3 and 4 three at each corner.
    auto cut = [w, h](std::initializer_list<QPoint> pixels) {
        QRegion r(0, 0, w, h);
        for (const QPoint& p : pixels) r -= QRegion(p.x(), p.y(), 1, 1);
        return r;
    };
    QRegion region;
    switch (buttonType_) {
    case 1:
    case 14:
        region = cut({{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}});
        break;
    case 5:
        region = cut({{w - 1, 0}, {0, h - 1}});
        break;
    case 3:
    case 4:
        region = cut({{0, 0}, {1, 0}, {0, 1}, {w - 1, 0}, {w - 2, 0}, {w - 1, 1},
                      {0, h - 1}, {1, h - 1}, {0, h - 2}, {w - 1, h - 1}, {w - 2, h - 1}, {w - 1, h - 2}});
        break;
    case 13:
        // The ellipse is built from strips one pixel high. Both ends of a span belong to it, hence
        // the added 1: from 4 to 15 is 12 pixels.
        for (int y = 0; y < h; ++y) {
            int x0, x1;
            if (ellipseSpan(y, w, h, 0, x0, x1)) region += QRegion(x0, y, x1 - x0 + 1, 1);
        }
        break;
    default:
        // The other styles fill their rectangle, so a mask left by an earlier style has to go.
        clearMask();
        return;
    }
    // An empty region would mean "no shape" to Qt; a shape wholly cut away must show nothing.
    if (region.isEmpty()) region = QRegion(w + 1, h + 1, 1, 1);
    setMask(region);
}

void OwnerButton::resizeProcedure() {
    const int w = width(), h = height();
    // Style 2 at 80 by 24 gets {4, 4, 76, 20}. A style outside 1 to 14 keeps the rectangle it had.
    if (buttonType_ >= 7 && buttonType_ <= 13) focusRect_ = {3, 3, w - 3, h - 3};
    else if (buttonType_ == 14) focusRect_ = {6, 6, w - 4, h - 4};
    else if (buttonType_ >= 1 && buttonType_ <= 6) focusRect_ = {4, 4, w - 4, h - 4};
    // The layout and shape follow the new size before the face is drawn from them; a button of no
    // height is not drawn.
    calcLayout();
    makeButtonRegion();
    if (h != 0) DrawButton(0, true);
}

void OwnerButton::captureBackground() {
    QWidget* top = window();
    // A button that is its own window has nothing behind it, and no capture is made while drawing
    // is off, so callers switch drawing on first.
    if (top == this || !redrawEnabled_) return;
    if (backgroundImage_.isNull()) {
        if (width() <= 0 || height() <= 0) return;
        backgroundImage_ = QImage(size(), QImage::Format_RGB32);
        backgroundImage_.fill(toQRgb(colors_.FaceColor));
    }
    // What lies behind the button: the window drawn with this button leaving its area unpainted.
    inCapture_ = true;
    // While inCapture_ is set paintEvent() draws nothing. Clearing the opaque mark as well makes
    // Qt paint the parent's background under the button, which it would otherwise skip.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    QImage shot = backgroundImage_;
    {
        QPainter painter(&shot);
        // Only the button's own rectangle of the window is rendered, moved to the image's corner:
        // for a button at 120, 40 that point lands on 0, 0. The inner block ends the painter
        // before the image is handed over.
        const QPoint at = mapTo(top, QPoint(0, 0));
        top->render(&painter, QPoint(0, 0), QRegion(QRect(at, shot.size())),
                    QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    inCapture_ = false;
    backgroundImage_ = shot;
}

// ---- Events ------------------------------------------------------------------------------

bool OwnerButton::event(QEvent* e) {
    if (e->type() == QEvent::Shortcut) {
        auto* se = static_cast<QShortcutEvent*>(e);
        // The id is tested for 0 first, since that stands for no access key. Shortcuts with other
        // ids go on to QWidget.
        if (shortcutId_ && se->shortcutId() == shortcutId_) {
            click();
            return true;
        }
    }
    return QWidget::event(e);
}

void OwnerButton::paintEvent(QPaintEvent*) {
    // The face is made ahead of time in image_, and painting just copies it. Nothing is drawn
    // before the first face exists, or while the window is rendered for captureBackground().
    if (inCapture_ || image_.isNull()) return;
    QPainter painter(this);
    painter.drawImage(0, 0, image_);
}

void OwnerButton::resizeEvent(QResizeEvent*) {
    if (inCapture_) return;
    resizeProcedure();
}

void OwnerButton::showEvent(QShowEvent*) {
    if (buttonType_ == 11) {
        // Has to precede the capture, which returns at once while drawing is off, as hideEvent()
        // leaves it.
        redrawEnabled_ = true;
        captureBackground();
    }
    redrawEnabled_ = true;
    // Kept for the comparison below, since the container's palette may have changed while the
    // button was hidden. Style 11 and a checked check box are left out of the shortcut and drawn
    // afresh.
    const ButtonColors before = colors_;
    setButtonColors();
    // Shown again with nothing changed since its face was drawn (a window built once and shown at each
    // use): that face is the one a draw would make.
    if (!faceStale_ && lastState_ == 0 && caption_ == lastCaption_ && colors_ == before && image_.size() == size() && buttonType_ != 11 &&
        !(checkBoxBehaviour_ && value_)) {
        update();
        return;
    }
    DrawButton(0, true);
}

void OwnerButton::hideEvent(QHideEvent*) {
    // Switched off before the hover is ended below; pointerGone() still clears the hover state and
    // emits MouseOut.
    redrawEnabled_ = false;
    // A hidden button is no longer under the pointer.
    if (overTracking_) pointerGone();
}

void OwnerButton::changeEvent(QEvent* e) {
    switch (e->type()) {
    case QEvent::EnabledChange:
        DrawButton(0, true);
        break;
    case QEvent::FontChange:
        // A new font changes the measured size of the caption, so the layout is redone before the
        // drawing.
        calcLayout();
        DrawButton(0, true);
        break;
    case QEvent::PaletteChange:
    case QEvent::ParentChange:
        setButtonColors();
        DrawButton(lastState_, true);
        break;
    default:
        break;
    }
    QWidget::changeEvent(e);
}

void OwnerButton::focusInEvent(QFocusEvent* e) {
    hasFocus_ = true;
    DrawButton(lastState_, true);
    QWidget::focusInEvent(e);
}

void OwnerButton::focusOutEvent(QFocusEvent* e) {
    hasFocus_ = false;
    DrawButton(lastState_, true);
    QWidget::focusOutEvent(e);
}

bool OwnerButton::isMouseOver(const QPointF& globalPos) const {
    if (!isVisible()) return false;
    // Asks which widget is on top at that point, so a button covered by another widget or window
    // does not count as under the pointer.
    return QApplication::widgetAt(globalPos.toPoint()) == this;
}

void OwnerButton::pointerGone() {
    // The leave event, the timer, a move and a hide can all report the same departure; this check
    // makes one hover end in a single MouseOut. The flag is cleared before the signal, so a
    // handler that leads back here finds nothing to do.
    if (!overTracking_) return;
    overTracking_ = false;
    pointerWatch_.stop();
    isOver_ = false;
    DrawButton(0, true);
    emit MouseOut();
}

void OwnerButton::mousePressEvent(QMouseEvent* e) {
    int button = mouseButtonCode(e->button());
    int shift = ShiftMask(e->modifiers());
    float x = float(e->position().x()), y = float(e->position().y());
    press(button, shift, x, y, false);
}

void OwnerButton::mouseDoubleClickEvent(QMouseEvent*) {
    // The second press of a double-click counts as a press only, never as a second click.
    if (lastButton_ != 1) return;
    int button = 1, shift = 0;
    float x = 0, y = 0;
    press(button, shift, x, y, true);
}

void OwnerButton::press(int& button, int& shift, float& x, float& y, bool secondOfDoubleClick) {
    // The signal goes out first, so its handler runs before the button is recorded and the face
    // goes down.
    emit MouseDown(button, shift, x, y);
    lastButton_ = button;
    pressedInside_ = true;
    // Remembered until the release, which then ends the press without a click.
    doubleClickPress_ = secondOfDoubleClick;
    // The right button, code 2, does not push the face down; left and middle do.
    if (button != 2) DrawButton(2, false);
}

void OwnerButton::mouseReleaseEvent(QMouseEvent* e) {
    int button = mouseButtonCode(e->button());
    int shift = ShiftMask(e->modifiers());
    float x = float(e->position().x()), y = float(e->position().y());
    emit MouseUp(button, shift, x, y);
    if (button != 2) DrawButton(0, false);
    // A click needs a press that began here, was not the second of a double-click, and a pointer
    // still over the button. The flags are cleared before clickPath() because its handler may run
    // for long, for example by opening a dialog. Which button it was is checked there.
    const bool clicked = pressedInside_ && !doubleClickPress_ && isMouseOver(e->globalPosition());
    pressedInside_ = false;
    doubleClickPress_ = false;
    if (clicked) clickPath();
}

void OwnerButton::mouseMoveEvent(QMouseEvent* e) {
    // A move reports all the buttons held, added together, where press and release report the one
    // that changed.
    int button = mouseButtonsCode(e->buttons());
    int shift = ShiftMask(e->modifiers());
    float x = float(e->position().x()), y = float(e->position().y());
    emit MouseMove(button, shift, x, y);
    const Qt::MouseButtons held = e->buttons();
    const bool over = isMouseOver(e->globalPosition());
    if (held != Qt::NoButton && held != Qt::LeftButton) {
        // another button held: nothing more
    } else if (over && held == Qt::NoButton) {
        // Entered on the first free move over the button, so further moves within the same hover
        // neither redraw nor emit MouseOver again.
        if (!isOver_) {
            overTracking_ = true;
            pointerWatch_.start();
            isOver_ = true;
            DrawButton(0, true);
            emit MouseOver();
        }
    } else if (over) {
        // With the left button held the face is drawn down, and the hover flag is on for this draw
        // only.
        isOver_ = true;
        DrawButton(2, false);
        isOver_ = false;
    } else {
        // Dragged off with the left button held, the face comes up again; a release out there
        // makes no click.
        DrawButton(0, false);
    }
    // While a button is held no leave event comes; the pointer watch notices the pointer gone.
    if (overTracking_ && !over) pointerGone();
}

void OwnerButton::leaveEvent(QEvent* e) {
    pointerGone();
    QWidget::leaveEvent(e);
}

void OwnerButton::keyPressEvent(QKeyEvent* e) {
    int code = VirtualKeyCode(e);
    int shift = ShiftMask(e->modifiers());
    emit KeyDown(code, shift);
    // Kept for keyReleaseEvent(), which clicks on Space only if Space was the last key pressed
    // here.
    lastKey_ = code;
    switch (code) {
    // Space pushes the face down now and clicks on release. Left and Up move the focus back, Right
    // and Down move it on.
    case 32: DrawButton(2, false); break;
    case 37: case 38: focusNextPrevChild(false); break;
    case 39: case 40: focusNextPrevChild(true); break;
    default: break;
    }
    const QString text = e->text();
    if (!text.isEmpty()) {
        // Only the first UTF-16 unit of the text is sent, and a key that produces no text sends no
        // KeyPress.
        int ch = text.at(0).unicode();
        emit KeyPress(ch);
    }
    // Esc that no handler took goes on to the window, as a push button leaves it to its dialog.
    e->setAccepted(code != 27);
}

void OwnerButton::keyReleaseEvent(QKeyEvent* e) {
    // A held key can send release events as it repeats. Swallowing them makes a held Space click
    // once, when it is really let go.
    if (e->isAutoRepeat()) {
        e->accept();
        return;
    }
    int code = VirtualKeyCode(e);
    int shift = ShiftMask(e->modifiers());
    emit KeyUp(code, shift);
    // Pressing another key while Space is down changes lastKey_ and so cancels the click.
    if (lastKey_ == 32 && code == 32) {
        if (checkBoxBehaviour_) value_ = !value_;
        DrawButton(0, false);
        update();
        emit Click();
    }
    e->accept();
}

void OwnerButton::clickPath() {
    // Mouse clicks, click() and the access key all end here. The enabled check matters for calls
    // from code, and for a MouseUp handler that has just disabled the button.
    if (lastButton_ != 1 || !Enabled()) return;
    // The value is flipped and the face drawn before Click goes out, so a handler already reads
    // the new value.
    if (checkBoxBehaviour_) value_ = !value_;
    DrawButton(0, true);
    update();
    emit Click();
}

}  // namespace tirvex
