// A start on a damaged database offers the settings window's restore, wired as the program wires
// it: Yes chooses a backup, asks before it overwrites and starts on the restored file (an older
// backup brought up to this version); No ends the start. Until a restore replaces it, the damaged
// file stays byte for byte as it was, and the restore keeps it beside the database under a name of
// its own. A whole database under another key is told apart: no restore, nothing written.
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <optional>
#include <unistd.h>

#include "FailingDisks.h"
#include "OlderSchema.h"
#include "StartupCopyLatch.h"
#include "TestFolder.h"
#include "TestForms.h"
#include "TestPlatform.h"
#include "Tools.h"
#include "app/Wiring.h"
#include "settings/BackupFiles.h"
#include "database/Database.h"
#include "database/DatabaseDamage.h"
#include "database/DurableFiles.h"
#include "database/FailureTexts.h"
#include "core/ProgramFolder.h"
#include "database/SchemaUpgrade.h"
#include "database/SchemaVersion.h"
#include "core/Session.h"
#include "core/Startup.h"
#include "core/UserSettings.h"
#include "parties/CustomersFixture.h"
#include "parties/CustomersFrm.h"
#include "sales/SellComputerFrmFixture.h"
#include "core/Forms.h"
#include "mainwindow/LogFrm.h"
#include "mainwindow/MainFrm.h"
#include "mainwindow/MenuEntries.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

const QString kOverwriteQuestion = QStringLiteral("This operation will overwrite all existing data");
const QString kRestored = QStringLiteral("The restore data completed successfully");
const QString kNoBackup = QStringLiteral("لا توجد نسخة احتياطية");
const QString kAnotherKey = QStringLiteral("مشفر بمفتاح آخر");
const QDateTime kMoment(QDate(2024, 11, 6), QTime(15, 30, 45));
const QString kOtherRawKey = QStringLiteral("x'%1'").arg(QString(64, u'7'));

// Bytes as ciphertext shows them, the same at every run.
QByteArray noise(int size) {
    QRandomGenerator generator(101);
    QByteArray bytes(size, '\0');
    for (char& c : bytes) c = char(generator.bounded(256));
    return bytes;
}

// Overwrites the start of the database file with `bytes`.
void overwriteStart(const QByteArray& bytes) {
    QFile file(databasePath());
    QVERIFY(file.open(QIODevice::ReadWrite));
    file.write(bytes);
}

// A damage kind ending in " unrecorded" also takes the database's salt out of the settings file,
// as an install made before it was recorded has none.
QByteArray damage(QString how) {
    if (how.endsWith(QStringLiteral(" unrecorded"))) {
        how.chop(11);
        QSettings(settingsPath(), QSettings::IniFormat).remove(QStringLiteral("Database/Salt"));
    }
    if (how == "salt zeroed") overwriteStart(QByteArray(16, '\0'));
    else if (how == "salt") overwriteStart(noise(16));
    else if (how == "512") overwriteStart(noise(512));
    else if (how == "page") overwriteStart(noise(kCipherPageSize));
    else if (how == "page zeroed") overwriteStart(QByteArray(kCipherPageSize, '\0'));
    else if (how == "cut") QFile(databasePath()).resize(700);
    if (how.startsWith(QStringLiteral("salt")) || how == "512" || how.startsWith(QStringLiteral("page")) || how == "cut")
        return readFile(databasePath());
    QFile file(databasePath());
    if (how == "foreign") {
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write("<html><body>not a database</body></html>\n");
    } else if (how == "flipped") {
        // Ciphertext of the first page changed after its salt: it still looks encrypted.
        file.open(QIODevice::ReadWrite);
        QByteArray page = file.read(kCipherPageSize);
        for (int i = 100; i < 116; ++i) page[i] = char(page[i] ^ 0xff);
        file.seek(0);
        file.write(page);
    } else {
        file.open(QIODevice::ReadWrite);
        file.write(QByteArray(4096, '\x5a'));
    }
    file.close();
    return readFile(databasePath());
}

// The restore a damaged start offers, answered as the owner does: `answers` to its questions, then
// `backup` chosen in its dialog; the engine's refusal of the damaged file is expected in the log.
void answerTheRestore(ScopedTestPlatform& platform, std::deque<MsgAnswer> answers, const QString& backup) {
    platform->clock = kMoment;
    platform->answers = std::move(answers);
    platform->chosenPaths = {backup};
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("file is encrypted or is not a database")));
}

bool isRestoreQuestion(const ShownMessage& m) {
    return m.buttons == MsgButtons::YesNo && m.text.contains(QStringLiteral("هل تريد استرجاع نسخة احتياطية"));
}

// The question of a start that cannot tell a damaged start of the file from another key.
bool saysBoth(const ShownMessage& m) {
    return m.text.contains(QStringLiteral("إما أن أول الملف تالف")) && m.text.contains(kAnotherKey);
}

// The salt the settings file records, and the one at the start of the database file.
QString recordedSalt() { return QSettings(settingsPath(), QSettings::IniFormat).value(QStringLiteral("Database/Salt")).toString(); }
QString fileSalt() { return QString::fromLatin1(readFile(databasePath()).left(16).toHex()); }

void setBackupFolder(const QString& folder) {
    SaveSetting(QStringLiteral("ORVA"), QStringLiteral("software"), QStringLiteral("FilePath"), folder);
}

// The backup folder chosen in the settings window, and where its whole backup goes.
struct ChosenBackupFolder {
    QTemporaryDir dir;
    QString whole = dir.filePath(QStringLiteral("DATA240101000000.htm"));
    ChosenBackupFolder() { setBackupFolder(dir.path()); }
    QString path() const { return dir.path(); }
};

QStringList keptFiles() {
    return QDir(helpFolder()).entryList({QFileInfo(databasePath()).fileName() + QStringLiteral(".damaged-*")}, QDir::Files,
                                        QDir::Name);
}

struct FileState {
    QByteArray bytes;
    QDateTime modified;
    bool operator==(const FileState&) const = default;
};
using FolderState = QMap<QString, FileState>;
// Every file of the help folder but the instance lock, with its bytes and its time.
FolderState helpFiles() {
    FolderState files;
    const QDir help(helpFolder());
    for (const QFileInfo& f : help.entryInfoList(QDir::Files | QDir::Hidden))
        if (f.fileName() != QLatin1String("tirvex.lock")) files.insert(f.fileName(), {readFile(f.filePath()), f.lastModified()});
    return files;
}
// The files made, removed or changed (bytes or time) between two looks.
QStringList changedFiles(const FolderState& before, const FolderState& after) {
    QStringList changed;
    for (auto it = before.begin(); it != before.end(); ++it)
        if (!after.contains(it.key()) || !(after.value(it.key()) == it.value())) changed << it.key();
    for (auto it = after.begin(); it != after.end(); ++it)
        if (!before.contains(it.key())) changed << it.key();
    return changed;
}

// Leaves the database as a crash of the open session's connection leaves it: a write in its -wal
// not yet folded into the file, the -shm beside. The connection is closed.
void leaveLiveLog() {
    db().exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
    db().exec(QStringLiteral("INSERT INTO Customers (Name) VALUES ('sold before the crash')"));
    QMap<QString, QByteArray> files;
    for (const char* suffix : {"", "-wal", "-shm"}) files.insert(databasePath() + suffix, readFile(databasePath() + suffix));
    session().DbConnection.reset();
    for (auto it = files.begin(); it != files.end(); ++it) {
        QFile file(it.key());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(it.value());
    }
    QVERIFY(QFileInfo(databasePath() + "-wal").size() > 0);
}

