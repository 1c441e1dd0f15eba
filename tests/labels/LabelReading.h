#pragma once

#include <QDir>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>
#include <ZXing/ReadBarcode.h>
#include <algorithm>

#include "Tools.h"

namespace tirvex::test {

// The pages of a PDF as grey pictures, rasterised by pdftoppm at `dpi`.
inline QList<QImage> rasterPages(const QString& pdf, int dpi = 300) {
    QTemporaryDir dir;
    const ToolRun r = runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi),
                                                           QStringLiteral("-gray"), QStringLiteral("-png"), pdf,
                                                           dir.filePath(QStringLiteral("page"))});
    QList<QImage> pages;
    if (!r.ok()) return pages;
    QStringList files = QDir(dir.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name);
    for (const QString& f : files) pages.append(QImage(dir.filePath(f)));
    return pages;
}

// The number of pages pdfinfo counts.
inline int pdfPages(const QString& pdf) {
    const ToolRun r = runTool(QStringLiteral("pdfinfo"), {pdf});
    for (const QString& line : QString::fromUtf8(r.out).split(u'\n'))
        if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
    return -1;
}

// Every Code 39 text ZXing finds in the picture, sorted; the picture may be turned.
inline QStringList zxingCode39(const QImage& image) {
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                int(gray.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::Code39);
    hints.setTryRotate(true);
    QStringList found;
    for (const ZXing::Result& r : ZXing::ReadBarcodes(view, hints))
        if (r.isValid()) found << QString::fromStdWString(r.text());
    found.sort();
    return found;
}

// Every Code 39 text zbar finds, sorted.
inline QStringList zbarCode39(const QImage& image) {
    QStringList found;
    for (const BarcodeRead& r : zbarRead(image))
        if (r.symbology == u"CODE-39") found << r.text;
    found.sort();
    return found;
}

}  // namespace tirvex::test
