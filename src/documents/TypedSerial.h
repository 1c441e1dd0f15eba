#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "core/SerialText.h"

namespace tirvex {

// A serial as the user means it: the blanks around it dropped. Blanks alone are no serial (empty).
// The trim itself lives in core, where the upgrade steps apply it to stored serials.
QString TrimmedSerial(const QString& typed);

// Why a trimmed serial cannot be kept (a line break or another control character inside it, more than
// kMaxSerialLength characters), in words that show the serial readably; none when it can.
std::optional<QString> SerialFault(const QString& trimmed);

// How many of the texts are serials once trimmed.
int TypedSerialCount(const QStringList& serials);

}  // namespace tirvex
