#include "core/Barcode.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace tirvex {

namespace {

struct Entry {
    const char16_t* character;
    const char* widths;
};

// ISO/IEC 16388, "*" included; wide elements are two units.
constexpr Entry kCode39[] = {
    {u"0", "111221211"}, {u"1", "211211112"}, {u"2", "112211112"}, {u"3", "212211111"},
    {u"4", "111221112"}, {u"5", "211221111"}, {u"6", "112221111"}, {u"7", "111211212"},
    {u"8", "211211211"}, {u"9", "112211211"}, {u"A", "211112112"}, {u"B", "112112112"},
    {u"C", "212112111"}, {u"D", "111122112"}, {u"E", "211122111"}, {u"F", "112122111"},
    {u"G", "111112212"}, {u"H", "211112211"}, {u"I", "112112211"}, {u"J", "111122211"},
    {u"K", "211111122"}, {u"L", "112111122"}, {u"M", "212111121"}, {u"N", "111121122"},
    {u"O", "211121121"}, {u"P", "112121121"}, {u"Q", "111111222"}, {u"R", "211111221"},
    {u"S", "112111221"}, {u"T", "111121221"}, {u"U", "221111112"}, {u"V", "122111112"},
    {u"W", "222111111"}, {u"X", "121121112"}, {u"Y", "221121111"}, {u"Z", "122121111"},
    {u"-", "121111212"}, {u".", "221111211"}, {u" ", "122111211"}, {u"$", "121212111"},
    {u"/", "121211121"}, {u"+", "121112121"}, {u"%", "111212121"}, {u"*", "121121211"},
};
constexpr const char* kCode39StartStop = "121121211";

// ISO/IEC 15417, values 0 to 106: code set B's characters (blank to "~"), then the named values.
constexpr const char* kCode128[] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112",
};
constexpr int kCode128CharacterCount = 95;  // values 0 to 94: characters 32 to 126
constexpr int kCode128StartB = 104;
constexpr int kCode128Stop = 106;

// ISO/IEC 16390, "1" to "9" then "0"; wide elements are three units.
constexpr Entry kInterleaved25[] = {
    {u"1", "31113"}, {u"2", "13113"}, {u"3", "33111"}, {u"4", "11313"}, {u"5", "31311"},
    {u"6", "13311"}, {u"7", "11133"}, {u"8", "31131"}, {u"9", "13131"}, {u"0", "11331"},
};
constexpr int kInterleaved25MaxDigits = 20;

// The data characters; "A" to "D" are only start and stop, a reader ends the symbol at them.
constexpr Entry kCodabar[] = {
    {u"1", "1111221"}, {u"2", "1112112"}, {u"3", "2211111"}, {u"4", "1121121"}, {u"5", "2111121"},
    {u"6", "1211112"}, {u"7", "1211211"}, {u"8", "1221111"}, {u"9", "2112111"}, {u"0", "1111122"},
    {u"-", "1112211"}, {u"$", "1122111"}, {u":", "2111212"}, {u"/", "2121112"}, {u".", "2121211"},
    {u"+", "1121212"},
};
constexpr const char* kCodabarStartStop = "1122121";

template <std::size_t N>
const char* widthsOf(const Entry (&table)[N], QChar c) {
    for (const Entry& e : table)
        if (e.character[0] == c.unicode()) return e.widths;
    return nullptr;
}

// Start, each character followed by a narrow gap, stop (Code 39 and Codabar); empty when a
// character is not in the table.
template <std::size_t N>
QString framedPattern(const Entry (&table)[N], const char* startStop, const QString& text) {
    QString pattern = QLatin1String(startStop) + u'1';
    for (QChar c : text) {
        const char* widths = widthsOf(table, c);
        if (!widths) return QString();
        pattern += QLatin1String(widths) + u'1';
    }
    return pattern + QLatin1String(startStop);
}

struct Symbol {
    QString pattern;
    // Width of a wide element in narrow ones, for symbologies of two widths; 0 where each digit
    // counts modules (Code 128).
    double wide = 0;
};

// Readers take 2 to 3 (ISO/IEC 16388 and the Codabar standard); 2.5 stays clear of both ends.
constexpr double kWide39Codabar = 2.5;
constexpr double kWide25 = 3;
// Each side of a symbol needs ten narrow elements of white to be found.
constexpr int kQuietModules = 10;
constexpr double kTextPoints = 16;

Symbol symbolFor(const QString& kind, QString& text) {
    if (kind == u"39") {
        text = text.toUpper();
        return {Code39Pattern(text), kWide39Codabar};
    }
    if (kind == u"128") return {Code128Pattern(text)};
    if (kind == u"2/5") {
        // A leading zero keeps the number's value: 1 reads back as 01, not 10.
        if (text.size() % 2 != 0) text.prepend(u'0');
        return {Interleaved25Pattern(text), kWide25};
    }
    if (kind == u"Codabar") {
        text = text.toUpper();
        return {CodabarPattern(text), kWide39Codabar};
    }
    return {};
}

}  // namespace

QString Code39Pattern(const QString& text) {
    // "*" is the start and stop character and cannot stand inside the data.
    if (text.contains(u'*')) return QString();
    return framedPattern(kCode39, kCode39StartStop, text);
}

