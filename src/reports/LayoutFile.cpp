/*
 * Turns the JSON description of a printout into a Layout, refusing whatever it does not know. One
 * Reader serves one parse: read() checks the top-level keys and page settings, then hands
 * letterhead, columns, listFooter and sections to methods that add controls to the sections of a
 * shared layout_. These methods also share names_, which keeps control names unique across the
 * whole file, and layout_.parts, which records the controls filled at print time. Every fault goes
 * through fail(), which throws, so a caller gets a finished layout or none. loadLayout() keeps
 * each resource file it has parsed and hands out copies.
 */
#include "reports/LayoutFile.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <limits>

namespace tirvex::reports {

namespace {

// Both loadLayout() and layoutNames() start from this folder, so a name listed by the one can be
// opened by the other.
const QString kResourceFolder = QStringLiteral(":/layouts");

// What a kind key makes: the engine's control kind, and the part the print pattern fills.
struct KindInfo {
    // The JSON key that selects this kind; its value in the file is the control's name, as in
    // {"label": "Label17"}.
    const char* key;
    ControlKind kind;
    // Pointer to the FilledParts member that receives the control's name, or null for a kind the
    // print pattern does not fill. control() applies it to layout_.parts, so a new fillable part
    // needs a row in the table and no code of its own.
    QString FilledParts::*part;
};

// Several keys share one engine kind: "company" and "label" both make a Label and so accept the
// same further keys, and they differ only in the part they claim. The order matters only for which
// kind is named first when a control carries two.
const KindInfo kKinds[] = {
    {"label", ControlKind::Label, nullptr},
    {"field", ControlKind::Field, nullptr},
    {"image", ControlKind::Image, nullptr},
    {"line", ControlKind::Line, nullptr},
    {"box", ControlKind::Box, nullptr},
    {"printDate", ControlKind::PrintDate, nullptr},
    {"printTime", ControlKind::PrintTime, nullptr},
    {"pageNumber", ControlKind::PageNumber, nullptr},
    {"pageCount", ControlKind::PageCount, nullptr},
    {"company", ControlKind::Label, &FilledParts::company},
    {"address", ControlKind::Label, &FilledParts::address},
    {"tel", ControlKind::Label, &FilledParts::tel},
    {"taxNo", ControlKind::Label, &FilledParts::taxNo},
    {"user", ControlKind::Label, &FilledParts::user},
    {"logo", ControlKind::Image, &FilledParts::logo},
};

// Good for a single read(): the names and parts gathered on the way are not reset, and the layout
// is moved out at the end.
class Reader {
public:
    // The source is used only in error messages; nothing is opened here.
    explicit Reader(const QString& source) : source_(source) {}

    Layout read(const QByteArray& json) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
        if (error.error != QJsonParseError::NoError)
            fail(QStringLiteral("not JSON at byte %1: %2").arg(error.offset).arg(error.errorString()));
        if (!doc.isObject()) fail(QStringLiteral("the file holds no object"));
        const QJsonObject top = doc.object();
        // Checked before any value is read, so a misspelt key such as "widht" stops the parse
        // instead of leaving a default silently in place.
        allowOnly(top,
                  {"name", "title", "paper", "customPaperMm", "landscape", "width", "margins", "letterhead", "columns",
                   "listFooter", "sections"},
                  QStringLiteral("the file"));