// Stops the start-up copy and closes the connection before the test's folder is removed.
auto closedBeforeTheFolderGoes() {
    return qScopeGuard([] {
        cancelStartupCopy();
        session().DbConnection.reset();
    });
}

// A whole backup of the open database, holding `marker` as a customer.
void writeMarkedBackup(const QString& path, const QString& marker, const QString& key) {
    db().exec(QStringLiteral("INSERT INTO Customers (Name) VALUES (?)"), {marker});
    db().exportCopy(path, key);
    db().exec(QStringLiteral("DELETE FROM Customers WHERE Name = ?"), {marker});
}

// Customers enough that pages of their rows stand in the middle of the file and at its end, beside
// the roots of the indexes of the tables that hold no row yet.
struct DamagedShop {
    QString key;
    qint64 firstPage = 0, lastPage = 0, tableRoot = 0;
    QList<qint64> indexRoots;

    // What meets `page` overwritten with `bytes` in a look at the file (its log beside when
    // `withLog`): "copy" the start-up copy, "check" only the read of every page after it, "" neither.
    QString metBy(qint64 page, const QByteArray& bytes, bool withLog) const {
        QTemporaryDir look;
        const QString file = look.filePath(QStringLiteral("look.htm"));
        if (!QFile::copy(databasePath(), file)) return QStringLiteral("no look");
        if (withLog && !QFile::copy(databasePath() + "-wal", file + "-wal")) return QStringLiteral("no look");
        {
            QFile f(file);
            if (!f.open(QIODevice::ReadWrite) || !f.seek((page - 1) * kCipherPageSize)) return QStringLiteral("no look");
            f.write(bytes);
        }
        const auto judged = [](const DbError& e, const QString& by) { return e.message() == kDatabaseDamagedText ? by : e.detail(); };
        std::unique_ptr<Database> copy;
        try {
            copy = Database::open(file, key);
        } catch (const DbError& e) {
            return judged(e, QStringLiteral("open"));
        }
        try {
            copy->exportCopy(look.filePath(QStringLiteral("copy.htm")), key);
        } catch (const DbError& e) {
            return judged(e, QStringLiteral("copy"));
        }
        try {
            return pageProblems(*copy).isEmpty() ? QString() : QStringLiteral("check");
        } catch (const DbError& e) {
            return judged(e, QStringLiteral("check"));
        }
    }

    // A page of the kind: "table…" one of the customers' rows from the middle on, which the copy
    // meets; "table root" the root of the customers' table, which every save of a customer reads;
    // "index root" the root of an index that only the read of every page meets, the last in the file;
    // "last page" the file's last page in use, "last tenth" one in its last tenth, met after the open.
    // 0 where there is none.
    qint64 findPage(const QString& kind, bool withLog) const {
        const QByteArray bytes = kind == "table noise" ? noise(kCipherPageSize) : QByteArray(kCipherPageSize, '\0');
        if (kind == "table root") return metBy(tableRoot, bytes, withLog) == "copy" ? tableRoot : 0;
        if (kind.startsWith(QStringLiteral("table"))) {
            for (qint64 page = (firstPage + lastPage) / 2; page <= lastPage; ++page)
                if (metBy(page, bytes, withLog) == "copy") return page;
        } else if (kind == "index root") {
            for (auto root = indexRoots.crbegin(); root != indexRoots.crend(); ++root)
                if (metBy(*root, bytes, withLog) == "check") return *root;
        } else if (kind == "last page" || kind == "last tenth") {
            // Whatever meets it after the open, the copy or the read of every page.
            const qint64 end = QFileInfo(databasePath()).size() / kCipherPageSize;
            // The last page in use: one the file holds free is no damage, as the read of every page says.
            const qint64 from = kind == "last page" ? end - 20 : end - end / 10;
            for (qint64 page = end; page >= from; --page) {
                const QString by = metBy(page, bytes, withLog);
                if (by == "copy" || by == "check") return page;
            }
        }
        return 0;
    }
};

