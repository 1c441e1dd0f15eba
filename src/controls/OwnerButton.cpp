#include "controls/OwnerButton.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace tirvex {

OwnerButton::OwnerButton(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

void OwnerButton::setCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void OwnerButton::click() {
    if (isEnabled()) emit Click();
}

void OwnerButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    p.fillRect(rect(), isEnabled() ? QColor(255, 255, 192) : QColor(224, 224, 224));
    p.setPen(pressed_ ? Qt::black : QColor(128, 128, 128));
    p.drawRect(r);
    p.setPen(isEnabled() ? Qt::black : QColor(128, 128, 128));
    QString text = caption_;
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&');
    p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, text);
}

void OwnerButton::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        pressed_ = true;
        update();
    }
}

void OwnerButton::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !pressed_) return;
    pressed_ = false;
    update();
    if (rect().contains(e->position().toPoint())) click();
}

void OwnerButton::keyPressEvent(QKeyEvent* e) {
    int key = e->key();
    int shift = int(e->modifiers() >> 25);
    emit KeyDown(key, shift);
    if (key == Qt::Key_Space && !e->isAutoRepeat()) {
        spaceDown_ = true;
        pressed_ = true;
        update();
        return;
    }
    QWidget::keyPressEvent(e);
}

void OwnerButton::keyReleaseEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Space && spaceDown_ && !e->isAutoRepeat()) {
        spaceDown_ = false;
        pressed_ = false;
        update();
        click();
        return;
    }
    QWidget::keyReleaseEvent(e);
}

void OwnerButton::changeEvent(QEvent* e) {
    if (e->type() == QEvent::EnabledChange) update();
    QWidget::changeEvent(e);
}

}  // namespace tirvex
