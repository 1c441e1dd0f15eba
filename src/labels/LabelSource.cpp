/*
 * Hands out the label texts of one run, from a fixed text, a counted sequence or the lines of a
 * file. A run begins with FirstLabelText, which sets the sequence number or loads the file into
 * the one shared LabelTexts, and goes on with NextLabelText until that returns an empty text. For
 * titled labels, ResetLabelSource and NextLabelLine take the lines in between from the same
 * position, so a skipped or repeated call shifts texts against titles. ReadFirstLabelField reads
 * its file separately and leaves that position alone.
 */
#include "labels/LabelSource.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringList>
#include <QTextCodec>
#include <optional>

namespace tirvex {

namespace {

const QString kNoPrefix = QStringLiteral("(prefix)");
const QString kNoSuffix = QStringLiteral("(sufix)");

// The lines of a label file, read whole; nothing when it cannot be read or is too large.
std::optional<QStringList> readLabelFile(const QString& path) {
    if (path.isEmpty()) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLabelFileMaxBytes) return std::nullopt;
    // One byte past the limit is asked for, so content longer than size() reported is still
    // caught.
    const QByteArray bytes = file.read(kLabelFileMaxBytes + 1);
    if (bytes.size() > kLabelFileMaxBytes) return std::nullopt;

    // Files typed here are UTF-8; those from the shop's older machines are in the Arabic code page.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) text = QTextCodec::codecForName("windows-1256")->toUnicode(bytes);

    QStringList lines;
    QString line;
    bool pending = false;  // a line has begun that no end has closed yet
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') ++i;
            lines << line.left(kLabelLineMaxChars);
            line.clear();
            pending = false;
            continue;
        }
        line += c;
        pending = true;
    }
    // A last line without an end still counts, and a final end adds no empty line: "a\nb" and
    // "a\nb\n" both give two lines.
    if (pending) lines << line.left(kLabelLineMaxChars);
    return lines;
}

// The program-wide state: the sequence number and the one label file.
struct LabelTexts {
    double LabelSeqNo = 0;
    bool fileOpen = false;
    QStringList lines;
    qsizetype nextLine = 0;

    void close() {
        fileOpen = false;
        lines.clear();
        nextLine = 0;
    }
    void open(const QString& path) {
        // Closing first means that a failed read leaves no lines of an earlier file to hand out.
        close();
        if (auto read = readLabelFile(path)) {
            lines = std::move(*read);
            fileOpen = true;
        }
    }
    // The next line; nothing at the end of the file or when no file is open.
    std::optional<QString> readLine() {
        if (!fileOpen || nextLine >= lines.size()) return std::nullopt;
        return lines.at(nextLine++);
    }
};

LabelTexts& state() {
    static LabelTexts texts;
    return texts;
}

QString prefixOf(const LabelSourceBoxes& b) { return b.Text7 == kNoPrefix ? QString() : b.Text7; }
QString suffixOf(const LabelSourceBoxes& b) { return b.Text8 == kNoSuffix ? QString() : b.Text8; }

bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; }

}  // namespace

