#include "TestForms.h"

#include <QCoreApplication>
#include <QLineEdit>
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
    QVERIFY(log);
    QVERIFY(log->isVisible());
    auto* name = log->findChild<QLineEdit*>(QStringLiteral("UserNametxt"));
    auto* pass = log->findChild<QLineEdit*>(QStringLiteral("PassWordtxt"));
    name->clear();
    pass->clear();
    QTest::keyClicks(name, user);
    QTest::keyClicks(pass, password);
    log->findChild<OwnerButton*>(QStringLiteral("SaveBut"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(!forms().loaded<LogFrm>(), "the login failed");
}

void releaseMouseButtons(QWidget* widget, const QPoint& at) {
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        if (QTestPrivate::qtestMouseButtons.testFlag(b)) QTest::mouseRelease(widget, b, {}, at);
}

void typeText(QWidget* target, const QString& text) {
    for (QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(target, char(c.unicode()));
        } else {
            QTest::sendKeyEvent(QTest::Press, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

}  // namespace tirvex::test
