#pragma once

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>
#include <functional>

#include "core/Forms.h"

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

// Runs `answer` on the modal window of type T once it is up, while the click that opens it waits.
template <class T>
void whenShown(const std::function<void(T*)>& answer) {
    auto* timer = new QTimer;
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        T* f = forms().loaded<T>();
        if (!f || !f->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        answer(f);
    });
    timer->start();
}

}  // namespace tirvex::test
