#pragma once

#include <QString>

namespace tirvex {

// Which source hands out the label texts: the first selected option of the designer decides.
enum class LabelSourceKind { None, FixedText, Sequence, TextFile };

// The designer's boxes as they stand at the moment of a call.
struct LabelSourceBoxes {
    LabelSourceKind kind = LabelSourceKind::None;
    QString Text1;  // fixed text
    QString Text2;  // start of the sequence, as typed
    QString Text3;  // end of the sequence
    QString Text7;  // prefix; "(prefix)" means none
    QString Text8;  // suffix; "(sufix)" means none
    QString Text4;  // path of the label file
};

// The label texts of one run, one call after another. The sequence number and the open label
// file are program-wide: the designer's preview and the sheet printer share them.
QString FirstLabelText(const LabelSourceBoxes& boxes);
QString ResetLabelSource(const LabelSourceBoxes& boxes);
QString NextLabelText(const LabelSourceBoxes& boxes);
QString NextLabelLine(const LabelSourceBoxes& boxes);

// Forgets the sequence number and closes the label file (a fresh start of the program).
void ResetLabelTexts();

// The leading number of a text: blanks skipped anywhere, sign, digits, one ".", an exponent;
// "&H" and "&O" read hexadecimal and octal; 0 when the text does not begin with a number.
double LabelNumber(const QString& text);
// A number as plain text: no leading blank, "." whatever the locale, no "0" before the point.
QString PlainNumberText(double value);

// The first field of the label file's first line (up to a comma), without surrounding blanks;
// nothing when the file cannot be read. It does not disturb the open label file.
bool ReadFirstLabelField(const QString& path, QString& field);

// Limits on what a label file may hold; a larger file reads as empty, a longer line is cut.
inline constexpr qint64 kLabelFileMaxBytes = 8 * 1024 * 1024;
inline constexpr int kLabelLineMaxChars = 1024;

}  // namespace tirvex
