// Every printout of the program, filled with values of a real length and read back from its PDF
// with pdftotext -bbox: each value stands inside its own box, its first line on the line the design
// gives it (its caption's), no value covers another text, and no box border or rule runs through a text.
#include <QDate>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <map>

#include "TestPlatform.h"
#include "Tools.h"
#include "reports/FieldFormat.h"
#include "reports/LayoutFile.h"
#include "reports/ReportEngine.h"

using namespace tirvex;
using namespace tirvex::reports;

namespace {

constexpr double kPointsPerTwip = 1.0 / kTwipsPerPoint;
constexpr double kSlack = 1.5;  // points: the reader's word boxes are measured from the glyphs' outlines

bool isNumberFormat(const QString& format) { return format.contains(u'0') || format.contains(u'#'); }
bool isDateFormat(const QString& format) { return format.contains(QLatin1String("yy")) || format.contains(QLatin1String("dd")); }

// A caption the print replaces: no letter in it ("0.00", "-", "0000000"), or a date pattern.
bool isPlaceholder(const QString& caption) {
    if (caption.trimmed().isEmpty()) return true;
    if (caption.contains(QLatin1String("yyyy"))) return true;
    for (const QChar c : caption)
        if (c.isLetter()) return false;
    return true;
}

// What one text control prints, where it stands on its page.
struct Expected {
    QString control;
    QString section;
    int page = 0;
    QRectF box;          // points: the control's designed rectangle
    double bandBottom;   // points: where its band ends (a growing text may reach it)
    bool grows = false;
    QStringList words;   // what it prints, word by word
    bool ours = false;   // set by the test: every word must be found
    QList<QRectF> found; // the words read back
};

struct Rule {
    QString control;
    int page = 0;
    QRectF box;   // points
    bool frame;   // a box's four borders, else a line
};

bool crosses(const QRectF& word, const QRectF& frame) {
    const QRectF inner = word.adjusted(kSlack, kSlack, -kSlack, -kSlack);
    if (inner.isEmpty()) return false;
    const bool inside = frame.contains(inner);
    const bool apart = !frame.intersects(inner);
    return !inside && !apart;
}

bool lineThrough(const QRectF& word, const QRectF& line) {
    const QRectF inner = word.adjusted(kSlack, kSlack + 1, -kSlack, -kSlack - 1);
    const QLineF l(line.topLeft(), line.bottomRight());
    if (std::abs(l.dy()) < 0.5) return l.y1() > inner.top() && l.y1() < inner.bottom() &&
                                      std::max(l.x1(), l.x2()) > inner.left() && std::min(l.x1(), l.x2()) < inner.right();
    if (std::abs(l.dx()) < 0.5) return l.x1() > inner.left() && l.x1() < inner.right() &&
                                      std::max(l.y1(), l.y2()) > inner.top() && std::min(l.y1(), l.y2()) < inner.bottom();
    return false;
}

}  // namespace

class TestLayoutFields : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    // Fills every text control of the layout and every bound column of two detail rows with
    // values of the length a shop's printout carries; writes what each prints into `texts`.
    static ReportRows fill(Layout& l, QSet<QString>& texts, int& serial) {
        ReportRows rows;
        std::map<QString, QString> columnFormat;
        for (Section& s : l.sections)
            for (Control& c : s.controls)
                if (c.kind == ControlKind::Field && !c.column.isEmpty()) columnFormat[c.column.toLower()] = c.format;
        for (const auto& [column, format] : columnFormat) rows.columns << column;
        for (int r = 0; r < 2; ++r) {
            QVariantList row;
            for (const auto& [column, format] : columnFormat) {
                ++serial;
                if (isDateFormat(format))
                    row << QVariant(QDate(2026, 12, 16).addDays(-serial));
                else if (isNumberFormat(format))
                    row << QVariant(12345.5 + serial);
                else
                    row << QVariant(QStringLiteral("K%1").arg(serial));
            }
            rows.rows.push_back(row);
        }
        for (Section& s : l.sections) {
            for (Control& c : s.controls) {
                if (c.kind != ControlKind::Label || !c.visible) continue;
                // The engine's hidden anchors: a few twips, never printed to.
                if (c.rect.width() < 100 || c.rect.height() < 100) continue;
                if (!isPlaceholder(c.caption)) continue;
                ++serial;
                if (c.caption.contains(QLatin1String("yyyy")))
                    c.caption = QStringLiteral("2026/12/%1").arg(serial % 28 + 1, 2, 10, QChar(u'0'));
                else if (c.caption.contains(u'.'))
                    c.caption = FormatAmountLike(1234500 + serial);
                else if (c.style.canGrow) {
                    QStringList words;
                    for (int i = 0; i < 14; ++i) words << QStringLiteral("K%1w%2").arg(serial).arg(i);
                    c.caption = words.join(u' ');
                } else
                    c.caption = QStringLiteral("K%1").arg(serial);
                texts.insert(c.name);
            }
        }
        return rows;
    }

    static QString FormatAmountLike(double value) { return formatValue(value + 0.89, QStringLiteral("#,##0.00")); }

