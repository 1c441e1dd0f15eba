/*
 * Implements the in-memory design of a report: five fixed sections holding named controls,
 * measured in twips. The free functions build Control values, Section::add stores them, and a
 * print then changes them by name through the Layout setters, which all go through Layout::control
 * and so throw ReportError for an unknown name. ReportRows looks up the bound data and treats
 * missing columns as null instead. Nothing is drawn here.
 */
#include "reports/Layout.h"

#include <QFontDatabase>
#include <QImageReader>
#include <QLoggingCategory>

#include "database/FailureTexts.h"

Q_LOGGING_CATEGORY(lcLayout, "tirvex.reports.layout")

namespace tirvex::reports {

namespace {

Section makeSection(const char* name, SectionKind kind) { return {.name = QString::fromLatin1(name), .kind = kind}; }

}  // namespace

// The reference points into the vector, so it holds only until the next control is added to this
// section.
Control& Section::add(Control control) {
    controls.push_back(std::move(control));
    return controls.back();
}

// Names must match exactly, case included, unlike column names. The first match wins, and the
// pointer is subject to the same lifetime as the reference from add.
Control* Section::find(const QString& controlName) {
    for (Control& c : controls)
        if (c.name == controlName) return &c;
    return nullptr;
}

const Control* Section::find(const QString& controlName) const {
    for (const Control& c : controls)
        if (c.name == controlName) return &c;
    return nullptr;
}

// The order must follow SectionKind, because section(kind) and the named accessors index the array
// by position. The designer names do not run in that order: Section4 comes first.
Layout::Layout()
    : sections{makeSection("Section4", SectionKind::ReportHeader), makeSection("Section2", SectionKind::PageHeader),
               makeSection("Section1", SectionKind::Detail), makeSection("Section3", SectionKind::PageFooter),
               makeSection("Section5", SectionKind::ReportFooter)} {}

Section& Layout::section(const QString& sectionName) {
    for (Section& s : sections)
        if (s.name == sectionName) return s;
    throw ReportError(QStringLiteral("Report %1 has no section %2").arg(name, sectionName));
}

// Hidden controls count too. Ask this before calling control() for an optional part, since
// control() throws.
bool Layout::has(const QString& controlName) const {
    for (const Section& s : sections)
        if (s.find(controlName)) return true;
    return false;
}

Control& Layout::control(const QString& controlName) {
    for (Section& s : sections)
        if (Control* c = s.find(controlName)) return *c;
    throw ReportError(QStringLiteral("Report %1 has no control %2").arg(name, controlName));
}

// The cast only borrows the non-const lookup, which changes nothing, and the result is const
// again.
const Control& Layout::control(const QString& controlName) const {
    return const_cast<Layout*>(this)->control(controlName);
}

void Layout::setCaption(const QString& controlName, const QString& text) { control(controlName).caption = text; }

QString Layout::caption(const QString& controlName) const { return control(controlName).caption; }

void Layout::setVisible(const QString& controlName, bool visible) { control(controlName).visible = visible; }

void Layout::setPicture(const QString& controlName, const QImage& picture) { control(controlName).picture = picture; }

void Layout::setPictureFile(const QString& controlName, const QString& path) {
    // Looked up before the file is read, so an unknown name fails first.
    Control& c = control(controlName);
    QImageReader reader(path);
    QImage picture = reader.read();
    if (picture.isNull()) {
        // The reader's technical reason goes to the log; the exception's message names only the
        // path.
        qCWarning(lcLayout) << "the picture" << path << "cannot be loaded:" << reader.errorString();
        throw ReportError(QStringLiteral("تعذرت قراءة الصورة %1، ضع مكانها صورة سليمة (من شاشة الإعدادات للشعار) ثم أعد الطباعة")
                              .arg(isolated(path)));
    }
    // Assigned only after a successful read, so a failure leaves the earlier picture in place.
    c.picture = std::move(picture);
}

QMargins Layout::effectiveMargins() const {
    // Margins that are all zero count as null, so a layout cannot ask for none at all; one
    // non-zero side is enough to keep its own values. 170 twips are about 3 mm, and the 720 used
    // for other papers is half an inch.
    if (!margins.isNull()) return margins;
    // A thermal printer prints almost to the edge of its roll.
    if (paper == Paper::Roll80) return QMargins(170, 170, 170, 170);
    return QMargins(720, 720, 720, 720);
}

QSizeF Layout::paperSizeMm() const {
    switch (paper) {
    case Paper::A4: return QSizeF(210, 297);
    case Paper::A5: return QSizeF(148, 210);
    case Paper::Roll80: return QSizeF(80, 0);
    case Paper::Custom: return customPaperMm;
    }
    // Reached only by a value outside the enumeration, as the switch handles each named paper.
    return QSizeF(210, 297);
}

Control label(const QString& name, const QString& caption, const QRect& rect, const TextStyle& style) {
    return {.name = name, .kind = ControlKind::Label, .rect = rect, .caption = caption, .style = style};
}

Control field(const QString& name, const QString& column, const QRect& rect, const QString& format,
              const TextStyle& style) {
    return {.name = name, .kind = ControlKind::Field, .rect = rect, .column = column, .format = format, .style = style};
}

Control image(const QString& name, const QRect& rect, const QImage& picture, ImageFit fit) {
    return {.name = name, .kind = ControlKind::Image, .rect = rect, .picture = picture, .fit = fit};
}

// The rectangle stores the offset to the end point as its size: from (100, 200) to (5000, 200)
// gives width 4900 and height 0. QRect calls such a rectangle empty, so isEmpty() cannot tell
// whether a line is worth drawing.
Control line(const QString& name, int x1, int y1, int x2, int y2, int widthTwips) {
    return {.name = name, .kind = ControlKind::Line, .rect = QRect(x1, y1, x2 - x1, y2 - y1), .lineWidth = widthTwips};
}

Control box(const QString& name, const QRect& rect, const QColor& fill, int cornerRadius) {
    return {.name = name, .kind = ControlKind::Box, .rect = rect, .fill = fill, .cornerRadius = cornerRadius};
}

// For kinds whose text is neither a caption nor a column, such as page numbers and the print date.
// The kind is stored unchecked.
Control special(const QString& name, ControlKind kind, const QRect& rect, const TextStyle& style,
                const QString& format) {
    return {.name = name, .kind = kind, .rect = rect, .format = format, .style = style};
}

// Of two columns that differ only in case, the first is found.
int ReportRows::columnIndex(const QString& column) const {
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(column, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant ReportRows::value(int row, const QString& column) const {
    const int c = columnIndex(column);
    // The row is checked before it is used as an index. A row with fewer values than there are
    // columns also gives null.
    if (row < 0 || row >= size() || c < 0 || c >= rows[size_t(row)].size()) return {};
    return rows[size_t(row)].at(c);
}

QString defaultFontFamily() {
    // Chosen once, on the first call, and kept for the life of the program. Qt's font database
    // needs the application object, so do not call this before it exists.
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        // Fonts whose Arabic maps every shaped glyph back to its letters, so a PDF's text can be read.
        for (const char* candidate : {"Noto Sans Arabic", "DejaVu Sans", "Noto Naskh Arabic"}) {
            const QString name = QString::fromLatin1(candidate);
            if (installed.contains(name)) return name;
        }
        return QStringLiteral("Sans Serif");
    }();
    return family;
}

}  // namespace tirvex::reports
