#pragma once

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>
#include <functional>

namespace tirvex::test {

// Closes every modal dialog of class T as soon as it shows, after `inspect` has read it, so a test
// that saves through a form is not held by the dialog the save opens (the receipt voucher).
template <class T>
class ModalCloser : public QObject {
public:
    ModalCloser() { qApp->installEventFilter(this); }
    ~ModalCloser() override { qApp->removeEventFilter(this); }

    int shown = 0;
    std::function<void(T&)> inspect;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<T*>(watched)) {
                ++shown;
                if (inspect) inspect(*dialog);
                QTimer::singleShot(0, dialog, &QDialog::reject);
            }
        return false;
    }
};

}  // namespace tirvex::test
