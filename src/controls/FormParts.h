#pragma once

// Building a form in code: named controls placed in twips the way a right-to-left form is drawn.

#include <QLatin1String>
#include <QString>
#include <QWidget>

#include "controls/OwnerButton.h"
#include "core/Twips.h"

namespace tirvex {

// A control with its object name, so code and tests find it by name.
template <class T>
T* makeNamed(QWidget* parent, const char* name) {
    auto* w = new T(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

// Places a control by its distance from the parent's right edge, as a right-to-left form is drawn.
inline void place(QWidget* w, int parentWidth, int right, int top, int width, int height) {
    w->setGeometry(twips(parentWidth - right - width), twips(top), twips(width), twips(height));
}

inline OwnerButton* captionButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = makeNamed<OwnerButton>(parent, name);
    b->setCaption(caption);
    return b;
}

}  // namespace tirvex
