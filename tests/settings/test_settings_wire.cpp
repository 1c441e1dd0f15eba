// The settings window opened from the main window's menus, its toolbar, its bar and the shortcut
// lists: each opener chooses its page behind its right, the backup openers hand the backup flag,
// and a window already open only changes its page.
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include "SetupFrmFixture.h"
#include "TestFolder.h"
#include "TestPlatform.h"
#include "core/Rights.h"
#include "mainwindow/MainFrm.h"
#include "mainwindow/MenuEntries.h"
#include "mainwindow/Shortcuts.h"
#include "settings/SettingsForms.h"

using namespace tirvex;
using namespace tirvex::test;

// Runs each way of opening the settings window against a real main window and checks the page
// shown, the message and the session's backup flag. A data row names its opener as a short text,
// which run turns into a menu, toolbar, bar or shortcut call; window then tells whether a settings
// window came of it. The member's right is set after the main window is up and before the opener
// runs, so the right that counts is the one held at that moment. init and cleanup build and unload
// the main window for each row, so no page or flag carries over.
class TestSettingsWire : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    // Owns the scripted platform; tp below borrows from it and is stale once cleanup has reset it.
    std::unique_ptr<ScopedTestPlatform> platform;
    TestPlatform* tp = nullptr;
    MainFrm* main = nullptr;

    // The first word picks the opener and the rest is its argument: "toolbar 13" gives what = "13"
    // and a call with the number 13. Text with any other first word goes to OpenShortcut, so a
    // misspelt opener would be tried as a shortcut.
    void run(const QString& how) {
        const QString what = how.section(u' ', 1);
        if (how.startsWith(QLatin1String("menu"))) main->menuItem(what)->trigger();
        else if (how.startsWith(QLatin1String("toolbar"))) main->Toolbar_ButtonClick(what.toInt());
        else if (how.startsWith(QLatin1String("bar"))) main->runEntry(what);
        else OpenShortcut(what);
    }
    // Looks up a window that is already loaded and gives null otherwise, so that asking does not
    // itself open one; the refused rows depend on this.
    SetupFrm* window() const { return forms().loaded<SetupFrm>(); }

private slots:
    void initTestCase() { registerSettingsForms(); }
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        session().resetValues();
        clearCompanySettings();
        main = &forms().form<MainFrm>();
        main->show();
        // Waits until the window system has really shown the main window, as the later checks look
        // at visibility and size.
        QVERIFY(QTest::qWaitForWindowExposed(main));
    }
    void cleanup() {
        // The forms go first, while the platform and the folder they were opened with still stand.
        unloadAllForms();
        main = nullptr;
        platform.reset();
        folder.reset();
    }

    // Every opener, with and without the settings right.
    void openers_data() {
        QTest::addColumn<QString>("how");
        // Passed to settingsMember: "1" grants the right, "0" and "missing" are refused except by
        // the about openers.
        QTest::addColumn<QString>("check8");
        QTest::addColumn<QString>("page");  // empty: refused, no window
        QTest::addColumn<bool>("backupFlag");
        const QString none;
        QTest::newRow("backup menu") << "menu M26" << "1" << "BackupFrame" << true;
        QTest::newRow("toolbar backup button") << "toolbar 13" << "1" << "BackupFrame" << true;
        QTest::newRow("backup shortcut") << "shortcut BackupFrm" << "1" << "BackupFrame" << true;
        QTest::newRow("company menu") << "menu M28" << "1" << "LogoFrame" << false;
        QTest::newRow("company shortcut") << "shortcut LogoFrm" << "1" << "LogoFrame" << false;
        QTest::newRow("about menu") << "menu M32" << "1" << "InfoFrame" << false;
        QTest::newRow("about shortcut") << "shortcut InfoFrm" << "1" << "InfoFrame" << false;
        QTest::newRow("services bar button") << "bar ownerButton11" << "1" << "InfoFrame" << false;
        QTest::newRow("backup menu refused") << "menu M26" << "0" << none << false;
        QTest::newRow("toolbar refused") << "toolbar 13" << "missing" << none << false;
        QTest::newRow("backup shortcut refused") << "shortcut BackupFrm" << "0" << none << false;
        QTest::newRow("company menu refused") << "menu M28" << "0" << none << false;
        QTest::newRow("company shortcut refused") << "shortcut LogoFrm" << "missing" << none << false;
        QTest::newRow("services bar button refused") << "bar ownerButton11" << "0" << none << false;
        QTest::newRow("about menu needs no right") << "menu M32" << "missing" << "InfoFrame" << false;
        QTest::newRow("about shortcut needs no right") << "shortcut InfoFrm" << "missing" << "InfoFrame" << false;
    }
    void openers() {
        QFETCH(QString, how);
        QFETCH(QString, check8);
        QFETCH(QString, page);
        QFETCH(bool, backupFlag);
        session().CurrentStaffId = settingsMember(check8);
        run(how);
        // A refusal must leave no window behind, not even a hidden one, and give one message.
        if (page.isEmpty()) {
            QVERIFY(!window());
            QCOMPARE(tp->texts(), QStringList{kRefusedText});
            return;
        }
        QVERIFY2(tp->messages.isEmpty(), qPrintable(tp->texts().join(u'|')));
        SetupFrm* f = window();
        QVERIFY(f);
        QCOMPARE(f->shownPage()->objectName(), page);
        QCOMPARE(session().SetupForBackup, backupFlag);
        // A child of the main window's work area, without a close box of its own.
        auto* sub = qobject_cast<QMdiSubWindow*>(f->parentWidget());
        QVERIFY(sub);
        QCOMPARE(sub->mdiArea(), main->workArea());
        QVERIFY(f->isVisible());
        QCOMPARE(f->size(), QSize(800, 607));
        // Retried because the hint may change only after pending events have run.
        QTRY_VERIFY(!sub->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    }

    // An open window is only switched to the opener's page: what its boxes show stays.
    void openWindowOnlyChangesPage() {
        session().CurrentStaffId = settingsMember(QStringLiteral("1"));
        run(QStringLiteral("menu M28"));
        SetupFrm* f = window();
        QVERIFY(f);
        // An unsaved text serves as the mark: reloading the page or making a new window would lose
        // it, and it is looked for again after three page changes.
        f->Nametxt->setText(QStringLiteral("مسودة"));
        run(QStringLiteral("menu M32"));
        QCOMPARE(window(), f);
        QCOMPARE(f->shownPage(), static_cast<QWidget*>(f->InfoFrame));
        QVERIFY(!session().SetupForBackup);
        run(QStringLiteral("shortcut BackupFrm"));
        QCOMPARE(f->shownPage(), static_cast<QWidget*>(f->BackupFrame));
        run(QStringLiteral("shortcut LogoFrm"));
        QCOMPARE(f->shownPage(), static_cast<QWidget*>(f->LogoFrame));
        QCOMPARE(f->Nametxt->text(), QStringLiteral("مسودة"));
        // Closing clears the backup flag.
        QVERIFY(session().SetupForBackup);
        // The flag came from the backup shortcut and outlasted the later change to the company
        // page, so a page change does not reset it; closing does.
        QTest::mouseClick(f->ownerButton10, Qt::LeftButton);
        QVERIFY(!window());
        QVERIFY(!session().SetupForBackup);
    }
};

QTEST_MAIN(TestSettingsWire)
#include "test_settings_wire.moc"
