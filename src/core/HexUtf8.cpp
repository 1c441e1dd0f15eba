/*
 * Converts bytes to hex text and back, and text to UTF-8 or code-page bytes. What ToHex writes,
 * FromHex reads back to the same bytes, because the reader skips the blanks and line ends the
 * writer puts in. UTF-8 output goes through ToUTF8, which replaces lone surrogates first. Bad hex
 * raises ConversionError, while an unknown code page gives an empty result.
 */
#include "core/HexUtf8.h"

#include <QTextCodec>

namespace tirvex {

ConversionError::ConversionError(std::uint32_t number, const QString& source, const QString& description)
    : std::runtime_error(description.toStdString()), number_(number), source_(source), description_(description) {}

namespace {

constexpr int kBytesPerLine = 16;
constexpr int kUtf8CodePage = 65001;
constexpr int kAnsiCodePage = 1256;  // the Arabic Windows code page the shop's data came from

int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

bool isSeparator(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

[[noreturn]] void throwNotHex() {
    throw ConversionError(kFromHexError, QStringLiteral("FromHex"),
                          QStringLiteral("CryptStringToBinary failed, error ") + QString::number(kInvalidDataCode));
}

// Qt writes "?" for a lone surrogate; the exchange files carry the replacement character instead.
QString withLoneSurrogatesReplaced(const QString& text) {
    QString out;
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // The bounds test comes before the look at the next unit, so a high surrogate at the end
        // of the text counts as lone. D83D DE00 is copied as a pair; D83D before "A" gives U+FFFD,
        // then "A".
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            out.append(c);
            out.append(text.at(++i));
        } else if (c.isSurrogate()) {
            out.append(QChar(QChar::ReplacementCharacter));
        } else {
            out.append(c);
        }
    }
    return out;
}

bool hasSurrogate(const QString& text) {
    for (QChar c : text)
        if (c.isSurrogate()) return true;
    return false;
}

}  // namespace

QString ToHex(const QByteArray& bytes) {
    static const char digits[] = "0123456789abcdef";
    QString out;
    // Room for the whole text at once: three characters a byte, three more a line. Sixteen bytes
    // need 50 characters (32 digits, 16 blanks, CR LF) and 54 are reserved.
    out.reserve(bytes.size() * 3 + (bytes.size() / kBytesPerLine + 1) * 3);
    for (int i = 0; i < bytes.size(); ++i) {
        const int column = i % kBytesPerLine;
        if (column == kBytesPerLine / 2) out.append(QLatin1String("  "));
        else if (column != 0) out.append(u' ');
        const auto b = static_cast<unsigned char>(bytes.at(i));
        out.append(QLatin1Char(digits[b >> 4]));
        out.append(QLatin1Char(digits[b & 0x0f]));
        if (column == kBytesPerLine - 1 || i == bytes.size() - 1) out.append(QLatin1String("\r\n"));
    }
    return out;
}

QByteArray FromHex(const QString& hex) {
    QByteArray bytes;
    if (hex.isEmpty()) return bytes;
    bytes.reserve(hex.size() / 3 + 1);
    int i = 0;
    const int n = hex.size();
    while (i < n) {
        if (isSeparator(hex.at(i))) {
            ++i;
            continue;
        }
        // A last digit without a partner fails here, as in "4a 5". Blanks may not split a pair: "4
        // a" fails below, where the blank has no hex value.
        if (i + 1 >= n) throwNotHex();
        const int high = hexValue(hex.at(i));
        const int low = hexValue(hex.at(i + 1));
        if (high < 0 || low < 0) throwNotHex();
        bytes.append(char((high << 4) | low));
        i += 2;
    }
    return bytes;
}

QByteArray ToUTF8(const QString& text) {
    // Valid pairs also take the longer path, and come through it unchanged.
    return hasSurrogate(text) ? withLoneSurrogatesReplaced(text).toUtf8() : text.toUtf8();
}

QString FromUTF8(const QByteArray& bytes) { return QString::fromUtf8(bytes); }

QByteArray CodePageBytes(const QString& text, int codePage) {
    if (codePage == -1) codePage = kAnsiCodePage;
    if (codePage == kUtf8CodePage) return ToUTF8(text);
    // By now -1 has become 1256, so the codec asked for is "CP1256".
    QTextCodec* codec = QTextCodec::codecForName(QByteArray("CP") + QByteArray::number(codePage));
    if (!codec) return QByteArray();
    return codec->fromUnicode(text);
}

QByteArray Utf8ByteString(const QString& text) { return ToUTF8(text); }

}  // namespace tirvex
