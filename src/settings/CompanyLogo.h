#pragma once

#include <QImage>
#include <QString>

namespace tirvex {

// The company logo of the report headers, Logo.jpg in the program folder.

// Pictures larger than this on either side, or files larger than kMaxLogoBytes, are refused.
inline constexpr int kMaxLogoSide = 4096;
inline constexpr qint64 kMaxLogoBytes = 32 * 1024 * 1024;

enum class LogoOutcome {
    Saved,
    Unreadable,  // not a picture this program can read (a metafile, a text file under a picture's name)
    TooLarge,
    NotWritten,  // the program folder took no new file
};

struct LogoResult {
    LogoOutcome outcome = LogoOutcome::Unreadable;
    QImage picture;  // the picture as saved, when Saved
};

// Reads a picture by its content, whatever its name says; nothing when it is no readable picture
// or larger than the limits.
QImage ReadLogoPicture(const QString& path, LogoOutcome* why = nullptr);

// Reads `source` and writes it as `target` (a JPEG picture on white, so that transparent parts print
// white). The new file is written beside the target and renamed over it only when whole: on any
// refusal or failure the old file stays as it was.
LogoResult ReplaceLogo(const QString& source, const QString& target);

// The Arabic message for a refused or failed logo.
QString LogoRefusalText(LogoOutcome outcome);

}  // namespace tirvex
