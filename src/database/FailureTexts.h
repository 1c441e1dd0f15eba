#pragma once

// What a person is told when the disk, a folder or the database engine fails: what happened and
// what to do, in our words. The technical cause (the engine's text, the system error) goes to the log.

#include <QString>

namespace tirvex {

// Shown when a write still finds the database locked after the busy wait.
inline const QString kDatabaseBusyText =
    QStringLiteral("نافذة أخرى أو برنامج آخر يحفظ في قاعدة البيانات الآن، من فضلك حاول مرة أخرى");
inline const QString kDiskFullText = QStringLiteral("القرص ممتلئ، أفرغ مساحة على القرص ثم أعد المحاولة");
inline const QString kNoWriteAccessText =
    QStringLiteral("لا يملك البرنامج صلاحية الكتابة في مجلده، امنح مجلد البرنامج صلاحية الكتابة ثم أعد المحاولة");
inline const QString kDatabaseDamagedText =
    QStringLiteral("ملف قاعدة البيانات تالف أو لا يُفتح بمفتاح الإعدادات، استرجع نسخة احتياطية سليمة ثم أعد المحاولة");
inline const QString kDiskIoText =
    QStringLiteral("تعذرت القراءة من القرص أو الكتابة عليه، تأكد من سلامة القرص ثم أعد المحاولة");
inline const QString kNoMemoryText = QStringLiteral("الذاكرة لا تكفي لإتمام العملية، أغلق بعض البرامج ثم أعد المحاولة");
// The engine refused a row (a rule of the stored data).
inline const QString kDatabaseRefusedText =
    QStringLiteral("لم تتم العملية لأنها تخالف قيود البيانات المحفوظة، راجع ما أدخلته ثم أعد المحاولة");
// Any other failure of the engine.
inline const QString kDatabaseFailedText =
    QStringLiteral("تعذر إتمام العملية بسبب خطأ في قاعدة البيانات، أعد المحاولة، وإن تكرر فأغلق البرنامج وافتحه مرة أخرى");

// Shown for a failure whose own text is not in our words: the text itself goes to the log.
inline const QString kUnexpectedFailureText =
    QStringLiteral("حدث خطأ غير متوقع فلم تتم العملية، أعد المحاولة، وإن تكرر فأغلق البرنامج وافتحه مرة أخرى");

// A path, a file name or a serial set apart from the right-to-left text around it (first strong
// isolate ... pop directional isolate), so that it reads as typed: "/home/shop" keeps its "/" first.
QString isolated(const QString& text);
// A text of ours as a window shows it: a path set apart in it breaks across lines only after a "/".
QString pathsWrappedAtSeparators(const QString& text);

// Whether a text carries an Arabic letter: a message of ours without one is not in our words.
bool hasArabicLetter(const QString& text);

// What a person is shown of a failure's own text: the text when it is in our words, else
// kUnexpectedFailureText, and the text goes to the log.
QString shownFailureText(const QString& text);

// A file that could not be written, by the real cause where one can be found (a full disk, a
// folder without write access), else told with the advice to choose another place.
QString fileWriteFailureText(const QString& path);
// A file the program writes in the temporary `folder` of its own accord (no dialog chose the place),
// by the same causes.
QString temporaryFileFailureText(const QString& folder);

// An engine result code (primary or extended) and the system error the engine saw with it (0: none).
QString engineFailureText(int resultCode, int systemError = 0);

// A failure to write in `folder` (or a file in it), by the system error (errno).
QString folderFailureText(int systemError, const QString& folder);

// Why nothing can be written in `folder`: the system error of making a small file there and writing
// it to the disk; 0 when that works.
int folderWriteError(const QString& folder);

// A database file the program would open to read and write but may not, by the system error of
// that check (errno): the file is named, never its folder.
QString databaseFileAccessText(int systemError, const QString& path);
// A file the engine keeps beside a database file (its log, the log's index, a rollback journal)
// that the engine could not open to read and write, by the system error: that file is named, and
// one that may hold the last saves is never to be removed.
QString databaseSideFileAccessText(int systemError, const QString& path);

}  // namespace tirvex
