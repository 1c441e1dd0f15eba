#include "core/Startup.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <malloc.h>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "database/DatabaseDamage.h"
#include "core/DatabaseKeyCheck.h"
#include "database/DurableFiles.h"
#include "database/FailureTexts.h"
#include "core/Forms.h"
#include "core/Installer.h"
#include "core/Platform.h"
#include "core/ProgramFolder.h"
#include "core/ProgressWindow.h"
#include "database/SchemaUpgrade.h"
#include "core/Session.h"
#include "core/SettingsFile.h"


namespace tirvex {

Q_LOGGING_CATEGORY(lcStartup, "tirvex.startup")

namespace {

// The one start-up copy of the run and the thread that writes it.
struct CopyWorker {
    std::mutex mutex;
    std::thread thread;
    std::atomic<bool> running{false};
    std::atomic<bool> cancelled{false};
    std::atomic<bool> written{false};  // the last copy stands whole under its name
    std::atomic<bool> damaged{false};  // the last copy or its read of every page found damage
    std::function<void(const std::atomic<bool>&)> probe;
    QString failure;  // shown on the GUI thread, once

    void join() {
        if (thread.joinable()) thread.join();
    }
    // A program that ends some other way still never leaves the thread behind.
    ~CopyWorker() {
        cancelled = true;
        join();
    }
};

std::function<RestoreAtStart()>& startupRestore() {
    static std::function<RestoreAtStart()> restore;
    return restore;
}

const QString kRestoreAtStartQuestion =
    QStringLiteral("ملف قاعدة البيانات تالف أو ليس من ملفات البرنامج، ولا يعمل البرنامج بدونه. "
                   "هل تريد استرجاع نسخة احتياطية سليمة الآن ؟");

// The engine found no database of ours in the file (told as damage, whatever step found it): only
// a backup can stand in its place.
bool isDamage(const DbError& e) { return e.message() == kDatabaseDamagedText; }

CopyWorker& copyWorker() {
    static CopyWorker worker;
    return worker;
}

void showCopyFailure(const QString& text) {
    Platform::instance().message(text, QStringLiteral("CompactDatabase Error"), MsgIcon::Critical);
}

QString copyFailureText(const DbError& e) { return QStringLiteral("%1: %2").arg(e.code()).arg(e.message()); }

// Runs on the GUI thread.
void deliverCopyFailure() {
    CopyWorker& worker = copyWorker();
    QString text;
    {
        std::lock_guard guard(worker.mutex);
        std::swap(text, worker.failure);
    }
    if (!text.isEmpty()) showCopyFailure(text);
}

// Damage met on the run's file, by any thread, and not yet offered its restore.
std::atomic<bool> damageNoticed{false};
// Set while the run works on a file not found damaged: the start and a restore judge damage
// themselves, and what they meet is not noticed again.
std::atomic<bool> watchingTheRun{false};

void deliverDamageVerdict();

// Any thread: the restore is offered on the GUI thread, once.
void noticeDamage() {
    if (!watchingTheRun || damageNoticed.exchange(true)) return;
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &deliverDamageVerdict, Qt::QueuedConnection);
}

// The run goes on with a file not found damaged; what a statement meets on it from now on is noticed.
void watchTheRun() {
    damageNoticed = false;
    watchingTheRun = true;
}

// A start-up copy's name: its moment, then its number in that second (none for the first).
const QRegularExpression& startupCopyPattern() {
    static const QRegularExpression pattern(QStringLiteral("^Backup([0-9]{12})(?:-([1-9][0-9]*))?\\.htm$"));
    return pattern;
}

// Where a start-up copy's name falls among the others: its moment, then its number in that second.
std::pair<QString, int> copyOrder(const QString& name) {
    const QRegularExpressionMatch m = startupCopyPattern().match(name);
    return {m.captured(1), m.captured(2).isEmpty() ? 1 : m.captured(2).toInt()};
}

// Run once the new copy stands whole: keeps it and the newest others (by the moment in their names,
// then their number in that second), `kept` in all. The new copy is kept even when the clock was set back.
void removeOlderCopies(const QString& newCopy, int kept) {
    const QFileInfo fresh(newCopy);
    QDir folder = fresh.dir();
    QStringList others;
    for (const QString& name : folder.entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::NoSort))
        if (isStartupCopyName(name) && name != fresh.fileName()) others << name;
    std::sort(others.begin(), others.end(), [](const QString& a, const QString& b) { return copyOrder(a) > copyOrder(b); });
    for (qsizetype i = kept - 1; i < others.size(); ++i)
        if (!folder.remove(others[i])) qCWarning(lcStartup) << "an old start-up copy cannot be removed:" << others[i];
}

