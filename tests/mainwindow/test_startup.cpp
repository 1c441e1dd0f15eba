#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <atomic>
#include <csignal>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "TestFolder.h"
#include "TestForms.h"
#include "TestPlatform.h"
#include "Tools.h"
#include "core/Forms.h"
#include "core/Installer.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"
#include "core/Startup.h"
#include "mainwindow/LogFrm.h"
#include "mainwindow/MainFrm.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

// Records the thread every message box is shown on.
class ThreadRecordingPlatform : public TestPlatform {
public:
    MsgAnswer message(const QString& text, const QString& title, MsgIcon icon, MsgButtons buttons) override {
        threads.append(QThread::currentThread());
        return TestPlatform::message(text, title, icon, buttons);
    }
    QList<QThread*> threads;
};

// Holds the start-up copy's worker at its first step until released.
struct CopyLatch {
    QSemaphore held;
    QSemaphore go;
    std::atomic<bool> first{true};
    CopyLatch() {
        setStartupCopyProbe([this] {
            if (!first.exchange(false)) return;
            held.release();
            go.tryAcquire(1, 30000);  // a start that waited for the copy would still end the test
        });
    }
    ~CopyLatch() {
        go.release();
        setStartupCopyProbe({});
    }
};

QStringList copies(const TestFolder& folder) {
    return QDir(folder.file("help")).entryList({"Backup*.htm"}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
}


}  // namespace

class TestStartup : public QObject {
    Q_OBJECT
    const QDateTime moment{QDate(2024, 11, 6), QTime(15, 30, 45)};

private slots:
    void cleanup() {
        cancelStartupCopy();
        unloadAllForms();
    }

    void copyName() { QCOMPARE(startupCopyName(moment), QStringLiteral("Backup241106153045.htm")); }

    // The lock belongs to the program folder: another display name, or another path to the same
    // folder, is still the same database.
    void secondInstanceIsRefused_data() {
        QTest::addColumn<QByteArray>("firstDisplay");
        QTest::addColumn<QByteArray>("secondDisplay");
        QTest::addColumn<bool>("throughLink");
        QTest::newRow("same display") << QByteArray(":0") << QByteArray(":0") << false;
        QTest::newRow(":0 and :0.0") << QByteArray(":0") << QByteArray(":0.0") << false;
        QTest::newRow("another display") << QByteArray(":0") << QByteArray(":1") << false;
        QTest::newRow("folder through a link") << QByteArray(":0") << QByteArray(":0") << true;
    }
    void secondInstanceIsRefused() {
        QFETCH(QByteArray, firstDisplay);
        QFETCH(QByteArray, secondDisplay);
        QFETCH(bool, throughLink);
        TestFolder folder(false);
        ScopedTestPlatform platform;
        ScopedEnv wayland("WAYLAND_DISPLAY", QByteArray());
        std::unique_ptr<QLockFile> first;
        {
            ScopedEnv display("DISPLAY", firstDisplay);
            first = acquireSingleInstance();
        }
        QVERIFY(first);
        QTemporaryDir links;
        if (throughLink) {
            QVERIFY(QFile::link(folder.path(), links.filePath("shop")));
            setProgramFolder(links.filePath("shop"));
        }
        ScopedEnv display("DISPLAY", secondDisplay);
        std::unique_ptr<QLockFile> second;
        QVERIFY(!startUp(second));
        QCOMPARE(platform->messages.size(), 1);
        QCOMPARE(platform->last().text, QStringLiteral("This program is already running!"));
        QCOMPARE(platform->last().icon, MsgIcon::Warning);
        QVERIFY(!session().DbConnection);
        QVERIFY(!startupCopyRunning());
        QCOMPARE(copies(folder), QStringList());  // nothing touched
    }

    void anotherFolderStartsBeside() {
        TestFolder other(false);
        auto lockOfOther = acquireSingleInstance();
        QVERIFY(lockOfOther);
        TestFolder folder(false);
        ScopedTestPlatform platform;
        std::unique_ptr<QLockFile> lock;
        QVERIFY(startUp(lock));
        QVERIFY(platform->messages.isEmpty());
    }

