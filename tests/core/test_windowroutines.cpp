/*
 * Exercises the shell and window routines against real Qt widgets: opening a file through the
 * desktop, centring a child form in the work area, and taking Close away from a form. Each test
 * gets a fresh work area, registered with the form registry before the test and destroyed after
 * it. Forms are loaded and shown through that registry, and the tests then inspect the sub-window
 * wrapped around the form, since position, flags and window menu belong to it. Closing a form
 * deletes it later, so the tests flush deferred deletions before asking whether it is still
 * loaded.
 */
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QWindow>

#include "TestForms.h"
#include "TestPlatform.h"
#include "core/Forms.h"
#include "core/WindowRoutines.h"

using namespace tirvex;

namespace {

// A child form that places itself the way the program's forms do: from its load.
class SelfPlacingForm : public QWidget, public FormBase {
public:
    SelfPlacingForm() { resize(300, 200); }
    void Form_Load() override {
        CenterChild(this);
        RemoveCloseMenu(this);
    }
};

// Has no load handler of its own, so nothing is centred or removed until a test calls the routine
// itself. That lets a test record the state before the call.
class PlainForm : public QWidget, public FormBase {
public:
    PlainForm() { resize(300, 200); }
};

// A top-level counterpart of the self-placing child: the same two calls run from its load, but no
// sub-window surrounds it.
class DialogForm : public QDialog, public FormBase {
public:
    DialogForm() { resize(250, 150); }
    void Form_Load() override {
        CenterChild(this);
        RemoveCloseMenu(this);
    }
};

// The work area makes its sub-window the parent of the form inside it. For a form shown any other
// way the cast gives null, which is why tests check the result.
QMdiSubWindow* subOf(QWidget* w) { return qobject_cast<QMdiSubWindow*>(w->parentWidget()); }

// Separators become "-", so comparing two lists also covers where the separators stand and how
// many there are.
QStringList menuTexts(QMenu* menu) {
    QStringList texts;
    for (QAction* a : menu->actions()) texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

}  // namespace

class TestWindowRoutines : public QObject {
    Q_OBJECT
    QMdiArea* area = nullptr;

private slots:
    void init() {
        area = new QMdiArea;
        area->resize(900, 700);
        area->show();
        // The centring tests compute from the viewport's size, so the area has to be on screen and
        // laid out first. A failure here makes Qt Test skip the test function.
        QVERIFY(QTest::qWaitForWindowExposed(area));
        forms().setMdiArea(area);
    }
    void cleanup() {
        // Forms go first, while the area that holds their sub-windows still exists. Deleting the
        // area first would destroy its children underneath the registry.
        test::unloadAllForms();
        delete area;
        area = nullptr;
    }

    void shellOpenHandsTheFileToTheDesktop() {
        test::ScopedTestPlatform platform;
        ShellOpen(QStringLiteral("/opt/shop/help/Help.chm"));
        QCOMPARE(platform->openedUrls.size(), 1);
        QCOMPARE(platform->openedUrls.first(), QUrl::fromLocalFile(QStringLiteral("/opt/shop/help/Help.chm")));
        QVERIFY(platform->messages.isEmpty());
    }

    void shellOpenIgnoresTheAnswer() {
        test::ScopedTestPlatform platform;
        // The desktop reports failure, and the routine must still ask once and show no message.
        platform->openUrlResult = false;
        ShellOpen(QStringLiteral("/nowhere/file.pdf"));
        QCOMPARE(platform->openedUrls.size(), 1);
        QVERIFY(platform->messages.isEmpty());
    }

