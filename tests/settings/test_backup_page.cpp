// The backup page worked as a shop owner works it: the folder picked and listed, a backup made and
// proved, restored after later sales (the database it replaces kept beside it), deleted; hostile
// files refused without touching the live database; the program's own files never restored over or
// deleted.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLockFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "FailingDisks.h"
#include "SetupFrmFixture.h"
#include "TestFolder.h"
#include "TestPlatform.h"
#include "OlderSchema.h"
#include "Tools.h"
#include "database/FailureTexts.h"
#include "core/Installer.h"
#include "core/ProgramFolder.h"
#include "core/Startup.h"
#include "core/UserSettings.h"
#include "mainwindow/MainFrm.h"
#include "mainwindow/ShortcutsFrm.h"
#include "settings/PathFrm.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

const QDateTime kMoment(QDate(2024, 11, 6), QTime(14, 30, 5));
const QString kRestart = QStringLiteral("Please re-execute this program - من فضلك أعد تشغيل البرنامج");
const QString kNotABackup = QStringLiteral("هذا الملف من ملفات البرنامج وليس نسخة احتياطية، اختر نسخة احتياطية");
const QString kOverwrite = QStringLiteral("This operation will overwrite all existing data");
const QString kRestored = QStringLiteral("The restore data completed successfully");

QByteArray digest(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}
qint64 customers(Database& d) { return d.scalar(QStringLiteral("SELECT count(*) FROM Customers")).toLongLong(); }
void addCustomers(int n) {
    for (int i = 0; i < n; ++i) db().exec(QStringLiteral("INSERT INTO Customers (Name) VALUES (?)"), {QStringLiteral("زبون %1").arg(i)});
}
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
// The files a restore left beside the database under a name of its own (the side copy among them).
QStringList keptBeside() {
    return QDir(helpFolder()).entryList({QFileInfo(databasePath()).fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden,
                                        QDir::Name);
}
QString keptAt(const QDateTime& moment) { return QDir(helpFolder()).filePath(keptCopyName(ReplacedFile::Healthy, moment)); }
QString folderSetting() { return GetSetting(QStringLiteral("ORVA"), QStringLiteral("software"), QStringLiteral("FilePath"), QStringLiteral("missing")); }

}  // namespace

class TestBackupPage : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    TestPlatform* tp = nullptr;
    std::unique_ptr<QTemporaryDir> backups;
    MainFrm* main = nullptr;
    SetupDriver ui;

    QTableWidget* grid() const { return ui.w<QTableWidget>("FG"); }
    QString backupFolder() const { return backups->path() + u'/'; }
    QStringList names() const {
        QStringList list;
        for (int r = 0; r < grid()->rowCount(); ++r)
            if (grid()->item(r, 0)) list << grid()->item(r, 0)->text();
        return list;
    }
    void openPage(const QString& path) {
        SaveSetting(QStringLiteral("ORVA"), QStringLiteral("software"), QStringLiteral("FilePath"), path);
        ui.open();
        ui.press("ownerButton1");
        QCOMPARE(ui.pageName(), QStringLiteral("BackupFrame"));
    }
    // A click on the grid row that lists `name`.
    void choose(const QString& name) {
        const QList<QTableWidgetItem*> found = grid()->findItems(name, Qt::MatchExactly);
        QVERIFY2(!found.isEmpty(), qPrintable(name));
        const QRect cell = grid()->visualItemRect(found.first());
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(grid()->currentRow(), found.first()->row());
    }
    QString backupNow() {
        tp->answers = {MsgAnswer::Yes};
        ui.press("SaveBut");
        return backupFolder() + QStringLiteral("DATA241106143005.htm");
    }