private slots:
    void everyLayout_data() {
        QTest::addColumn<QString>("name");
        for (const QString& name : layoutNames()) QTest::newRow(qPrintable(name)) << name;
    }

    void everyLayout() {
        QFETCH(QString, name);
        test::ScopedTestPlatform platform;
        platform->clock = QDateTime(QDate(2026, 12, 16), QTime(10, 30, 0));
        Layout l = loadLayout(name);
        QSet<QString> ours;
        int serial = 0;
        const ReportRows rows = fill(l, ours, serial);

        const QString pdf = dir_.filePath(name + QStringLiteral(".pdf"));
        renderPdf(l, rows, pdf);
        const QString keep = qEnvironmentVariable("TIRVEX_KEEP_PRINTS");
        if (!keep.isEmpty()) {
            QFile::remove(keep + u'/' + name + QStringLiteral(".pdf"));
            QFile::copy(pdf, keep + u'/' + name + QStringLiteral(".pdf"));
        }

        // Where each control stands, as the engine lays the report out.
        Report report(l, rows);
        report.paginate();
        const Layout& laid = report.layout();
        const QMargins m = laid.effectiveMargins();
        const double scale = report.scale();
        const double printable = report.paperTwips().width() - m.left() - m.right();
        const double left = m.left() + std::max(0.0, (printable - laid.width * scale) / 2);
        std::vector<Expected> expected;
        std::vector<Rule> rules;
        for (int p = 0; p < report.pageCount(); ++p) {
            for (const PlacedBand& band : report.pages()[size_t(p)].bands) {
                const Section& s = laid.section(band.section);
                const auto toPage = [&](const QRect& r) {
                    return QRectF((left + scale * r.x()) * kPointsPerTwip, (m.top() + scale * (band.top + r.y())) * kPointsPerTwip,
                                  scale * r.width() * kPointsPerTwip, scale * r.height() * kPointsPerTwip);
                };
                const double bottom = (m.top() + scale * (band.top + band.height)) * kPointsPerTwip;
                for (const Control& c : s.controls) {
                    if (!c.visible) continue;
                    if (c.kind == ControlKind::Box || c.kind == ControlKind::Line) {
                        if (c.kind == ControlKind::Box && !c.lineColor.isValid()) continue;
                        rules.push_back({c.name, p + 1, toPage(c.rect), c.kind == ControlKind::Box});
                        continue;
                    }
                    if (!c.isText()) continue;
                    QString t;
                    bool mine = false;
                    switch (c.kind) {
                    case ControlKind::Label:
                        t = c.caption;
                        mine = ours.contains(c.name);
                        break;
                    case ControlKind::Field:
                        if (band.row < 0) continue;
                        t = formatValue(rows.value(band.row, c.column), c.format);
                        mine = true;
                        break;
                    case ControlKind::PrintDate:
                        t = QDate(2026, 12, 16).toString(c.format.isEmpty() ? QStringLiteral("yyyy/MM/dd") : qtDateTimeFormat(c.format));
                        mine = true;
                        break;
                    case ControlKind::PrintTime:
                        t = QTime(10, 30, 0).toString(c.format.isEmpty() ? QStringLiteral("HH:mm:ss") : qtDateTimeFormat(c.format));
                        mine = true;
                        break;
                    default: continue;
                    }
                    Expected e{c.name, s.name, p + 1, toPage(c.rect), bottom, c.style.canGrow,
                               test::foldPdfText(t).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts),
                               mine, {}};
                    if (!e.words.isEmpty()) expected.push_back(e);
                }
            }
        }

        // Each word read back goes to the nearest control that prints that word.
        const QList<test::PdfWord> words = test::pdfWords(pdf);
        QVERIFY2(!words.isEmpty(), "pdftotext read nothing");
        for (const test::PdfWord& w : words) {
            Expected* best = nullptr;
            double bestDistance = 1e9;
            for (Expected& e : expected) {
                if (e.page != w.page || !e.words.contains(w.text)) continue;
                QRectF area = e.box;
                if (e.grows) area.setBottom(e.bandBottom);
                const QPointF c = w.box.center();
                const double dx = std::max({area.left() - c.x(), 0.0, c.x() - area.right()});
                const double dy = std::max({area.top() - c.y(), 0.0, c.y() - area.bottom()});
                const double d = dx + dy;
                if (d < bestDistance) best = &e, bestDistance = d;
            }
            if (best) best->found.append(w.box);
        }

        QStringList faults;
        for (const Expected& e : expected) {
            const QString who = QStringLiteral("%1 (%2, page %3)").arg(e.control, e.section).arg(e.page);
            if (e.ours && e.found.size() < e.words.size()) {
                faults << QStringLiteral("%1: printed %2 of its words \"%3\"").arg(who).arg(e.found.size()).arg(e.words.join(u' '));
                continue;
            }
            if (e.found.isEmpty()) continue;
            double firstTop = 1e9;
            QRectF first;
            for (const QRectF& w : e.found) {
                if (w.left() < e.box.left() - kSlack || w.right() > e.box.right() + kSlack)
                    faults << QStringLiteral("%1: a word at x %2..%3 outside its box %4..%5")
                                  .arg(who).arg(w.left()).arg(w.right()).arg(e.box.left()).arg(e.box.right());
                if (w.top() < firstTop) firstTop = w.top(), first = w;
                const double bottom = e.grows ? e.bandBottom : e.box.bottom();
                if (w.center().y() < e.box.top() - kSlack || w.center().y() > bottom + kSlack)
                    faults << QStringLiteral("%1: a word at y %2 outside its box %3..%4").arg(who).arg(w.center().y()).arg(e.box.top()).arg(bottom);
            }
            // The first line stands on the designed line: a growing text grows downwards only.
            if (first.center().y() < e.box.top() - kSlack || first.center().y() > e.box.bottom() + kSlack)
                faults << QStringLiteral("%1: its first line at y %2, designed %3..%4")
                              .arg(who).arg(first.center().y()).arg(e.box.top()).arg(e.box.bottom());
            for (const Rule& r : rules) {
                if (r.page != e.page) continue;
                for (const QRectF& w : e.found)
                    if (r.frame ? crosses(w, r.box) : lineThrough(w, r.box)) {
                        faults << QStringLiteral("%1: %2 runs through it").arg(who, r.control);
                        break;
                    }
            }
        }
        // No text covers another.
        for (size_t a = 0; a < expected.size(); ++a) {
            for (size_t b = a + 1; b < expected.size(); ++b) {
                if (expected[a].page != expected[b].page) continue;
                bool overlap = false;
                for (const QRectF& wa : expected[a].found)
                    for (const QRectF& wb : expected[b].found) {
                        const QRectF both = wa.adjusted(kSlack, kSlack, -kSlack, -kSlack) & wb.adjusted(kSlack, kSlack, -kSlack, -kSlack);
                        if (!both.isEmpty()) overlap = true;
                    }
                if (overlap)
                    faults << QStringLiteral("%1 and %2 (page %3) overlap").arg(expected[a].control, expected[b].control).arg(expected[a].page);
            }
        }
        faults.removeDuplicates();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

QTEST_MAIN(TestLayoutFields)
#include "test_layout_fields.moc"