// Blanks are removed first, so "1 2" reads as 12, and reading stops at the first character that
// does not fit: "12ab" gives 12, "&H1F" gives 1 * 16 + 15 = 31, and "&O18" gives 1.
double LabelNumber(const QString& text) {
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (!isBlank(c)) s += c;

    if (s.size() >= 2 && s.at(0) == u'&' && (s.at(1).toUpper() == u'H' || s.at(1).toUpper() == u'O')) {
        const int base = s.at(1).toUpper() == u'H' ? 16 : 8;
        double value = 0;
        for (qsizetype i = 2; i < s.size(); ++i) {
            const int digit = QStringLiteral("0123456789ABCDEF").indexOf(s.at(i).toUpper());
            if (digit < 0 || digit >= base) break;
            value = value * base + digit;
        }
        return value;
    }

    QString number;
    qsizetype i = 0;
    if (i < s.size() && (s.at(i) == u'+' || s.at(i) == u'-')) number += s.at(i++);
    bool digits = false, point = false;
    for (; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c >= u'0' && c <= u'9') {
            number += c;
            digits = true;
        } else if (c == u'.' && !point) {
            number += c;
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return 0;
    // An exponent counts only with a digit after it.
    if (i < s.size() && QStringLiteral("EeDd").contains(s.at(i))) {
        qsizetype j = i + 1;
        QString exponent = QStringLiteral("e");
        if (j < s.size() && (s.at(j) == u'+' || s.at(j) == u'-')) exponent += s.at(j++);
        qsizetype start = j;
        while (j < s.size() && s.at(j).isDigit() && s.at(j).unicode() < 128) exponent += s.at(j++);
        if (j > start) number += exponent;
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    // A number too large for a double, such as "1E999", fails the conversion and reads as 0.
    return ok ? value : 0;
}

QString PlainNumberText(double value) {
    // Fifteen significant digits hide binary rounding noise. 0.5 becomes ".5", and from 1E+15 on
    // the text takes an exponent.
    QString s = QString::number(value, 'g', 15).toUpper();
    if (s.startsWith(QStringLiteral("0."))) s.remove(0, 1);
    else if (s.startsWith(QStringLiteral("-0."))) s.remove(1, 1);
    return s;
}

QString FirstLabelText(const LabelSourceBoxes& b) {
    LabelTexts& st = state();
    switch (b.kind) {
    case LabelSourceKind::FixedText: return b.Text1;
    case LabelSourceKind::Sequence:
        st.LabelSeqNo = LabelNumber(b.Text2);
        // The first text keeps the start as typed. The end is not looked at here, so a start
        // beyond it still gives one label.
        return prefixOf(b) + b.Text2 + suffixOf(b);
    case LabelSourceKind::TextFile:
        st.open(b.Text4);
        return st.readLine().value_or(QString());
    case LabelSourceKind::None: break;
    }
    return {};
}

QString ResetLabelSource(const LabelSourceBoxes& b) {
    if (b.kind != LabelSourceKind::TextFile) return {};
    LabelTexts& st = state();
    // An open file is not rewound: right after FirstLabelText this hands out the file's second
    // line, the first label's title.
    if (!st.fileOpen) st.open(b.Text4);
    return st.readLine().value_or(QString());
}

QString NextLabelText(const LabelSourceBoxes& b) {
    LabelTexts& st = state();
    if (b.kind == LabelSourceKind::Sequence) {
        // A start of "007" and an end of "10" give "008", "009" and "010" here; then 11 passes the
        // end and the empty text stops the run.
        st.LabelSeqNo += 1;
        if (st.LabelSeqNo > LabelNumber(b.Text3)) return {};
        QString number = PlainNumberText(st.LabelSeqNo);
        // The width of the start as typed, when it begins with a zero.
        if (b.Text2.startsWith(u'0') && number.size() < b.Text2.size())
            number.prepend(QString(b.Text2.size() - number.size(), u'0'));
        return prefixOf(b) + number + suffixOf(b);
    }
    if (b.kind != LabelSourceKind::TextFile) return {};
    const QString line = st.readLine().value_or(QString());
    // An empty line ends the run as the end of the file does.
    if (line.isEmpty()) st.close();
    return line;
}

QString NextLabelLine(const LabelSourceBoxes& b) {
    if (b.kind != LabelSourceKind::TextFile) return {};
    // An empty title line does not close the file, so a label may go without a title and the run
    // continues.
    return state().readLine().value_or(QString());
}

void ResetLabelTexts() {
    state().close();
    state().LabelSeqNo = 0;
}

// An empty file succeeds with an empty field, while a failed read leaves `field` as it was.
bool ReadFirstLabelField(const QString& path, QString& field) {
    const auto lines = readLabelFile(path);
    if (!lines) return false;
    const QString line = lines->isEmpty() ? QString() : lines->first();
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(u'"')) {
        // Inside quotes a comma belongs to the field, so "A,B",5 gives A,B. Without a closing
        // quote the rest of the line is taken.
        const qsizetype end = trimmed.indexOf(u'"', 1);
        field = end < 0 ? trimmed.mid(1) : trimmed.mid(1, end - 1);
    } else {
        field = line.section(u',', 0, 0).trimmed();
    }
    return true;
}

}  // namespace tirvex
