/*
 * Upgrades databases written at version 1 and compares their schema, seed rows and carried values
 * with a fresh install or with expected texts. It then spoils the last step in several ways and
 * checks that the database still stands as it did before that step. Most slots follow one path:
 * versionOne writes and opens a file, SQL or fillEveryTable adds rows, upgradeSchema runs the
 * steps, and describeSchema or tableContents gives the state to compare. The steps' code must be
 * registered before the first upgrade, which initTestCase sees to. The last slots check the
 * progress window that runs slow work and the SQL texts of the steps.
 */
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QRegularExpression>
#include <QTimer>
#include <thread>
#include <QTemporaryDir>
#include <QtTest>

#include "OlderSchema.h"
#include "TestFolder.h"
#include "core/Installer.h"
#include "core/ProgramFolder.h"
#include "core/ProgressWindow.h"
#include "database/SchemaUpgrade.h"
#include "core/Session.h"
#include "documents/SerialUnits.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

// Double quotes make the name an SQL identifier, so a table or column named like a keyword still
// parses.
QString quotedName(const QString& name) { return u'"' + name + u'"'; }

// One row in every table of the database, with values of each column's declared kind that no
// seed row holds, so unique columns never clash.
void fillEveryTable(Database& db) {
    // The names are gathered first and the query ends with its block, so no read of sqlite_master
    // is open while the inserts run.
    QStringList tables;
    {
        // sqlite_sequence holds SQLite's own AUTOINCREMENT counters, which SQLite updates as rows
        // go in. A made-up row there would be no real counter.
        Query q = db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence'"));
        while (q.next()) tables << q.toText(0);
    }
    // The counter runs on from table to table, so no number is used twice in the whole database.
    int serial = 0;
    for (const QString& table : tables) {
        QStringList columns, values;
        Query info = db.query(QStringLiteral("PRAGMA table_info(%1)").arg(quotedName(table)));
        while (info.next()) {
            const QString type = info.toText(2).toUpper();
            ++serial;
            columns << quotedName(info.toText(1));
            // The declared type picks the literal, and the first match wins. With serial at 1, 2
            // and 3, an INTEGER column gets 900001, a REAL column 2.25 and a TEXT column '3'. The
            // high base keeps integer ids away from those of the seed rows.
            if (type.contains(QLatin1String("INT")))
                values << QString::number(900000 + serial);
            else if (type.contains(QLatin1String("REAL")))
                values << QStringLiteral("%1.25").arg(serial);
            else if (type.contains(QLatin1String("BLOB")))
                values << QStringLiteral("x'00ff'");
            else
                values << QStringLiteral("'%1'").arg(serial);  // text that reads as a number too
        }
        db.execScript(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(quotedName(table), columns.join(u','), values.join(u',')));
    }
}

// The rows of every table.
QMap<QString, int> rowCounts(Database& db) {
    QMap<QString, int> counts;
    for (const auto& [table, rows] : tableContents(db)) counts[table] = int(rows.size());
    return counts;
}

}  // namespace

class TestSchemaUpgrade : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // The same key goes to the writer and to Database::open, so the two calls in versionOne must
    // keep sharing it.
    const QString key_ = QStringLiteral("x'00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff'");

    // Gives a newly written version 1 database on each call, even for a name used before. Slots
    // with data rows rely on this, as they ask for the same name once per row.
    std::unique_ptr<Database> versionOne(const QString& name) {
        const QString path = dir_.filePath(name);
        // SQLite keeps its write-ahead log and shared memory beside the database under these
        // suffixes. A log left from the earlier file must not be met by the new one.
        for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(path + QLatin1String(suffix));
        writeVersionOneDatabase(path, key_);
        return Database::open(path, key_);
    }

    // The steps with the last one changed by `breakIt`.
    static std::vector<SchemaStep> withLastStep(const std::function<void(SchemaStep&)>& breakIt) {
        // This is a copy, so breaking the last step leaves the list that schemaSteps() returns,
        // and the slots that read it later, untouched. The list must not be empty, since back()
        // needs an element.
        std::vector<SchemaStep> steps = schemaSteps();
        breakIt(steps.back());
        return steps;
    }

