#include "documents/TypedSerial.h"

#include <algorithm>

#include "core/FailureTexts.h"

namespace tirvex {

namespace {

// A line break or another control character, which never belongs inside a device's number.
bool isControl(QChar c) {
    return c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// Control characters drawn as their visible pictures, and a long serial cut, so a message can show it.
QString readable(const QString& serial) {
    constexpr int kShown = 30;
    QString out;
    for (QChar c : serial.left(kShown)) {
        if (c.unicode() < 0x20) out += QChar(0x2400 + c.unicode());
        else if (c.unicode() == 0x7f) out += QChar(0x2421);
        else if (isControl(c)) out += QChar(0x2424);
        else out += c;
    }
    if (serial.size() > kShown) out += QChar(0x2026);
    return out;
}

}  // namespace

QString TrimmedSerial(const QString& typed) { return typed.trimmed(); }

std::optional<QString> SerialFault(const QString& trimmed) {
    const bool control = std::any_of(trimmed.begin(), trimmed.end(), isControl);
    if (!control && trimmed.size() <= kMaxSerialLength) return std::nullopt;
    if (control)
        return QStringLiteral("الرقم التسلسلي ' %1 ' فيه سطر جديد أو رمز تحكم، اكتبه في سطر واحد بلا رموز").arg(isolated(readable(trimmed)));
    return QStringLiteral("الرقم التسلسلي ' %1 ' طوله %2 حرفاً، وأقصى طول للرقم التسلسلي %3 حرف، اكتبه كما هو على الجهاز")
        .arg(isolated(readable(trimmed)))
        .arg(trimmed.size())
        .arg(kMaxSerialLength);
}

QString ReadableSerial(const QString& serial) { return readable(serial); }

int TypedSerialCount(const QStringList& serials) {
    return int(std::count_if(serials.begin(), serials.end(), [](const QString& s) { return !TrimmedSerial(s).isEmpty(); }));
}

}  // namespace tirvex
