#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

#include "einvoice/EDocument.h"
#include "einvoice/Stamp.h"

namespace tirvex {
class Database;
}

namespace tirvex::einvoice {

// A till as its own settings file keeps it: its UUID, the PC it was made on, and the secret its
// key is encrypted under. The file is its owner's alone; the secret is never shown or logged.
struct TillIdentity {
    QString uuid;
    QString machineId;
    QByteArray secret;
};

// The PC's machine id (/etc/machine-id, else the D-Bus one); empty when neither can be read.
QString CurrentMachineId();

// Reads the till's identity from the settings file at `settingsPath`; at the first start makes it
// (a new UUID, `machineId`, a random secret) and writes it there. None, `error` saying why in
// Arabic, when the file cannot be read or written.
std::optional<TillIdentity> EnsureTillIdentity(const QString& settingsPath, const QString& machineId, QString* error = nullptr);

// The till's last counter and hash as kept beside the database, so that a restored older copy
// never reuses a counter; `pending` is the document a save has signed but not yet committed.
struct ChainRecord {
    QString till;
    qint64 counter = 0;
    QString hash;
    qint64 pendingCounter = 0;
    QString pendingHash;
};
QString ChainRecordPath(const QString& databasePath);  // <database>.chain
std::optional<ChainRecord> ReadChainRecord(const QString& path);
// Written whole, synced, its owner's alone: the system error, or 0.
int WriteChainRecord(const QString& path, const ChainRecord& record);

// What a signing in a save gave: the document as signed and its counter, or the Arabic words
// why nothing was signed. `lostFrom`..`lostTo` are counters a restored older copy lost (0: none).
struct ChainedDocument {
    SignedDocument document;
    qint64 counter = 0;
    QString refusal;
    qint64 lostFrom = 0;
    qint64 lostTo = 0;
    bool ok() const { return refusal.isEmpty() && document.ok(); }
};

// The shop's documents the signed ones stand for.
enum class ShopDocument { Sale = 1, SalesReturn = 2 };

// Signs the shop's documents with one till's key and moves its chain. Made per save: sign() runs in
// the save's own transaction (a save rolled back takes no counter), committed() after its commit.
class TillChain {
public:
    TillChain(Database& db, TillIdentity identity, QString machineId, QString recordPath);

    // Takes the next counter and the previous document's hash, signs the document (its uuid, counter
    // and previous hash are set here), stores the exact bytes with them, moves the chain. A till at
    // its first signature makes its key and its stand-in certificate here. Must run in a transaction.
    ChainedDocument sign(Document document, ShopDocument kind, qint64 documentId, const QDateTime& signingTime);
    // The save committed; the record beside the database (written before the commit) stands.
    void committed();

private:
    Database& db_;
    TillIdentity identity_;
    QString machineId_;
    QString recordPath_;
    std::optional<ChainRecord> signed_;
    std::optional<std::pair<qint64, QString>> startedAt_;
};

}  // namespace tirvex::einvoice