private slots:
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        tp->clock = kMoment;
        backups = std::make_unique<QTemporaryDir>();
        QSettings(QStringLiteral("ORVA"), QStringLiteral("Tirvex")).clear();
        session().CurrentStaffId = settingsMember(QStringLiteral("1"));
        main = &forms().form<MainFrm>();
    }
    void cleanup() {
        ui.close();
        main = nullptr;
        platform.reset();
        backups.reset();
        folder.reset();
    }

    // Made from the window as a child of the main window, beside the launcher panel: the backup
    // leaves the settings window active and on top, the keyboard where it was, so the owner goes
    // on there without a click on its title.
    void backupKeepsTheWindowInFront() {
        main->showMaximized();
        QVERIFY(QTest::qWaitForWindowActive(main));
        SaveSetting(QStringLiteral("ORVA"), QStringLiteral("software"), QStringLiteral("FilePath"), backups->path());
        forms().show<ShortcutsFrm>(ShowMode::Child);
        forms().show<SetupFrm>(ShowMode::Child);
        ui.form = forms().loaded<SetupFrm>();
        ui.press("ownerButton1");
        QMdiArea* area = forms().mdiArea();
        auto* sub = qobject_cast<QMdiSubWindow*>(ui.form->parentWidget());
        QVERIFY(sub);
        QCOMPARE(area->activeSubWindow(), sub);
        auto* button = ui.w<QWidget>("SaveBut");
        QVERIFY(QFileInfo::exists(backupNow()));
        QCOMPARE(area->activeSubWindow(), sub);
        QCOMPARE(area->subWindowList(QMdiArea::StackingOrder).last(), sub);
        QVERIFY(ui.form->isEnabled());
        // The button just pressed holds the keyboard again.
        QCOMPARE(QApplication::focusWidget(), button);
    }

    // The page lists the folder's "*.htm" files oldest first by their time, whatever their names
    // say; an empty folder shows the empty grid; a removed folder is reported and left stored.
    void listing() {
        const QDateTime base = QDateTime::currentDateTime().addDays(-3);
        const QStringList byAge = {"DATA250101000000.htm", "DATA200101000000.htm", "zz.htm"};
        for (int i = 0; i < byAge.size(); ++i) {
            const QString path = backupFolder() + byAge[i];
            writeFile(path, QByteArray(100 + i, 'x'));
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(base.addSecs(3600 * i), QFileDevice::FileModificationTime));
        }
        writeFile(backupFolder() + QStringLiteral("notes.txt"), "x");
        openPage(backupFolder());
        QCOMPARE(ui.text("Pathtxt"), backupFolder());
        QCOMPARE(names(), byAge);
        QCOMPARE(grid()->item(1, 2)->text(), QStringLiteral("101 bytes"));
        QVERIFY(grid()->item(0, 1)->text().contains(base.toString(QStringLiteral("mm"))));
        QVERIFY(grid()->isEnabled());
        QVERIFY(!ui.w<QWidget>("ownerButton3")->isEnabled());
        choose(byAge[1]);
        QVERIFY(ui.w<QWidget>("ownerButton3")->isEnabled());
        QVERIFY(ui.w<QWidget>("ownerButton4")->isEnabled());
        ui.close();

        QTemporaryDir empty;
        openPage(empty.path() + u'/');
        QCOMPARE(names(), QStringList{});
        QVERIFY(!grid()->isEnabled());
        ui.close();

        const QString removed = backupFolder() + QStringLiteral("gone/");
        openPage(removed);
        QCOMPARE(tp->messages.size(), 1);
        QVERIFY(tp->last().text.startsWith(QStringLiteral("Error: ")));
        QCOMPARE(tp->last().icon, MsgIcon::None);
        QCOMPARE(ui.text("Pathtxt"), QString());
        QVERIFY(!grid()->isEnabled());
        QCOMPARE(folderSetting(), removed);
    }

    // A backup at 14:30:05 on 6 November 2024 is named by that moment, opens with the key, holds
    // the same rows and is listed; the timers come back as they were, the reorder check included.
    void backupWritesWholeCopy_data() {
        QTest::addColumn<bool>("reorderBefore");
        QTest::newRow("reorder check off") << false;
        QTest::newRow("reorder check on") << true;
    }
    void backupWritesWholeCopy() {
        QFETCH(bool, reorderBefore);
        addCustomers(5);
        const qint64 customersBefore = customers(db());
        main->Timer2.start();
        reorderBefore ? main->Timer3.start() : main->Timer3.stop();
        openPage(backupFolder());
        const QString copy = backupNow();
        QCOMPARE(tp->texts(), (QStringList{QStringLiteral("This operation will take a few minutes"),
                                           QStringLiteral("Backup data completed successfully")}));
        QCOMPARE(tp->last().title, QStringLiteral("Backup data"));
        auto opened = Database::open(copy, folder->key());
        QCOMPARE(opened->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        QCOMPARE(customers(*opened), customers(db()));
        QCOMPARE(customers(*opened), customersBefore);
        QCOMPARE(opened->userVersion(), kSchemaVersion);
        QCOMPARE(names(), QStringList{QStringLiteral("DATA241106143005.htm")});
        QCOMPARE(grid()->item(0, 2)->text(), QString::number(QFileInfo(copy).size()) + QStringLiteral(" bytes"));
        QVERIFY(main->Timer2.isActive());
        QCOMPARE(main->Timer3.isActive(), reorderBefore);
        QVERIFY(QDir(backupFolder()).entryList({QStringLiteral("*.partial")}, QDir::Files).isEmpty());
        // The live database is still open and writable.
        addCustomers(1);
        QCOMPARE(customers(db()), customersBefore + 1);
    }

    // No to the question writes nothing; a folder that cannot be written is reported, no copy
    // stands there and the live data stays; the database's own folder draws the warning.
    void backupRefusedOrFailing() {
        addCustomers(2);
        const qint64 rows = customers(db());
        main->Timer2.start();
        openPage(backupFolder());
        tp->answers = {MsgAnswer::No};
        ui.press("SaveBut");
        QCOMPARE(tp->texts().last(), QStringLiteral("Backup data operation stoped"));
        QCOMPARE(tp->last().title, QStringLiteral("Backup data stoped"));
        QVERIFY(QDir(backupFolder()).isEmpty());

        tp->clear();
        QVERIFY(QDir(backups->path()).removeRecursively());
        backupNow();
        QCOMPARE(tp->messages.size(), 2);
        QCOMPARE(tp->last().icon, MsgIcon::Critical);
        QVERIFY(main->Timer2.isActive());
        QCOMPARE(customers(db()), rows);
        ui.close();

        tp->clear();
        openPage(QString());
        backupNow();
        QCOMPARE(tp->texts().last(), QStringLiteral("اختر مجلد النسخ الاحتياطية أولاً بالزر \"...\""));
        QVERIFY(QDir().entryList({QStringLiteral("DATA*")}).isEmpty());
        ui.close();

        tp->clear();
        openPage(helpFolder() + u'/');
        tp->answers = {MsgAnswer::Yes};
        ui.press("SaveBut");
        QCOMPARE(tp->texts().size(), 3);
        QCOMPARE(tp->texts().at(1), QStringLiteral("Backup data completed successfully"));
        QVERIFY(tp->texts().last().startsWith(QStringLiteral("من فضلك لديك مشكلة حرجة!")));
        QVERIFY(names().contains(QStringLiteral("ORVA.htm")));
    }

    // Restored after three more customers, the backup's rows are what the reopened connection
    // finds; the database it replaced is kept in help/ under its own name, as its one whole file
    // holding the later customers, also when their log was not yet folded into it, and the owner is
    // told where; the restart message ends the program.
    void restoreBringsBackTheCopy_data() {
        QTest::addColumn<bool>("logFolded");
        QTest::newRow("the later sales in the file") << true;
        QTest::newRow("the later sales still in the log") << false;
    }
    void restoreBringsBackTheCopy() {
        QFETCH(bool, logFolded);
        addCustomers(4);
        const qint64 backedUp = customers(db());
        openPage(backupFolder());
        const QString copy = backupNow();
        db().exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
        addCustomers(3);
        if (logFolded) db().scalar(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        QCOMPARE(QFileInfo(databasePath() + QStringLiteral("-wal")).size() > 0, !logFolded);
        const QByteArray replaced = readFile(databasePath());
        tp->clear();
        choose(QFileInfo(copy).fileName());
        tp->answers = {MsgAnswer::Yes};
        ui.press("ownerButton3");
        const QString kept = keptAt(kMoment);
        QCOMPARE(QFileInfo(kept).fileName(), QStringLiteral("ORVA.htm.replaced-241106143005"));
        QCOMPARE(tp->texts().size(), 4);
        QCOMPARE(tp->texts().at(0), kOverwrite);
        QCOMPARE(tp->texts().at(1), kRestored);
        const ShownMessage where = tp->messages.at(2);
        QVERIFY2(where.text.contains(isolated(kept)), qPrintable(where.text));
        QVERIFY2(isOurWords(where.text, {kept}), qPrintable(where.text));
        QCOMPARE(where.icon, MsgIcon::Information);
        QCOMPARE(tp->texts().at(3), kRestart);
        QCOMPARE(tp->last().title, QStringLiteral("Tirvana - Registered"));
        QCOMPARE(tp->exits, QList<int>{0});
        QCOMPARE(customers(db()), backedUp);
        QCOMPARE(keptBeside(), QStringList{QFileInfo(kept).fileName()});
        if (logFolded) QCOMPARE(readFile(kept), replaced);
        {
            auto before = Database::open(kept, folder->key());
            QCOMPARE(before->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
            QCOMPARE(customers(*before), backedUp + 3);
        }
        QCOMPARE(keptBeside(), QStringList{QFileInfo(kept).fileName()});
        session().DbConnection.reset();
        auto reopened = Database::open(databasePath(), folder->key());
        QCOMPARE(customers(*reopened), backedUp);
        QCOMPARE(reopened->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    }

    // The kept file is none of the start-up copies: a later start keeps its newest two copies
    // whatever else stands in help/, and the kept file stays as it was. The owner's copies of the
    // settings file stay too, though the restore recorded a new salt in the file.
    void keptFileOutlivesTheStartUpCopies() {
        QSettings(settingsPath(), QSettings::IniFormat).setValue(kStartupCopiesKeptKey, 2);
        const QDateTime earlier = kMoment.addDays(-2);
        for (int day = 0; day < 2; ++day) db().exportCopy(QDir(helpFolder()).filePath(startupCopyName(earlier.addDays(day))), folder->key());
        const QByteArray settingsBefore = readFile(settingsPath());
        const QStringList ownersCopies{settingsPath() + QStringLiteral(".Backup"), settingsPath() + QStringLiteral(".qKvTzE"),
                                       settingsPath() + QStringLiteral(".old")};
        for (const QString& path : ownersCopies) writeFile(path, settingsBefore);
        openPage(backupFolder());
        const QString copy = backupNow();
        addCustomers(2);
        choose(QFileInfo(copy).fileName());
        tp->answers = {MsgAnswer::Yes};
        ui.press("ownerButton3");
        QCOMPARE(tp->exits, QList<int>{0});
        const QByteArray kept = readFile(keptAt(kMoment));
        QVERIFY(!kept.isEmpty());
        QVERIFY(readFile(settingsPath()) != settingsBefore);
        ui.close();
        const auto closeAtEnd = qScopeGuard([] { cancelStartupCopy(); });
        tp->clock = kMoment.addSecs(3600);
        session().DbConnection.reset();
        std::unique_ptr<QLockFile> lock;
        QVERIFY(startUp(lock));
        QVERIFY(waitForStartupCopy());
        QCOMPARE(QDir(helpFolder()).entryList({QStringLiteral("Backup*")}, QDir::Files, QDir::Name),
                 (QStringList{startupCopyName(earlier.addDays(1)), startupCopyName(kMoment.addSecs(3600))}));
        QCOMPARE(keptBeside(), QStringList{QFileInfo(keptAt(kMoment)).fileName()});
        QCOMPARE(readFile(keptAt(kMoment)), kept);
        for (const QString& path : ownersCopies) QCOMPARE(readFile(path), settingsBefore);
    }

    // The database the restore replaces is kept under a second name, which takes no room: with
    // room left for the backup and its check alone, the restore goes through, the kept file holds
    // the rows sold after the backup and the database the backup's.
    void keptFileNeedsNoRoom() {
        addCustomers(3);
        openPage(backupFolder());
        const QString copy = backupNow();
        ui.close();
        addCustomers(2);
        const qint64 rows = customers(db());
        session().DbConnection.reset();
        // The program folder on a file system of its own.
        QVERIFY(QDir().mkpath(folder->file("disk")));
        SmallDisk disk(folder->file("disk"), 16 << 20);
        if (!disk.ok()) QSKIP(qPrintable(disk.why()));
        // The connection goes before the disk does, and the test's own folder is the program's again.
        const auto backOnTheTestFolder = qScopeGuard([&] {
            session().DbConnection.reset();
            setProgramFolder(folder->path());
            session().DbConnection = Database::open(databasePath(), folder->key());
        });
        QVERIFY(QDir().mkpath(folder->file("disk/help")));
        for (const QString& name : QDir(folder->file("help")).entryList(QDir::Files))
            QVERIFY(QFile::copy(folder->file("help/" + name), folder->file("disk/help/" + name)));
        setProgramFolder(folder->file("disk"));
        session().DbConnection = Database::open(databasePath(), folder->key());
        db().scalar(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        const QByteArray before = readFile(databasePath());
        QVERIFY2(before.size() > 64 * kCipherPageSize, qPrintable(QString::number(before.size())));
        // Room for the backup and its check alone.
        const QString ballast = folder->file("disk/ballast");
        {
            QFile room(ballast);
            QVERIFY(room.open(QIODevice::WriteOnly));
            QVERIFY(room.write(QByteArray(int(QFileInfo(copy).size()) + 32 * kCipherPageSize, '\0')) > 0);
        }
        QVERIFY(disk.fill());
        QVERIFY(QFile::remove(ballast));

        openPage(backupFolder());
        choose(QFileInfo(copy).fileName());
        tp->clear();
        tp->answers = {MsgAnswer::Yes};
        ui.press("ownerButton3");
        QCOMPARE(tp->texts().value(1), kRestored);
        QCOMPARE(tp->exits, QList<int>{0});
        QCOMPARE(customers(db()), rows - 2);
        QCOMPARE(keptBeside(), QStringList{QFileInfo(keptAt(kMoment)).fileName()});
        QCOMPARE(readFile(keptAt(kMoment)), before);
        QCOMPARE(customers(*Database::open(keptAt(kMoment), folder->key())), rows);
    }

    // The database files restores kept in help/ stand in the grid beside the backups, by their
    // time, with their date and size (a kept log counted with its file, never listed alone), whatever
    // folder is chosen or none; one is removed as a backup is, its log with it.
    void keptCopiesAreListedAndRemoved() {
        const QDateTime base = QDateTime::currentDateTime().addDays(-3);
        const QDir help(helpFolder());
        const auto place = [&](const QString& path, int size, int hour) {
            writeFile(path, QByteArray(size, 'k'));
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(base.addSecs(3600 * hour), QFileDevice::FileModificationTime));
        };
        const QString replaced = QStringLiteral("ORVA.htm.replaced-241103120000");
        const QString damaged = QStringLiteral("ORVA.htm.damaged-241104120000");
        const QString second = QStringLiteral("ORVA.htm.damaged-241104120000-2");
        place(backupFolder() + QStringLiteral("DATA241102120000.htm"), 100, 0);
        place(help.filePath(replaced), 300, 1);
        place(backupFolder() + QStringLiteral("DATA241103130000.htm"), 110, 2);
        place(help.filePath(damaged), 200, 3);
        place(help.filePath(damaged + QStringLiteral("-wal")), 50, 3);
        place(help.filePath(second), 210, 4);
        // A keep cut short is no kept file, nor is a log without its file.
        place(help.filePath(QStringLiteral("ORVA.htm.replaced-241105120000.partial")), 10, 5);
        place(help.filePath(QStringLiteral("ORVA.htm.damaged-241101120000-wal")), 40, 5);
        const QStringList all{QStringLiteral("DATA241102120000.htm"), replaced, QStringLiteral("DATA241103130000.htm"), damaged, second};
        openPage(backupFolder());
        QCOMPARE(names(), all);
        QCOMPARE(grid()->item(3, 2)->text(), QStringLiteral("250 bytes"));
        QCOMPARE(grid()->item(1, 2)->text(), QStringLiteral("300 bytes"));
        QVERIFY(grid()->item(1, 1)->text().contains(base.addSecs(3600).toString(QStringLiteral("mm"))));
        ui.close();
        openPage(QString());
        QCOMPARE(names(), (QStringList{replaced, damaged, second}));
        QVERIFY(grid()->isEnabled());
        choose(damaged);
        tp->answers = {MsgAnswer::Yes, MsgAnswer::Yes};
        ui.press("ownerButton4");
        QCOMPARE(tp->texts(), (QStringList{QStringLiteral("You want to delete the backup file"),
                                           QStringLiteral("Do you are sure that you want to delete the backup file ?")}));
        QVERIFY(!help.exists(damaged));
        QVERIFY(!help.exists(damaged + QStringLiteral("-wal")));
        QVERIFY(help.exists(second));
        QCOMPARE(names(), (QStringList{replaced, second}));
        // Declined, nothing goes.
        choose(second);
        tp->answers = {MsgAnswer::No};
        ui.press("ownerButton4");
        QVERIFY(help.exists(second));
        QVERIFY(QFileInfo::exists(databasePath()));
        // Without the settings right the page, and its list, does not open.
        ui.close();
        session().CurrentStaffId = settingsMember(QStringLiteral("0"));
        tp->clear();
        ui.open();
        ui.press("ownerButton1");
        QCOMPARE(tp->texts(), QStringList{QStringLiteral("عفواً ليس لديك صلاحية")});
        QVERIFY(!names().contains(second));
    }

    // A backup of an older version is brought up to this one before it takes the database's
    // place, with its rows; one whose upgrade fails is refused, naming the step.
    void olderBackupIsUpgraded_data() {
        QTest::addColumn<bool>("stepFails");
        QTest::newRow("upgraded") << false;
        QTest::newRow("its step fails") << true;
    }
    void olderBackupIsUpgraded() {
        QFETCH(bool, stepFails);
        const QString old = backupFolder() + QStringLiteral("DATA230101000000.htm");
        writeVersionOneDatabase(old, folder->key(), databasePath());
        {
            auto d = Database::open(old, folder->key());
            d->exec(QStringLiteral("INSERT INTO Customers (Name) VALUES ('زبون قديم')"));
            d->exec(QStringLiteral("INSERT INTO QSell_Computer (InvNo) VALUES ('7')"));
            if (stepFails) d->execScript(QStringLiteral("CREATE TABLE QSell_Computer_new (id INTEGER)"));
        }
        addCustomers(2);
        db().scalar(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        const QByteArray before = digest(databasePath());
        openPage(backupFolder());
        choose(QFileInfo(old).fileName());
        tp->clear();
        tp->answers = {MsgAnswer::Yes};
        ui.press("ownerButton3");
        if (stepFails) {
            QCOMPARE(tp->messages.size(), 2);
            QCOMPARE(tp->last().icon, MsgIcon::Critical);
            QVERIFY2(tp->last().text.contains(QStringLiteral("خطوة التحديث 2")), qPrintable(tp->last().text));
            QCOMPARE(digest(databasePath()), before);
            QCOMPARE(Database::open(old, folder->key())->userVersion(), 1);
            return;
        }
        QCOMPARE(tp->texts().at(1), QStringLiteral("The restore data completed successfully"));
        QCOMPARE(db().userVersion(), kSchemaVersion);
        // The backup's customer is there; those added since are gone.
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM Customers WHERE Name = 'زبون قديم'")).toInt(), 1);
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM Customers WHERE Name LIKE 'زبون _'")).toInt(), 0);
        QCOMPARE(db().scalar(QStringLiteral("SELECT coalesce(Payed, 'unset') FROM QSell_Computer WHERE InvNo = '7'")).toString(),
                 QStringLiteral("unset"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'ix_Comp_in_Due'")).toInt(), 1);
        // The chosen file itself is not changed: it stays a backup of its own version.
        QCOMPARE(Database::open(old, folder->key())->userVersion(), 1);
    }

    // A file that is no whole backup of this program is refused: the live file is byte for byte
    // as it was and its connection answers.
    void hostileFilesRefused_data() {
        QTest::addColumn<QString>("kind");
        for (const char* k : {"empty", "truncated", "plain", "foreign key", "newer version", "noise"}) QTest::newRow(k) << QString(k);
    }
    void hostileFilesRefused() {
        QFETCH(QString, kind);
        addCustomers(3);
        const qint64 rows = customers(db());
        const QString bad = backupFolder() + QStringLiteral("DATA240101000000.htm");
        const QString good = backupFolder() + QStringLiteral("good.htm");
        db().exportCopy(good, folder->key());
        if (kind == QLatin1String("empty")) {
            writeFile(bad, {});
        } else if (kind == QLatin1String("truncated")) {
            QFile f(good);
            QVERIFY(f.open(QIODevice::ReadOnly));
            writeFile(bad, f.read(f.size() / 2));
        } else if (kind == QLatin1String("plain")) {
            auto plain = Database::createPlain(bad);
            plain->exec(QStringLiteral("CREATE TABLE Setup (id INTEGER)"));
        } else if (kind == QLatin1String("foreign key")) {
            QVERIFY(QFile::copy(good, bad));
            auto d = Database::open(bad, folder->key());
            d->execScript(QStringLiteral("PRAGMA foreign_keys = OFF; CREATE TABLE Extra (c INTEGER REFERENCES Customers(id)); "
                                         "INSERT INTO Extra VALUES (999)"));
        } else if (kind == QLatin1String("newer version")) {
            QVERIFY(QFile::copy(good, bad));
            auto d = Database::open(bad, folder->key());
            d->setUserVersion(kSchemaVersion + 1);
        } else {
            writeFile(bad, QByteArray(8192, '\x5a'));
        }
        QVERIFY(!QFileInfo::exists(bad + QStringLiteral("-wal")) || QFile::remove(bad + QStringLiteral("-wal")));
        db().scalar(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        const QByteArray before = digest(databasePath());
        openPage(backupFolder());
        choose(QFileInfo(bad).fileName());
        tp->answers = {MsgAnswer::Yes};
        ui.press("ownerButton3");
        QCOMPARE(tp->messages.size(), 2);
        QCOMPARE(tp->last().icon, MsgIcon::Critical);
        QVERIFY(tp->exits.isEmpty());
        QCOMPARE(digest(databasePath()), before);
        QCOMPARE(customers(db()), rows);
        QVERIFY(!QFileInfo::exists(databasePath() + QStringLiteral(".restore")));
    }

    // The live database, the work file and the transfer template are never restored over nor
    // deleted, even listed from the help folder.
    void programFilesRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("button");
        for (const char* n : {"ORVA.htm", "Temp.htm", "DATA.htm"})
            for (const char* b : {"ownerButton3", "ownerButton4"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(n, b))) << QString(n) << QString(b);
    }
    void programFilesRefused() {
        QFETCH(QString, name);
        QFETCH(QString, button);
        const QString path = helpFolder() + u'/' + name;
        if (!QFileInfo::exists(path)) writeFile(path, "x");
        const QByteArray before = digest(path);
        openPage(helpFolder() + u'/');
        choose(name);
        tp->defaultAnswer = MsgAnswer::Yes;
        ui.press(button.toLatin1().constData());
        QCOMPARE(tp->texts(), QStringList{kNotABackup});
        QCOMPARE(digest(path), before);
        QVERIFY(tp->exits.isEmpty());
        QVERIFY(db().scalar(QStringLiteral("SELECT count(*) FROM Setup")).isValid());
    }

    // Two Yes answers delete the file and relist; a No at either question keeps it.
    void deletion_data() {
        QTest::addColumn<QList<MsgAnswer>>("answers");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("yes, yes") << QList<MsgAnswer>{MsgAnswer::Yes, MsgAnswer::Yes} << true;
        QTest::newRow("no") << QList<MsgAnswer>{MsgAnswer::No} << false;
        QTest::newRow("yes, no") << QList<MsgAnswer>{MsgAnswer::Yes, MsgAnswer::No} << false;
    }
    void deletion() {
        QFETCH(QList<MsgAnswer>, answers);
        QFETCH(bool, deleted);
        writeFile(backupFolder() + QStringLiteral("DATA240101000000.htm"), "a");
        writeFile(backupFolder() + QStringLiteral("DATA240102000000.htm"), "b");
        openPage(backupFolder());
        choose(QStringLiteral("DATA240101000000.htm"));
        tp->answers = {answers.begin(), answers.end()};
        ui.press("ownerButton4");
        QCOMPARE(QFileInfo::exists(backupFolder() + QStringLiteral("DATA240101000000.htm")), !deleted);
        if (deleted) {
            QCOMPARE(tp->messages.size(), 2);  // the two questions
            QCOMPARE(names(), QStringList{QStringLiteral("DATA240102000000.htm")});
            QVERIFY(!ui.w<QWidget>("ownerButton3")->isEnabled());
            QVERIFY(!ui.w<QWidget>("ownerButton4")->isEnabled());
        } else {
            QCOMPARE(tp->texts().last(), QStringLiteral("The delete operation stoped"));
            QCOMPARE(names().size(), 2);
        }
        QVERIFY(QFileInfo::exists(backupFolder() + QStringLiteral("DATA240102000000.htm")));
    }

    // With the help folder chosen, the start-up copies are listed beside the program's files and
    // are deleted like any backup.
    void startupCopiesInHelpFolder() {
        const QString name = startupCopyName(kMoment);
        db().exportCopy(helpFolder() + u'/' + name, folder->key());
        openPage(helpFolder() + u'/');
        QVERIFY(names().contains(name));
        QVERIFY(names().contains(QStringLiteral("ORVA.htm")));
        choose(name);
        tp->answers = {MsgAnswer::Yes, MsgAnswer::Yes};
        ui.press("ownerButton4");
        QVERIFY(!QFileInfo::exists(helpFolder() + u'/' + name));
        QVERIFY(!names().contains(name));
        QVERIFY(QFileInfo::exists(databasePath()));
    }

    void restoreNeedsAChoiceAndAYes() {
        writeFile(backupFolder() + QStringLiteral("DATA240101000000.htm"), "a");
        openPage(backupFolder());
        QVERIFY(!ui.w<QWidget>("ownerButton3")->isEnabled());
        const QByteArray before = digest(databasePath());
        choose(QStringLiteral("DATA240101000000.htm"));
        tp->answers = {MsgAnswer::No};
        ui.press("ownerButton3");
        QCOMPARE(tp->texts().last(), QStringLiteral("The operation stoped"));
        QCOMPARE(digest(databasePath()), before);
    }

    // The picker opens on the stored folder, writes the chosen one ended by "/", which the page
    // lists and stores at once; a missing folder is made one level deep on Yes.
    void folderPicker() {
        QVERIFY(QDir(backups->path()).mkdir(QStringLiteral("old")));
        writeFile(backupFolder() + QStringLiteral("old/DATA240101000000.htm"), "a");
        openPage(QString());
        QCOMPARE(names(), QStringList{});
        const QString target = backupFolder() + QStringLiteral("old");
        const QString created = backupFolder() + QStringLiteral("new");
        const QString deep = backupFolder() + QStringLiteral("a/b");
        int step = 0;
        QStringList seenText;
        // Works each picker as it shows: the first types an existing folder, the second a new
        // one refused, the third the same accepted, the fourth one two levels down.
        auto work = [&] {
            auto* picker = forms().loaded<PathFrm>();
            if (!picker || !picker->isVisible()) return false;
            auto* text = picker->findChild<QLineEdit*>(QStringLiteral("Text1"));
            seenText << text->text();
            text->clear();
            switch (step++) {
            case 0: QTest::keyClicks(text, target); tp->answers = {}; break;
            case 1: QTest::keyClicks(text, created); tp->answers = {MsgAnswer::No}; break;
            case 2: QTest::keyClicks(text, deep); tp->answers = {MsgAnswer::Yes}; break;
            case 3: QTest::keyClicks(text, created); tp->answers = {MsgAnswer::Yes}; break;
            }
            QTest::keyClick(text, Qt::Key_Return);
            if (forms().loaded<PathFrm>()) QTest::mouseClick(picker->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
            return true;
        };
        // Looks for the shown picker now and then while its modal loop runs.
        QTimer watcher;
        watcher.setInterval(10);
        connect(&watcher, &QTimer::timeout, this, [&] {
            if (work()) watcher.stop();
        });
        for (int round = 0; round < 4; ++round) {
            watcher.start();
            ui.press("ownerButton5");
            QCOMPARE(step, round + 1);
            QVERIFY(!forms().loaded<PathFrm>());
            if (round == 0) {
                QCOMPARE(ui.text("Pathtxt"), target + u'/');
                QCOMPARE(folderSetting(), target + u'/');
                QCOMPARE(names(), QStringList{QStringLiteral("DATA240101000000.htm")});
            }
        }
        QCOMPARE(seenText.value(0), QDir::homePath());
        QCOMPARE(seenText.value(1), target);
        QCOMPARE(seenText.value(3), target);
        QCOMPARE(tp->texts().count(QStringLiteral("The specified directory does not exist. Create it?")), 3);
        QVERIFY(tp->texts().filter(QStringLiteral("Error: ")).size() == 1);
        QVERIFY(!QFileInfo::exists(deep));
        QVERIFY(!QFileInfo::exists(backupFolder() + QStringLiteral("a")));
        QVERIFY(QFileInfo(created).isDir());
        QCOMPARE(ui.text("Pathtxt"), created + u'/');
        QCOMPARE(folderSetting(), created + u'/');
        QCOMPARE(names(), QStringList{});
    }
};

QTEST_MAIN(TestBackupPage)
#include "test_backup_page.moc"
