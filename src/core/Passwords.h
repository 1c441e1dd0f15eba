#pragma once

#include <QString>

namespace tirvex {

// Argon2id hash string of a password (libsodium's self-describing format).
QString hashPassword(const QString& password);
bool verifyPassword(const QString& hash, const QString& password);
// A random key for a new database, as lower-case hex.
QString randomKeyHex(int bytes = 32);

}  // namespace tirvex
