#pragma once

#include <QByteArray>
#include <QString>

namespace tirvex {

// What a file that the key does not open is, as far as its bytes and the database's recorded salt
// tell.
enum class UnopenedFile {
    Damaged,     // a page that is no ciphertext, or one sealed with the key: only a backup can help
    AnotherKey,  // whole encrypted pages, none sealed with the key, and the file shows the salt recorded
    CannotTell,  // the same, with no salt recorded or another one: damaged at its start, or under another key
};

// Judges the file at `path`, which `key` does not open. `recordedSalt` is the salt of the database
// recorded at install and at each open (empty when none is). A page sealed with the key under the
// recorded salt proves the key right and the start of the file damaged (its salt among it), whatever
// the file's first bytes say now. Reads the file only.
UnopenedFile judgeUnopenedDatabase(const QString& path, const QString& key, const QByteArray& recordedSalt);

// The key derivation salt at the start of an encrypted database file (its first 16 bytes); empty
// for a file too short or a plain one.
QByteArray databaseSalt(const QString& path);

// The database's salt recorded in the settings file (empty when none is there or it is unreadable).
QByteArray recordedDatabaseSalt();

// Records `salt`, read (databaseSalt) before the database file opened with the key, in the settings
// file beside the key, when it differs from the one recorded; never makes a settings file, and a
// failure only goes to the log. Nothing reads the file once a connection holds it: closing any other
// descriptor of it would drop the process's locks on it.
void recordDatabaseSalt(const QByteArray& salt);

}  // namespace tirvex
