// The first start on a folder that holds no shop: the window that takes the first administrator and
// makes the database, driven as the owner fills it in.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <sys/stat.h>

#include "database/Database.h"
#include "core/Login.h"
#include "core/Passwords.h"
#include "core/ProgramFolder.h"
#include "core/RunLog.h"
#include "core/Startup.h"
#include "core/Session.h"
#include "mainwindow/FirstAdminFrm.h"
#include "support/TestPlatform.h"

using namespace tirvex;
using namespace tirvex::test;

class TestFirstStart : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> shop;
    std::unique_ptr<ScopedTestPlatform> platform;

    // Runs the window; `fill` types into it once it shows. Returns what `install` (installShop()
    // unless given) answered.
    bool run(const std::function<void(FirstAdminFrm*)>& fill, const std::function<bool()>& install = &FirstAdminFrm::installShop) {
        QTimer::singleShot(0, this, [&] {
            auto* w = qobject_cast<FirstAdminFrm*>(QApplication::activeModalWidget());
            QVERIFY(w);
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w));
            fill(w);
            // A window left open after the fill is the user's Cancel.
            if (w->isVisible()) w->CancelBut->click();
        });
        return install();
    }

private slots:
    void init() {
        shop = std::make_unique<QTemporaryDir>();
        setProgramFolder(QDir(shop->path()).filePath(QStringLiteral("shop")));
        platform = std::make_unique<ScopedTestPlatform>();
        session().resetValues();
    }
    void cleanup() {
        session().DbConnection.reset();
        platform.reset();
        setProgramFolder(QString());
    }

    // Enter moves from box to box and installs from the last; the administrator then logs in.
    void enterFillsItInAndInstalls() {
        QVERIFY(FirstAdminFrm::folderHoldsNoShop());
        const bool made = run([](FirstAdminFrm* w) {
            w->UserNametxt->setFocus();
            QTest::keyClicks(w->UserNametxt, QStringLiteral("owner"));
            QTest::keyClick(w->UserNametxt, Qt::Key_Return);
            QVERIFY(w->PassWordtxt->hasFocus());
            QTest::keyClicks(w->PassWordtxt, QStringLiteral("p4ss word"));
            QTest::keyClick(w->PassWordtxt, Qt::Key_Return);
            QVERIFY(w->PassWordAgaintxt->hasFocus());
            QTest::keyClicks(w->PassWordAgaintxt, QStringLiteral("p4ss word"));
            QTest::keyClick(w->PassWordAgaintxt, Qt::Key_Return);
        });
        QVERIFY(made);
        QVERIFY(platform->get()->messages.isEmpty());
        QVERIFY(QFileInfo(databasePath()).isFile());
        QVERIFY(!FirstAdminFrm::folderHoldsNoShop());
        session().DbConnection = Database::open(databasePath(), *databaseKey());
        QVERIFY(CheckLogin(QStringLiteral("owner"), QStringLiteral("p4ss word")));
        QVERIFY(!CheckLogin(QStringLiteral("owner"), QStringLiteral("other")));
    }

    // What the window refuses, and Cancel, make nothing.
    void refusalsAndCancelMakeNothing_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("again");
        QTest::addColumn<QString>("said");  // empty: Cancel pressed
        QTest::newRow("no name") << "  " << "pw" << "pw" << "أدخل اسم المستخدم";
        QTest::newRow("no password") << "owner" << "" << "" << "أدخل كلمة المرور";
        QTest::newRow("passwords differ") << "owner" << "pw" << "pW" << "كلمتا المرور مختلفتان، أعد كتابة التأكيد";
        QTest::newRow("cancel") << "owner" << "pw" << "pw" << "";
    }
    void refusalsAndCancelMakeNothing() {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, again);
        QFETCH(QString, said);
        const bool made = run([&](FirstAdminFrm* w) {
            w->UserNametxt->setText(user);
            w->PassWordtxt->setText(password);
            w->PassWordAgaintxt->setText(again);
            if (!said.isEmpty()) w->InstallBut->click();
            QVERIFY(w->isVisible());  // a refusal keeps the window for another try
        });
        QVERIFY(!made);
        QCOMPARE(platform->get()->messages.size(), said.isEmpty() ? 0 : 1);
        if (!said.isEmpty()) QCOMPARE(platform->get()->last().text, said);
        QVERIFY(!QFileInfo::exists(databasePath()));
        QVERIFY(!QFileInfo::exists(settingsPath()));
    }

    // A control character pasted into the name or the password (no one could type it at the login,
    // and the new shop would be locked) is refused in Arabic and nothing is made; a name and a
    // password as long as the login's boxes take install, and their owner logs in with them.
    void controlCharactersAreRefused_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("said");  // empty: installed
        const QString name = QStringLiteral("UserNametxt");
        const QString password = QStringLiteral("PassWordtxt");
        QTest::newRow("a NUL in the name") << name << QStringLiteral("ow") + QChar(0) + QStringLiteral("ner") << kUserNameControlText;
        QTest::newRow("a tab in the name") << name << QStringLiteral("ow\tner") << kUserNameControlText;
        QTest::newRow("an escape in the name") << name << QStringLiteral("owner\x1b") << kUserNameControlText;
        QTest::newRow("a DEL in the name") << name << QStringLiteral("ow\x7fner") << kUserNameControlText;
        QTest::newRow("a C1 control in the name") << name << QStringLiteral("ow") + QChar(0x85) + QStringLiteral("ner") << kUserNameControlText;
        QTest::newRow("a NUL in the password") << password << QStringLiteral("p4") + QChar(0) + QStringLiteral("ss") << kPasswordControlText;
        QTest::newRow("a tab in the password") << password << QStringLiteral("p4\tss") << kPasswordControlText;
        QTest::newRow("a bell in the password") << password << QStringLiteral("\ap4ss") << kPasswordControlText;
        QTest::newRow("a long name") << name << QString(QLineEdit().maxLength(), u'م') << QString();
        QTest::newRow("a long password") << password << QString(QLineEdit().maxLength(), u'#') << QString();
    }
    void controlCharactersAreRefused() {
        QFETCH(QString, box);
        QFETCH(QString, pasted);
        QFETCH(QString, said);
        QString user = QStringLiteral("owner");
        QString pass = QStringLiteral("p4ss");
        (box == "UserNametxt" ? user : pass) = pasted;
        const bool made = run([&](FirstAdminFrm* w) {
            // Pasted as the owner pastes them: the boxes do not take a control character typed.
            const auto paste = [](QLineEdit* b, const QString& text) {
                QGuiApplication::clipboard()->setText(text);
                b->setFocus();
                QTest::keyClick(b, Qt::Key_V, Qt::ControlModifier);
            };
            paste(w->UserNametxt, user);
            paste(w->PassWordtxt, pass);
            paste(w->PassWordAgaintxt, pass);
            QCOMPARE(w->UserNametxt->text(), user);
            QCOMPARE(w->PassWordtxt->text(), pass);
            w->InstallBut->click();
            if (!said.isEmpty()) {
                QVERIFY(w->isVisible());
                QCOMPARE(QApplication::focusWidget(), w->findChild<QWidget*>(box));
            }
        });
        QCOMPARE(made, said.isEmpty());
        if (!said.isEmpty()) {
            QCOMPARE(platform->get()->texts(), QStringList{said});
            QCOMPARE(platform->get()->last().icon, MsgIcon::Warning);
            QVERIFY(!QFileInfo::exists(databasePath()));
            QVERIFY(!QFileInfo::exists(settingsPath()));
            return;
        }
        QVERIFY(platform->get()->messages.isEmpty());
        session().DbConnection = Database::open(databasePath(), *databaseKey());
        QVERIFY(CheckLogin(user, pass));
    }

    // A folder that cannot hold the shop is told in Arabic, its path set apart; nothing half made.
    void anUnwritableFolderIsTold() {
        // A plain file where the shop's folder must go: refused for root as for anyone.
        QFile blocker(programFolder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const bool made = run([](FirstAdminFrm* w) {
            w->UserNametxt->setText(QStringLiteral("owner"));
            w->PassWordtxt->setText(QStringLiteral("pw"));
            w->PassWordAgaintxt->setText(QStringLiteral("pw"));
            w->InstallBut->click();
        });
        QVERIFY(!made);
        QCOMPARE(platform->get()->messages.size(), 1);
        const QString text = platform->get()->last().text;
        QVERIFY2(text.startsWith(QStringLiteral("تعذر إنشاء قاعدة البيانات في ")), qPrintable(text));
        QVERIFY2(text.contains(QChar(0x2068) + helpFolder() + QChar(0x2069)), qPrintable(text));
    }

    // The first run's log holds all the run said from its first line: what came before the install
    // made the help folder (Qt's own words, the install's line) is written there, each with its
    // moment, once the log opens, and what comes after follows. Whatever the umask, every file the
    // run made is its owner's to read and write. Last: the log stays open.
    void theFirstRunsLogHoldsAllItSaid() {
        QVERIFY(QDir().mkpath(programFolder()));  // where the owner unpacked it, before the narrow umask
        const mode_t savedMask = ::umask(0277);
        const auto restoreMask = qScopeGuard([&] { ::umask(savedMask); });
        keepMessagesForTheLog();  // as the program's first line does
        QFile nameless;
        QTest::ignoreMessage(QtWarningMsg, "QFSFileEngine::open: No file name specified");
        QVERIFY(!nameless.open(QIODevice::ReadOnly));
        QVERIFY(!QFileInfo::exists(helpFolder()));
        const bool made = run(
            [](FirstAdminFrm* w) {
                w->UserNametxt->setText(QStringLiteral("owner"));
                w->PassWordtxt->setText(QStringLiteral("pw"));
                w->PassWordAgaintxt->setText(QStringLiteral("pw"));
                w->InstallBut->click();
            },
            &FirstAdminFrm::installWhereNoShop);
        QVERIFY(made);
        QCOMPARE(QFileInfo(programLogPath()).path(), helpFolder());
        QTest::ignoreMessage(QtWarningMsg, "after the install");
        qCWarning(lcStartup) << "after the install";
        QFile log(programLogPath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QCOMPARE(log.permissions() & ~(QFile::ReadUser | QFile::WriteUser), QFile::ReadOwner | QFile::WriteOwner);
        for (const QFileInfo& made : QDir(helpFolder()).entryInfoList(QDir::Files | QDir::Hidden))
            QVERIFY2(made.permissions().testFlags(QFile::ReadOwner | QFile::WriteOwner), qPrintable(made.fileName()));
        const QStringList lines = QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
        const QString moment = QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3} ");
        const QStringList expected{
            moment + QStringLiteral("warning: QFSFileEngine::open: No file name specified$"),
            moment + QStringLiteral("info tirvex.startup: The database was made at %1$").arg(QRegularExpression::escape(databasePath())),
            moment + QStringLiteral("warning tirvex.startup: after the install$")};
        qsizetype at = 0;
        for (const QString& line : lines)
            if (at < expected.size() && QRegularExpression(expected[at]).match(line).hasMatch()) ++at;
        QVERIFY2(at == expected.size(), qPrintable(QStringLiteral("missing: %1\nlog:\n%2").arg(expected.value(at), lines.join(u'\n'))));
    }
};

QTEST_MAIN(TestFirstStart)
#include "test_first_start.moc"