        // Emptied first because an empty part means "not claimed yet": control() and listFooter()
        // refuse a second control for a part that already holds a name.
        layout_.parts = FilledParts{QString(), QString(), QString(), QString(), QString(), QString()};
        layout_.name = text(top, "name", QStringLiteral("the file"));
        if (layout_.name.isEmpty()) fail(QStringLiteral("the layout has no name"));
        // Optional keys are tested with contains() before reading, because the readers below fail
        // on a missing value. A key left out keeps the default the Layout was built with.
        if (top.contains(QLatin1String("title"))) layout_.title = text(top, "title", QStringLiteral("the file"));
        if (top.contains(QLatin1String("paper"))) layout_.paper = paper(top.value(QLatin1String("paper")));
        if (top.contains(QLatin1String("customPaperMm"))) {
            const QList<int> mm = integers(top.value(QLatin1String("customPaperMm")), 2, QStringLiteral("customPaperMm"));
            layout_.customPaperMm = QSizeF(mm[0], mm[1]);
        }
        // Tested after both keys have been read, so their order in the file does not matter.
        // QSizeF::isEmpty() is true when either side is 0 or less, so [80, 0] is refused as well
        // as a size left out.
        if (layout_.paper == Paper::Custom && layout_.customPaperMm.isEmpty())
            fail(QStringLiteral("custom paper needs customPaperMm"));
        if (top.contains(QLatin1String("landscape"))) layout_.landscape = boolean(top.value(QLatin1String("landscape")), QStringLiteral("landscape"));
        if (top.contains(QLatin1String("width"))) {
            layout_.width = integer(top.value(QLatin1String("width")), QStringLiteral("width"));
            if (layout_.width <= 0) fail(QStringLiteral("the width must be above 0"));
        }
        if (top.contains(QLatin1String("margins"))) {
            const QList<int> m = integers(top.value(QLatin1String("margins")), 4, QStringLiteral("margins"));
            // The list order left, top, right, bottom is also the argument order of QMargins, so
            // the numbers pass straight through.
            layout_.margins = QMargins(m[0], m[1], m[2], m[3]);
        }

        // The order of these four steps counts. listFooter() computes its places from
        // layout_.width, so the width must be read by now. sections() comes last so that its
        // controls follow those already placed in the same section, and so that a height given
        // there replaces the 360 set by listFooter().
        if (top.contains(QLatin1String("letterhead")))
            controls(layout_.reportHeader(), top.value(QLatin1String("letterhead")), QStringLiteral("letterhead"));
        if (top.contains(QLatin1String("columns"))) columns(top.value(QLatin1String("columns")));
        if (top.contains(QLatin1String("listFooter"))) listFooter(top.value(QLatin1String("listFooter")));
        if (top.contains(QLatin1String("sections"))) sections(top.value(QLatin1String("sections")));
        // A member is not moved implicitly on return, so without std::move the whole layout would
        // be copied.
        return std::move(layout_);
    }

private:
    // Marked noreturn so that functions with a result, such as paper(), may end in a call to it
    // without a return statement after it.
    [[noreturn]] void fail(const QString& what) const {
        // Both texts go into one arg() call, which replaces the places in a single pass; a "%2"
        // inside the source name would be left alone.
        throw ReportError(QStringLiteral("Layout %1: %2").arg(source_, what));
    }

    // The comparison is exact, including case. `where` only names the object in the message.
    void allowOnly(const QJsonObject& o, std::initializer_list<const char*> allowed, const QString& where) const {
        for (auto it = o.begin(); it != o.end(); ++it) {
            bool known = false;
            for (const char* key : allowed) known = known || it.key() == QLatin1String(key);
            if (!known) fail(QStringLiteral("%1 has an unknown key \"%2\"").arg(where, it.key()));
        }
    }

    QJsonObject object(const QJsonValue& v, const QString& where) const {
        // The test has to come first: toObject() turns any other type into an empty object, and
        // wrong input would then pass as an object with nothing in it.
        if (!v.isObject()) fail(QStringLiteral("%1 must be an object").arg(where));
        return v.toObject();
    }

    QJsonArray array(const QJsonValue& v, const QString& where) const {
        // As with objects, toArray() would turn a wrong type into an empty list, and the controls
        // meant to be in it would vanish without a message.
        if (!v.isArray()) fail(QStringLiteral("%1 must be a list").arg(where));
        return v.toArray();
    }

    QString text(const QJsonObject& o, const char* key, const QString& where) const {
        // A missing key gives an undefined value, which is not a string, so this also enforces
        // that the key is present. An empty text is accepted; callers that need more, such as
        // claimName(), check for it themselves.
        const QJsonValue v = o.value(QLatin1String(key));
        if (!v.isString()) fail(QStringLiteral("%1: \"%2\" must be a text").arg(where, QLatin1String(key)));
        return v.toString();
    }

