#include "catalogue/BoxRules.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>

#include "core/Amount.h"

namespace tirvex {

namespace {

bool hasTypedCharacter(const QString& text) {
    for (QChar c : text)
        if (c.isPrint()) return true;
    return false;
}

// A paste goes in whole, in place of the selection, or not at all: a text the keys could not
// have typed ("-5", "1e308", "NaN") is refused, never cut down to the digits it holds.
void pasteWhole(QLineEdit* box, QClipboard::Mode mode) {
    if (box->isReadOnly()) return;
    const std::optional<QString> kept = BoxRules::digitsOnlyWhole(QGuiApplication::clipboard()->text(mode));
    if (!kept) {
        QApplication::beep();
        return;
    }
    if (!kept->isEmpty()) box->insert(*kept);
}

}  // namespace

BoxRules::BoxRules(QLineEdit* box, int rules) : QObject(box), rules_(rules) {}

void BoxRules::apply(QLineEdit* box, int rules) {
    if (rules & Colour) colour(box);
    if (rules & ~Colour) box->installEventFilter(new BoxRules(box, rules));
}

void BoxRules::colour(QWidget* box) { colourOnFocus(box); }

QString BoxRules::digitsOnly(const QString& text) {
    QString kept;
    kept.reserve(text.size());
    for (QChar c : text) {
        const QChar ascii = AsciiDigit(c);
        if ((ascii >= u'0' && ascii <= u'9') || ascii == u'.') kept.append(ascii);
    }
    return kept;
}

std::optional<QString> BoxRules::digitsOnlyWhole(const QString& text) {
    // The blanks around a copied figure (a spreadsheet cell ends in a line feed) are no part of it.
    const QString figure = text.trimmed();
    const QString kept = digitsOnly(figure);
    if (kept.size() != figure.size()) return std::nullopt;
    return kept;
}

void BoxRules::forward(QLineEdit* box, QEvent* event) {
    forwarding_ = true;
    QCoreApplication::sendEvent(box, event);
    forwarding_ = false;
}

// Every way text enters a digits-only box goes through digitsOnly(); true when the event was handled here.
bool BoxRules::filterNumberInput(QLineEdit* box, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Paste)) {
            pasteWhole(box, QClipboard::Clipboard);
            return true;
        }
        // Backspace, Tab, the arrows and control keys carry no typed character and pass.
        const QString text = key->text();
        if (!hasTypedCharacter(text)) return false;
        const QString kept = digitsOnly(text);
        if (kept == text) return false;
        if (!kept.isEmpty() && !box->isReadOnly()) box->insert(kept);
        return true;
    }
    case QEvent::InputMethod: {
        auto* im = static_cast<QInputMethodEvent*>(event);
        const QString kept = digitsOnly(im->commitString());
        if (kept == im->commitString()) return false;
        QInputMethodEvent filtered(im->preeditString(), im->attributes());
        filtered.setCommitString(kept, im->replacementStart(), im->replacementLength());
        forward(box, &filtered);
        return true;
    }
    case QEvent::Drop: {
        // A drop is a paste with the mouse: whole or not at all.
        auto* drop = static_cast<QDropEvent*>(event);
        if (!drop->mimeData()->hasText()) return false;
        const QString kept = digitsOnlyWhole(drop->mimeData()->text()).value_or(QString());
        if (kept == drop->mimeData()->text()) return false;
        if (kept.isEmpty()) {
            drop->ignore();
            QDragLeaveEvent leave;  // takes the drop caret away
            forward(box, &leave);
            return true;
        }
        QMimeData filteredData;
        filteredData.setText(kept);
        QDropEvent filtered(drop->position(), drop->possibleActions(), &filteredData, drop->buttons(),
                            drop->modifiers());
        forward(box, &filtered);
        drop->setDropAction(filtered.dropAction());
        drop->setAccepted(filtered.isAccepted());
        return true;
    }
    case QEvent::ContextMenu: {
        // The box's own menu, with its Paste going through the rule.
        QMenu* menu = box->createStandardContextMenu();
        if (!menu) return false;
        for (QAction* action : menu->actions()) {
            // The menu's Paste is the entry wired to the box's paste.
            if (!disconnect(action, &QAction::triggered, box, &QLineEdit::paste) &&
                !disconnect(action, SIGNAL(triggered()), box, SLOT(paste())))
                continue;
            connect(action, &QAction::triggered, box, [box] { pasteWhole(box, QClipboard::Clipboard); });
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        // The X11 middle-click paste of the selection.
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection()) return false;
        box->deselect();
        pasteWhole(box, QClipboard::Selection);
        return true;
    }
    default: return false;
    }
}

bool BoxRules::eventFilter(QObject* watched, QEvent* event) {
    // A box being destroyed is a QLineEdit no more (its focus goes as its QWidget part ends).
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box) return false;
    if ((rules_ & DigitsOnly) && !forwarding_ && filterNumberInput(box, event)) return true;
    switch (event->type()) {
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
        // Leaving the box validates it; a message box or menu taking the focus does not. An amount
        // the currency cannot hold stays as typed, for the save to refuse.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if ((rules_ & FormatPrice) && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (const std::optional<double> amount = ParseCurrencyAmount(box->text()))
                box->setText(FormatAmount(*amount));
        }
        break;
    }
    default: break;
    }
    return false;
}

}  // namespace tirvex
