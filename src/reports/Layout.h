#pragma once

#include <QColor>
#include <QImage>
#include <QMargins>
#include <QRect>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <stdexcept>
#include <vector>

class QPainter;

namespace tirvex::reports {

// Layouts are measured as the designer measured them: 1440 twips to the inch, 20 to the point.
inline constexpr int kTwipsPerInch = 1440;
inline constexpr int kTwipsPerPoint = 20;

// A failure of the report engine (a missing control, a picture or file that cannot be used).
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    QString message() const { return message_; }

private:
    QString message_;
};

enum class ControlKind {
    Label,       // caption from the design or set by code
    Field,       // value of the bound column of the current row
    Image,       // picture from a file or set by code
    Line,        // from the top-left to the bottom-right corner of its rectangle
    Box,         // rectangle, optionally rounded and filled
    PrintDate,   // the date of printing
    PrintTime,   // the time of printing
    PageNumber,  // the number of the page it stands on
    PageCount,   // the number of pages of the report
};

enum class ImageFit { Clip, Stretch, Zoom };

struct TextStyle {
    QString family;          // empty, or not installed: the report's Arabic-capable font
    double pointSize = 9;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = Qt::black;
    QColor back;             // invalid: transparent
    // Physical alignment within the control: right stays right whatever the text's direction.
    Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter;
    // Wraps at word breaks and lets its section grow to the text's height.
    bool canGrow = false;
    // Drawn smaller where wider than its box, whatever the text (as a figure is), down to 6 points;
    // a name still too wide there takes two lines, then is cut with "…".
    bool whole = false;
    // Auto takes the direction of the text's first strong character.
    Qt::LayoutDirection direction = Qt::LayoutDirectionAuto;
};

struct Control {
    QString name;
    ControlKind kind = ControlKind::Label;
    QRect rect;              // twips within the section: left from the report's left edge, top from the section's top
    bool visible = true;
    QString caption;         // Label
    QString column;          // Field: bound column (names compare without regard to case)
    QString format;          // Field, PrintDate, PrintTime: display format, e.g. " #,##0.00" or "yyyy/mm/dd"
    TextStyle style;
    QImage picture;          // Image
    ImageFit fit = ImageFit::Zoom;
    QColor lineColor = Qt::black;  // Line, Box border (invalid: no border)
    int lineWidth = 15;            // twips
    QColor fill;                   // Box (invalid: not filled)
    int cornerRadius = 0;          // Box, twips
    // Image: drawn by this in place of the picture, on the painter in twips with the control's
    // rectangle, so that what it draws can keep to whole device pixels (barcodes).
    std::function<void(QPainter&, const QRectF&)> draw;

    bool isText() const { return kind != ControlKind::Image && kind != ControlKind::Line && kind != ControlKind::Box; }
};

enum class SectionKind { ReportHeader, PageHeader, Detail, PageFooter, ReportFooter };

struct Section {
    QString name;
    SectionKind kind = SectionKind::Detail;
    int height = 0;          // twips, before any control grows it
    bool visible = true;
    QColor back;             // invalid: transparent
    std::vector<Control> controls;

    Control& add(Control control);
    Control* find(const QString& controlName);
    const Control* find(const QString& controlName) const;
};

enum class Paper {
    A4,
    A5,
    Roll80,   // 80 mm receipt roll: one page as long as its content
    Custom,   // customPaperMm
};

// The controls the print pattern fills by their part: the letterhead's company lines, VAT number
// and logo, and the footer's user. An empty name: the layout has no such part.
// A layout built in code has the usual names; a layout file names exactly the parts it holds.
struct FilledParts {
    QString company = QStringLiteral("Label1");
    QString address = QStringLiteral("Label9");
    QString tel = QStringLiteral("Label19");
    QString taxNo;  // "الرقم الضريبي: " and Setup.TaxNo
    QString logo = QStringLiteral("LogoImg");
    QString user = QStringLiteral("Userlbl");
};

// A designed report: five sections under their designer names, holding named controls.
// Build a fresh Layout for every print, so nothing set by one print carries over to the next.
struct Layout {
    Layout();

    QString name;
    QString title;
    Paper paper = Paper::A4;
    QSizeF customPaperMm;    // Custom paper: width and height in millimetres
    bool landscape = false;
    int width = 9000;        // twips; a wider report is scaled down to the printable width
    QMargins margins;        // twips; null: the paper's default

    FilledParts parts;

    std::array<Section, 5> sections;  // in the order of SectionKind
    Section& reportHeader() { return sections[0]; }   // Section4
    Section& pageHeader() { return sections[1]; }     // Section2
    Section& detail() { return sections[2]; }         // Section1
    Section& pageFooter() { return sections[3]; }     // Section3
    Section& reportFooter() { return sections[4]; }   // Section5
    const Section& section(SectionKind kind) const { return sections[size_t(kind)]; }

    // By designer name ("Section4"); throws ReportError for an unknown name.
    Section& section(const QString& sectionName);

    // Control names are unique across the whole layout.
    bool has(const QString& controlName) const;
    // Throws ReportError for an unknown name.
    Control& control(const QString& controlName);
    const Control& control(const QString& controlName) const;

    // What a print sets on a named control.
    void setCaption(const QString& controlName, const QString& caption);
    QString caption(const QString& controlName) const;
    void setVisible(const QString& controlName, bool visible);
    void setPicture(const QString& controlName, const QImage& picture);
    // Loads the picture of a file; throws ReportError when it cannot be read.
    void setPictureFile(const QString& controlName, const QString& path);

    QMargins effectiveMargins() const;
    QSizeF paperSizeMm() const;  // before orientation; a roll's length is 0 (it follows the content)
};

// Shortcuts for building layouts; rectangles in twips.
Control label(const QString& name, const QString& caption, const QRect& rect, const TextStyle& style = {});
Control field(const QString& name, const QString& column, const QRect& rect, const QString& format = {},
              const TextStyle& style = {});
Control image(const QString& name, const QRect& rect, const QImage& picture = {}, ImageFit fit = ImageFit::Zoom);
Control line(const QString& name, int x1, int y1, int x2, int y2, int widthTwips = 15);
Control box(const QString& name, const QRect& rect, const QColor& fill = {}, int cornerRadius = 0);
Control special(const QString& name, ControlKind kind, const QRect& rect, const TextStyle& style = {},
                const QString& format = {});

// The rows a report is bound to: column names and one list of values per row.
struct ReportRows {
    QStringList columns;
    std::vector<QVariantList> rows;

    // Index of a column, compared without regard to case; -1 when there is none.
    int columnIndex(const QString& column) const;
    int size() const { return int(rows.size()); }
    bool empty() const { return rows.empty(); }
    // The value of a column of a row; a missing column gives a null value.
    QVariant value(int row, const QString& column) const;
};

// The installed font used for texts whose family is not installed (it carries Arabic).
QString defaultFontFamily();

}  // namespace tirvex::reports
