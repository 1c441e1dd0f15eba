#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

#include "core/Startup.h"

namespace tirvex {

// One listed backup file of a folder.
struct BackupFileEntry {
    QString name;
    QDateTime modified;
    qint64 size = 0;
    QString path;  // the file itself: in the listed folder, or the help folder for a kept copy
};

// The "*.htm" files of `folder`, oldest first by modified time. Throws std::runtime_error when the
// folder cannot be read.
QList<BackupFileEntry> listBackupFolder(const QString& folder);

// The database files a restore kept in the help folder (`keptCopyName`), oldest first by modified
// time, each with its log counted in its size (a log whose file is gone is listed alone); a keep
// cut short is none of them.
QList<BackupFileEntry> listKeptCopies();

// The files a removal of the listed `path` takes: the file, and its log when it is a kept copy.
QStringList filesOfListedCopy(const QString& path);

// "DATA" + yymmdd + HHMMSS + ".htm".
QString backupFileName(const QDateTime& moment);

// The folder text ended by "/" (an empty text stays empty).
QString withTrailingSlash(const QString& folder);

// Files of the program that are never a backup: the live database, the work file and the
// transfer template.
bool isProgramFile(const QString& path);

// Whether `folder` is the database's own folder.
bool isDatabaseFolder(const QString& folder);

// Compacts the open database and writes its copy to `target`, then opens the copy with the key to
// prove it whole. Throws on any failure; the live database is never replaced.
void writeBackup(const QString& target);

// Puts the backup `source` in place of the live database. The file is first copied beside the
// database and proved a whole database of this program; then the file it replaces is kept beside it
// (`keepReplacedDatabase`, a healthy one first brought whole into its file); only then is the
// connection closed, the copy renamed over the database and the connection reopened. A refusal
// before that swap throws with the reason and leaves the live file and its open connection
// untouched. Returns the kept file's path.
QString restoreBackup(const QString& source, ReplacedFile replaced);

// A file of the program chosen as a backup.
inline const QString kNotABackupText = QStringLiteral("هذا الملف من ملفات البرنامج وليس نسخة احتياطية، اختر نسخة احتياطية");

// The backup folder the settings window keeps (empty until one is chosen there).
QString savedBackupFolder();

// The restore once a backup file is chosen, as the settings window runs it: a file of the program
// is refused, the question before the overwrite is asked, the file is put in place
// (`restoreBackup`) and the success is told, then where the replaced file is kept. `around` runs
// that swap (the settings window pauses its timers and disables itself meanwhile); empty: the busy
// pointer only. True when the database was replaced; a refusal or a failure has been shown.
bool RestoreChosenBackup(const QString& chosen, ReplacedFile replaced,
                         const std::function<void(const std::function<void()>&)>& around = {});

// Whether `folder` holds a file that may be a backup: a "*.htm" that is not one of the program's own.
bool holdsBackupFile(const QString& folder);

// The same restore for a start that cannot open its database. The backup is chosen in a file dialog
// that starts in the settings window's backup folder when it holds a backup, else in the help folder
// of the start-up copies; with no backup in either the owner is told so first and asked whether he
// has one elsewhere: No there ends the start with that advice.
RestoreAtStart RestoreBackupAtStart();

}  // namespace tirvex
