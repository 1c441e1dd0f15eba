#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <stdexcept>

namespace tirvex {

// A conversion that cannot be made. Numbers are the object error base plus the routine's own
// offset; the description ends with the error code in decimal, as the exchange readers show it.
class ConversionError : public std::runtime_error {
public:
    ConversionError(std::uint32_t number, const QString& source, const QString& description);
    std::uint32_t number() const { return number_; }
    QString source() const { return source_; }
    QString description() const { return description_; }

private:
    std::uint32_t number_;
    QString source_;
    QString description_;
};

inline constexpr std::uint32_t kObjectErrorBase = 0x80040000u;
inline constexpr std::uint32_t kFromHexError = kObjectErrorBase + 0x6000u;
// Code of a text that is not hex (the code Windows' decoder gives for invalid data).
inline constexpr int kInvalidDataCode = 13;

// Bytes as hex text in the exchange files' layout: lower-case pairs, one blank between bytes and
// two after the eighth, sixteen bytes a line, every line ended by CR LF. No bytes: empty text.
QString ToHex(const QByteArray& bytes);

// The bytes of a hex text. Blanks, tabs and line ends between bytes are skipped and both letter
// cases are read. Throws ConversionError when the text holds anything else or half a byte.
QByteArray FromHex(const QString& hex);

// UTF-8 bytes of a text; a lone surrogate becomes U+FFFD (EF BF BD), never a question mark.
QByteArray ToUTF8(const QString& text);

// Text of UTF-8 bytes; each invalid sequence reads as U+FFFD.
QString FromUTF8(const QByteArray& bytes);

// The text's bytes in a code page: 65001 is UTF-8, -1 the program's ANSI code page (windows-1256);
// others are Windows code page numbers. Characters the page lacks become "?"; an unknown page
// gives no bytes.
QByteArray CodePageBytes(const QString& text, int codePage);

// Exactly the UTF-8 bytes of the text (the seller name of the tax-invoice QR code).
QByteArray Utf8ByteString(const QString& text);

}  // namespace tirvex