    bool boolean(const QJsonValue& v, const QString& where) const {
        // Only true and false pass: toBool() would give false for 1 or "yes" and hide the mistake.
        if (!v.isBool()) fail(QStringLiteral("%1 must be true or false").arg(where));
        return v.toBool();
    }

    int integer(const QJsonValue& v, const QString& where) const {
        // The limit of 1e8 keeps the cast to int in range, and leaves room for the difference of
        // two such values, which a line's rectangle needs. 300 and 300.0 both pass; 300.5 and
        // "300" fail.
        const double d = v.toDouble(std::numeric_limits<double>::quiet_NaN());
        if (!v.isDouble() || !std::isfinite(d) || d != std::trunc(d) || std::abs(d) > 1e8)
            fail(QStringLiteral("%1 must be a whole number of twips").arg(where));
        return int(d);
    }

    QList<int> integers(const QJsonValue& v, int count, const QString& where) const {
        const QJsonArray a = array(v, where);
        // The count must match exactly, so callers can index the result without checking its size.
        if (a.size() != count) fail(QStringLiteral("%1 must hold %2 numbers").arg(where).arg(count));
        QList<int> out;
        for (const QJsonValue& n : a) out << integer(n, where);
        return out;
    }

    QColor colour(const QJsonValue& v, const QString& where) const {
        // Static, so the pattern is compiled once for all colours. It also keeps out the colour
        // names and short forms that QColor would otherwise accept.
        static const QRegularExpression hex(QStringLiteral("^#[0-9a-fA-F]{6}$"));
        if (!v.isString() || !hex.match(v.toString()).hasMatch()) fail(QStringLiteral("%1 must be a colour #rrggbb").arg(where));
        return QColor(v.toString());
    }

    Paper paper(const QJsonValue& v) const {
        // A value that is not a string becomes an empty text here, matches no paper and ends in
        // the failure below.
        const QString p = v.toString();
        if (p == QLatin1String("A4")) return Paper::A4;
        if (p == QLatin1String("A5")) return Paper::A5;
        if (p == QLatin1String("roll80")) return Paper::Roll80;
        if (p == QLatin1String("custom")) return Paper::Custom;
        fail(QStringLiteral("unknown paper \"%1\" (A4, A5, roll80, custom)").arg(p));
    }

    // Reads the words from left to right over a starting style, so a later word overrides an
    // earlier one: "left right" ends up right. Callers here pass no starting style, so every style
    // text builds on the TextStyle defaults and not on another style of the file.
    TextStyle style(const QJsonValue& v, const QString& where, TextStyle s = {}) const {
        if (!v.isString()) fail(QStringLiteral("%1: the style must be a text").arg(where));
        // The two directions are held apart so that a word for one leaves the other alone: "left"
        // keeps the vertical setting of the starting style. They are joined again at the end.
        Qt::Alignment horizontal = s.align & Qt::AlignHorizontal_Mask;
        Qt::Alignment vertical = s.align & Qt::AlignVertical_Mask;
        for (const QString& word : v.toString().split(u' ', Qt::SkipEmptyParts)) {
            bool number = false;
            const double size = word.toDouble(&number);
            if (number) {
                if (!(size > 0 && size <= 200)) fail(QStringLiteral("%1: a point size of %2").arg(where, word));
                s.pointSize = size;
            } else if (word == u"bold") {
                s.bold = true;
            } else if (word == u"italic") {
                s.italic = true;
            } else if (word == u"underline") {
                s.underline = true;
            } else if (word == u"left") {
                horizontal = Qt::AlignLeft;
            } else if (word == u"right") {
                horizontal = Qt::AlignRight;
            } else if (word == u"centre") {
                horizontal = Qt::AlignHCenter;
            } else if (word == u"top") {
                vertical = Qt::AlignTop;
            } else if (word == u"bottom") {
                vertical = Qt::AlignBottom;
            } else if (word == u"grow") {
                s.canGrow = true;
            } else if (word == u"whole") {
                s.whole = true;
            } else {
                fail(QStringLiteral("%1: unknown style word \"%2\"").arg(where, word));
            }
        }
        s.align = horizontal | vertical;
        return s;
    }

