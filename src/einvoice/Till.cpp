#include "einvoice/Till.h"

#include <QFile>
#include <QLoggingCategory>
#include <QUuid>
#include <openssl/rand.h>
#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

#include "database/Database.h"
#include "database/DurableFiles.h"
#include "core/SettingsFile.h"
#include "einvoice/InvoiceHash.h"
#include "einvoice/TillKey.h"
#include <QHash>

Q_LOGGING_CATEGORY(lcTill, "tirvex.einvoice.till")

namespace tirvex::einvoice {

namespace {

const QString kTillKey = QStringLiteral("EInvoice/Till");
const QString kMachineKey = QStringLiteral("EInvoice/MachineId");
const QString kSecretKey = QStringLiteral("EInvoice/Secret");

QString cannotSignText() {
    return QStringLiteral("تعذر توقيع الفاتورة الإلكترونية، لم يتم حفظ الفاتورة");
}

// The key opened once a run: its encryption is slow on purpose, and a save must not pay for it.
TillKey openedKey(const QByteArray& pem, const QByteArray& secret) {
    static QHash<QByteArray, TillKey> opened;
    const QByteArray id = Sha256(pem + '\n' + secret);
    if (const auto it = opened.constFind(id); it != opened.cend()) return *it;
    TillKey key = TillKey::fromEncryptedPem(pem, secret);
    if (!key.isNull()) opened.insert(id, key);
    return key;
}

QString copiedTillText() {
    return QStringLiteral("نقطة البيع هذه منسوخة من جهاز آخر ولا توقع الفواتير حتى تسجل لدى الهيئة كنقطة بيع مستقلة");
}

}  // namespace

QString CurrentMachineId() {
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        QFile file(QString::fromLatin1(path));
        if (file.open(QIODevice::ReadOnly)) {
            const QString id = QString::fromLatin1(file.readAll()).trimmed();
            if (!id.isEmpty()) return id;
        }
    }
    return {};
}

std::optional<TillIdentity> EnsureTillIdentity(const QString& settingsPath, const QString& machineId, QString* error) {
    TillIdentity identity;
    identity.uuid = settingsFileValue(settingsPath, kTillKey).value_or(QString());
    identity.machineId = settingsFileValue(settingsPath, kMachineKey).value_or(QString());
    identity.secret = settingsFileValue(settingsPath, kSecretKey).value_or(QString()).toLatin1();
    if (!identity.uuid.isEmpty() && !identity.secret.isEmpty()) return identity;
    if (!QFile::exists(settingsPath)) {
        if (error) *error = QStringLiteral("ملف الإعدادات غير موجود، تعذر تسجيل نقطة البيع");
        return std::nullopt;
    }
    // The first start of this folder: the till is made here, on this PC.
    unsigned char random[32];
    if (RAND_bytes(random, sizeof random) != 1) {
        if (error) *error = QStringLiteral("تعذر إنشاء مفتاح نقطة البيع");
        return std::nullopt;
    }
    identity.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    identity.machineId = machineId;
    identity.secret = QByteArray(reinterpret_cast<const char*>(random), sizeof random).toBase64();
    for (const auto& [key, value] : {std::pair{kSecretKey, QString::fromLatin1(identity.secret)}, std::pair{kMachineKey, machineId},
                                     std::pair{kTillKey, identity.uuid}}) {
        if (const int e = writeSettingsFileValue(settingsPath, key, value); e != 0) {
            qCWarning(lcTill) << "the till's identity could not be written:" << strerror(e);
            if (error) *error = QStringLiteral("تعذر الكتابة في ملف الإعدادات، لم تسجل نقطة البيع");
            return std::nullopt;
        }
    }
    return identity;
}

// The record's size on the disk: one sector.
constexpr int kChainRecordSize = 512;

QString ChainRecordPath(const QString& databasePath) { return databasePath + QStringLiteral(".chain"); }

