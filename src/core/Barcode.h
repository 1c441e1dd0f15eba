#pragma once

#include <QString>

class QImage;
class QPainter;

namespace tirvex {

// Width patterns: one digit per element, its width in narrow units; elements alternate bar,
// space, bar, … starting with a bar. Characters a symbology lacks are left out.

// Code 39: start, each character followed by a narrow gap, stop; no check character.
QString Code39Pattern(const QString& text);
// Code 128, code set B only (characters 32 to 126), with its check value.
QString Code128Pattern(const QString& text);
// Interleaved 2 of 5 of an even number of digits, at most 20; empty when it cannot be encoded.
QString Interleaved25Pattern(const QString& digits);
// Codabar with "A" as start and stop; no check character.
QString CodabarPattern(const QString& text);

// Draws the barcode of `text` in the symbology `kind` ("39", "128", "2/5" or "Codabar") with its
// text under it: bars `unit` wide per narrow element and `height` high from (x, y), spaces 1.3
// times their width, the text at 16 points from (x, 1.2 y + height). `text` becomes the text that
// was encoded (upper-cased for "39" and "Codabar", a "0" appended to an odd "2/5").
// Coordinates are the painter's own units; the caller clears the surface. Returns false, drawing
// nothing, for an unknown kind or a "2/5" text that cannot be encoded.
bool DrawBarcode(const QString& kind, QString& text, QPainter& target, int unit, double height, double x,
                 double y);
bool DrawBarcode(const QString& kind, QString& text, QImage& target, int unit, double height, double x,
                 double y);

}  // namespace tirvex
