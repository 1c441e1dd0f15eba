#include "catalogue/BoxRules.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "controls/FocusColor.h"
#include "core/Amount.h"

namespace tirvex {

BoxRules::BoxRules(QLineEdit* box, int rules) : QObject(box), rules_(rules) {}

void BoxRules::apply(QLineEdit* box, int rules) {
    if (rules & Colour) colour(box);
    if (rules & ~Colour) box->installEventFilter(new BoxRules(box, rules));
}

void BoxRules::colour(QWidget* box) { FocusColor::install(box, kBoxFocusColour, kBoxRestColour); }

bool BoxRules::eventFilter(QObject* watched, QEvent* event) {
    auto* box = static_cast<QLineEdit*>(watched);
    switch (event->type()) {
    case QEvent::KeyPress:
        if (rules_ & DigitsOnly) {
            auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            // Typed characters other than the digits and "." are dropped; Backspace, Tab and the
            // arrows are not typed characters and pass.
            if (text.size() == 1 && text[0].isPrint() && !(text[0] >= u'0' && text[0] <= u'9') && text[0] != u'.')
                return true;
        }
        break;
    case QEvent::FocusIn: {
        if (!(rules_ & SelectOnFocus)) break;
        // The window coming back to the front (after a message box or a menu) is no entry into
        // the box once it has been entered: the selection stays as it was.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (entered_ && (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)) break;
        entered_ = true;
        // From the start of the selection, or the caret, to the end.
        const int from = box->hasSelectedText() ? int(box->selectionStart()) : box->cursorPosition();
        box->setSelection(from, int(box->text().size()) - from);
        break;
    }
    case QEvent::FocusOut: {
        // Leaving the box validates it; a message box or menu taking the focus does not.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if ((rules_ & FormatPrice) && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            box->setText(FormatAmount(ParseAmount(box->text())));
        break;
    }
    default: break;
    }
    return false;
}

}  // namespace tirvex
