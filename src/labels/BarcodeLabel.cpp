/*
 * Draws a barcode label, with an optional title above the bars and optional text with them, and
 * delivers it as an image, a WMF file or clipboard data. draw() does the work: it encodes the
 * text, shares out the height, picks the width of the narrowest bar and reports a fault before
 * painting when something does not fit. The check, the picture and both vector outputs go through
 * draw(), so they share its decisions. Sizes are in device pixels at the given dpi, apart from the
 * text font, which is sized for the screen's resolution.
 */
#include "labels/BarcodeLabel.h"

#include <QBuffer>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMimeData>
#include <QPaintEngine>
#include <QPainter>
#include <QSvgGenerator>
#include <QTextOption>
#include <algorithm>
#include <cmath>

#include "core/Barcode.h"
#include "labels/WmfPicture.h"
#include "reports/Layout.h"
#include "reports/ReportEngine.h"

namespace tirvex {

namespace {

constexpr double kScreenDpi = 96;
// Blank space kept on either side of the bars, counted in narrow elements, so it grows with them.
constexpr int kQuietModules = 10;
// Below this the bars are too short for a scanner's line to cross them reliably.
constexpr int kMinBarPixels = 8;

// The width of a pattern in pixels with narrow elements `narrow` wide.
double patternWidth(const QString& pattern, bool twoWidths, double wideFactor, int narrow) {
    // Wide elements take whole pixels: at a factor of 2.5, a narrow width of 1, 2 or 3 gives 3, 5
    // or 8. The total therefore does not grow evenly and is worked out anew for each narrow width.
    const double wide = std::ceil(wideFactor * narrow);
    double width = 0;
    for (QChar digit : pattern) {
        const int n = digit.unicode() - u'0';
        // With two widths, 1 means narrow and any other digit wide; otherwise the digit is the
        // number of narrow widths. At narrow 2 and factor 2.5, "121" is 2+5+2 = 9 pixels in the
        // first case and 2+4+2 = 8 in the second.
        width += twoWidths ? (n == 1 ? narrow : wide) : n * narrow;
    }
    return width;
}

// A device of a label's size that keeps nothing drawn on it: the check runs the drawing's every
// decision (the fit of the bars, the title and the text in the device's rectangle) without
// painting a picture at the printer's resolution.
class DiscardingEngine : public QPaintEngine {
public:
    // Claiming every feature keeps QPainter from emulating missing ones with extra work.
    DiscardingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    // Must be true, or QPainter would refuse to start on the device and draw() would not be tested
    // properly.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    // The drawing calls are overridden even where the base class has a version, since some of
    // those turn one shape into calls for another.
    void drawRects(const QRect*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawEllipse(const QRect&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawPoints(const QPoint*, int) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTextItem(const QPointF&, const QTextItem&) override {}
    Type type() const override { return QPaintEngine::User; }
};

class DiscardingDevice : public QPaintDevice {
public:
    explicit DiscardingDevice(const QSize& pixels) : pixels_(pixels) {}
    ~DiscardingDevice() override {
        // A painter still open on the device would reach for its engine.
        Q_ASSERT(!paintingActive());
    }
    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    // The size is the label's own, while the resolution is that of the reference picture. The
    // label's dpi reaches draw() as an argument and is not reflected here.
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth: return pixels_.width();
        case PdmHeight: return pixels_.height();
        case PdmWidthMM: return qRound(pixels_.width() * 25.4 / kind().logicalDpiX());
        case PdmHeightMM: return qRound(pixels_.height() * 25.4 / kind().logicalDpiY());
        default: break;
        }
        // Everything else as the picture the check once drew into would say it.
        return kind().metric(metric);
    }

private:
    // A picture of the kind the label was checked on, for its resolution and depth.
    class Reference : public QImage {
    public:
        // One pixel is enough, as nothing but its metrics is asked for. QImage keeps metric()
        // protected; the using line opens it to the device.
        Reference() : QImage(1, 1, QImage::Format_Grayscale8) {}
        using QImage::metric;
    };
    static const Reference& kind() {
        static const Reference picture;
        return picture;
    }

