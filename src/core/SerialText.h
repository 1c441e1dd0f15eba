#pragma once

#include <QChar>
#include <QString>

namespace tirvex {

// The longest serial the register keeps; a longer text is a paste gone wrong, not a device's number.
inline constexpr int kMaxSerialLength = 100;

// The blanks around a serial dropped, Unicode blanks (a no-break space) among them; blanks alone
// leave an empty text. The upgrade steps trim stored serials by this very rule, so what the stores
// trim from typed text and what the register holds compare alike.
QString trimmedSerialText(const QString& text);

// A line break or another control character, which never belongs inside a device's number.
bool isSerialControl(QChar c);

// Whether a trimmed serial is one the register takes when typed anew: no control character inside
// and at most kMaxSerialLength characters.
bool isTypableSerial(const QString& trimmed);

}  // namespace tirvex
