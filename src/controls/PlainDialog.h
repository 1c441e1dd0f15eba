#pragma once

#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <functional>

#include "controls/OwnerButton.h"

namespace tirvex {

// The property the registry's rules of a window of its own set on it: they close it at an Esc the
// window leaves unhandled, as its close box does.
inline constexpr const char* kEscapeClosesByRules = "tirvexEscapeClosesByRules";

// A dialog without Qt's own key handling: Enter presses no default button. Esc leaves the window as
// its exit button does (the button's own question included) where the window names one, else as its
// close box does; it never picks a default of Qt's.
class PlainDialog : public QDialog {
public:
    using QDialog::QDialog;

    // Esc clicks `button` while it can be clicked, as the user's click on it would.
    void setExitButton(OwnerButton* button) {
        exitButton_ = button;
        exit_ = nullptr;
    }
    // Esc runs `exit`, for a window whose way out is not one button.
    void setEscapeExit(std::function<void()> exit) {
        exit_ = std::move(exit);
        exitButton_ = nullptr;
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            event->accept();
            return;
        case Qt::Key_Escape:
            if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
                event->accept();
                return;
            }
            escape(event);
            return;
        default:
            QDialog::keyPressEvent(event);
        }
    }

private:
    void escape(QKeyEvent* event) {
        event->accept();
        if (exitButton_) {
            if (exitButton_->isVisibleTo(this)) exitButton_->click();
            return;
        }
        if (exit_) {
            exit_();
            return;
        }
        // Left to the registry's rules, which close the window through the registry.
        if (property(kEscapeClosesByRules).toBool()) {
            event->ignore();
            return;
        }
        close();
    }

    QPointer<OwnerButton> exitButton_;
    std::function<void()> exit_;
};

}  // namespace tirvex
