#pragma once

#include <QByteArray>
#include <QString>

namespace tirvex::test {

// The whole field `tag` (tag, length, value) of tag-length-value bytes; empty when it is absent.
inline QByteArray tlvField(const QByteArray& record, int tag) {
    qsizetype at = 0;
    while (at + 2 <= record.size()) {
        const int length = static_cast<unsigned char>(record[at + 1]);
        if (record[at] == tag) return record.mid(at, 2 + length);
        at += 2 + length;
    }
    return {};
}

// The value bytes of field `tag` of a Base64 tax QR text; `missing` when it is absent.
inline QByteArray taxQrValue(const QString& text, int tag, const QByteArray& missing = "<missing>") {
    const QByteArray field = tlvField(QByteArray::fromBase64(text.toLatin1()), tag);
    return field.isEmpty() ? missing : field.mid(2);
}

}  // namespace tirvex::test
