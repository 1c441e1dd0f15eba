#pragma once

#include <QIcon>
#include <QSize>
#include <QString>
#include <QStyle>

class QWidget;

namespace tirvex {

class OwnerButton;

// What a picture-only button of the forms does, and so which picture it shows.
enum class ButtonPicture { Search, Print, Previous, Next, Label, Exit, ExportPanel, List };

// The theme's icon for the picture (a style picture when no theme has it).
QIcon ButtonPictureIcon(ButtonPicture picture);
// The theme name of the icon the picture uses.
QString ButtonPictureName(ButtonPicture picture);

// Gives a button without caption its picture, sized to fit the button as it is placed now, and
// the tooltip that says what it does. Previous and next point the way the form reads: on a
// right-to-left form "next" points left.
void ShowButtonPicture(OwnerButton* button, ButtonPicture picture, const QString& toolTip);

// A named button placed in twips from the parent's right edge, then given its picture sized to fit
// it and its tooltip; a caption, when given, stands beside the picture.
OwnerButton* PlacedPictureButton(QWidget* parent, const char* name, const QString& caption, ButtonPicture picture,
                                 const QString& toolTip, int parentWidth, int right, int top, int width, int height);

// A picture-only button's face: the theme's icon and its tooltip. The picture is drawn `side`
// pixels square, or, with no side given, to fit the button as it is sized now.
void showThemeButtonPicture(OwnerButton* button, const QString& themeName, QStyle::StandardPixmap fallback,
                            const QString& toolTip, int side = 0);

// A named picture-only button of a fixed size, its picture fitted to it.
OwnerButton* ThemePictureButton(QWidget* parent, const char* name, const QString& themeName,
                                QStyle::StandardPixmap fallback, const QString& toolTip, QSize size);

}  // namespace tirvex
