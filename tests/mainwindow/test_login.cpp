/*
 * Drives the login window through simulated keys and clicks, and checks what a login leaves behind
 * in the session, the main window and the message log. Each test starts from init(), which sets up
 * a fresh test folder and platform, shows the main window and puts the login over it. Tests then
 * type into the boxes, submit, and read the outcome from session().CurrentStaffId, where 0 means
 * nobody is logged in, from the status panels and timers, and from the messages and exits the test
 * platform recorded. A successful login unloads the login form, so its widgets are looked up anew
 * for each use.
 */
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QStyle>
#include <QTest>

#include "TestFolder.h"
#include "TestForms.h"
#include "TestPlatform.h"
#include "controls/OwnerButton.h"
#include "core/Passwords.h"
#include "core/Session.h"
#include "core/UserSettings.h"
#include "mainwindow/LogFrm.h"
#include "mainwindow/MainFrm.h"
#include "database/FailureTexts.h"

using namespace tirvex;
using namespace tirvex::test;

class TestLogin : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    // Answers the program's questions from a list set by the test, and records exits instead of
    // ending the process, so a test can go on after Yes to leaving.
    std::unique_ptr<ScopedTestPlatform> platform;

    // Null once a login has succeeded, because the form is then no longer loaded; tests use that
    // as the sign that the window closed.
    LogFrm* login() { return forms().loaded<LogFrm>(); }
    template <class T>
    T* child(const char* name) {
        // Guards only the lookup: callers that use the result directly must do so while the login
        // form is loaded.
        return login() ? login()->findChild<T*>(QLatin1String(name)) : nullptr;
    }
    // Both boxes are emptied first because keyClicks adds to the text already there, and several
    // tests type more than once into the same window.
    void type(const QString& user, const QString& password) {
        child<QLineEdit>("UserNametxt")->clear();
        child<QLineEdit>("PassWordtxt")->clear();
        QTest::keyClicks(child<QLineEdit>("UserNametxt"), user);
        QTest::keyClicks(child<QLineEdit>("PassWordtxt"), password);
    }
    void clickLogin() { QTest::mouseClick(child<OwnerButton>("SaveBut"), Qt::LeftButton); }
    MainFrm& main() { return forms().form<MainFrm>(); }
    // Adds a staff member without admin rights, storing the password hashed as the login expects
    // it, and returns the row id to compare with CurrentStaffId.
    qint64 addStaff(const QString& user, const QString& password, int active) {
        db().exec("INSERT INTO Staff (First_Name, Last_Name, UserName, Pwd, Active, Admin) VALUES (?, ?, ?, ?, ?, 0)",
                  {QStringLiteral("سارة"), QStringLiteral("أحمد"), user, hashPassword(password), active});
        return db().lastInsertId();
    }

