#pragma once

#include <QDialog>
#include <QKeyEvent>

namespace tirvex {

// A dialog without Qt's own key handling: Enter presses no default button and Esc does not
// close it, for windows that give those keys no meaning of their own.
class PlainDialog : public QDialog {
public:
    using QDialog::QDialog;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            event->accept();
            return;
        default:
            QDialog::keyPressEvent(event);
        }
    }
};

}  // namespace tirvex