// Runs on the worker thread: its own connection, nothing shared but the result.
void writeCopy(const QString& source, const QString& target, const QString& key, int kept,
               const std::function<void(const std::atomic<bool>&)>& probe) {
    CopyWorker& worker = copyWorker();
    // The person logging in comes first.
    setpriority(PRIO_PROCESS, id_t(gettid()), 10);
    QString failure;
    bool damaged = false;
    const std::function<bool()> keepGoing = [&] {
        if (probe) probe(worker.cancelled);
        return !worker.cancelled.load();
    };
    const auto judge = [&](const DbError& e, const char* step) {
        if (worker.cancelled) return;
        qCWarning(lcStartup) << step << e.detail();
        if (isDamage(e)) damaged = true;
        else if (!worker.written && failure.isEmpty()) failure = copyFailureText(e);
    };
    try {
        auto connection = Database::open(source, key);
        // Every page is read once: a large page cache would only hold memory.
        connection->limitCache(4096);
        try {
            connection->exportCopy(target, key, keepGoing);
            worker.written = true;
            removeOlderCopies(target, kept);
        } catch (const DbError& e) {
            judge(e, "the start-up copy failed:");
        }
        // The copy reads the tables and builds their indexes anew: a damaged page of an index shows
        // only to a read of every page, beside the work as the copy is.
        if (!damaged && !worker.cancelled) {
            const QString problems = pageProblems(*connection, keepGoing);
            if (!problems.isEmpty()) {
                qCWarning(lcStartup).noquote() << "a read of every page found the database damaged:" << problems;
                damaged = true;
            }
        }
    } catch (const DbError& e) {
        judge(e, "the start-up copy's read of the database failed:");
    }
    {
        std::lock_guard guard(worker.mutex);
        worker.failure = failure;
    }
    worker.damaged = damaged;
    worker.running = false;
    // Damage is the restore's offer, not a failure of the copy's own.
    if (damaged) {
        noticeDamage();
    } else if (!failure.isEmpty()) {
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, &deliverCopyFailure, Qt::QueuedConnection);
    }
}

// An older database is upgraded only once its start-up copy stands whole, so a failed step leaves
// the copy and the database as they were. Both run beside the window that shows how far they are.
enum class UpgradeAtStart { Done, Failed, Damaged };
UpgradeAtStart upgradeAfterCopy(Database& connection) {
    StartupCompactCopy();
    const QString text = QStringLiteral("جارٍ تحديث قاعدة البيانات من الإصدار %1 إلى الإصدار %2، لا تغلق البرنامج")
                             .arg(connection.userVersion())
                             .arg(kSchemaVersion);
    bool copied = false;
    runWithProgressWindow(text, [&](const ProgressReport& report) {
        copyWorker().join();
        copied = copyWorker().written;
        // Nothing is written into a file the copy or its read found damaged.
        if (!copied || copyWorker().damaged) return;
        report(10);
        upgradeSchema(connection, schemaSteps(), [&](int done, int total) { report(10 + 90 * done / total); });
    });
    if (copyWorker().damaged.exchange(false)) return UpgradeAtStart::Damaged;
    deliverCopyFailure();
    if (!copied) {
        // The copy's own failure has said why, in our words.
        Platform::instance().message(
            QStringLiteral("لم تُحدَّث قاعدة البيانات لأن نسخة بدء التشغيل لم تُكتب لما ذكرته الرسالة السابقة، "
                           "عالج ذلك ثم افتح البرنامج مرة أخرى"),
            kDefaultTitle, MsgIcon::Critical);
        return UpgradeAtStart::Failed;
    }
    return UpgradeAtStart::Done;
}

