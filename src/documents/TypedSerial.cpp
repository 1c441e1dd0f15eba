#include "documents/TypedSerial.h"

#include <algorithm>

#include "database/FailureTexts.h"

namespace tirvex {

namespace {

// A line break or another control character, which never belongs inside a device's number.
bool isControl(QChar c) {
    // Most serials are plain ASCII: its control characters without the look in the character tables.
    if (c.unicode() < 0x80) return c.unicode() < 0x20 || c.unicode() == 0x7f;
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

// The invisible marks that set a text's direction or join its letters; they show nothing.
bool isInvisibleMark(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x200B && u <= 0x200F) || u == 0x061C || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) ||
           u == 0xFEFF;
}

bool isBlankOrMark(QChar c) { return c.isSpace() || isInvisibleMark(c); }

}  // namespace

QString TrimmedSerial(const QString& serial) {
    qsizetype from = 0, to = serial.size();
    while (from < to && isBlankOrMark(serial[from])) ++from;
    while (to > from && isBlankOrMark(serial[to - 1])) --to;
    return from == 0 && to == serial.size() ? serial : serial.mid(from, to - from);
}

QString TypedSerialText(const QString& typed) {
    QString serial = TrimmedSerial(typed);
    // Only a serial with a mark inside is copied.
    if (std::any_of(serial.cbegin(), serial.cend(), isInvisibleMark)) serial.removeIf(isInvisibleMark);
    return serial;
}

QString FoldedSerial(const QString& serial) {
    const bool ascii = std::all_of(serial.cbegin(), serial.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (!ascii) return serial.toCaseFolded();
    // An ASCII text folds to its small letters; those of one without capitals are itself.
    if (std::none_of(serial.cbegin(), serial.cend(), [](QChar c) { return c >= u'A' && c <= u'Z'; })) return serial;
    QString folded = serial;
    for (QChar& c : folded)
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + (u'a' - u'A'));
    return folded;
}

QString MarkedSerial(const QString& serial, int number) {
    const QString mark = QStringLiteral(" (%1)").arg(number);
    QString marked = serial.left(kMaxSerialLength - int(mark.size()));
    if (marked.size() < serial.size() && !marked.isEmpty() && marked.back().isHighSurrogate()) marked.chop(1);
    return marked + mark;
}

int MarkNumberOf(const QString& marked, const QString& serial) {
    if (!marked.endsWith(u')')) return 0;
    const qsizetype open = marked.lastIndexOf(QStringLiteral(" ("));
    if (open <= 0) return 0;
    bool ok = false;
    const int number = QStringView(marked).sliced(open + 2, marked.size() - open - 3).toInt(&ok);
    if (!ok || number < 2) return 0;
    return MarkedSerial(serial, number).compare(marked, Qt::CaseInsensitive) == 0 ? number : 0;
}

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

bool CouldBeStoredSerial(const QString& trimmed) {
    return trimmed.size() <= kMaxStoredSerialLength && std::none_of(trimmed.begin(), trimmed.end(), [](QChar c) {
               return c.category() == QChar::Other_Control && c != u'\n' && c != u'\r';
           });
}

QString ReadableSerial(const QString& serial) { return readable(serial); }

int TypedSerialCount(const QStringList& serials) {
    return int(std::count_if(serials.begin(), serials.end(), [](const QString& s) { return !TrimmedSerial(s).isEmpty(); }));
}

}  // namespace tirvex
