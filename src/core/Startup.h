#pragma once

#include <QDateTime>
#include <QString>
#include <memory>

class QLockFile;

namespace tirvex {

// Holds the desktop-wide lock of a running program; empty when another instance holds it.
std::unique_ptr<QLockFile> acquireSingleInstance();

// The start-up copy's file name for a moment: "Backup" + yymmdd + HHMMSS + ".htm".
QString startupCopyName(const QDateTime& moment);

// Writes the compacted, encrypted start-up copy beside the database. Reports its own
// failure under "CompactDatabase Error" and never stops the start.
void StartupCompactCopy();

// The start-up steps before the windows: single instance, installation check, start-up copy,
// connection. Returns false when the start must end (the message has been shown).
bool startUp(std::unique_ptr<QLockFile>& instanceLock);

}  // namespace tirvex
