/*
 * Drives the program's windows as a user would: it logs in, types, and clicks a child window's
 * close box, and it cleans up forms and pressed buttons between tests. Deferred deletes are run by
 * hand, because a test function has no event loop of its own to run them.
 */
#include "TestForms.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>

#include "controls/OwnerButton.h"
#include "core/Forms.h"
#include "mainwindow/LogFrm.h"

namespace tirvex::test {

void unloadAllForms() {
    for (QWidget* w : forms().openForms()) forms().unload(w);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void logIn(const QString& user, const QString& password) {
    LogFrm* log = forms().loaded<LogFrm>();
    // A failed check marks the test as failed and returns from logIn alone; the calling test runs
    // on.
    QVERIFY(log);
    QVERIFY(log->isVisible());
    auto* name = log->findChild<QLineEdit*>(QStringLiteral("UserNametxt"));
    auto* pass = log->findChild<QLineEdit*>(QStringLiteral("PassWordtxt"));
    // Typed keys add to the text already in a box, such as a remembered user name.
    name->clear();
    pass->clear();
    QTest::keyClicks(name, user);
    QTest::keyClicks(pass, password);
    log->findChild<OwnerButton*>(QStringLiteral("SaveBut"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(!forms().loaded<LogFrm>(), "the login failed");
}

QRect closeBoxOf(QMdiSubWindow* sub) {
    QStyle* style = sub->style();
    QStyleOptionTitleBar o;
    o.initFrom(sub);
    o.subControls = QStyle::SC_All;
    o.titleBarFlags = sub->windowFlags();
    o.titleBarState = sub->windowState();
    // A maximized window has no frame. Otherwise the title bar lies inside it: a frame of 4 in a
    // window 400 wide gives a bar from x = 4, 392 wide.
    const int border = sub->isMaximized() ? 0 : style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
    o.rect = QRect(border, border, sub->width() - 2 * border, style->pixelMetric(QStyle::PM_TitleBarHeight, &o, sub));
    const QRect box = style->subControlRect(QStyle::CC_TitleBar, &o, QStyle::SC_TitleBarCloseButton, sub);
    // The style may return a rectangle for a button it does not offer, so its centre must also
    // hit-test as the close button.
    if (!box.isValid() || style->hitTestComplexControl(QStyle::CC_TitleBar, &o, box.center(), sub) != QStyle::SC_TitleBarCloseButton)
        return {};
    return box;
}

void clickCloseBox(QMdiSubWindow* sub) {
    // The window must have a close box, as closeBoxOf gives an invalid rectangle without one.
    const QPoint at = closeBoxOf(sub).center();
    QTest::mouseMove(sub, at);
    // Sent straight to the child window with no button held, so that it sees a plain hover over
    // the box before the press.
    QMouseEvent move(QEvent::MouseMove, at, sub->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(sub, &move);
    QTest::mouseClick(sub, Qt::LeftButton, {}, at);
}

void releaseMouseButtons(QWidget* widget, const QPoint& at) {
    // Qt Test's own record of pressed buttons; releasing only those sends no stray release to the
    // widget.
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        if (QTestPrivate::qtestMouseButtons.testFlag(b)) QTest::mouseRelease(widget, b, {}, at);
}

void typeText(QWidget* target, const QString& text) {
    for (QChar c : text) {
        // "7" goes through keyClick, while an Arabic digit such as U+0667 goes as a press and a
        // release that carry it as text.
        if (c.unicode() < 0x80) {
            QTest::keyClick(target, char(c.unicode()));
        } else {
            QTest::sendKeyEvent(QTest::Press, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

}  // namespace tirvex::test
