#pragma once

#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QPrinter>
#include <QStringList>
#include <QTemporaryDir>
#include <ZXing/ReadBarcode.h>
#include <algorithm>

#include "Tools.h"
#include "reports/LayoutFile.h"
#include "reports/ReportEngine.h"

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

// The largest price a product takes, as its boxes show it.
inline const QString kLargestPrice = QStringLiteral("9,999,999.99");

// The longest product name the standard label's name box holds at its own size: Arabic words, one
// after another, as far as the box's width on the printer.
inline QString longestLabelName() {
    const reports::Layout layout = reports::loadLayout(QStringLiteral("specialbarcoderpt"));
    const reports::Control& box = layout.control(QStringLiteral("Label3"));
    const QPrinter printer(QPrinter::HighResolution);
    const QFontMetricsF metrics(reports::textFont(box.style), &printer);
    const QStringList words{QStringLiteral("طابعة"), QStringLiteral("ليزر"), QStringLiteral("ملونة"),
                            QStringLiteral("متعددة"), QStringLiteral("الوظائف"), QStringLiteral("لاسلكية")};
    QString name;
    for (int i = 0; i < 100; ++i) {
        const QString longer = name.isEmpty() ? words[0] : name + u' ' + words[i % words.size()];
        if (metrics.horizontalAdvance(longer) > box.rect.width()) break;
        name = longer;
    }
    return name;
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
