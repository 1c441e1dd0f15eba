#pragma once

// The controls every document form builds alike: captions, entry boxes with the box rules, lists, ticks,
// the date pickers that read left to right, the side buttons and the small picture buttons.

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <initializer_list>

#include "catalogue/BoxRules.h"
#include "controls/ArabicCalendars.h"
#include "controls/FormParts.h"
#include "controls/LongestText.h"
#include "controls/OwnerButton.h"
#include "controls/OwnerButtonPicture.h"
#include "core/Twips.h"
#include "documents/PickingTabs.h"

namespace tirvex::docform {

inline QLabel* caption(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    if (name) l->setObjectName(QLatin1String(name));
    return l;
}

// A caption whose amount the form sets while it runs: it takes the largest amount whole.
inline QLabel* amountCaption(QWidget* parent, const char* name, const QString& text) {
    QLabel* l = caption(parent, name, text);
    holdLongestText(l, kLargestAmountText);
    return l;
}

// A caption whose total the form sets while it runs: it takes the largest total whole.
inline QLabel* totalCaption(QWidget* parent, const char* name, const QString& text) {
    QLabel* l = caption(parent, name, text);
    holdLongestText(l, kLargestTotalText);
    return l;
}

inline QLineEdit* box(QWidget* parent, const char* name, int rules = BoxRules::Colour | BoxRules::SelectOnFocus) {
    auto* b = makeNamed<QLineEdit>(parent, name);
    BoxRules::apply(b, rules);
    return b;
}

inline QComboBox* dropDown(QWidget* parent, const char* name) {
    auto* c = makeNamed<QComboBox>(parent, name);
    BoxRules::colour(c);
    return c;
}

inline QCheckBox* tick(QWidget* parent, const char* name, const QString& text) {
    auto* c = makeNamed<QCheckBox>(parent, name);
    c->setText(text);
    return c;
}

inline QDateEdit* datePicker(QWidget* parent, const char* name) {
    auto* d = makeNamed<QDateEdit>(parent, name);
    d->setCalendarPopup(true);
    // Right to left, the picker shows its sections reversed (dd/MM/yyyy): a date reads left to right.
    d->setLayoutDirection(Qt::LeftToRight);
    showShopDate(d);
    // A layout short of room never cuts the date ("2026/12/1").
    d->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return d;
}

// Controls that show only for some choices (the credit days beside "آجل") keep their room while
// hidden, so showing them moves nothing else.
inline void keepPlaceWhenHidden(std::initializer_list<QWidget*> widgets) {
    for (QWidget* w : widgets) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }
}

inline OwnerButton* sideButton(QWidget* parent, const char* name, const QString& text) {
    auto* b = captionButton(parent, name, text);
    b->setMinimumSize(twips(1335), twips(435));
    return b;
}

inline OwnerButton* pictureButton(QWidget* parent, const char* name, const QString& theme,
                                  QStyle::StandardPixmap fallback, const QString& toolTip) {
    return ThemePictureButton(parent, name, theme, fallback, toolTip, QSize(34, 30));
}

// The quantity's up and down arrows, one over the other beside the box; they take no focus.
inline QWidget* quantityArrows(QWidget* parent, QToolButton** up, QToolButton** down) {
    auto* pair = makeNamed<QWidget>(parent, "UpDown2");
    auto* arrows = new QVBoxLayout(pair);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    *up = makeNamed<QToolButton>(pair, "UpDown2Up");
    (*up)->setArrowType(Qt::UpArrow);
    *down = makeNamed<QToolButton>(pair, "UpDown2Down");
    (*down)->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {*up, *down}) {
        b->setFixedSize(18, 11);
        b->setFocusPolicy(Qt::NoFocus);
        arrows->addWidget(b);
    }
    return pair;
}

}  // namespace tirvex::docform