std::optional<ChainRecord> ReadChainRecord(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray text = file.readAll();
    ChainRecord r;
    r.till = settingsTextValue(text, QStringLiteral("Chain/Till")).value_or(QString());
    r.counter = settingsTextValue(text, QStringLiteral("Chain/Counter")).value_or(QString()).toLongLong();
    r.hash = settingsTextValue(text, QStringLiteral("Chain/Hash")).value_or(QString());
    r.pendingCounter = settingsTextValue(text, QStringLiteral("Chain/PendingCounter")).value_or(QString()).toLongLong();
    r.pendingHash = settingsTextValue(text, QStringLiteral("Chain/PendingHash")).value_or(QString());
    if (r.till.isEmpty()) return std::nullopt;
    return r;
}

int WriteChainRecord(const QString& path, const ChainRecord& r) {
    const QByteArray text = "[Chain]\nTill=" + r.till.toLatin1() + "\nCounter=" + QByteArray::number(r.counter) + "\nHash="
                            + r.hash.toLatin1() + "\nPendingCounter=" + QByteArray::number(r.pendingCounter)
                            + "\nPendingHash=" + r.pendingHash.toLatin1() + '\n';
    // One sector rewritten in place and synced once, so that a save pays one disk wait for it: a
    // write of one aligned sector lands whole or not at all. A new file is made whole, as any other.
    if (text.size() > kChainRecordSize) return EOVERFLOW;
    QByteArray sector = text + ';' + QByteArray(kChainRecordSize - text.size() - 2, ' ') + '\n';
    if (!QFile::exists(path)) return writeWhole(path, [&](int fd) { return writeAll(fd, sector); });
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    int error = ::pwrite(fd, sector.constData(), size_t(sector.size()), 0) == sector.size() ? 0 : (errno ? errno : EIO);
    if (error == 0 && ::ftruncate(fd, sector.size()) != 0) error = errno;
    if (error == 0 && ::fdatasync(fd) != 0) error = errno;
    ::close(fd);
    return error;
}

TillChain::TillChain(Database& db, TillIdentity identity, QString machineId, QString recordPath)
    : db_(db), identity_(std::move(identity)), machineId_(std::move(machineId)), recordPath_(std::move(recordPath)) {}