    // Every control, from whichever part of the file, has to pass here before it is added, because
    // the names are checked against one set for the whole layout and not per section.
    void claimName(const QString& name, const QString& where) {
        if (name.isEmpty()) fail(QStringLiteral("%1: a control without a name").arg(where));
        if (names_.contains(name)) fail(QStringLiteral("the name %1 is used twice").arg(name));
        names_.insert(name);
    }

    // Builds one control in three steps: find its kind, check its keys against what that kind
    // allows, then read the values. The key check lets the later steps test for a key without
    // asking the kind again, since a "fill" on a label has already been refused.
    Control control(const QJsonValue& value, const QString& where) {
        const QJsonObject o = object(value, where);
        const KindInfo* info = nullptr;
        for (const KindInfo& k : kKinds) {
            // The loop runs over the whole table and does not stop at the first match, so that an
            // object with both "label" and "line" is caught.
            if (!o.contains(QLatin1String(k.key))) continue;
            if (info) fail(QStringLiteral("%1: a control of two kinds, %2 and %3").arg(where, QLatin1String(info->key), QLatin1String(k.key)));
            info = &k;
        }
        if (!info) fail(QStringLiteral("%1: a control without a kind").arg(where));

        Control c;
        c.kind = info->kind;
        c.name = text(o, info->key, where);
        // Messages from here on use this text, which adds the control's name to the section's, so
        // that a fault can be found in a long list.
        const QString at = QStringLiteral("%1 %2").arg(where, c.name);
        claimName(c.name, where);
        if (info->part) {
            // The part holds the name of the control to fill. claimName() has already refused
            // empty names, so a part that is not empty is surely taken.
            QString& part = layout_.parts.*(info->part);
            if (!part.isEmpty()) fail(QStringLiteral("two %1 controls, %2 and %3").arg(QLatin1String(info->key), part, c.name));
            part = c.name;
        }

        const bool isLine = c.kind == ControlKind::Line;
        const bool isImage = c.kind == ControlKind::Image;
        const bool isBox = c.kind == ControlKind::Box;
        const bool hasCaption = c.kind == ControlKind::Label;
        const bool hasFormat = c.kind == ControlKind::Field || c.kind == ControlKind::PrintDate || c.kind == ControlKind::PrintTime;
        // The kind key itself has to be on the list, or the control's own name would be reported
        // as an unknown key.
        QList<const char*> allowed{info->key, "hidden"};
        if (isLine) {
            allowed << "from" << "to" << "width";
        } else {
            allowed << "at";
        }
        if (c.isText()) allowed << "style";
        if (hasCaption) allowed << "caption";
        if (hasFormat) allowed << "format";
        if (c.kind == ControlKind::Field) allowed << "column";
        if (isImage) allowed << "fit";
        if (isBox) allowed << "fill" << "radius";
        for (auto it = o.begin(); it != o.end(); ++it) {
            bool known = false;
            for (const char* key : allowed) known = known || it.key() == QLatin1String(key);
            if (!known) fail(QStringLiteral("%1 has an unknown key \"%2\"").arg(at, it.key()));
        }

        if (isLine) {
            if (!o.contains(QLatin1String("from")) || !o.contains(QLatin1String("to")))
                fail(QStringLiteral("%1: a line needs from and to").arg(at));
            const QList<int> from = integers(o.value(QLatin1String("from")), 2, at + QStringLiteral(" from"));
            const QList<int> to = integers(o.value(QLatin1String("to")), 2, at + QStringLiteral(" to"));
            // A line is stored as a start point and a signed distance: from [100, 50] to [900, 50]
            // gives x 100, y 50, width 800, height 0. One drawn leftwards or upwards has a
            // negative width or height, which is why the check on negative sizes stands only in
            // the other branch.
            c.rect = QRect(from[0], from[1], to[0] - from[0], to[1] - from[1]);
            if (o.contains(QLatin1String("width"))) c.lineWidth = integer(o.value(QLatin1String("width")), at + QStringLiteral(" width"));
        } else {
            if (!o.contains(QLatin1String("at"))) fail(QStringLiteral("%1 has no place (at)").arg(at));
            const QList<int> r = integers(o.value(QLatin1String("at")), 4, at + QStringLiteral(" at"));
            if (r[2] < 0 || r[3] < 0) fail(QStringLiteral("%1: a negative width or height").arg(at));
            c.rect = QRect(r[0], r[1], r[2], r[3]);
        }
        // The file says "hidden" and the control keeps "visible", hence the negation.
        if (o.contains(QLatin1String("hidden"))) c.visible = !boolean(o.value(QLatin1String("hidden")), at + QStringLiteral(" hidden"));
        if (o.contains(QLatin1String("style"))) c.style = style(o.value(QLatin1String("style")), at);
        if (o.contains(QLatin1String("caption"))) c.caption = text(o, "caption", at);
        if (o.contains(QLatin1String("format"))) c.format = text(o, "format", at);
        if (c.kind == ControlKind::Field) {
            // Unlike caption and format, the column is required: text() fails when it is missing,
            // and the next line refuses an empty one.
            c.column = text(o, "column", at);
            if (c.column.isEmpty()) fail(QStringLiteral("%1 is bound to no column").arg(at));
        }
        if (o.contains(QLatin1String("fit"))) {
            // A value that is not a text becomes empty here and is reported as an unknown fit.
            const QString fit = o.value(QLatin1String("fit")).toString();
            if (fit == u"zoom") c.fit = ImageFit::Zoom;
            else if (fit == u"stretch") c.fit = ImageFit::Stretch;
            else if (fit == u"clip") c.fit = ImageFit::Clip;
            else fail(QStringLiteral("%1: unknown fit \"%2\" (zoom, stretch, clip)").arg(at, fit));
        }
        if (o.contains(QLatin1String("fill"))) c.fill = colour(o.value(QLatin1String("fill")), at + QStringLiteral(" fill"));
        if (o.contains(QLatin1String("radius"))) c.cornerRadius = integer(o.value(QLatin1String("radius")), at + QStringLiteral(" radius"));
        return c;
    }

