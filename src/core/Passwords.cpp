/*
 * Hashes and checks passwords through libsodium, draws random keys and scans text for control
 * characters. Each function that uses libsodium starts it first, so callers need no set-up of
 * their own.
 */
#include "core/Passwords.h"

#include <sodium.h>
#include <stdexcept>

namespace tirvex {

namespace {
// The start runs once, in the first call, and its result is kept: after a failure every later call
// throws too.
void ensureSodium() {
    static const int ready = sodium_init();
    if (ready < 0) throw std::runtime_error("libsodium could not start");
}
}  // namespace

QString hashPassword(const QString& password) {
    ensureSodium();
    const QByteArray bytes = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.constData(), quint64(bytes.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString& hash, const QString& password) {
    ensureSodium();
    const QByteArray stored = hash.toLatin1();
    // STRBYTES counts the closing NUL, so a text that long cannot be a stored hash; it fails like
    // a wrong password.
    if (stored.isEmpty() || stored.size() >= crypto_pwhash_STRBYTES) return false;
    const QByteArray bytes = password.toUtf8();
    return crypto_pwhash_str_verify(stored.constData(), bytes.constData(), quint64(bytes.size())) == 0;
}

QString randomKeyHex(int bytes) {
    ensureSodium();
    QByteArray buffer(bytes, Qt::Uninitialized);
    randombytes_buf(buffer.data(), size_t(buffer.size()));
    return QString::fromLatin1(buffer.toHex());
}

bool holdsControlCharacter(const QString& text) {
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control) return true;
    return false;
}

}  // namespace tirvex
