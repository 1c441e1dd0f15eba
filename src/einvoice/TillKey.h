#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

typedef struct evp_pkey_st EVP_PKEY;

namespace tirvex::einvoice {

// A till's signing key: ECDSA on secp256k1, as the authority specifies. Never written out but
// encrypted, never logged.
class TillKey {
public:
    TillKey() = default;
    // A new key; an empty one when OpenSSL cannot make it.
    static TillKey generate();
    // The key from its encrypted PEM (PKCS#8 with AES-256 under `secret`); empty when the secret
    // or the text is wrong.
    static TillKey fromEncryptedPem(const QByteArray& pem, const QByteArray& secret);

    bool isNull() const { return !key_; }
    QByteArray encryptedPem(const QByteArray& secret) const;
    // The public key as a DER SubjectPublicKeyInfo (the QR's tag 8) and as PEM.
    QByteArray publicKeyDer() const;
    QByteArray publicKeyPem() const;
    // The DER ECDSA signature (SHA-256) of `data`; empty on failure.
    QByteArray sign(const QByteArray& data) const;
    // A certificate of the till's own standing in until the authority issues one: the common name
    // and organisation given, five years from now, DER.
    QByteArray selfSignedCertificate(const QString& commonName, const QString& organisation) const;

    EVP_PKEY* get() const { return key_.get(); }

private:
    std::shared_ptr<EVP_PKEY> key_;
};

// What the stamp reads from a certificate (DER): the issuer as the authority writes it
// ("CN=…, DC=…"), the serial in decimal, the signature's DER bytes (the QR's tag 9) and its
// public key's DER. Empty fields when the bytes are no certificate.
struct CertificateFacts {
    QString issuer;
    QString serial;
    QByteArray signature;
    QByteArray publicKey;
};
CertificateFacts ReadCertificate(const QByteArray& der);

// True when `signature` (DER) is a valid ECDSA SHA-256 signature of `data` by the certificate's key.
bool VerifyWithCertificate(const QByteArray& der, const QByteArray& data, const QByteArray& signature);

}  // namespace tirvex::einvoice
