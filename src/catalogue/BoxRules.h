#pragma once

#include <QColor>
#include <QObject>

class QLineEdit;
class QWidget;

namespace tirvex {

inline const QColor kBoxFocusColour(255, 255, 255);
inline const QColor kBoxRestColour(239, 244, 248);

// The catalogue forms' input boxes: colours on focus, text selected on entry,
// digits-only number boxes and price boxes shown again as "#,##0.00" when left.
class BoxRules : public QObject {
public:
    enum Rule { Colour = 1, SelectOnFocus = 2, DigitsOnly = 4, FormatPrice = 8 };

    static void apply(QLineEdit* box, int rules);
    // Lists get the colours only.
    static void colour(QWidget* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    BoxRules(QLineEdit* box, int rules);
    int rules_;
    bool entered_ = false;
};

}  // namespace tirvex
