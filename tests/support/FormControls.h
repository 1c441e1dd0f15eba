#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "TestForms.h"
#include "core/Forms.h"

namespace tirvex::test {

// What every form driver of the tests shares: the form shown as a user finds it, and its
// controls by name.
template <class Form>
class FormControls {
public:
    Form* form = nullptr;

    // Shown as a plain window, so the test goes on while it is open; the modal paths have their
    // own tests. `Shown` is the form class when the driver works a base of several forms.
    template <class Shown = Form>
    void showAsWindow() {
        forms().show<Shown>(ShowMode::Window);
        form = forms().loaded<Shown>();
        QVERIFY(form);
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
    }
    void close() {
        unloadAllForms();
        form = nullptr;
    }

    template <class T>
    T* w(const char* name) const {
        T* found = form->template findChild<T*>(QLatin1String(name));
        if (!found) qFatal("no control %s", name);
        return found;
    }
    // The text a user reads in a label, a list, a box or a text area of that name.
    QString text(const char* name) const {
        if (auto* l = form->template findChild<QLabel*>(QLatin1String(name))) return l->text();
        if (auto* c = form->template findChild<QComboBox*>(QLatin1String(name))) return c->currentText();
        if (auto* p = form->template findChild<QPlainTextEdit*>(QLatin1String(name))) return p->toPlainText();
        return w<QLineEdit>(name)->text();
    }
};

}  // namespace tirvex::test
