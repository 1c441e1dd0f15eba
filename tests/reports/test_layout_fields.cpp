// Every printout of the program, filled with values of a real length and read back from its PDF
// with pdftotext -bbox: each value stands inside its own box, its first line on the line the design
// gives it (its caption's), no value covers another text, and no box border or rule runs through a text.
#include <QDate>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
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
    int page = 0;
    QRectF box;          // points: where the engine placed it, grown
    double lineBottom;   // points: the bottom of its first line, as designed
    QStringList words;   // what it prints, word by word
    bool ours = false;   // set by the test or the engine: every word must be found
    QList<int> found;    // the words read back, as indexes into the page's words
};

struct Rule {
    QString control;
    int page = 0;
    QRectF box;   // points
    bool frame;   // a box's four borders, else a line
};

// The reader's word boxes run from the font's ascent to its descent, far taller than the ink of
// an Arabic line: a band of a few points about the middle stands for the ink.
QRectF ink(const QRectF& word) { return QRectF(word.left() + kSlack, word.center().y() - 3, word.width() - 2 * kSlack, 6); }

bool crosses(const QRectF& word, const QRectF& frame) {
    const QRectF i = ink(word);
    if (i.width() <= 0) return false;
    return !frame.contains(i) && frame.intersects(i);
}

bool lineThrough(const QRectF& word, const QRectF& line) {
    const QRectF i = ink(word);
    const QLineF l(line.topLeft(), line.bottomRight());
    if (std::abs(l.dy()) < 0.5)
        return l.y1() > i.top() && l.y1() < i.bottom() && std::max(l.x1(), l.x2()) > i.left() && std::min(l.x1(), l.x2()) < i.right();
    if (std::abs(l.dx()) < 0.5)
        return l.x1() > i.left() && l.x1() < i.right() && std::max(l.y1(), l.y2()) > i.top() && std::min(l.y1(), l.y2()) < i.bottom();
    return false;
}

