/*
 * Trims serial text and tests it for typing; the length is counted in UTF-16 units, and an empty
 * text passes.
 */
#include "core/SerialText.h"

#include <algorithm>

namespace tirvex {

QString trimmedSerialText(const QString& text) { return text.trimmed(); }

bool isSerialControl(QChar c) {
    return c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

bool isTypableSerial(const QString& trimmed) {
    return trimmed.size() <= kMaxSerialLength && std::none_of(trimmed.begin(), trimmed.end(), isSerialControl);
}

}  // namespace tirvex