DamagedShop fillCustomers(const QString& key) {
    DamagedShop shop;
    shop.key = key;
    const auto pages = [] {
        db().scalar(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        return QFileInfo(databasePath()).size() / kCipherPageSize;
    };
    const auto add = [](int from, int to) {
        Transaction t(db());
        for (int i = from; i < to; ++i)
            db().exec(QStringLiteral("INSERT INTO Customers (Name, Address) VALUES (?, ?)"),
                      {QStringLiteral("زبون %1 ").arg(i) + QString(80, u'ن'), QString(300, u'x')});
        t.commit();
    };
    shop.firstPage = pages();
    add(0, 2000);
    shop.lastPage = pages();
    shop.tableRoot = db().scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'Customers'")).toLongLong();
    Query roots = db().query(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type = 'index' AND rootpage > 0 ORDER BY rootpage"));
    while (roots.next()) shop.indexRoots << roots.toInt(0);
    return shop;
}

void damagePage(qint64 page, const QByteArray& bytes) {
    QFile file(databasePath());
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek((page - 1) * kCipherPageSize));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// A product the sales window's scanner finds.
qint64 addSaleProduct() {
    return addSaleItem({QStringLiteral("فأرة"), addProductGroup(QStringLiteral("ملحقات")), QStringLiteral("6200001"), 50, 30});
}

// The owner's answers, in order: y/n a question, f `backup` chosen in the dialog, c the dialog cancelled.
void scriptSteps(TestPlatform& platform, const QString& steps, const QString& backup) {
    for (const QChar step : steps) {
        if (step == u'y') platform.answers.push_back(MsgAnswer::Yes);
        if (step == u'n') platform.answers.push_back(MsgAnswer::No);
        if (step == u'f') platform.chosenPaths.push_back(backup);
        if (step == u'c') platform.chosenPaths.push_back(QString());
    }
}

// Keeps the database file and its log as they stand when the run's first message shows.
class FilesAtFirstMessage : public TestPlatform {
public:
    MsgAnswer message(const QString& text, const QString& title, MsgIcon icon, MsgButtons buttons) override {
        if (!seen) {
            seen = true;
            file = readFile(databasePath());
            log = readFile(databasePath() + "-wal");
        }
        return TestPlatform::message(text, title, icon, buttons);
    }
    bool seen = false;
    QByteArray file, log;
};

}  // namespace

class TestRestoreAtStart : public QObject {
    Q_OBJECT
    QString marker = QStringLiteral("عميل النسخة الاحتياطية");

private slots:
    void initTestCase() { wireModules(); }

    void cleanup() {
        cancelStartupCopy();
        unloadAllForms();
        session().DbConnection.reset();
        setBackupFolder(QString());
    }

    void startOnADamagedDatabase_data() {
        QTest::addColumn<QString>("damaged");
        // Where the backups stand: "folder" the backup folder of the settings window, "help" the
        // start-up copies with no folder set, "set-empty" start-up copies and a folder set without
        // any, "none" only on another medium.
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("steps");     // the answers, in order: y/n a question, f the backup, o the older backup, d one cut short, c a cancelled dialog
        QTest::addColumn<bool>("started");
        QTest::addColumn<int>("questions");     // how often the start offered the restore
        QTest::newRow("a foreign file, restored") << "foreign" << "folder" << "yfy" << true << 1;
        QTest::newRow("first page overwritten, restored") << "overwritten" << "folder" << "yfy" << true << 1;
        QTest::newRow("first page altered, restored") << "flipped" << "folder" << "yfy" << true << 1;
        QTest::newRow("an older backup, restored") << "foreign" << "folder" << "yoy" << true << 1;
        QTest::newRow("no folder set, a start-up copy restored") << "overwritten" << "help" << "yfy" << true << 1;
        QTest::newRow("an empty backup folder, a start-up copy restored") << "foreign" << "set-empty" << "yfy" << true << 1;
        QTest::newRow("no restore ends") << "foreign" << "folder" << "n" << false << 1;
        QTest::newRow("dialog cancelled, then no") << "foreign" << "folder" << "ycn" << false << 2;
        QTest::newRow("overwrite declined, then no") << "overwritten" << "folder" << "yfnn" << false << 2;
        QTest::newRow("a damaged backup refused, then restored") << "foreign" << "folder" << "ydyyfy" << true << 2;
        QTest::newRow("no backup at all, declined") << "foreign" << "none" << "yn" << false << 1;
        QTest::newRow("salt overwritten, restored") << "salt" << "folder" << "yfy" << true << 1;
        QTest::newRow("first 512 bytes overwritten, no salt recorded, restored") << "512 unrecorded" << "folder" << "yfy" << true << 1;
        QTest::newRow("first page overwritten, no salt recorded, declined") << "page unrecorded" << "folder" << "n" << false << 1;
        QTest::newRow("no backup here, one from another medium") << "overwritten" << "none" << "yyfy" << true << 1;
    }
    void startOnADamagedDatabase() {
        QFETCH(QString, damaged);
        QFETCH(QString, where);
        QFETCH(QString, steps);
        QFETCH(bool, started);
        QFETCH(int, questions);
        TestFolder folder(true);
        const auto closeAtEnd = closedBeforeTheFolderGoes();
        QTemporaryDir backupFolder;
        QTemporaryDir otherMedium;
        const bool inHelp = where == "help" || where == "set-empty";
        const QDir backups(inHelp ? helpFolder() : where == "none" ? otherMedium.path() : backupFolder.path());
        if (where != "help" && where != "none") setBackupFolder(backupFolder.path());
        // The backups a shop keeps: one of this version with a marker row, one of the first version,
        // one cut short.
        const auto name = [&](const QString& moment) { return backups.filePath((inHelp ? "Backup" : "DATA") + moment + ".htm"); };
        const QString whole = name("240101000000");
        writeMarkedBackup(whole, marker, folder.key());
        const QString older = name("230101000000");
        writeVersionOneDatabase(older, folder.key(), databasePath());
        const QString cut = name("220101000000");
        QVERIFY(QFile::copy(whole, cut));
        QVERIFY(QFile(cut).resize(700));
        session().DbConnection.reset();
        const QByteArray before = damage(damaged);

        ScopedTestPlatform platform;
        platform->clock = kMoment;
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
            // Only where nothing recorded tells, both are said.
            QCOMPARE(m.text.contains(kAnotherKey), damaged.endsWith(QStringLiteral(" unrecorded")) && isRestoreQuestion(m));
        }
        QCOMPARE(asked, questions);
        QVERIFY(platform->answers.empty());
        // With no backup in reach the owner is told so, and what to do, before any dialog.
        const auto noBackup = std::find_if(platform->messages.begin(), platform->messages.end(),
                                           [](const ShownMessage& m) { return m.text.contains(kNoBackup); });
        QCOMPARE(noBackup != platform->messages.end(), where == "none");
        if (where == "none") {
            QVERIFY2(noBackup->text.contains(isolated(helpFolder())) && noBackup->text.contains(QStringLiteral("الفني")),
                     qPrintable(noBackup->text));
            QVERIFY2(isOurWords(noBackup->text, {helpFolder()}), qPrintable(noBackup->text));
        }
        // The dialog opens where the backups stand: the backup folder when it holds them, else help/.
        const QString expectedFolder = where == "folder" ? backupFolder.path() : helpFolder();
        for (const FileDialogRequest& dialog : platform->dialogs) QCOMPARE(dialog.folder, expectedFolder);
        if (!started) {
            QVERIFY(!session().DbConnection);
            QCOMPARE(readFile(databasePath()), before);
            QVERIFY(!platform->texts().contains(kRestored));
            QCOMPARE(keptFiles(), QStringList());
            return;
        }
        // The backup is chosen in a file dialog, and the settings window's question comes before the
        // file is overwritten.
        QVERIFY(!platform->dialogs.isEmpty());
        QVERIFY(platform->texts().contains(kOverwriteQuestion));
        QVERIFY(session().DbConnection);
        QCOMPARE(db().userVersion(), kSchemaVersion);
        const bool fromWhole = steps.endsWith(QStringLiteral("fy"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM Customers WHERE Name = ?"), {marker}).toInt(),
                 fromWhole ? 1 : 0);
        QVERIFY(readFile(databasePath()) != before);
        // The damaged file is kept whole beside the database, and the owner is told where.
        QCOMPARE(keptFiles(), QStringList{keptCopyName(ReplacedFile::Damaged, kMoment)});
        const QString kept = QDir(helpFolder()).filePath(keptCopyName(ReplacedFile::Damaged, kMoment));
        QCOMPARE(readFile(kept), before);
        QCOMPARE(platform->texts().at(platform->texts().size() - 2), kRestored);
        QVERIFY2(platform->last().text.contains(isolated(kept)), qPrintable(platform->last().text));
        QVERIFY2(isOurWords(platform->last().text, {kept}), qPrintable(platform->last().text));
        // The restored file's salt is the one recorded now, in the settings file still its owner's alone.
        QCOMPARE(recordedSalt(), fileSalt());
        QCOMPARE(QFile::permissions(settingsPath()), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        // The start goes on as any start: its copy is written beside the restored file.
        QVERIFY(waitForStartupCopy());
        QVERIFY(QFile::exists(QDir(helpFolder()).filePath(startupCopyName(kMoment))));
        // The backups themselves are left as they were.
        QVERIFY(QFile::exists(whole));
        QVERIFY(QFile::exists(older));
    }

    // A database whose open reads only its first pages and its log, damaged in a page further on: a
    // page of a table's rows, which the start-up copy reads, or the root of an index, which the copy
    // builds anew and only the read of every page after it meets. Found while the login waits, while
    // a sales window holds an unsaved line (the owner is told it cannot be stored), or by a customer's
    // save that meets the table's root while the copy is still held: each is offered the restore
    // as at a damaged start, the file kept with its log as it stood when the damage was met and nothing
    // written into it since, the dialog where the backups are, and the login shows again after it. The
    // first windows open while the copy is held. A healthy database is never offered a restore.
    void damageFoundAfterTheOpen_data() {
        QTest::addColumn<QString>("page");   // "table", "table noise", "table root", "index root", "last page", "last tenth"; "" none
        QTest::addColumn<QString>("when");   // "waiting" the login waits, "window" a sales window holds a line, "write" a save meets it
        QTest::addColumn<bool>("liveLog");
        QTest::addColumn<QString>("steps");  // y/n a question, f the backup, c a cancelled dialog
        QTest::newRow("a table page zeroed, found while the login waits, restored") << "table" << "waiting" << false << "yfy";
        QTest::newRow("a table page zeroed, a window open, restored") << "table" << "window" << false << "yfy";
        QTest::newRow("a table page of noise, a live log, restored: the file kept with its log") << "table noise" << "window" << true << "yfy";
        QTest::newRow("a table page zeroed, dialog cancelled, asked again, restored") << "table" << "window" << false << "ycyfy";
        QTest::newRow("a table page zeroed, restore declined: the program ends") << "table" << "window" << true << "n";
        QTest::newRow("an index's root zeroed, found while the login waits") << "index root" << "waiting" << false << "yfy";
        QTest::newRow("an index's root zeroed, a live log, found while the login waits") << "index root" << "waiting" << true << "yfy";
        QTest::newRow("an index's root zeroed, a live log, a window open") << "index root" << "window" << true << "yfy";
        QTest::newRow("an index's root zeroed, restore declined") << "index root" << "window" << false << "n";
        QTest::newRow("the file's last page in use zeroed, found while the login waits") << "last page" << "waiting" << false << "yfy";
        QTest::newRow("a page in the file's last tenth zeroed, a live log, a window open") << "last tenth" << "window" << true << "yfy";
        QTest::newRow("a page in the file's last tenth zeroed, restore declined") << "last tenth" << "window" << false << "n";
        QTest::newRow("the customers' root zeroed, met by a save while the copy is held") << "table root" << "write" << false << "yfy";
        QTest::newRow("the customers' root zeroed, met by a save, restore declined") << "table root" << "write" << false << "n";
        QTest::newRow("a healthy database with a live log is offered nothing") << "" << "window" << true << "";
    }
    void damageFoundAfterTheOpen() {
        QFETCH(QString, page);
        QFETCH(QString, when);
        QFETCH(bool, liveLog);
        QFETCH(QString, steps);
        const bool damaged = !page.isEmpty();
        TestFolder folder(true);
        const auto closeAtEnd = closedBeforeTheFolderGoes();
        const ChosenBackupFolder backups;
        const QString whole = backups.whole;
        const qint64 product = addSaleProduct();
        const DamagedShop shop = fillCustomers(folder.key());
        writeMarkedBackup(whole, marker, folder.key());
        if (liveLog) leaveLiveLog();
        session().DbConnection.reset();
        if (damaged) {
            const qint64 at = shop.findPage(page, liveLog);
            QVERIFY2(at > 0, qPrintable(page));
            damagePage(at, page == "table noise" ? noise(kCipherPageSize) : QByteArray(kCipherPageSize, '\0'));
        }
        const QByteArray before = readFile(databasePath());
        const QByteArray beforeLog = readFile(databasePath() + "-wal");
        QCOMPARE(!beforeLog.isEmpty(), liveLog);

        auto* platform = new FilesAtFirstMessage;
        const auto previous = qScopeGuard([p = Platform::install(std::unique_ptr<Platform>(platform))]() mutable {
            Platform::install(std::move(p));
        });
        platform->clock = kMoment;
        scriptSteps(*platform, steps, whole);
        std::optional<StartupCopyLatch> latch;
        if (when != "waiting") latch.emplace();
        std::unique_ptr<QLockFile> lock;
        QVERIFY(startUp(lock));
        forms().form<MainFrm>().show();
        LogFrm::showOverMain();
        if (when == "waiting") {
            QTRY_VERIFY_WITH_TIMEOUT(std::any_of(platform->messages.begin(), platform->messages.end(), isRestoreQuestion), 30000);
            QCOMPARE(session().CurrentStaffId, 0);
        } else {
            QVERIFY(latch->held.tryAcquire(1, 30000));
        }
        // The login and the first windows are not held by the copy.
        logIn(kAdminUser, kAdminPassword);
        QCOMPARE(session().CurrentStaffId, 1);
        if (when == "window") {
            SalesDriver sale;
            sale.open();
            sale.addLine(QStringLiteral("6200001"), QStringLiteral("1"));
            QCOMPARE(sale.lineCount(), 1);
            QVERIFY(startupCopyRunning());
            QVERIFY(platform->messages.isEmpty());
            latch->go.release();
        } else if (when == "write") {
            CustomersDriver customers;
            customers.open();
            QVERIFY(startupCopyRunning());
            customers.type("Nametxt", QStringLiteral("عميل جديد"));
            customers.press("SaveBut");
            QVERIFY(startupCopyRunning() || !session().DbConnection);
        }
        if (damaged) {
            QTRY_VERIFY_WITH_TIMEOUT(platform->answers.empty() && (!session().DbConnection || platform->texts().contains(kRestored)), 30000);
        } else {
            QVERIFY(waitForStartupCopy());
            QCoreApplication::processEvents();
        }
        QVERIFY(platform->answers.empty());
        const int asked = int(std::count_if(platform->messages.begin(), platform->messages.end(), isRestoreQuestion));
        QCOMPARE(asked, int(steps.count(u'y')) - int(steps.count(u'f')) + int(steps.count(u'n')));
        for (const ShownMessage& m : platform->messages) {
            // The copy's failure is the restore's offer, not an error box of its own; nobody is told
            // to free the disk.
            QVERIFY2(m.title != QStringLiteral("CompactDatabase Error"), qPrintable(m.text));
            QVERIFY2(!m.text.contains(QStringLiteral("أفرغ مساحة")), qPrintable(m.text));
        }
        if (!damaged) {
            QVERIFY(platform->messages.isEmpty());
            QCOMPARE(keptFiles(), QStringList());
            QVERIFY(forms().loaded<SellComputerFrm>());
            QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM Customers WHERE Name = 'sold before the crash'")).toInt(), 1);
            return;
        }
        // A window that held work no save could store was named before it closed.
        const auto unsaved = std::find_if(platform->messages.begin(), platform->messages.end(), [](const ShownMessage& m) {
            return m.text.contains(QStringLiteral("لا يمكن حفظه"));
        });
        QCOMPARE(unsaved != platform->messages.end(), when == "window");
        if (when == "window") QVERIFY2(isOurWords(unsaved->text), qPrintable(unsaved->text));
        if (when == "write") QVERIFY(platform->texts().contains(kDatabaseDamagedText));
        QVERIFY(!forms().loaded<SellComputerFrm>() && !forms().loaded<CustomersFrm>());
        // Nothing was written into the file once the damage was met: as it stood at the first word.
        QVERIFY(platform->seen);
        if (when == "waiting") {
            QCOMPARE(platform->file, before);
            QCOMPARE(platform->log, beforeLog);
        }
        const QString kept = QDir(helpFolder()).filePath(keptCopyName(ReplacedFile::Damaged, kMoment));
        if (steps == "n") {
            // The program ends with the file and its log as they stood.
            QCOMPARE(platform->exits, QList<int>{1});
            QVERIFY(!session().DbConnection);
            QCOMPARE(readFile(databasePath()), platform->file);
            QCOMPARE(readFile(databasePath() + "-wal"), platform->log);
            QCOMPARE(keptFiles(), QStringList());
            return;
        }
        // The dialog opens in the backup folder; the damaged file and its log are kept as they stood.
        QCOMPARE(platform->dialogs.size(), int(steps.count(u'f') + steps.count(u'c')));
        for (const FileDialogRequest& dialog : platform->dialogs) QCOMPARE(dialog.folder, backups.path());
        QStringList keptNames{QFileInfo(kept).fileName()};
        if (!platform->log.isEmpty()) keptNames << QFileInfo(kept).fileName() + "-wal";
        QCOMPARE(keptFiles(), keptNames);
        QCOMPARE(readFile(kept), platform->file);
        if (!platform->log.isEmpty()) QCOMPARE(readFile(kept + "-wal"), platform->log);
        QVERIFY(platform->texts().contains(kRestored));
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM Customers WHERE Name = ?"), {marker}).toInt(), 1);
        QCOMPARE(db().scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        QVERIFY(platform->exits.isEmpty());
        // The restored file may hold other users: after a restore while someone worked, the login
        // shows again, and the program works on the restored file.
        if (when != "waiting") {
            QVERIFY(forms().loaded<LogFrm>() && forms().loaded<LogFrm>()->isVisible());
            QCOMPARE(session().CurrentStaffId, 0);
            logIn(kAdminUser, kAdminPassword);
            QCOMPARE(session().CurrentStaffId, 1);
        }
        SalesDriver sale;
        sale.open();
        sale.addLine(QStringLiteral("6200001"), QStringLiteral("1"));
        QCOMPARE(sale.lineCount(), 1);
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM Products WHERE id = ?"), {product}).toInt(), 1);
    }

    // Once a statement met damage, no window opens on the damaged file while its restore waits: the
    // window asked for (by the menu, a shortcut, modal or not) is not shown; one whose own opening meets
    // the damage goes at once. The restore is offered as at any damage.
    void noWindowOpensOnceDamageIsMet_data() {
        QTest::addColumn<QString>("met");    // "before": a statement met it first; "by the window": its opening
        QTest::addColumn<QString>("entry");  // the menu entry or shortcut asked for
        QTest::addColumn<QString>("form");
        QTest::newRow("met before, the sales inquiry") << "before" << "M12" << "MainMenuFrm";
        QTest::newRow("met before, the customers window (modal)") << "before" << "shortcut:CustomersFrm" << "CustomersFrm";
        QTest::newRow("met before, the sales form") << "before" << "M11" << "SellComputerFrm";
        QTest::newRow("met by the sales inquiry's opening") << "by the window" << "M12" << "MainMenuFrm";
        QTest::newRow("met by the customers window's opening") << "by the window" << "shortcut:CustomersFrm" << "CustomersFrm";
        QTest::newRow("met by the customer statement's opening") << "by the window" << "MA17" << "CustMoveFrm";
    }
    void noWindowOpensOnceDamageIsMet() {
        QFETCH(QString, met);
        QFETCH(QString, entry);
        QFETCH(QString, form);
        TestFolder folder(true);
        const auto closeAtEnd = closedBeforeTheFolderGoes();
        const DamagedShop shop = fillCustomers(folder.key());
        session().DbConnection.reset();
        const qint64 at = shop.findPage(QStringLiteral("table root"), false);
        QVERIFY(at > 0);
        damagePage(at, QByteArray(kCipherPageSize, '\0'));
        ScopedTestPlatform platform;
        scriptSteps(*platform, QStringLiteral("n"), QString());
        StartupCopyLatch latch;
        std::unique_ptr<QLockFile> lock;
        QVERIFY(startUp(lock));
        MainFrm& main = forms().form<MainFrm>();
        main.show();
        LogFrm::showOverMain();
        QVERIFY(latch.held.tryAcquire(1, 30000));
        logIn(kAdminUser, kAdminPassword);
        QVERIFY(platform->messages.isEmpty());
        if (met == u"before") {
            QVERIFY_THROWS_EXCEPTION(DbError, db().scalar(QStringLiteral("SELECT max(length(Address)) FROM Customers")));
        }
        // Seen if it ever shows, even for a moment.
        bool shown = false;
        struct ShowWatch : QObject {
            QString name;
            bool* shown;
            bool eventFilter(QObject* o, QEvent* e) override {
                if (e->type() == QEvent::Show && o->objectName() == name) *shown = true;
                return false;
            }
        } watch;
        watch.name = form;
        watch.shown = &shown;
        qApp->installEventFilter(&watch);
        if (entry.startsWith(QLatin1String("shortcut:")))
            OpenShortcut(entry.mid(9));
        else
            main.runEntry(entry);
        qApp->removeEventFilter(&watch);
        // Met before: never shown. Met by what its showing reads: taken down at once, before the offer.
        if (met == u"before") QVERIFY2(!shown, qPrintable(form + " opened on the damaged file"));
        const auto stays = [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            for (QWidget* w : forms().openForms())
                if (w->objectName() == form) return true;
            return false;
        };
        QTRY_VERIFY2(!stays(), qPrintable(form + " stays open on the damaged file"));
        latch.go.release();
        // The restore is offered; declined, the program ends.
        QTRY_COMPARE_WITH_TIMEOUT(platform->exits, QList<int>{1}, 30000);
        QCOMPARE(int(std::count_if(platform->messages.begin(), platform->messages.end(), isRestoreQuestion)), 1);
    }

    // An older shop's file damaged further on is met before its upgrade writes anything: a table page
    // by the start's own copy, an index page by the read of every page after it. The restore is
    // offered; declined, the start ends with the file as it stood and says it is damaged, never that
    // the disk is full; taken, the older backup is brought up to this version and the start goes on.
    void damagedOlderShopIsOfferedTheRestore_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("steps");
        QTest::newRow("a table page zeroed, declined") << "table" << "n";
        QTest::newRow("an index's root zeroed, declined") << "index root" << "n";
        QTest::newRow("an index's root zeroed, restored") << "index root" << "yfy";
    }
    void damagedOlderShopIsOfferedTheRestore() {
        QFETCH(QString, page);
        QFETCH(QString, steps);
        TestFolder folder(true);
        const auto closeAtEnd = closedBeforeTheFolderGoes();
        const ChosenBackupFolder backups;
        // The shop as the program one version before this one left it.
        session().DbConnection.reset();
        QVERIFY(QFile::remove(databasePath()));
        writeOlderDatabase(databasePath(), folder.key(), kSchemaVersion - 1);
        session().DbConnection = Database::open(databasePath(), folder.key());
        const DamagedShop shop = fillCustomers(folder.key());
        writeMarkedBackup(backups.whole, marker, folder.key());
        session().DbConnection.reset();
        const qint64 at = shop.findPage(page, false);
        QVERIFY2(at > 0, qPrintable(page));
        damagePage(at, QByteArray(kCipherPageSize, '\0'));
        const QByteArray before = readFile(databasePath());

        ScopedTestPlatform platform;
        platform->clock = kMoment;
        scriptSteps(*platform, steps, backups.whole);
        std::unique_ptr<QLockFile> lock;
        QCOMPARE(startUp(lock), steps != "n");
        QVERIFY(platform->answers.empty());
        QCOMPARE(std::count_if(platform->messages.begin(), platform->messages.end(), isRestoreQuestion), 1);
        for (const ShownMessage& m : platform->messages) {
            QVERIFY2(!m.text.contains(QStringLiteral("أفرغ مساحة")) && !m.text.contains(QStringLiteral("لم تُحدَّث")), qPrintable(m.text));
            QVERIFY2(m.title != QStringLiteral("CompactDatabase Error"), qPrintable(m.text));
        }
        if (steps == "n") {
            QCOMPARE(platform->messages.size(), 1);
            QVERIFY2(platform->last().text.contains(QStringLiteral("تالف")), qPrintable(platform->last().text));
            QVERIFY(!session().DbConnection);
            QCOMPARE(readFile(databasePath()), before);
            QCOMPARE(keptFiles(), QStringList());
            return;
        }
        QCOMPARE(db().userVersion(), kSchemaVersion);
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM Customers WHERE Name = ?"), {marker}).toInt(), 1);
        QCOMPARE(keptFiles(), QStringList{keptCopyName(ReplacedFile::Damaged, kMoment)});
        QCOMPARE(readFile(QDir(helpFolder()).filePath(keptCopyName(ReplacedFile::Damaged, kMoment))), before);
        QVERIFY(waitForStartupCopy());
        QCoreApplication::processEvents();
        QCOMPARE(std::count_if(platform->messages.begin(), platform->messages.end(), isRestoreQuestion), 1);
    }

    // The kept file is never a start-up copy: the rotation of the copies leaves it, a second restore
    // in the same second keeps its own file beside it, and the damaged file's log is kept with it.
    void keptFileOutlivesLaterStarts() {
        TestFolder folder(true);
        const auto closeAtEnd = closedBeforeTheFolderGoes();
        QSettings(settingsPath(), QSettings::IniFormat).setValue(kStartupCopiesKeptKey, 1);
        const ChosenBackupFolder backups;
        const QString whole = backups.whole;
        writeMarkedBackup(whole, marker, folder.key());
        // A log of work not yet folded into the file, as a crash leaves it.
        db().exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
        db().exec(QStringLiteral("INSERT INTO Customers (Name) VALUES ('sold after the backup')"));
        const QByteArray log = readFile(databasePath() + "-wal");
        QVERIFY(!log.isEmpty());
        session().DbConnection.reset();
        {
            QFile wal(databasePath() + "-wal");
            QVERIFY(wal.open(QIODevice::WriteOnly));
            wal.write(log);
        }
        QStringList keptNames;
        QList<QByteArray> keptBytes;
        for (const QString& how : {QStringLiteral("overwritten"), QStringLiteral("foreign")}) {
            cancelStartupCopy();
            session().DbConnection.reset();
            keptBytes << damage(how);
            ScopedTestPlatform platform;
            answerTheRestore(platform, {MsgAnswer::Yes, MsgAnswer::Yes}, whole);
            std::unique_ptr<QLockFile> lock;
            QVERIFY(startUp(lock));
            QVERIFY(waitForStartupCopy());
            keptNames << keptCopyName(ReplacedFile::Damaged, kMoment) + (keptNames.isEmpty() ? QString() : QStringLiteral("-2"));
        }
        const QDir help(helpFolder());
        QCOMPARE(readFile(help.filePath(keptNames[0] + "-wal")), log);
        // The restored database does not read the damaged file's log.
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM Customers WHERE Name = 'sold after the backup'")).toInt(), 0);
        // Starts on an unchanged file leave the settings file as it is.
        const FileState settings{readFile(settingsPath()), QFileInfo(settingsPath()).lastModified()};
        for (int hour = 1; hour <= 3; ++hour) {
            cancelStartupCopy();
            session().DbConnection.reset();
            ScopedTestPlatform platform;
            platform->clock = kMoment.addSecs(3600 * hour);
            std::unique_ptr<QLockFile> lock;
            QVERIFY(startUp(lock));
            QVERIFY(waitForStartupCopy());
            QCOMPARE(platform->messages.size(), 0);
        }
        QVERIFY((FileState{readFile(settingsPath()), QFileInfo(settingsPath()).lastModified()} == settings));
        QCOMPARE(help.entryList({QStringLiteral("Backup*.htm")}, QDir::Files),
                 QStringList{startupCopyName(kMoment.addSecs(3 * 3600))});
        QCOMPARE(keptFiles(), (QStringList{keptNames[0], keptNames[1], keptNames[0] + "-wal"}));
        QCOMPARE(readFile(help.filePath(keptNames[0])), keptBytes[0]);
        QCOMPARE(readFile(help.filePath(keptNames[1])), keptBytes[1]);
    }

    // A restore killed after it kept the replaced file under its second name but before the backup
    // took the file's place replaced nothing: the next start takes that name away (it would change
    // with the live file), and leaves the kept files of finished restores.
    void restoreCutShortLeavesNoSecondName() {
        TestFolder folder(true);
        const auto closeAtEnd = closedBeforeTheFolderGoes();
        leaveLiveLog();
        const QDir help(helpFolder());
        const QString unfinished = help.filePath(keptCopyName(ReplacedFile::Healthy, kMoment));
        const QString unfinishedLog = help.filePath(keptCopyName(ReplacedFile::Damaged, kMoment)) + "-wal";
        const QString finished = help.filePath(keptCopyName(ReplacedFile::Damaged, kMoment.addDays(-1)));
        QCOMPARE(::link(QFile::encodeName(databasePath()).constData(), QFile::encodeName(unfinished).constData()), 0);
        QCOMPARE(::link(QFile::encodeName(databasePath() + "-wal").constData(), QFile::encodeName(unfinishedLog).constData()), 0);
        QVERIFY(QFile::copy(databasePath(), finished));
        ScopedTestPlatform platform;
        platform->clock = kMoment;
        std::unique_ptr<QLockFile> lock;
        QVERIFY(startUp(lock));
        QVERIFY(platform->messages.isEmpty());
        QCOMPARE(keptFiles(), QStringList{QFileInfo(finished).fileName()});
        QVERIFY(!QFileInfo::exists(unfinished));
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM Customers WHERE Name = 'sold before the crash'")).toInt(), 1);
    }

    // A restore at start killed after the damaged file's log went to the kept name and before the
    // backup took the file's place: the next start gives the log back to its file, so the restore
    // it offers again keeps the two together under one name, and the grid lists them as one copy.
    void restoreKilledBeforeItsSwapKeepsTheLog() {
        TestFolder folder(true);
        const auto closeAtEnd = closedBeforeTheFolderGoes();
        const ChosenBackupFolder backups;
        const QString whole = backups.whole;
        writeMarkedBackup(whole, marker, folder.key());
        leaveLiveLog();
        const QByteArray damagedBytes = damage(QStringLiteral("overwritten"));
        const QByteArray log = readFile(databasePath() + "-wal");
        // Where the kill left the restore: the file under its kept name too, its log only there.
        const QDir help(helpFolder());
        const QString earlier = help.filePath(keptCopyName(ReplacedFile::Damaged, kMoment.addSecs(-60)));
        QCOMPARE(::link(QFile::encodeName(databasePath()).constData(), QFile::encodeName(earlier).constData()), 0);
        QVERIFY(QFile::rename(databasePath() + "-wal", earlier + "-wal"));
        QVERIFY(QFile::remove(databasePath() + "-shm"));

        ScopedTestPlatform platform;
        answerTheRestore(platform, {MsgAnswer::Yes, MsgAnswer::Yes}, whole);
        std::unique_ptr<QLockFile> lock;
        QVERIFY(startUp(lock));
        QVERIFY(platform->answers.empty());
        const QString kept = keptCopyName(ReplacedFile::Damaged, kMoment);
        QCOMPARE(keptFiles(), (QStringList{kept, kept + "-wal"}));
        QCOMPARE(readFile(help.filePath(kept)), damagedBytes);
        QCOMPARE(readFile(help.filePath(kept + "-wal")), log);
        const QList<BackupFileEntry> listed = listKeptCopies();
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed[0].name, kept);
        QCOMPARE(listed[0].size, qint64(damagedBytes.size() + log.size()));
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM Customers WHERE Name = ?"), {marker}).toInt(), 1);
    }

    // Where the file cannot take a second name (another disk here, as a FAT stick or a share would
    // refuse it) it is copied whole: the same bytes under the name, or, on a disk without room for
    // them, the disk's error and nothing under the name, no part of it beside.
    void keptByCopyWhereNoSecondName_data() {
        QTest::addColumn<qint64>("diskBytes");
        QTest::addColumn<int>("error");
        QTest::newRow("room for the copy") << qint64(64 << 20) << 0;
        QTest::newRow("no room for it") << qint64(1 << 20) << ENOSPC;
    }
    void keptByCopyWhereNoSecondName() {
        QFETCH(qint64, diskBytes);
        QFETCH(int, error);
        TestFolder folder(false);
        const QString source = folder.file("damaged.htm");
        {
            QFile file(source);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(noise(2 << 20));
        }
        QVERIFY(QDir().mkpath(folder.file("disk")));
        SmallDisk disk(folder.file("disk"), diskBytes);
        if (!disk.ok()) QSKIP(qPrintable(disk.why()));
        const QString target = folder.file("disk/ORVA.htm.damaged-241106153045");
        QCOMPARE(keepUnderSecondName(source, target), error);
        QCOMPARE(QDir(folder.file("disk")).entryList(QDir::Files | QDir::Hidden), error ? QStringList() : QStringList{QFileInfo(target).fileName()});
        if (!error) QCOMPARE(readFile(target), readFile(source));
    }

    // A disk that fills up while the backup is copied or checked refuses the restore before
    // anything is replaced: the damaged file stays, no part of a kept file stands, and the owner is
    // told that the disk is full (not that the backup is none). Keeping the damaged file takes no
    // room: it keeps its bytes under its second name.
    void noRoomRefusesTheRestore_data() {
        QTest::addColumn<int>("roomPages");  // free pages beyond the backup's size
        QTest::addColumn<bool>("restored");
        QTest::newRow("no room for the backup") << -8 << false;
        QTest::newRow("room for the backup alone") << 1 << false;
        QTest::newRow("room for the backup and its check, none for a copy of the damaged file") << 32 << true;
    }
    void noRoomRefusesTheRestore() {
        QFETCH(int, roomPages);
        QFETCH(bool, restored);
        TestFolder folder(true);
        const auto closeAtEnd = closedBeforeTheFolderGoes();
        const ChosenBackupFolder backups;
        const QString whole = backups.whole;
        writeMarkedBackup(whole, marker, folder.key());
        session().DbConnection.reset();
        // The program folder on a file system of its own.
        QVERIFY(QDir().mkpath(folder.file("disk/help")));
        SmallDisk disk(folder.file("disk"), 16 << 20);
        if (!disk.ok()) QSKIP(qPrintable(disk.why()));
        QVERIFY(QDir().mkpath(folder.file("disk/help")));
        for (const QString& name : QDir(folder.file("help")).entryList(QDir::Files))
            QVERIFY(QFile::copy(folder.file("help/" + name), folder.file("disk/help/" + name)));
        setProgramFolder(folder.file("disk"));
        const QByteArray before = damage(QStringLiteral("overwritten"));
        QVERIFY2(before.size() > 64 * kCipherPageSize, qPrintable(QString::number(before.size())));
        // The room left once the disk is full.
        const QString ballast = folder.file("disk/ballast");
        {
            QFile room(ballast);
            QVERIFY(room.open(QIODevice::WriteOnly));
            QVERIFY(room.write(QByteArray(int(QFileInfo(whole).size()) + roomPages * kCipherPageSize, '\0')) > 0);
        }
        QVERIFY(disk.fill());
        QVERIFY(QFile::remove(ballast));

        ScopedTestPlatform platform;
        answerTheRestore(platform, {MsgAnswer::Yes, MsgAnswer::Yes, MsgAnswer::No}, whole);
        std::unique_ptr<QLockFile> lock;
        QCOMPARE(startUp(lock), restored);
        if (restored) {
            cancelStartupCopy();
            QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM Customers WHERE Name = ?"), {marker}).toInt(), 1);
            QCOMPARE(readFile(QDir(helpFolder()).filePath(keptCopyName(ReplacedFile::Damaged, kMoment))), before);
            QVERIFY(platform->texts().contains(kRestored));
            session().DbConnection.reset();  // before the disk goes
            return;
        }
        QCOMPARE(readFile(databasePath()), before);
        QCOMPARE(QDir(helpFolder()).entryList({QFileInfo(databasePath()).fileName() + "*"}, QDir::Files), QStringList{"ORVA.htm"});
        QVERIFY(!platform->texts().contains(kRestored));
        const auto full = std::find_if(platform->messages.begin(), platform->messages.end(), [](const ShownMessage& m) {
            return m.icon == MsgIcon::Critical && m.text.contains(QStringLiteral("ممتلئ"));
        });
        QVERIFY(full != platform->messages.end());
        QVERIFY2(isOurWords(full->text, {helpFolder()}), qPrintable(full->text));
    }

    // A file the key does not open is told as under another key only where the recorded salt of the
    // database proves it: pages sealed with the key under that salt prove a damaged start instead.
    // With no salt recorded the text says both and offers the restore. Whatever is told, the start
    // that goes no further leaves every file of the help folder as it was, a live log among them.
    void unopenedFileIsToldRight_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("recorded");  // the settings file records the database's salt
        QTest::addColumn<bool>("liveLog");   // a -wal and -shm beside, as a crash leaves them
        QTest::addColumn<QString>("told");   // "damage", "another key" or "both"
        const QStringList damages{"salt zeroed", "salt", "512", "page", "page zeroed", "flipped", "cut", "foreign", "overwritten"};
        const QStringList unprovable{"salt zeroed", "salt", "512", "page"};
        for (const QString& how : damages) {
            QTest::addRow("%s, salt recorded", qPrintable(how)) << how << true << false << "damage";
            QTest::addRow("%s, no salt recorded", qPrintable(how)) << how << false << false
                                                                   << (unprovable.contains(how) ? "both" : "damage");
        }
        QTest::newRow("a database without encryption") << "plain" << true << false << "damage";
        // A recorded salt that is not the file's proves nothing: a file of this key with a damaged
        // salt looks the same.
        QTest::newRow("settings file of another installation") << "settings" << true << false << "both";
        QTest::newRow("settings file of an older installation") << "settings" << false << false << "both";
        QTest::newRow("another key in the environment") << "environment" << true << false << "another key";
        QTest::newRow("another key in the environment, no salt recorded") << "environment" << false << false << "both";
        QTest::newRow("a database of another shop") << "other shop" << true << false << "both";
        QTest::newRow("a backup put back by hand, salt overwritten") << "by hand salt" << true << false << "both";
        QTest::newRow("a backup put back by hand, salt zeroed") << "by hand salt zeroed" << true << false << "both";
        QTest::newRow("a backup put back by hand, first page overwritten") << "by hand page" << true << false << "both";
        QTest::newRow("a backup put back by hand, under another key") << "by hand environment" << true << false << "both";
        QTest::newRow("a backup put back by hand, then opened once, salt overwritten") << "by hand opened salt" << true << false
                                                                                        << "damage";
        QTest::newRow("another key in the environment, live log") << "environment" << true << true << "another key";
        QTest::newRow("settings file of another installation, live log") << "settings" << true << true << "both";
        QTest::newRow("first page overwritten, live log") << "page" << true << true << "damage";
        QTest::newRow("salt overwritten, no salt recorded, live log") << "salt" << false << true << "both";
    }
    void unopenedFileIsToldRight() {
        QFETCH(QString, how);
        QFETCH(bool, recorded);
        QFETCH(bool, liveLog);
        QFETCH(QString, told);
        TestFolder folder(true);
        QTemporaryDir backups;
        setBackupFolder(backups.path());
        writeMarkedBackup(backups.filePath(QStringLiteral("DATA240101000000.htm")), marker, folder.key());
        QCOMPARE(recordedSalt(), fileSalt());
        if (liveLog) leaveLiveLog();
        std::optional<ScopedEnv> environmentKey;
        if (how == "other shop") {
            const QString other = folder.file("other.htm");
            db().exportCopy(other, kOtherRawKey);
            session().DbConnection.reset();
            QVERIFY(QFile::remove(databasePath()));
            QVERIFY(QFile::rename(other, databasePath()));
        } else if (how == "plain") {
            session().DbConnection.reset();
            QVERIFY(QFile::remove(databasePath()));
            Database::createPlain(databasePath())->exec(QStringLiteral("CREATE TABLE Setup (id INTEGER)"));
        } else {
            session().DbConnection.reset();
            if (how == "settings") {
                // Another installation's settings: its key and its database's salt.
                QSettings settings(settingsPath(), QSettings::IniFormat);
                settings.setValue(QStringLiteral("Database/Key"), kOtherRawKey);
                settings.setValue(QStringLiteral("Database/Salt"), QString::fromLatin1(noise(16).toHex()));
            } else if (how.startsWith(QStringLiteral("by hand "))) {
                // The backup copied over the database outside the program: the salt recorded is the
                // replaced file's, unless a start has opened the backup since.
                QVERIFY(QFile::remove(databasePath()));
                QVERIFY(QFile::copy(backups.filePath(QStringLiteral("DATA240101000000.htm")), databasePath()));
                QVERIFY(recordedSalt() != fileSalt());
                QString rest = how.mid(8);
                if (rest.startsWith(QStringLiteral("opened "))) {
                    rest = rest.mid(7);
                    ScopedTestPlatform quiet;
                    std::unique_ptr<QLockFile> lock;
                    QVERIFY(startUp(lock));
                    cancelStartupCopy();
                    session().DbConnection.reset();
                    QCOMPARE(recordedSalt(), fileSalt());
                }
                if (rest == "environment") environmentKey.emplace(kDatabaseKeyVariable, "another shop's key");
                else damage(rest);
            } else if (how == "environment") {
                environmentKey.emplace(kDatabaseKeyVariable, "another shop's key");
            } else {
                damage(how);
            }
        }
        if (!recorded) QSettings(settingsPath(), QSettings::IniFormat).remove(QStringLiteral("Database/Salt"));
        QCOMPARE(QFileInfo::exists(databasePath() + "-wal") && QFileInfo::exists(databasePath() + "-shm"), liveLog);
        const FolderState before = helpFiles();

        ScopedTestPlatform platform;
        platform->clock = kMoment;
        platform->defaultAnswer = MsgAnswer::No;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("file is encrypted or is not a database")));
        std::unique_ptr<QLockFile> lock;
        QVERIFY(!startUp(lock));
        lock.reset();
        QVERIFY(!session().DbConnection);
        QVERIFY(!startupCopyRunning());
        QCOMPARE(changedFiles(before, helpFiles()), QStringList());
        QVERIFY(platform->dialogs.isEmpty());
        QCOMPARE(platform->messages.size(), 1);
        const ShownMessage shown = platform->last();
        const QString variable = QString::fromLatin1(kDatabaseKeyVariable);
        QVERIFY2(isOurWords(shown.text, {settingsPath(), variable, QStringLiteral("Key="), QStringLiteral("[Database]")}),
                 qPrintable(shown.text));
        // The file that holds a key is never to be replaced: where the key stands is said instead.
        QVERIFY2(!shown.text.contains(QStringLiteral("ضع مكانه ملف")) && !shown.text.contains(QStringLiteral("أعد تثبيت")),
                 qPrintable(shown.text));
        if (told == "damage") {
            QVERIFY2(isRestoreQuestion(shown) && !shown.text.contains(kAnotherKey), qPrintable(shown.text));
            return;
        }
        // Where the key came from is named.
        QVERIFY2(shown.text.contains(isolated(how.endsWith(QStringLiteral("environment")) ? variable : settingsPath())),
                 qPrintable(shown.text));
        if (told == "both") {
            QVERIFY2(isRestoreQuestion(shown) && saysBoth(shown), qPrintable(shown.text));
            return;
        }
        QCOMPARE(shown.icon, MsgIcon::Critical);
        QCOMPARE(shown.buttons, MsgButtons::Ok);
        QVERIFY2(shown.text.contains(kAnotherKey) && shown.text.contains(isolated(settingsPath())), qPrintable(shown.text));
        QVERIFY2(!saysBoth(shown) && !shown.text.contains(QStringLiteral("تالف،")), qPrintable(shown.text));
    }

    // A start that refuses the database for its version writes nothing either: the file, its log
    // and the log's index stay byte for byte, with their times.
    void refusedVersionLeavesTheFiles_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("journal");  // "delete", "wal", or "live log": a -wal and -shm beside
        QTest::newRow("no tables of the program (version 0), rollback journal") << 0 << "delete";
        QTest::newRow("version 0, write-ahead log") << 0 << "wal";
        QTest::newRow("a newer program's, rollback journal") << kSchemaVersion + 1 << "delete";
        QTest::newRow("version 0, live log") << 0 << "live log";
        QTest::newRow("a newer program's, live log") << kSchemaVersion + 1 << "live log";
    }
    void refusedVersionLeavesTheFiles() {
        QFETCH(int, version);
        QFETCH(QString, journal);
        TestFolder folder(true);
        db().setUserVersion(version);
        if (journal == "delete") db().execScript(QStringLiteral("PRAGMA journal_mode = DELETE"));
        if (journal == "live log") leaveLiveLog();
        session().DbConnection.reset();
        const FolderState before = helpFiles();
        ScopedTestPlatform platform;
        std::unique_ptr<QLockFile> lock;
        QVERIFY(!startUp(lock));
        lock.reset();
        QVERIFY(!session().DbConnection);
        QCOMPARE(platform->texts(), QStringList{schemaRefusalText(version)});
        QCOMPARE(changedFiles(before, helpFiles()), QStringList());
    }
};

QTEST_MAIN(TestRestoreAtStart)
#include "test_restore_at_start.moc"
