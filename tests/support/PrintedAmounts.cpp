#include "PrintedAmounts.h"

#include <QFontMetricsF>
#include <QPrinter>
#include <QRegularExpression>

#include "reports/ReportEngine.h"

namespace tirvex::test {

namespace {
// Below this a printed figure is no longer read at a glance.
constexpr double kSmallestPoints = 6;
}

QStringList amountsCut(const reports::Layout& layout, const QList<AmountBox>& boxes, const QString& pdfText) {
    using namespace reports;
    const QPrinter printer(QPrinter::HighResolution);
    QStringList faults;
    for (const AmountBox& box : boxes) {
        if (!layout.has(box.control)) {
            faults << QStringLiteral("%1: no such control").arg(box.control);
            continue;
        }
        const Control& c = layout.control(box.control);
        const QFont own = textFont(c.style);
        const QFont drawn = drawnFont(c, box.shown);
        const double width = QFontMetricsF(drawn, &printer).horizontalAdvance(box.shown);
        const double points = double(drawn.pixelSize()) / kTwipsPerPoint;
        const QString where = QStringLiteral("%1 \"%2\"").arg(box.control, box.shown);
        if (width > c.rect.width())
            faults << QStringLiteral("%1: %2 twips of text in a %3-twip box").arg(where).arg(width, 0, 'f', 0).arg(c.rect.width());
        if (drawn.pixelSize() < own.pixelSize() && QFontMetricsF(own, &printer).horizontalAdvance(box.shown) <= c.rect.width())
            faults << QStringLiteral("%1: drawn smaller though it fits at %2 pt").arg(where).arg(c.style.pointSize);
        if (points < kSmallestPoints)
            faults << QStringLiteral("%1: drawn at %2 pt").arg(where).arg(points, 0, 'f', 1);
        // One figure on its own, not run together with the next box's.
        const QRegularExpression whole(QStringLiteral("(?<![\\d.,])%1(?![\\d.,])")
                                           .arg(QRegularExpression::escape(box.shown.trimmed())));
        if (!whole.match(pdfText).hasMatch()) faults << QStringLiteral("%1: not read back whole").arg(where);
    }
    return faults;
}

}  // namespace tirvex::test
