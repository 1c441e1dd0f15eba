#pragma once

#include <QDateTime>
#include <QLoggingCategory>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

class QLockFile;
class QWidget;

namespace tirvex {

// The start's messages, the first start's window's among them.
Q_DECLARE_LOGGING_CATEGORY(lcStartup)

// Holds the lock of the program running on this program folder (whatever the display, the user
// or the path the folder was reached by). Empty when another instance holds it, or when no lock
// can be made: then `error` (when given) says why.
std::unique_ptr<QLockFile> acquireSingleInstance(QString* error = nullptr);

// A core dump would hold the database key: none for this process, and no debugger attach.
void disableCoreDumps();

// An edit of a large document allocates and frees a few megabytes at a time: the allocator keeps
// up to 64 MiB of freed memory for the next one instead of giving it back and faulting it in again.
void keepFreedMemory();

// The start-up copy's file name for a moment: "Backup" + yymmdd + HHMMSS + ".htm".
QString startupCopyName(const QDateTime& moment);

// Whether a file name of the help folder is a start-up copy's.
bool isStartupCopyName(const QString& name);

// What the database file a restore replaces was: unreadable at a start, or the healthy file the
// settings window's restore puts a backup over.
enum class ReplacedFile { Damaged, Healthy };

// The name under which a restore keeps the database file it replaces: "ORVA.htm.damaged-" or
// "ORVA.htm.replaced-" + yyMMddHHmmss. Never a start-up copy's name, so no start removes it.
QString keptCopyName(ReplacedFile kind, const QDateTime& moment);

// Whether a file name of the help folder is that of a kept database file, of either kind (its
// "-2", "-3", … too; not its log, not a keep cut short).
bool isKeptCopyName(const QString& name);

// Keeps the database file, and its log when there is one (as the kept name + "-wal", so that
// opening the kept file reads it), beside it under keptCopyName(kind, now), or that name with "-2",
// "-3", … when taken: each under a second name of the same file (`keepUnderSecondName`: nothing is
// copied, no room is needed; the restore then renames the backup over the database), else copied
// whole. Nothing may write to the database file after it is kept. Returns the kept file's path.
// Throws std::runtime_error in our words; the database file is only read.
QString keepReplacedDatabase(ReplacedFile kind);

// How many start-up copies stay in the help folder: the setting of help/tirvex.conf, else 10.
inline const QString kStartupCopiesKeptKey = QStringLiteral("Startup/CopiesKept");
inline constexpr int kStartupCopiesKeptDefault = 10;
int startupCopiesKept();

// Starts the compacted, encrypted start-up copy beside the database, on its own connection in a
// worker thread, and returns at once. Once the copy stands whole, the oldest start-up copies go,
// so that the newest `startupCopiesKept()` stay; then the same connection reads every page of the
// file (the copy builds the indexes anew and reads none of theirs). A failure is shown under
// "CompactDatabase Error" on the GUI thread; it never stops the start. Damage either finds is
// offered the restore (`restoreAfterDamageFound`).
void StartupCompactCopy();
// Whether the start-up copy, or the read of every page after it, is still running.
bool startupCopyRunning();
// Waits for the start-up copy and the read after it to end and shows the copy's failure, if any,
// now. True when the copy stands whole under its name.
bool waitForStartupCopy();
// Stops the start-up copy (nothing stands under its name) and waits for the worker; used on exit
// and before the database file is closed or replaced.
void cancelStartupCopy();
// Called on the worker thread while the copy is written and the pages are read (tests hold the copy
// with it), with the flag that tells it the copy was cancelled; empty: none.
void setStartupCopyProbe(std::function<void(const std::atomic<bool>& cancelled)> probe);

// How the restore a start offers ended: the file replaced, not replaced (the restore said why; the
// offer comes again), or left by the owner on the advice it gave (the start ends).
enum class RestoreAtStart { Replaced, NotReplaced, Abandoned };

// The restore a start offers when the database file is damaged or not ours: it chooses a backup,
// asks before it overwrites and puts the backup in place of the database file, saying what went
// wrong itself. The restore lives above core, so the program's wiring hands it over; without one
// the start only says what to do.
void setStartupRestore(std::function<RestoreAtStart()> restore);

// Damage met on the database while the program runs (by the start-up copy, the read of every page
// after it, or any statement of any connection on the file): the run's connection is closed without
// folding its log into the file, so the damaged file is kept with its log as it stood and nothing
// more is written to it; the owner is told which open windows hold work no save can store now, they
// close, and the restore is offered as at a damaged start. Runs on the GUI thread once no handler is
// half done below it. True when a backup took the file's place (the windows' `afterRestore` has run);
// false when the start ends there (the program is told to exit).
bool restoreAfterDamageFound();
// What the windows do once a backup took the damaged file's place while the program ran (the login
// shows again, the restored file may hold other users). Empty: nothing.
void setAfterRestoreDuringRun(std::function<void()> afterRestore);
// Whether an open form holds work no save has stored (a new document's lines, a stored one's
// changes), for the damage's word on what it costs; the document kit tells it. Empty: none holds any.
void setUnsavedWorkTest(std::function<bool(QWidget*)> test);
// What a start does once its database is open, from modules above core (the till's identity in its
// settings file at its first start). Empty: nothing.
void setAfterStartUp(std::function<void()> step);

// The start-up steps before the windows: core dumps off, single instance, installation check,
// connection, then the start-up copy beside the user. An older database is upgraded once its
// start-up copy is written; a newer one is refused. A damaged one is left untouched unless the
// owner takes up the restore offered; the start then goes on with the restored file. Returns false
// when the start must end (the message has been shown).
bool startUp(std::unique_ptr<QLockFile>& instanceLock);

}  // namespace tirvex
