/*
 * Makes, stores and uses an elliptic-curve signing key through OpenSSL, and reads the certificates
 * that go with it. A key comes in through generate() or fromEncryptedPem(); when either fails, the
 * TillKey stays empty and its output methods then return empty bytes. Copies of a TillKey share
 * one OpenSSL key by reference count. sign() and VerifyWithCertificate() are the two ends of one
 * scheme, SHA-256 with a DER ECDSA signature, and selfSignedCertificate() gives DER that
 * ReadCertificate() can take apart again.
 */
#include "einvoice/TillKey.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>

namespace tirvex::einvoice {

namespace {

// The freeing function is part of the type, so a pointer type is tied to its OpenSSL free call and
// carries no function pointer at run time.
template <typename T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using Bio = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;
using X509Ptr = std::unique_ptr<X509, Deleter<X509, X509_free>>;

// Takes ownership of `key`. The free function is named because EVP_PKEY is an incomplete type
// here, which shared_ptr could not delete by itself.
std::shared_ptr<EVP_PKEY> wrap(EVP_PKEY* key) {
    return key ? std::shared_ptr<EVP_PKEY>(key, EVP_PKEY_free) : nullptr;
}

// The BIO keeps ownership of `data`, so the bytes are copied out before the BIO is freed.
QByteArray bioBytes(BIO* bio) {
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return size > 0 ? QByteArray(data, int(size)) : QByteArray();
}

X509Ptr parseCertificate(const QByteArray& der) {
    // d2i_X509 moves the pointer it is given past what it has read, hence the local `at`. Bytes
    // that do not parse give null.
    const unsigned char* at = reinterpret_cast<const unsigned char*>(der.constData());
    return X509Ptr(d2i_X509(nullptr, &at, long(der.size())));
}

}  // namespace

TillKey TillKey::generate() {
    TillKey key;
    key.key_ = wrap(EVP_EC_gen("secp256k1"));
    return key;
}

TillKey TillKey::fromEncryptedPem(const QByteArray& pem, const QByteArray& secret) {
    TillKey key;
    // Mirrors encryptedPem(), which writes nothing under an empty secret.
    if (secret.isEmpty()) return key;
    Bio bio(BIO_new_mem_buf(pem.constData(), int(pem.size())));
    if (!bio) return key;
    // With no callback, OpenSSL reads the last argument as a NUL-terminated passphrase. It wants a
    // non-const pointer, so it gets a copy.
    QByteArray pass = secret;
    key.key_ = wrap(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, pass.data()));
    return key;
}

QByteArray TillKey::encryptedPem(const QByteArray& secret) const {
    if (!key_ || secret.isEmpty()) return {};
    Bio bio(BIO_new(BIO_s_mem()));
    if (!bio) return {};
    // Each call draws a new salt and IV, so one key gives different text every time. Compare keys
    // by publicKeyDer(), not by this.
    if (!PEM_write_bio_PKCS8PrivateKey(bio.get(), key_.get(), EVP_aes_256_cbc(), secret.constData(),
                                       int(secret.size()), nullptr, nullptr))
        return {};
    return bioBytes(bio.get());
}

QByteArray TillKey::publicKeyDer() const {
    if (!key_) return {};
    unsigned char* out = nullptr;
    // With `out` null OpenSSL allocates the buffer, which must go back through OPENSSL_free after
    // the copy.
    const int size = i2d_PUBKEY(key_.get(), &out);
    if (size <= 0) return {};
    QByteArray der(reinterpret_cast<const char*>(out), size);
    OPENSSL_free(out);
    return der;
}

QByteArray TillKey::publicKeyPem() const {
    if (!key_) return {};
    Bio bio(BIO_new(BIO_s_mem()));
    if (!bio || !PEM_write_bio_PUBKEY(bio.get(), key_.get())) return {};
    return bioBytes(bio.get());
}

QByteArray TillKey::sign(const QByteArray& data) const {
    if (!key_) return {};
    std::unique_ptr<EVP_MD_CTX, Deleter<EVP_MD_CTX, EVP_MD_CTX_free>> context(EVP_MD_CTX_new());
    size_t size = 0;
    // The call with a null buffer signs nothing: it only asks for the largest size the signature
    // can take.
    if (!context || EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, key_.get()) != 1
        || EVP_DigestSign(context.get(), nullptr, &size, reinterpret_cast<const unsigned char*>(data.constData()),
                          size_t(data.size())) != 1)
        return {};
    QByteArray signature(int(size), '\0');
    if (EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                       reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size())) != 1)
        return {};
    // A DER ECDSA signature varies in length, as its two integers drop leading zeros: at most 72
    // bytes on this curve, often 70 or 71. The second call sets the true size, and the spare bytes
    // are cut.
    signature.resize(int(size));
    return signature;
}