private slots:
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        // Stored before any login so that the reorder timer, Timer3, stays off unless a test
        // writes another value.
        SaveSetting("TRVX", "AlarmMSG", "OrderLimitMSG", "0");
        main().show();
        LogFrm::showOverMain();
        QVERIFY(login() && login()->isVisible());
    }
    // Takes down in the reverse order of init(): the forms go first, while the platform and the
    // folder they were shown with still exist.
    void cleanup() {
        unloadAllForms();
        platform.reset();
        folder.reset();
    }

    void failedLogins_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::newRow("wrong password") << kAdminUser << "wrong";
        QTest::newRow("password case differs") << kAdminUser << "SECRET";
        QTest::newRow("empty name") << "" << kAdminPassword;
        QTest::newRow("unknown user") << "nobody" << kAdminPassword;
        // The name is not trimmed: one trailing blank is enough to make it unknown.
        QTest::newRow("name with blank") << kAdminUser + " " << kAdminPassword;
    }
    void failedLogins() {
        QFETCH(QString, user);
        QFETCH(QString, password);
        for (int attempt = 0; attempt < 3; ++attempt) {  // never locks
            type(user, password);
            clickLogin();
            QVERIFY(login());
            QVERIFY(child<QLabel>("Errorlbl")->isVisible());
            QCOMPARE(child<QLabel>("Errorlbl")->text(), QStringLiteral("invalid username or password"));
            QVERIFY(child<QLineEdit>("UserNametxt")->text().isEmpty());
            QVERIFY(child<QLineEdit>("PassWordtxt")->text().isEmpty());
            QCOMPARE(session().CurrentStaffId, 0);
        }
        QVERIFY(!main().Timer2.isActive());
        QCOMPARE(main().statusPanel(3)->text(), QStringLiteral("none"));
        // A refused login is told in the window's own label, never in a message box.
        QVERIFY(platform->get()->messages.isEmpty());
    }

    // Active = 0 does not keep a user out. The name matches whatever its case, and the panel shows
    // it as stored: typing SARA logs in Sara.
    void inactiveUserLogsInAndStatusShowsStoredName() {
        const qint64 id = addStaff("Sara", "p4ss", 0);
        type("SARA", "p4ss");
        clickLogin();
        QCOMPARE(session().CurrentStaffId, id);
        QVERIFY(!forms().loaded<LogFrm>());
        QCOMPARE(main().statusPanel(3)->text(), QStringLiteral("Sara"));
        QCOMPARE(main().statusPanel(4)->text(), QStringLiteral("Tirvex"));
        QVERIFY(main().Timer2.isActive());
        QVERIFY(!main().Timer3.isActive());
        QVERIFY(main().picAdvisory->isHidden());
        QVERIFY(!main().M29->isChecked());
        // The staff member has Admin = 0, yet these menus stay shown. The menu's action is asked
        // because a QMenu itself is visible only while popped up.
        for (QMenu* menu : {main().M1, main().M2, main().M3, main().MB1, main().MA1})
            QVERIFY(menu->menuAction()->isVisible());
    }

    // The value is compared as a number with 1: "1.0" turns the timer on, while "2" and "yes"
    // leave it off.
    void reorderSetting_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("runs");
        QTest::newRow("missing") << QString() << false;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("2") << "2" << false;
        QTest::newRow("text") << "yes" << false;
        QTest::newRow("1") << "1" << true;
        QTest::newRow("1.0") << "1.0" << true;
    }
    void reorderSetting() {
        QFETCH(QString, value);
        QFETCH(bool, runs);
        // A null string stands for a missing setting, so the "0" that init() wrote has to be
        // removed.
        if (value.isNull()) {
            QSettings("TRVX", "Tirvex").remove("AlarmMSG/OrderLimitMSG");
        } else {
            SaveSetting("TRVX", "AlarmMSG", "OrderLimitMSG", value);
        }
        // Running beforehand, the timer makes the false rows prove that the login stops it, not
        // merely that it fails to start it.
        main().Timer3.start();  // a login sets it anew either way
        type(kAdminUser, kAdminPassword);
        clickLogin();
        QCOMPARE(session().CurrentStaffId, 1);
        QCOMPARE(main().Timer3.isActive(), runs);
    }

    // Enter in the password box logs in as the button does; in the name box it does nothing. Esc asks
    // to leave the program as the exit button does: No stays at the login, Yes ends the program.
    void enterInThePasswordBoxLogsIn_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("logsIn");
        QTest::newRow("Return in the password") << "PassWordtxt" << int(Qt::Key_Return) << kAdminPassword << true;
        QTest::newRow("keypad Enter in the password") << "PassWordtxt" << int(Qt::Key_Enter) << kAdminPassword << true;
        QTest::newRow("Return with a wrong password") << "PassWordtxt" << int(Qt::Key_Return) << "wrong" << false;
        QTest::newRow("Return in the name") << "UserNametxt" << int(Qt::Key_Return) << kAdminPassword << false;
        QTest::newRow("Esc") << "PassWordtxt" << int(Qt::Key_Escape) << kAdminPassword << false;
    }
    void escAsksToLeaveAsTheExitButton_data() {
        QTest::addColumn<bool>("leave");
        QTest::newRow("No") << false;
        QTest::newRow("Yes") << true;
    }
    void escAsksToLeaveAsTheExitButton() {
        QFETCH(bool, leave);
        platform->get()->answers = {leave ? MsgAnswer::Yes : MsgAnswer::No};
        QTest::keyClick(child<QLineEdit>("UserNametxt"), Qt::Key_Escape);
        QCOMPARE(platform->get()->texts(), QStringList{QStringLiteral("هل تريد الخروج من النظام ؟")});
        QCOMPARE(platform->get()->exits, leave ? QList<int>{0} : QList<int>{});
        // Yes also closes the database connection, while No must leave it open for the next try.
        QCOMPARE(bool(session().DbConnection), !leave);
        QVERIFY(login() && login()->isVisible());
    }
    void enterInThePasswordBoxLogsIn() {
        QFETCH(QString, box);
        QFETCH(int, key);
        QFETCH(QString, password);
        QFETCH(bool, logsIn);
        type(kAdminUser, password);
        QTest::keyClick(child<QLineEdit>(qPrintable(box)), Qt::Key(key));
        QCOMPARE(session().CurrentStaffId, logsIn ? 1 : 0);
        QCOMPARE(!forms().loaded<LogFrm>(), logsIn);
        if (logsIn) return;
        // Esc's question is answered No: the login stays as it was.
        QCOMPARE(platform->get()->texts(), key == Qt::Key_Escape ? QStringList{QStringLiteral("هل تريد الخروج من النظام ؟")} : QStringList{});
        // Only a wrong password counts as a refusal. Return in the name box and Esc carry the
        // right one, so no error shows and the typed password stays.
        const bool refused = password != kAdminPassword;
        QCOMPARE(child<QLabel>("Errorlbl")->isVisible(), refused);
        QCOMPARE(child<QLineEdit>("PassWordtxt")->text(), refused ? QString() : password);
    }

    void spaceOnTheButtonLogsIn() {
        type(kAdminUser, kAdminPassword);
        OwnerButton* button = child<OwnerButton>("SaveBut");
        button->setFocus();
        QTest::keyPress(button, Qt::Key_Space);
        QTest::keyRelease(button, Qt::Key_Space);
        QCOMPARE(session().CurrentStaffId, 1);
    }

    void passwordShowsHashes() {
        auto* box = child<QLineEdit>("PassWordtxt");
        QCOMPARE(box->echoMode(), QLineEdit::Password);
        // The box is passed along because a style may give a different character for each widget.
        QCOMPARE(box->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, box), int('#'));
    }

    void focusColours() {
        auto* user = child<QLineEdit>("UserNametxt");
        auto* pass = child<QLineEdit>("PassWordtxt");
        // A widget gets keyboard focus only in the active window, and activation may arrive later,
        // hence the waiting comparisons.
        login()->activateWindow();
        user->setFocus();
        QTRY_COMPARE(user->palette().color(QPalette::Base), QColor(Qt::white));
        pass->setFocus();
        QTRY_COMPARE(user->palette().color(QPalette::Base), QColor(239, 244, 248));
        QCOMPARE(pass->palette().color(QPalette::Base), QColor(Qt::white));
    }

    // Both answers are tried on one window: No must keep the typed name and record no exit, so
    // that Yes then accounts for the single exit code 0.
    void exitButton() {
        type("someone", "typed");
        platform->get()->answers = {MsgAnswer::No};
        QTest::mouseClick(child<OwnerButton>("ownerButton1"), Qt::LeftButton);
        QCOMPARE(platform->get()->last().text, QStringLiteral("هل تريد الخروج من النظام ؟"));
        QCOMPARE(platform->get()->last().title, QStringLiteral("Tirvana - Tirvex"));
        QCOMPARE(platform->get()->last().buttons, MsgButtons::YesNo);
        QVERIFY(platform->get()->exits.isEmpty());
        QCOMPARE(child<QLineEdit>("UserNametxt")->text(), QStringLiteral("someone"));

        platform->get()->answers = {MsgAnswer::Yes};
        QTest::mouseClick(child<OwnerButton>("ownerButton1"), Qt::LeftButton);
        QCOMPARE(platform->get()->exits, QList<int>{0});
        QVERIFY(!session().DbConnection);
    }

    void databaseErrorIsShownAndWindowStays() {
        // With the table gone the login's query fails, which must end in a critical message box
        // and not pass for a wrong password.
        db().exec("ALTER TABLE Staff RENAME TO Staff_gone");
        type(kAdminUser, kAdminPassword);
        clickLogin();
        QCOMPARE(platform->get()->messages.size(), 1);
        QCOMPARE(platform->get()->last().icon, MsgIcon::Critical);
        QCOMPARE(platform->get()->last().text, kDatabaseFailedText);
        QVERIFY(login() && login()->isVisible());
        QCOMPARE(session().CurrentStaffId, 0);
    }

    void showingAgainStartsEmptyAndClearsTheUser() {
        type(kAdminUser, kAdminPassword);
        clickLogin();
        QCOMPARE(session().CurrentStaffId, 1);
        // The first login unloaded the form, so this brings up a new one; showing it is what sets
        // CurrentStaffId back to 0.
        LogFrm::showOverMain();
        QCOMPARE(session().CurrentStaffId, 0);
        QVERIFY(child<QLineEdit>("UserNametxt")->text().isEmpty());
        QVERIFY(child<QLabel>("Errorlbl")->isHidden());
        QCOMPARE(main().statusPanel(3)->text(), kAdminUser);  // kept until the next login
    }
};

// The Q_OBJECT class is defined in a source file, so its moc output has to be included after it.
QTEST_MAIN(TestLogin)
#include "test_login.moc"
