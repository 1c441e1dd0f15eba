#include "reports/ReportEngine.h"

#include <QDateTime>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <optional>
#include <cmath>
#include <unordered_map>

#include "database/FailureTexts.h"
#include "core/Platform.h"
#include "core/Twips.h"
#include "reports/FieldFormat.h"

namespace tirvex::reports {

namespace {

constexpr double kTwipsPerMm = kTwipsPerInch / 25.4;

QString installedFamily(const QString& family) {
    static QHash<QString, QString> cache;
    if (family.isEmpty()) return defaultFontFamily();
    auto it = cache.find(family);
    if (it == cache.end()) it = cache.insert(family, QFontDatabase::hasFamily(family) ? family : defaultFontFamily());
    return *it;
}

// The largest size of `font` at which `text` stands within `width`, from the size it has down to
// `smallest`; at `smallest` where none does.
QFont shrunkToFit(QFont font, const QString& text, double width, double advance, int smallest) {
    int size = font.pixelSize();
    // Advances grow nearly in step with the size: start at the proportional size, then step down.
    size = std::max(smallest, std::min(size - 1, int(std::floor(size * width / advance))));
    for (; size > smallest; --size) {
        font.setPixelSize(size);
        if (QFontMetricsF(font).horizontalAdvance(text) <= width) return font;
    }
    font.setPixelSize(smallest);
    return font;
}

// Where `text` is a name followed by a figure (its price): the position of the blank before the
// longest figure that ends it; -1 where none does or nothing stands before it.
int figureTail(const QString& text) {
    for (qsizetype i = text.indexOf(u' '); i >= 0; i = text.indexOf(u' ', i + 1))
        if (!text.left(i).trimmed().isEmpty() && isNumberText(text.mid(i))) return int(i);
    return -1;
}

// `text` cut with "…" until it and `after` stand on one line `width` wide.
QString cutBefore(const QFontMetricsF& metrics, const QString& text, const QString& after, double width) {
    QString line = text + after;
    // Qt cuts with three dots where the font lacks "…", which the font standing in for it then
    // draws, maybe wider: cut again until the line holds it.
    for (double room = width - metrics.horizontalAdvance(after); room > 0 && metrics.horizontalAdvance(line) > width;) {
        QString cut = metrics.elidedText(text, Qt::ElideRight, room);
        if (cut.endsWith(QLatin1String("..."))) cut.replace(cut.size() - 3, 3, QChar(0x2026));
        line = cut + after;
        room -= std::max(1.0, metrics.horizontalAdvance(line) - width);
    }
    return line;
}

// `text` on two lines `width` wide, broken at a blank where one falls on the first line, the
// second cut with "…" where it is still too long. A figure that ends the text (a name and its
// price) stays whole at the end of the second line: the name is cut before it.
QStringList twoLines(const QFont& font, const QString& text, double width) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(width);
    const int cut = std::max(1, line.textStart() + line.textLength());
    layout.endLayout();
    const QString rest = text.mid(cut).trimmed();
    const QFontMetricsF metrics(font);
    const int tail = figureTail(text);
    if (tail >= cut && metrics.horizontalAdvance(rest) > width) {
        const QString figure = text.mid(tail);
        if (metrics.horizontalAdvance(figure) < width)
            return {text.left(cut).trimmed(), cutBefore(metrics, text.mid(cut, tail - cut).trimmed(), figure, width)};
    }
    return {text.left(cut).trimmed(), cutBefore(metrics, rest, QString(), width)};
}

// A growing box wraps its text at blanks, figures too (a list of serials); one figure stays whole
// on its line, where a wrap would break it between digits.
bool wrapsIn(const Control& control, const QString& text) {
    return control.style.canGrow && !(isNumberText(text) && !text.trimmed().contains(u' '));
}

// Whether a text too wide for its box is drawn smaller rather than cut.
bool keptWhole(const Control& control, const QString& text) {
    return (control.style.whole || isNumberText(text)) && !wrapsIn(control, text);
}

// What painting a text control needs, made once per control.
struct PreparedText {
    QFont font;
    std::unique_ptr<QFontMetricsF> metrics;
    int column = -1;  // Field: index in the rows
};

}  // namespace

