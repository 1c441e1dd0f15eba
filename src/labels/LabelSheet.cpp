/*
 * Lays a grid of equal label cells on a page and prints a run of labels into it. PrintLabelSheets
 * turns the typed boxes into a SheetGeometry, pulls the texts from the label source into a list,
 * checks them all, and only then starts painting, cell by cell. Lengths stay in twips until
 * labelRect turns them into device pixels. The label source keeps its position between calls, so
 * the order of asking decides which line becomes a text and which a title.
 */
#include "labels/LabelSheet.h"

#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <cfenv>
#include <cmath>
#include <vector>

#include "core/Amount.h"
#include "core/Platform.h"
#include "core/Twips.h"
#include "labels/BarcodeLabel.h"

namespace tirvex {

namespace {

// Halves to the even neighbour, as the printer's placement rounds.
int toPixel(double v) {
    // The rounding mode belongs to the whole thread, so it is set for this one call and put back:
    // 2.5 gives 2, 3.5 gives 4.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(v);
    std::fesetround(saved);
    return int(r);
}

double number(const QString& text, const QString& box) {
    double value = 0;
    if (!readSheetNumber(text, value))
        throw SheetError{QStringLiteral("الخانة \"%1\" لا تحمل رقماً، اكتب فيها رقماً ثم اطبع").arg(box)};
    return value;
}

struct Label {
    QString text;
    QString title;
};

}  // namespace

bool readSheetNumber(const QString& text, double& value) {
    const QString typed = AsciiDigits(text).trimmed();
    if (typed.isEmpty()) return false;
    bool ok = false;
    // The user's locale is tried first, so a text that both locales accept takes the user's
    // meaning.
    value = QLocale().toDouble(typed, &ok);
    if (!ok) value = QLocale::c().toDouble(typed, &ok);
    return ok && std::isfinite(value);
}

// Each cell is measured from the page margin and not from its neighbour, so rounding does not add
// up: with no margin, CW 1000 and 4.8 twips to the pixel, columns 1 to 3 start at 208, 417 and
// 625. Width and height are rounded by themselves, which keeps all labels the same size.
QRect SheetGeometry::labelRect(int r, int c, double tx, double ty) const {
    return QRect(toPixel((pageLeft + c * CW) / tx), toPixel((pageTop + r * CH) / ty), toPixel(labelWidth / tx),
                 toPixel(labelHeight / ty));
}

SheetGeometry sheetGeometry(const SheetBoxes& b, const QSizeF& paper) {
    SheetGeometry g;
    g.unit = b.inches ? kTwipsPerInch : kTwipsPerCm;
    const double U = g.unit;
    const double width = number(b.labelWidth, QStringLiteral("Width:"));
    const double height = number(b.labelHeight, QStringLiteral("Height:"));
    const double labelLeft = number(b.labelLeft, QStringLiteral("Barcode margins / Left:"));
    const double labelRight = number(b.labelRight, QStringLiteral("Barcode margins / Right:"));
    const double labelTop = number(b.labelTop, QStringLiteral("Barcode margins / Top:"));
    const double labelBottom = number(b.labelBottom, QStringLiteral("Barcode margins / Bottom:"));
    const double pageLeft = number(b.pageLeft, QStringLiteral("Page margins / Left:"));
    const double pageRight = number(b.pageRight, QStringLiteral("Page margins / Right:"));
    const double pageTop = number(b.pageTop, QStringLiteral("Page margins / Top:"));
    const double pageBottom = number(b.pageBottom, QStringLiteral("Page margins / Bottom:"));
    g.labelWidth = U * width;
    g.labelHeight = U * height;
    g.pageLeft = U * pageLeft;
    g.pageTop = U * pageTop;
    g.CW = U * width + U * (labelLeft + labelRight);
    g.CH = U * height + U * (labelTop + labelBottom);
    // Without a positive cell size the counts stay 0, which the caller refuses, and nothing is
    // divided by zero. A column that does not fit whole is dropped: 2 inch labels with 0.25 inch
    // on either side give CW 3600, and 8.5 inch paper with 0.5 inch page margins leaves 10800, so
    // NC is 3.
    if (g.CW > 0 && g.CH > 0) {
        g.NC = int(std::floor((paper.width() - U * (pageLeft + pageRight)) / g.CW));
        g.NR = int(std::floor((paper.height() - U * (pageTop + pageBottom)) / g.CH));
    }
    return g;
}

QString PrintLabelSheets(QPrinter& printer, BarcodeLabel& label, const SheetPrint& print, bool* printerFailed) {
    if (printerFailed) *printerFailed = false;
    const auto printerFault = [printerFailed](const QString& why) {
        if (printerFailed) *printerFailed = true;
        return why;
    };
    const double savedSize = label.fontSize;
    // Puts the font size back on every way out, early returns and exceptions included; the label's
    // text and title keep their last values.
    struct PutBack {
        BarcodeLabel& label;
        double size;
        ~PutBack() { label.fontSize = size; }
    } putBack{label, savedSize};

    try {
        Platform::instance().startPrintJob(printer);
        printer.setFullPage(true);
        // A point is 20 twips, hence the factor below. The full rectangle is the whole sheet, so
        // only the typed page margins are subtracted from it.
        const QRectF full = printer.pageLayout().fullRect(QPageLayout::Point);
        const SheetGeometry g = sheetGeometry(print.boxes, QSizeF(full.width() * 20, full.height() * 20));
        if (g.labelWidth <= 0 || g.labelHeight <= 0 || g.NC < 1 || g.NR < 1)
            return QStringLiteral("لا يتسع الورق لملصق واحد بهذه المقاسات والهوامش، صغّر الملصق أو الهوامش");

        // The texts of the whole run, read as the print would read them, before anything goes out.
        const LabelSourceBoxes first = print.source();
        const bool fixed = first.kind == LabelSourceKind::FixedText;
        std::vector<Label> labels;
        // Braces evaluate left to right, so the text takes its line of a label file before the
        // title takes the next one.
        labels.push_back({FirstLabelText(first), print.hasTitle ? ResetLabelSource(print.source()) : label.title});
        if (!fixed) {
            for (;;) {
                const QString t = NextLabelText(print.source());
                if (t.isEmpty()) break;
                if (int(labels.size()) >= print.maxLabels)
                    return QStringLiteral("عدد الملصقات أكبر من %1، قسّم التسلسل على أكثر من طباعة").arg(print.maxLabels);
                labels.push_back({t, print.hasTitle ? NextLabelLine(print.source()) : label.title});
            }
        }

        const int dpiX = printer.logicalDpiX(), dpiY = printer.logicalDpiY();
        const double tx = kTwipsPerInch / dpiX, ty = kTwipsPerInch / dpiY;
        // The texts' size follows the printer's pixels, as it follows the screen's in the preview.
        label.fontSize = savedSize * (kTwipsPerPixel / ty);
        const QSize cell = g.labelRect(0, 0, tx, ty).size();
        for (const Label& l : labels) {
            label.text = l.text;
            label.title = l.title;
            if (l.text.isEmpty()) return QStringLiteral("لا يوجد نص للملصق، اكتب النص أو اختر ملف الملصقات");
            const BarcodeLabel::Fault fault = label.check(cell, dpiY);
            if (fault != BarcodeLabel::Fault::None) return label.faultMessage(fault);
        }

        QPainter painter;
        if (!painter.begin(&printer)) return printerFault(QStringLiteral("تعذر فتح الطابعة، تأكد منها ثم أعد الطباعة"));
        // The job is aborted before the painter ends, because ending it first would finish the job
        // as a normal one.
        const auto abandon = [&](const QString& why) {
            printer.abort();
            painter.end();
            return why;
        };
        size_t next = 0;
        // The return after the last label comes before the next newPage, so six labels on a three
        // by two grid leave no blank second page, and a seventh opens one.
        for (bool firstPage = true;; firstPage = false) {
            if (!firstPage && !printer.newPage()) return printerFault(abandon(QStringLiteral("رفضت الطابعة صفحة جديدة، أعد الطباعة")));
            for (int r = 0; r < g.NR; ++r) {
                for (int c = 0; c < g.NC; ++c) {
                    const Label& l = labels[fixed ? 0 : next];
                    label.text = l.text;
                    label.title = l.title;
                    const BarcodeLabel::Fault fault = label.draw(painter, g.labelRect(r, c, tx, ty), dpiY);
                    if (fault != BarcodeLabel::Fault::None) return abandon(label.faultMessage(fault));
                    if (!fixed && ++next == labels.size()) {
                        painter.end();
                        return {};
                    }
                }
            }
            if (fixed) break;
        }
        painter.end();
        return {};
    } catch (const SheetError& e) {
        return e.message;
    }
}

}  // namespace tirvex