ChainedDocument TillChain::sign(Document document, ShopDocument kind, qint64 number, const QDateTime& signingTime) {
    ChainedDocument out;
    if (!db_.inTransaction()) throw std::logic_error("a document is signed in its save's transaction");
    // A folder copied to another PC carries this till's identity: it signs nothing of its own.
    if (identity_.machineId != machineId_ || identity_.uuid.isEmpty()) {
        qCWarning(lcTill) << "the till" << identity_.uuid << "was made on another PC: nothing is signed";
        out.refusal = copiedTillText();
        return out;
    }
    TillKey key;
    QByteArray certificate;
    qint64 last = 0;
    QString lastHash = QString::fromLatin1(kFirstPreviousHash);
    bool known = false;
    {
        Query q = db_.query(QStringLiteral("SELECT LastIcv, LastHash, KeyPem, Certificate FROM EInvoice_Tills WHERE Till = ?"));
        q.bind(1, identity_.uuid);
        if (q.next()) {
            known = true;
            last = q.toInt(0);
            lastHash = q.toText(1);
            key = openedKey(q.toBlob(2), identity_.secret);
            certificate = q.toBlob(3);
        }
    }
    const std::optional<ChainRecord> record = ReadChainRecord(recordPath_);
    const bool recordOfThisTill = record && record->till == identity_.uuid;
    // Where this folder's record puts the chain: its committed counter, or the save it signed last
    // (committed or not: the record is written before the commit).
    const bool pendingAhead = recordOfThisTill && record->pendingCounter > record->counter;
    const qint64 recordTop = !recordOfThisTill ? 0 : pendingAhead ? record->pendingCounter : record->counter;
    const QString recordTopHash = !recordOfThisTill ? QString() : pendingAhead ? record->pendingHash : record->hash;
    const bool atRecord = recordOfThisTill && ((last == record->counter && (last == 0 || lastHash == record->hash))
                                               || (last == record->pendingCounter && lastHash == record->pendingHash));
    if (atRecord || (!recordOfThisTill && last == 0)) {
        // The chain as this till left it.
    } else if (recordOfThisTill && last < record->counter) {
        // An older copy of the database: the chain goes on from the record, never reusing a counter
        // it may have given; the counters between are lost.
        out.lostFrom = last + 1;
        out.lostTo = recordTop;
        qCWarning(lcTill) << "the database's chain stands at" << last << "behind the till's record" << recordTop
                          << ": counters" << out.lostFrom << "to" << out.lostTo << "were lost with the restore";
        last = recordTop;
        lastHash = recordTopHash;
    } else {
        // The database's chain stands where this folder never put it: another copy of this till signed.
        qCWarning(lcTill) << "the chain of till" << identity_.uuid << "stands at" << last
                          << "where this folder's record does not: this folder is a copy";
        out.refusal = copiedTillText();
        return out;
    }
    if (!known) {
        key = TillKey::generate();
        certificate = key.selfSignedCertificate(QStringLiteral("TRVX-") + identity_.uuid, document.seller.name);
        const QByteArray pem = key.encryptedPem(identity_.secret);
        if (key.isNull() || certificate.isEmpty() || pem.isEmpty()) {
            qCWarning(lcTill) << "the till's key or certificate could not be made";
            out.refusal = cannotSignText();
            return out;
        }
        db_.exec(QStringLiteral("INSERT INTO EInvoice_Tills (Till, MachineId, LastIcv, LastHash, KeyPem, Certificate) "
                                "VALUES (?, ?, 0, ?, ?, ?)"),
                 {identity_.uuid, machineId_, lastHash, pem, certificate});
    }
    if (key.isNull()) {
        qCWarning(lcTill) << "the till's key does not open with the secret of its settings file";
        out.refusal = cannotSignText();
        return out;
    }
    document.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    document.counter = last + 1;
    document.previousHash = lastHash;
    SignedDocument s = SignDocument(document, key, certificate, signingTime);
    if (!s.ok()) {
        qCWarning(lcTill) << "document" << number << "could not be signed";
        out.refusal = cannotSignText();
        return out;
    }
    // UNIQUE (Till, Icv) keeps two saves from taking one counter.
    db_.exec(QStringLiteral("INSERT INTO EInvoice_Documents (Till, Icv, Uuid, TypeCode, TypeName, DocKind, DocId, Pih, Hash, "
                            "Qr, Xml, SignedAt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {identity_.uuid, document.counter, document.uuid, int(document.type),
              document.standard ? QStringLiteral("0100000") : QStringLiteral("0200000"), int(kind), number,
              document.previousHash, QString::fromLatin1(s.invoiceHash), s.qr, s.xml,
              signingTime.toUTC().toString(Qt::ISODate)});
    db_.exec(QStringLiteral("UPDATE EInvoice_Tills SET LastIcv = ?, LastHash = ? WHERE Till = ?"),
             {document.counter, QString::fromLatin1(s.invoiceHash), identity_.uuid});
    // The record names the document as pending before the commit, so that a kill between the
    // commit and the record is told apart from another copy's signature.
    ChainRecord next;
    next.till = identity_.uuid;
    // The committed state is the one before this save's first signature: a save that signs twice
    // (a credit note and an invoice) and rolls back leaves the record at it.
    if (!startedAt_) startedAt_ = std::pair{document.counter - 1, document.previousHash};
    next.counter = startedAt_->first;
    next.hash = startedAt_->second;
    next.pendingCounter = document.counter;
    next.pendingHash = QString::fromLatin1(s.invoiceHash);
    if (const int e = WriteChainRecord(recordPath_, next); e != 0) {
        qCWarning(lcTill) << "the chain's record beside the database could not be written:" << strerror(e);
        out.refusal = cannotSignText();
        return out;
    }
    signed_ = next;
    out.document = s;
    out.counter = document.counter;
    return out;
}

void TillChain::committed() {
    // The record already names the save's last document as pending, synced before the commit; the
    // next save's record makes it its counter. No second write, no second sync.
    signed_.reset();
    startedAt_.reset();
}

}  // namespace tirvex::einvoice
