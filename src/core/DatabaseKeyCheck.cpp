#include "core/DatabaseKeyCheck.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMessageAuthenticationCode>
#include <QPasswordDigestor>
#include <QRegularExpression>
#include <array>
#include <cstring>

#include "database/Database.h"
#include "core/ProgramFolder.h"
#include "core/SettingsFile.h"

Q_LOGGING_CATEGORY(lcKeyCheck, "tirvex.keycheck")

namespace tirvex {

namespace {

// The engine's page format (SQLCipher 3): the first 16 bytes of the file are the key derivation
// salt; each page ends in a reserve of the IV and an HMAC-SHA1 over the page's ciphertext, its IV
// and its page number (4 bytes, little endian), rounded up to the cipher's block.
constexpr int kSaltSize = 16;
constexpr int kKeySize = 32;
constexpr int kIvSize = 16;
constexpr int kHmacSize = 20;
constexpr int kReserveSize = 48;
constexpr int kKdfIterations = 64000;
constexpr int kHmacKdfIterations = 2;
constexpr char kHmacSaltMask = 0x3a;
// The pages looked at: the first ones and some spread over the rest.
constexpr qint64 kLeadingPages = 32;
constexpr qint64 kSpreadPages = 32;
// Where the settings file keeps the database's salt, in hex.
const QString kDatabaseSaltKey = QStringLiteral("Database/Salt");

// The HMAC key the engine derives from `key` for a file with `salt`.
QByteArray hmacKey(const QString& key, QByteArray salt) {
    const QByteArray passphrase = key.toUtf8();
    // x'…' of 64 hex digits is a raw key, of 96 a raw key followed by its salt.
    static const QRegularExpression raw(QStringLiteral("^[xX]'([0-9a-fA-F]{64}|[0-9a-fA-F]{96})'$"));
    QByteArray cipherKey;
    if (const auto m = raw.match(key); m.hasMatch()) {
        const QByteArray bytes = QByteArray::fromHex(m.captured(1).toLatin1());
        cipherKey = bytes.left(kKeySize);
        if (bytes.size() > kKeySize) salt = bytes.mid(kKeySize);
    } else {
        cipherKey = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha1, passphrase, salt, kKdfIterations, kKeySize);
    }
    for (char& c : salt) c ^= kHmacSaltMask;
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha1, cipherKey, salt, kHmacKdfIterations, kKeySize);
}

bool sealedWith(const QByteArray& page, quint32 number, const QByteArray& key) {
    const int start = number == 1 ? kSaltSize : 0;
    const int sealedEnd = kCipherPageSize - kReserveSize + kIvSize;
    QMessageAuthenticationCode mac(QCryptographicHash::Sha1, key);
    mac.addData(page.constData() + start, sealedEnd - start);
    const std::array<char, 4> numberBytes{char(number & 0xff), char((number >> 8) & 0xff), char((number >> 16) & 0xff),
                                          char((number >> 24) & 0xff)};
    mac.addData(numberBytes.data(), int(numberBytes.size()));
    return mac.result() == page.mid(sealedEnd, kHmacSize);
}

// Ciphertext uses every byte value about evenly; text, zeros, a plain page or a filled region do not.
bool looksEncrypted(const QByteArray& page) {
    std::array<int, 256> counts{};
    for (const char c : page) ++counts[quint8(c)];
    int distinct = 0;
    int most = 0;
    for (const int n : counts) {
        distinct += n > 0 ? 1 : 0;
        most = std::max(most, n);
    }
    // 4096 random bytes show nearly all 256 values, none much above 16 times.
    return distinct >= 224 && most <= 64;
}

}  // namespace

UnopenedFile judgeUnopenedDatabase(const QString& path, const QString& key, const QByteArray& recordedSalt) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return UnopenedFile::Damaged;
    const qint64 size = file.size();
    if (size < kCipherPageSize || size % kCipherPageSize != 0) return UnopenedFile::Damaged;
    const qint64 pages = size / kCipherPageSize;
    QList<qint64> numbers;
    for (qint64 n = 1; n <= std::min(pages, kLeadingPages); ++n) numbers << n;
    if (pages > kLeadingPages)
        for (qint64 i = 1; i <= kSpreadPages; ++i) {
            const qint64 n = kLeadingPages + (pages - kLeadingPages) * i / kSpreadPages;
            if (n != numbers.last()) numbers << n;
        }
    const bool recorded = recordedSalt.size() == kSaltSize;
    bool saltAsRecorded = false;
    // The keys the pages may be sealed with: under the salt the file shows, and under the one
    // recorded when the file's first bytes no longer show it.
    QList<QByteArray> macKeys;
    for (const qint64 number : numbers) {
        if (!file.seek((number - 1) * kCipherPageSize)) return UnopenedFile::Damaged;
        const QByteArray page = file.read(kCipherPageSize);
        if (page.size() != kCipherPageSize) return UnopenedFile::Damaged;
        if (number == 1) {
            if (page.startsWith(QByteArrayView("SQLite format 3\0", 16))) return UnopenedFile::Damaged;
            macKeys << hmacKey(key, page.left(kSaltSize));
            saltAsRecorded = recorded && recordedSalt == page.left(kSaltSize);
            if (recorded && !saltAsRecorded) macKeys << hmacKey(key, recordedSalt);
        }
        if (!looksEncrypted(page)) {
            qCInfo(lcKeyCheck) << "page" << number << "of" << path << "is no ciphertext: the file is damaged";
            return UnopenedFile::Damaged;
        }
        for (const QByteArray& macKey : macKeys)
            if (sealedWith(page, quint32(number), macKey)) {
                qCInfo(lcKeyCheck) << "page" << number << "of" << path << "is sealed with the key: the file is damaged";
                return UnopenedFile::Damaged;
            }
    }
    // Another key is proven only under the salt recorded for this very file: a recorded salt that is
    // not the file's (a backup put back by hand, a file or settings of another install) may stand
    // beside a damaged salt of a file of this key, whose pages no salt at hand unseals.
    return saltAsRecorded ? UnopenedFile::AnotherKey : UnopenedFile::CannotTell;
}

QByteArray databaseSalt(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray start = file.read(kSaltSize);
    if (start.size() != kSaltSize || start.startsWith("SQLite format 3")) return {};
    return start;
}

QByteArray recordedDatabaseSalt() {
    const QByteArray salt = QByteArray::fromHex(installationSetting(kDatabaseSaltKey).toLatin1());
    return salt.size() == kSaltSize ? salt : QByteArray();
}

void recordDatabaseSalt(const QByteArray& salt) {
    if (salt.isEmpty() || salt == recordedDatabaseSalt() || !QFileInfo(settingsPath()).isFile()) return;
    // Only the salt's line changes; a file that cannot take it (read-only, a full disk) keeps what it
    // holds, the key among it, and the start goes on.
    if (const int error = writeSettingsFileValue(settingsPath(), kDatabaseSaltKey, QString::fromLatin1(salt.toHex())))
        qCWarning(lcKeyCheck) << "the database's salt cannot be recorded in" << settingsPath() << "-" << strerror(error);
}

}  // namespace tirvex
