#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

class QLockFile;

namespace tirvex {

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
// so that the newest `startupCopiesKept()` stay. A failure is shown under "CompactDatabase Error"
// on the GUI thread; it never stops the start.
void StartupCompactCopy();
// Whether the start-up copy is still being written.
bool startupCopyRunning();
// Waits for the start-up copy to end and shows its failure, if any, now. True when the copy stands
// whole under its name.
bool waitForStartupCopy();
// Stops the start-up copy (nothing stands under its name) and waits for the worker; used on exit
// and before the database file is closed or replaced.
void cancelStartupCopy();
// Called on the worker thread while the copy is written (tests hold the copy with it); empty: none.
void setStartupCopyProbe(std::function<void()> probe);

// How the restore a start offers ended: the file replaced, not replaced (the restore said why; the
// offer comes again), or left by the owner on the advice it gave (the start ends).
enum class RestoreAtStart { Replaced, NotReplaced, Abandoned };

// The restore a start offers when the database file is damaged or not ours: it chooses a backup,
// asks before it overwrites and puts the backup in place of the database file, saying what went
// wrong itself. The restore lives above core, so the program's wiring hands it over; without one
// the start only says what to do.
void setStartupRestore(std::function<RestoreAtStart()> restore);

// The start-up copy's verdict, before a form that works on the database loads (the form registry
// asks it for every business form): waits for the copy, and where it found the database damaged (a
// page the open did not read) offers the restore as a damaged start does, the file kept with its log
// as it stood. False when the start ends there (the program is told to exit).
bool confirmStartupDatabase();
// The property (true) of a business form that reads nothing of the database, so it loads at once.
inline constexpr char kLoadsBeforeStartupVerdict[] = "tirvexLoadsBeforeStartupVerdict";

// The same offer for damage a first read found on the run's connection.
bool restoreAfterDamageFound();

// The start-up steps before the windows: core dumps off, single instance, installation check,
// connection, then the start-up copy beside the user. An older database is upgraded once its
// start-up copy is written; a newer one is refused. A damaged one is left untouched unless the
// owner takes up the restore offered; the start then goes on with the restored file. Returns false
// when the start must end (the message has been shown).
bool startUp(std::unique_ptr<QLockFile>& instanceLock);

}  // namespace tirvex
