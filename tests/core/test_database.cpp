/*
 * Checks an encrypted SQLite wrapper against real files in one temporary folder. Each test builds
 * its own database through a shared helper, then reopens, damages, copies or queries it and
 * compares what comes back. Failures are expected as DbError exceptions, so the tests look at the
 * message and the stored statement as well as the data. The folder is shared by the whole run and
 * creation refuses an existing file, so each database needs a file name of its own.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/Database.h"

using namespace tirvex;

class TestDatabase : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString path(const QString& name) { return dir.filePath(name); }

    // The caller owns the open connection, and two rows are in the table: id 1 with amount 12.5
    // and id 2 with a NULL amount. Later counts and ids start from these two.
    std::unique_ptr<Database> makeWithRows(const QString& file, const QString& key) {
        auto db = Database::create(path(file), key);
        db->execScript("CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT COLLATE NOCASE, amount REAL)");
        db->exec("INSERT INTO t (name, amount) VALUES (?, ?)", {QStringLiteral("منتج"), 12.5});
        // The quote and the DROP would end the statement if the text were pasted into the SQL. The
        // invalid QVariant is stored as NULL.
        db->exec("INSERT INTO t (name, amount) VALUES (?, ?)", {QStringLiteral("x'); DROP TABLE t; --"), QVariant()});
        return db;
    }

private slots:
    void fileIsEncryptedAndReopens() {
        // Resetting the pointer destroys the Database before the file is read raw and opened
        // again.
        makeWithRows("a.db", "k1").reset();
        QFile file(path("a.db"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A plain SQLite file starts with this readable header, so its absence shows that even the
        // first page is encrypted.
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
            // SQLite pages are powers of two from 512 bytes up, so 700 bytes end inside a page.
            // Both QFile objects close at the end of this block, which flushes the cut file before
            // it is opened as a database.
            cut.write(full.read(700));
        } else {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("<html><body>not a database</body></html>\n");
        }
        try {
            // The first case was created with "right" and is opened with "wrong"; the truncated
            // one gets its correct key, so only the missing bytes can make it fail.
            Database::open(file, content == "wrong-key" ? "wrong" : "k");
            QFAIL("opened a bad file");
        } catch (const DbError& e) {
            // The three cases share one wording: a wrong key is reported like a damaged file.
            QVERIFY2(e.message().contains("damaged"), qPrintable(e.message()));
        }
    }

    void missingFileIsNeverCreated() {
        const QString file = path("missing.db");
        QVERIFY_THROWS_EXCEPTION(DbError, Database::open(file, "k"));
        // SQLite's own default is to create a missing file on opening, so the exception alone
        // would not show that nothing was left behind.
        QVERIFY(!QFile::exists(file));
    }

    void createRefusesExistingFile() {
        makeWithRows("exists.db", "k").reset();
        QVERIFY_THROWS_EXCEPTION(DbError, Database::create(path("exists.db"), "k"));
    }

    void transactionRollsBackUnlessCommitted() {
        auto db = makeWithRows("tx.db", "k");
        // Counts over the same connection, which also sees uncommitted rows, so it is called only
        // after the Transaction has gone out of scope.
        auto count = [&] { return db->scalar("SELECT count(*) FROM t").toLongLong(); };
        QCOMPARE(count(), 2);

        try {
            // Declared inside the try block so that unwinding destroys it, and rolls back, before
            // the handler and the count below run.
            Transaction tx(*db);
            db->exec("INSERT INTO t (name) VALUES (?)", {QStringLiteral("a")});
            db->exec("INSERT INTO nowhere (name) VALUES (?)", {QStringLiteral("b")});  // throws
            tx.commit();
        } catch (const DbError& e) {
            QVERIFY(e.message().contains("nowhere"));
            // The error carries the statement with its placeholder, not the bound value.
            QCOMPARE(e.sql(), QStringLiteral("INSERT INTO nowhere (name) VALUES (?)"));
        }
        QCOMPARE(count(), 2);
        QVERIFY(!db->inTransaction());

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
        // The rolled-back inserts used id 3 too, but SQLite undoes the AUTOINCREMENT counter with
        // the transaction, so "d" gets 3 again.
        QCOMPARE(db->lastInsertId(), 3);
    }

    void nocaseAndTypedReads() {
        auto db = makeWithRows("types.db", "k");
        db->exec("INSERT INTO t (name, amount) VALUES (?, ?)", {QStringLiteral("Mouse"), 3});
        QCOMPARE(db->scalar("SELECT count(*) FROM t WHERE name = ?", {QStringLiteral("MOUSE")}).toInt(), 1);
        Query q = db->query("SELECT amount, name FROM t WHERE name = ?");
        // Parameters count from 1, while the result columns read below count from 0.
        q.bind(1, QStringLiteral("mouse"));
        QVERIFY(q.next());
        QCOMPARE(q.toInt(0), 3);
        QCOMPARE(q.value(0).toDouble(), 3.0);
        QCOMPARE(q.columnName(1), QStringLiteral("name"));
    }

    void exportCopyOpensWithKey() {
        auto db = makeWithRows("source.db", "k");
        // The user version lives in the database header, not in a table, so copying rows alone
        // would lose it.
        db->setUserVersion(7);
        // Unlike create, exportCopy has to replace a file that already stands at the target.
        QFile stale(path("copy.htm"));
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("old copy");
        stale.close();
        db->exportCopy(path("copy.htm"), "k");
        auto copy = Database::open(path("copy.htm"), "k");
        QCOMPARE(copy->scalar("SELECT count(*) FROM t").toInt(), 2);
        QCOMPARE(copy->userVersion(), 7);
        QVERIFY_THROWS_EXCEPTION(DbError, Database::open(path("copy.htm"), "other"));
    }
};

QTEST_GUILESS_MAIN(TestDatabase)
#include "test_database.moc"