    // Appends in file order, after whatever the section already holds.
    void controls(Section& section, const QJsonValue& list, const QString& where) {
        const QJsonArray a = array(list, where);
        for (const QJsonValue& v : a) section.add(control(v, where));
    }

    // One row of headings over the cells they head; a heading and its cell share left and width.
    void columns(const QJsonValue& value) {
        const QString where = QStringLiteral("columns");
        const QJsonObject o = object(value, where);
        allowOnly(o, {"headings", "cells", "list"}, where);
        struct Row {
            // These values stand when "headings" or "cells" is left out, or gives only some of its
            // keys.
            int top = 0, height = 300;
            TextStyle style;
        };
        // Reads the vertical place and style shared by a whole row; the horizontal place comes
        // from each entry's "at". With "at" [1000, 1200], headings at top 60 and height 400, and
        // cells left at their defaults, the heading gets (1000, 60, 1200, 400) and the cell (1000,
        // 0, 1200, 300).
        const auto row = [&](const char* key) {
            Row r;
            if (!o.contains(QLatin1String(key))) return r;
            const QString at = where + u' ' + QLatin1String(key);
            const QJsonObject ro = object(o.value(QLatin1String(key)), at);
            allowOnly(ro, {"top", "height", "style"}, at);
            if (ro.contains(QLatin1String("top"))) r.top = integer(ro.value(QLatin1String("top")), at + QStringLiteral(" top"));
            if (ro.contains(QLatin1String("height"))) r.height = integer(ro.value(QLatin1String("height")), at + QStringLiteral(" height"));
            if (ro.contains(QLatin1String("style"))) r.style = style(ro.value(QLatin1String("style")), at);
            return r;
        };
        const Row headings = row("headings");
        const Row cells = row("cells");
        // "list" may not be left out: an undefined value is no array, so "columns" without it
        // fails.
        const QJsonArray list = array(o.value(QLatin1String("list")), where + QStringLiteral(" list"));
        for (const QJsonValue& v : list) {
            const QJsonObject c = object(v, where + QStringLiteral(" entry"));
            allowOnly(c, {"heading", "caption", "headingAt", "headingStyle", "field", "column", "format", "style", "at"},
                      where + QStringLiteral(" entry"));
            // Used only in messages: the heading's name, or the field's when the entry has no
            // heading.
            const QString name = c.value(QLatin1String("heading")).toString(c.value(QLatin1String("field")).toString());
            const QString at = where + u' ' + name;
            if (!c.contains(QLatin1String("at"))) fail(QStringLiteral("%1 has no place (at)").arg(at));
            const QList<int> span = integers(c.value(QLatin1String("at")), 2, at + QStringLiteral(" at"));
            if (!c.contains(QLatin1String("heading")) && !c.contains(QLatin1String("field")))
                fail(QStringLiteral("%1: a column with neither heading nor field").arg(at));
            if (c.contains(QLatin1String("heading"))) {
                Control h;
                h.kind = ControlKind::Label;
                h.name = text(c, "heading", at);
                claimName(h.name, where);
                h.caption = text(c, "caption", at);
                // "headingAt" moves or widens the heading alone; the cell below keeps the column's
                // own span.
                const QList<int> headSpan = c.contains(QLatin1String("headingAt"))
                                                ? integers(c.value(QLatin1String("headingAt")), 2, at + QStringLiteral(" headingAt"))
                                                : span;
                h.rect = QRect(headSpan[0], headings.top, headSpan[1], headings.height);
                // A heading's own style replaces the row's style altogether: "bold" here does not
                // keep a point size set for the row.
                h.style = c.contains(QLatin1String("headingStyle")) ? style(c.value(QLatin1String("headingStyle")), at)
                                                                    : headings.style;
                layout_.pageHeader().add(std::move(h));
            } else {
                // Without a heading these keys would have no effect, so they are refused instead
                // of being ignored. The matching loop below does the same for a column without a
                // field.
                for (const char* key : {"caption", "headingAt", "headingStyle"})
                    if (c.contains(QLatin1String(key)))
                        fail(QStringLiteral("%1: \"%2\" without a heading").arg(at, QLatin1String(key)));
            }
            if (c.contains(QLatin1String("field"))) {
                Control f;
                f.kind = ControlKind::Field;
                f.name = text(c, "field", at);
                claimName(f.name, where);
                f.column = text(c, "column", at);
                if (f.column.isEmpty()) fail(QStringLiteral("%1 is bound to no column").arg(at));
                if (c.contains(QLatin1String("format"))) f.format = text(c, "format", at);
                f.rect = QRect(span[0], cells.top, span[1], cells.height);
                f.style = c.contains(QLatin1String("style")) ? style(c.value(QLatin1String("style")), at) : cells.style;
                layout_.detail().add(std::move(f));
            } else {
                for (const char* key : {"column", "format", "style"})
                    if (c.contains(QLatin1String(key)))
                        fail(QStringLiteral("%1: \"%2\" without a field").arg(at, QLatin1String(key)));
            }
        }
    }

