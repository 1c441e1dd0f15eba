/*
 * Prints a label as one report job per copy, building the layout, printer and report afresh in
 * each pass. The texts become captions of the layout, while the barcode is painted by a callback
 * set on the layout's image control. The barcode is checked against that control's size in pixels
 * before anything is painted. A refusal or a report error ends the loop and returns its message,
 * so later copies are not attempted.
 */
#include "labels/StandardLabel.h"

#include <QPainter>
#include <QPrinter>
#include <cmath>

#include "core/Platform.h"
#include "labels/BarcodeLabel.h"
#include "reports/LayoutFile.h"
#include "reports/ReportEngine.h"

namespace tirvex {

namespace {

// The image control's rectangle in whole device pixels, and the painter reset to them.
QRect devicePixels(const QPainter& painter, const QRectF& twips) {
    // Rounds the edges and takes the size from them, so the right and bottom edges land on the
    // nearest pixel. Edges at 10.4 and 20.6 become 10 and 21, a width of 11, where rounding the
    // width 10.2 would give 10.
    const QRectF r = painter.transform().mapRect(twips);
    const int left = int(std::lround(r.left())), top = int(std::lround(r.top()));
    return QRect(left, top, int(std::lround(r.right())) - left, int(std::lround(r.bottom())) - top);
}

}  // namespace

QString PrintStandardLabels(const BarcodeLabel& original, const QString& company, const QString& codeAndPrice,
                            const QString& name, int copies) {
    try {
        // Zero or fewer copies print nothing and return the same empty text as success.
        for (int copy = 0; copy < copies; ++copy) {
            reports::Layout layout = reports::loadLayout(QStringLiteral("specialbarcoderpt"));
            layout.setCaption(QStringLiteral("Label1"), company);
            layout.setCaption(QStringLiteral("Label2"), codeAndPrice);
            layout.setCaption(QStringLiteral("Label3"), name);

            QPrinter printer(QPrinter::HighResolution);
            reports::Report report(layout, reports::ReportRows{{QStringLiteral("Company")}, {{company}}});
            reports::setupPrinter(printer, report);
            Platform::instance().startPrintJob(printer);

            // The picture is the bars alone: the layout's boxes print the code, the price and the
            // name at a size that reads, where the label's own texts, shrunk into the picture's
            // place, would print under 6 points.
            BarcodeLabel label = original;
            label.title.clear();
            label.showText = false;
            const int dpi = printer.logicalDpiY();
            const QRect rect = layout.control(QStringLiteral("bcimg")).rect;
            // There are 1440 twips in an inch: a control 2880 twips wide at 600 dots per inch is
            // 1200 pixels.
            const QSize pixels(int(std::lround(rect.width() * printer.logicalDpiX() / 1440.0)),
                               int(std::lround(rect.height() * dpi / 1440.0)));
            if (const auto fault = label.check(pixels, dpi); fault != BarcodeLabel::Fault::None)
                return label.faultMessage(fault);

            // The callback returns nothing, so its outcome comes back through this flag, read only
            // after the report is painted.
            bool drawn = true;
            layout.control(QStringLiteral("bcimg")).draw = [&label, &drawn, dpi](QPainter& painter, const QRectF& r) {
                const QRect target = devicePixels(painter, r);
                painter.save();
                // The target is already in device pixels; with the report's transform still on, it
                // would be scaled a second time.
                painter.resetTransform();
                drawn = label.draw(painter, target, dpi) == BarcodeLabel::Fault::None;
                painter.restore();
            };
            reports::Report printed(layout, reports::ReportRows{{QStringLiteral("Company")}, {{company}}});
            printed.paint(&printer);
            if (!drawn) return label.faultMessage(BarcodeLabel::Fault::DoesNotFit);
        }
    } catch (const reports::ReportError& e) {
        return e.message();
    }
    return {};
}

}  // namespace tirvex