// Where the key the start tried came from.
QString keySource() {
    if (!qEnvironmentVariableIsEmpty(kDatabaseKeyVariable))
        return QStringLiteral("المفتاح الذي في متغير البيئة %1").arg(isolated(QLatin1String(kDatabaseKeyVariable)));
    return QStringLiteral("مفتاح قاعدة البيانات في ملف الإعدادات %1").arg(isolated(settingsPath()));
}

// The file may be a database damaged at its start or one under another key, and nothing recorded
// tells which: both are said, and the restore is offered (the file is kept as it is).
QString damagedOrAnotherKeyText(bool restoreOffered) {
    const QString text = QStringLiteral("لا يفتح %1 ملف قاعدة البيانات: إما أن أول الملف تالف، وإما أنه مشفر بمفتاح آخر "
                                        "(ملف إعدادات من تثبيت آخر أو مفتاح تغيّر)، ولا يستطيع البرنامج أن يميّز بينهما. ")
                             .arg(keySource());
    if (!restoreOffered)
        return text + QStringLiteral("إن كان المفتاح قد تغيّر فضع مكانه مفتاح هذه القاعدة، وإلا فاسترجع نسخة احتياطية سليمة، "
                                     "ثم افتح البرنامج مرة أخرى");
    return text + QStringLiteral("إن كان المفتاح قد تغيّر فاختر لا وضع مكانه مفتاح هذه القاعدة ثم افتح البرنامج مرة أخرى. "
                                 "هل تريد استرجاع نسخة احتياطية سليمة الآن ؟ يُحفظ الملف الحالي كما هو بجانبها");
}

// The key does not open a whole database: told by where the key came from.
QString wrongKeyText() {
    if (!qEnvironmentVariableIsEmpty(kDatabaseKeyVariable))
        return QStringLiteral("ملف قاعدة البيانات مشفر بمفتاح آخر: المفتاح الذي في متغير البيئة %1 لا يفتحه، والملف ليس تالفاً. "
                              "احذف المتغير ليُقرأ مفتاح ملف الإعدادات %2 أو ضع فيه مفتاح هذه القاعدة، ثم افتح البرنامج مرة أخرى")
            .arg(isolated(QLatin1String(kDatabaseKeyVariable)), isolated(settingsPath()));
    return QStringLiteral("ملف قاعدة البيانات مشفر بمفتاح آخر: مفتاح قاعدة البيانات في ملف الإعدادات %1 لا يفتحه، والملف ليس تالفاً "
                          "(ملف إعدادات من تثبيت آخر أو مفتاح تغيّر). اكتب مفتاح هذه القاعدة %2 في هذا الملف واحتفظ "
                          "بالمفتاح الذي تستبدله، ثم افتح البرنامج مرة أخرى، ولا تسترجع نسخة احتياطية فوقها")
        .arg(isolated(settingsPath()), settingsKeyPlace());
}

// The kept name for this moment that neither the file nor its log stands under yet.
QString freeKeptCopyPath(const QDir& help, ReplacedFile kind) {
    const QString base = help.filePath(keptCopyName(kind, Platform::instance().now()));
    for (int n = 1;; ++n) {
        const QString path = n == 1 ? base : QStringLiteral("%1-%2").arg(base).arg(n);
        if (!QFileInfo::exists(path) && !QFileInfo::exists(path + QStringLiteral("-wal"))) return path;
    }
}

QString keptCopyMark(ReplacedFile kind) {
    return kind == ReplacedFile::Damaged ? QStringLiteral(".damaged-") : QStringLiteral(".replaced-");
}

