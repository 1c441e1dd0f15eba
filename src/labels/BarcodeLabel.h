#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include "reports/ReportEngine.h"

class QPainter;

namespace tirvex {

// One barcode label: the bars of the text, the title above them and, when asked, the encoded text
// under them. It stands where the designer's outside barcode control stood and keeps the same
// choices; the bars always come from DrawBarcode in whole device pixels.
class BarcodeLabel {
public:
    // The barcode types in the designer's list order; an entry's position is its code.
    static const QStringList& typeNames();
    static constexpr int kCode39 = 6;

    int type = kCode39;
    bool showText = true;
    int rotationTenths = 0;  // 0, 900, 1800 or 2700
    bool scale = false;      // fill the label's width; else bars of a nominal 0.01 inch where they fit
    QString title;
    int align = 1;           // 0 left, 1 centre, 2 right
    QString text;            // the text to encode
    QString fontName = QStringLiteral("Arial");
    double fontSize = 10;    // points as the screen shows them (96 dots to the inch)

    enum class Fault { None, CannotEncode, DoesNotFit, NotWritten };

    // Draws the label into `rect`, device pixels of the painter's device at `dpi` dots per inch
    // (the painter untransformed). Draws nothing and returns the fault when the label is refused.
    Fault draw(QPainter& painter, const QRect& rect, int dpi) const;
    // The verdict of draw() without a device.
    Fault check(const QSize& pixels, int dpi) const;

    // The label on white, `pixels` large; a null picture when it is refused.
    QImage picture(const QSize& pixels, int dpi) const;
    // A vector picture of the label, a Windows metafile, `pixels` large at `dpi`.
    Fault writeVector(const QString& path, const QSize& pixels, int dpi) const;
    // Puts the picture on the clipboard, with its vector form beside it.
    Fault copyToClipboard(const QSize& pixels, int dpi) const;

    // The installed family the texts are drawn in: the chosen one, or one that carries Arabic.
    QString fontFamily() const;
    // The font of the label's texts in device pixels; the title's line keeps its height.
    QFont textFont() const;
    // The title on a label `width` device pixels wide at `dpi`: in the texts' font, drawn smaller
    // where it is wider than the label, never under 6 points, so that a long name and its price
    // print whole; a title still too long there takes two lines, the second cut with "…".
    reports::FittedText titleText(int width, int dpi) const;
    // A message naming the text, for a refused label.
    QString faultMessage(Fault fault) const;

private:
    QString symbology() const;
};

}  // namespace tirvex
