#pragma once

#include <QApplication>
#include <QString>

namespace tirvex {

// The program's log, help/tirvex.log beside the database: every message of the program's categories
// (tirvex.*) and of Qt, with its moment, and the cause of an unexpected end.
QString programLogPath();

// Opens the log at `path` (its owner's alone; one grown past 4 MiB moves to path + ".old" first)
// and writes every message there beside the error output. A fatal signal (SIGSEGV, SIGABRT, SIGBUS,
// SIGFPE, SIGILL), Qt's critical and fatal messages and an exception that ends the program are
// written with the moment, the open window and, for a signal, the stack. A log that cannot be
// opened leaves the error output as it was.
void openProgramLog(const QString& path);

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
