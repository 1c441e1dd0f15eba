/*
 * Checks that the figures of a report are printed whole and large enough to read. Each box is
 * given as "name=text"; its text is measured in the font the report draws it with, against the
 * width of its control, and then looked for in the text read back from the PDF. The overload that
 * takes a ReportPrint prepares the rows, renders the PDF and passes both to the overload that
 * measures. Faults are gathered as messages rather than stopping at the first, and an empty list
 * means that none was found.
 */
#include "PrintedAmounts.h"

#include <QFontMetricsF>
#include <QRawFont>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "Tools.h"

#include "reports/FieldFormat.h"
#include "reports/ReportEngine.h"

namespace tirvex::test {

namespace {
// Below this a printed figure is no longer read at a glance.
constexpr double kSmallestPoints = 6;
}  // namespace

QStringList amountsCut(const reports::Layout& layout, const reports::ReportRows& rows, const QStringList& boxes,
                       const QString& pdfText) {
    using namespace reports;
    const QPrinter printer(QPrinter::HighResolution);
    QStringList faults;
    for (const QString& entry : boxes) {
        // Split at the first equals sign only, so "Total=1=2" is the control Total with the text
        // 1=2.
        const QString name = entry.section(u'=', 0, 0), shown = entry.section(u'=', 1);
        const QString where = QStringLiteral("%1 \"%2\"").arg(name, shown);
        if (!layout.has(name)) {
            faults << where + QStringLiteral(": no such control");
            continue;
        }
        const Control& c = layout.control(name);
        QStringList printed;
        if (c.kind == ControlKind::Field) {
            // A field prints a value for each row, and the expected text may be that of any one of
            // them. Other controls print their caption.
            for (int r = 0; r < rows.size(); ++r) printed << formatValue(rows.value(r, c.column), c.format);
        } else {
            printed << c.caption;
        }
        if (!printed.contains(shown)) faults << where + QStringLiteral(": prints ") + printed.join(u'|');

        const QFont own = textFont(c.style);
        const QFont drawn = drawnFont(c, shown);
        const double width = QFontMetricsF(drawn, &printer).horizontalAdvance(shown);
        // The font's pixel size is in twips, the unit of the box. At 20 twips to a point, 110 is
        // 5.5 points, which is below the smallest size allowed.
        const double points = double(drawn.pixelSize()) / kTwipsPerPoint;
        if (width > c.rect.width())
            faults << QStringLiteral("%1: %2 twips of text in a %3-twip box").arg(where).arg(width, 0, 'f', 0).arg(c.rect.width());
        // Shrinking is accepted only where the text at its own size is wider than the box.
        if (drawn.pixelSize() < own.pixelSize() && QFontMetricsF(own, &printer).horizontalAdvance(shown) <= c.rect.width())
            faults << QStringLiteral("%1: drawn smaller though it fits at %2 pt").arg(where).arg(c.style.pointSize);
        if (points < kSmallestPoints) faults << QStringLiteral("%1: drawn at %2 pt").arg(where).arg(points, 0, 'f', 1);
        // One figure on its own, not run together with the next box's.
        const QRegularExpression whole(
            QStringLiteral("(?<![\\d.,])%1(?![\\d.,])").arg(QRegularExpression::escape(shown.trimmed())));
        // For 50, neither 1,250 nor 50.5 counts as a match, since a digit, dot or comma may not
        // touch the figure on either side.
        if (!whole.match(pdfText).hasMatch()) faults << where + QStringLiteral(": not read back as one figure");
    }
    return faults;
}

// Lists every box whose text is shrunk, even where that is needed to make it fit. An unknown
// control is passed over here, as amountsCut() reports it.
QStringList amountsDrawnSmaller(const reports::Layout& layout, const QStringList& boxes) {
    QStringList smaller;
    for (const QString& entry : boxes) {
        const QString name = entry.section(u'=', 0, 0), shown = entry.section(u'=', 1);
        if (!layout.has(name)) continue;
        const reports::Control& c = layout.control(name);
        const int drawn = reports::drawnFont(c, shown).pixelSize();
        if (drawn < reports::textFont(c.style).pixelSize())
            smaller << QStringLiteral("%1 \"%2\": drawn at %3 pt in a %4-twip box")
                           .arg(name, shown)
                           .arg(drawn / reports::kTwipsPerPoint, 0, 'f', 2)
                           .arg(c.rect.width());
    }
    return smaller;
}

QString longProductName(int letters) {
    const QStringList words{QStringLiteral("طابعة"), QStringLiteral("ليزر"), QStringLiteral("ملونة"),
                            QStringLiteral("متعددة"), QStringLiteral("الوظائف"), QStringLiteral("لاسلكية")};
    QString name;
    // The words are repeated in turn until there are enough characters, spaces included, and the
    // excess is cut off. The name has exactly `letters` characters and may end inside a word; for
    // 7 it is the first word, a space and one letter of the second.
    for (int i = 0; name.size() < letters; ++i) name += (name.isEmpty() ? QString() : QStringLiteral(" ")) + words[i % words.size()];
    name.truncate(letters);
    return name;
}

double printedPoints(const PdfWord& word, const QFont& font) {
    // Only the family's own letters: which font Qt takes for the others depends on what it loaded
    // before. pdftotext gives "…" as three dots.
    QFont sized = font;
    // Metrics grow in proportion to the size, so a large one keeps rounding errors small.
    sized.setPixelSize(1000);
    const QRawFont own = QRawFont::fromFont(sized);
    QString text = word.text;
    text.replace(QStringLiteral("..."), QString(QChar(0x2026)));
    for (const char32_t c : text.toUcs4())
        if (!own.supportsCharacter(c)) return 0;
    // Scales the height of the word's box by the font's own height. With an ascent of 900 and a
    // descent of 300 at 1000 pixels, a box 14.4 high gives 14.4 * 1000 / 1200 = 12.
    return word.box.height() * own.pixelSize() / (own.ascent() + own.descent());
}

QStringList amountsCut(reports::Layout layout, const reports::ReportPrint& print, const QStringList& boxes) {
    // The layout is this function's own copy, and the same one is prepared, rendered and measured,
    // so the checks see what was printed.
    const std::optional<reports::ReportRows> rows = reports::prepareReport(layout, print);
    if (!rows) return {QStringLiteral("no row to print")};
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("amounts.pdf"));
    reports::renderPdf(layout, *rows, pdf);
    const QString text = pdfText(pdf);
    QStringList faults = amountsCut(layout, *rows, boxes, text);
    // The PDF's text is added as a last entry to help explain a failure, so the list is one longer
    // than the number of faults.
    if (!faults.isEmpty()) faults << text;
    return faults;
}

}  // namespace tirvex::test
