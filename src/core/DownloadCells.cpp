/*
 * Turns text cells of a downloaded list into numbers and flags, and words the Arabic messages
 * about bad cells. The number readers share one path: digitsOnly normalises the digits, a pattern
 * checks the shape, and a limit check comes last. A cell that fails a step gives an empty
 * optional, not a 0.
 */
#include "core/DownloadCells.h"

#include <QRegularExpression>

#include "core/Amount.h"
#include "database/FailureTexts.h"

namespace tirvex {

namespace {

// The cell as a digits-only box would take it pasted whole: its blanks aside, Arabic digits and
// the Arabic decimal separator as their ASCII forms; nothing when it holds anything else.
std::optional<QString> digitsOnly(const QString& text) {
    // Only blanks at the ends go, so "1 000" is refused. An empty cell passes here and is refused
    // by the callers' patterns.
    const QString figure = AsciiDigits(text.trimmed());
    for (const QChar c : figure)
        if (!((c >= u'0' && c <= u'9') || c == u'.')) return std::nullopt;
    return figure;
}

}  // namespace

std::optional<qint64> downloadedWholeNumber(const QString& text, qint64 max) {
    // Eighteen digits stay below 2^63, so toLongLong cannot overflow.
    static const QRegularExpression re(QStringLiteral(R"(^\d{1,18}$)"));
    const std::optional<QString> kept = digitsOnly(text);
    if (!kept || !re.match(*kept).hasMatch()) return std::nullopt;
    const qint64 value = kept->toLongLong();
    if (value > max) return std::nullopt;
    return value;
}

bool isDownloadedFlag(const QString& text) { return text == u"0" || text == u"1"; }

std::optional<double> downloadedAmount(const QString& text) {
    // Takes "5", "5." and ".5", but not "." alone or "1.2.3".
    static const QRegularExpression re(QStringLiteral(R"(^(\d+(\.\d*)?|\.\d+)$)"));
    const std::optional<QString> kept = digitsOnly(text);
    if (!kept || !re.match(*kept).hasMatch()) return std::nullopt;
    const double value = kept->toDouble();
    if (!InCurrencyRange(value)) return std::nullopt;
    return value;
}

std::optional<double> downloadedSignedAmount(const QString& text) {
    const QString figure = text.trimmed();
    // The sign comes off first because digitsOnly refuses it: "-2.5" is read as 2.5 and negated,
    // while "--5" fails.
    if (figure.startsWith(u'-')) {
        const std::optional<double> magnitude = downloadedAmount(figure.mid(1));
        if (magnitude) return -*magnitude;
        return std::nullopt;
    }
    return downloadedAmount(figure);
}

bool hasControlCharacter(const QString& text, LineBreaks lineBreaks) {
    for (const QChar c : text) {
        if (c.category() != QChar::Other_Control) continue;
        if (lineBreaks == LineBreaks::Kept && (c == u'\n' || c == u'\r')) continue;
        return true;
    }
    return false;
}

QString downloadedLineText(int row, const QString& value, const QString& caption) {
    // Both texts go in through one arg call, so a "%3" inside the value is not taken for a
    // placeholder.
    return QStringLiteral("السطر %1 من القائمة المنزّلة يحمل %2 في %3").arg(row).arg(isolated(value), isolated(caption));
}

QString downloadFixedThereText() {
    return QStringLiteral("، صححه في الجهاز الآخر وصدّر الملف من جديد ثم أعد التنزيل");
}

QString downloadedControlCharacterText(int row, const QString& caption, const QString& where) {
    return QStringLiteral("السطر %1 من القائمة المنزّلة يحمل في %2 حرف تحكم لا يُكتب في %3").arg(row).arg(isolated(caption), where) +
           downloadFixedThereText();
}

}  // namespace tirvex
