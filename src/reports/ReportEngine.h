#pragma once

#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <memory>
#include <vector>

#include "reports/Layout.h"

class QPainter;
class QPrinter;
class QTextOption;

namespace tirvex::reports {

// A printer that took the first page and refused the next.
inline const QString kPrinterRefusedPageText =
    QStringLiteral("رفضت الطابعة الصفحة التالية، تأكد أن الطابعة تعمل وأن بها ورقاً ثم أعد الطباعة");

// One section printed once: the report header, a page header, one detail row, ...
struct PlacedBand {
    SectionKind section;
    int row = -1;        // detail: the row it prints
    double top = 0;      // twips from the top of the page's printable area, before scaling
    double height = 0;   // twips, grown controls included
};

struct ReportPage {
    std::vector<PlacedBand> bands;
};

// The font of a text style, sized in twips (the unit the painter draws a layout in).
QFont textFont(const TextStyle& style);

// Whether a text is a figure: digits with their grouping and decimal marks, signs, brackets,
// percent signs and blanks only.
bool isNumberText(const QString& text);

// Fitting never draws a text smaller than this: below it a name or a figure is no longer read at a glance.
inline constexpr double kSmallestPrintedPoints = 6;

// A text as it is set in its box: the font it is drawn in and its lines.
struct FittedText {
    QFont font;
    QStringList lines;
};

// Sets `text` in a box `width` wide. It keeps `font` (sized in pixels) where it stands on one line,
// else takes the largest smaller size at which it does, never under `smallest` pixels (a font
// already smaller keeps its own size). Where it is still too wide there, a figure (`oneLine`) stays
// whole on its one line, wider than the box, which is then too small for it; any other text takes
// two lines, broken at a blank where it can, the second cut with "…". A figure that ends such a
// text after a blank (a name and its price) stays whole after the "…": the name is cut before it.
FittedText fitText(const QFont& font, const QString& text, double width, double smallest, bool oneLine);

// Draws a fitted text in `box` in its font: one line as Qt draws it; two lines one under the other,
// as far apart as the font's line spacing or half the box, whichever is less, so that both stand
// within a box that holds two lines, placed by the option's alignment.
void drawFitted(QPainter& painter, const QRectF& box, const FittedText& text, const QTextOption& option);

// How a text control sets `text`: a figure (or any text of a box styled "whole") too wide for the
// control's box is fitted (fitText, not under kSmallestPrintedPoints), so a figure is never cut
// and a name takes two lines, then "…"; any other text keeps its style's font on one line and is
// cut by its box. A growing box wraps any text at its blanks (figures too, such as a list of
// serials) and grows. In a report shrunk by `scale` to fit its paper, 6 points on the paper.
FittedText fittedText(const Control& control, const QString& text, double scale = 1);
// The font of fittedText().
QFont drawnFont(const Control& control, const QString& text, double scale = 1);

// A layout bound to its rows, laid out on pages and painted.
// Order on a page: report header (first page), page header, detail rows, report footer (last page),
// page footer at the foot of the page. A roll is one page: its length follows the content.
class Report {
public:
    Report(Layout layout, ReportRows rows);
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    const Layout& layout() const;
    const ReportRows& rows() const;

    // Lays the report out on paper of the given size (twips, orientation applied).
    // A roll's length is ignored: it follows the content.
    void paginate(const QSizeF& paperTwips);
    // Lays the report out on the layout's own paper.
    void paginate();
    const std::vector<ReportPage>& pages() const;
    int pageCount() const;
    // The paper of the last layout; for a roll, as long as its content.
    QSizeF paperTwips() const;
    // Horizontal and vertical factor a report wider than the printable width is shrunk by.
    double scale() const;

    // Where each control of a laid-out band is drawn (in the order of its section's controls), in
    // twips from the band's top-left corner: a growing text as tall as its lines, what stands below
    // it moved down, a frame around it stretched.
    std::vector<QRectF> placedRects(const PlacedBand& band);

    // Paints every page onto a printer, laid out on the printer's paper. Throws ReportError when
    // painting cannot start (a file that cannot be written, a printer that refuses).
    void paint(QPrinter* printer);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The paper of a layout in twips, orientation applied; a roll's length is 0.
QSizeF layoutPaperTwips(const Layout& layout);

// Sets the printer's paper to the layout's (a roll's length follows the content), its
// orientation and full-page mode.
void applyLayoutPaper(QPrinter& printer, Report& report);

// The paper as above, and the document's name.
void setupPrinter(QPrinter& printer, Report& report);

// Writes the report as a PDF file. Throws ReportError when the file cannot be written.
void renderPdf(const Layout& layout, const ReportRows& rows, const QString& path);

// Shows the report in the modal print preview, from which the user prints.
void preview(const Layout& layout, const ReportRows& rows);

// Prints the report on a printer the caller chose (name, copies); paper and orientation follow the layout.
void print(const Layout& layout, const ReportRows& rows, QPrinter& printer);

}  // namespace tirvex::reports
