/*
 * Reads and rewrites single values directly in the bytes of an INI file, so that a write can leave
 * the rest in place. nextLine cuts the data into logical lines; find walks them, tracking the
 * current group, and notes the decoded value and its byte offsets. Reads return that value, while
 * writes have withValue splice the output of escapedValue in at those offsets and replace the file
 * only if the bytes differ. unescapedValue and escapedValue must agree on every escape, or a
 * stored value would come back changed.
 */
#include "core/SettingsFile.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "database/DurableFiles.h"
#include "database/FailureTexts.h"

namespace tirvex {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// One logical line of the file as QSettings cuts it: blank lines and whole-line ";" comments are
// passed over; a ";" outside quotes ends the line; "\" joins the next physical line.
struct Line {
    qsizetype start = 0;
    qsizetype length = 0;
    qsizetype equals = -1;
};

// Continues from pos and leaves it where the line's text ends, on the line break or ";" that
// closed it or at the end of the data. False comes only once the data is used up, because blank
// and comment lines are skipped within the call.
bool nextLine(const QByteArray& data, qsizetype& pos, Line& line) {
    const qsizetype size = data.size();
    bool inQuotes = false;
    line.equals = -1;
    line.start = pos;
    while (line.start < size && isSpace(data.at(line.start))) ++line.start;
    qsizetype i = line.start;
    while (i < size) {
        const char ch = data.at(i++);
        if (ch == '=') {
            if (!inQuotes && line.equals == -1) line.equals = i - 1;
        } else if (ch == '\n' || ch == '\r') {
            if (i == line.start + 1) {
                ++line.start;
            } else if (!inQuotes) {
                --i;
                break;
            }
        } else if (ch == '\\') {
            // The character after a backslash is consumed unseen, so an escaped quote does not
            // flip inQuotes and an escaped line break does not end the line; a CR LF pair counts
            // as one break.
            if (i < size) {
                const char escaped = data.at(i++);
                if (i < size) {
                    const char next = data.at(i);
                    if ((escaped == '\n' && next == '\r') || (escaped == '\r' && next == '\n')) ++i;
                }
            }
        } else if (ch == '"') {
            inQuotes = !inQuotes;
        } else if (ch == ';') {
            if (i == line.start + 1) {
                while (i < size && data.at(i) != '\n' && data.at(i) != '\r') ++i;
                while (i < size && isSpace(data.at(i))) ++i;
                line.start = i;
            } else if (!inQuotes) {
                // With "a=1;note" the line is "a=1" and pos stays on the ";", which the next call
                // takes as a whole-line comment and skips.
                --i;
                break;
            }
        }
    }
    pos = i;
    line.length = i - line.start;
    return line.length > 0;
}

// A key or group name as QSettings writes it: "\" for "/", "%XX" and "%UXXXX" for other characters.
QString unescapedName(QByteArrayView bytes) {
    QString out;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char ch = bytes.at(i);
        if (ch == '\\') {
            out += u'/';
        } else if (ch == '%') {
            // The four-digit form is tried before the two-digit one, and a "%" followed by neither
            // stays literal: "a%20b" gives "a b", "%zz" stays "%zz".
            bool ok = false;
            if (i + 6 <= bytes.size() && bytes.at(i + 1) == 'U') {
                const ushort code = QByteArray(bytes.sliced(i + 2, 4).data(), 4).toUShort(&ok, 16);
                if (ok) {
                    out += QChar(code);
                    i += 5;
                    continue;
                }
            }
            if (i + 3 <= bytes.size()) {
                const ushort code = QByteArray(bytes.sliced(i + 1, 2).data(), 2).toUShort(&ok, 16);
                if (ok) {
                    out += QChar(code);
                    i += 2;
                    continue;
                }
            }
            out += u'%';
        } else {
            out += QChar::fromLatin1(ch);
        }
    }
    return out;
}

