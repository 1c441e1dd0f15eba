#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tirvex {

// The longest serial the register keeps; a longer text is a paste gone wrong, not a device's number.
inline constexpr int kMaxSerialLength = 100;

// A serial as the shop sees it: the blanks around it dropped, Unicode blanks (a no-break space) among
// them, and the invisible direction and zero-width marks a paste from an Arabic text brings along.
// Blanks alone are no serial (empty). Every serial is read by this rule, wherever it comes from; the
// register trims its stored serials by it too.
QString TrimmedSerial(const QString& serial);

// A serial typed here, read as meant: trimmed, and the direction and zero-width marks inside it dropped
// too (they show nothing, so the shop would see two serials alike). Only for a serial the register does
// not already hold: a stored one is taken as it stands.
QString TypedSerialText(const QString& typed);

// A serial as letter case is ignored when serials are compared: the same as QString::toCaseFolded, with
// plain ASCII folded without the look in the character tables.
QString FoldedSerial(const QString& serial);

// The serial the upgrade gave a later twin of `serial`: " (number)" after it, the serial cut so the
// whole fits kMaxSerialLength.
QString MarkedSerial(const QString& serial, int number);

// The number of the mark `marked` carries when it is `serial` told apart by the upgrade ("Z1 (2)" of
// "Z1", letter case ignored); 0 when it is not.
int MarkNumberOf(const QString& marked, const QString& serial);

// The longest serial a shop's register could have stored (an older program kept up to this many).
inline constexpr int kMaxStoredSerialLength = 255;

// Whether a serial read from a file (trimmed) is one a shop's register could have stored: no control
// character but a line break, at most kMaxStoredSerialLength characters. Typed or pasted, no other
// text can be made a serial, so another is no serial a shop sent.
bool CouldBeStoredSerial(const QString& trimmed);

// Why a trimmed serial cannot be kept (a line break or another control character inside it, more than
// kMaxSerialLength characters), in words that show the serial readably; none when it can.
std::optional<QString> SerialFault(const QString& trimmed);

// A serial as a message shows it: control characters drawn as their pictures, a long one cut.
QString ReadableSerial(const QString& serial);

// How many of the texts are serials once trimmed.
int TypedSerialCount(const QStringList& serials);

}  // namespace tirvex
