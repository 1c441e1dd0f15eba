#include "settings/BackupFiles.h"

#include <QDir>
#include <QDirIterator>
#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

#include "database/Database.h"
#include "core/DatabaseKeyCheck.h"
#include "database/FailureTexts.h"
#include "database/DurableFiles.h"
#include "core/Guarded.h"
#include "core/Installer.h"
#include "core/ProgramFolder.h"
#include "database/SchemaUpgrade.h"
#include "core/Session.h"
#include "core/Startup.h"
#include "core/UserSettings.h"

namespace tirvex {

namespace {

QString canonical(const QString& path) {
    const QFileInfo info(path);
    const QString c = info.canonicalFilePath();
    return c.isEmpty() ? info.absoluteFilePath() : c;
}

QString key() {
    QString error;
    const auto k = databaseKey(&error);
    if (!k) throw std::runtime_error(error.toStdString());
    return *k;
}

// The reason a file is no backup of this program; empty when it is one, which then stands at this
// program's schema version.
QString refusalOf(const QString& path) {
    std::unique_ptr<Database> copy;
    try {
        copy = Database::open(path, key());
        if (!copy->passesIntegrityCheck()) return QStringLiteral("الملف المختار تالف، اختر نسخة احتياطية أخرى");
        if (copy->hasForeignKeyFaults())
            return QStringLiteral("الملف المختار تالف، اختر نسخة احتياطية أخرى");
        if (!copy->hasTable(QStringLiteral("Setup")))
            return QStringLiteral("الملف المختار ليس نسخة احتياطية لهذا البرنامج، اختر نسخة أخرى");
        // A backup of an older version is brought up to this one before it takes the database's place.
        if (copy->userVersion() != kSchemaVersion) upgradeSchema(*copy);
    } catch (const SchemaUpgradeError& e) {
        return QStringLiteral("الملف المختار من إصدار آخر للبرنامج: %1").arg(e.message());
    } catch (const DbError& e) {
        // A full or failing disk is told as such, not as a file that is no backup.
        if (e.message() != kDatabaseDamagedText) return e.message();
        return QStringLiteral("الملف المختار ليس نسخة احتياطية لهذا البرنامج، اختر نسخة أخرى");
    }
    return {};
}

void sortOldestFirst(QList<BackupFileEntry>& entries) {
    std::stable_sort(entries.begin(), entries.end(), [](const BackupFileEntry& a, const BackupFileEntry& b) {
        return a.modified != b.modified ? a.modified < b.modified : a.name < b.name;
    });
}

}  // namespace

QList<BackupFileEntry> listBackupFolder(const QString& folder) {
    const QDir dir(folder);
    if (!dir.exists() || !QFileInfo(folder).isReadable())
        throw std::runtime_error(QStringLiteral("المجلد غير موجود أو لا يمكن قراءته: %1").arg(isolated(folder)).toStdString());
    QList<BackupFileEntry> entries;
    // One look at each file; the name test is a plain suffix, as the pattern "*.htm" is.
    QDirIterator it(folder, QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        it.next();
        const QFileInfo f = it.fileInfo();
        if (!f.fileName().endsWith(QLatin1String(".htm"), Qt::CaseInsensitive)) continue;
        entries.append({f.fileName(), f.lastModified(), f.size(), f.filePath()});
    }
    sortOldestFirst(entries);
    return entries;
}

QList<BackupFileEntry> listKeptCopies() {
    const QDir help(helpFolder());
    const QString logSuffix = QStringLiteral("-wal");
    QList<BackupFileEntry> entries;
    for (const QFileInfo& f : help.entryInfoList(QDir::Files | QDir::Hidden, QDir::NoSort)) {
        const QString name = f.fileName();
        // A log is part of its file, never a copy of its own.
        if (!isKeptCopyName(name)) continue;
        const QFileInfo logInfo(f.filePath() + logSuffix);
        const qint64 size = f.size() + (logInfo.isFile() ? logInfo.size() : 0);
        entries.append({name, f.lastModified(), size, f.filePath()});
    }
    sortOldestFirst(entries);
    return entries;
}

QStringList filesOfListedCopy(const QString& path) {
    const QFileInfo f(path);
    // The log first: a removal cut short never leaves it without its file.
    if (isKeptCopyName(f.fileName()) && isDatabaseFolder(f.absolutePath())) return {path + QStringLiteral("-wal"), path};
    return {path};
}

QString backupFileName(const QDateTime& moment) {
    return QStringLiteral("DATA") + moment.toString(QStringLiteral("yyMMddHHmmss")) + QStringLiteral(".htm");
}

QString withTrailingSlash(const QString& folder) {
    if (folder.isEmpty() || folder.endsWith(u'/')) return folder;
    return folder + u'/';
}

bool isProgramFile(const QString& path) {
    const QString c = canonical(path);
    const QDir help(helpFolder());
    for (const QString& own : {databasePath(), help.filePath(QStringLiteral("Temp.htm")), help.filePath(QStringLiteral("DATA.htm"))})
        if (c == canonical(own)) return true;
    return false;
}

bool isDatabaseFolder(const QString& folder) {
    return canonical(folder) == canonical(QFileInfo(databasePath()).absolutePath());
}

void writeBackup(const QString& target) {
    // The start-up copy reads the file on its own connection: it ends before the compaction.
    cancelStartupCopy();
    Database& live = db();
    // Compacted in place on the open connection: the engine swaps the pages under its own journal,
    // so the database file is never missing.
    live.compact();
    live.exportCopy(target, key());
    std::unique_ptr<Database> copy = Database::open(target, key());
    copy->hasTable(QStringLiteral("Setup"));
}

QString restoreBackup(const QString& source, ReplacedFile replaced) {
    cancelStartupCopy();
    const QString target = databasePath();
    const QString side = target + QStringLiteral(".restore");
    // What a restore cut short left behind; a stale log beside the side file would be read into it.
    for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(side + QLatin1String(suffix));
    // Written whole or not at all (its owner's alone); a disk without room for it is told as full.
    const QString unreadable = QStringLiteral("تعذر نسخ الملف المختار، تأكد من وجوده ومن صلاحية القراءة");
    if (!QFileInfo(source).isFile() || ::access(QFile::encodeName(source).constData(), R_OK) != 0)
        throw std::runtime_error(unreadable.toStdString());
    if (const int error = copyFileWhole(source, side)) {
        QFile::remove(side);
        qCWarning(lcHandlers) << "the chosen backup cannot be copied beside the database:" << strerror(error);
        const bool ours = error == ENOSPC || error == EDQUOT || error == EFBIG || error == EACCES || error == EROFS || error == EPERM;
        throw std::runtime_error((ours ? folderFailureText(error, helpFolder()) : unreadable).toStdString());
    }
    if (const QString refusal = refusalOf(side); !refusal.isEmpty()) {
        QFile::remove(side);
        QFile::remove(side + QStringLiteral("-wal"));
        QFile::remove(side + QStringLiteral("-shm"));
        throw std::runtime_error(refusal.toStdString());
    }
    QFile::remove(side + QStringLiteral("-wal"));
    QFile::remove(side + QStringLiteral("-shm"));
    if (syncPath(side, O_RDONLY) != 0) {
        QFile::remove(side);
        throw std::runtime_error(QStringLiteral("تعذر كتابة النسخة المسترجعة، تأكد من المساحة الخالية").toStdString());
    }
    // Read while no connection holds the restored file.
    const QByteArray salt = databaseSalt(side);
    // Kept before anything of the replaced file goes: its log goes with the swap below. The log of
    // the open healthy file is folded into it first, and its connection closed, so its kept copy is
    // the one file as the shop left it (where the disk takes no second name the copy reads the file,
    // which no connection may hold then); a damaged file is only read.
    QString kept;
    bool closed = false;
    try {
        if (replaced == ReplacedFile::Healthy) {
            db().foldLog();
            session().DbConnection.reset();
            closed = true;
        }
        kept = keepReplacedDatabase(replaced);
    } catch (...) {
        QFile::remove(side);
        // Nothing was replaced: the shop goes on with its file.
        if (closed) session().DbConnection = Database::open(target, key());
        throw;
    }
    // Closing the last connection folds the log into the file and removes it; a -wal left beside
    // the restored file would be read into it.
    session().DbConnection.reset();
    QFile::remove(target + QStringLiteral("-wal"));
    QFile::remove(target + QStringLiteral("-shm"));
    const bool renamed = ::rename(QFile::encodeName(side).constData(), QFile::encodeName(target).constData()) == 0;
    syncPath(QFileInfo(target).absolutePath(), O_RDONLY | O_DIRECTORY);
    if (!renamed) {
        // The kept name would be a second name of the live file, not a copy of what it was.
        for (const QString& file : filesOfListedCopy(kept)) QFile::remove(file);
    }
    session().DbConnection = Database::open(target, key());
    if (renamed) recordDatabaseSalt(salt);
    if (!renamed) {
        QFile::remove(side);
        throw std::runtime_error(QStringLiteral("تعذر وضع النسخة مكان قاعدة البيانات، لم يتغير شيء").toStdString());
    }
    return kept;
}

QString savedBackupFolder() {
    return GetSetting(QStringLiteral("ORVA"), QStringLiteral("software"), QStringLiteral("FilePath"));
}

bool RestoreChosenBackup(const QString& chosen, ReplacedFile replaced,
                         const std::function<void(const std::function<void()>&)>& around) {
    Platform& p = Platform::instance();
    if (isProgramFile(chosen)) {
        showError(kNotABackupText);
        return false;
    }
    if (p.message(QStringLiteral("This operation will overwrite all existing data"), QStringLiteral("Alert Message"),
                  MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes) {
        p.message(QStringLiteral("The operation stoped"), QStringLiteral("Operation stoped"), MsgIcon::Critical);
        return false;
    }
    QString kept;
    const auto swap = [&] { kept = restoreBackup(chosen, replaced); };
    try {
        if (around) {
            around(swap);
        } else {
            BusyCursor busy;
            swap();
        }
    } catch (const std::exception& e) {
        qCWarning(lcHandlers).noquote() << "restore of" << chosen << "failed:" << failureForLog(e);
        showError(failureDescription(e));
        return false;
    }
    p.message(QStringLiteral("The restore data completed successfully"), QStringLiteral("Restore data"), MsgIcon::Information);
    const QString where =
        replaced == ReplacedFile::Damaged
            ? QStringLiteral("حُفظ ملف قاعدة البيانات التالف كما كان في %1، احتفظ به: قد يستخرج منه الفني ما سُجّل بعد النسخة الاحتياطية")
            : QStringLiteral("حُفظت قاعدة البيانات السابقة كما كانت قبل الاسترجاع في %1، احتفظ بها: فيها ما سُجّل بعد النسخة الاحتياطية");
    p.message(where.arg(isolated(kept)), QStringLiteral("Restore data"), MsgIcon::Information);
    return true;
}

bool holdsBackupFile(const QString& folder) {
    if (folder.isEmpty()) return false;
    try {
        for (const BackupFileEntry& entry : listBackupFolder(folder))
            if (!isProgramFile(QDir(folder).filePath(entry.name))) return true;
    } catch (const std::runtime_error&) {
        // A folder that cannot be read holds no backup to choose.
    }
    return false;
}

RestoreAtStart RestoreBackupAtStart() {
    Platform& p = Platform::instance();
    const QString saved = savedBackupFolder();
    const bool inSaved = holdsBackupFile(saved);
    const bool inHelp = holdsBackupFile(helpFolder());
    if (!inSaved && !inHelp) {
        const QString where = saved.isEmpty()
                                  ? QStringLiteral("لا نسخ بدء تشغيل في المجلد %1 ولم يُختر مجلد للنسخ الاحتياطي").arg(isolated(helpFolder()))
                                  : QStringLiteral("لا نسخ بدء تشغيل في المجلد %1 ولا نسخ في مجلد النسخ الاحتياطي %2")
                                        .arg(isolated(helpFolder()), isolated(saved));
        if (!p.ask(QStringLiteral("لا توجد نسخة احتياطية على هذا الجهاز: %1. إن كانت لديك نسخة على قرص خارجي أو ذاكرة فلاش "
                                  "فأوصلها بالجهاز واختر نعم لتختارها منها، وإلا فاختر لا واتصل بالفني ليستخرج البيانات من الملف التالف")
                       .arg(where)))
            return RestoreAtStart::Abandoned;
    }
    FileDialogRequest request;
    request.title = QStringLiteral("اختر النسخة الاحتياطية التي تسترجعها");
    // Where the backups are; a backup folder chosen in the settings window comes first.
    request.folder = inSaved || (!inHelp && QFileInfo(saved).isDir()) ? saved : helpFolder();
    request.filter = QStringLiteral("*.htm");
    const QString chosen = p.openFileName(request);
    if (chosen.isEmpty()) return RestoreAtStart::NotReplaced;
    return RestoreChosenBackup(chosen, ReplacedFile::Damaged) ? RestoreAtStart::Replaced : RestoreAtStart::NotReplaced;
}

}  // namespace tirvex
