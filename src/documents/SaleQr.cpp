#include "documents/SaleQr.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QPainter>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <memory>
#include <qrencode.h>

#include "core/Amount.h"
#include "core/Barcode.h"
#include "core/HexUtf8.h"
#include "core/ProgramFolder.h"

Q_LOGGING_CATEGORY(lcSaleQr, "tirvex.documents.qr")

namespace tirvex {

namespace {

constexpr int kMaxValueBytes = 255;

// UTF-8 bytes cut to at most 255 without splitting a character.
QByteArray cutUtf8(QByteArray bytes) {
    if (bytes.size() <= kMaxValueBytes) return bytes;
    qsizetype end = kMaxValueBytes;
    // A continuation byte (10xxxxxx) at the cut means the character started before it.
    while (end > 0 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) --end;
    bytes.truncate(end);
    return bytes;
}

void appendField(QByteArray& record, char tag, const QByteArray& value) {
    record.append(tag);
    record.append(static_cast<char>(static_cast<unsigned char>(value.size())));
    record.append(value);
}

// The barcode picture's drawing, as the sales form's picture box draws it: bar unit 2,
// bars 60 high, from 20, 20.
constexpr int kBarUnit = 2;
constexpr double kBarHeight = 60;
constexpr double kBarLeft = 20;
constexpr double kBarTop = 20;

}  // namespace

QByteArray TaxQrAmountText(double amount) {
    // Rounded as the printout shows it, then written plain.
    const double shown = ParseAmount(FormatAmount(amount));
    // A decimal number as readers of the record parse it: a digit before the point, no "-0.00".
    QByteArray text = QByteArray::number(std::fabs(shown), 'f', 2);
    if (shown < 0 && text != "0.00") text.prepend('-');
    return text;
}

QByteArray TaxQrTimeStamp(const QDate& date, const QTime& time) {
    // "Z" says UTC: the shop's local date and time as the world's clock reads them.
    const QDateTime utc = QDateTime(date, time, Qt::LocalTime).toUTC();
    if (!utc.isValid())
        return (date.toString(QStringLiteral("yyyy-MM-dd")) + u'T' + time.toString(QStringLiteral("HH:mm:ss")) + u'Z')
            .toLatin1();
    return (utc.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + u'Z').toLatin1();
}

QByteArray TaxInvoiceQrRecord(const TaxInvoiceQrFields& f) {
    QByteArray record;
    appendField(record, 1, cutUtf8(Utf8ByteString(f.seller)));
    // One byte a character, so any cut is a character boundary.
    appendField(record, 2, CodePageBytes(f.vatNumber, -1).left(kMaxValueBytes));
    appendField(record, 3, TaxQrTimeStamp(f.date, f.time));
    appendField(record, 4, TaxQrAmountText(f.total));
    appendField(record, 5, TaxQrAmountText(f.vat));
    return record;
}

QString TaxInvoiceQrText(const TaxInvoiceQrFields& fields) {
    return QString::fromLatin1(TaxInvoiceQrRecord(fields).toBase64());
}

QImage QrSymbolPicture(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    if (bytes.isEmpty()) return {};
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.constData()), 0, QR_ECLEVEL_M),
        &QRcode_free);
    if (!code) {
        qCWarning(lcSaleQr) << "the QR symbol could not be encoded, errno" << errno;
        return {};
    }
    constexpr int kModule = 6;  // pixels a module: sharp enough to survive JPEG
    constexpr int kQuiet = 4;   // modules of white around the symbol
    const int modules = code->width;
    const int side = (modules + 2 * kQuiet) * kModule;
    QImage image(side, side, QImage::Format_Grayscale8);
    image.fill(255);
    for (int y = 0; y < modules; ++y) {
        for (int x = 0; x < modules; ++x) {
            if (!(code->data[y * modules + x] & 1)) continue;
            for (int dy = 0; dy < kModule; ++dy) {
                uchar* line = image.scanLine((y + kQuiet) * kModule + dy);
                std::fill_n(line + (x + kQuiet) * kModule, kModule, uchar(0));
            }
        }
    }
    return image;
}

QString QrPicturePath() { return QDir(programFolder()).filePath(QStringLiteral("QR.jpg")); }
QString BarcodePicturePath() { return QDir(programFolder()).filePath(QStringLiteral("Barcode.bmp")); }

void RemoveSalePictures() {
    QFile::remove(QrPicturePath());
    QFile::remove(BarcodePicturePath());
}

QImage MakeTaxInvoiceQr(const TaxInvoiceQrFields& fields) { return MakeQrPicture(TaxInvoiceQrText(fields)); }

QImage MakeQrPicture(const QString& text) {
    QFile::remove(QrPicturePath());
    QImage picture = QrSymbolPicture(text);
    if (picture.isNull()) return {};
    if (!picture.save(QrPicturePath(), "JPG", 95))
        qCWarning(lcSaleQr) << "QR.jpg could not be written in" << programFolder();
    return picture;
}

QImage InvoiceBarcodePicture(const QString& number) {
    const QString pattern = Code39Pattern(number.toUpper());
    if (number.isEmpty() || pattern.isEmpty()) return {};
    int bars = 0;
    for (QChar c : pattern) bars += c == u'2' ? int(std::ceil(2.5 * kBarUnit)) : kBarUnit;
    const int width = int(kBarLeft) * 2 + bars + 8;
    QImage image(std::max(width, 200), 130, QImage::Format_RGB32);
    image.fill(Qt::white);
    QString text = number;
    if (!DrawBarcode(QStringLiteral("39"), text, image, kBarUnit, kBarHeight, kBarLeft, kBarTop)) return {};
    return image;
}

bool WriteInvoiceBarcode(const QString& number) {
    QFile::remove(BarcodePicturePath());
    const QImage picture = InvoiceBarcodePicture(number);
    return !picture.isNull() && picture.save(BarcodePicturePath(), "BMP");
}

}  // namespace tirvex
