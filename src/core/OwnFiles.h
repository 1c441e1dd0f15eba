#pragma once

// Files the program writes for its own use (the ticker page and its picture): in a folder of the
// user alone, never by a fixed name in a folder other users write, never through a link.

#include <QByteArray>
#include <QString>

namespace tirvex {

// The user's own folder for them: "tirvex" in the user's runtime folder (XDG_RUNTIME_DIR, where it is
// the user's and no one else writes it), else in the user's cache folder.
QString ownFilesFolder();

// Makes that folder for the user alone where it is missing. The system error, or -1 when it is not
// the user's alone (a link, another user's folder, a plain file): then nothing is written there.
int makeOwnFilesFolder();

// Puts `bytes` under `path` (a file of that folder) whole: written to a new file of a random name
// beside it (the user's alone) and renamed over it, so a link or another user's file standing under
// the name is replaced, never written through. The system error, or 0.
int writeOwnFile(const QString& path, const QByteArray& bytes);

// What a person reads when a file of ours cannot be written in `folder`, by the system error's
// cause: a full disk, no write access, a missing folder, a folder that is not the user's alone.
QString ownFileFailureText(int systemError, const QString& folder);

}  // namespace tirvex
