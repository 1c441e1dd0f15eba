#pragma once

#include <QIcon>
#include <QStyle>

namespace tirvex {

// Pictures come from the installed icon theme. Where the desktop names no theme (or a theme
// that lacks an icon) the breeze theme, which install-deps installs, stands in for it.
void SetUpIconTheme();

// The program's own icon, drawn for it; every window of the program shows it.
QIcon ProgramIcon();
// Sets up the theme and gives the application and its windows the program's icon.
void UseProgramPictures();

// An icon of the theme by its freedesktop name; the style's own picture when no theme has it.
QIcon ThemePicture(const QString& name, QStyle::StandardPixmap fallback);

}  // namespace tirvex