// A restore cut short between keeping the replaced file under its second name and renaming the
// backup over it replaced nothing: that name is still the live file's, which would change under it
// and could be opened beside it under another log. It goes; a log the restore had moved to the kept
// name goes back to its file, so the two stand together again. This instance holds the folder's lock.
void dropUnfinishedKeeps() {
    QDir help(helpFolder());
    const auto identity = [](const QString& path, struct stat& info) {
        return ::stat(QFile::encodeName(path).constData(), &info) == 0;
    };
    const QString liveLogPath = databasePath() + QStringLiteral("-wal");
    struct stat live {}, liveLog {};
    const bool haveLive = identity(databasePath(), live);
    bool haveLog = identity(liveLogPath, liveLog);
    const auto same = [](const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; };
    const QString database = QFileInfo(databasePath()).fileName();
    for (const ReplacedFile kind : {ReplacedFile::Damaged, ReplacedFile::Healthy})
        for (const QString& name : help.entryList({database + keptCopyMark(kind) + u'*'}, QDir::Files | QDir::Hidden)) {
            // A copy below cut short by a kill.
            if (name.endsWith(QLatin1String(".copy")) || name.endsWith(QLatin1String(".copy.partial"))) {
                help.remove(name);
                continue;
            }
            struct stat info {};
            if (!isKeptCopyName(name) || !identity(help.filePath(name), info) || !haveLive || !same(info, live)) continue;
            const QString log = help.filePath(name) + QStringLiteral("-wal");
            struct stat logInfo {};
            if (identity(log, logInfo)) {
                if (haveLog && same(logInfo, liveLog)) {
                    help.remove(log);
                } else if (!haveLog || liveLog.st_size == 0) {
                    qCInfo(lcStartup) << "a restore cut short left the database's log as" << log << "; it goes back to its file";
                    if (::rename(QFile::encodeName(log).constData(), QFile::encodeName(liveLogPath).constData()) == 0) {
                        haveLog = identity(liveLogPath, liveLog);
                        syncPath(help.path(), O_RDONLY | O_DIRECTORY);
                    } else {
                        qCWarning(lcStartup) << "the log cannot go back to its file:" << strerror(errno) << "- the kept name stays a copy";
                    }
                }
                // The log stays under the kept name: the file is kept beside it as a copy of its own.
                if (QFileInfo::exists(log)) {
                    const QString copy = help.filePath(name) + QStringLiteral(".copy");
                    QFile::remove(copy);
                    if (copyFileWhole(databasePath(), copy) == 0 &&
                        ::rename(QFile::encodeName(copy).constData(), QFile::encodeName(help.filePath(name)).constData()) == 0)
                        continue;
                    QFile::remove(copy);
                    // Nothing of the log is lost: the next start tries again.
                    qCWarning(lcStartup) << "the kept file" << name << "cannot be made a copy of its own beside its log yet";
                    continue;
                }
            }
            qCInfo(lcStartup) << "a restore cut short left" << name << "as a second name of the database; it goes";
            help.remove(name);
        }
    // A kept log that is still a second name of the live log would change with it.
    if (haveLog)
        for (const QString& name : help.entryList({database + QStringLiteral(".*-wal")}, QDir::Files | QDir::Hidden)) {
            struct stat info {};
            if (isKeptCopyName(name.chopped(4)) && identity(help.filePath(name), info) && same(info, liveLog)) help.remove(name);
        }
}

}  // namespace

// The start-up copies of the help folder, by name alone: the backup window's copies ("DATA" + the
// moment), the files a restore kept, the transfer template and every other file are never among them.
bool isStartupCopyName(const QString& name) { return startupCopyPattern().match(name).hasMatch(); }

QString keptCopyName(ReplacedFile kind, const QDateTime& moment) {
    return QFileInfo(databasePath()).fileName() + keptCopyMark(kind) + moment.toString(QStringLiteral("yyMMddHHmmss"));
}

bool isKeptCopyName(const QString& name) {
    const QString database = QRegularExpression::escape(QFileInfo(databasePath()).fileName());
    const QRegularExpression pattern(QStringLiteral("^%1\\.(damaged|replaced)-[0-9]{12}(-[0-9]+)?$").arg(database));
    return pattern.match(name).hasMatch();
}