private slots:
    // As the program wires them: the upgrades here bring their code steps.
    void initTestCase() { registerSerialUpgradeSteps(); }
    void stepsFollowOneAnother() {
        const std::vector<SchemaStep>& steps = schemaSteps();
        QVERIFY(!steps.empty());
        // Raising kSchemaVersion without adding a step, or the other way round, fails here.
        QCOMPARE(steps.back().version, kSchemaVersion);
        for (size_t i = 0; i < steps.size(); ++i) {
            // A step carries the version it leads to. Version 1 is the starting point, so the step
            // at index 0 has version 2 and the one at index 3 has version 5.
            QCOMPARE(steps[i].version, int(i) + 2);
            // A step may be SQL, code or both, but one with neither would raise the version
            // without changing anything.
            QVERIFY2(!steps[i].sql.trimmed().isEmpty() || steps[i].code, qPrintable(QString::number(steps[i].version)));
        }
    }

    // The check that makes a schema change without its step fail: version 1 with a row in every
    // table, upgraded, has the schema of a fresh install and keeps every row.
    void upgradedDatabaseEqualsFreshInstall() {
        auto old = versionOne(QStringLiteral("full.htm"));
        fillEveryTable(*old);
        const QMap<QString, int> before = rowCounts(*old);
        // The return value counts the steps that ran: from version 1 to version n there are n - 1.
        QCOMPARE(upgradeSchema(*old), kSchemaVersion - 1);
        QCOMPARE(old->userVersion(), kSchemaVersion);
        QCOMPARE(old->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));

        // db() gives the database of this fresh install, so the folder has to exist before db() is
        // called and outlive its use.
        TestFolder fresh;
        const QString differences = schemaDifferences(describeSchema(*old), describeSchema(db()));
        QVERIFY2(differences.isEmpty(), qPrintable(QStringLiteral("upgraded vs fresh install:\n") + differences));

        // Only tables that version 1 had are counted, so rows in tables added by the steps do not
        // matter here. A step that dropped one of the old tables would fail on its count.
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            const int after = old->scalar(QStringLiteral("SELECT count(*) FROM %1").arg(quotedName(it.key()))).toInt();
            QVERIFY2(after == it.value(), qPrintable(QStringLiteral("%1: %2 rows, %3 before").arg(it.key()).arg(after).arg(it.value())));
        }
    }

    // The seed rows of an upgraded database are those a fresh install starts with.
    void upgradedSeedRowsEqualFreshInstall() {
        TestFolder fresh;
        auto old = versionOne(QStringLiteral("seed.htm"));
        upgradeSchema(*old);
        auto freshRows = tableContents(db());
        auto oldRows = tableContents(*old);
        // The installer's administrator is the only row of its own.
        for (const char* table : {"Staff", "Staff_Permission", "sqlite_sequence"}) {
            freshRows.erase(QString::fromLatin1(table));
            oldRows.erase(QString::fromLatin1(table));
        }
        // The comparison goes through the fresh install's tables. A table missing from the
        // upgraded database reads as having no rows, so it fails only if the fresh one holds some.
        for (const auto& [table, rows] : freshRows) QVERIFY2(oldRows[table] == rows, qPrintable(table));
    }

    void valuesCarriedAcross_data() {
        QTest::addColumn<QString>("onVersionOne");
        QTest::addColumn<QString>("afterUpgrade");
        QTest::addColumn<QString>("expected");
        // typeof tells the stored kind apart from the printed value: '21' goes in as text and must
        // come out as the real number 21.0.
        QTest::newRow("a due cheque's amount text becomes a number")
            << "INSERT INTO Checksdue_XML (CheckNo, Amount) VALUES ('c1', '21')"
            << "SELECT typeof(Amount) || ':' || Amount FROM Checksdue_XML WHERE CheckNo = 'c1'" << "real:21.0";
        QTest::newRow("an amount that is no number stays text")
            << "INSERT INTO Checksdue_XML (CheckNo, Amount) VALUES ('c2', 'n/a')"
            << "SELECT typeof(Amount) || ':' || Amount FROM Checksdue_XML WHERE CheckNo = 'c2'" << "text:n/a";
        QTest::newRow("a due cheque keeps its rowid")
            << "INSERT INTO Checksdue_XML (rowid, CheckNo) VALUES (40, 'c3')"
            << "SELECT rowid FROM Checksdue_XML WHERE CheckNo = 'c3'" << "40";
        // The insert leaves Payed out, so the row gets version 1's default, which the upgrade must
        // turn into NULL. The next row sets Payed to 1 explicitly, and that value must survive.
        QTest::newRow("a quotation's default payment is unset")
            << "INSERT INTO QSell_Computer (id, InvNo) VALUES (5, 'Q5')"
            << "SELECT coalesce(Payed, 'unset') FROM QSell_Computer WHERE id = 5" << "unset";
        QTest::newRow("a paid quotation stays paid")
            << "INSERT INTO QSell_Computer (id, InvNo, Payed, DateofPayed) VALUES (6, 'Q6', 1, '2026-01-02')"
            << "SELECT Payed || ' ' || DateofPayed || ' ' || InvNo FROM QSell_Computer WHERE id = 6" << "1 2026-01-02 Q6";
        // AUTOINCREMENT hands out ids above the stored seq. With id 8 inserted and deleted, seq
        // must still be 8 after the upgrade, or a new quotation could take the old id again.
        QTest::newRow("deleted quotations' ids are not handed out again")
            << "INSERT INTO QSell_Computer (id, InvNo) VALUES (8, 'Q8'); DELETE FROM QSell_Computer WHERE id = 8"
            << "SELECT seq FROM sqlite_sequence WHERE name = 'QSell_Computer'" << "8";
        // Nothing is stored before the upgrade, as SELECT 1 only fills the column. The row is
        // inserted afterwards, so this checks the default of the upgraded table rather than a
        // converted value.
        QTest::newRow("a new quotation prints no payment line")
            << "SELECT 1"
            << "INSERT INTO QSell_Computer (InvNo) VALUES ('Q9'); SELECT coalesce(Payed, 'unset') FROM QSell_Computer WHERE InvNo = 'Q9'"
            << "unset";
        // Employee 5 has two rows: the first, with 1.5, stays and the one with 9 goes. Employee 6
        // has a single row and keeps it.
        QTest::newRow("repeated salary terms keep the first, which the program read")
            << "INSERT INTO Emps VALUES (5, 1.5, 0); INSERT INTO Emps VALUES (5, 9, 9); INSERT INTO Emps VALUES (6, 2, 2)"
            << "SELECT group_concat(EmpID || '=' || Tribute, ' ') FROM Emps" << "5=1.5 6=2.0";
        // Two rows with a NULL EmpID are not repeats of each other, so the rule that keeps only
        // the first must not merge them.
        QTest::newRow("members without an id keep all their rows")
            << "INSERT INTO Emps VALUES (NULL, 1, 0); INSERT INTO Emps VALUES (NULL, 2, 0)"
            << "SELECT count(*) FROM Emps WHERE EmpID IS NULL" << "2";
        // Version 1's insert names no ChequeId, and the upgraded row must hold NULL there rather
        // than 0 or some other id.
        QTest::newRow("an old purchase has no cheque row")
            << "INSERT INTO Comp_in (id, InvNo, TotalSum) VALUES (3, 'P3', 10)"
            << "SELECT coalesce(ChequeId, 'none') || ' ' || TotalSum FROM Comp_in WHERE id = 3" << "none 10.0";
    }
    void valuesCarriedAcross() {
        QFETCH(QString, onVersionOne);
        QFETCH(QString, afterUpgrade);
        QFETCH(QString, expected);
        auto old = versionOne(QStringLiteral("values.htm"));
        old->execScript(onVersionOne);
        upgradeSchema(*old);
        // Only the last statement gives the value to compare; those before it run as a script. For
        // "INSERT ...; SELECT ..." the text is cut at the last "; " and mid(last + 2) skips the
        // semicolon and the space. With no "; " the index is -1 and the whole text is the query.
        const qsizetype last = afterUpgrade.lastIndexOf(QStringLiteral("; "));
        if (last > 0) old->execScript(afterUpgrade.left(last));
        QCOMPARE(old->scalar(last > 0 ? afterUpgrade.mid(last + 2) : afterUpgrade).toString(), expected);
    }

    // A failure in the last step leaves the database at the version before it, whole, and names the step.
    void failedStepLeavesTheVersionBefore_data() {
        QTest::addColumn<QString>("how");
        // The words in this column are matched by the slot below. A word it does not know would
        // leave the step unbroken, and the slot would fail because the upgrade passed.
        QTest::newRow("a statement at the end fails") << "end";
        QTest::newRow("the first statement fails") << "start";
        QTest::newRow("the step's code fails") << "code";
        QTest::newRow("the step commits on its own") << "commit";
        QTest::newRow("the step sets the version itself") << "version";
        QTest::newRow("the step leaves a broken link") << "link";
    }
    void failedStepLeavesTheVersionBefore() {
        QFETCH(QString, how);
        auto old = versionOne(QStringLiteral("broken.htm"));
        fillEveryTable(*old);
        // Running the other steps first puts the database one version below the end, so the second
        // upgrade has just the last step to do and any change it leaves behind is that step's.
        std::vector<SchemaStep> allButLast = schemaSteps();
        allButLast.pop_back();
        upgradeSchema(*old, allButLast);
        QCOMPARE(old->userVersion(), kSchemaVersion - 1);
        old->execScript(QStringLiteral("PRAGMA foreign_keys = ON"));
        const auto schema = describeSchema(*old);
        const auto rows = tableContents(*old);

        const auto steps = withLastStep([&](SchemaStep& step) {
            // By the time this insert fails, the step's own statements have run, so the runner has
            // real changes to undo. In the "start" case the failure comes before any of them.
            if (how == QLatin1String("end")) step.sql += QStringLiteral("\nINSERT INTO NoSuchTable VALUES (1);\n");
            if (how == QLatin1String("start")) step.sql.prepend(QStringLiteral("INSERT INTO NoSuchTable VALUES (1);\n"));
            if (how == QLatin1String("code")) step.code = [](Database&) { throw DbError(QStringLiteral("disk full")); };
            // If this COMMIT took effect, the step's changes would outlast any rollback after the
            // insert that follows it. The comment line and the blank before it keep the statement
            // from starting with the keyword itself.
            if (how == QLatin1String("commit")) step.sql += QStringLiteral("\n-- done\n COMMIT;\nINSERT INTO NoSuchTable VALUES (1);");
            if (how == QLatin1String("version")) step.sql += QStringLiteral("\nPRAGMA user_version = 99;");
            // The ids from fillEveryTable are above 900000, so none of them matches -5. The insert
            // is valid SQL, and only the link it leaves is wrong.
            if (how == QLatin1String("link"))
                step.sql += QStringLiteral("\nCREATE TABLE Dangling (c INTEGER REFERENCES Customers(id)); INSERT INTO Dangling VALUES (-5);");
        });
        try {
            upgradeSchema(*old, steps);
            QFAIL("the broken step passed");
        } catch (const SchemaUpgradeError& e) {
            // step() is the version the failed step leads to, not its place in the list.
            QCOMPARE(e.step(), kSchemaVersion);
            // The text has to name both the version that could not be reached and the one the
            // database stays at.
            QVERIFY2(e.message().contains(QString::number(kSchemaVersion)) && e.message().contains(QString::number(kSchemaVersion - 1)),
                     qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("تعذر تحديث قاعدة البيانات")), qPrintable(e.message()));
        }
        // An open transaction would keep the database locked and hide from the next checks whether
        // the changes were really undone.
        QVERIFY(!old->inTransaction());
        QCOMPARE(old->userVersion(), kSchemaVersion - 1);
        QVERIFY2(schemaDifferences(describeSchema(*old), schema).isEmpty(), qPrintable(schemaDifferences(describeSchema(*old), schema)));
        QVERIFY(tableContents(*old) == rows);
        // The connection's own setting comes back.
        QCOMPARE(old->scalar(QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);

        // Mended, the same database goes on from where it stood.
        QCOMPARE(upgradeSchema(*old), 1);
        QCOMPARE(old->userVersion(), kSchemaVersion);
    }

    void unknownVersionsAreRefused_data() {
        QTest::addColumn<int>("version");
        // The versions lie on both sides of the range that has steps: one past the end, well past
        // it, and 0, which SQLite reports for a database whose version was never set.
        QTest::newRow("newer than the program") << kSchemaVersion + 1;
        QTest::newRow("far newer") << kSchemaVersion + 40;
        QTest::newRow("no version") << 0;
    }
    void unknownVersionsAreRefused() {
        QFETCH(int, version);
        auto old = versionOne(QStringLiteral("newer.htm"));
        // Only the number changes, while the tables stay those of version 1. The refusal must
        // therefore come from the number alone.
        old->setUserVersion(version);
        const auto schema = describeSchema(*old);
        try {
            upgradeSchema(*old);
            QFAIL("an unknown version was upgraded");
        } catch (const SchemaUpgradeError& e) {
            // Step 0 means that no step was begun, whereas a failing step reports its own version.
            QCOMPARE(e.step(), 0);
            QCOMPARE(e.message(), schemaRefusalText(version));
            QVERIFY2(e.message().contains(QString::number(version)) && e.message().contains(QString::number(kSchemaVersion)),
                     qPrintable(e.message()));
            QVERIFY(e.message().contains(QStringLiteral("الإصدار")));
        }
        QCOMPARE(old->userVersion(), version);
        QVERIFY(schemaDifferences(describeSchema(*old), schema).isEmpty());
    }

    void upToDateDatabaseIsLeftAlone() {
        TestFolder fresh;
        const auto schema = describeSchema(db());
        // A result of 0 says that no step ran on a database already at kSchemaVersion.
        QCOMPARE(upgradeSchema(db()), 0);
        QVERIFY(schemaDifferences(describeSchema(db()), schema).isEmpty());
    }

    // Slow work shows its window while it runs, right to left, and the windows keep painting;
    // quick work shows none. What the work threw reaches the caller.
    void progressWindowForSlowWork_data() {
        QTest::addColumn<int>("workMs");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<bool>("shown");
        // The first work ends at once, far within its 400 ms delay. The second runs for 600 ms
        // with a delay of 100 ms, which leaves about 500 ms for the timer to see the window.
        QTest::newRow("quick: no window") << 0 << 400 << false;
        QTest::newRow("slower than the delay: a window") << 600 << 100 << true;
    }
    void progressWindowForSlowWork() {
        QFETCH(int, workMs);
        QFETCH(int, delayMs);
        QFETCH(bool, shown);
        bool seen = false;
        int ticks = 0;
        QString text;
        QTimer watch;
        // The timer fires only while this thread handles events. Its ticks show that
        // runWithProgressWindow keeps the event loop going while the work runs.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            ++ticks;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("ProgressWindow") && w->isVisible()) {
                    seen = true;
                    text = w->findChild<QLabel*>(QStringLiteral("ProgressText"))->text();
                    // Inside the lambda a failed QCOMPARE returns from the lambda only. The
                    // failure is still recorded, but the slot goes on.
                    QCOMPARE(w->layoutDirection(), Qt::RightToLeft);
                }
        });
        watch.start(20);
        runWithProgressWindow(QStringLiteral("جارٍ التحديث"),
                              [&](const ProgressReport& report) {
                                  report(50);
                                  // Sleeping blocks whichever thread runs the work, so the ticks
                                  // asked for below can only come if that is not the window's
                                  // thread.
                                  std::this_thread::sleep_for(std::chrono::milliseconds(workMs));
                              },
                              delayMs);
        QCOMPARE(seen, shown);
        if (shown) {
            QCOMPARE(text, QStringLiteral("جارٍ التحديث"));
            // At one tick every 20 ms, 600 ms of work allows about 30. Asking for 10 leaves room
            // for a busy machine.
            QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
        }
        // Visibility is not asked for here: a window merely hidden after the work would fail too.
        for (QWidget* w : QApplication::topLevelWidgets()) QVERIFY(w->objectName() != QLatin1String("ProgressWindow"));
    }
    void progressWindowPassesTheFailureOn() {
        try {
            // The exception has to arrive with its own type, or the catch below would not take it,
            // and with its step number intact.
            runWithProgressWindow(QStringLiteral("جارٍ التحديث"),
                                  [](const ProgressReport&) { throw SchemaUpgradeError(QStringLiteral("خطوة 3"), 3); });
            QFAIL("the failure was lost");
        } catch (const SchemaUpgradeError& e) {
            QCOMPARE(e.step(), 3);
        }
    }

    // The steps' files leave the transaction and the version to the runner.
    void stepFilesHoldNoTransactionControl() {
        // The keywords count only at the start of the text or after a semicolon, so a column whose
        // name begins with "end" is let through. user_version is refused wherever it stands.
        static const QRegularExpression owned(QStringLiteral("(^|;)\\s*(BEGIN|COMMIT|END|ROLLBACK|SAVEPOINT|RELEASE)\\b|user_version"),
                                              QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression comment(QStringLiteral("--[^\\n]*"));
        for (const SchemaStep& step : schemaSteps()) {
            // Comments go first, because one standing between a semicolon and COMMIT would hide
            // the keyword, and one that merely mentions user_version would be taken for a
            // statement.
            const QString text = QString(step.sql).remove(comment);
            QVERIFY2(!owned.match(text).hasMatch(), qPrintable(QStringLiteral("step %1").arg(step.version)));
        }
    }
};

QTEST_MAIN(TestSchemaUpgrade)
#include "test_schema_upgrade.moc"
