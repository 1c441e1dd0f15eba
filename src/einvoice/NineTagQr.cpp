#include "einvoice/NineTagQr.h"

namespace tirvex::einvoice {

QByteArray NineTagRecord(const NineTagFields& f) {
    const QByteArray values[] = {f.seller.toUtf8(), f.vatNumber.toUtf8(), f.timeStamp.toUtf8(), f.total, f.vat,
                                 f.invoiceHash,     f.signature,          f.publicKey,           f.certificateSignature};
    QByteArray record;
    int tag = 0;
    for (const QByteArray& value : values) {
        ++tag;
        // A field cut short would be another document's: none is cut, the whole record fails.
        if (value.size() > 255) return {};
        record += char(tag);
        record += char(value.size());
        record += value;
    }
    return record;
}

QString NineTagQrText(const NineTagFields& fields) {
    const QByteArray record = NineTagRecord(fields);
    if (record.isEmpty()) return {};
    const QByteArray text = record.toBase64();
    return text.size() > kNineTagQrLimit ? QString() : QString::fromLatin1(text);
}

}  // namespace tirvex::einvoice

namespace tirvex::einvoice {

bool SellerFitsNineTagQr(const QString& seller, const QString& vatNumber) {
    NineTagFields widest;
    widest.seller = seller;
    widest.vatNumber = vatNumber;
    widest.timeStamp = QStringLiteral("2026-12-31T23:59:59");
    widest.total = QByteArray(18, '9');  // more than any amount of the shop's range
    widest.vat = QByteArray(18, '9');
    widest.invoiceHash = QByteArray(44, 'h');
    widest.signature = QByteArray(96, 's');          // base64 of a DER signature of at most 72 bytes
    widest.publicKey = QByteArray(88, 'k');          // a secp256k1 key's SubjectPublicKeyInfo
    widest.certificateSignature = QByteArray(72, 'c');
    return !NineTagQrText(widest).isEmpty();
}

}  // namespace tirvex::einvoice
