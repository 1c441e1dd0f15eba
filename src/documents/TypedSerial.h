#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tirvex {

// The longest serial the register keeps; a longer text is a paste gone wrong, not a device's number.
inline constexpr int kMaxSerialLength = 100;

// A serial as the user means it: the blanks around it dropped, Unicode blanks (a no-break space) among
// them. Blanks alone are no serial (empty). The register trims its stored serials by this very rule.
QString TrimmedSerial(const QString& typed);

// Why a trimmed serial cannot be kept (a line break or another control character inside it, more than
// kMaxSerialLength characters), in words that show the serial readably; none when it can.
std::optional<QString> SerialFault(const QString& trimmed);

// A serial as a message shows it: control characters drawn as their pictures, a long one cut.
QString ReadableSerial(const QString& serial);

// How many of the texts are serials once trimmed.
int TypedSerialCount(const QStringList& serials);

}  // namespace tirvex
