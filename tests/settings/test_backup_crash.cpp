// A backup or a restore killed (SIGKILL) at a random moment: the next start opens a sound
// database holding one whole state, and no half-written copy stands under a backup's name nor
// under the name of the file a restore keeps.
#include <QCoreApplication>
#include <QDir>
#include <QLockFile>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QRandomGenerator>
#include <QProcess>
#include <QTest>
#include <iostream>
#include <string>
#include <cstdio>
#include <sys/stat.h>

#include "ChildProcess.h"
#include "TestFolder.h"
#include "TestPlatform.h"
#include "core/ProgramFolder.h"
#include "core/SettingsFile.h"
#include "Tools.h"
#include "core/Session.h"
#include "core/Startup.h"
#include "settings/BackupFiles.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

constexpr int kRows = 3000;

// The child: backs up, or restores the one backup after adding a customer, again and again until
// killed.
int runChild(const QString& folder, const QString& mode) {
    openChildShop(folder);
    ScopedTestPlatform platform;
    const QString backups = folder + QStringLiteral("/backups/");
    QDir().mkpath(backups);
    const QString copy = backups + QStringLiteral("DATA240101000000.htm");
    if (mode != QLatin1String("backup")) writeBackup(copy);
    if (mode == QLatin1String("salt")) {
        // The salt's line rewritten again and again, as starts on a changed database would.
        for (int n = 0; n < 100000; ++n) {
            writeSettingsFileValue(settingsPath(), QStringLiteral("Database/Salt"), QString(32, n % 2 ? u'a' : u'b'));
            std::printf("done %d\n", n);
            std::fflush(stdout);
        }
        return 0;
    }
    const ReplacedFile replaced = mode == QLatin1String("restore at start") ? ReplacedFile::Damaged : ReplacedFile::Healthy;
    for (int n = 0; n < 100000; ++n) {
        if (mode == QLatin1String("backup")) {
            writeBackup(backups + backupFileName(QDateTime(QDate(2024, 1, 1), QTime(0, 0)).addSecs(n)));
        } else {
            db().exec(QStringLiteral("INSERT INTO Customers (Name) VALUES ('later')"));
            restoreBackup(copy, replaced);
        }
        std::printf("done %d\n", n);
        std::fflush(stdout);
    }
    return 0;
}

// The child for the lock: the program's start, then a restore when asked, each told on its output;
// a line "save" on its input adds a customer, told "saved". It runs until killed.
int runHoldingChild(const QString& folder, const QString& mode) {
    setProgramFolder(folder);
    ScopedTestPlatform platform;
    std::unique_ptr<QLockFile> lock;
    if (!startUp(lock)) return 2;
    waitForStartupCopy();
    if (mode == QLatin1String("restore")) {
        const QString copy = folder + QStringLiteral("/backups/DATA240101000000.htm");
        QDir().mkpath(QFileInfo(copy).path());
        writeBackup(copy);
        restoreBackup(copy, ReplacedFile::Healthy);
    }
    std::printf("ready\n");
    std::fflush(stdout);
    for (std::string line; std::getline(std::cin, line);) {
        if (line != "save") continue;
        db().exec(QStringLiteral("INSERT INTO Customers (Name) VALUES ('after the reader')"));
        std::printf("saved\n");
        std::fflush(stdout);
    }
    return 0;
}

// Whether /proc/locks shows a lock of process `pid` on the file at `path`.
bool holdsLock(qint64 pid, const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return false;
    const QByteArray inode = ':' + QByteArray::number(quint64(info.st_ino));
    for (const QByteArray& line : readFile(QStringLiteral("/proc/locks")).split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        // "1: POSIX  ADVISORY  READ 1234 08:02:5678 128 128", after "->" for a waiting one.
        if (f.size() >= 6 && f[0] != "->" && f[4] == QByteArray::number(pid) && f[5].endsWith(inode)) return true;
    }
    return false;
}

}  // namespace

