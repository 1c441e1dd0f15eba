#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTest>

#include "TestFolder.h"
#include "TestPlatform.h"
#include "core/Installer.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"
#include "core/Startup.h"

using namespace tirvex;
using namespace tirvex::test;

class TestStartup : public QObject {
    Q_OBJECT
    const QDateTime moment{QDate(2024, 11, 6), QTime(15, 30, 45)};

private slots:
    void copyName() { QCOMPARE(startupCopyName(moment), QStringLiteral("Backup241106153045.htm")); }

    void secondInstanceIsRefused() {
        TestFolder folder(false);
        ScopedTestPlatform platform;
        auto first = acquireSingleInstance();
        QVERIFY(first);
        std::unique_ptr<QLockFile> second;
        QVERIFY(!startUp(second));
        QCOMPARE(platform->messages.size(), 1);
        QCOMPARE(platform->last().text, QStringLiteral("This program is already running!"));
        QCOMPARE(platform->last().icon, MsgIcon::Warning);
        QVERIFY(!session().DbConnection);
        QCOMPARE(QDir(folder.file("help")).entryList({"Backup*"}).size(), 0);  // nothing touched
    }

    void missingDatabase() {
        TestFolder folder(false);
        ScopedTestPlatform platform;
        QVERIFY(QFile::remove(databasePath()));
        std::unique_ptr<QLockFile> lock;
        QVERIFY(!startUp(lock));
        QCOMPARE(platform->last().text, QStringLiteral("Programe Not Completed, please reinstall"));
        QCOMPARE(platform->last().title, QStringLiteral("Error"));
        QCOMPARE(platform->last().icon, MsgIcon::Information);
        QVERIFY(!QFile::exists(databasePath()));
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

        std::unique_ptr<QLockFile> lock;
        QVERIFY(startUp(lock));
        QVERIFY(platform->messages.isEmpty());
        QVERIFY(session().DbConnection);
        QVERIFY(platform->busyCalls > 0);

        auto db = Database::open(copy, folder.key());
        QCOMPARE(db->scalar("SELECT UserName FROM Staff WHERE id = 1").toString(), kAdminUser);
        QCOMPARE(db->userVersion(), kSchemaVersion);
        QFile raw(copy);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        QVERIFY(!raw.read(16).startsWith("SQLite format 3"));
    }

    void failedCopyIsShownAndStartGoesOn() {
        TestFolder folder(false);
        ScopedTestPlatform platform;
        platform->clock = moment;
        // A folder in the copy's place cannot be replaced.
        QVERIFY(QDir().mkpath(folder.file("help/Backup241106153045.htm/inside")));
        std::unique_ptr<QLockFile> lock;
        QVERIFY(startUp(lock));
        QCOMPARE(platform->messages.size(), 1);
        QCOMPARE(platform->last().title, QStringLiteral("CompactDatabase Error"));
        QCOMPARE(platform->last().icon, MsgIcon::Critical);
        QVERIFY(session().DbConnection);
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
        qputenv("TIRVEX_DB_KEY", "not-the-key");
        std::unique_ptr<QLockFile> lock;
        const bool started = startUp(lock);
        qputenv("TIRVEX_DB_KEY", "");
        QVERIFY(!started);
        QVERIFY(!session().DbConnection);
        QCOMPARE(platform->messages.size(), 2);  // the copy fails, then the connection
        QCOMPARE(platform->messages[0].title, QStringLiteral("CompactDatabase Error"));
        QVERIFY(platform->messages[1].text.contains("damaged"));
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