    QSize pixels_;
    // Mutable because paintEngine() is const but must hand out a pointer through which the engine
    // can be changed.
    mutable DiscardingEngine engine_;
};

}  // namespace

// symbology() numbers the types by their place in this list, counted from 0: 8 is Code128 and 17
// is Interleaved 2of5. Inserting or reordering names would break that match.
const QStringList& BarcodeLabel::typeNames() {
    static const QStringList names = {
        QStringLiteral("EAN-13"), QStringLiteral("EAN-8"), QStringLiteral("EAN-5"), QStringLiteral("EAN-2"),
        QStringLiteral("UPC-A"), QStringLiteral("UPC-E"), QStringLiteral("Code39"), QStringLiteral("Code39Ext"),
        QStringLiteral("Code128"), QStringLiteral("Code128A"), QStringLiteral("Code128B"), QStringLiteral("Code128C"),
        QStringLiteral("EAN-128"), QStringLiteral("ISSN"), QStringLiteral("ISBN"), QStringLiteral("Codebar"),
        QStringLiteral("Custom"), QStringLiteral("Interleaved 2of5"), QStringLiteral("Code 25"),
        QStringLiteral("POSTNet"), QStringLiteral("Post2/5"), QStringLiteral("Code93"), QStringLiteral("Plessey"),
        QStringLiteral("MSI Plessey"), QStringLiteral("PDF417")};
    return names;
}

// Only the types our drawer knows; the designer always selects Code 39.
QString BarcodeLabel::symbology() const {
    // Other types give an empty name, which leaves draw() without a pattern and so ends in
    // CannotEncode.
    switch (type) {
    case kCode39: return QStringLiteral("39");
    case 8:
    case 10: return QStringLiteral("128");
    case 15: return QStringLiteral("Codabar");
    case 17: return QStringLiteral("2/5");
    default: return {};
    }
}

QString BarcodeLabel::fontFamily() const {
    // Read once per run, so a font installed later is not seen until a restart.
    static const QStringList installed = QFontDatabase::families();
    return installed.contains(fontName, Qt::CaseInsensitive) ? fontName : reports::defaultFontFamily();
}

// Any fault not tested for ends in the "does not fit" message, None included, so ask only after a
// real fault.
QString BarcodeLabel::faultMessage(Fault fault) const {
    if (fault == Fault::NotWritten) return QStringLiteral("تعذر حفظ الصورة، اختر مجلداً آخر");
    if (fault == Fault::CannotEncode)
        return QStringLiteral("لا يمكن ترميز النص \"%1\" بهذا الباركود، صحح النص ثم أعد الطباعة").arg(text);
    return QStringLiteral("الباركود \"%1\" لا يتسع في الملصق، كبّر الملصق أو قصّر النص").arg(text);
}

QFont BarcodeLabel::textFont() const {
    QFont font(fontFamily());
    // Qt needs a pixel size above zero. At 96 dpi, 9 points give 12 pixels, whatever the dpi of
    // the output.
    font.setPixelSize(std::max(1, int(std::lround(fontSize * kScreenDpi / 72.0))));
    return font;
}

reports::FittedText BarcodeLabel::titleText(int width, int dpi) const {
    return reports::fitText(textFont(), title, width, reports::kSmallestPrintedPoints * dpi / 72.0, false);
}

BarcodeLabel::Fault BarcodeLabel::draw(QPainter& painter, const QRect& rect, int dpi) const {
    const QString kind = symbology();
    QString encoded = text;
    QString pattern;
    bool twoWidths = true;
    double wideFactor = 2.5;
    if (kind == u"39") pattern = Code39Pattern(encoded.toUpper());
    else if (kind == u"128") { pattern = Code128Pattern(encoded); twoWidths = false; }
    else if (kind == u"Codabar") pattern = CodabarPattern(encoded.toUpper());
    else if (kind == u"2/5") {
        wideFactor = 3;
        // Interleaved 2 of 5 encodes digits in pairs, so an odd count is measured with a zero in
        // front: "12345" as "012345". `encoded` itself stays as typed and goes to DrawBarcode that
        // way.
        pattern = Interleaved25Pattern(encoded.size() % 2 ? u'0' + encoded : encoded);
    }
    if (pattern.isEmpty() || encoded.isEmpty()) return Fault::CannotEncode;

    // Rotation is in tenths of a degree. On a quarter turn the box swaps its sides, so the layout
    // below can treat the label as upright.
    const bool sideways = rotationTenths == 900 || rotationTenths == 2700;
    const int boxWidth = sideways ? rect.height() : rect.width();
    const int boxHeight = sideways ? rect.width() : rect.height();

    const QFont font = textFont();
    const QFontMetricsF metrics(font);
    const int lineHeight = int(std::ceil(metrics.height()));
    const reports::FittedText titled = titleText(boxWidth, dpi);
    // A title on two lines takes their height where the texts' one line is lower.
    const int titleLines = title.isEmpty() ? 0 : int(titled.lines.size());
    const int titleHeight =
        titleLines < 2 ? titleLines * lineHeight
                       : std::max(lineHeight, int(std::ceil(titleLines * QFontMetricsF(titled.font).lineSpacing())));
    const int textHeight = showText ? lineHeight : 0;
    // The bars get whatever height the title and the text leave over.
    const int barHeight = boxHeight - titleHeight - textHeight;
    if (barHeight < kMinBarPixels) return Fault::DoesNotFit;

    // The widest narrow element the box takes with its quiet zones; without scaling, no wider than
    // the usual 0.01 inch.
    int narrow = 0;
    // The width grows with n, so the loop can stop at the first that does not fit. For a pattern
    // of 100 modules in a box of 400 pixels, 3 needs 60 + 300 and fits, while 4 needs 80 + 400 and
    // does not.
    for (int n = 1; n * 2 * kQuietModules + patternWidth(pattern, twoWidths, wideFactor, n) <= boxWidth; ++n)
        narrow = n;
    if (narrow == 0) return Fault::DoesNotFit;
    // The limit is 3 pixels at 300 dpi and 2 at 203; it never falls below 1.
    if (!scale) narrow = std::min(narrow, std::max(1, int(std::lround(dpi / 100.0))));
    const int barsWidth = int(patternWidth(pattern, twoWidths, wideFactor, narrow));
    const int quiet = kQuietModules * narrow;
    // 0 is left, 2 is right, anything else is centred. With a box of 400, bars of 300 and a quiet
    // zone of 30, the bars start at 30, 70 or 50.
    const int left = align == 0 ? quiet : align == 2 ? boxWidth - quiet - barsWidth : (boxWidth - barsWidth) / 2;

    painter.save();
    // Set before the rotation, while `rect` still describes the painter's own coordinates.
    painter.setClipRect(rect);
    switch (rotationTenths) {
    // Each case moves the origin to the corner that becomes the upright box's top left. QRect's
    // right() and bottom() name the last pixel inside, hence the + 1.
    case 900: painter.translate(rect.right() + 1, rect.top()); painter.rotate(90); break;
    case 1800: painter.translate(rect.right() + 1, rect.bottom() + 1); painter.rotate(180); break;
    case 2700: painter.translate(rect.left(), rect.bottom() + 1); painter.rotate(270); break;
    default: painter.translate(rect.topLeft()); break;
    }
    if (titleHeight > 0) {
        painter.save();
        painter.setPen(Qt::black);
        QTextOption titleOption(Qt::AlignHCenter | Qt::AlignTop);
        titleOption.setWrapMode(QTextOption::NoWrap);
        reports::drawFitted(painter, QRectF(0, 0, boxWidth, titleHeight), titled, titleOption);
        painter.restore();
    }
    // From here on, y = 0 is the top of the bars.
    painter.translate(0, titleHeight);
    BarcodeOptions options;
    options.showText = showText;
    options.font = font;
    // DrawBarcode takes the narrow width in the painter's units, here device pixels.
    const bool drawn = DrawBarcode(kind, encoded, painter, narrow, barHeight, left, 0, options);
    painter.restore();
    // The text has already been encoded above, so a refusal at this point is reported as one of
    // space.
    return drawn ? Fault::None : Fault::DoesNotFit;
}

BarcodeLabel::Fault BarcodeLabel::check(const QSize& pixels, int dpi) const {
    if (pixels.isEmpty()) return Fault::DoesNotFit;
    DiscardingDevice device(pixels);
    QPainter painter(&device);
    const Fault fault = draw(painter, QRect(QPoint(0, 0), pixels), dpi);
    painter.end();
    return fault;
}

QImage BarcodeLabel::picture(const QSize& pixels, int dpi) const {
    if (pixels.isEmpty()) return {};
    QImage image(pixels, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the background has to be painted.
    image.fill(Qt::white);
    // 300 dpi gives 11811 dots per metre, which lets programs that read the image recover its
    // printed size.
    const int dotsPerMeter = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QPainter painter(&image);
    // A fault gives a null image with no reason; check() with the same arguments tells which it
    // was.
    if (draw(painter, image.rect(), dpi) != Fault::None) return {};
    return image;
}

BarcodeLabel::Fault BarcodeLabel::writeVector(const QString& path, const QSize& pixels, int dpi) const {
    // Checked first so that a label that cannot be drawn does not reach the file writer.
    const Fault fault = check(pixels, dpi);
    if (fault != Fault::None) return fault;
    Fault drawn = Fault::None;
    const bool written = WriteWmfPicture(path, pixels, dpi, [&](QPainter& painter) {
        painter.fillRect(QRect(QPoint(0, 0), pixels), Qt::white);
        drawn = draw(painter, QRect(QPoint(0, 0), pixels), dpi);
    });
    // The drawing's own fault comes before a failed write, as it says more. If the callback is not
    // run, `drawn` stays None and `written` decides.
    if (drawn != Fault::None) return drawn;
    return written ? Fault::None : Fault::NotWritten;
}

BarcodeLabel::Fault BarcodeLabel::copyToClipboard(const QSize& pixels, int dpi) const {
    const QImage image = picture(pixels, dpi);
    // The null image does not say why, so the check runs again to find the fault.
    if (image.isNull()) return check(pixels, dpi);
    auto* data = new QMimeData;
    data->setImageData(image);
    QByteArray vector;
    QBuffer buffer(&vector);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block ends the painter and then the generator before `vector` is read; the SVG
        // is complete only once painting has ended.
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(pixels);
        svg.setViewBox(QRect(QPoint(0, 0), pixels));
        svg.setResolution(dpi);
        QPainter painter(&svg);
        painter.fillRect(QRect(QPoint(0, 0), pixels), Qt::white);
        (void)draw(painter, QRect(QPoint(0, 0), pixels), dpi);
    }
    data->setData(QStringLiteral("image/svg+xml"), vector);
    // The clipboard takes ownership of `data`, so it is not deleted here. Programs that paste can
    // choose between the pixels and the SVG.
    QGuiApplication::clipboard()->setMimeData(data);
    return Fault::None;
}

}  // namespace tirvex