class TestBackupCrash : public QObject {
    Q_OBJECT

private slots:
    void killedMidway_data() {
        QTest::addColumn<QString>("mode");
        QTest::newRow("backup") << QStringLiteral("backup");
        QTest::newRow("restore from the settings window") << QStringLiteral("restore");
        QTest::newRow("restore at start, keeping the damaged file") << QStringLiteral("restore at start");
    }
    void killedMidway() {
        QFETCH(QString, mode);
        QRandomGenerator random(20241106);
        for (int round = 0; round < 6; ++round) {
            TestFolder folder(true);
            {
                Transaction t(db());
                for (int i = 0; i < kRows; ++i)
                    db().exec(QStringLiteral("INSERT INTO Customers (Name, Address) VALUES (?, ?)"),
                              {QStringLiteral("زبون %1").arg(i), QString(200, u'x')});
                t.commit();
            }
            const qint64 base = db().scalar(QStringLiteral("SELECT count(*) FROM Customers")).toLongLong();
            session().DbConnection.reset();

            QByteArray out;
            runChildUntilKilled({{QStringLiteral("--child"), folder.path(), mode}, 80, "done"}, random, out);
            if (QTest::currentTestFailed()) return;

            // The next start, as the program makes it.
            {
                ScopedTestPlatform platform;
                std::unique_ptr<QLockFile> lock;
                QVERIFY(startUp(lock));
                cancelStartupCopy();
                QVERIFY2(platform->messages.isEmpty(), qPrintable(platform->texts().join(u'|')));
            }
            QCOMPARE(db().scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
            const auto identity = [](const QString& path) {
                struct stat info {};
                return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? qMakePair(info.st_dev, info.st_ino)
                                                                               : qMakePair(dev_t(0), ino_t(0));
            };
            const qint64 rows = db().scalar(QStringLiteral("SELECT count(*) FROM Customers")).toLongLong();
            const bool restores = mode != QLatin1String("backup");
            QVERIFY2(rows == base || (restores && rows == base + 1), qPrintable(QString::number(rows)));
            // A kept file stands whole, as the database was before its restore: the settings
            // window's as one file, the start's with its log (unless the kill came between the two).
            const QDir help(helpFolder());
            const bool atStart = mode == QLatin1String("restore at start");
            int keptFiles = 0;
            for (const QString& name : help.entryList({QStringLiteral("ORVA.htm.damaged-*"), QStringLiteral("ORVA.htm.replaced-*")}, QDir::Files)) {
                if (name.endsWith(QLatin1String(".partial"))) continue;
                // A kept file is what the database was, never a second name of what it is.
                for (const char* suffix : {"", "-wal"})
                    QVERIFY2(identity(help.filePath(name)) != identity(databasePath() + QLatin1String(suffix)), qPrintable(name));
                QVERIFY2(name.startsWith(atStart ? QLatin1String("ORVA.htm.damaged-") : QLatin1String("ORVA.htm.replaced-")), qPrintable(name));
                if (name.endsWith(QLatin1String("-wal"))) {
                    QVERIFY2(atStart, qPrintable(name));
                    continue;
                }
                ++keptFiles;
                auto kept = Database::open(help.filePath(name), folder.key());
                QCOMPARE(kept->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
                const qint64 keptRows = kept->scalar(QStringLiteral("SELECT count(*) FROM Customers")).toLongLong();
                QVERIFY2(keptRows == base + 1 || (atStart && keptRows == base), qPrintable(QString::number(keptRows)));
            }
            // The child was killed after its first whole restore.
            if (restores) QVERIFY(keptFiles > 0);
            const QDir backups(folder.path() + QStringLiteral("/backups"));
            for (const QString& name : backups.entryList({QStringLiteral("DATA*.htm")}, QDir::Files)) {
                auto copy = Database::open(backups.filePath(name), folder.key());
                QCOMPARE(copy->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
                QCOMPARE(copy->scalar(QStringLiteral("SELECT count(*) FROM Customers")).toLongLong(), base);
            }
        }
    }

    // The running program holds its lock on the database after its start and after a restore, so
    // another process reading the database meanwhile (the sqlcipher tool) leaves its log alone: a
    // save after that read outlives a kill.
    void lockHeldWhileRunning_data() {
        QTest::addColumn<QString>("mode");
        QTest::newRow("after the start") << QStringLiteral("start");
        QTest::newRow("after a restore") << QStringLiteral("restore");
    }
    void lockHeldWhileRunning() {
        QFETCH(QString, mode);
        TestFolder folder(true);
        session().DbConnection.reset();
        const QString key = folder.key();
        QProcess child;
        child.setProgram(QCoreApplication::applicationFilePath());
        child.setArguments({QStringLiteral("--hold"), folder.path(), mode});
        child.start();
        QVERIFY(child.waitForStarted());
        const auto ender = qScopeGuard([&] {
            child.kill();
            child.waitForFinished();
        });
        QByteArray out;
        const auto waitFor = [&](const QByteArray& word) {
            while (!out.contains(word) && child.state() == QProcess::Running && child.waitForReadyRead(60000))
                out += child.readAllStandardOutput();
            return out.contains(word);
        };
        QVERIFY2(waitFor("ready"), qPrintable(QString::fromLocal8Bit(out + child.readAllStandardError())));
        QVERIFY2(holdsLock(child.processId(), databasePath()), qPrintable(QString::fromLatin1(readFile(QStringLiteral("/proc/locks")))));

        const QByteArray script = "PRAGMA key = \"" + key.toUtf8() + "\";\nPRAGMA cipher_page_size = 4096;\n"
                                  "SELECT count(*) FROM Customers;\n";
        const ToolRun reader = runTool(QStringLiteral("sqlcipher"), {databasePath()}, script);
        QVERIFY2(reader.ok(), qPrintable(reader.text()));
        QVERIFY(QFileInfo::exists(databasePath() + QStringLiteral("-wal")));
        QVERIFY(holdsLock(child.processId(), databasePath()));

        child.write("save\n");
        QVERIFY(waitFor("saved"));
        QVERIFY(QFileInfo::exists(databasePath() + QStringLiteral("-wal")));
        child.kill();
        QVERIFY(child.waitForFinished());
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        // The save stands in the log the kill left, and the next start reads it.
        QVERIFY(QFileInfo(databasePath() + QStringLiteral("-wal")).size() > 0);
        ScopedTestPlatform platform;
        std::unique_ptr<QLockFile> lock;
        QVERIFY(startUp(lock));
        cancelStartupCopy();
        QVERIFY2(platform->messages.isEmpty(), qPrintable(platform->texts().join(u'|')));
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM Customers WHERE Name = 'after the reader'")).toLongLong(), 1);
        QCOMPARE(db().scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        session().DbConnection.reset();
    }

    // The settings file's rewrite killed at a random moment: the file stands whole, its owner's
    // lines as written and the key in it, and the next start removes the rewrite's leftover (a whole
    // copy of the file with the key) and records the salt again.
    void settingsRewriteKilledMidway() {
        QRandomGenerator random(20241217);
        for (int round = 0; round < 6; ++round) {
            TestFolder folder(true);
            session().DbConnection.reset();
            const QString key = folder.key();
            const auto owners = [&](const QString& salt) {
                return QStringLiteral("; kept by hand\n[Database]\nKey=%1\nSalt=%2  ; ours\nnot a setting\n[Exchange]\nKeySecret=\n")
                    .arg(key, salt).toUtf8();
            };
            {
                QFile file(settingsPath());
                QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                file.write(owners(QString(32, u'c')));
            }
            QByteArray out;
            runChildUntilKilled({{QStringLiteral("--child"), folder.path(), QStringLiteral("salt")}, 40, "done"}, random, out);
            if (QTest::currentTestFailed()) return;
            const QByteArray left = readFile(settingsPath());
            QCOMPARE(left, owners(settingsTextValue(left, QStringLiteral("Database/Salt")).value_or(QString())));
            ScopedTestPlatform platform;
            std::unique_ptr<QLockFile> lock;
            QVERIFY(startUp(lock));
            cancelStartupCopy();
            QVERIFY2(platform->messages.isEmpty(), qPrintable(platform->texts().join(u'|')));
            QCOMPARE(QDir(helpFolder()).entryList({QStringLiteral("tirvex.conf*")}, QDir::Files | QDir::Hidden), QStringList{"tirvex.conf"});
            QCOMPARE(readFile(settingsPath()), owners(QString::fromLatin1(readFile(databasePath()).left(16).toHex())));
            session().DbConnection.reset();
        }
    }
};

int main(int argc, char** argv) {
    if (const auto call = childCall(argc, argv, "--hold")) {
        QCoreApplication app(argc, argv);
        return runHoldingChild(call->folder, call->value);
    }
    if (const auto call = childCall(argc, argv, "--child")) {
        QCoreApplication app(argc, argv);
        return runChild(call->folder, call->value);
    }
    QCoreApplication app(argc, argv);
    TestBackupCrash test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_backup_crash.moc"