// Fonts are sized in twips so that they scale with the painter like every other measure.
QFont textFont(const TextStyle& style) {
    QFont font(installedFamily(style.family));
    font.setPixelSize(std::max(1, int(std::lround(style.pointSize * kTwipsPerPoint))));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

bool isNumberText(const QString& text) {
    bool digit = false;
    for (const QChar c : text) {
        if (c.isDigit()) {
            digit = true;
            continue;
        }
        // Grouping and decimal marks (ASCII and Arabic), signs, brackets, percent signs, blanks.
        static const QString marks = QStringLiteral(",.\u066B\u066C-+\u2212()%\u066A ");
        if (!marks.contains(c)) return false;
    }
    return digit;
}

FittedText fitText(const QFont& font, const QString& text, double width, double smallest, bool oneLine) {
    FittedText out{font, {text}};
    const double advance = QFontMetricsF(font).horizontalAdvance(text);
    if (advance <= width || font.pixelSize() < 1) return out;
    const int floor = std::max(1, std::min(font.pixelSize(), int(std::ceil(smallest))));
    out.font = shrunkToFit(font, text, width, advance, floor);
    if (!oneLine && QFontMetricsF(out.font).horizontalAdvance(text) > width) out.lines = twoLines(out.font, text, width);
    return out;
}

void drawFitted(QPainter& painter, const QRectF& box, const FittedText& text, const QTextOption& option) {
    painter.setFont(text.font);
    if (text.lines.size() < 2) {
        painter.drawText(box, text.lines.value(0), option);
        return;
    }
    const double pitch = std::min(QFontMetricsF(text.font).lineSpacing(), box.height() / text.lines.size());
    const double block = pitch * text.lines.size();
    double top = box.top();
    if (option.alignment() & Qt::AlignBottom) top = box.bottom() - block;
    else if (!(option.alignment() & Qt::AlignTop)) top += (box.height() - block) / 2;
    QTextOption line = option;
    line.setAlignment((option.alignment() & ~Qt::AlignVertical_Mask) | Qt::AlignVCenter);
    for (int i = 0; i < text.lines.size(); ++i)
        painter.drawText(QRectF(box.left(), top + i * pitch, box.width(), pitch), text.lines.at(i), line);
}

FittedText fittedText(const Control& control, const QString& text, double scale) {
    const QFont font = textFont(control.style);
    if (!keptWhole(control, text)) return {font, {text}};
    return fitText(font, text, control.rect.width(), kSmallestPrintedPoints * kTwipsPerPoint / std::min(1.0, scale),
                   isNumberText(text));
}

QFont drawnFont(const Control& control, const QString& text, double scale) {
    return fittedText(control, text, scale).font;
}

struct Report::Impl {
    Layout layout;
    ReportRows rows;
    QDateTime printedAt;
    std::vector<ReportPage> pages;
    QSizeF paper;          // twips
    double scale = 1;
    double usableHeight = 0;  // logical twips of one page's printable area
    // Prepared text of each control, keyed by its address in the layout (stable: the layout is not changed).
    std::unordered_map<const Control*, PreparedText> prepared;

    PreparedText& prepare(const Control& c) {
        auto it = prepared.find(&c);
        if (it != prepared.end()) return it->second;
        PreparedText p;
        p.font = textFont(c.style);
        p.metrics = std::make_unique<QFontMetricsF>(p.font);
        if (c.kind == ControlKind::Field) p.column = rows.columnIndex(c.column);
        return prepared.emplace(&c, std::move(p)).first->second;
    }

    QString text(const Control& c, int row, int page) {
        switch (c.kind) {
        case ControlKind::Label: return c.caption;
        case ControlKind::Field: {
            const int col = prepare(c).column;
            if (row < 0 || row >= rows.size() || col < 0 || col >= rows.rows[size_t(row)].size()) return {};
            return formatValue(rows.rows[size_t(row)].at(col), c.format);
        }
        case ControlKind::PrintDate:
            return printedAt.date().toString(c.format.isEmpty() ? QStringLiteral("yyyy/MM/dd") : qtDateTimeFormat(c.format));
        case ControlKind::PrintTime:
            return printedAt.time().toString(c.format.isEmpty() ? QStringLiteral("HH:mm:ss") : qtDateTimeFormat(c.format));
        case ControlKind::PageNumber: return QString::number(page + 1);
        case ControlKind::PageCount: return QString::number(pages.size());
        default: return {};
        }
    }

    // How far each control of a section moves down and how much taller it gets on one band.
    struct Placement {
        double down = 0;
        double taller = 0;
    };
    struct BandPlacement {
        std::vector<Placement> controls;  // empty: nothing grew, everything as designed
        double height = 0;
    };

    // A growing text takes the lines it needs below its designed top. Everything that stands
    // wholly below it moves down by as much, and a box or upright rule around it stretches with
    // it, so that no text runs into the next line or through a border.
    BandPlacement place(const Section& s, int row) {
        BandPlacement out;
        out.height = s.height;
        const size_t n = s.controls.size();
        std::vector<double> grown(n, 0);
        bool any = false;
        for (size_t i = 0; i < n; ++i) {
            const Control& c = s.controls[i];
            if (!c.visible || !c.isText() || !c.style.canGrow) continue;
            const QString t = text(c, row, 0);
            grown[i] = grownHeight(c, t) - c.rect.height();
            if (grown[i] > 0) any = true;
        }
        if (!any) return out;

        constexpr int kTouch = 60;  // twips: rows drawn edge to edge, or a hair over, still stack
        std::vector<Placement> p(n);
        for (size_t i = 0; i < n; ++i) p[i].taller = grown[i];
        const auto stretches = [](const Control& c) {
            return c.kind == ControlKind::Box || (c.kind == ControlKind::Line && c.rect.width() == 0);
        };
        for (size_t pass = 0; pass <= n; ++pass) {
            bool changed = false;
            for (size_t x = 0; x < n; ++x) {
                const Control& cx = s.controls[x];
                if (!cx.visible) continue;
                const int top = cx.rect.y(), bottom = cx.rect.y() + cx.rect.height();
                double down = 0, taller = grown[x];
                for (size_t g = 0; g < n; ++g) {
                    const Control& cg = s.controls[g];
                    if (g == x || !cg.visible) continue;
                    const int gTop = cg.rect.y(), gBottom = cg.rect.y() + cg.rect.height();
                    const double reach = p[g].down + p[g].taller;
                    if (gBottom <= top + kTouch && gTop < top) down = std::max(down, reach);
                    // Inside a frame: what starts within it and mostly stands in it.
                    else if (stretches(cx) && gTop >= top - kTouch && (gTop + gBottom) / 2 <= bottom)
                        taller = std::max(taller, reach - p[x].down);
                }
                if (down != p[x].down || taller != p[x].taller) {
                    p[x] = {down, std::max(0.0, taller)};
                    changed = true;
                }
            }
            if (!changed) break;
        }

        // The band keeps its designed space below its lowest control.
        double lowest = 0, lowestPlaced = 0;
        for (size_t i = 0; i < n; ++i) {
            const Control& c = s.controls[i];
            if (!c.visible) continue;
            const double bottom = c.rect.y() + c.rect.height();
            lowest = std::max(lowest, bottom);
            lowestPlaced = std::max(lowestPlaced, bottom + p[i].down + p[i].taller);
        }
        out.height = std::max<double>(s.height, lowestPlaced + std::max(0.0, s.height - lowest));
        out.controls = std::move(p);
        return out;
    }

    double bandHeight(const Section& s, int row) { return place(s, row).height; }

    // The design's height holds at least one line; each further line of the wrapped text that it
    // cannot hold adds the font's line height below it, so the first line stays where the design
    // puts it.
    double grownHeight(const Control& c, const QString& t) {
        if (t.isEmpty() || !wrapsIn(c, t)) return c.rect.height();
        const QFontMetricsF& fm = *prepare(c).metrics;
        const QRectF needed = fm.boundingRect(QRectF(0, 0, c.rect.width(), 1e9), int(Qt::TextWordWrap | c.style.align), t);
        const double extra = needed.height() - std::max<double>(fm.height(), c.rect.height());
        return extra > 0.5 ? c.rect.height() + std::ceil(extra) : c.rect.height();
    }

    void paginate(const QSizeF& paperTwips) {
        const bool roll = layout.paper == Paper::Roll80;
        const QMargins m = layout.effectiveMargins();
        const double printableWidth = std::max(1.0, paperTwips.width() - m.left() - m.right());
        scale = layout.width > printableWidth ? printableWidth / layout.width : 1.0;
        const double limit = roll ? 1e300 : std::max(1.0, (paperTwips.height() - m.top() - m.bottom()) / scale);

        const Section& reportHeader = layout.section(SectionKind::ReportHeader);
        const Section& pageHeader = layout.section(SectionKind::PageHeader);
        const Section& detail = layout.section(SectionKind::Detail);
        const Section& pageFooter = layout.section(SectionKind::PageFooter);
        const Section& reportFooter = layout.section(SectionKind::ReportFooter);
        const double footerHeight = pageFooter.visible ? bandHeight(pageFooter, -1) : 0;
        const double bottom = limit - footerHeight;

        pages.clear();
        double y = 0;
        double contentStart = 0;  // where the page's first detail or report footer band would stand
        auto put = [&](const Section& s, int row, double h) {
            if (s.height == 0 && s.controls.empty()) return;
            pages.back().bands.push_back({s.kind, row, y, h});
            y += h;
        };
        auto startPage = [&] {
            pages.emplace_back();
            y = 0;
            if (pages.size() == 1 && reportHeader.visible) put(reportHeader, -1, bandHeight(reportHeader, -1));
            if (pageHeader.visible) put(pageHeader, -1, bandHeight(pageHeader, -1));
            contentStart = y;
        };
        // Measured once per band: a detail row's height is the costliest step of the layout.
        auto placeOrBreak = [&](const Section& s, int row) {
            if (!s.visible) return;
            const double h = bandHeight(s, row);
            // A band taller than a whole page still goes on a page of its own.
            if (y + h > bottom && y > contentStart) startPage();
            put(s, row, h);
        };

        startPage();
        for (int r = 0; r < rows.size(); ++r) placeOrBreak(detail, r);
        placeOrBreak(reportFooter, -1);

        if (roll) {
            usableHeight = y + footerHeight;
            paper = QSizeF(paperTwips.width(), usableHeight * scale + m.top() + m.bottom());
        } else {
            usableHeight = limit;
            paper = paperTwips;
        }
        for (ReportPage& page : pages) {
            if (pageFooter.visible) page.bands.push_back({SectionKind::PageFooter, -1, usableHeight - footerHeight, footerHeight});
        }
    }

    void drawText(QPainter& painter, const Control& c, const QRectF& r, const QString& t) {
        if (t.isEmpty() && !c.style.back.isValid()) return;
        PreparedText& p = prepare(c);
        if (c.style.back.isValid()) painter.fillRect(r, c.style.back);
        if (t.isEmpty()) return;
        QTextOption option(c.style.align | Qt::AlignAbsolute);
        Qt::LayoutDirection dir = c.style.direction;
        if (dir == Qt::LayoutDirectionAuto) dir = t.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
        option.setTextDirection(dir);
        const bool wraps = wrapsIn(c, t);
        option.setWrapMode(wraps ? QTextOption::WordWrap : QTextOption::NoWrap);
        painter.setPen(c.style.color);
        const bool wider = !wraps && p.metrics->horizontalAdvance(t) > r.width();
        // A figure is never cut, where a cut 9,999,990.00 would read as another figure; a name
        // kept whole takes two lines before it is cut.
        if (wider && keptWhole(c, t)) {
            drawFitted(painter, r, fittedText(c, t, scale), option);
            return;
        }
        painter.setFont(p.font);
        // The designer clips any other text to its box.
        if (wider) {
            painter.save();
            painter.setClipRect(r, Qt::IntersectClip);
        }
        painter.drawText(r, t, option);
        if (wider) painter.restore();
    }

    static void drawImage(QPainter& painter, const Control& c, const QRectF& r) {
        if (c.draw) {
            c.draw(painter, r);
            return;
        }
        if (c.picture.isNull()) return;
        switch (c.fit) {
        case ImageFit::Stretch: painter.drawImage(r, c.picture); break;
        case ImageFit::Zoom: {
            QSizeF size = QSizeF(c.picture.size()).scaled(r.size(), Qt::KeepAspectRatio);
            const QRectF target(r.x() + (r.width() - size.width()) / 2, r.y() + (r.height() - size.height()) / 2,
                                size.width(), size.height());
            painter.drawImage(target, c.picture);
            break;
        }
        case ImageFit::Clip: {
            // A picture's pixel counts as a screen pixel.
            const QSizeF natural = QSizeF(c.picture.size()) * double(kTwipsPerPixel);
            painter.save();
            painter.setClipRect(r, Qt::IntersectClip);
            painter.drawImage(QRectF(r.topLeft(), natural), c.picture);
            painter.restore();
            break;
        }
        }
    }

    std::vector<QRectF> placedRects(const PlacedBand& band) {
        const Section& s = layout.section(band.section);
        const BandPlacement placed = place(s, band.row);
        std::vector<QRectF> rects;
        rects.reserve(s.controls.size());
        for (size_t i = 0; i < s.controls.size(); ++i) {
            QRectF r(s.controls[i].rect);
            if (!placed.controls.empty()) {
                r.translate(0, placed.controls[i].down);
                r.setHeight(r.height() + placed.controls[i].taller);
            }
            rects.push_back(r);
        }
        return rects;
    }

    void drawBand(QPainter& painter, const PlacedBand& band, int page) {
        const Section& s = layout.section(band.section);
        const std::vector<QRectF> rects = placedRects(band);
        painter.save();
        painter.translate(0, band.top);
        if (s.back.isValid()) painter.fillRect(QRectF(0, 0, layout.width, band.height), s.back);
        for (size_t i = 0; i < s.controls.size(); ++i) {
            const Control& c = s.controls[i];
            if (!c.visible) continue;
            const QRectF& r = rects[i];
            switch (c.kind) {
            case ControlKind::Image: drawImage(painter, c, r); break;
            case ControlKind::Line: {
                QPen pen(c.lineColor, std::max(1, c.lineWidth));
                pen.setCapStyle(Qt::FlatCap);
                painter.setPen(pen);
                painter.drawLine(r.topLeft(), r.bottomRight());
                break;
            }
            case ControlKind::Box: {
                painter.setPen(c.lineColor.isValid() ? QPen(c.lineColor, std::max(1, c.lineWidth)) : QPen(Qt::NoPen));
                painter.setBrush(c.fill.isValid() ? QBrush(c.fill) : QBrush(Qt::NoBrush));
                if (c.cornerRadius > 0)
                    painter.drawRoundedRect(r, c.cornerRadius, c.cornerRadius);
                else
                    painter.drawRect(r);
                painter.setBrush(Qt::NoBrush);
                break;
            }
            default: drawText(painter, c, r, text(c, band.row, page)); break;
            }
        }
        painter.restore();
    }
};

Report::Report(Layout layout, ReportRows rows) : d(std::make_unique<Impl>()) {
    d->layout = std::move(layout);
    d->rows = std::move(rows);
    d->printedAt = Platform::instance().now();
}

Report::~Report() = default;

const Layout& Report::layout() const { return d->layout; }
const ReportRows& Report::rows() const { return d->rows; }

void Report::paginate(const QSizeF& paperTwips) { d->paginate(paperTwips); }
void Report::paginate() { d->paginate(layoutPaperTwips(d->layout)); }
const std::vector<ReportPage>& Report::pages() const { return d->pages; }
std::vector<QRectF> Report::placedRects(const PlacedBand& band) { return d->placedRects(band); }
int Report::pageCount() const { return int(d->pages.size()); }
QSizeF Report::paperTwips() const { return d->paper; }
double Report::scale() const { return d->scale; }

namespace {

void setPrinterPaper(QPrinter& printer, const Layout& layout, const QSizeF& twips) {
    QSizeF mm(twips.width() / kTwipsPerMm, twips.height() / kTwipsPerMm);
    const bool landscape = layout.landscape && layout.paper != Paper::Roll80;
    if (landscape) mm.transpose();
    QPageSize size;
    switch (layout.paper) {
    case Paper::A4: size = QPageSize(QPageSize::A4); break;
    case Paper::A5: size = QPageSize(QPageSize::A5); break;
    default: size = QPageSize(mm, QPageSize::Millimeter, layout.name, QPageSize::ExactMatch); break;
    }
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                                      QPageLayout::Millimeter));
}

}  // namespace