// A value as QSettings reads a text: quoted parts kept whole, escapes, spaces trimmed outside quotes;
// an unquoted "," makes a list, which reads as no text.
QString unescapedValue(QByteArrayView str) {
    static const char escapes[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'}, {'r', '\r'}, {'t', '\t'},
                                      {'v', '\v'}, {'"', '"'},  {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    QString result;
    bool list = false;
    bool inQuotes = false;
    bool quoted = false;
    // The length of result that trimming must not go below, so that blanks from escapes or quotes
    // survive. In "a\x20 " the escape sets it to 2, so only the last plain blank is chopped and "a
    // " remains.
    qsizetype chopLimit = 0;
    qsizetype i = 0;
    const auto skipSpaces = [&] {
        while (i < str.size() && (str.at(i) == ' ' || str.at(i) == '\t')) ++i;
        chopLimit = result.size();
    };
    const auto chopTrailing = [&] {
        while (result.size() > chopLimit && (result.back() == u' ' || result.back() == u'\t')) result.chop(1);
    };
    skipSpaces();
    while (i < str.size()) {
        const char ch = str.at(i);
        if (ch == '\\') {
            if (++i >= str.size()) break;
            const char code = str.at(i++);
            bool done = false;
            for (const auto& e : escapes)
                if (code == e[0]) {
                    result += QLatin1Char(e[1]);
                    done = true;
                    break;
                }
            if (!done && (code == 'x' || (code >= '0' && code <= '7'))) {
                const int base = code == 'x' ? 16 : 8;
                char16_t value = code == 'x' ? 0 : char16_t(code - '0');
                int digits = 0;
                // Takes as many digits as follow and stops at one outside the base: "\18" is octal
                // 1 and then the text "8". Beyond 16 bits only the low ones are kept.
                while (i < str.size()) {
                    const int d = QChar::fromLatin1(str.at(i)).digitValue();
                    const char c = str.at(i);
                    const int hex = d >= 0 ? d : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
                    if (hex < 0 || hex >= base) break;
                    value = char16_t(value * base + hex);
                    ++digits;
                    ++i;
                }
                if (code != 'x' || digits > 0) result += QChar(value);
            } else if (!done && (code == '\n' || code == '\r')) {
                if (i < str.size() && (str.at(i) == '\n' || str.at(i) == '\r') && str.at(i) != code) ++i;
            }
            chopLimit = result.size();
        } else if (ch == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) skipSpaces();
        } else if (ch == ',' && !inQuotes) {
            if (!quoted) chopTrailing();
            list = true;
            result.clear();
            quoted = false;
            ++i;
            skipSpaces();
        } else {
            // The first character is taken unchecked, since a comma gets here only inside quotes.
            // The run ends at ASCII bytes alone, so no UTF-8 sequence is split before decoding.
            qsizetype j = i + 1;
            while (j < str.size() && str.at(j) != '\\' && str.at(j) != '"' && str.at(j) != ',') ++j;
            result += QString::fromUtf8(str.sliced(i, j - i));
            i = j;
        }
    }
    if (!quoted) chopTrailing();
    // find still stores this empty text as a value that is present, so a write replaces the list's
    // line instead of adding a second one.
    if (list) return QString();
    if (result.startsWith(QLatin1String("@@"))) return result.mid(1);
    if (result.startsWith(QLatin1String("@ByteArray(")) && result.endsWith(u')')) return result.mid(11).chopped(1);
    return result;
}

// What a rewrite needs of the file: where the value of the key stands, or where its line goes.
struct Found {
    std::optional<QString> value;
    qsizetype valueStart = -1;  // the value's bytes, spaces around it left out
    qsizetype valueEnd = -1;
    qsizetype groupEnd = -1;  // the end of the last line of the key's group, its line break included
};

// Runs past a trailing ";" comment too, since pos may stand on its ";"; a last line without a
// break ends at the end of the data.
qsizetype afterLineBreak(const QByteArray& data, qsizetype pos) {
    const qsizetype newline = data.indexOf('\n', pos);
    return newline < 0 ? data.size() : newline + 1;
}

Found find(const QByteArray& data, const QString& key) {
    // Splits at the last slash: "Database/Engine" is Engine in group Database, and a key without a
    // slash belongs to the general group, whose name is kept empty.
    const qsizetype slash = key.lastIndexOf(u'/');
    const QString group = slash < 0 ? QString() : key.left(slash);
    Found found;
    QString section;  // "" for the general group
    // A byte order mark an editor put first is no part of the first line.
    qsizetype pos = data.startsWith("\xef\xbb\xbf") ? 3 : 0;
    Line line;
    while (nextLine(data, pos, line)) {
        const QByteArrayView text(data.constData() + line.start, line.length);
        if (text.front() == '[') {
            const qsizetype close = text.indexOf(']');
            const QByteArray name = text.sliced(1, (close < 0 ? text.size() : close) - 1).toByteArray().trimmed();
            section = name.compare("general", Qt::CaseInsensitive) == 0 ? QString() : unescapedName(name);
            if (section == group) found.groupEnd = afterLineBreak(data, pos);
            continue;
        }
        if (line.equals < 0) continue;
        qsizetype keyEnd = line.equals;
        while (keyEnd > line.start && (data.at(keyEnd - 1) == ' ' || data.at(keyEnd - 1) == '\t')) --keyEnd;
        const QString name = unescapedName(QByteArrayView(data.constData() + line.start, keyEnd - line.start));
        const QString full = section.isEmpty() ? name : section + u'/' + name;
        // Moves down with each key line of the group, so an added line goes under the last of them
        // and above the comments and blank lines that follow.
        if (section == group && !group.isEmpty()) found.groupEnd = afterLineBreak(data, pos);
        // The walk goes on after a match, so a later duplicate replaces the earlier one and a
        // write changes the same line a read reports.
        if (full != key) continue;
        // The offsets leave the blanks out so that a write keeps them: in "Key = abc ; note" they
        // are 6 and 9, and only "abc" is replaced.
        qsizetype start = line.equals + 1;
        qsizetype end = line.start + line.length;
        while (start < end && (data.at(start) == ' ' || data.at(start) == '\t')) ++start;
        while (end > start && (data.at(end - 1) == ' ' || data.at(end - 1) == '\t')) --end;
        found.value = unescapedValue(QByteArrayView(data.constData() + line.equals + 1, line.start + line.length - line.equals - 1));
        found.valueStart = start;
        found.valueEnd = end;
    }
    return found;
}

// A text value as QSettings writes it, so that either reads it back.
QByteArray escapedValue(const QString& value) {
    QByteArray out;
    bool quotes = false;
    // A "\x" escape is read to its last hex digit, so a hex digit right after one must be escaped
    // too: character 1 followed by "A" is written "\x1\x41", as "\x1A" would read back as one
    // character.
    bool escapeHexDigit = false;
    for (const QChar qc : value) {
        const char16_t c = qc.unicode();
        if (c == u';' || c == u',' || c == u'=') quotes = true;
        const bool hexDigit = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (escapeHexDigit && hexDigit) {
            out += "\\x" + QByteArray::number(c, 16);
            continue;
        }
        escapeHexDigit = false;
        if (c == u'"' || c == u'\\') {
            out += '\\';
            out += char(c);
        } else if (c <= 0x1f || c == 0x7f) {
            out += "\\x" + QByteArray::number(c, 16);
            escapeHexDigit = true;
        } else {
            out += QString(qc).toUtf8();
        }
    }
    if (value.startsWith(u'@')) out.prepend('@');
    // Unquoted, a ";" would cut the line, a "," would read as a list, and outer blanks would be
    // trimmed away.
    if (quotes || out.startsWith(' ') || out.endsWith(' ')) out = '"' + out + '"';
    return out;
}

// The file's text with the key set: its line rewritten, or added.
QByteArray withValue(const QByteArray& data, const QString& key, const QString& value) {
    const Found found = find(data, key);
    const QByteArray written = escapedValue(value);
    if (found.value) return data.left(found.valueStart) + written + data.mid(found.valueEnd);
    const bool crlf = data.contains("\r\n");
    const QByteArray newline = crlf ? "\r\n" : "\n";
    const qsizetype slash = key.lastIndexOf(u'/');
    QByteArray name = key.mid(slash + 1).toUtf8();
    name.replace('/', '\\');
    const QByteArray entry = name + '=' + written + newline;
    if (found.groupEnd >= 0) {
        QByteArray before = data.left(found.groupEnd);
        if (!before.isEmpty() && !before.endsWith('\n')) before += newline;
        return before + entry + data.mid(found.groupEnd);
    }
    QByteArray out = data;
    if (!out.isEmpty() && !out.endsWith('\n')) out += newline;
    if (slash >= 0) {
        // A blank line parts the new group from the text above it; in an empty file the header
        // comes first, with no blank line before it.
        if (!out.trimmed().isEmpty()) out += newline;
        out += '[' + key.left(slash).toUtf8() + ']' + newline;
    }
    return out + entry;
}

// The file's bytes; none when it cannot be read.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// No value means the key has no line; "Key=" with nothing after it gives an empty text that is
// present.
std::optional<QString> settingsTextValue(const QByteArray& text, const QString& key) { return find(text, key).value; }

// A file that cannot be read holds no value, as an empty one.
std::optional<QString> settingsFileValue(const QString& path, const QString& key) {
    return settingsTextValue(fileBytes(path), key);
}

// The file's owner and mode are taken before the write, so that the replacing file can be given
// them. A failed stat returns its own errno, such as ENOENT for a missing file.
int writeSettingsFileValue(const QString& path, const QString& key, const QString& value) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0) return errno;
    // Read-only by its owner's choice, whoever the program runs as.
    if (!(info.st_mode & S_IWUSR) || ::access(name.constData(), W_OK) != 0) return EACCES;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return EACCES;
    const QByteArray before = file.readAll();
    file.close();
    const QByteArray after = withValue(before, key, value);
    if (after == before) return 0;
    return writeWhole(path, [&](int fd) {
        // Each step runs only while error is 0, so the first failure is the one returned. EPERM
        // from fchown is let pass, because a process without the privilege cannot give a file to
        // another owner.
        int error = writeAll(fd, after);
        // The file holds the key: its owner's alone, as before.
        if (!error && ::fchown(fd, info.st_uid, info.st_gid) != 0 && errno != EPERM) error = errno;
        // The mask drops the group and other bits: a file at 0644 comes back as 0600.
        if (!error && ::fchmod(fd, info.st_mode & (S_IRUSR | S_IWUSR)) != 0) error = errno;
        return error;
    });
}

