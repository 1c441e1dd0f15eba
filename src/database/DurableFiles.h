#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace tirvex {

// Flushes a file, or a folder (flags with O_DIRECTORY), to the disk: the system error, or 0.
int syncPath(const QString& path, int flags);

// The name a file is written under before it takes its own: path + ".partial".
inline QString partialNameOf(const QString& path) { return path + QStringLiteral(".partial"); }

// Writes all of `bytes` to the open descriptor: the system error, or 0.
int writeAll(int fd, const QByteArray& bytes);

// Puts a file under `target` whole, so that a kill or a full disk at any moment leaves either what
// stood there before or all of the new file: `fill` writes it to target + ".partial" (mode 0600),
// which is then synced, renamed over `target`, the folder synced. The system error (or `fill`'s),
// or 0; on failure no partial file stays.
int writeWhole(const QString& target, const std::function<int(int fd)>& fill);

// Copies `source` to `target`, which must not exist, so that a kill or a full disk at any moment
// leaves either nothing or the whole copy under `target`: written to target + ".partial" (mode
// 0600), synced, renamed, the folder synced. The system error, or 0; on failure no partial file stays.
int copyFileWhole(const QString& source, const QString& target);

// Gives `source`, a file nothing writes any more, the second name `target` (which must not exist)
// on the same disk, so that it outlives a rename over `source`: no byte is copied and no room is
// needed. Where the file system holds no second name the file is copied as copyFileWhole copies it.
// The system error, or 0; either nothing or the whole file stands under `target`.
int keepUnderSecondName(const QString& source, const QString& target);

}  // namespace tirvex