void Report::paint(QPrinter* printer) {
    // A receipt is always its roll, whatever paper a print dialog or page setup has chosen since;
    // the roll's length is known from its last layout on the roll's width.
    if (d->layout.paper == Paper::Roll80) {
        const QSizeF roll = layoutPaperTwips(d->layout);
        if (d->paper.isEmpty() || std::abs(d->paper.width() - roll.width()) > 1) d->paginate(roll);
        setPrinterPaper(*printer, d->layout, d->paper);
    }
    const QRectF full = printer->pageLayout().fullRect(QPageLayout::Point);
    const QSizeF paper(full.width() * kTwipsPerPoint, full.height() * kTwipsPerPoint);
    d->paginate(paper);

    QPainter painter;
    if (!painter.begin(printer)) {
        const QString target = printer->outputFileName();
        throw ReportError(target.isEmpty() ? QStringLiteral("تعذر فتح الطابعة، تأكد أنها موصولة وتعمل ثم أعد الطباعة")
                                           : fileWriteFailureText(target));
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QMargins m = d->layout.effectiveMargins();
    const double device = printer->resolution() / double(kTwipsPerInch);
    const double printableWidth = paper.width() - m.left() - m.right();
    const double left = m.left() + std::max(0.0, (printableWidth - d->layout.width * d->scale) / 2);
    for (size_t i = 0; i < d->pages.size(); ++i) {
        if (i > 0 && !printer->newPage()) {
            painter.end();
            throw ReportError(kPrinterRefusedPageText);
        }
        painter.save();
        painter.scale(device, device);
        painter.translate(left, m.top());
        painter.scale(d->scale, d->scale);
        for (const PlacedBand& band : d->pages[i].bands) d->drawBand(painter, band, int(i));
        painter.restore();
    }
    painter.end();
}

QSizeF layoutPaperTwips(const Layout& layout) {
    QSizeF size = layout.paperSizeMm() * kTwipsPerMm;
    if (layout.landscape && layout.paper != Paper::Roll80) size.transpose();
    return size;
}

void applyLayoutPaper(QPrinter& printer, Report& report) {
    const Layout& layout = report.layout();
    QSizeF twips = layoutPaperTwips(layout);
    // Only a roll must be laid out to know its length; painting lays every report out anyway.
    if (layout.paper == Paper::Roll80) {
        report.paginate(twips);
        twips = report.paperTwips();
    }
    setPrinterPaper(printer, layout, twips);
}

void setupPrinter(QPrinter& printer, Report& report) {
    applyLayoutPaper(printer, report);
    if (!report.layout().title.isEmpty()) printer.setDocName(report.layout().title);
}

void renderPdf(const Layout& layout, const ReportRows& rows, const QString& path) {
    Report report(layout, rows);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    setupPrinter(printer, report);
    report.paint(&printer);
}

void preview(const Layout& layout, const ReportRows& rows) {
    Report report(layout, rows);
    QPrinter printer(QPrinter::HighResolution);
    setupPrinter(printer, report);
    // An exception must not cross the dialog's event loop: keep it and raise it once the preview is closed.
    std::optional<ReportError> failure;
    Platform::instance().printPreview(printer, [&report, &failure](QPrinter* p) {
        try {
            report.paint(p);
        } catch (const ReportError& e) {
            failure = e;
        }
    });
    if (failure) throw *failure;
}

void print(const Layout& layout, const ReportRows& rows, QPrinter& printer) {
    Report report(layout, rows);
    setupPrinter(printer, report);
    report.paint(&printer);
}

}  // namespace tirvex::reports
