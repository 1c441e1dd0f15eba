#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSettings>
#include <QTimer>
#include <QWidget>
#include <QTest>
#include <QThread>
#include <QRegularExpression>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <optional>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "ChildProcess.h"
#include "FailingDisks.h"
#include "OlderSchema.h"
#include "ServerCluster.h"
#include "StartupCopyLatch.h"
#include "TestFolder.h"
#include "TestForms.h"
#include "TestPlatform.h"
#include "Tools.h"
#include "database/FailureTexts.h"
#include "core/SettingsFile.h"
#include "core/Forms.h"
#include "core/Installer.h"
#include "core/ProgramFolder.h"
#include "database/SchemaUpgrade.h"
#include "database/SchemaVersion.h"
#include "database/TableCopy.h"
#include "core/RunLog.h"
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

// The folder's database as the first schema version made it, with the same administrator.
void replaceWithVersionOne(const TestFolder& folder) {
    const QString installed = databasePath() + ".installed";
    QVERIFY(QFile::rename(databasePath(), installed));
    writeVersionOneDatabase(databasePath(), folder.key(), installed);
    QFile::remove(installed);
}

QStringList copies(const TestFolder& folder) {
    return QDir(folder.file("help")).entryList({"Backup*.htm"}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
}

void writeFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Start-up copies of earlier starts, written out of the order of their moments.
const QStringList kOldCopies{
    "Backup240101000013.htm", "Backup231231235959.htm", "Backup240101000000.htm", "Backup240305120000.htm",
    "Backup241105235959.htm", "Backup240101000001.htm", "Backup221010101010.htm", "Backup240715083000.htm",
    "Backup241001000000.htm", "Backup240202020202.htm", "Backup241106153044.htm", "Backup230601090000.htm",
    "Backup240909090909.htm", "Backup241011121314.htm"};

// Files beside them that no start may touch: the backup window's copies, the transfer template
// and names that only look like a start-up copy.
const QStringList kNotCopies{"DATA241105120000.htm",     "DATA240101000000.htm",     "Backup.htm",
                             "Backup2401010000.htm",     "backup240101000000.htm",   "Backup240101000000.htm.bak",
                             "Backup240101000000 2.htm", "MyBackup240101000000.htm", "Backup240101000000-0.htm",
                             "Backup240101000000-.htm",  "Backup240101000000-2b.htm"};

// Which of these start-up copies stand in the help folder, sorted.
QStringList present(const TestFolder& folder, const QStringList& names) {
    QStringList found;
    for (const QString& name : names)
        if (QFileInfo(folder.file("help/" + name)).isFile()) found << name;
    found.sort();
    return found;
}

void placeOldFiles(const TestFolder& folder) {
    for (const QString& name : kOldCopies + kNotCopies) writeFile(folder.file("help/" + name), name.toUtf8());
}

void setCopiesKept(const QString& value) {
    QSettings settings(settingsPath(), QSettings::IniFormat);
    settings.setValue(kStartupCopiesKeptKey, value);
}

const QString kWorkWindow = QStringLiteral("فاتورة مبيعات رقم 7");

// The processor's own faults, which a sanitized build would otherwise stop at as undefined.
__attribute__((no_sanitize_undefined, noinline)) void storeToNowhere() {
    // Read at run time and stored for good, so the compiler neither traps nor drops the store.
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
}

__attribute__((no_sanitize_undefined, noinline)) void divideByZero() {
    // Both read at run time: a quotient of 1 is folded into compares without a division.
    volatile int dividend = 7;
    volatile int zero = 0;
    volatile int quotient = dividend / zero;
    (void)quotient;
}

// The child: the program's start and log, a window at work, then the end `how` names.
int runEndingChild(int& argc, char** argv, const QString& folder, const QString& how) {
    ProgramApplication app(argc, argv);
    setProgramFolder(folder);
    openProgramLog(programLogPath());
    ScopedTestPlatform platform;
    std::unique_ptr<QLockFile> lock;
    if (!startUp(lock)) return 2;
    beginRun();
    waitForStartupCopy();
    QWidget window;
    window.setWindowTitle(QStringLiteral("نافذة أخرى"));
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) return 3;
    // The title the person sees when the end comes.
    window.setWindowTitle(kWorkWindow);
    QCoreApplication::processEvents();
    std::fflush(stdout);
    if (how == "segv") {
        storeToNowhere();
    } else if (how == "abort") {
        std::abort();
    } else if (how == "fpe") {
        divideByZero();
    } else if (how == "ill") {
        __builtin_trap();
    } else if (how == "bus") {
        std::raise(SIGBUS);
    } else if (how == "fatal") {
        qFatal("the test's fatal message");
    } else if (how == "critical") {
        qCritical("the test's critical message");
        std::raise(SIGKILL);
    } else if (how == "exception") {
        QTimer::singleShot(0, &window, [] { throw std::runtime_error("the test's escaped exception"); });
        return app.exec();
    }
    endRunCleanly();
    return 0;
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

    // The start looks at the file first through an address of its path: a folder whose name holds
    // Arabic letters, blanks and the address's own marks opens as any other, its log read.
    void startsInAFolderOfAnyName() {
        TestFolder folder(true);
        db().exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
        db().exec(QStringLiteral("UPDATE Setup SET Company = ? WHERE id = 1"), {QStringLiteral("متجر")});
        // The file with its log, as a crash leaves them, in a folder of an awkward name.
        const QString shop = folder.file(QStringLiteral("متجر #1 ?%20 & 'x'"));
        QVERIFY(QDir().mkpath(shop + "/help"));
        for (const QString& name : QDir(helpFolder()).entryList(QDir::Files))
            QVERIFY(QFile::copy(folder.file("help/" + name), shop + "/help/" + name));
        session().DbConnection.reset();
        setProgramFolder(shop);
        QVERIFY(QFileInfo(databasePath() + "-wal").size() > 0);
        ScopedTestPlatform platform;
        std::unique_ptr<QLockFile> lock;
        QVERIFY(startUp(lock));
        QVERIFY2(platform->messages.isEmpty(), qPrintable(platform->texts().join(u'|')));
        QCOMPARE(db().scalar(QStringLiteral("SELECT Company FROM Setup WHERE id = 1")).toString(), QStringLiteral("متجر"));
        waitForStartupCopy();
        session().DbConnection.reset();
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

    // Every start keeps its copy, a start in the same second as the one before too (two starts one
    // after the other, a copy of that second left by an earlier run): it takes the next number of
    // that second, and the newest copies stay by their moment, then by that number. Each copy the
    // starts write opens with the key; an earlier copy keeps its bytes; a copy cut short goes.
    void copiesOfOneSecondAreAllKept_data() {
        QTest::addColumn<QStringList>("before");  // start-up copies of earlier runs
        QTest::addColumn<int>("starts");          // starts in the moment's second
        QTest::addColumn<QString>("kept");        // Startup/CopiesKept; empty: unset
        QTest::addColumn<QStringList>("after");
        const QString s = QStringLiteral("Backup241106153045");
        const QString before = QStringLiteral("Backup241106153044");
        QStringList nine{s + ".htm"};
        for (int n = 2; n <= 9; ++n) nine << s + QStringLiteral("-%1.htm").arg(n);
        QTest::newRow("one start") << QStringList{} << 1 << QString() << QStringList{s + ".htm"};
        QTest::newRow("two starts in one second") << QStringList{} << 2 << QString() << QStringList{s + ".htm", s + "-2.htm"};
        QTest::newRow("a copy of that second from an earlier run")
            << QStringList{s + ".htm"} << 1 << QString() << QStringList{s + ".htm", s + "-2.htm"};
        QTest::newRow("the tenth of one second, three kept")
            << (nine + QStringList{before + ".htm"}) << 1 << "3" << QStringList{s + "-8.htm", s + "-9.htm", s + "-10.htm"};
        QTest::newRow("a later second is newer than every number of the one before")
            << QStringList{before + ".htm", before + "-2.htm", before + "-12.htm"} << 1 << "2"
            << QStringList{before + "-12.htm", s + ".htm"};
        QTest::newRow("three starts in one second, two kept") << QStringList{} << 3 << "2" << QStringList{s + "-2.htm", s + "-3.htm"};
    }
    void copiesOfOneSecondAreAllKept() {
        QFETCH(QStringList, before);
        QFETCH(int, starts);
        QFETCH(QString, kept);
        QFETCH(QStringList, after);
        TestFolder folder(false);
        ScopedTestPlatform platform;
        platform->clock = moment;
        for (const QString& name : before) writeFile(folder.file("help/" + name), name.toUtf8());
        writeFile(folder.file("help/Backup240101000000.htm.partial"), QByteArray());  // a run killed mid-copy
        if (!kept.isEmpty()) setCopiesKept(kept);
        for (int i = 0; i < starts; ++i) {
            std::unique_ptr<QLockFile> lock;
            QVERIFY(startUp(lock));
            QVERIFY(session().DbConnection);
            QVERIFY(waitForStartupCopy());
            session().DbConnection.reset();
        }
        QVERIFY2(platform->messages.isEmpty(), qPrintable(platform->messages.value(0).text));
        QStringList stand = copies(folder);
        stand.sort();
        after.sort();
        QCOMPARE(stand, after);
        QVERIFY(!QFile::exists(folder.file("help/Backup240101000000.htm.partial")));
        for (const QString& name : after) {
            if (before.contains(name)) {
                QCOMPARE(readFile(folder.file("help/" + name)), name.toUtf8());
                continue;
            }
            auto copy = Database::open(folder.file("help/" + name), folder.key());
            QCOMPARE(copy->scalar("SELECT UserName FROM Staff WHERE id = 1").toString(), kAdminUser);
            QCOMPARE(copy->userVersion(), kSchemaVersion);
            QVERIFY(!readFile(folder.file("help/" + name)).startsWith("SQLite format 3"));
        }
    }

    // Once the new copy is whole the newest copies stay, as many as the setting says (ten when
    // it is unset or unusable), the new one among them whatever the clock says; nothing else in
    // the folder is touched.
    void startKeepsTheNewestCopies_data() {
        QTest::addColumn<QString>("setting");  // empty: not in the settings file
        QTest::addColumn<QDateTime>("clock");
        QTest::addColumn<int>("kept");
        const QDateTime setBack(QDate(2020, 1, 1), QTime(8, 0));
        QTest::newRow("unset: ten") << QString() << moment << 10;
        QTest::newRow("three") << "3" << moment << 3;
        QTest::newRow("one") << "1" << moment << 1;
        QTest::newRow("twenty: all there are") << "20" << moment << 15;
        QTest::newRow("not a number: ten") << "ten" << moment << 10;
        QTest::newRow("zero: ten") << "0" << moment << 10;
        QTest::newRow("clock set back: the new one and nine") << QString() << setBack << 10;
    }
    void startKeepsTheNewestCopies() {
        QFETCH(QString, setting);
        QFETCH(QDateTime, clock);
        QFETCH(int, kept);
        TestFolder folder(false);
        ScopedTestPlatform platform;
        platform->clock = clock;
        placeOldFiles(folder);
        if (!setting.isEmpty()) setCopiesKept(setting);

        std::unique_ptr<QLockFile> lock;
        QVERIFY(startUp(lock));
        waitForStartupCopy();
        QVERIFY(platform->messages.isEmpty());

        const QString fresh = startupCopyName(clock);
        QStringList older = kOldCopies;
        std::sort(older.begin(), older.end(), std::greater<>());
        QStringList expected = older.mid(0, kept - 1) << fresh;
        expected.sort();
        QCOMPARE(present(folder, kOldCopies + QStringList{fresh}), expected);
        QCOMPARE(Database::open(folder.file("help/" + fresh), folder.key())->userVersion(), kSchemaVersion);
        for (const QString& name : kNotCopies) {
            QFile file(folder.file("help/" + name));
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
            QCOMPARE(file.readAll(), name.toUtf8());
        }
        QVERIFY(QFileInfo(folder.file("help/DATA.htm")).size() > 0);
    }

    // Old copies go only after the new one stands whole: none while it is written, none when it fails.
    void olderCopiesStayUntilTheNewOneIsWhole_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("while it is written") << "held";
        QTest::newRow("when it fails") << "full";
    }
    void olderCopiesStayUntilTheNewOneIsWhole() {
        QFETCH(QString, how);
        TestFolder folder(false);
        ScopedTestPlatform platform;
        platform->clock = moment;
        placeOldFiles(folder);
        setCopiesKept("1");
        QStringList all = kOldCopies;
        all.sort();
        std::unique_ptr<QLockFile> lock;
        if (how == "held") {
            StartupCopyLatch latch;
            QVERIFY(startUp(lock));
            QVERIFY(latch.held.tryAcquire(1, 30000));
            QCOMPARE(present(folder, kOldCopies), all);
            latch.go.release();
            waitForStartupCopy();
            QCOMPARE(present(folder, kOldCopies + QStringList{startupCopyName(moment)}),
                     QStringList{startupCopyName(moment)});
            return;
        }
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        const auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{64 * 1024, saved.rlim_max};
        setrlimit(RLIMIT_FSIZE, &small);
        const bool started = startUp(lock);
        QTRY_COMPARE_WITH_TIMEOUT(platform->messages.size(), 1, 30000);
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, savedSignal);
        QVERIFY(started);
        QCOMPARE(platform->last().title, QStringLiteral("CompactDatabase Error"));
        QCOMPARE(present(folder, kOldCopies), all);
        QVERIFY(!QFile::exists(folder.file("help/" + startupCopyName(moment))));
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
        StartupCopyLatch latch;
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
        StartupCopyLatch latch;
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
        QTest::newRow("a folder where it is written") << "folder";
        QTest::newRow("disk full mid-copy") << "full";
    }
    void failedCopyIsShownAndStartGoesOn() {
        QFETCH(QString, cause);
        TestFolder folder(false);
        auto platform = new ThreadRecordingPlatform;
        auto previous = Platform::install(std::unique_ptr<Platform>(platform));
        platform->clock = moment;
        if (cause == "folder") QVERIFY(QDir().mkpath(folder.file("help/Backup241106153045.htm.partial/inside")));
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
        // The cause in our words: the disk is full, or the copy's partial name is taken by a folder.
        const QString target = folder.file("help/Backup241106153045.htm");
        QVERIFY2(isOurWords(platform->last().text, {target, helpFolder()}), qPrintable(platform->last().text));
        if (cause == "full") QVERIFY2(platform->last().text.contains(QStringLiteral("ممتلئ")), qPrintable(platform->last().text));
        QCOMPARE(platform->threads, QList<QThread*>{QCoreApplication::instance()->thread()});
        QVERIFY(!startupCopyRunning());
        QCOMPARE(copies(folder), QStringList());
        QCOMPARE(QDir(helpFolder()).entryList({"*.partial"}, QDir::Files), QStringList());
        Platform::install(std::move(previous));
    }

    void otherSchemaVersionIsRefused_data() {
        QTest::addColumn<int>("version");
        QTest::newRow("newer") << kSchemaVersion + 1;
        QTest::newRow("none") << 0;
    }
    void otherSchemaVersionIsRefused() {
        QFETCH(int, version);
        TestFolder folder(true);
        ScopedTestPlatform platform;
        session().DbConnection->setUserVersion(version);
        session().DbConnection.reset();
        std::unique_ptr<QLockFile> lock;
        QVERIFY(!startUp(lock));
        QCOMPARE(platform->messages.size(), 1);
        QCOMPARE(platform->last().text, schemaRefusalText(version));
        QVERIFY(platform->last().text.contains(QString::number(version)));
        QVERIFY(platform->last().text.contains(QString::number(kSchemaVersion)));
        QVERIFY(!session().DbConnection);
        QCOMPARE(Database::open(databasePath(), folder.key())->userVersion(), version);
        QCOMPARE(copies(folder), QStringList());
    }

    // A newer program's file is refused before anything writes to it: its owner may go back to
    // that program with the file as it came, whatever its journal mode.
    void newerDatabaseIsLeftAsItCame_data() {
        QTest::addColumn<QString>("journal");
        QTest::newRow("rollback journal") << QStringLiteral("delete");
        QTest::newRow("write-ahead log") << QStringLiteral("wal");
    }
    void newerDatabaseIsLeftAsItCame() {
        QFETCH(QString, journal);
        TestFolder folder(true);
        ScopedTestPlatform platform;
        session().DbConnection->execScript(QStringLiteral("PRAGMA journal_mode = %1").arg(journal));
        session().DbConnection->setUserVersion(kSchemaVersion + 1);
        session().DbConnection.reset();
        const QString path = databasePath();
        const auto contents = [&] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                                  : QByteArray();
        };
        const QByteArray before = contents();
        QVERIFY(!before.isEmpty());
        QVERIFY(!QFile::exists(path + "-wal"));
        std::unique_ptr<QLockFile> lock;
        QVERIFY(!startUp(lock));
        QCOMPARE(platform->messages.size(), 1);
        QCOMPARE(platform->last().text, schemaRefusalText(kSchemaVersion + 1));
        QVERIFY(!session().DbConnection);
        QCOMPARE(contents(), before);
        QVERIFY(!QFile::exists(path + "-wal"));
        QVERIFY(!QFile::exists(path + "-shm"));
        QVERIFY(!QFile::exists(path + "-journal"));
        QCOMPARE(copies(folder), QStringList());
    }

    // A database file its user may not write (a copy restored with the wrong mode) stops the start,
    // named, before anything is made beside it or copied; once its owner gives it its write
    // permission back the next start opens the shop, and what the engine keeps beside the file is
    // its owner's to read and write. Root's override of file modes is off meanwhile.
    void readOnlyDatabaseStopsTheStartUntilItsWriteComesBack() {
        TestFolder folder(false);
        ScopedTestPlatform platform;
        const NoWriteOverride asAUser;
        QVERIFY(asAUser.ok());
        const QString path = databasePath();
        const auto contents = [&] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QByteArray before = contents();
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot be opened to read and write: %1")
                                                                  .arg(QRegularExpression::escape(strerror(EACCES)))));
        std::unique_ptr<QLockFile> lock;
        QVERIFY(!startUp(lock));
        QVERIFY(!session().DbConnection);
        QCOMPARE(platform->messages.size(), 1);
        const QString text = platform->last().text;
        QCOMPARE(text, databaseFileAccessText(EACCES, path));
        QVERIFY2(text.contains(isolated(path)) && text != kNoWriteAccessText && isOurWords(text, {path}), qPrintable(text));
        QCOMPARE(platform->last().icon, MsgIcon::Critical);
        QVERIFY(!startupCopyRunning());
        QCOMPARE(copies(folder), QStringList());
        for (const char* suffix : {"-wal", "-shm", "-journal"}) QVERIFY2(!QFile::exists(path + suffix), suffix);
        QCOMPARE(contents(), before);

        lock.reset();
        platform->messages.clear();
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY(startUp(lock));
        QVERIFY2(platform->messages.isEmpty(), qPrintable(platform->texts().join(u'|')));
        QVERIFY(waitForStartupCopy());
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM Staff WHERE UserName = ?"), {kAdminUser}).toInt(), 1);
        for (const QString& name : {path, path + "-wal", path + "-shm"})
            QVERIFY2((QFile::permissions(name) & (QFile::ReadOwner | QFile::WriteOwner)) == (QFile::ReadOwner | QFile::WriteOwner),
                     qPrintable(name));
    }

    // An older shop's database is upgraded at start, after its start-up copy stands whole; the
    // copy keeps the version it was made at.
    void olderDatabaseIsUpgradedAfterTheCopy() {
        TestFolder folder(false);
        ScopedTestPlatform platform;
        platform->clock = moment;
        replaceWithVersionOne(folder);
        std::unique_ptr<QLockFile> lock;
        QVERIFY(startUp(lock));
        QVERIFY2(platform->messages.isEmpty(), qPrintable(platform->messages.value(0).text));
        QVERIFY(!startupCopyRunning());
        QCOMPARE(db().userVersion(), kSchemaVersion);
        QCOMPARE(db().scalar("SELECT UserName FROM Staff WHERE id = 1").toString(), kAdminUser);
        QCOMPARE(copies(folder), QStringList{startupCopyName(moment)});
        QCOMPARE(Database::open(folder.file("help/" + startupCopyName(moment)), folder.key())->userVersion(), 1);
    }

    // A step that fails stops the start with a message naming it; the database and its copy stay
    // at the old version.
    void failedUpgradeStopsTheStart() {
        TestFolder folder(false);
        ScopedTestPlatform platform;
        platform->clock = moment;
        replaceWithVersionOne(folder);
        {
            // A column the first step adds, there already: the step cannot run.
            auto d = Database::open(databasePath(), folder.key());
            d->execScript("ALTER TABLE Comp_in ADD COLUMN ChequeId INTEGER");
        }
        std::unique_ptr<QLockFile> lock;
        QVERIFY(!startUp(lock));
        QVERIFY(!session().DbConnection);
        QCOMPARE(platform->messages.size(), 1);
        QCOMPARE(platform->last().icon, MsgIcon::Critical);
        QVERIFY2(platform->last().text.contains(QStringLiteral("خطوة التحديث 2")), qPrintable(platform->last().text));
        QCOMPARE(Database::open(databasePath(), folder.key())->userVersion(), 1);
        QCOMPARE(Database::open(databasePath(), folder.key())->scalar("SELECT count(*) FROM sqlite_master WHERE name = 'ix_Comp_in_Due'").toInt(), 0);
        QCOMPARE(copies(folder), QStringList{startupCopyName(moment)});
        QCOMPARE(Database::open(folder.file("help/" + startupCopyName(moment)), folder.key())->userVersion(), 1);
    }

    // Without a whole start-up copy nothing is upgraded.
    void noUpgradeWithoutTheCopy() {
        TestFolder folder(false);
        ScopedTestPlatform platform;
        platform->clock = moment;
        replaceWithVersionOne(folder);
        // A folder where the copy is written: the copy cannot be made.
        QVERIFY(QDir().mkpath(folder.file("help/" + startupCopyName(moment) + ".partial")));
        std::unique_ptr<QLockFile> lock;
        QVERIFY(!startUp(lock));
        QVERIFY(!session().DbConnection);
        QCOMPARE(platform->messages.size(), 2);
        QCOMPARE(platform->messages[0].title, QStringLiteral("CompactDatabase Error"));
        QVERIFY(platform->last().text.contains(QStringLiteral("لم تُحدَّث قاعدة البيانات")));
        QCOMPARE(Database::open(databasePath(), folder.key())->userVersion(), 1);
    }

    // A whole database under another key is not told as damaged: the key's source is named.
    void wrongKeyStopsTheStart() {
        TestFolder folder(false);
        ScopedTestPlatform platform;
        ScopedEnv key("TIRVEX_DB_KEY", "not-the-key");
        std::unique_ptr<QLockFile> lock;
        QVERIFY(!startUp(lock));
        QVERIFY(!session().DbConnection);
        QCOMPARE(platform->messages.size(), 1);
        const QString text = platform->messages[0].text;
        QVERIFY2(text.contains(QStringLiteral("مشفر بمفتاح آخر")) && text.contains(isolated(QStringLiteral("TIRVEX_DB_KEY"))),
                 qPrintable(text));
        QVERIFY2(isOurWords(text, {settingsPath(), QStringLiteral("TIRVEX_DB_KEY")}), qPrintable(text));
        QVERIFY(!startupCopyRunning());
        QCOMPARE(copies(folder), QStringList());
    }

    // A program folder the start cannot write in stops it before anything is opened, with the real
    // cause in our words (a full disk is not a folder without write access) and the cause in the log.
    void unwritableFolderStopsTheStart_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("notTold");
        QTest::addColumn<QString>("logged");
        const QString access = QStringLiteral("صلاحية الكتابة");
        const QString full = QStringLiteral("ممتلئ");
        QTest::newRow("read-only folder") << "read-only" << access << full << QString::fromLocal8Bit(strerror(EACCES));
        QTest::newRow("full disk") << "full" << full << access << QString::fromLocal8Bit(strerror(ENOSPC));
        QTest::newRow("no file may grow") << "limit" << full << access << QString::fromLocal8Bit(strerror(EFBIG));
    }
    void unwritableFolderStopsTheStart() {
        QFETCH(QString, how);
        QFETCH(QString, told);
        QFETCH(QString, notTold);
        QFETCH(QString, logged);
        TestFolder folder(false);
        ScopedTestPlatform platform;
        std::optional<SmallDisk> disk;
        if (how == "full") {
            // The program folder on a file system of its own, filled to the last block.
            QVERIFY(QDir().mkpath(folder.file("disk")));
            disk.emplace(folder.file("disk"), 16 << 20);
            if (!disk->ok()) QSKIP(qPrintable(disk->why()));
            QVERIFY(QDir().mkpath(folder.file("disk/help")));
            for (const QString& name : QDir(folder.file("help")).entryList(QDir::Files))
                QVERIFY(QFile::copy(folder.file("help/" + name), folder.file("disk/help/" + name)));
            setProgramFolder(folder.file("disk"));
            QVERIFY(disk->fill());
        }
        const QString help = helpFolder();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(logged)));
        std::unique_ptr<QLockFile> lock;
        bool started = true;
        if (how == "read-only") {
            const NoWriteOverride asAUser;
            QVERIFY(asAUser.ok());
            QVERIFY(QFile::setPermissions(help, QFile::ReadOwner | QFile::ExeOwner));
            started = startUp(lock);
            QFile::setPermissions(help, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        } else if (how == "limit") {
            rlimit saved{};
            getrlimit(RLIMIT_FSIZE, &saved);
            const auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
            const rlimit none{0, saved.rlim_max};
            setrlimit(RLIMIT_FSIZE, &none);
            started = startUp(lock);
            setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, savedSignal);
        } else {
            started = startUp(lock);
        }
        QVERIFY(!started);
        QVERIFY(!lock);
        QVERIFY(!session().DbConnection);
        QVERIFY(!startupCopyRunning());
        QCOMPARE(platform->messages.size(), 1);
        const QString text = platform->last().text;
        QCOMPARE(platform->last().icon, MsgIcon::Critical);
        QVERIFY2(text.contains(told) && !text.contains(notTold), qPrintable(text));
        QVERIFY2(text.contains(help), qPrintable(text));
        QVERIFY2(isOurWords(text, {help}), qPrintable(text));
        QCOMPARE(QDir(help).entryList({"Backup*", "tirvex.lock"}, QDir::Files), QStringList());
    }

    // Without its settings file (or its key) the start cannot open the database: it says which
    // file and what to do.
    void settingsTroubleStopsTheStart_data() {
        QTest::addColumn<bool>("fileThere");
        QTest::newRow("no settings file") << false;
        QTest::newRow("settings without the key") << true;
    }
    void settingsTroubleStopsTheStart() {
        QFETCH(bool, fileThere);
        TestFolder folder(false);
        ScopedTestPlatform platform;
        if (fileThere) {
            QSettings settings(settingsPath(), QSettings::IniFormat);
            settings.remove(QStringLiteral("Database/Key"));
        } else {
            QVERIFY(QFile::remove(settingsPath()));
        }
        std::unique_ptr<QLockFile> lock;
        QVERIFY(!startUp(lock));
        QVERIFY(!session().DbConnection);
        QCOMPARE(platform->messages.size(), 1);
        const QString text = platform->last().text;
        QCOMPARE(platform->last().icon, MsgIcon::Critical);
        QCOMPARE(text, fileThere ? settingsWithoutKeyText(settingsPath()) : settingsMissingText(settingsPath()));
        // Where the key stands is said; the file that holds it is never to be reinstalled or replaced.
        QVERIFY2(text.contains(isolated(settingsPath())) && text.contains(isolated(QStringLiteral("Key="))) &&
                     text.contains(isolated(QStringLiteral("[Database]"))),
                 qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("أعد تثبيت")) && !text.contains(QStringLiteral("ضع مكانه")), qPrintable(text));
        QVERIFY2(isOurWords(text, {settingsPath(), QStringLiteral("Key="), QStringLiteral("[Database]")}), qPrintable(text));
        QVERIFY(!startupCopyRunning());
        QCOMPARE(copies(folder), QStringList());
    }

    // The key is read from the settings file whatever else its owner wrote there and whether or not the
    // start can record a changed salt in it: a comment, a line of no setting, another order, a file
    // made read-only or immutable. The salt is recorded where the file can take it, in its own line
    // alone, every other byte as the owner wrote it and the file his alone; else the start goes on as
    // before and the file stays byte for byte. Our own rewrite's leftover (it holds the key) is
    // removed; any other file beside it is the owner's and stays, whatever its name or content, also
    // once the file differs from it (he edited the file, a restore or a start recorded a new salt).
    void keyReadWhateverTheSettingsFileHolds_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("recorded");
        QTest::addColumn<QString>("besideName");
        QTest::addColumn<bool>("besideRemoved");
        QTest::newRow("an owner's comments, unknown lines and order") << "writable" << true << QString() << true;
        QTest::newRow("the same with a rewrite's leftover beside it") << "leftover" << true << ".partial" << true;
        QTest::newRow("the owner's own copy stays") << "leftover" << true << ".backup" << false;
        QTest::newRow("the owner's copy under a name of both cases stays") << "leftover" << true << ".Backup" << false;
        QTest::newRow("the owner's copy under Qt's kind of name stays") << "leftover" << true << ".qKvTzE" << false;
        QTest::newRow("the installed file's copy, after an edit by hand") << "qt leftover" << true << ".Backup" << false;
        QTest::newRow("a file in Qt's form under Qt's kind of name") << "qt leftover" << true << ".qKvTzE" << false;
        QTest::newRow("the installed file's copy, after a new salt") << "installed copy" << true << ".Backup" << false;
        QTest::newRow("Qt's form with a comment added by hand stays") << "qt edited" << true << ".Backup" << false;
        QTest::newRow("a file of Qt's name with another key stays") << "other key" << true << ".qKvTzE" << false;
        QTest::newRow("read-only") << "read-only" << false << QString() << true;
        QTest::newRow("immutable") << "immutable" << false << QString() << true;
    }
    void keyReadWhateverTheSettingsFileHolds() {
        QFETCH(QString, how);
        QFETCH(bool, recorded);
        QFETCH(QString, besideName);
        QFETCH(bool, besideRemoved);
        TestFolder folder(false);
        ScopedTestPlatform platform;
        platform->clock = moment;
        const QString key = folder.key();
        const QString salt = QString::fromLatin1(readFile(databasePath()).left(16).toHex());
        const QString oldSalt = QString(32, u'0');
        // The file as its owner keeps it, or as the install wrote it (every line in Qt's form).
        const QByteArray owners = how == "installed copy" ? QStringLiteral(
            "[Database]\n"
            "Key=%2\n"
            "Salt=%1\n"
            "\n"
            "[Exchange]\n"
            "KeySecret=our secret\n"
            "\n"
            "[Startup]\n"
            "CopiesKept=3\n").arg(oldSalt, key).toUtf8() : QStringLiteral(
            "; the shop's settings, kept by hand\n"
            "# the branch shares the secret below\n"
            "[Exchange]\n"
            "KeySecret = our secret   ; shared with the branch\n"
            "call the technician before changing anything here\n"
            "\n"
            "[Database]\n"
            "Salt = %1 ; the program writes this line\n"
            "Key=%2\n"
            "[Startup]\n"
            "CopiesKept=3\n").arg(oldSalt, key).toUtf8();
        writeFile(settingsPath(), owners);
        QVERIFY(QFile::setPermissions(settingsPath(), QFile::ReadOwner | QFile::WriteOwner));
        const QString leftover = settingsPath() + besideName;
        if (how == "leftover" || how == "installed copy") writeFile(leftover, owners);
        if (how == "other key") writeFile(leftover, QByteArray(owners).replace(key.toUtf8(), "another key"));
        if (how == "qt leftover" || how == "qt edited") {
            // What QSettings wrote of the same values with a new salt, killed before its rename.
            QSettings qt(leftover, QSettings::IniFormat);
            qt.setValue(QStringLiteral("Exchange/KeySecret"), QStringLiteral("our secret"));
            qt.setValue(QStringLiteral("Database/Salt"), salt);
            qt.setValue(QStringLiteral("Database/Key"), key);
            qt.setValue(QStringLiteral("Startup/CopiesKept"), 3);
            qt.sync();
            QCOMPARE(qt.status(), QSettings::NoError);
        }
        if (how == "qt edited") writeFile(leftover, "; kept before the upgrade\n" + readFile(leftover));
        const auto unfreeze = qScopeGuard([&] {
            if (how == "immutable") QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), settingsPath()});
            QFile::setPermissions(settingsPath(), QFile::ReadOwner | QFile::WriteOwner);
        });
        if (how == "read-only") QVERIFY(QFile::setPermissions(settingsPath(), QFile::ReadOwner));
        if (how == "immutable" && QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), settingsPath()}) != 0)
            QSKIP("this file system takes no immutable flag (chattr +i failed)");
        if (!recorded) QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("salt cannot be recorded")));
        std::unique_ptr<QLockFile> lock;
        QVERIFY(startUp(lock));
        QVERIFY(waitForStartupCopy());
        QVERIFY2(platform->messages.isEmpty(), qPrintable(platform->texts().join(u'|')));
        QCOMPARE(databaseKey(), std::optional<QString>(key));
        QCOMPARE(installationSetting(QStringLiteral("Exchange/KeySecret")), QStringLiteral("our secret"));
        QCOMPARE(startupCopiesKept(), 3);
        if (!besideName.isEmpty()) QCOMPARE(QFileInfo::exists(leftover), !besideRemoved);
        // What stays is left as it was.
        const QByteArray besideBytes = besideRemoved ? QByteArray() : readFile(leftover);
        if ((how == "leftover" || how == "installed copy") && !besideRemoved) QCOMPARE(besideBytes, owners);
        QByteArray expected = owners;
        if (recorded) expected.replace(oldSalt.toLatin1(), salt.toLatin1());
        QCOMPARE(readFile(settingsPath()), expected);
        if (recorded) QCOMPARE(QFile::permissions(settingsPath()), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        // A later start on the same file reads the same key.
        cancelStartupCopy();
        session().DbConnection.reset();
        lock.reset();
        if (!recorded) QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("salt cannot be recorded")));
        QVERIFY(startUp(lock));
        QVERIFY(waitForStartupCopy());
        QVERIFY(platform->messages.isEmpty());
        QCOMPARE(readFile(settingsPath()), expected);
        // Now that the file differs from the copy, the copy still stays as it was.
        if (!besideName.isEmpty() && !besideRemoved) QCOMPARE(readFile(leftover), besideBytes);
        session().DbConnection.reset();
    }

    // A damaged or foreign file in the database's place stops the start with our words; the
    // engine's own text goes to the log, and the file is left as it was for whoever mends it.
    void damagedDatabaseStopsTheStart_data() {
        QTest::addColumn<QString>("damage");
        QTest::newRow("a foreign file") << "foreign";
        QTest::newRow("cut short") << "cut";
        QTest::newRow("first page overwritten") << "overwritten";
    }
    void damagedDatabaseStopsTheStart() {
        QFETCH(QString, damage);
        TestFolder folder(false);
        ScopedTestPlatform platform;
        QFile file(databasePath());
        if (damage == "foreign") {
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("<html><body>not a database</body></html>\n");
        } else if (damage == "cut") {
            QVERIFY(file.resize(700));
        } else {
            QVERIFY(file.open(QIODevice::ReadWrite));
            file.write(QByteArray(4096, '\x5a'));
        }
        file.close();
        const QByteArray before = [&] {
            QFile f(databasePath());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("file is encrypted or is not a database")));
        std::unique_ptr<QLockFile> lock;
        QVERIFY(!startUp(lock));
        QVERIFY(!session().DbConnection);
        QCOMPARE(platform->messages.size(), 1);
        QCOMPARE(platform->last().text, kDatabaseDamagedText);
        QCOMPARE(platform->last().icon, MsgIcon::Critical);
        QVERIFY(isOurWords(platform->last().text));
        QVERIFY(!startupCopyRunning());
        QCOMPARE(copies(folder), QStringList());
        QFile after(databasePath());
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), before);
    }

    // An end the program did not choose leaves its cause in the program's log, with the moment and
    // the window at work; the next start says so in one line, and a clean end leaves no such line.
    void unexpectedEndLeavesItsCause_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("cause");  // what the log says of it, empty for a clean end
        QTest::addColumn<bool>("stack");
        QTest::newRow("invalid memory access") << "segv" << "the program ended on signal SIGSEGV" << true;
        QTest::newRow("abort") << "abort" << "the program ended on signal SIGABRT" << true;
        QTest::newRow("division by zero") << "fpe" << "the program ended on signal SIGFPE" << true;
        QTest::newRow("illegal instruction") << "ill" << "the program ended on signal SIGILL" << true;
        QTest::newRow("bus error") << "bus" << "the program ended on signal SIGBUS" << true;
        QTest::newRow("Qt's fatal message") << "fatal" << "fatal in the window \"%1\": the test's fatal message" << true;
        QTest::newRow("a critical message, then killed") << "critical" << "critical in the window \"%1\": the test's critical message" << false;
        QTest::newRow("an exception escaping an event") << "exception" << "the program ended on an exception" << true;
        QTest::newRow("a clean end") << "clean" << QString() << false;
    }
    void unexpectedEndLeavesItsCause() {
        QFETCH(QString, how);
        QFETCH(QString, cause);
        QFETCH(bool, stack);
        TestFolder folder(false);
        QProcess child;
        child.setProgram(QCoreApplication::applicationFilePath());
        child.setArguments({QStringLiteral("--ending"), folder.path(), how});
        const QDateTime started = QDateTime::currentDateTime();
        child.start();
        QVERIFY(child.waitForStarted());
        QVERIFY(child.waitForFinished(60000));
        const QString err = QString::fromLocal8Bit(child.readAllStandardError());
        QCOMPARE(child.exitStatus() == QProcess::CrashExit, !cause.isEmpty());
        if (cause.isEmpty()) QCOMPARE(child.exitCode(), 0);
        const QString log = QString::fromUtf8(readFile(programLogPath()));
        if (!cause.isEmpty()) {
            const QString said = cause.contains(u'%') ? cause.arg(kWorkWindow) : cause;
            const qsizetype at = log.indexOf(said);
            QVERIFY2(at >= 0, qPrintable(log + u'|' + err));
            // Its line begins with the moment it came.
            const qsizetype lineStart = log.lastIndexOf(u'\n', at) + 1;
            const QString line = log.mid(lineStart, log.indexOf(u'\n', at) - lineStart);
            const QDateTime moment = QDateTime::fromString(line.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            QVERIFY2(moment.isValid(), qPrintable(line));
            QVERIFY2(qAbs(moment.secsTo(started)) < 120, qPrintable(line));
            QVERIFY2(line.contains(QStringLiteral("in the window \"%1\"").arg(kWorkWindow)), qPrintable(line));
            // The exception's own words, whichever way out it took.
            if (how == "exception") QVERIFY2(log.contains(QStringLiteral("the test's escaped exception")), qPrintable(log));
            if (stack) {
                const qsizetype trace = log.indexOf(QStringLiteral("stack:\n"), at);
                QVERIFY2(trace > 0, qPrintable(log));
                QVERIFY2(QRegularExpression(QStringLiteral("^\\S+\\[0x[0-9a-f]+\\]$"), QRegularExpression::MultilineOption)
                             .match(log.mid(trace))
                             .hasMatch(),
                         qPrintable(log.mid(trace)));
            }
            QVERIFY(!log.contains(folder.key()));
        } else {
            QVERIFY2(!log.contains(QStringLiteral("the program ended")), qPrintable(log));
        }
        QCOMPARE(QFile::permissions(programLogPath()) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

        // The next start.
        ScopedTestPlatform platform;
        std::unique_ptr<QLockFile> lock;
        QVERIFY(startUp(lock));
        if (!cause.isEmpty()) QTest::ignoreMessage(QtWarningMsg, "the last run ended unexpectedly");
        beginRun();
        if (cause.isEmpty()) {
            QVERIFY2(platform->messages.isEmpty(), qPrintable(platform->texts().join(u'|')));
        } else {
            QCOMPARE(platform->texts(), QStringList{unexpectedEndText()});
            const QString line = platform->last().text;
            QVERIFY(!line.contains(u'\n'));
            QVERIFY2(isOurWords(line, {programLogPath()}), qPrintable(line));
        }
        // This run ends cleanly: the start after it says nothing.
        endRunCleanly();
        cancelStartupCopy();
        session().DbConnection.reset();
        lock.reset();
        platform->clear();
        QVERIFY(startUp(lock));
        beginRun();
        QVERIFY2(platform->messages.isEmpty(), qPrintable(platform->texts().join(u'|')));
        endRunCleanly();
        cancelStartupCopy();
        session().DbConnection.reset();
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

    // A shop set to the server starts on it, with no file of its own to copy or watch.
    void startsOnTheServerTheSettingsName() {
        ServerCluster cluster;
        if (!cluster.whyNot().isEmpty()) QSKIP(qPrintable(cluster.whyNot()));
        TestFolder folder(false);
        const QString service = cluster.newDatabase(QStringLiteral("shop"));
        {
            QFile schema(QStringLiteral(":/db/schema.sql"));
            QVERIFY(schema.open(QIODevice::ReadOnly));
            auto server = Database::createOnServer(service, QString::fromUtf8(schema.readAll()), kSchemaVersion);
            auto file = Database::open(databasePath(), folder.key());
            copyTables(*file, *server);
        }
        QCOMPARE(writeSettingsFileValue(settingsPath(), QStringLiteral("Database/Engine"), QStringLiteral("postgresql")), 0);
        QCOMPARE(writeSettingsFileValue(settingsPath(), QStringLiteral("Database/Service"), service), 0);
        ScopedTestPlatform platform;
        std::unique_ptr<QLockFile> lock;
        QVERIFY(startUp(lock));
        QVERIFY2(platform->messages.isEmpty(), qPrintable(platform->last().text));
        QVERIFY(session().DbConnection->onServer());
        QCOMPARE(session().DbConnection->scalar(QStringLiteral("SELECT UserName FROM Staff WHERE id = 1")).toString(), kAdminUser);
        QVERIFY(!startupCopyRunning());
        QCOMPARE(copies(folder), QStringList());
    }

    // A server that cannot be reached is told with the service's name and host and offered again
    // until the owner gives up; no connection is left.
    void aServerNotReachedAtTheStartIsOfferedAgain() {
        ServerCluster cluster;
        if (!cluster.whyNot().isEmpty()) QSKIP(qPrintable(cluster.whyNot()));
        TestFolder folder(false);
        const QString gone = cluster.socketFolder() + QStringLiteral("/none");
        const QString service = cluster.addService(QStringLiteral("gone"), QStringLiteral("host=%1\nuser=tirvex\ndbname=x").arg(gone));
        QCOMPARE(writeSettingsFileValue(settingsPath(), QStringLiteral("Database/Engine"), QStringLiteral("postgresql")), 0);
        QCOMPARE(writeSettingsFileValue(settingsPath(), QStringLiteral("Database/Service"), service), 0);
        ScopedTestPlatform platform;
        platform->answers = {MsgAnswer::Yes, MsgAnswer::No};
        std::unique_ptr<QLockFile> lock;
        QVERIFY(!startUp(lock));
        QCOMPARE(platform->messages.size(), 2);
        QVERIFY2(platform->last().text.contains(isolated(service)) && platform->last().text.contains(gone),
                 qPrintable(platform->last().text));
        QVERIFY(hasArabicLetter(platform->last().text));
        QVERIFY(!session().DbConnection);
    }
};

int main(int argc, char** argv) {
    if (const auto call = childCall(argc, argv, "--ending")) return runEndingChild(argc, argv, call->folder, call->value);
    QApplication app(argc, argv);
    TestStartup test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_startup.moc"
