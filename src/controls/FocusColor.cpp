/*
 * Recolours a box as the keyboard focus comes and goes, through an event filter that the box owns
 * and that therefore dies with it.
 */
#include "controls/FocusColor.h"

#include <QEvent>

namespace tirvex {

FocusColor::FocusColor(QWidget* box, QColor focus, QColor rest) : QObject(box), focus_(focus), rest_(rest) {}

void FocusColor::install(QWidget* box, QColor focus, QColor rest) {
    auto* filter = new FocusColor(box, focus, rest);
    box->installEventFilter(filter);
    // Sets the first colour by hand, since a box that already has the focus sends no new FocusIn.
    filter->paint(box, box->hasFocus() ? focus : rest);
}

void FocusColor::paint(QWidget* box, QColor colour) {
    QPalette p = box->palette();
    p.setColor(QPalette::Base, colour);
    box->setPalette(p);
}

bool FocusColor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) paint(static_cast<QWidget*>(watched), focus_);
    if (event->type() == QEvent::FocusOut) paint(static_cast<QWidget*>(watched), rest_);
    // The box still handles its own focus events.
    return false;
}

}  // namespace tirvex