    void notInstalledStopsBeforeWriting_data() {
        QTest::addColumn<QString>("state");
        QTest::newRow("database missing") << "missing";
        QTest::newRow("help folder missing") << "no-help";
        QTest::newRow("database empty") << "empty";
    }
    void notInstalledStopsBeforeWriting() {
        QFETCH(QString, state);
        TestFolder folder(false);
        ScopedTestPlatform platform;
        QVERIFY(QFile::remove(databasePath()));
        if (state == "no-help") QVERIFY(QDir(helpFolder()).removeRecursively());
        if (state == "empty") {
            QFile empty(databasePath());
            QVERIFY(empty.open(QIODevice::WriteOnly));
        }
        const QStringList before = QDir(helpFolder()).entryList(QDir::Files);
        std::unique_ptr<QLockFile> lock;
        QVERIFY(!startUp(lock));
        QCOMPARE(platform->messages.size(), 1);
        QCOMPARE(platform->last().text, QStringLiteral("Programe Not Completed, please reinstall"));
        QCOMPARE(platform->last().title, QStringLiteral("Error"));
        QCOMPARE(platform->last().icon, MsgIcon::Information);
        QVERIFY(!session().DbConnection);
        QVERIFY(!startupCopyRunning());
        // No backup, no journal, no encrypted file made out of the empty one.
        lock.reset();
        QCOMPARE(QDir(helpFolder()).entryList(QDir::Files), before);
        if (state == "empty") QCOMPARE(QFileInfo(databasePath()).size(), 0);
    }

    void startupCopyReplacesOlderAndOpensWithKey() {
        TestFolder folder(false);
        ScopedTestPlatform platform;
        platform->clock = moment;
        const QString copy = folder.file("help/Backup241106153045.htm");
        QFile stale(copy);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("an older copy of the same second");
        stale.close();
        QFile leftover(folder.file("help/Backup240101000000.htm.partial"));  // a run killed mid-copy
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        leftover.close();

        std::unique_ptr<QLockFile> lock;
        QVERIFY(startUp(lock));
        QVERIFY(session().DbConnection);
        waitForStartupCopy();
        QVERIFY(platform->messages.isEmpty());
        QCOMPARE(copies(folder), QStringList{"Backup241106153045.htm"});

        auto db = Database::open(copy, folder.key());
        QCOMPARE(db->scalar("SELECT UserName FROM Staff WHERE id = 1").toString(), kAdminUser);
        QCOMPARE(db->userVersion(), kSchemaVersion);
        QFile raw(copy);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        QVERIFY(!raw.read(16).startsWith("SQLite format 3"));
    }

