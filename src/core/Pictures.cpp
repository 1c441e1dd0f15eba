#include "core/Pictures.h"

#include <QApplication>
#include <QDir>

namespace tirvex {

namespace {

const QString kStandInTheme = QStringLiteral("breeze");

// Where Debian puts icon themes; Qt's own list may miss it when the program runs from a bundle.
const QString kSystemIconFolder = QStringLiteral("/usr/share/icons");

}  // namespace

void SetUpIconTheme() {
    static bool done = false;
    if (done) return;
    done = true;
    QStringList paths = QIcon::themeSearchPaths();
    if (!paths.contains(kSystemIconFolder) && QDir(kSystemIconFolder).exists()) {
        paths << kSystemIconFolder;
        QIcon::setThemeSearchPaths(paths);
    }
    // The offscreen and bare X11 platforms name no theme, or only the base theme.
    const QString theme = QIcon::themeName();
    if (theme.isEmpty() || theme == QLatin1String("hicolor")) QIcon::setThemeName(kStandInTheme);
    if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == QLatin1String("hicolor"))
        QIcon::setFallbackThemeName(kStandInTheme);
}

QIcon ProgramIcon() { return QIcon(QStringLiteral(":/icons/tirvex.svg")); }

void UseProgramPictures() {
    SetUpIconTheme();
    QApplication::setWindowIcon(ProgramIcon());
}

QIcon ThemePicture(const QString& name, QStyle::StandardPixmap fallback) {
    SetUpIconTheme();
    if (QIcon::hasThemeIcon(name)) return QIcon::fromTheme(name);
    return QApplication::style()->standardIcon(fallback);
}

}  // namespace tirvex
