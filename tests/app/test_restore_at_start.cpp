// A start on a damaged database offers the settings window's restore, wired as the program wires
// it: Yes chooses a backup, asks before it overwrites and starts on the restored file (an older
// backup brought up to this version); No ends the start. Until a restore replaces it, the damaged
// file stays byte for byte as it was.
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include "OlderSchema.h"
#include "TestFolder.h"
#include "TestForms.h"
#include "TestPlatform.h"
#include "Tools.h"
#include "app/Wiring.h"
#include "core/Database.h"
#include "core/ProgramFolder.h"
#include "core/SchemaVersion.h"
#include "core/Session.h"
#include "core/Startup.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

const QString kOverwriteQuestion = QStringLiteral("This operation will overwrite all existing data");
const QString kRestored = QStringLiteral("The restore data completed successfully");

QByteArray damage(const QString& how) {
    QFile file(databasePath());
    if (how == "foreign") {
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write("<html><body>not a database</body></html>\n");
    } else {
        file.open(QIODevice::ReadWrite);
        file.write(QByteArray(4096, '\x5a'));
    }
    file.close();
    return readFile(databasePath());
}

bool isRestoreQuestion(const ShownMessage& m) {
    return m.buttons == MsgButtons::YesNo && m.text.contains(QStringLiteral("هل تريد استرجاع نسخة احتياطية"));
}

}  // namespace

class TestRestoreAtStart : public QObject {
    Q_OBJECT
    QString backup;        // a whole backup of this version, holding the marker customer
    QString olderBackup;   // a backup of the first schema version
    QString marker = QStringLiteral("عميل النسخة الاحتياطية");

private slots:
    void initTestCase() { wireModules(); }

    void cleanup() {
        cancelStartupCopy();
        unloadAllForms();
        session().DbConnection.reset();
    }

    void startOnADamagedDatabase_data() {
        QTest::addColumn<QString>("damaged");
        QTest::addColumn<QString>("steps");     // the answers, in order: y/n a question, f the backup, o the older backup, c a cancelled dialog
        QTest::addColumn<bool>("started");
        QTest::addColumn<int>("questions");     // how often the start offered the restore
        QTest::newRow("a foreign file, restored") << "foreign" << "yfy" << true << 1;
        QTest::newRow("first page overwritten, restored") << "overwritten" << "yfy" << true << 1;
        QTest::newRow("an older backup, restored") << "foreign" << "yoy" << true << 1;
        QTest::newRow("no restore ends") << "foreign" << "n" << false << 1;
        QTest::newRow("dialog cancelled, then no") << "foreign" << "ycn" << false << 2;
        QTest::newRow("overwrite declined, then no") << "overwritten" << "yfnn" << false << 2;
        QTest::newRow("a damaged backup refused, then restored") << "foreign" << "ydyyfy" << true << 2;
    }
    void startOnADamagedDatabase() {
        QFETCH(QString, damaged);
        QFETCH(QString, steps);
        QFETCH(bool, started);
        QFETCH(int, questions);
        TestFolder folder(true);
        const auto closeAtEnd = qScopeGuard([] {
            cancelStartupCopy();
            session().DbConnection.reset();
        });
        QTemporaryDir backups;
        // The backups a shop keeps: one of this version with a marker row, one of the first version,
        // one cut short.
        db().exec(QStringLiteral("INSERT INTO Customers (Name) VALUES (?)"), {marker});
        const QString whole = backups.filePath(QStringLiteral("DATA240101000000.htm"));
        db().exportCopy(whole, folder.key());
        const QString older = backups.filePath(QStringLiteral("DATA230101000000.htm"));
        writeVersionOneDatabase(older, folder.key(), databasePath());
        const QString cut = backups.filePath(QStringLiteral("DATA220101000000.htm"));
        QVERIFY(QFile::copy(whole, cut));
        QVERIFY(QFile(cut).resize(700));
        session().DbConnection.reset();
        const QByteArray before = damage(damaged);

        ScopedTestPlatform platform;
        for (const QChar step : steps) {
            if (step == u'y') platform->answers.push_back(MsgAnswer::Yes);
            if (step == u'n') platform->answers.push_back(MsgAnswer::No);
            if (step == u'f') platform->chosenPaths.push_back(whole);
            if (step == u'o') platform->chosenPaths.push_back(older);
            if (step == u'd') platform->chosenPaths.push_back(cut);
            if (step == u'c') platform->chosenPaths.push_back(QString());
        }
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("file is encrypted or is not a database")));
        std::unique_ptr<QLockFile> lock;
        QCOMPARE(startUp(lock), started);

        int asked = 0;
        for (const ShownMessage& m : platform->messages) {
            if (isRestoreQuestion(m)) ++asked;
            // Every message is ours in Arabic, or the restore's own text as the settings window shows it.
            QVERIFY2(m.text.contains(QRegularExpression(QStringLiteral("[\\x{0600}-\\x{06FF}]"))) || m.title != kDefaultTitle,
                     qPrintable(m.text));
        }
        QCOMPARE(asked, questions);
        QVERIFY(platform->answers.empty());
        if (!started) {
            QVERIFY(!session().DbConnection);
            QCOMPARE(readFile(databasePath()), before);
            QVERIFY(!platform->texts().contains(kRestored));
            return;
        }
        // The backup is chosen in a file dialog, and the settings window's question comes before the
        // file is overwritten.
        QVERIFY(!platform->dialogs.isEmpty());
        QVERIFY(platform->texts().contains(kOverwriteQuestion));
        QCOMPARE(platform->texts().last(), kRestored);
        QVERIFY(session().DbConnection);
        QCOMPARE(db().userVersion(), kSchemaVersion);
        const bool fromWhole = steps.endsWith(QStringLiteral("fy"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM Customers WHERE Name = ?"), {marker}).toInt(),
                 fromWhole ? 1 : 0);
        QVERIFY(readFile(databasePath()) != before);
        // The start goes on as any start: its copy is written beside the restored file.
        QVERIFY(waitForStartupCopy());
        QCOMPARE(QDir(helpFolder()).entryList({QStringLiteral("Backup*.htm")}, QDir::Files).size(), 1);
        // The backups themselves are left as they were.
        QVERIFY(QFile::exists(whole));
        QVERIFY(QFile::exists(older));
    }
};

QTEST_MAIN(TestRestoreAtStart)
#include "test_restore_at_start.moc"
