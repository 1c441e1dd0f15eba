#pragma once

// What the forms of the program do alike, whatever rules of their own they add: Enter moving on
// as Tab, the close box unloading the form, and the colours of a box that holds the focus.

#include <QColor>
#include <initializer_list>
#include <span>

class QPlainTextEdit;
class QWidget;

namespace tirvex {

// An entry box is white while it holds the focus and light blue-grey at rest.
inline const QColor kBoxFocusColour(255, 255, 255);
inline const QColor kBoxRestColour(239, 244, 248);

struct FormRules {
    // Enter in an entry control moves the focus on as Tab does: an editable one-line box (also
    // the text of a list or a date picker), a list, a tick, an option, a date picker. A read-only
    // box, a several-line box, a grid and a button keep Enter for themselves or the form.
    bool enterMovesOn = false;
    // A close of a form that the registry holds (its close box, the work area's close) closes
    // it through the registry, so its Form_QueryUnload and Form_Unload run as when its own exit
    // button closes it.
    bool closeUnloads = false;
};

// Gives `form` the rules; the form's own key and close handling still sees what they leave.
void applyFormRules(QWidget* form, FormRules rules);

// Whether Enter on `control` moves on under FormRules::enterMovesOn.
bool isEntryControl(const QWidget* control);

// A box turns `focus` while it holds the keyboard focus and `rest` when it leaves; until it is
// first entered it shows `start`.
void colourOnFocus(QWidget* box, QColor focus, QColor rest, QColor start);
inline void colourOnFocus(QWidget* box, QColor focus = kBoxFocusColour, QColor rest = kBoxRestColour) {
    colourOnFocus(box, focus, rest, rest);
}

// Tab goes through `order` one after the other.
void setTabChain(std::span<QWidget* const> order);
inline void setTabChain(std::initializer_list<QWidget*> order) { setTabChain(std::span(order.begin(), order.size())); }

// A several-line box selects its whole text when it is entered, as the one-line boxes do; the
// window coming back to the front is no entry.
void selectOnEntry(QPlainTextEdit* box);

}  // namespace tirvex
