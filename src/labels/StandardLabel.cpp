#include "labels/StandardLabel.h"

#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cmath>

#include "core/Platform.h"
#include "core/Twips.h"
#include "labels/BarcodeLabel.h"
#include "reports/LayoutFile.h"
#include "reports/ReportEngine.h"

namespace tirvex {

namespace {

// The image control's rectangle in whole device pixels, and the painter reset to them.
QRect devicePixels(const QPainter& painter, const QRectF& twips) {
    const QRectF r = painter.transform().mapRect(twips);
    const int left = int(std::lround(r.left())), top = int(std::lround(r.top()));
    return QRect(left, top, int(std::lround(r.right())) - left, int(std::lround(r.bottom())) - top);
}

}  // namespace

QString PrintStandardLabels(const BarcodeLabel& original, double labelHeightTwips, const QString& company,
                            const QString& codeAndPrice, const QString& name, int copies) {
    try {
        for (int copy = 0; copy < copies; ++copy) {
            reports::Layout layout = reports::loadLayout(QStringLiteral("specialbarcoderpt"));
            layout.setCaption(QStringLiteral("Label1"), company);
            layout.setCaption(QStringLiteral("Label2"), codeAndPrice);
            layout.setCaption(QStringLiteral("Label3"), name);

            QPrinter printer(QPrinter::HighResolution);
            reports::Report report(layout, reports::ReportRows{{QStringLiteral("Company")}, {{company}}});
            reports::setupPrinter(printer, report);
            Platform::instance().startPrintJob(printer);

            // The texts follow the printer's pixels as they follow the screen's in the preview, and
            // shrink as the designed label shrinks into the picture's place.
            BarcodeLabel label = original;
            const int dpi = printer.logicalDpiY();
            const QRect rect = layout.control(QStringLiteral("bcimg")).rect;
            const double shrink = labelHeightTwips > 0 ? std::min(1.0, rect.height() / labelHeightTwips) : 1.0;
            label.fontSize = original.fontSize * kTwipsPerPixel * dpi / 1440.0 * shrink;
            const QSize pixels(int(std::lround(rect.width() * printer.logicalDpiX() / 1440.0)),
                               int(std::lround(rect.height() * dpi / 1440.0)));
            if (const auto fault = label.check(pixels, dpi); fault != BarcodeLabel::Fault::None)
                return label.faultMessage(fault);

            bool drawn = true;
            layout.control(QStringLiteral("bcimg")).draw = [&label, &drawn, dpi](QPainter& painter, const QRectF& r) {
                const QRect target = devicePixels(painter, r);
                painter.save();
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
