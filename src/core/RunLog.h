#pragma once

#include <QApplication>
#include <QString>

namespace tirvex {

// The program's log, help/tirvex.log beside the database: every message of the program's categories
// (tirvex.*) and of Qt, with its moment, and the cause of an unexpected end.
QString programLogPath();

// From the program's first line: every message (of its categories and of Qt) is kept, with its
// moment, until openProgramLog() writes it into the log, so that what a first run says before its
// folder exists (the install among it) is there too; it reaches the error output at once, as ever.
// What a run says while no log can open is kept up to 1 MiB.
void keepMessagesForTheLog();

// Opens the log at `path` (its owner's alone; one grown past 4 MiB moves to path + ".old" first),
// writes there what was kept for it, and every message from then on beside the error output. A
// fatal signal (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL), Qt's critical and fatal messages and an
// exception that ends the program are written with the moment, the open window and, for a signal,
// the stack. A log that cannot be opened leaves the error output as it was.
void openProgramLog(const QString& path);

// Opens the program's log (programLogPath()) once the help folder stands, unless it is open already:
// whether the log is open now.
bool openProgramLogOnceFolderStands();

// The run holds the folder's lock: a run before it that did not reach endRunCleanly() is told in
// one line (and in the log); this run is marked as running until it ends cleanly.
void beginRun();
void endRunCleanly();

// The line a start shows after a run that ended unexpectedly.
QString unexpectedEndText();

// The program's application: it keeps the active window's title for the log, and an exception that
// escapes an event is written there with the event, the moment and the window before the end.
class ProgramApplication : public QApplication {
public:
    ProgramApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace tirvex
