/*
 * Adds shared behaviour to forms and boxes from outside, through event filters instead of
 * subclasses. Each filter is a child of the widget it watches, so the functions that create one
 * keep no pointer and nothing has to be removed. A filter returns true only when it has dealt with
 * an event itself; otherwise the widget goes on to handle it.
 */
#include "controls/FormBehaviour.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "core/Forms.h"

namespace tirvex {

namespace {

class FormRulesFilter : public QObject {
public:
    FormRulesFilter(QWidget* form, FormRules rules) : QObject(form), form_(form), rules_(rules) {
        form->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != form_) return false;
        if (event->type() == QEvent::KeyPress && rules_.enterMovesOn) return moveOn(static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::Close && rules_.closeUnloads) return unloadInstead(static_cast<QCloseEvent*>(event));
        return false;
    }

private:
    // A key that reaches the form was left unhandled by the control that holds the focus.
    bool moveOn(QKeyEvent* event) {
        if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return false;
        // Also false when no control has the focus, as isEntryControl accepts null.
        if (!isEntryControl(form_->focusWidget())) return false;
        // The form handles a Tab itself: the same move as the Tab key.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        // sendEvent returns after delivery, so a local event suffices. The Tab passes through this
        // same filter, but the key test above lets it through to the form.
        QCoreApplication::sendEvent(form_, &tab);
        event->accept();
        return true;
    }

    bool unloadInstead(QCloseEvent* event) {
        if (!forms().openForms().contains(form_)) return false;  // not or no longer the registry's
        // Keeps Qt from closing the window on its own, as the registry does it in the next step.
        event->ignore();
        forms().close(form_);
        return true;
    }

    QWidget* form_;
    FormRules rules_;
};

void paint(QWidget* box, const QColor& colour) {
    QPalette p = box->palette();
    // Only the Base role changes; the box's other palette colours are kept.
    p.setColor(QPalette::Base, colour);
    box->setPalette(p);
}

class FocusColours : public QObject {
public:
    FocusColours(QWidget* box, QColor focus, QColor rest) : QObject(box), focus_(focus), rest_(rest) {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) paint(static_cast<QWidget*>(watched), focus_);
        if (event->type() == QEvent::FocusOut) paint(static_cast<QWidget*>(watched), rest_);
        return false;
    }

private:
    QColor focus_, rest_;
};

class SelectOnEntry : public QObject {
public:
    explicit SelectOnEntry(QPlainTextEdit* box) : QObject(box) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Returning to the window or closing a popup also brings a FocusIn; selecting then
            // would lose the user's cursor position and selection.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                static_cast<QPlainTextEdit*>(watched)->selectAll();
        }
        return false;
    }
};

}  // namespace

// The form owns the filter. A second call adds another filter and does not replace the rules of
// the first.
void applyFormRules(QWidget* form, FormRules rules) { new FormRulesFilter(form, rules); }

bool isEntryControl(const QWidget* control) {
    if (!control) return false;
    // Decided before the other types, so a read-only line box does not pass on Enter.
    if (auto* box = qobject_cast<const QLineEdit*>(control)) return !box->isReadOnly();
    return qobject_cast<const QComboBox*>(control) || qobject_cast<const QCheckBox*>(control) ||
           qobject_cast<const QRadioButton*>(control) || qobject_cast<const QDateEdit*>(control);
}

void colourOnFocus(QWidget* box, QColor focus, QColor rest, QColor start) {
    new FocusColours(box, focus, rest);
    // The filter reacts only to later focus changes, so the present state is painted here.
    paint(box, box->hasFocus() ? focus : start);
}

void selectOnEntry(QPlainTextEdit* box) { new SelectOnEntry(box); }

void setTabChain(std::span<QWidget* const> order) {
    // Links neighbours from front to back: A, B, C gives A to B, then B to C. Fewer than two boxes
    // change nothing.
    for (size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

}  // namespace tirvex