    // The copy holds every row of the shop: its owner's alone, whatever the umask.
    void startupCopyIsPrivateWhateverTheUmask() {
        TestFolder folder(false);
        ScopedTestPlatform platform;
        platform->clock = moment;
        const mode_t savedMask = ::umask(0);
        std::unique_ptr<QLockFile> lock;
        const bool started = startUp(lock);
        waitForStartupCopy();
        ::umask(savedMask);
        QVERIFY(started);
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(folder.file("help/" + startupCopyName(moment))).constData(), &info), 0);
        QCOMPARE(info.st_mode & 07777, mode_t(0600));
    }

    // The person logs in while the copy is still being written; the copy then completes.
    void loginWhileTheCopyRuns() {
        TestFolder folder(false);
        ScopedTestPlatform platform;
        platform->clock = moment;
        CopyLatch latch;
        std::unique_ptr<QLockFile> lock;
        QVERIFY(startUp(lock));
        QVERIFY(latch.held.tryAcquire(1, 30000));
        QVERIFY(startupCopyRunning());

        forms().form<MainFrm>().show();
        LogFrm::showOverMain();
        QVERIFY(forms().loaded<LogFrm>() && forms().loaded<LogFrm>()->isVisible());
        logIn(kAdminUser, kAdminPassword);
        QCOMPARE(session().CurrentStaffId, 1);
        // The session's connection writes beside the copy's read, without waiting for it.
        db().exec("UPDATE Setup SET Company = ? WHERE id = 1", {QStringLiteral("متجر")});
        QVERIFY(startupCopyRunning());
        QCOMPARE(copies(folder), QStringList());  // nothing under the copy's name yet

        latch.go.release();
        waitForStartupCopy();
        QVERIFY(!startupCopyRunning());
        QVERIFY(platform->messages.isEmpty());
        auto copy = Database::open(folder.file("help/Backup241106153045.htm"), folder.key());
        QCOMPARE(copy->scalar("SELECT count(*) FROM Staff").toInt(), 1);
    }

    // Leaving the program while the copy runs stops it: no thread left, no copy, no message.
    void exitStopsTheCopy() {
        TestFolder folder(true);
        {
            Transaction tx(db());  // enough rows that the copy cannot end in the moment it is let go
            for (int i = 0; i < 20000; ++i)
                db().exec("INSERT INTO Products_Group (Groupt) VALUES (?)", {QStringLiteral("group %1").arg(i)});
            tx.commit();
        }
        session().DbConnection.reset();
        ScopedTestPlatform platform;
        CopyLatch latch;
        std::unique_ptr<QLockFile> lock;
        QVERIFY(startUp(lock));
        QVERIFY(latch.held.tryAcquire(1, 30000));
        latch.go.release();
        cancelStartupCopy();
        QVERIFY(!startupCopyRunning());
        QCoreApplication::processEvents();
        QVERIFY(platform->messages.isEmpty());
        QCOMPARE(copies(folder), QStringList());
        QCOMPARE(QDir(helpFolder()).entryList({"*.partial"}), QStringList());
    }

    void failedCopyIsShownAndStartGoesOn_data() {
        QTest::addColumn<QString>("cause");
        QTest::newRow("a folder in its place") << "folder";
        QTest::newRow("disk full mid-copy") << "full";
    }
    void failedCopyIsShownAndStartGoesOn() {
        QFETCH(QString, cause);
        TestFolder folder(false);
        auto platform = new ThreadRecordingPlatform;
        auto previous = Platform::install(std::unique_ptr<Platform>(platform));
        platform->clock = moment;
        if (cause == "folder") QVERIFY(QDir().mkpath(folder.file("help/Backup241106153045.htm/inside")));
        // No file may grow past 64 KiB while the copy runs: its writes fail as on a full disk.
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        const auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
        if (cause == "full") {
            const rlimit small{64 * 1024, saved.rlim_max};
            setrlimit(RLIMIT_FSIZE, &small);
        }
        std::unique_ptr<QLockFile> lock;
        const bool started = startUp(lock);
        QTRY_COMPARE_WITH_TIMEOUT(platform->messages.size(), 1, 30000);
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, savedSignal);
        QVERIFY(started);
        QVERIFY(session().DbConnection);
        QCOMPARE(platform->last().title, QStringLiteral("CompactDatabase Error"));
        QCOMPARE(platform->last().icon, MsgIcon::Critical);
        QVERIFY(platform->last().text.contains(": "));
        QCOMPARE(platform->threads, QList<QThread*>{QCoreApplication::instance()->thread()});
        QVERIFY(!startupCopyRunning());
        if (cause == "full") QCOMPARE(copies(folder), QStringList());
        QCOMPARE(QDir(helpFolder()).entryList({"*.partial"}), QStringList());
        Platform::install(std::move(previous));
    }

    void otherSchemaVersionIsRefused() {
        TestFolder folder(true);
        ScopedTestPlatform platform;
        session().DbConnection->setUserVersion(kSchemaVersion + 1);
        session().DbConnection.reset();
        std::unique_ptr<QLockFile> lock;
        QVERIFY(!startUp(lock));
        QVERIFY(platform->last().text.contains("schema version"));
        QVERIFY(!session().DbConnection);
    }

    void wrongKeyStopsTheStart() {
        TestFolder folder(false);
        ScopedTestPlatform platform;
        ScopedEnv key("TIRVEX_DB_KEY", "not-the-key");
        std::unique_ptr<QLockFile> lock;
        QVERIFY(!startUp(lock));
        QVERIFY(!session().DbConnection);
        QCOMPARE(platform->messages.size(), 1);
        QVERIFY(platform->messages[0].text.contains("damaged"));
        QVERIFY(!startupCopyRunning());
        QCOMPARE(copies(folder), QStringList());
    }

    // A core dump would hold the database key.
    void startLeavesNoCoreDumps() {
        rlimit limit{};
        getrlimit(RLIMIT_CORE, &limit);
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_CORE, &limit);
        TestFolder folder(false);
        ScopedTestPlatform platform;
        std::unique_ptr<QLockFile> lock;
        QVERIFY(startUp(lock));
        getrlimit(RLIMIT_CORE, &limit);
        QCOMPARE(limit.rlim_cur, rlim_t(0));
        QCOMPARE(limit.rlim_max, rlim_t(0));
        QCOMPARE(prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0);
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