    // The page footer of the printed lists: "User :" and the user at the left, the brand in the
    // middle, and "صفحة n من m" read right to left at the right edge.
    void listFooter(const QJsonValue& value) {
        const QString where = QStringLiteral("listFooter");
        const QJsonObject o = object(value, where);
        allowOnly(o, {"user", "brand", "page", "number", "of", "count"}, where);
        // All six names are required, since text() fails on a missing key.
        const auto name = [&](const char* key) { return text(o, key, where); };
        const int w = layout_.width;
        TextStyle left, centre;
        left.align = Qt::AlignLeft | Qt::AlignVCenter;
        centre.align = Qt::AlignHCenter | Qt::AlignVCenter;
        Section& footer = layout_.pageFooter();
        // A fixed height for the one row placed below, whose controls run from 40 to 340.
        footer.height = 360;
        const auto add = [&](Control c) {
            claimName(c.name, where);
            footer.add(std::move(c));
        };
        add(label(name("user"), QStringLiteral("User :"), QRect(0, 40, 700, 300), left));
        add(label(QStringLiteral("Userlbl"), QString(), QRect(750, 40, 2400, 300), left));
        // The user part may already have been claimed by a "user" control in the letterhead, which
        // is read before this.
        if (!layout_.parts.user.isEmpty()) fail(QStringLiteral("two user controls"));
        layout_.parts.user = QStringLiteral("Userlbl");
        // The places to the right are measured from the right edge. For a width of 10000 the brand
        // starts at (10000 - 1300) / 2 = 4350, the page word at 9300, its number at 8800, the word
        // between at 8300 and the count at 7800; the boxes of 450 leave gaps of 50.
        add(label(name("brand"), QStringLiteral("Tirvex"), QRect((w - 1300) / 2, 40, 1300, 300), centre));
        add(label(name("page"), QStringLiteral("صفحة"), QRect(w - 700, 40, 700, 300)));
        add(special(name("number"), ControlKind::PageNumber, QRect(w - 1200, 40, 450, 300), centre));
        add(label(name("of"), QStringLiteral("من"), QRect(w - 1700, 40, 450, 300), centre));
        add(special(name("count"), ControlKind::PageCount, QRect(w - 2200, 40, 450, 300), centre));
    }

