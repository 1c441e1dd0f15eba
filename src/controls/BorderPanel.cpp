/*
 * Keeps the panel's colours and scale mode and paints a filled background with four nested
 * outlines. A setter stores its value and emits PropertyChanged, while applyProperties loads the
 * whole set without signals. The outline rectangles are computed on a resize and kept in shapes_,
 * from which paintEvent draws, so a colour change needs only a repaint.
 */
#include "controls/BorderPanel.h"

#include <QPainter>

namespace tirvex {

BorderPanel::BorderPanel(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("BorderPanel1")); }

// update() only queues the paint, so listeners hear of the change before it shows. The signal is
// sent even when the value stays the same.
void BorderPanel::setBorderColor(OleColor colour) { borderColor_ = colour; update(); emit PropertyChanged(QStringLiteral("BorderColor")); }
// No repaint, since the painting does not read the scale mode.
void BorderPanel::setScaleMode(int mode) { scaleMode_ = qint16(mode); emit PropertyChanged(QStringLiteral("ScaleMode")); }
void BorderPanel::setBackColor(OleColor colour) { backColor_ = colour; update(); emit PropertyChanged(QStringLiteral("BackColor")); }
void BorderPanel::setInsideBorderColor(OleColor colour) { insideBorderColor_ = colour; update(); emit PropertyChanged(QStringLiteral("InsideBorderColor")); }
void BorderPanel::setShadowColor1(OleColor colour) { shadowColor1_ = colour; update(); emit PropertyChanged(QStringLiteral("ShadowColor1")); }
void BorderPanel::setShadowColor2(OleColor colour) { shadowColor2_ = colour; update(); emit PropertyChanged(QStringLiteral("ShadowColor2")); }

void BorderPanel::applyProperties(const QVariantMap& stored) {
    QHash<QString, QVariant> byKey;
    // Keys are folded to lower case so that lookups ignore case; of two keys that differ only in
    // case, the later in map order wins.
    for (auto it = stored.begin(); it != stored.end(); ++it) byKey.insert(it.key().toLower(), it.value());
    auto read = [&byKey](const char* key, qlonglong def) {
        const QVariant v = byKey.value(QString::fromLatin1(key).toLower());
        bool ok = false;
        const qlonglong n = v.toLongLong(&ok);
        // A missing or non-numeric entry yields the default, so loading resets what the map leaves
        // out instead of keeping the old value.
        return ok ? n : def;
    };
    borderColor_ = OleColor(read("BorderColor", 0x00808080));
    scaleMode_ = int(read("ScaleMode", 3));
    backColor_ = OleColor(read("BackColor", 0x00D8E9EC));
    insideBorderColor_ = OleColor(read("InsideBorderColor", 0x00FFFFFF));
    shadowColor1_ = OleColor(read("ShadowColor1", 0x00BFCED0));
    shadowColor2_ = OleColor(read("ShadowColor2", 0x00D0E0E3));
    update();
}

QVariantMap BorderPanel::storedProperties() const {
    QVariantMap m;
    auto put = [&m](const char* key, qint64 value, qint64 def) {
        // Omitting defaults works only while these defaults equal those in applyProperties; change
        // both together, or a saved panel comes back with other values.
        if (value != def) m.insert(QString::fromLatin1(key), value);
    };
    put("BorderColor", borderColor_, 0x00808080);
    put("ScaleMode", scaleMode_, 3);
    put("BackColor", backColor_, 0x00D8E9EC);
    put("InsideBorderColor", insideBorderColor_, 0x00FFFFFF);
    put("ShadowColor1", shadowColor1_, 0x00BFCED0);
    put("ShadowColor2", shadowColor2_, 0x00D0E0E3);
    return m;
}

void BorderPanel::placeShapes() {
    const int W = width(), H = height();
    // A move that would give an outline a size below zero leaves it where it was.
    for (int i = 0; i < 4; ++i) {
        // Each step inwards takes a pixel from both sides: a 300 x 200 panel gets a fourth outline
        // of 294 x 194 at (3, 3).
        const int w = W - 2 * i, h = H - 2 * i;
        if (w >= 0 && h >= 0) shapes_[i] = QRect(i, i, w, h);
    }
}

void BorderPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeShapes();
}

void BorderPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), toQColor(TranslateColor(backColor_)));
    // Same order as shapes_, from the outermost outline inwards.
    const OleColor colours[4] = {shadowColor2_, shadowColor1_, borderColor_, insideBorderColor_};
    for (int i = 0; i < 4; ++i) {
        const QRect& r = shapes_[i];
        // Skips outlines that have not been placed yet or have no area; the drawing below would
        // get a size of -1 for them.
        if (r.width() <= 0 || r.height() <= 0) continue;
        p.setPen(toQColor(TranslateColor(colours[i])));
        p.setBrush(Qt::NoBrush);
        // An outline of w x h pixels covers the columns left .. left + w - 1.
        p.drawRect(r.x(), r.y(), r.width() - 1, r.height() - 1);
    }
}

}  // namespace tirvex
