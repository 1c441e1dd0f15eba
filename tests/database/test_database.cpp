/*
 * Tests the encrypted database layer against real files: opening and creating, transactions, read
 * snapshots, copies, file permissions and the texts shown when something fails. Most tests build a
 * small two-row database, provoke one condition, then check both the error and what is left on the
 * disk, often by reopening the file. Errors are judged on two levels, the message for the person
 * and the detail that keeps the engine's wording. All files live in one temporary folder shared by
 * the whole run, so each test and data row needs file names of its own. Some tests change
 * process-wide state such as the umask, resource limits or signal handling, and put it back before
 * they check results.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QTest>

#include <sqlcipher/sqlite3.h>

#include "FailingDisks.h"
#include "database/Database.h"
#include "database/DatabaseDamage.h"
#include "database/ReadScope.h"
#include "database/SchemaVersion.h"
#include "database/FailureTexts.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

// Gives the permission bits with the set-id and sticky bits, without the file type. A file that
// cannot be examined yields mode_t(-1), which equals no real mode, so a comparison with 0600 fails
// for a missing file too.
mode_t modeOf(const QString& file) {
    struct stat info {};
    if (::stat(QFile::encodeName(file).constData(), &info) != 0) return mode_t(-1);
    return info.st_mode & 07777;
}

}  // namespace

class TestDatabase : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString path(const QString& name) { return dir.filePath(name); }

    // Creates the table with two rows, ids 1 and 2, and many tests count from that 2. The rows
    // hold the awkward values: non-Latin text, text that would be SQL if it were pasted into the
    // statement, and a null amount. The connection comes back open; resetting the pointer closes
    // it.
    std::unique_ptr<Database> makeWithRows(const QString& file, const QString& key) {
        auto db = Database::create(path(file), key);
        db->execScript("CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT COLLATE NOCASE, amount REAL)");
        db->exec("INSERT INTO t (name, amount) VALUES (?, ?)", {QStringLiteral("منتج"), 12.5});
        db->exec("INSERT INTO t (name, amount) VALUES (?, ?)", {QStringLiteral("x'); DROP TABLE t; --"), QVariant()});
        return db;
    }

private slots:
    // Runs once before the first test function, so it precedes every database opened here.
    void initTestCase() { installDiskFaults(); }

    void fileIsEncryptedAndReopens() {
        // Closing the last connection moves the write-ahead log into the main file, so the bytes
        // read below are the real content.
        makeWithRows("a.db", "k1").reset();
        QFile file(path("a.db"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // An unencrypted SQLite file begins with this text, so its absence shows that the header
        // is not stored in the clear.
        QVERIFY(!file.read(16).startsWith("SQLite format 3"));
        file.close();

        auto db = Database::open(path("a.db"), "k1");
        Query q = db->query("SELECT name, amount FROM t ORDER BY id");
        QVERIFY(q.next());
        QCOMPARE(q.toText(0), QStringLiteral("منتج"));
        QCOMPARE(q.toDouble(1), 12.5);
        QVERIFY(q.next());
        QCOMPARE(q.toText(0), QStringLiteral("x'); DROP TABLE t; --"));  // a bound value, not SQL
        QVERIFY(q.isNull(1));
        QVERIFY(!q.next());
        QVERIFY(!db->scalar("PRAGMA cipher_version").toString().isEmpty());
    }

    void badFilesFailCleanly_data() {
        QTest::addColumn<QString>("content");  // "wrong-key", "truncated", "foreign", "empty-key"
        QTest::newRow("wrong key") << "wrong-key";
        QTest::newRow("truncated") << "truncated";
        QTest::newRow("foreign") << "foreign";
    }
    void badFilesFailCleanly() {
        QFETCH(QString, content);
        const QString file = path(content + ".db");
        if (content == "wrong-key") {
            makeWithRows(content + ".db", "right").reset();
        } else if (content == "truncated") {
            makeWithRows("full-" + content + ".db", "k").reset();
            QFile full(path("full-" + content + ".db"));
            QVERIFY(full.open(QIODevice::ReadOnly));
            QFile cut(file);
            QVERIFY(cut.open(QIODevice::WriteOnly));
            // 700 bytes is less than one default page, so not even the first page can be
            // decrypted.
            cut.write(full.read(700));
        } else {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("<html><body>not a database</body></html>\n");
        }
        try {
            // The key is wrong in one case alone; in the other two the content is at fault, yet
            // all three must end in the same error.
            Database::open(file, content == "wrong-key" ? "wrong" : "k");
            QFAIL("opened a bad file");
        } catch (const DbError& e) {
            QCOMPARE(e.message(), kDatabaseDamagedText);
            // The low byte is the primary result code; extended codes add their detail in the
            // higher bits.
            QCOMPARE(e.code() & 0xff, SQLITE_NOTADB);
            QVERIFY2(e.detail().contains("not a database"), qPrintable(e.detail()));
        }
    }

    // The engine would take a missing or empty file for a new database and write one.
    void missingOrEmptyFileIsNeverWritten_data() {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("plain");
        QTest::newRow("missing, with key") << false << false;
        QTest::newRow("missing, plain") << false << true;
        QTest::newRow("empty, with key") << true << false;
        QTest::newRow("empty, plain") << true << true;
    }
    void missingOrEmptyFileIsNeverWritten() {
        QFETCH(bool, exists);
        QFETCH(bool, plain);
        const QString file = path(QStringLiteral("nothing-%1-%2.db").arg(exists).arg(plain));
        if (exists) {
            QFile empty(file);
            QVERIFY(empty.open(QIODevice::WriteOnly));
        }
        QVERIFY_THROWS_EXCEPTION(DbError, plain ? Database::openPlain(file) : Database::open(file, "k"));
        QCOMPARE(QFile::exists(file), exists);
        // QFileInfo reports 0 for a missing file as well, so this line serves both the missing and
        // the empty case.
        QCOMPARE(QFileInfo(file).size(), 0);
        QVERIFY(!QFile::exists(file + "-wal"));
    }

    // A second writer waits for the first instead of failing at once with "database is locked".
    void everyConnectionWaitsWhenBusy_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("create") << "create";
        QTest::newRow("open") << "open";
        QTest::newRow("create plain") << "createPlain";
        QTest::newRow("open plain") << "openPlain";
    }
    void everyConnectionWaitsWhenBusy() {
        QFETCH(QString, how);
        const QString keyed = path("busy.db"), plain = path("busy-plain.db");
        // These two files are shared by the data rows. The first row makes them and later rows
        // find them, as create refuses a file that exists.
        if (!QFile::exists(keyed)) Database::create(keyed, "k").reset();
        if (!QFile::exists(plain)) Database::createPlain(plain).reset();
        std::unique_ptr<Database> db;
        if (how == "create") db = Database::create(path("busy-new.db"), "k");
        if (how == "open") db = Database::open(keyed, "k");
        if (how == "createPlain") db = Database::createPlain(path("busy-new-plain.db"));
        if (how == "openPlain") db = Database::openPlain(plain);
        // In milliseconds. The setting belongs to the connection and not to the file, so each way
        // of getting a connection has to set it.
        QVERIFY(db->scalar("PRAGMA busy_timeout").toInt() >= 2000);
    }

    // A commit returns only once it is on the disk.
    void everyConnectionSyncsEachCommit_data() { everyConnectionWaitsWhenBusy_data(); }
    void everyConnectionSyncsEachCommit() {
        QFETCH(QString, how);
        const QString keyed = path("sync.db"), plain = path("sync-plain.db");
        if (!QFile::exists(keyed)) Database::create(keyed, "k").reset();
        if (!QFile::exists(plain)) Database::createPlain(plain).reset();
        std::unique_ptr<Database> db;
        if (how == "create") db = Database::create(path("sync-new.db"), "k");
        if (how == "open") db = Database::open(keyed, "k");
        if (how == "createPlain") db = Database::createPlain(path("sync-new-plain.db"));
        if (how == "openPlain") db = Database::openPlain(plain);
        // In this journal mode the level NORMAL (1) syncs the log at checkpoints only, and a power
        // cut could lose the latest commits. FULL (2) syncs the log at each commit.
        QCOMPARE(db->scalar("PRAGMA journal_mode").toString(), QStringLiteral("wal"));
        QCOMPARE(db->scalar("PRAGMA synchronous").toInt(), 2);  // FULL
    }

    // A database and its copies hold the shop's rows: readable by their owner alone, whatever the
    // umask (0 would leave them open to all; 0277 would leave even the owner unable to write).
    void filesArePrivateWhateverTheUmask_data() {
        QTest::addColumn<int>("mask");
        QTest::newRow("umask 0") << 0;
        QTest::newRow("umask 022") << 022;
        QTest::newRow("umask 0277") << 0277;
    }
    void filesArePrivateWhateverTheUmask() {
        QFETCH(int, mask);
        const QString tag = QString::number(mask, 8);
        // The umask belongs to the whole process. It is put back on both paths, since a leftover
        // 0277 would affect the files of later tests.
        const mode_t saved = ::umask(mode_t(mask));
        // Declared outside the try block so that both connections are still open when the modes
        // are read; closing them would normally remove the -wal and -shm files.
        std::unique_ptr<Database> keyed, plain;
        try {
            keyed = makeWithRows("mode-" + tag + ".db", "k");
            plain = Database::createPlain(path("mode-plain-" + tag + ".db"));
            // The write makes the plain database's log exist, which the list of files below
            // expects.
            plain->execScript("CREATE TABLE t (x); INSERT INTO t VALUES (1)");
            keyed->exportCopy(path("mode-copy-" + tag + ".htm"), "k");
        } catch (...) {
            ::umask(saved);
            throw;
        }
        ::umask(saved);
        // With umask 0 a file asked for with 0666 would come out as 0666, and with 0277 as 0400.
        // Expecting exactly 0600 catches both directions.
        for (const QString& file : {"mode-" + tag + ".db", "mode-" + tag + ".db-wal", "mode-" + tag + ".db-shm",
                                    "mode-plain-" + tag + ".db", "mode-plain-" + tag + ".db-wal",
                                    "mode-copy-" + tag + ".htm"})
            QVERIFY2(modeOf(path(file)) == 0600, qPrintable(file + ": " + QString::number(modeOf(path(file)), 8)));
        QCOMPARE(Database::open(path("mode-copy-" + tag + ".htm"), "k")->scalar("SELECT count(*) FROM t").toInt(), 2);
    }

    // A write that still finds the database locked after the busy wait tells the person, in
    // Arabic, that another window or program is saving and to try again; the log keeps the
    // engine's text and the statement.
    void lockedAfterTheBusyWaitAsksToTryAgain_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("a transaction") << "transaction";
        QTest::newRow("a single statement") << "statement";
        QTest::newRow("a script") << "script";
        QTest::newRow("opening") << "open";
    }
    void lockedAfterTheBusyWaitAsksToTryAgain() {
        QFETCH(QString, how);
        const QString file = path("locked-" + how + ".db");
        makeWithRows("locked-" + how + ".db", "k").reset();
        auto saving = Database::open(file, "k");  // another window's save, still running
        // In write-ahead mode a writer does not stop others from opening and reading. Exclusive
        // locking does, and its lock is kept after the transaction ends.
        if (how == "open") saving->execScript("PRAGMA locking_mode = EXCLUSIVE");
        saving->begin();
        saving->exec("INSERT INTO t (name) VALUES ('other')");
        if (how == "open") saving->commit();  // the exclusive lock stays on

        std::unique_ptr<Database> db;
        if (how != "open") {
            db = Database::open(file, "k");
            // Shortens the wait to 50 ms to keep the test quick. The opening case cannot do this,
            // since its handle does not exist until the open returns, so it waits the full time.
            sqlite3_busy_timeout(db->handle(), 50);  // the wait itself is the engine's, as set at opening
        }
        // Qt Test fails the function if this warning never arrives, so the line also proves that
        // the engine's text reaches the log.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("database is locked"));
        try {
            if (how == "transaction") {
                Transaction tx(*db);
                db->exec("INSERT INTO t (name) VALUES ('mine')");
                tx.commit();
            }
            if (how == "statement") db->exec("UPDATE t SET amount = 1");
            if (how == "script") db->execScript("UPDATE t SET amount = 2");
            if (how == "open") db = Database::open(file, "k");
            QFAIL("the write went through a held lock");
        } catch (const DbError& e) {
            QCOMPARE(e.message(), kDatabaseBusyText);
            QCOMPARE(e.code() & 0xff, SQLITE_BUSY);
        }
        // Closing the other connection releases its lock, and rolls its insert back where it was
        // not committed. The count below looks for 'mine' alone, so that difference does not
        // matter.
        saving.reset();
        if (!db) db = Database::open(file, "k");
        // The failed attempt must not leave a transaction open, or the retry would run inside it.
        QVERIFY(!db->inTransaction());
        db->exec("INSERT INTO t (name) VALUES ('mine')");  // trying again once the other is done
        QCOMPARE(db->scalar("SELECT count(*) FROM t WHERE name = 'mine'").toInt(), 1);
    }

    // An engine failure reaches the person in our words, by its real cause (the result code, and the
    // system error where the engine names only the step); the engine's own text stays for the log,
    // and the transaction goes back.
    void engineFailuresAreToldByTheirCause_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("resultCode");  // of the failing disk; 0: none
        QTest::addColumn<int>("systemError");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("engineText");
        QTest::newRow("disk full") << "disk" << SQLITE_FULL << 0 << kDiskFullText << "database or disk is full";
        // This row and the next two share one result code and one engine text. The system error
        // alone decides which of the three messages the person gets.
        QTest::newRow("no space at the write") << "disk" << SQLITE_IOERR_WRITE << ENOSPC << kDiskFullText << "disk I/O error";
        QTest::newRow("read-only file system") << "disk" << SQLITE_IOERR_WRITE << EROFS << kNoWriteAccessText << "disk I/O error";
        QTest::newRow("failing disk") << "disk" << SQLITE_IOERR_WRITE << EIO << kDiskIoText << "disk I/O error";
        QTest::newRow("row refused") << "duplicate" << 0 << 0 << kDatabaseRefusedText << "UNIQUE constraint failed";
        QTest::newRow("no such table") << "nowhere" << 0 << 0 << kDatabaseFailedText << "no such table: nowhere";
    }
    void engineFailuresAreToldByTheirCause() {
        QFETCH(QString, how);
        QFETCH(int, resultCode);
        QFETCH(int, systemError);
        QFETCH(QString, told);
        QFETCH(QString, engineText);
        // The result code and system error are part of the name because the four disk rows share
        // the same "how" and would otherwise collide on one file.
        const QString file = QStringLiteral("told-%1-%2-%3.db").arg(how).arg(resultCode).arg(systemError);
        auto db = makeWithRows(file, "k");
        QVERIFY(throughDiskFaults(db->handle()));
        try {
            Transaction tx(*db);
            // Locals are destroyed in reverse order of declaration, so this must stay below the
            // transaction. Declared above it, the fault would still be active during the rollback.
            std::optional<DiskFault> fault;  // gone before the transaction goes back
            db->exec("INSERT INTO t (name) VALUES (?)", {QStringLiteral("new")});
            // Id 1 is taken by the first row of the helper, so the primary key refuses this one.
            if (how == "duplicate") db->exec("INSERT INTO t (id, name) VALUES (1, 'again')");
            if (how == "nowhere") db->exec("INSERT INTO nowhere (name) VALUES ('x')");
            // Armed after the insert, so the failure strikes at the commit, when the pages have to
            // reach the disk.
            if (resultCode) fault.emplace(resultCode, systemError);
            tx.commit();
            QFAIL("the save went through");
        } catch (const DbError& e) {
            QCOMPARE(e.message(), told);
            // The exception's standard text must be the same message in UTF-8, so a handler that
            // knows only std::exception shows the same words.
            QCOMPARE(QString::fromUtf8(e.what()), told);
            QVERIFY2(e.detail().contains(engineText), qPrintable(e.detail()));
        }
        QVERIFY(!db->inTransaction());
        // The first insert had succeeded, so a count of 2 shows that it was rolled back with the
        // rest. The count after reopening shows the same for the file itself.
        QCOMPARE(db->scalar("SELECT count(*) FROM t").toInt(), 2);
        db.reset();
        QCOMPARE(Database::open(path(file), "k")->scalar("SELECT count(*) FROM t").toInt(), 2);
    }

    // A database file its user may not write is refused at the open, named, before the engine makes
    // anything beside it. What a read-only open left beside it (a -wal and -shm of the file's narrow
    // mode, the log holding the last rows) gets its owner's read and write back once the file has its
    // own again, and every row is there; a file beside it that stays unopenable is named, with its
    // cause, never the folder. Run as a user root's override is off; the files are its own.
    void filesWithoutAccessAreNamed_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("read-only database file") << "read-only";
        QTest::newRow("write permission back after a read-only open") << "write back";
        QTest::newRow("-shm left unreadable") << "shm unreadable";
        QTest::newRow("-shm of another user") << "shm of another";
    }
    void filesWithoutAccessAreNamed() {
        QFETCH(QString, how);
        if (how == "shm of another" && ::geteuid() != 0) QSKIP("only root can give a file to another user");
        const QString file = path(QStringLiteral("access-%1.db").arg(QString(how).replace(' ', '-')));
        const QString wal = file + "-wal", shm = file + "-shm";
        // The two -shm cases need a database with its log beside it; the other two start from a
        // cleanly closed file.
        const bool withLog = how.startsWith("shm");
        {
            // With a log, the database is built under another name and its three files are copied
            // while the connection is still open. Closing first would fold the log into the main
            // file and remove it.
            const QString source = QFileInfo(file).fileName() + ".source";
            auto db = makeWithRows(withLog ? source : QFileInfo(file).fileName(), "k");
            db->setUserVersion(kSchemaVersion);  // a shop's file, as the start opens it
            // Turns off automatic checkpoints, so the third row stays in the log for as long as
            // the connection is open.
            db->exec("PRAGMA wal_autocheckpoint = 0");
            db->exec("INSERT INTO t (name) VALUES (?)", {QStringLiteral("في السجل")});
            // Elsewhere the last row stays in the log, as a crash leaves it.
            if (withLog)
                for (const QString suffix : {"", "-wal", "-shm"}) QVERIFY(QFile::copy(path(source) + suffix, file + suffix));
        }
        // Confirms the starting point: the log is present only where it was copied, as a clean
        // close has removed it elsewhere.
        QCOMPARE(QFileInfo::exists(wal), withLog);
        // The word "absent" keeps a missing or unreadable file distinct from an empty one in the
        // comparisons below.
        const auto bytes = [](const QString& name) {
            QFile f(name);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("absent");
        };
        const auto mode = [](const QString& name) { return QString::number(modeOf(name), 8); };
        const auto readOnly = QFile::ReadOwner;
        const auto readWrite = QFile::ReadOwner | QFile::WriteOwner;
        // Root passes over permission bits, so a run as root would open files that these cases
        // expect to be refused. The guard lives to the end of the function and covers the opens
        // below.
        const NoWriteOverride asAUser;
        QVERIFY(asAUser.ok());
        QString refused;  // the file the open must name
        if (how == "read-only") {
            QVERIFY(QFile::setPermissions(file, readOnly));
            refused = file;
        } else if (how == "write back") {
            // An earlier release opened the read-only file as the engine does: its log and the log's
            // index are made with the file's own mode.
            QVERIFY(QFile::setPermissions(file, readOnly));
            // Opens the file with the bare engine, without the Database class. SQLite falls back
            // to read-only when the file cannot be written. The query is needed because opening
            // and keying do not yet read the file, so a wrong key or an unusable log would go
            // unnoticed.
            const auto engineOpens = [&] {
                sqlite3* engine = nullptr;
                bool read = sqlite3_open_v2(QFile::encodeName(file).constData(), &engine, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                            sqlite3_key(engine, "k", 1) == SQLITE_OK &&
                            sqlite3_exec(engine, "SELECT count(*) FROM t", nullptr, nullptr, nullptr) == SQLITE_OK;
                // Called after a failed open too, since SQLite usually hands out a handle even
                // then; closing null does nothing.
                sqlite3_close_v2(engine);
                return read;
            };
            QVERIFY(engineOpens());
            // The two modes are joined into one string, so this stands for 400 on the log and 400
            // on its index. Both files are still there after the close.
            QCOMPARE(mode(wal) + mode(shm), QStringLiteral("400400"));
            // The owner gives the file its write permission back: the engine alone no longer opens it.
            QVERIFY(QFile::setPermissions(file, readWrite));
            QVERIFY(!engineOpens());
            QCOMPARE(mode(shm), QStringLiteral("400"));
        } else if (how == "shm unreadable") {
            // Leaves "refused" empty: the owner can grant the access back, so the open below has
            // to succeed with all rows.
            QVERIFY(QFile::setPermissions(shm, QFile::Permissions()));
        } else {
            // Here the open must fail and name the -shm file, unlike the unreadable one that still
            // belongs to the user.
            QCOMPARE(::chown(QFile::encodeName(shm).constData(), 65534, 65534), 0);
            refused = shm;
        }
        // Taken after the case is set up, so any later difference comes from the refused opens.
        const QByteArray before = bytes(file) + bytes(wal) + bytes(shm);
        const QString modesBefore = mode(file) + mode(wal) + mode(shm);
        if (!refused.isEmpty()) {
            // Both ways of opening must refuse alike, and the second one also shows that the first
            // left nothing behind that changes the answer.
            for (const bool atStart : {true, false}) {
                try {
                    atStart ? Database::openKeepingLog(file, "k") : Database::open(file, "k");
                    QFAIL("the file was opened");
                } catch (const DbError& e) {
                    const QString expected = refused == file ? databaseFileAccessText(EACCES, file)
                                                             : databaseSideFileAccessText(EACCES, shm);
                    QCOMPARE(e.message(), expected);
                    // The message must contain the file's name, must differ from the general text
                    // about missing write access, and must not mention the folder, which is the
                    // Arabic word looked for here.
                    QVERIFY2(e.message().contains(isolated(refused)) && e.message() != kNoWriteAccessText &&
                                 !e.message().contains(QStringLiteral("المجلد")),
                             qPrintable(e.message()));
                    QVERIFY2(isOurWords(e.message(), {refused}), qPrintable(e.message()));
                }
            }
            // Nothing was made beside it, nothing of it changed, not even a mode.
            QCOMPARE(bytes(file) + bytes(wal) + bytes(shm), before);
            QCOMPARE(mode(file) + mode(wal) + mode(shm), modesBefore);
            if (how == "read-only") QVERIFY(!QFileInfo::exists(wal) && !QFileInfo::exists(shm));
            // This file cannot be opened again as long as its -shm has another owner, so the
            // recovery part below does not apply.
            if (how == "shm of another") return;
            // Write access returns, and the rest of the test shows that the refusals did the
            // database no harm.
            QVERIFY(QFile::setPermissions(file, readWrite));
        }
        std::unique_ptr<Database> db;
        try {
            db = Database::openKeepingLog(file, "k");
        } catch (const DbError& e) {
            QFAIL(qPrintable("the file does not open again: " + e.message()));
        }
        // Two rows from the helper and the one written last. In the -shm cases that third row
        // exists only in the log, so a count of 2 would mean that the log was dropped.
        QCOMPARE(db->scalar("SELECT count(*) FROM t").toInt(), 3);
        QCOMPARE(db->scalar("SELECT name FROM t WHERE id = 3").toString(), QStringLiteral("في السجل"));
        db->exec("INSERT INTO t (name) VALUES ('after')");
        // A -wal or -shm left at 400 or with no access at all must have been widened to exactly
        // the owner's read and write, no further.
        QCOMPARE(mode(file), QStringLiteral("600"));
        QCOMPARE(mode(wal), QStringLiteral("600"));
        QCOMPARE(mode(shm), QStringLiteral("600"));
        db.reset();
        // 2 + 1 + 1: the helper's rows, the logged row and the insert made after the recovery.
        QCOMPARE(Database::open(file, "k")->scalar("SELECT count(*) FROM t").toInt(), 4);
    }

    // A connection on a file found damaged writes nothing more, and whichever way a write comes it
    // is told as the damage, never as a file without write access; reads go on.
    void refusedWritesAreToldAsDamage_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("a statement") << "statement";
        QTest::newRow("a script") << "script";
        QTest::newRow("a transaction") << "transaction";
    }
    void refusedWritesAreToldAsDamage() {
        QFETCH(QString, how);
        const QString file = QStringLiteral("refused-%1.db").arg(how);
        auto db = makeWithRows(file, "k");
        refuseWrites(*db);
        try {
            if (how == "statement") db->exec("INSERT INTO t (name) VALUES (?)", {QStringLiteral("new")});
            if (how == "script") db->execScript("INSERT INTO t (name) VALUES ('new')");
            // The object lives for this one statement and writes nothing, so the case passes only
            // if starting the transaction is itself refused.
            if (how == "transaction") Transaction tx(*db);
            QFAIL("the write went through");
        } catch (const DbError& e) {
            QCOMPARE(e.message(), kDatabaseDamagedText);
            // The engine calls the refusal "readonly". That wording stays in the detail, while the
            // person is told of the damage.
            QVERIFY2(e.detail().contains("readonly"), qPrintable(e.detail()));
        }
        QVERIFY(!db->inTransaction());
        QCOMPARE(db->scalar("SELECT count(*) FROM t").toInt(), 2);
        db.reset();
        QCOMPARE(Database::open(path(file), "k")->scalar("SELECT count(*) FROM t").toInt(), 2);
    }

    void createRefusesExistingFile() {
        makeWithRows("exists.db", "k").reset();
        // Creating must not replace a database that is already there, even when the key given is
        // the right one.
        QVERIFY_THROWS_EXCEPTION(DbError, Database::create(path("exists.db"), "k"));
    }

    void transactionRollsBackUnlessCommitted() {
        auto db = makeWithRows("tx.db", "k");
        auto count = [&] { return db->scalar("SELECT count(*) FROM t").toLongLong(); };
        QCOMPARE(count(), 2);

        try {
            Transaction tx(*db);
            db->exec("INSERT INTO t (name) VALUES (?)", {QStringLiteral("a")});
            // Throws before the commit is reached, so leaving the block rolls back the row
            // inserted just above.
            db->exec("INSERT INTO nowhere (name) VALUES (?)", {QStringLiteral("b")});  // throws
            tx.commit();
        } catch (const DbError& e) {
            QCOMPARE(e.message(), kDatabaseFailedText);
            QVERIFY(e.detail().contains("nowhere"));
            // The statement is kept with its placeholder, so the bound value does not appear in
            // it.
            QCOMPARE(e.sql(), QStringLiteral("INSERT INTO nowhere (name) VALUES (?)"));
        }
        QCOMPARE(count(), 2);
        QVERIFY(!db->inTransaction());

        // Leaves the scope without an exception and without a commit; the destructor alone has to
        // roll back.
        auto earlyReturn = [&] {
            Transaction tx(*db);
            db->exec("INSERT INTO t (name) VALUES (?)", {QStringLiteral("c")});
            return;  // no commit
        };
        earlyReturn();
        QCOMPARE(count(), 2);

        try {
            Transaction tx(*db);
            db->exec("DELETE FROM t");
            // An exception that has nothing to do with the database must undo the delete just the
            // same.
            throw std::runtime_error("cancelled");
        } catch (const std::runtime_error&) {
        }
        QCOMPARE(count(), 2);

        {
            Transaction tx(*db);
            db->exec("INSERT INTO t (name) VALUES (?)", {QStringLiteral("d")});
            tx.commit();
        }
        QCOMPARE(count(), 3);
        // The rolled-back inserts had also been given id 3. AUTOINCREMENT keeps its counter in a
        // table, which is rolled back with them, so the committed row gets 3 and not a higher
        // number.
        QCOMPARE(db->lastInsertId(), 3);
    }

    // Reads in a read scope see one moment and hold no write lock: another connection writes
    // meanwhile. Inside a transaction the scope neither ends nor commits it; an error still ends it.
    void readScopeIsOneMomentAndNeverWrites() {
        auto db = makeWithRows("read.db", "k");
        auto other = Database::open(path("read.db"), "k");
        auto count = [](Database& d) { return d.scalar("SELECT count(*) FROM t").toLongLong(); };
        {
            // The count is read both before and after the other connection commits a third row. It
            // stays 2 inside the scope and becomes 3 once the scope has ended.
            const ReadScope reading(*db);
            QCOMPARE(count(*db), 2);
            {
                Transaction tx(*other);
                other->exec("INSERT INTO t (name) VALUES ('during')");
                tx.commit();
            }
            QCOMPARE(count(*db), 2);
        }
        QVERIFY(!db->inTransaction());
        QCOMPARE(count(*db), 3);

        {
            Transaction tx(*db);
            db->exec("INSERT INTO t (name) VALUES ('inside')");
            {
                const ReadScope reading(*db);
                // Three committed rows plus the one inserted by this still open transaction: a
                // nested scope sees its own connection's changes.
                QCOMPARE(count(*db), 4);
            }
            QVERIFY(db->inTransaction());
            tx.commit();
        }
        QCOMPARE(count(*other), 4);

        try {
            const ReadScope reading(*db);
            count(*db);
            // Fails while the scope is open, after a first read has succeeded, so the scope has to
            // be ended by the unwinding.
            db->scalar("SELECT count(*) FROM nowhere");
        } catch (const DbError&) {
        }
        QVERIFY(!db->inTransaction());
        Transaction tx(*other);
        other->exec("DELETE FROM t");
        tx.commit();
        // A read left open by the failed scope would still show the old 4 rows. Seeing 0 shows
        // that the connection has moved on to the new state.
        QCOMPARE(count(*db), 0);
    }

    void nocaseAndTypedReads() {
        auto db = makeWithRows("types.db", "k");
        db->exec("INSERT INTO t (name, amount) VALUES (?, ?)", {QStringLiteral("Mouse"), 3});
        // The column is declared NOCASE, so "Mouse" is found by "MOUSE" here and by "mouse" below
        // without any conversion in the query.
        QCOMPARE(db->scalar("SELECT count(*) FROM t WHERE name = ?", {QStringLiteral("MOUSE")}).toInt(), 1);
        Query q = db->query("SELECT amount, name FROM t WHERE name = ?");
        // Parameters count from 1, while the result columns read below count from 0.
        q.bind(1, QStringLiteral("mouse"));
        QVERIFY(q.next());
        // The REAL column stores the integer 3 as 3.0, and it must come back correctly both as an
        // integer and as a double.
        QCOMPARE(q.toInt(0), 3);
        QCOMPARE(q.value(0).toDouble(), 3.0);
        QCOMPARE(q.columnName(1), QStringLiteral("name"));
    }

    void exportCopyOpensWithKey() {
        auto db = makeWithRows("source.db", "k");
        db->setUserVersion(7);
        // An older file that is not a database stands under the target name; the copy has to
        // replace it instead of failing or adding to it.
        QFile stale(path("copy.htm"));
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("old copy");
        stale.close();
        db->exportCopy(path("copy.htm"), "k");
        auto copy = Database::open(path("copy.htm"), "k");
        QCOMPARE(copy->scalar("SELECT count(*) FROM t").toInt(), 2);
        QCOMPARE(copy->userVersion(), 7);
        QVERIFY_THROWS_EXCEPTION(DbError, Database::open(path("copy.htm"), "other"));
        // The temporary name used while copying must be gone once the copy is finished.
        QVERIFY(!QFile::exists(path("copy.htm.partial")));
    }

    // The copy is the database as it stood when the copy began, though others write meanwhile.
    void exportCopyIsOneMoment() {
        auto db = makeWithRows("moment.db", "k");
        db->execScript("CREATE TABLE later (id INTEGER PRIMARY KEY, note TEXT)");
        {
            Transaction tx(*db);
            for (int i = 0; i < 3000; ++i) db->exec("INSERT INTO t (name, amount) VALUES (?, ?)", {QString::number(i), i});
            db->exec("INSERT INTO later (note) VALUES ('before')");
            tx.commit();
        }
        db->setUserVersion(3);
        auto other = Database::open(path("moment.db"), "k");
        bool wrote = false;
        // The callback runs during the copy; returning true lets it continue. It writes on the
        // first call alone, so each table gains exactly one row that the copy must not contain.
        db->exportCopy(path("moment-copy.htm"), "k", [&] {
            if (!wrote) {
                wrote = true;  // the other connection writes every table, and is not held up by the copy
                Transaction tx(*other);
                other->exec("INSERT INTO t (name) VALUES ('during')");
                other->exec("INSERT INTO later (note) VALUES ('during')");
                other->setUserVersion(4);
                tx.commit();
            }
            return true;
        });
        QVERIFY(wrote);
        // The source has both notes, so the other connection really did commit while the copy was
        // running.
        QCOMPARE(db->scalar("SELECT count(*) FROM later").toInt(), 2);
        auto copy = Database::open(path("moment-copy.htm"), "k");
        // 2 rows from the helper plus 3000, without the one written during the copy. The version
        // must likewise be the 3 set before it and not the 4 set meanwhile.
        QCOMPARE(copy->scalar("SELECT count(*) FROM t").toInt(), 3002);
        QCOMPARE(copy->scalar("SELECT count(*) FROM later").toInt(), 1);
        QCOMPARE(copy->userVersion(), 3);
    }

    // A copy cut short (cancelled, the disk full, the program killed) never stands under its name.
    void copyCutShortLeavesNothingUnderItsName_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("cancelled") << "cancelled";
        QTest::newRow("disk full") << "full";
        QTest::newRow("killed") << "killed";
    }
    void copyCutShortLeavesNothingUnderItsName() {
        QFETCH(QString, how);
        const QString source = path("cut-" + how + ".db");
        {
            auto db = makeWithRows("cut-" + how + ".db", "k");
            Transaction tx(*db);
            // 1500 rows of 300 letters make at least 450,000 bytes, enough for several progress
            // calls and far beyond the 64 KiB limit used below. The letter changes from row to
            // row: row 27 is made of 'b'.
            for (int i = 0; i < 1500; ++i) db->exec("INSERT INTO t (name) VALUES (?)", {QString(300, QChar(u'a' + i % 26))});
            tx.commit();
        }
        // Checked after the block has closed the connection, when the rows have moved from the log
        // into the main file.
        QVERIFY(QFileInfo(source).size() > 256 * 1024);
        // A folder for this case alone, so that listing it shows leftovers of this copy and
        // nothing else.
        QVERIFY(QDir().mkpath(path("cut-" + how)));
        const QString target = path("cut-" + how + "/Backup241106153045.htm");
        int ticks = 0;

        if (how == "killed") {
            // The kill has to hit a separate process, or it would end the test run. The child
            // opens its own connection, because an SQLite connection must not be carried across a
            // fork.
            const pid_t child = fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                try {
                    Database::open(source, "k")->exportCopy(target, "k", [&] {
                        // SIGKILL cannot be caught, so no destructor or handler gets the chance to
                        // tidy up the unfinished copy.
                        if (++ticks == 3) raise(SIGKILL);
                        return true;
                    });
                } catch (...) {
                }
                // Ends the child at once, without destructors. Returning would carry on with the
                // test run in a second process and remove the temporary folder while the parent
                // still uses it.
                _exit(0);  // the copy ended before the kill: the check below fails
            }
            int status = 0;
            QCOMPARE(waitpid(child, &status, 0), child);
            QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        } else {
            auto db = Database::open(source, "k");
            rlimit saved{};
            getrlimit(RLIMIT_FSIZE, &saved);
            // Going past the file size limit raises this signal, which ends the process by
            // default. Ignored, it lets the write fail with an error that the engine can report.
            const auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
            if (how == "full") {
                // Lowers only the soft limit and keeps the hard one, so the old value can be
                // restored without special rights.
                const rlimit small{64 * 1024, saved.rlim_max};  // writes past 64 KiB fail
                setrlimit(RLIMIT_FSIZE, &small);
            }
            bool threw = false;
            try {
                // When cancelling, calls 1 and 2 return true and call 3 returns false. In the disk
                // full case the first condition already holds, so the callback never stops the
                // copy.
                db->exportCopy(target, "k", [&] { return how != "cancelled" || ++ticks < 3; });
            } catch (const DbError&) {
                threw = true;
            }
            // Restored before the checks, because a failing QVERIFY returns from the function and
            // would leave the limit in force for later tests.
            setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, savedSignal);
            QVERIFY(threw);
            // The connection is usable afterwards, with nothing left attached.
            int attached = 0;
            for (Query q = db->query("PRAGMA database_list"); q.next();) ++attached;
            QCOMPARE(attached, 1);
            QVERIFY(!db->inTransaction());
            // Not even a partial file may remain when the copying process itself survives. The
            // killed case is held to the weaker rule below, that nothing stands under the final
            // name.
            QCOMPARE(QDir(path("cut-" + how)).entryList(QDir::Files), QStringList());
        }
        QVERIFY(!QFile::exists(target));
    }
};

// Sets up a core application without a GUI, so these tests need no display.
QTEST_GUILESS_MAIN(TestDatabase)
#include "test_database.moc"
