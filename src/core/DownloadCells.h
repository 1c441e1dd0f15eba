#pragma once

#include <QString>
#include <limits>
#include <optional>

namespace tirvex {

// The checks every download of the exchange service makes of a cell before anything is written:
// a cell is taken only as the shop's own cards could have stored it from typed input.

// A plain whole number: digits alone (Arabic digits read as theirs, blanks around it aside), no
// sign, exponent or fraction, at most `max`.
std::optional<qint64> downloadedWholeNumber(const QString& text, qint64 max = std::numeric_limits<qint32>::max());

// True for "0" and "1" alone.
bool isDownloadedFlag(const QString& text);

// An amount as the digits-only boxes take it: digits with at most one decimal point, no sign and
// no exponent, within the currency range.
std::optional<double> downloadedAmount(const QString& text);

// Such an amount, or one below zero: a stock a sale left, an opening balance typed negative.
std::optional<double> downloadedSignedAmount(const QString& text);

// A control character, which no box of a card stores; a box of several lines holds line breaks.
enum class LineBreaks { Refused, Kept };
bool hasControlCharacter(const QString& text, LineBreaks lineBreaks = LineBreaks::Refused);

// The opening of a refusal: the line of the download list, the value and the column by its caption.
QString downloadedLineText(int row, const QString& value, const QString& caption);
// The close of every refusal a fix at the other shop mends.
QString downloadFixedThereText();
// A control character in a column; `where` names what the shop would have written it into.
QString downloadedControlCharacterText(int row, const QString& caption, const QString& where);

}  // namespace tirvex
