#pragma once

#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QPrinter>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <ZXing/ReadBarcode.h>
#include <algorithm>

#include "PrintedAmounts.h"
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

// A name as pdftotext reads it within `region` (points, on the first page): its words, the lines
// they stand on, the sizes they are printed in and the "…" that cut it. Words in `others` are left out.
struct PrintedName {
    QStringList words;
    int lines = 0;
    int ellipses = 0;
    double smallest = 1e9, largest = 0;  // points, of the words in the family's own letters
};
inline PrintedName printedName(const QString& pdf, const QRectF& region, const QFont& font, const QStringList& others) {
    PrintedName n;
    // pdftotext reads "…" as three dots, and each Arabic letter of a box as a word of its own: the
    // words come from the region's text, the lines and sizes from the boxes of its letters.
    const QRect crop = region.toAlignedRect();
    const ToolRun r = runTool(QStringLiteral("pdftotext"),
                              {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                               QStringLiteral("-x"), QString::number(crop.x()), QStringLiteral("-y"), QString::number(crop.y()),
                               QStringLiteral("-W"), QString::number(crop.width()), QStringLiteral("-H"),
                               QString::number(crop.height()), pdf, QStringLiteral("-")});
    QString text = foldPdfText(r.text());
    n.ellipses = int(text.count(QStringLiteral("...")));
    text.remove(QStringLiteral("..."));
    for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        if (!others.contains(word)) n.words << word;
    // Words of one line overlap in height, whatever font draws each.
    QList<QRectF> lines;
    for (const PdfWord& w : pdfWords(pdf)) {
        if (w.page != 1 || !region.contains(w.box.center()) || others.contains(w.text) || w.text == u"...") continue;
        if (const double points = printedPoints(w, font); points > 0) {
            n.smallest = std::min(n.smallest, points);
            n.largest = std::max(n.largest, points);
        }
        const double middle = w.box.center().y();
        if (std::none_of(lines.begin(), lines.end(), [&](const QRectF& l) { return middle > l.top() && middle < l.bottom(); }))
            lines << w.box;
    }
    n.lines = int(lines.size());
    return n;
}

// What keeps `read` from being the words of `name` from its start (the last of them cut short
// where the name was cut); empty when they are.
inline QString nameReadFault(const QString& name, QStringList read, bool cut) {
    const QStringList all = name.split(u' ');
    if (cut && read.size() >= all.size()) return QStringLiteral("cut, yet every word read: ") + read.join(u' ');
    QStringList expected = all.mid(0, read.size());
    const QString last = cut ? expected.takeLast() : QString();
    for (const QString& word : expected)
        if (!read.removeOne(word)) return QStringLiteral("%1 not read, left: %2").arg(word, read.join(u' '));
    if (read.isEmpty() || (read.size() == 1 && last.startsWith(read.first()))) return {};
    return QStringLiteral("more read than the name holds: ") + read.join(u' ');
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