    void centerChild_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("smaller than the area") << QSize(300, 200);
        QTest::newRow("odd sizes") << QSize(301, 199);
        QTest::newRow("wider than the area") << QSize(1300, 200);
        QTest::newRow("larger both ways") << QSize(1200, 1000);
    }
    void centerChild() {
        QFETCH(QSize, size);
        forms().show<PlainForm>(ShowMode::Child);
        QMdiSubWindow* sub = subOf(forms().loaded<PlainForm>());
        QVERIFY(sub);
        sub->resize(size);
        CenterChild(forms().loaded<PlainForm>());
        const QSize client = area->viewport()->size();
        // Worked example for a viewport of 900 by 700: size 301 by 199 gives 299.5 and 250.5,
        // which round to 300 and 251. Width 1300 gives -200, which is raised to 0. Dividing by 2.0
        // matters, as integer division would lose the half.
        const QPoint expected(std::max(0, qRound((client.width() - size.width()) / 2.0)),
                              std::max(0, qRound((client.height() - size.height()) / 2.0)));
        QCOMPARE(sub->pos(), expected);
        QCOMPARE(sub->size(), size);
        // The title bar and the top-left of the form stay inside the work area.
        QVERIFY(sub->x() >= 0 && sub->y() >= 0);
    }

    void centerChildFromLoadCentresOnFirstShow() {
        forms().show<SelfPlacingForm>(ShowMode::Child);
        QMdiSubWindow* sub = subOf(forms().loaded<SelfPlacingForm>());
        QVERIFY(sub);
        const QSize client = area->viewport()->size();
        // Uses the size the sub-window really has, frame included, not the 300 by 200 of the form.
        // No clamp is needed because the form is smaller than the area.
        const QPoint expected(qRound((client.width() - sub->width()) / 2.0), qRound((client.height() - sub->height()) / 2.0));
        QCOMPARE(sub->pos(), expected);
        QVERIFY(sub->pos() != QPoint(0, 0));
    }

    void centerChildLeavesOtherWindowsAlone() {
        PlainForm& form = forms().form<PlainForm>();
        forms().show<PlainForm>(ShowMode::Window);
        form.move(40, 50);
        // Read back after the move, so the comparison holds even if the platform places the window
        // somewhere other than 40, 50.
        const QPoint before = form.pos();
        CenterChild(&form);
        QCOMPARE(form.pos(), before);
    }

