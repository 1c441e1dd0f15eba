#pragma once

#include <QPoint>
#include <QString>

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

}  // namespace tirvex::test