QString keepReplacedDatabase(ReplacedFile kind) {
    QDir help(helpFolder());
    // What a keep cut short by a kill left, of either kind; this instance holds the folder's lock.
    const QString database = QFileInfo(databasePath()).fileName();
    for (const ReplacedFile k : {ReplacedFile::Damaged, ReplacedFile::Healthy})
        for (const QString& name : help.entryList({database + keptCopyMark(k) + QStringLiteral("*.partial")}, QDir::Files | QDir::Hidden))
            help.remove(name);
    const QString kept = freeKeptCopyPath(help, kind);
    const QString log = databasePath() + QStringLiteral("-wal");
    const auto keep = [&](const QString& source, const QString& target) {
        if (const int error = keepUnderSecondName(source, target)) {
            qCWarning(lcStartup) << "the replaced database cannot be kept as" << target << "-" << strerror(error);
            throw std::runtime_error(folderFailureText(error, help.path()).toStdString());
        }
    };
    keep(databasePath(), kept);
    if (QFileInfo(log).size() > 0) keep(log, kept + QStringLiteral("-wal"));
    return kept;
}

std::unique_ptr<QLockFile> acquireSingleInstance(QString* error) {
    // The lock sits beside the database, so every start on this folder sees it; a crashed
    // run's stale lock is taken over.
    const QString help = helpFolder();
    if (!QFileInfo(help).isDir()) {
        if (error) *error = folderFailureText(ENOENT, help);
        return nullptr;
    }
    auto lock = std::make_unique<QLockFile>(QDir(help).filePath(QStringLiteral("tirvex.lock")));
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) return lock;
    if (lock->error() == QLockFile::LockFailedError) return nullptr;
    // The lock file says only that it failed; a write of our own there tells a full disk from a
    // folder the program may not write in.
    const int cause = folderWriteError(help);
    qCWarning(lcStartup) << "the lock file cannot be made in" << help << "- lock error" << int(lock->error())
                         << "- writing there:" << (cause ? strerror(cause) : "works now");
    if (error) *error = folderFailureText(cause, help);
    return nullptr;
}

