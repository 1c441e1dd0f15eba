#pragma once

#include <QFont>
#include <QString>
#include <optional>

class QImage;
class QPainter;

namespace tirvex {

// Width patterns: one digit per element, its width in narrow units (in Code 39 and Codabar a "2"
// is a wide element); elements alternate bar, space, bar, … starting with a bar. Each encoder
// gives an empty pattern when the text holds a character it cannot encode.

// Code 39: start, each character followed by a narrow gap, stop; no check character. "*" is only
// start and stop.
QString Code39Pattern(const QString& text);
// Code 128, code set B only (characters 32 to 126), with its check value.
QString Code128Pattern(const QString& text);
// Interleaved 2 of 5 of an even number of digits, at most 20.
QString Interleaved25Pattern(const QString& digits);
// Codabar with "A" as start and stop; no check character. "A" to "D" are only start and stop.
QString CodabarPattern(const QString& text);

// Draws the barcode of `text` in the symbology `kind` ("39", "128", "2/5" or "Codabar") with its
// text under it: narrow elements `unit` wide, wide ones 2.5 times that (3 times for "2/5"), in
// whole device pixels (wide ones rounded up) where the painter is not rotated; bars `height` high
// from (x, y), the text at 16 points from (x, 1.2 y + height). `text` becomes the text that was encoded (upper-cased
// for "39" and "Codabar", a leading "0" added to an odd "2/5").
// Coordinates are the painter's own units; the caller clears the surface. Returns false, drawing
// nothing and leaving `text` as it was, for an unknown kind, an empty text, a character the
// symbology cannot encode, or a symbol whose bars, quiet zones of ten narrow elements each side,
// or text would not lie inside the picture (and its clip).
[[nodiscard]] bool DrawBarcode(const QString& kind, QString& text, QPainter& target, int unit, double height,
                               double x, double y);

// What the drawer puts under the bars.
struct BarcodeOptions {
    bool showText = true;       // false: the bars alone, and no room is asked for a text
    std::optional<QFont> font;  // the text's font as given; unset: the painter's at 16 points
};
[[nodiscard]] bool DrawBarcode(const QString& kind, QString& text, QPainter& target, int unit, double height,
                               double x, double y, const BarcodeOptions& options);
[[nodiscard]] bool DrawBarcode(const QString& kind, QString& text, QImage& target, int unit, double height,
                               double x, double y);

}  // namespace tirvex
