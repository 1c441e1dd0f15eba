#include "documents/TypedSerial.h"

#include <algorithm>

#include "core/FailureTexts.h"

namespace tirvex {

namespace {

// Control characters drawn as their visible pictures, and a long serial cut, so a message can show it.
QString readable(const QString& serial) {
    constexpr int kShown = 30;
    QString out;
    for (QChar c : serial.left(kShown)) {
        if (c.unicode() < 0x20) out += QChar(0x2400 + c.unicode());
        else if (c.unicode() == 0x7f) out += QChar(0x2421);
        else if (isSerialControl(c)) out += QChar(0x2424);
        else out += c;
    }
    if (serial.size() > kShown) out += QChar(0x2026);
    return out;
}

}  // namespace

QString TrimmedSerial(const QString& typed) { return trimmedSerialText(typed); }

std::optional<QString> SerialFault(const QString& trimmed) {
    if (isTypableSerial(trimmed)) return std::nullopt;
    if (std::any_of(trimmed.begin(), trimmed.end(), isSerialControl))
        return QStringLiteral("الرقم التسلسلي ' %1 ' فيه سطر جديد أو رمز تحكم، اكتبه في سطر واحد بلا رموز").arg(isolated(readable(trimmed)));
    return QStringLiteral("الرقم التسلسلي ' %1 ' طوله %2 حرفاً، وأقصى طول للرقم التسلسلي %3 حرف، اكتبه كما هو على الجهاز")
        .arg(isolated(readable(trimmed)))
        .arg(trimmed.size())
        .arg(kMaxSerialLength);
}

int TypedSerialCount(const QStringList& serials) {
    return int(std::count_if(serials.begin(), serials.end(), [](const QString& s) { return !TrimmedSerial(s).isEmpty(); }));
}

}  // namespace tirvex
