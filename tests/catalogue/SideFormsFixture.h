#pragma once

// Shared by the tests of the catalogue's side windows: a driver that works any form by its
// controls' names, and an answer for a modal window that opens while a click runs.

#include <QAbstractItemView>
#include <QTableWidget>
#include <QTimer>
#include <functional>

#include "CatalogueFixture.h"
#include "ModalCloser.h"

namespace tirvex::test {

class FormDriver {
public:
    QWidget* form = nullptr;

    template <class T>
    T* open(ShowMode mode = ShowMode::Window) {
        forms().show<T>(mode);
        T* f = forms().loaded<T>();
        form = f;
        if (f) {
            f->activateWindow();
            if (!QTest::qWaitForWindowActive(f)) qWarning("the form did not become active");
        }
        return f;
    }

    template <class T = QWidget>
    T* w(const QString& name) const {
        T* found = form->findChild<T*>(name);
        if (!found) qFatal("no control %s", qPrintable(name));
        return found;
    }
    QLineEdit* box(const QString& name) const { return w<QLineEdit>(name); }
    QTableWidget* grid(const QString& name = QStringLiteral("FG")) const { return w<QTableWidget>(name); }

    void type(const QString& name, const QString& text) {
        QLineEdit* b = box(name);
        b->setFocus();
        b->selectAll();
        if (text.isEmpty())
            QTest::keyClick(b, Qt::Key_Backspace);
        else
            typeKeys(b, text);
    }
    void press(const QString& name) { QTest::mouseClick(w<OwnerButton>(name), Qt::LeftButton); }
    void clickLabel(const QString& name) {
        QLabel* l = w<QLabel>(name);
        QTest::mouseClick(l, Qt::LeftButton, {}, l->rect().center());
    }
    // Grid rows count from 1 under the header.
    void clickRow(int gridRow, const QString& gridName = QStringLiteral("FG")) {
        QTableWidget* g = grid(gridName);
        const QModelIndex index = g->model()->index(gridRow - 1, 0);
        g->scrollTo(index);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(index).center());
    }
    // Any grid, whether it holds widget items or shows a model.
    QAbstractItemModel* rows(const QString& gridName) const { return w<QAbstractItemView>(gridName)->model(); }
    QStringList column(int column, const QString& gridName = QStringLiteral("FG")) const {
        QStringList texts;
        const QAbstractItemModel* m = rows(gridName);
        for (int r = 0; r < m->rowCount(); ++r) texts << m->index(r, column).data().toString();
        return texts;
    }
    // Picks a list entry with the keyboard, as a user scrolling the closed list does.
    void pick(const QString& name, const QString& entryText) {
        QComboBox* c = w<QComboBox>(name);
        const int target = c->findText(entryText, Qt::MatchExactly | Qt::MatchCaseSensitive);
        QVERIFY2(target >= 0, qPrintable(entryText));
        c->setFocus();
        while (c->currentIndex() < target) QTest::keyClick(c, Qt::Key_Down);
        while (c->currentIndex() > target) QTest::keyClick(c, Qt::Key_Up);
    }
};

}  // namespace tirvex::test