QString Code128Pattern(const QString& text) {
    QString pattern = QLatin1String(kCode128[kCode128StartB]);
    int sum = kCode128StartB;
    int position = 0;
    for (QChar c : text) {
        const int value = int(c.unicode()) - 32;
        if (value < 0 || value >= kCode128CharacterCount) return QString();
        pattern += QLatin1String(kCode128[value]);
        sum += value * ++position;
    }
    return pattern + QLatin1String(kCode128[sum % 103]) + QLatin1String(kCode128[kCode128Stop]);
}

QString Interleaved25Pattern(const QString& digits) {
    if (digits.size() % 2 != 0 || digits.size() > kInterleaved25MaxDigits) return QString();
    QString pattern = QStringLiteral("1111");
    for (int i = 0; i < digits.size(); i += 2) {
        const char* bars = widthsOf(kInterleaved25, digits.at(i));
        const char* spaces = widthsOf(kInterleaved25, digits.at(i + 1));
        if (!bars || !spaces) return QString();
        for (int k = 0; k < 5; ++k) {
            pattern += QLatin1Char(bars[k]);
            pattern += QLatin1Char(spaces[k]);
        }
    }
    return pattern + QStringLiteral("311");
}

QString CodabarPattern(const QString& text) { return framedPattern(kCodabar, kCodabarStartStop, text); }

bool DrawBarcode(const QString& kind, QString& text, QPainter& target, int unit, double height, double x,
                 double y) {
    return DrawBarcode(kind, text, target, unit, height, x, y, BarcodeOptions{});
}

bool DrawBarcode(const QString& kind, QString& text, QPainter& target, int unit, double height, double x,
                 double y, const BarcodeOptions& options) {
    QString encoded = text;
    const Symbol symbol = symbolFor(kind, encoded);
    // An empty text would give start and stop alone, a symbol of nothing that many readers ignore.
    if (symbol.pattern.isEmpty() || encoded.isEmpty() || unit <= 0 || !(height > 0) || !target.isActive())
        return false;

    // On an unrotated surface the bars are laid out in whole device pixels, so that elements of one
    // width come out equally wide whatever the painter's scale; otherwise in the painter's units.
    const QTransform transform = target.combinedTransform();
    const bool inPixels = transform.type() <= QTransform::TxScale && transform.m11() > 0 && transform.m22() > 0;
    const QTransform barsToDevice = inPixels ? QTransform() : transform;
    const auto snap = [inPixels](double v) { return inPixels ? std::round(v) : v; };
    const QPointF topLeft = inPixels ? transform.map(QPointF(x, y)) : QPointF(x, y);
    const QPointF bottom = inPixels ? transform.map(QPointF(x, y + height)) : QPointF(x, y + height);
    const double narrow = inPixels ? std::max(1.0, std::round(unit * transform.m11())) : unit;
    const double wide = std::ceil(symbol.wide * narrow);
    const double left = snap(topLeft.x()), top = snap(topLeft.y()), barHeight = snap(bottom.y()) - top;

    const auto widthOf = [&](QChar digit) {
        const int n = digit.unicode() - u'0';
        return symbol.wide == 0 ? n * narrow : n == 1 ? narrow : wide;
    };
    double barsWidth = 0;
    for (QChar digit : symbol.pattern) barsWidth += widthOf(digit);

    // The text keeps its point size whatever units the caller draws in.
    const double scale = std::sqrt(std::abs(transform.determinant()));
    QFont font = options.font ? *options.font : target.font();
    if (!options.font) font.setPointSizeF(kTextPoints / (scale > 0 ? scale : 1.0));
    const QFontMetricsF metrics(font, target.device());
    const QRectF textBox(x, 1.2 * y + height, metrics.horizontalAdvance(encoded), metrics.height());

    // A clipped symbol is refused: the bars with their quiet zones and the text lie inside the picture.
    QRectF picture(0, 0, target.device()->width(), target.device()->height());
    if (target.hasClipping()) picture &= transform.mapRect(target.clipBoundingRect());
    const double quiet = snap(kQuietModules * unit * (inPixels ? transform.m11() : 1.0));
    const QRectF symbolBox = barsToDevice.mapRect(QRectF(left - quiet, top, barsWidth + 2 * quiet, barHeight));
    if (!picture.contains(symbolBox) || (options.showText && !picture.contains(transform.mapRect(textBox)))) return false;
    text = encoded;

    target.save();
    target.setRenderHint(QPainter::Antialiasing, false);
    if (inPixels) target.resetTransform();
    double at = left;
    for (int i = 0; i < symbol.pattern.size(); ++i) {
        const double w = widthOf(symbol.pattern.at(i));
        if (i % 2 == 0) target.fillRect(QRectF(at, top, w, barHeight), Qt::black);
        at += w;
    }
    target.restore();
    if (!options.showText) return true;

    target.save();
    target.setFont(font);
    target.setPen(Qt::black);
    target.setLayoutDirection(Qt::LeftToRight);
    target.drawText(textBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, encoded);
    target.restore();
    return true;
}

bool DrawBarcode(const QString& kind, QString& text, QImage& target, int unit, double height, double x,
                 double y) {
    QPainter painter(&target);
    return DrawBarcode(kind, text, painter, unit, height, x, y);
}

}  // namespace tirvex
