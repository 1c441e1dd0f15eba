#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "einvoice/EDocument.h"
#include "einvoice/TillKey.h"

namespace tirvex::einvoice {

// A document as signed: the exact bytes, which nothing re-serialises, and what is stored with them.
struct SignedDocument {
    QByteArray xml;
    QByteArray invoiceHash;  // base64: the next document's previous hash
    QByteArray signature;    // base64
    QString qr;
    bool ok() const { return !xml.isEmpty(); }
};

// The certificate's digest as the authority computes it: base64 of the hex SHA-256 of the
// certificate's base64 text.
QByteArray CertificateDigest(const QByteArray& certificateDer);

// Writes the document, hashes it, signs the hash with the key and stamps it with the certificate
// (DER) at `signingTime` (UTC). Empty when a piece fails or the QR would pass its bound.
SignedDocument SignDocument(const Document& document, const TillKey& key, const QByteArray& certificateDer,
                            const QDateTime& signingTime);

}  // namespace tirvex::einvoice