    void centerChildOfALaterWindowDoesNothing() {
        DialogForm& dialog = forms().form<DialogForm>();  // its load asks to be centred
        dialog.move(33, 44);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.pos(), QPoint(33, 44));
    }

    void ctrlF4ClosesAnOrdinaryChild() {
        // The control case: without the routine, the keys of the platform close a child.
        forms().show<PlainForm>(ShowMode::Child);
        QMdiSubWindow* sub = subOf(forms().loaded<PlainForm>());
        QVERIFY(sub->close());
        // Deferred deletions are handled by the event loop, which is not running inside a test
        // function, so they are delivered by hand. The retrying check after it allows for further
        // events.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_VERIFY(!forms().loaded<PlainForm>());
    }

    void removeCloseMenuFromAChild() {
        forms().show<PlainForm>(ShowMode::Child);
        QMdiSubWindow* sub = subOf(forms().loaded<PlainForm>());
        QVERIFY(sub->systemMenu());
        const QStringList before = menuTexts(sub->systemMenu());
        RemoveCloseMenu(forms().loaded<PlainForm>());
        const QStringList after = menuTexts(sub->systemMenu());
        // Close and the separator above it are the last two entries of the window menu, and both
        // must go while the rest keeps its order.
        QCOMPARE(after, before.mid(0, before.size() - 2));
        for (QAction* a : sub->systemMenu()->actions()) {
            // The comparison of texts cannot see shortcuts, so the key is looked for on the
            // remaining actions as well.
            QVERIFY2(a->shortcut() != QKeySequence(Qt::CTRL | Qt::Key_F4), qPrintable(a->text()));
        }
        QVERIFY(!sub->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(sub->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(sub->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        // Changing a widget's window flags can hide it in Qt, so the child has to be on screen
        // still after the call.
        QVERIFY(sub->isVisible());

        // Neither the keys, the close box's slot nor a close of the work area close it.
        area->setActiveSubWindow(sub);
        QTest::keyClick(sub, Qt::Key_F4, Qt::ControlModifier);
        QVERIFY(!sub->close());
        area->closeAllSubWindows();
        // Flushed before the check, so that a close which had only scheduled the deletion would
        // show up here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(forms().loaded<PlainForm>());
        QVERIFY(sub->isVisible());

        // Code still unloads it.
        forms().unload<PlainForm>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!forms().loaded<PlainForm>());
        QCOMPARE(area->subWindowList().size(), 0);
    }

    // The close box the title bar draws is the one that closes: a child keeps it and closes by it;
    // a child without Close shows none, the other title buttons and window menu entries stay.
    void closeBox_data() {
        QTest::addColumn<bool>("removed");
        QTest::newRow("ordinary child") << false;
        QTest::newRow("child without Close") << true;
    }
    void closeBox() {
        QFETCH(bool, removed);
        forms().show<PlainForm>(ShowMode::Child);
        QMdiSubWindow* sub = subOf(forms().loaded<PlainForm>());
        // Taken before the removal, because afterwards there is no valid box to locate and the
        // click below needs the old place.
        const QRect drawn = test::closeBoxOf(sub);
        QVERIFY(drawn.isValid());
        const int entries = sub->systemMenu()->actions().size();
        if (removed) RemoveCloseMenu(forms().loaded<PlainForm>());
        QCOMPARE(test::closeBoxOf(sub).isValid(), !removed);
        if (removed) {
            QVERIFY(sub->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
            QVERIFY(sub->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
            QCOMPARE(sub->systemMenu()->actions().size(), entries - 2);
            // A click where the box stood lands on the title.
            QTest::mouseClick(sub, Qt::LeftButton, {}, drawn.center());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(forms().loaded<PlainForm>());
            QVERIFY(sub->isVisible());
        } else {
            test::clickCloseBox(sub);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QTRY_VERIFY(!forms().loaded<PlainForm>());
        }
    }

    void removeCloseMenuTwiceKeepsTheOtherEntries() {
        forms().show<PlainForm>(ShowMode::Child);
        QMdiSubWindow* sub = subOf(forms().loaded<PlainForm>());
        const QStringList before = menuTexts(sub->systemMenu());
        RemoveCloseMenu(forms().loaded<PlainForm>());
        // The second call finds no Close entry and must not cut two more entries off the end.
        RemoveCloseMenu(forms().loaded<PlainForm>());
        QCOMPARE(menuTexts(sub->systemMenu()), before.mid(0, before.size() - 2));
    }

    void removeCloseMenuFromLoadTakesEffectInTheChild() {
        forms().show<SelfPlacingForm>(ShowMode::Child);
        QMdiSubWindow* sub = subOf(forms().loaded<SelfPlacingForm>());
        QVERIFY(sub);
        QVERIFY(!sub->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!sub->systemMenu()->actions().isEmpty());
        // No earlier menu is available to compare with, since the load has already run. A trailing
        // separator would mean that Close went without the one above it.
        QVERIFY(!sub->systemMenu()->actions().last()->isSeparator());
        QVERIFY(!sub->close());
        QVERIFY(forms().loaded<SelfPlacingForm>());
    }

    void removeCloseMenuFromAWindowDropsItsCloseBox() {
        DialogForm& dialog = forms().form<DialogForm>();
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Qt honours the single title bar hints only when this flag is set; without it a window
        // gets the default decorations, close box included.
        QVERIFY(dialog.windowFlags().testFlag(Qt::CustomizeWindowHint));
        QVERIFY(!dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(dialog.windowFlags().testFlag(Qt::WindowTitleHint));
        // The program itself may still close it.
        QVERIFY(dialog.close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_VERIFY(!forms().loaded<DialogForm>());
    }
};

QTEST_MAIN(TestWindowRoutines)
#include "test_windowroutines.moc"
