#pragma once

#include <QByteArray>
#include <QString>

namespace tirvex::einvoice {

// The fields of the integration phase's QR: the first five as the first phase's, then the
// document's hash, its signature, the till's public key and the certificate's signature.
struct NineTagFields {
    QString seller;
    QString vatNumber;
    QString timeStamp;    // the document's own date and time, yyyy-MM-ddTHH:mm:ss
    QByteArray total;     // with VAT, as the document writes it
    QByteArray vat;
    QByteArray invoiceHash;  // base64 text
    QByteArray signature;    // base64 text
    QByteArray publicKey;    // DER bytes
    QByteArray certificateSignature;  // DER bytes
};

// The QR's most characters, the authority's bound.
inline constexpr int kNineTagQrLimit = 700;

// The tag-length-value record, each length one byte; empty when a field passes 255 bytes.
QByteArray NineTagRecord(const NineTagFields& fields);
// The record in base64; empty when it cannot be made or passes kNineTagQrLimit characters.
QString NineTagQrText(const NineTagFields& fields);

}  // namespace tirvex::einvoice

namespace tirvex::einvoice {

// True when a document of this seller's fits the QR's bound at its largest: the longest totals,
// signatures and key the stamp gives.
bool SellerFitsNineTagQr(const QString& seller, const QString& vatNumber);

}  // namespace tirvex::einvoice
