#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

class QMdiSubWindow;
class QWidget;

namespace tirvex::test {

// Unloads every open form, the main window too, and runs their deferred deletes.
void unloadAllForms();

// Logs in through the open login window as a user does: types both boxes and presses the button.
// Fails the test when the window is not open or stays open.
void logIn(const QString& user, const QString& password);

// Lets go of every mouse button a test left pressed, over `widget` at `at`, so that later pointer
// moves are plain moves again.
void releaseMouseButtons(QWidget* widget, const QPoint& at);
// Types `text` into `target` key by key; characters beyond ASCII (Arabic digits) as key events
// carrying their text, which QTest::keyClicks cannot send.
void typeText(QWidget* target, const QString& text);

// Where the child window's title bar draws its close box, in the window's own coordinates, as the
// style hit-tests a click; invalid when the title bar draws none.
QRect closeBoxOf(QMdiSubWindow* sub);
// Moves the pointer onto the child window's close box and clicks it, as a user does.
void clickCloseBox(QMdiSubWindow* sub);

}  // namespace tirvex::test