void disableCoreDumps() {
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

void keepFreedMemory() {
    // A fixed threshold, the dynamic one's ceiling: blocks below it come from the heap, which is
    // trimmed only beyond the second.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
}

int startupCopiesKept() {
    const QString text = installationSetting(kStartupCopiesKeptKey).trimmed();
    if (text.isEmpty()) return kStartupCopiesKeptDefault;
    bool ok = false;
    const int kept = text.toInt(&ok);
    if (ok && kept >= 1) return kept;
    qCWarning(lcStartup) << "the setting" << kStartupCopiesKeptKey << "is not a whole number of 1 or more:" << text
                         << "- the newest" << kStartupCopiesKeptDefault << "start-up copies are kept";
    return kStartupCopiesKeptDefault;
}

QString startupCopyName(const QDateTime& moment) {
    return QStringLiteral("Backup") + moment.toString(QStringLiteral("yyMMddHHmmss")) + QStringLiteral(".htm");
}

namespace {

// The start-up copy's name in `folder` for a moment: startupCopyName(moment), or, where a copy of
// that second stands already, the same name with "-2", "-3", … before ".htm".
QString freeStartupCopyPath(const QString& folder, const QDateTime& moment) {
    const QDir dir(folder);
    const QString first = startupCopyName(moment);
    QString path = dir.filePath(first);
    // A copy of the same second (two starts, or a restore's start after the first) is kept beside.
    for (int number = 2; QFileInfo::exists(path); ++number)
        path = dir.filePath(first.chopped(4) + QStringLiteral("-%1.htm").arg(number));
    return path;
}

}  // namespace

void StartupCompactCopy() {
    waitForStartupCopy();  // one copy at a time
    QString error;
    const auto key = databaseKey(&error);
    if (!key) {
        qCWarning(lcStartup) << "no start-up copy: no database key";
        showCopyFailure(copyFailureText(DbError(error)));
        return;
    }
    // A copy cut short by a kill leaves only its partial file; this instance holds the folder's lock.
    QDir help(helpFolder());
    for (const QString& name : help.entryList({QStringLiteral("Backup*.htm.partial")}, QDir::Files)) help.remove(name);

    CopyWorker& worker = copyWorker();
    const QString target = freeStartupCopyPath(help.path(), Platform::instance().now());
    std::function<void(const std::atomic<bool>&)> probe;
    {
        std::lock_guard guard(worker.mutex);
        worker.failure.clear();
        probe = worker.probe;
    }
    worker.cancelled = false;
    worker.written = false;
    worker.running = true;
    worker.thread = std::thread(writeCopy, databasePath(), target, *key, startupCopiesKept(), probe);
}

bool startupCopyRunning() { return copyWorker().running; }

bool waitForStartupCopy() {
    copyWorker().join();
    deliverCopyFailure();
    return copyWorker().written;
}

void cancelStartupCopy() {
    CopyWorker& worker = copyWorker();
    worker.cancelled = true;
    worker.join();
    std::lock_guard guard(worker.mutex);
    worker.failure.clear();
}

void setStartupCopyProbe(std::function<void(const std::atomic<bool>& cancelled)> probe) {
    CopyWorker& worker = copyWorker();
    std::lock_guard guard(worker.mutex);
    worker.probe = std::move(probe);
}

void setStartupRestore(std::function<RestoreAtStart()> restore) { startupRestore() = std::move(restore); }

namespace {

std::function<void()>& afterRestoreDuringRun() {
    static std::function<void()> afterRestore;
    return afterRestore;
}

std::function<bool(QWidget*)>& unsavedWorkTest() {
    static std::function<bool(QWidget*)> test;
    return test;
}

}  // namespace

void setAfterRestoreDuringRun(std::function<void()> afterRestore) { afterRestoreDuringRun() = std::move(afterRestore); }

void setUnsavedWorkTest(std::function<bool(QWidget*)> test) { unsavedWorkTest() = std::move(test); }

static std::function<void()>& startedSteps() {
    static std::function<void()> step;
    return step;
}

void setAfterStartUp(std::function<void()> step) { startedSteps() = std::move(step); }

namespace {

// Opens the database for the run, offering the restore while it is damaged (from the first when
// `damaged`: found after an open), then sets the start-up copy going. False when the start must end
// (the message has been shown).
bool openForTheRun(bool damaged) {
    std::optional<QString> offer;
    if (damaged) offer = kRestoreAtStartQuestion;
    for (;;) {
        if (offer) {
            if (!startupRestore()) {
                Platform::instance().message(kDatabaseDamagedText, kDefaultTitle, MsgIcon::Critical);
                return false;
            }
            if (!Platform::instance().ask(*offer)) return false;
            // Restored or not, the file is opened again as any start opens it; the restore has
            // said why it did not replace the file, and the question comes again, unless the owner
            // took the advice to end.
            const RestoreAtStart restored = startupRestore()();
            if (restored == RestoreAtStart::Abandoned) return false;
            session().DbConnection.reset();
            // A file damaged past what its open reads would open again: the offer stands until a
            // backup has taken its place.
            if (damaged && restored != RestoreAtStart::Replaced) continue;
            damaged = false;
            offer.reset();
        }
        QString keyError;
        const auto key = databaseKey(&keyError);
        try {
            if (!key) throw DbError(keyError);
            // The salt of the file the key opens, so that a later start tells a damaged start of
            // this file from a database under another key; read before the open, as no connection
            // holds the file yet.
            const QByteArray salt = databaseSalt(databasePath());
            auto connection = Database::openKeepingLog(databasePath(), *key);
            recordDatabaseSalt(salt);
            if (connection->userVersion() != kSchemaVersion) {
                switch (upgradeAfterCopy(*connection)) {
                case UpgradeAtStart::Done:
                    session().DbConnection = std::move(connection);
                    watchTheRun();
                    return true;
                case UpgradeAtStart::Failed:
                    return false;
                case UpgradeAtStart::Damaged:
                    Database::closeLeavingFiles(std::move(connection), *key);
                    damaged = true;
                    offer = kRestoreAtStartQuestion;
                    continue;
                }
            }
            session().DbConnection = std::move(connection);
            break;
        } catch (const DbError& e) {
            qCWarning(lcStartup) << "the database cannot be opened:" << e.detail();
            QString question = kRestoreAtStartQuestion;
            if (isDamage(e)) {
                switch (judgeUnopenedDatabase(databasePath(), *key, recordedDatabaseSalt())) {
                case UnopenedFile::AnotherKey:
                    // A whole database under another key needs its own key, never a backup over it.
                    Platform::instance().message(wrongKeyText(), kDefaultTitle, MsgIcon::Critical);
                    return false;
                case UnopenedFile::CannotTell:
                    question = damagedOrAnotherKeyText(bool(startupRestore()));
                    if (!startupRestore()) {
                        Platform::instance().message(question, kDefaultTitle, MsgIcon::Critical);
                        return false;
                    }
                    break;
                case UnopenedFile::Damaged:
                    break;
                }
            }
            if (!isDamage(e) || !startupRestore()) {
                Platform::instance().message(e.message(), kDefaultTitle, MsgIcon::Critical);
                return false;
            }
            offer = question;
        }
    }
    // The connection is open (and the file in its journal mode) before the copy reads beside it.
    watchTheRun();
    StartupCompactCopy();
    return true;
}

// Runs on the GUI thread when damage was noticed while the program runs.
void deliverDamageVerdict() {
    if (!damageNoticed || !watchingTheRun) return;
    // Nothing more reaches the file while the offer waits.
    if (Database* run = session().DbConnection.get()) {
        try {
            refuseWrites(*run);
        } catch (const DbError& e) {
            qCWarning(lcStartup) << "the damaged database's connection cannot be kept from writing:" << e.detail();
        }
    }
    // A handler below a nested event loop (a message box, a modal window) would go on with its
    // windows gone: the offer waits until it has returned.
    if (QThread::currentThread()->loopLevel() > 1) {
        QTimer::singleShot(100, QCoreApplication::instance(), &deliverDamageVerdict);
        return;
    }
    restoreAfterDamageFound();
}

// The one list of work the damage costs, while the windows that hold it are still on the screen.
void tellUnsavedWork() {
    QStringList held;
    for (QWidget* form : forms().openBusinessForms()) {
        if (!unsavedWorkTest() || !unsavedWorkTest()(form)) continue;
        const QString title = form->windowTitle().trimmed();
        held << (title.isEmpty() ? QStringLiteral("مستند بلا عنوان") : title);
    }
    if (held.isEmpty()) return;
    Platform::instance().message(
        QStringLiteral("وُجد ملف قاعدة البيانات تالفاً أثناء العمل، فلن يُكتب فيه شيء بعد الآن. ما لم يُحفظ في هذه النوافذ "
                       "لا يمكن حفظه وستُغلق: %1. دوّن منه ما تحتاج إليه قبل أن تتابع، ثم اختر نسخة احتياطية سليمة تسترجعها")
            .arg(held.join(QStringLiteral("، "))),
        kDefaultTitle, MsgIcon::Critical);
}

// A statement of any connection met damage: the run's file is noticed, another file (a backup, a
// transfer file) is that reader's own affair.
void watchForDamage(const QString& path) {
    if (!watchingTheRun) return;
    const QString run = QFileInfo(databasePath()).canonicalFilePath();
    if (!run.isEmpty() && QFileInfo(path).canonicalFilePath() == run) noticeDamage();
}

}  // namespace

bool restoreAfterDamageFound() {
    // The restore judges the files itself; what its reads meet is not noticed again.
    watchingTheRun = false;
    cancelStartupCopy();
    damageNoticed = false;
    copyWorker().damaged = false;
    qCWarning(lcStartup) << "the database is damaged beyond what its open read: the restore is offered";
    Database::closeLeavingFiles(std::move(session().DbConnection), databaseKey().value_or(QString()));
    // With the connection gone no window's close writes anything (a draft among it).
    tellUnsavedWork();
    forms().unloadBusinessForms();
    if (openForTheRun(true)) {
        if (afterRestoreDuringRun()) afterRestoreDuringRun()();
        return true;
    }
    Platform::instance().exitProgram(1);
    return false;
}

namespace {

// The shop's server when the settings file names one (Engine=postgresql under [Database]): the libpq
// service of its Service line; empty for the file. Set to the server with no service: an empty text.
std::optional<QString> serverService() {
    const std::optional<QString> engine = settingsFileValue(settingsPath(), QStringLiteral("Database/Engine"));
    if (!engine || engine->trimmed().compare(QLatin1String("postgresql"), Qt::CaseInsensitive) != 0) return std::nullopt;
    return settingsFileValue(settingsPath(), QStringLiteral("Database/Service")).value_or(QString()).trimmed();
}

// Opens the shop's server for the run, offering to try again while it cannot be reached, and brings
// an older schema up to date. False when the start must end (the message has been shown).
bool openServerForTheRun(const QString& service) {
    if (service.isEmpty()) {
        Platform::instance().message(
            QStringLiteral("ملف الإعدادات %1 يجعل قاعدة البيانات على خادم ولا يسمّي خدمته، اكتب اسمها في السطر الذي يبدأ بـ %2 "
                           "تحت %3 ثم افتح البرنامج مرة أخرى")
                .arg(isolated(settingsPath()), isolated(QStringLiteral("Service=")), isolated(QStringLiteral("[Database]"))),
            kDefaultTitle, MsgIcon::Critical);
        return false;
    }
    for (;;) {
        try {
            auto connection = Database::openServer(service);
            const int version = connection->userVersion();
            if (version > kSchemaVersion || version < 1) {
                Platform::instance().message(schemaRefusalText(version), kDefaultTitle, MsgIcon::Critical);
                return false;
            }
            if (version < kSchemaVersion) upgradeSchema(*connection);
            session().DbConnection = std::move(connection);
            return true;
        } catch (const DbError& e) {
            qCWarning(lcStartup) << "the server cannot be opened:" << e.detail();
            if (e.code() != kServerNotReached) {
                Platform::instance().message(e.message(), kDefaultTitle, MsgIcon::Critical);
                return false;
            }
            if (!Platform::instance().ask(e.message() + QStringLiteral("\n\nهل تريد المحاولة مرة أخرى؟"))) return false;
        }
    }
}

}  // namespace

bool startUp(std::unique_ptr<QLockFile>& instanceLock) {
    disableCoreDumps();
    QString lockError;
    instanceLock = acquireSingleInstance(&lockError);
    if (!instanceLock && lockError.isEmpty()) {
        Platform::instance().message(QStringLiteral("This program is already running!"), kDefaultTitle,
                                     MsgIcon::Warning);
        return false;
    }
    // A shop on a server has no file of its own to open, copy or watch.
    if (instanceLock)
        if (const std::optional<QString> service = serverService()) return openServerForTheRun(*service);
    // An empty file is no database: opening it would write a new, empty one.
    const QFileInfo database(databasePath());
    if (!database.isFile() || database.size() == 0) {
        Platform::instance().message(QStringLiteral("Programe Not Completed, please reinstall"),
                                     QStringLiteral("Error"), MsgIcon::Information);
        return false;
    }
    if (!instanceLock) {
        Platform::instance().message(lockError, kDefaultTitle, MsgIcon::Critical);
        return false;
    }
    // A rewrite of the settings file killed before its rename left a whole copy of it, key and all.
    removeSettingsRewriteLeftover(settingsPath());
    dropUnfinishedKeeps();
    watchingTheRun = false;
    setDamageWatch(&watchForDamage);
    // Once damage is met no window opens on the file until its restore has been offered.
    forms().setOpeningHeld([] { return watchingTheRun && damageNoticed; });
    if (!openForTheRun(false)) return false;
    if (startedSteps()) startedSteps()();
    return true;
}

}  // namespace tirvex