bool covers(const QRectF& a, const QRectF& b) {
    const QRectF ia = ink(a), ib = ink(b);
    return ia.width() > 0 && ib.width() > 0 && ia.intersects(ib);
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
        // Fields laid over one another print one kind of row or the other (a statement's
        // movement or its item line): the first row fills one set, the second row the rest.
        QSet<QString> firstSet;
        std::vector<QRect> taken;
        for (const Control& c : l.detail().controls) {
            if (c.kind != ControlKind::Field || !c.visible) continue;
            bool free = true;
            for (const QRect& r : taken) free = free && !r.intersects(c.rect);
            if (free) {
                taken.push_back(c.rect);
                firstSet.insert(c.column.toLower());
            }
        }
        bool layered = false;
        for (const Control& c : l.detail().controls)
            if (c.kind == ControlKind::Field && c.visible && !firstSet.contains(c.column.toLower())) layered = true;
        for (int r = 0; r < 2; ++r) {
            QVariantList row;
            for (const auto& [column, format] : columnFormat) {
                ++serial;
                const bool inDetail = l.detail().controls.end() !=
                                      std::find_if(l.detail().controls.begin(), l.detail().controls.end(),
                                                   [&](const Control& c) { return c.kind == ControlKind::Field && c.column.toLower() == column; });
                if (layered && inDetail && firstSet.contains(column) != (r == 0))
                    row << QVariant();
                else if (isDateFormat(format))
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
                else if (c.style.canGrow && (c.name.startsWith(QLatin1String("Horof")) || c.name.startsWith(QLatin1String("Gurantee")))) {
                    // The amount in words and the guarantee run to a few lines.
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
        std::vector<std::pair<int, QRectF>> textBoxes;  // page, box: where any text may stand
        for (int p = 0; p < report.pageCount(); ++p) {
            for (const PlacedBand& band : report.pages()[size_t(p)].bands) {
                const Section& s = laid.section(band.section);
                const std::vector<QRectF> placed = report.placedRects(band);
                const auto toPage = [&](const QRectF& r) {
                    return QRectF((left + scale * r.x()) * kPointsPerTwip, (m.top() + scale * (band.top + r.y())) * kPointsPerTwip,
                                  scale * r.width() * kPointsPerTwip, scale * r.height() * kPointsPerTwip);
                };
                for (size_t i = 0; i < s.controls.size(); ++i) {
                    const Control& c = s.controls[i];
                    if (!c.visible) continue;
                    const QRectF box = toPage(placed[i]);
                    if (c.kind == ControlKind::Box || c.kind == ControlKind::Line) {
                        if (c.kind == ControlKind::Box && !c.lineColor.isValid()) continue;
                        rules.push_back({c.name, p + 1, box, c.kind == ControlKind::Box});
                        continue;
                    }
                    if (!c.isText()) continue;
                    textBoxes.emplace_back(p + 1, box);
                    QString t;
                    bool mine = true;
                    switch (c.kind) {
                    case ControlKind::Label:
                        t = c.caption;
                        mine = ours.contains(c.name);
                        break;
                    case ControlKind::Field:
                        if (band.row < 0) continue;
                        t = formatValue(rows.value(band.row, c.column), c.format);
                        break;
                    case ControlKind::PrintDate:
                        t = QDate(2026, 12, 16).toString(c.format.isEmpty() ? QStringLiteral("yyyy/MM/dd") : qtDateTimeFormat(c.format));
                        break;
                    case ControlKind::PrintTime:
                        t = QTime(10, 30, 0).toString(c.format.isEmpty() ? QStringLiteral("HH:mm:ss") : qtDateTimeFormat(c.format));
                        break;
                    case ControlKind::PageNumber: t = QString::number(p + 1); break;
                    case ControlKind::PageCount: t = QString::number(report.pageCount()); break;
                    default: continue;
                    }
                    if (!mine) continue;
                    Expected e{c.name, p + 1, box, box.top() + scale * c.rect.height() * kPointsPerTwip,
                               t.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts), true, {}};
                    if (!e.words.isEmpty()) expected.push_back(e);
                }
            }
        }

        // Each of our words read back goes to the nearest control that prints it.
        const QList<test::PdfWord> words = test::pdfWords(pdf);
        QVERIFY2(!words.isEmpty(), "pdftotext read nothing");
        std::vector<int> owner(size_t(words.size()), -1);
        for (int wi = 0; wi < words.size(); ++wi) {
            const test::PdfWord& w = words[wi];
            int best = -1;
            double bestDistance = 1e9;
            for (size_t ei = 0; ei < expected.size(); ++ei) {
                const Expected& e = expected[ei];
                if (e.page != w.page || !e.words.contains(w.text)) continue;
                const QPointF c = w.box.center();
                const double d = std::max({e.box.left() - c.x(), 0.0, c.x() - e.box.right()}) +
                                 std::max({e.box.top() - c.y(), 0.0, c.y() - e.box.bottom()});
                if (d < bestDistance) best = int(ei), bestDistance = d;
            }
            if (best >= 0) {
                expected[size_t(best)].found.append(wi);
                owner[size_t(wi)] = best;
            }
        }

        QStringList faults;
        for (size_t ei = 0; ei < expected.size(); ++ei) {
            const Expected& e = expected[ei];
            const QString who = QStringLiteral("%1 (page %2)").arg(e.control).arg(e.page);
            if (e.found.size() < e.words.size()) {
                faults << QStringLiteral("%1: read back %2 of its words \"%3\"").arg(who).arg(e.found.size()).arg(e.words.join(u' '));
                continue;
            }
            double firstY = 1e9;
            for (int wi : e.found) {
                const QRectF& w = words[wi].box;
                if (w.left() < e.box.left() - kSlack || w.right() > e.box.right() + kSlack)
                    faults << QStringLiteral("%1: \"%2\" at x %3..%4 leaves its box %5..%6")
                                  .arg(who, words[wi].text).arg(w.left()).arg(w.right()).arg(e.box.left()).arg(e.box.right());
                if (w.center().y() < e.box.top() - kSlack || w.center().y() > e.box.bottom() + kSlack)
                    faults << QStringLiteral("%1: \"%2\" at y %3 leaves its box %4..%5")
                                  .arg(who, words[wi].text).arg(w.center().y()).arg(e.box.top()).arg(e.box.bottom());
                firstY = std::min(firstY, w.center().y());
                for (int other = 0; other < words.size(); ++other)
                    if (other != wi && owner[size_t(other)] != int(ei) && words[other].page == e.page && covers(w, words[other].box))
                        faults << QStringLiteral("%1: \"%2\" covers \"%3\"").arg(who, words[wi].text, words[other].text);
            }
            // The first line stands on the designed line, its caption's: a text grows downwards.
            if (firstY < e.box.top() - kSlack || firstY > e.lineBottom + kSlack)
                faults << QStringLiteral("%1: its first line at y %2, its line %3..%4").arg(who).arg(firstY).arg(e.box.top()).arg(e.lineBottom);
        }
        for (int wi = 0; wi < words.size(); ++wi) {
            const test::PdfWord& w = words[wi];
            // Every text, captions too, within the box of a text control: none cut off or spilling over.
            bool inside = owner[size_t(wi)] >= 0;
            for (const auto& [page, box] : textBoxes)
                if (!inside && page == w.page && w.box.left() >= box.left() - kSlack && w.box.right() <= box.right() + kSlack &&
                    w.box.center().y() >= box.top() - kSlack && w.box.center().y() <= box.bottom() + kSlack)
                    inside = true;
            if (!inside)
                faults << QStringLiteral("\"%1\" at %2,%3 (page %4) stands in no text's box").arg(w.text).arg(w.box.left()).arg(w.box.top()).arg(w.page);
            for (const Rule& r : rules)
                if (r.page == w.page && (r.frame ? crosses(w.box, r.box) : lineThrough(w.box, r.box)))
                    faults << QStringLiteral("%1 runs through \"%2\" (page %3)").arg(r.control, w.text).arg(w.page);
        }
        faults.removeDuplicates();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

QTEST_MAIN(TestLayoutFields)
#include "test_layout_fields.moc"
