#pragma once

// The controls the analysis windows build alike, placed in twips from the parent's
// right edge as a right-to-left form is drawn.

#include <QLabel>
#include <QLineEdit>

#include "controls/FormParts.h"
#include "controls/LongestText.h"

namespace tirvex {

inline QLabel* FinanceCaption(QWidget* parent, int parentWidth, const char* name, const QString& text, int right, int top,
                              int width) {
    auto* l = makeNamed<QLabel>(parent, name);
    l->setText(text);
    l->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    place(l, parentWidth, right, top, width, 330);
    return l;
}

// An amount reads left to right on the right-to-left window, so that a minus sign stays in front.
inline QLabel* AmountLabel(QWidget* parent, int parentWidth, const char* name, const QString& text, int right, int top,
                           int width) {
    QLabel* l = FinanceCaption(parent, parentWidth, name, text, right, top, width);
    l->setLayoutDirection(Qt::LeftToRight);
    holdLongestText(l, kLargestAmountText);
    return l;
}

inline QLineEdit* AmountBox(QWidget* parent, int parentWidth, const char* name, int right, int top, int width,
                            bool readOnly = true) {
    auto* b = makeNamed<QLineEdit>(parent, name);
    b->setReadOnly(readOnly);
    b->setLayoutDirection(Qt::LeftToRight);
    b->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    place(b, parentWidth, right, top, width, 330);
    return b;
}

}  // namespace tirvex