QString settingsKeyPlace() {
    return QStringLiteral("في السطر الذي يبدأ بـ %1 تحت %2").arg(isolated(QStringLiteral("Key=")), isolated(QStringLiteral("[Database]")));
}

// Only our own ".partial": any other file beside it is the owner's, whatever its name or content (a
// copy he made, one an edit or a restore left differing from the file).
void removeSettingsRewriteLeftover(const QString& path) { QFile::remove(partialNameOf(path)); }

// The two-argument arg() fills both places in one pass, so a "%2" inside the path is not taken for
// a place marker.
QString settingsMissingText(const QString& path) {
    return QStringLiteral("ملف الإعدادات %1 غير موجود، وفيه يُحفظ مفتاح قاعدة البيانات %2. أعِد الملف إلى مكانه من نسختك منه، "
                          "أو اكتب فيه مفتاح هذه القاعدة هناك، ثم افتح البرنامج مرة أخرى")
        .arg(isolated(path), settingsKeyPlace());
}

QString settingsUnreadableText(const QString& path) {
    return QStringLiteral("لا يمكن قراءة ملف الإعدادات %1، امنح البرنامج صلاحية قراءته ثم افتح البرنامج مرة أخرى").arg(isolated(path));
}

QString settingsWithoutKeyText(const QString& path) {
    return QStringLiteral("ملف الإعدادات %1 لا يحمل مفتاح قاعدة البيانات، ومكانه فيه %2. اكتب مفتاح هذه القاعدة هناك، "
                          "ولا تغيّر باقي الملف، ثم افتح البرنامج مرة أخرى")
        .arg(isolated(path), settingsKeyPlace());
}

}  // namespace tirvex
