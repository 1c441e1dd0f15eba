#pragma once

#include <QObject>

#include "controls/FormBehaviour.h"

class QLineEdit;
class QWidget;

namespace tirvex {

// The catalogue forms' input boxes: colours on focus, text selected on entry,
// digits-only number boxes and price boxes shown again as "#,##0.00" when left.
//
// A digits-only box takes the digits and "." only, Arabic digits and the Arabic decimal
// separator as their ASCII forms, whether they are typed, pasted (keys, context menu, middle
// click), dropped or committed by an input method. What the program itself puts into the box
// (a loaded product's stock may be negative) is left as it is.
class BoxRules : public QObject {
public:
    enum Rule { Colour = 1, SelectOnFocus = 2, DigitsOnly = 4, FormatPrice = 8 };

    static void apply(QLineEdit* box, int rules);
    // Lists get the colours only.
    static void colour(QWidget* box);

    // What the digits-only rule lets through of a typed, pasted or dropped text.
    static QString digitsOnly(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    BoxRules(QLineEdit* box, int rules);
    bool filterNumberInput(QLineEdit* box, QEvent* event);
    // Hands the box an event carrying the filtered text, past this filter.
    void forward(QLineEdit* box, QEvent* event);

    int rules_;
    bool entered_ = false;
    bool forwarding_ = false;
};

}  // namespace tirvex