QByteArray TillKey::selfSignedCertificate(const QString& commonName, const QString& organisation) const {
    if (!key_) return {};
    X509Ptr certificate(X509_new());
    if (!certificate) return {};
    // The field counts from zero: 2 means X.509 version 3.
    X509_set_version(certificate.get(), 2);
    // A random positive serial of 16 bytes, as certificate authorities give.
    unsigned char serialBytes[16];
    if (RAND_bytes(serialBytes, sizeof serialBytes) != 1) return {};
    // Clearing the top bit keeps DER from adding a zero byte in front; setting the lowest bit
    // keeps the first byte from being zero. So 0x80 becomes 0x01, and the serial stays 16 bytes
    // long.
    serialBytes[0] &= 0x7f;
    serialBytes[0] |= 0x01;
    std::unique_ptr<BIGNUM, Deleter<BIGNUM, BN_free>> serial(BN_bin2bn(serialBytes, sizeof serialBytes, nullptr));
    if (!serial || !BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(certificate.get()))) return {};
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), 0);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 5L * 365 * 24 * 3600);
    // The name belongs to the certificate: entries added here change it directly, and it is not
    // freed.
    X509_NAME* name = X509_get_subject_name(certificate.get());
    const QByteArray cn = commonName.toUtf8(), o = organisation.toUtf8();
    X509_NAME_add_entry_by_txt(name, "C", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("SA"), -1, -1, 0);
    if (!o.isEmpty())
        X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(o.constData()), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(cn.constData()), -1, -1, 0);
    // Issuer equal to subject makes it self-signed. Signing comes last because it covers the
    // fields set before it; X509_sign returns the signature's size, hence the test for zero or
    // less.
    if (X509_set_issuer_name(certificate.get(), name) != 1 || X509_set_pubkey(certificate.get(), key_.get()) != 1
        || X509_sign(certificate.get(), key_.get(), EVP_sha256()) <= 0)
        return {};
    unsigned char* out = nullptr;
    const int size = i2d_X509(certificate.get(), &out);
    if (size <= 0) return {};
    QByteArray der(reinterpret_cast<const char*>(out), size);
    OPENSSL_free(out);
    return der;
}

CertificateFacts ReadCertificate(const QByteArray& der) {
    CertificateFacts facts;
    X509Ptr certificate = parseCertificate(der);
    if (!certificate) return facts;
    // The issuer as the authority's samples write it: the last name first, ", " between them, UTF-8.
    Bio bio(BIO_new(BIO_s_mem()));
    // Taking ESC_MSB out leaves Arabic letters as UTF-8 instead of backslash codes. Entries added
    // as C, O, CN read back as "CN=..., O=..., C=SA".
    const unsigned long flags = (ASN1_STRFLGS_RFC2253 & ~ASN1_STRFLGS_ESC_MSB) | XN_FLAG_SEP_CPLUS_SPC | XN_FLAG_DN_REV
                                | XN_FLAG_FN_SN | XN_FLAG_DUMP_UNKNOWN_FIELDS;
    if (bio && X509_NAME_print_ex(bio.get(), X509_get_issuer_name(certificate.get()), 0, flags) >= 0)
        facts.issuer = QString::fromUtf8(bioBytes(bio.get()));
    std::unique_ptr<BIGNUM, Deleter<BIGNUM, BN_free>> serial(
        ASN1_INTEGER_to_BN(X509_get_serialNumber(certificate.get()), nullptr));
    if (serial) {
        // A 16-byte serial is too large for the built-in integers, so OpenSSL prints it. The text
        // is OpenSSL's to free, and freeing null does nothing.
        char* text = BN_bn2dec(serial.get());
        if (text) facts.serial = QString::fromLatin1(text);
        OPENSSL_free(text);
    }
    // Points into the certificate, so it is copied and not freed.
    const ASN1_BIT_STRING* signature = nullptr;
    X509_get0_signature(&signature, nullptr, certificate.get());
    if (signature)
        facts.signature = QByteArray(reinterpret_cast<const char*>(ASN1_STRING_get0_data(signature)),
                                     ASN1_STRING_length(signature));
    unsigned char* out = nullptr;
    const int size = i2d_PUBKEY(X509_get0_pubkey(certificate.get()), &out);
    if (size > 0) facts.publicKey = QByteArray(reinterpret_cast<const char*>(out), size);
    OPENSSL_free(out);
    return facts;
}

bool VerifyWithCertificate(const QByteArray& der, const QByteArray& data, const QByteArray& signature) {
    X509Ptr certificate = parseCertificate(der);
    // Borrowed from `certificate`, which must outlive the check.
    EVP_PKEY* key = certificate ? X509_get0_pubkey(certificate.get()) : nullptr;
    if (!key) return false;
    std::unique_ptr<EVP_MD_CTX, Deleter<EVP_MD_CTX, EVP_MD_CTX_free>> context(EVP_MD_CTX_new());
    // A mismatch gives 0 and other failures may give negative values, so only exactly 1 counts as
    // valid. The certificate's dates and issuer play no part.
    return context && EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key) == 1
           && EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                               size_t(signature.size()), reinterpret_cast<const unsigned char*>(data.constData()),
                               size_t(data.size()))
                  == 1;
}

}  // namespace tirvex::einvoice
