#pragma once

#include <QString>

namespace tirvex {

// Whether the file at `path`, which `key` does not open, is by every sign a whole encrypted
// database under another key (a settings file of another installation, a changed key) rather
// than a damaged or foreign file: its size is a whole number of encrypted pages, every page read
// looks like ciphertext, and no page is sealed with `key`. A page that `key` seals proves the key
// right and the file damaged. Reads the file only.
bool encryptedWithAnotherKey(const QString& path, const QString& key);

}  // namespace tirvex
