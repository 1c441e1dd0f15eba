#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include "controls/FormBehaviour.h"

class QLineEdit;
class QWidget;

namespace tirvex {

// The catalogue forms' input boxes: colours on focus, text selected on entry,
// digits-only number boxes and price boxes shown again as "#,##0.00" when left.
//
// A digits-only box takes the digits and "." only, Arabic digits and the Arabic decimal
// separator as their ASCII forms. Typed keys and input method commits keep what the rule lets
// through; a paste (keys, context menu, middle click) or a drop goes in whole or not at all, so
// "-5" pasted into a quantity is refused, never taken as 5. What the program itself puts into the
// box (a loaded product's stock may be negative) is left as it is.
class BoxRules : public QObject {
public:
    enum Rule { Colour = 1, SelectOnFocus = 2, DigitsOnly = 4, FormatPrice = 8 };

    static void apply(QLineEdit* box, int rules);
    // Lists get the colours only.
    static void colour(QWidget* box);

    // What the digits-only rule lets through of a typed text.
    static QString digitsOnly(const QString& text);
    // A pasted or dropped text as the rule takes it whole (its surrounding blanks aside), or
    // nothing when any character of it is one the keys could not type.
    static std::optional<QString> digitsOnlyWhole(const QString& text);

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