    void sections(const QJsonValue& value) {
        const QJsonObject o = object(value, QStringLiteral("sections"));
        for (auto it = o.begin(); it != o.end(); ++it) {
            // Sections are looked up and never created, so only names the layout already has are
            // accepted. The pointer stays good in this loop because controls are added inside a
            // section and the list of sections does not change.
            Section* section = nullptr;
            for (Section& s : layout_.sections)
                if (s.name == it.key()) section = &s;
            if (!section) fail(QStringLiteral("no section %1 (Section1 to Section5)").arg(it.key()));
            const QString where = it.key();
            const QJsonObject so = object(it.value(), where);
            allowOnly(so, {"height", "back", "controls"}, where);
            if (so.contains(QLatin1String("height"))) {
                section->height = integer(so.value(QLatin1String("height")), where + QStringLiteral(" height"));
                if (section->height < 0) fail(QStringLiteral("%1: a negative height").arg(where));
            }
            if (so.contains(QLatin1String("back"))) section->back = colour(so.value(QLatin1String("back")), where + QStringLiteral(" back"));
            // Added behind the controls that letterhead, columns or listFooter put into the same
            // section.
            if (so.contains(QLatin1String("controls"))) controls(*section, so.value(QLatin1String("controls")), where);
        }
    }

    QString source_;
    Layout layout_;
    // Names claimed so far, over all sections.
    QSet<QString> names_;
};

}  // namespace

Layout parseLayout(const QByteArray& json, const QString& source) { return Reader(source).read(json); }

Layout loadLayout(const QString& name) {
    // Lives as long as the program. A layout goes in only after it has been parsed and its name
    // checked, so a failed load leaves no entry and the next call tries the file again.
    static QHash<QString, Layout> read;
    auto it = read.constFind(name);
    if (it == read.constEnd()) {
        const QString path = kResourceFolder + u'/' + name + QStringLiteral(".json");
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) throw ReportError(QStringLiteral("No layout file %1").arg(path));
        Layout layout = parseLayout(file.readAll(), path);
        // Catches a file copied under a new name whose "name" still gives the old one.
        if (layout.name != name)
            throw ReportError(QStringLiteral("Layout %1: it names itself %2").arg(path, layout.name));
        it = read.insert(name, std::move(layout));
    }
    // Returned by value, so a caller changes its own copy and not the stored one.
    return *it;
}

QStringList layoutNames() {
    QStringList names;
    // Takes the names from the folder alone, without parsing: a file that would fail to load is
    // listed too. chopped(5) cuts off ".json".
    for (const QString& file : QDir(kResourceFolder).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name))
        names << file.chopped(5);
    return names;
}

}  // namespace tirvex::reports
