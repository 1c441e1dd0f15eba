#pragma once

#include <QByteArray>
#include <optional>

namespace tirvex::einvoice {

// The document's bytes as the authority hashes them: parsed as they stand, less
// ext:UBLExtensions, cac:Signature and the QR's cac:AdditionalDocumentReference, in canonical
// XML 1.1 without comments. None when the bytes are not well-formed XML or declare a DTD.
std::optional<QByteArray> CanonicalInvoice(const QByteArray& xml);

// The SHA-256 of the canonical form, base64; empty when the bytes are not well-formed XML.
QByteArray InvoiceHash(const QByteArray& xml);

// SHA-256 of the bytes: raw, or as the authority writes some digests, base64 of the lowercase hex.
QByteArray Sha256(const QByteArray& bytes);
QByteArray Sha256HexBase64(const QByteArray& bytes);

}  // namespace tirvex::einvoice
