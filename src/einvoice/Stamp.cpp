#include "einvoice/Stamp.h"

#include <QHash>

#include "einvoice/InvoiceHash.h"
#include "einvoice/NineTagQr.h"
#include "einvoice/UblWriter.h"

namespace tirvex::einvoice {

QByteArray CertificateDigest(const QByteArray& certificateDer) {
    return Sha256HexBase64(certificateDer.toBase64());
}

SignedDocument SignDocument(const Document& document, const TillKey& key, const QByteArray& certificateDer,
                            const QDateTime& signingTime) {
    SignedDocument signedDocument;
    // A till signs with one certificate for months: its facts are read once a run.
    static QHash<QByteArray, CertificateFacts> known;
    auto found = known.constFind(certificateDer);
    if (found == known.cend()) {
        const CertificateFacts read = ReadCertificate(certificateDer);
        if (read.serial.isEmpty()) return signedDocument;
        found = known.insert(certificateDer, read);
    }
    const CertificateFacts& facts = *found;
    if (key.isNull() || facts.serial.isEmpty()) return signedDocument;

    // The hash leaves out the parts the stamp fills, so the document written with them empty has
    // the hash of the document written with them.
    const QByteArray hash = InvoiceHash(WriteUbl(document, Stamp()));
    if (hash.isEmpty()) return signedDocument;
    const QByteArray signature = key.sign(QByteArray::fromBase64(hash));
    if (signature.isEmpty()) return signedDocument;

    Stamp stamp;
    stamp.invoiceHash = hash;
    stamp.signature = signature.toBase64();
    stamp.certificate = certificateDer.toBase64();
    stamp.certificateDigest = CertificateDigest(certificateDer);
    stamp.signingTime = signingTime.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"));
    stamp.issuer = facts.issuer;
    stamp.serial = facts.serial;
    stamp.signedPropertiesDigest = Sha256HexBase64(SignedPropertiesText(stamp, true));

    NineTagFields qr;
    qr.seller = document.seller.name;
    qr.vatNumber = document.seller.vatNumber;
    qr.timeStamp = document.issueDate.toString(Qt::ISODate) + u'T' + document.issueTime.toString(QStringLiteral("HH:mm:ss"));
    qr.total = UblAmount(document.taxInclusive);
    qr.vat = UblAmount(document.vatTotal);
    qr.invoiceHash = hash;
    qr.signature = stamp.signature;
    qr.publicKey = facts.publicKey;
    qr.certificateSignature = facts.signature;
    stamp.qr = NineTagQrText(qr);
    if (stamp.qr.isEmpty()) return signedDocument;

    const QByteArray xml = WriteUbl(document, stamp);
    // The stamped bytes must hash as the bytes signed did: a writer that lets the stamp reach the
    // hashed parts signs nothing.
    if (InvoiceHash(xml) != hash) return signedDocument;
    signedDocument.xml = xml;
    signedDocument.invoiceHash = hash;
    signedDocument.signature = stamp.signature;
    signedDocument.qr = stamp.qr;
    return signedDocument;
}

}  // namespace tirvex::einvoice
