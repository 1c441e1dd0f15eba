#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QBrush>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>

#include "TestForms.h"
#include "controls/OwnerButton.h"
#include "core/Forms.h"

namespace tirvex::test {

// Types text key by key, Arabic letters and digits too (the drivers' name for typeText).
inline void typeKeys(QWidget* target, const QString& text) { typeText(target, text); }

// A grid's cells by the row as the user counts it, from 1.
inline QString gridText(const QTableView* grid, int row, int column) {
    return grid->model()->index(row - 1, column).data().toString();
}
inline QColor gridColour(const QTableView* grid, int row, int column) {
    return grid->model()->index(row - 1, column).data(Qt::BackgroundRole).value<QBrush>().color();
}
// Brings the cell into sight and clicks it.
inline void clickGridCell(QTableView* grid, int row, int column) {
    const QModelIndex index = grid->model()->index(row - 1, column);
    grid->scrollTo(index);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
}

// Picks an entry of a list as a user does: the popup opened and the entry's row clicked.
inline void clickListEntry(QComboBox* list, int entry) {
    list->setFocus();
    list->showPopup();
    QAbstractItemView* view = list->view();
    QTRY_VERIFY(view->isVisible());
    const QModelIndex index = view->model()->index(entry, list->modelColumn());
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    QTRY_VERIFY(!view->isVisible());
}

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

    void press(const char* name) { QTest::mouseClick(w<OwnerButton>(name), Qt::LeftButton); }
    bool enabled(const char* name) const { return w<QWidget>(name)->isEnabled(); }
    // Chooses an entry of a list with the arrow keys.
    void pick(const char* name, int entry) {
        auto* c = w<QComboBox>(name);
        c->setFocus();
        while (c->currentIndex() < entry) QTest::keyClick(c, Qt::Key_Down);
        while (c->currentIndex() > entry) QTest::keyClick(c, Qt::Key_Up);
    }
    // The control, or a part of it (an editable list's box), holds the focus.
    bool focused(const char* name) const {
        QWidget* at = QApplication::focusWidget();
        QWidget* control = w<QWidget>(name);
        return at && (at == control || control->isAncestorOf(at));
    }
};

}  // namespace tirvex::test
